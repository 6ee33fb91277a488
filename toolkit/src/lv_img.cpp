// Images: sources, decoders (descriptors, PNG files and PNG in memory), the
// decoded-image cache and drawing with recolour, rotation and zoom.
#include <png.h>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "lv_private.h"

namespace {
const uint8_t png_sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const uint32_t max_side = 2047; // the header keeps 11 bits per side

// True only for at least eight bytes that match png_sig.
bool is_png(const uint8_t *d, size_t n) { return d && n >= 8 && memcmp(d, png_sig, 8) == 0; }

// PNG bytes to RGBA8888; empty on any failure.
bool png_to_rgba(const uint8_t *in, size_t n, std::vector<uint8_t> *out, uint32_t *w, uint32_t *h)
{
    if (!is_png(in, n)) return false;
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    // libpng's simplified API reads the header first. Sides above 16384 are refused before the
    // RGBA buffer of PNG_IMAGE_SIZE bytes (width times height times four) is allocated.
    if (!png_image_begin_read_from_memory(&img, in, n)) return false;
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        png_image_free(&img);
        return false;
    }
    // Requesting PNG_FORMAT_RGBA makes libpng convert any source format to four bytes per pixel.
    img.format = PNG_FORMAT_RGBA;
    out->resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out->data(), 0, nullptr)) {
        png_image_free(&img);
        out->clear();
        return false;
    }
    *w = img.width;
    *h = img.height;
    return true;
}

// RGBA8888 to the 3-byte true colour with alpha (565 low, 565 high, alpha).
std::vector<uint8_t> rgba_to_565a(const std::vector<uint8_t> &rgba)
{
    // Each four-byte pixel becomes three bytes: a 4x2 picture of 32 bytes becomes 24.
    std::vector<uint8_t> o(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3) {
        uint16_t c = lv_color_make(rgba[i], rgba[i + 1], rgba[i + 2]).full;
        // The colour is stored low byte first, the order sample reads back.
        o[j] = (uint8_t)c;
        o[j + 1] = (uint8_t)(c >> 8);
        o[j + 2] = rgba[i + 3];
    }
    return o;
}

struct Decoded {
    lv_img_header_t header; // cf TRUE_COLOR or TRUE_COLOR_ALPHA
    std::vector<uint8_t> px;
};

bool decode_png_bytes(const uint8_t *d, size_t n, Decoded *out)
{
    std::vector<uint8_t> rgba;
    uint32_t w, h;
    // Sides above max_side are refused after decoding, since the header could not hold them.
    if (!png_to_rgba(d, n, &rgba, &w, &h) || w > max_side || h > max_side) return false;
    out->px = rgba_to_565a(rgba);
    memset(&out->header, 0, sizeof(out->header));
    out->header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    out->header.w = w;
    out->header.h = h;
    return true;
}

bool file_info(const char *path, lv_img_header_t *h)
{
    lv_fs_file_t f;
    if (lv_fs_open(&f, path, LV_FS_MODE_RD) != LV_FS_RES_OK) return false;
    uint8_t buf[24];
    uint32_t br = 0;
    lv_fs_res_t r = lv_fs_read(&f, buf, sizeof(buf), &br);
    lv_fs_close(&f);
    if (r != LV_FS_RES_OK) return false;
    memset(h, 0, sizeof(*h));
    if (br == 24 && is_png(buf, br)) {
        // PNG stores width and height big-endian at bytes 16 to 23, in the IHDR chunk after the
        // signature. That is why 24 bytes are enough to size a file without decoding it.
        uint32_t w = (uint32_t)buf[16] << 24 | (uint32_t)buf[17] << 16 | (uint32_t)buf[18] << 8 | buf[19];
        uint32_t hh = (uint32_t)buf[20] << 24 | (uint32_t)buf[21] << 16 | (uint32_t)buf[22] << 8 | buf[23];
        if (w == 0 || hh == 0 || w > max_side || hh > max_side) return false;
        // A PNG file is reported as RAW_ALPHA with its real size, and nothing is decoded here.
        h->cf = LV_IMG_CF_RAW_ALPHA;
        h->w = w;
        h->h = hh;
        return true;
    }
    if (br >= 4) { // the toolkit's own binary image: a header word, then pixels
        // The bytes are assembled little-endian and copied over the first four header bytes, so
        // the header's layout must match that word.
        uint32_t word = (uint32_t)buf[0] | (uint32_t)buf[1] << 8 | (uint32_t)buf[2] << 16 | (uint32_t)buf[3] << 24;
        memcpy(h, &word, 4);
        // Only the two true-colour formats with nonzero sides are accepted.
        return (h->cf == LV_IMG_CF_TRUE_COLOR || h->cf == LV_IMG_CF_TRUE_COLOR_ALPHA) && h->w && h->h;
    }
    return false;
}

bool decode_file(const char *path, Decoded *out)
{
    uint32_t size = 0;
    uint8_t *buf = toolkit_fs_load_file(path, &size);
    if (!buf) return false;
    bool ok = false;
    if (is_png(buf, size)) {
        ok = decode_png_bytes(buf, size, out);
    } else if (size >= 4) {
        uint32_t word = (uint32_t)buf[0] | (uint32_t)buf[1] << 8 | (uint32_t)buf[2] << 16 | (uint32_t)buf[3] << 24;
        memcpy(&out->header, &word, 4);
        // 2 bytes per TRUE_COLOR pixel, 3 for TRUE_COLOR_ALPHA, and any other format is rejected.
        // A 10x4 TRUE_COLOR_ALPHA file needs 120 bytes after its 4-byte header; extra bytes are
        // ignored.
        size_t bpp = out->header.cf == LV_IMG_CF_TRUE_COLOR ? 2 : out->header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA ? 3 : 0;
        size_t need = bpp * out->header.w * out->header.h;
        if (bpp && need && size - 4 >= need) {
            out->px.assign(buf + 4, buf + 4 + need);
            ok = true;
        }
    }
    // The loaded buffer is freed on every path, because the pixels were copied into out->px.
    lv_mem_free(buf);
    return ok;
}

// Decoded pictures, most recently used first.
// A descriptor is known by its address and its bytes: a caller may reuse one
// descriptor for other data.
struct CacheEntry {
    // The descriptor's address; null for files.
    const void *ptr_key;
    // Hash of the descriptor's bytes; zero for files.
    uint64_t data_hash;
    // The file path; empty for descriptors, which the descriptor hit test requires.
    std::string path_key;
    std::shared_ptr<Decoded> img;
};

uint64_t hash_bytes(const uint8_t *d, size_t n)
{
    // Folds in each byte with XOR then multiply, starting from a seed mixed with the length, so
    // equal prefixes of different lengths differ.
    uint64_t h = 1469598103934665603ull ^ n;
    for (size_t i = 0; i < n; i++) h = (h ^ d[i]) * 1099511628211ull;
    return h;
}
// The front holds the most recently used entry. Entries beyond cache_max are dropped from the
// back.
std::list<CacheEntry> cache;
size_t cache_max = 16;

std::shared_ptr<Decoded> cached(const void *src, lv_img_src_t type)
{
    uint64_t hash = 0;
    if (type != LV_IMG_SRC_FILE) {
        auto *dsc = static_cast<const lv_img_dsc_t *>(src);
        // Descriptors are hashed on every lookup, so each lookup costs time in proportion to
        // data_size.
        hash = hash_bytes(dsc->data, dsc->data_size);
    }
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        // A descriptor hits only when both its address and its content hash match. Refilling one
        // descriptor with new bytes misses and decodes again.
        bool hit = type == LV_IMG_SRC_FILE ? it->path_key == (const char *)src
                                           : it->ptr_key == src && it->path_key.empty() && it->data_hash == hash;
        if (hit) {
            // splice moves the hit node to the front without copying the entry.
            cache.splice(cache.begin(), cache, it);
            return cache.front().img;
        }
    }
    auto d = std::make_shared<Decoded>();
    bool ok;
    if (type == LV_IMG_SRC_FILE)
        ok = decode_file((const char *)src, d.get());
    else {
        auto *dsc = static_cast<const lv_img_dsc_t *>(src);
        ok = decode_png_bytes(dsc->data, dsc->data_size, d.get());
    }
    // Failed decodes are not cached, so a bad source is decoded again on every call.
    if (!ok) return nullptr;
    // Eviction after the insert drops only the cache's reference. A View or an open decoder
    // descriptor that holds the shared_ptr keeps the pixels alive.
    cache.push_front({type == LV_IMG_SRC_FILE ? nullptr : src, hash,
                      type == LV_IMG_SRC_FILE ? std::string((const char *)src) : std::string(), d});
    while (cache.size() > cache_max) cache.pop_back();
    return d;
}

// A drawable view of a source: header and pixels (TRUE_COLOR, TRUE_COLOR_ALPHA or ALPHA_8BIT).
struct View {
    lv_img_header_t header;
    // Points into keep's pixels or straight into a descriptor's data.
    const uint8_t *px;
    // Keeps decoded pixels alive while px is used; empty for descriptors viewed in place.
    std::shared_ptr<Decoded> keep;
};

// Files always go through the cache, and descriptors only when their data is a PNG. Other
// descriptors are viewed in place without copying.
bool view_of(const void *src, View *v)
{
    lv_img_src_t t = lv_img_src_get_type(src);
    if (t == LV_IMG_SRC_FILE) {
        v->keep = cached(src, t);
        if (!v->keep) return false;
        v->header = v->keep->header;
        v->px = v->keep->px.data();
        return true;
    }
    if (t != LV_IMG_SRC_VARIABLE) return false;
    auto *dsc = static_cast<const lv_img_dsc_t *>(src);
    if (!dsc->data) return false;
    if (is_png(dsc->data, dsc->data_size)) {
        v->keep = cached(src, t);
        if (!v->keep) return false;
        v->header = v->keep->header;
        v->px = v->keep->px.data();
        return true;
    }
    v->header = dsc->header;
    // Pixels kept under a PNG file's header are true colour with alpha.
    if (v->header.cf == LV_IMG_CF_RAW_ALPHA || v->header.cf == LV_IMG_CF_RAW) v->header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    // Bytes per pixel: a 10x4 ALPHA_8BIT descriptor, for example, needs 40 bytes of data.
    size_t bpp = v->header.cf == LV_IMG_CF_TRUE_COLOR         ? 2
                 : v->header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA ? 3
                 : v->header.cf == LV_IMG_CF_ALPHA_8BIT       ? 1
                                                              : 0;
    if (!bpp) return false;
    if (dsc->data_size && dsc->data_size < bpp * v->header.w * v->header.h) return false;
    v->px = dsc->data;
    return true;
}

inline void sample(const View &v, int32_t x, int32_t y, lv_color_t *c, lv_opa_t *a, lv_color_t alpha_color)
{
    // Row-major pixel index, then 2, 3 or 1 bytes per pixel depending on cf.
    size_t i = (size_t)y * v.header.w + x;
    switch (v.header.cf) {
    case LV_IMG_CF_TRUE_COLOR:
        // The colour is read low byte first, matching rgba_to_565a.
        c->full = (uint16_t)(v.px[i * 2] | v.px[i * 2 + 1] << 8);
        *a = 255;
        break;
    case LV_IMG_CF_TRUE_COLOR_ALPHA:
        c->full = (uint16_t)(v.px[i * 3] | v.px[i * 3 + 1] << 8);
        *a = v.px[i * 3 + 2];
        break;
    // ALPHA_8BIT pixels carry only opacity, so the colour is the caller's alpha_color.
    default:
        *c = alpha_color;
        *a = v.px[i];
        break;
    }
}
} // namespace

lv_img_src_t lv_img_src_get_type(const void *src)
{
    if (!src) return LV_IMG_SRC_UNKNOWN;
    auto *u = static_cast<const uint8_t *>(src);
    // The first byte decides the type. Printable ASCII means a path string, 0x80 or above a symbol
    // string, and anything else is taken as a descriptor.
    if (u[0] >= 0x20 && u[0] <= 0x7F) return LV_IMG_SRC_FILE;
    if (u[0] >= 0x80) return LV_IMG_SRC_SYMBOL;
    return LV_IMG_SRC_VARIABLE;
}

// Bits per pixel, not bytes. Formats not listed give 0.
uint8_t lv_img_cf_get_px_size(lv_img_cf_t cf)
{
    switch (cf) {
    case LV_IMG_CF_TRUE_COLOR:
    case LV_IMG_CF_TRUE_COLOR_CHROMA_KEYED:
        return 16;
    case LV_IMG_CF_TRUE_COLOR_ALPHA:
        return 24;
    case LV_IMG_CF_ALPHA_8BIT:
    case LV_IMG_CF_INDEXED_8BIT:
        return 8;
    default:
        return 0;
    }
}

/*---------------- decoders ----------------*/
namespace {
// User decoders, tried in creation order before the built-in handling.
std::vector<lv_img_decoder_t *> user_decoders;
}

lv_img_decoder_t *lv_img_decoder_create(void)
{
    auto *d = new lv_img_decoder_t{};
    user_decoders.push_back(d);
    return d;
}
void lv_img_decoder_delete(lv_img_decoder_t *d)
{
    std::erase(user_decoders, d);
    delete d;
}
void lv_img_decoder_set_info_cb(lv_img_decoder_t *d, lv_img_decoder_info_f_t cb) { d->info_cb = cb; }
void lv_img_decoder_set_open_cb(lv_img_decoder_t *d, lv_img_decoder_open_f_t cb) { d->open_cb = cb; }
void lv_img_decoder_set_close_cb(lv_img_decoder_t *d, lv_img_decoder_close_f_t cb) { d->close_cb = cb; }
// Nothing to set up, since PNG support is built in.
void lv_png_init(void) {}

lv_res_t lv_img_decoder_get_info(const void *src, lv_img_header_t *header)
{
    memset(header, 0, sizeof(*header));
    if (!src) return LV_RES_INV;
    // The first user decoder whose info_cb succeeds supplies the header. Built-in handling runs
    // only when none does.
    for (lv_img_decoder_t *d : user_decoders)
        if (d->info_cb && d->info_cb(d, src, header) == LV_RES_OK) return LV_RES_OK;
    lv_img_src_t t = lv_img_src_get_type(src);
    // A descriptor's stored header is returned as is, without checking its data.
    if (t == LV_IMG_SRC_VARIABLE) {
        *header = static_cast<const lv_img_dsc_t *>(src)->header;
        return LV_RES_OK;
    }
    if (t == LV_IMG_SRC_FILE) {
        if (file_info((const char *)src, header)) return LV_RES_OK;
        memset(header, 0, sizeof(*header));
        return LV_RES_INV;
    }
    if (t == LV_IMG_SRC_SYMBOL) {
        lv_point_t sz;
        // Symbols are sized as text in the default font and reported as 8-bit alpha of that size.
        lv_txt_get_size(&sz, (const char *)src, LV_FONT_DEFAULT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        header->cf = LV_IMG_CF_ALPHA_8BIT;
        header->w = (uint32_t)sz.x;
        header->h = (uint32_t)sz.y;
        return LV_RES_OK;
    }
    return LV_RES_INV;
}

lv_res_t lv_img_decoder_open(lv_img_decoder_dsc_t *dsc, const void *src, lv_color_t color, int32_t frame_id)
{
    memset(dsc, 0, sizeof(*dsc));
    dsc->src = src;
    dsc->color = color;
    dsc->frame_id = frame_id;
    dsc->src_type = lv_img_src_get_type(src);
    for (lv_img_decoder_t *d : user_decoders) {
        // A user decoder needs both callbacks and must accept the source in info_cb. If its
        // open_cb fails, the next decoder is tried.
        if (!d->info_cb || !d->open_cb || d->info_cb(d, src, &dsc->header) != LV_RES_OK) continue;
        dsc->decoder = d;
        if (d->open_cb(d, dsc) == LV_RES_OK) return LV_RES_OK;
    }
    // Cleared so lv_img_decoder_close frees the built-in holder instead of calling a user
    // close_cb.
    dsc->decoder = nullptr;
    View v;
    if (!view_of(src, &v)) {
        dsc->error_msg = "cannot decode";
        return LV_RES_INV;
    }
    dsc->header = v.header;
    dsc->img_data = v.px;
    // A heap copy of the shared_ptr keeps cached pixels alive until lv_img_decoder_close, even if
    // the cache evicts them first. Each successful built-in open needs one close.
    dsc->user_data = new std::shared_ptr<Decoded>(v.keep);
    return LV_RES_OK;
}

void lv_img_decoder_close(lv_img_decoder_dsc_t *dsc)
{
    if (dsc->decoder) {
        if (dsc->decoder->close_cb) dsc->decoder->close_cb(dsc->decoder, dsc);
    } else {
        delete static_cast<std::shared_ptr<Decoded> *>(dsc->user_data);
    }
    dsc->user_data = nullptr;
    dsc->img_data = nullptr;
}

void lv_img_cache_set_size(uint16_t n)
{
    // A size of zero is raised to 1. Shrinking evicts least recently used entries at once.
    cache_max = n ? n : 1;
    while (cache.size() > cache_max) cache.pop_back();
}

void lv_img_cache_invalidate_src(const void *src)
{
    // A null source empties the whole cache.
    if (!src) {
        cache.clear();
        return;
    }
    lv_img_src_t t = lv_img_src_get_type(src);
    // Descriptors are matched by address only, so every cached content seen at that address is
    // dropped.
    cache.remove_if(
        [&](const CacheEntry &e) { return t == LV_IMG_SRC_FILE ? e.path_key == (const char *)src : e.ptr_key == src; });
}

void lv__img_deinit()
{
    cache.clear();
    // Deletes every decoder still registered, so pointers from lv_img_decoder_create are invalid
    // afterwards.
    for (lv_img_decoder_t *d : user_decoders) delete d;
    user_decoders.clear();
}

// Decodes PNG bytes to RGBA in a buffer from lv_mem_alloc. Returns 0 on success; on failure it
// returns nonzero with out null and both sides zero.
unsigned lodepng_decode32(unsigned char **out, unsigned *w, unsigned *h, const unsigned char *in, size_t insize)
{
    *out = nullptr;
    *w = *h = 0;
    std::vector<uint8_t> rgba;
    uint32_t ww, hh;
    if (!png_to_rgba(in, insize, &rgba, &ww, &hh)) return 1;
    auto *buf = (unsigned char *)lv_mem_alloc(rgba.size());
    if (!buf) return 83;
    memcpy(buf, rgba.data(), rgba.size());
    *out = buf;
    *w = ww;
    *h = hh;
    return 0;
}

/*---------------- drawing ----------------*/
void lv_draw_img_dsc_init(lv_draw_img_dsc_t *d)
{
    memset(d, 0, sizeof(*d));
    // Defaults: no recolour (recolor_opa stays zero from the memset), full opacity, no zoom and
    // smoothing on.
    d->recolor = lv_color_black();
    d->opa = LV_OPA_COVER;
    d->zoom = LV_IMG_ZOOM_NONE;
    d->antialias = 1;
}

void _lv_img_buf_get_transformed_area(lv_area_t *res, lv_coord_t w, lv_coord_t h, int16_t angle, uint16_t zoom,
                                      const lv_point_t *pivot)
{
    // Without rotation or zoom the area is simply (0,0) to (w-1,h-1).
    if (angle == 0 && zoom == LV_IMG_ZOOM_NONE) {
        lv_area_set(res, 0, 0, (lv_coord_t)(w - 1), (lv_coord_t)(h - 1));
        return;
    }
    // angle is in tenths of a degree and zoom in 256ths: angle 900 is 90 degrees, zoom 512 is 2x.
    double a = angle * M_PI / 1800.0, z = zoom / 256.0, cs = std::cos(a) * z, sn = std::sin(a) * z;
    double xs[4] = {0, (double)w, 0, (double)w}, ys[4] = {0, 0, (double)h, (double)h};
    double mnx = 1e9, mny = 1e9, mxx = -1e9, mxy = -1e9;
    // The four outer corners are rotated and scaled about the pivot, and their bounding box is
    // taken. With w=10, h=4, angle 0, zoom 512 and pivot (0,0), the corners become (0,0), (20,0),
    // (0,8) and (20,8), giving (0,0) to (19,7).
    for (int i = 0; i < 4; i++) {
        double dx = xs[i] - pivot->x, dy = ys[i] - pivot->y;
        double x = dx * cs - dy * sn + pivot->x, y = dx * sn + dy * cs + pivot->y;
        mnx = std::min(mnx, x);
        mny = std::min(mny, y);
        mxx = std::max(mxx, x);
        mxy = std::max(mxy, y);
    }
    lv_area_set(res, (lv_coord_t)std::floor(mnx), (lv_coord_t)std::floor(mny), (lv_coord_t)(std::ceil(mxx) - 1),
                (lv_coord_t)(std::ceil(mxy) - 1));
}

void lv_draw_img(lv_draw_ctx_t *ctx, const lv_draw_img_dsc_t *d, const lv_area_t *coords, const void *src)
{
    // Nothing is drawn at or below LV_OPA_MIN opacity.
    if (!ctx || !ctx->buf || !ctx->clip_area || !src || d->opa <= LV_OPA_MIN) return;
    // Symbols are drawn as text in the recolour colour at the image opacity.
    if (lv_img_src_get_type(src) == LV_IMG_SRC_SYMBOL) {
        lv_draw_label_dsc_t ld;
        lv_draw_label_dsc_init(&ld);
        ld.color = d->recolor;
        ld.opa = d->opa;
        lv_draw_label(ctx, &ld, coords, (const char *)src, nullptr);
        return;
    }
    View v;
    if (!view_of(src, &v) || v.header.w == 0 || v.header.h == 0) return;
    int32_t w = v.header.w, h = v.header.h;
    bool transformed = d->angle != 0 || d->zoom != LV_IMG_ZOOM_NONE;
    // The untransformed footprint is the picture's own size placed at coords' top-left; coords'
    // width and height are not used.
    lv_area_t map = {coords->x1, coords->y1, (lv_coord_t)(coords->x1 + w - 1), (lv_coord_t)(coords->y1 + h - 1)};
    if (transformed) {
        lv_area_t t;
        _lv_img_buf_get_transformed_area(&t, (lv_coord_t)w, (lv_coord_t)h, d->angle, d->zoom, &d->pivot);
        // The transformed area is relative to the picture's origin, so it is moved to coords.
        lv_area_move(&t, coords->x1, coords->y1);
        map = t;
    }
    lv_area_t draw;
    if (!_lv_area_intersect(&draw, &map, ctx->clip_area)) return;
    int32_t len = lv_area_get_width(&draw);
    // Drawing happens on the one toolkit thread: the row buffers are kept.
    static std::vector<lv_color_t> cols;
    static std::vector<lv_opa_t> opas;
    cols.resize((size_t)len);
    opas.resize((size_t)len);
    bool recolor = d->recolor_opa > LV_OPA_MIN;
    if (!transformed && !recolor && v.header.cf == LV_IMG_CF_TRUE_COLOR) {
        // Plain pictures (meter zones, cached snapshots) are copied row by row.
        for (int32_t y = draw.y1; y <= draw.y2; y++) {
            // Start offset is (row times w plus column) pixels of 2 bytes. With w=10, row 1 and
            // column 3, the span starts at byte 26.
            const uint8_t *row = v.px + ((size_t)(y - coords->y1) * w + (size_t)(draw.x1 - coords->x1)) * 2;
            memcpy(cols.data(), row, (size_t)len * sizeof(lv_color_t));
            lv__blend_px_span(ctx, draw.x1, (lv_coord_t)y, (lv_coord_t)len, cols.data(), nullptr, d->opa);
        }
        return;
    }
    // Untransformed TRUE_COLOR pixels are opaque, so no opacity array is passed even on the
    // recolour path.
    bool need_opas = transformed || v.header.cf != LV_IMG_CF_TRUE_COLOR;
    double a = d->angle * M_PI / 1800.0, z = d->zoom / 256.0;
    // Dividing by zoom inverts the scale: at zoom 512 a screen step of 2 moves one picture pixel.
    double cs = std::cos(a) / z, sn = std::sin(a) / z;
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        for (int32_t i = 0; i < len; i++) {
            int32_t x = draw.x1 + i;
            lv_color_t c;
            lv_opa_t o;
            if (!transformed) {
                sample(v, x - coords->x1, y - coords->y1, &c, &o, d->recolor);
            } else {
                // Back to the picture: rotate by -angle and unzoom about the pivot.
                double dx = x + 0.5 - coords->x1 - d->pivot.x, dy = y + 0.5 - coords->y1 - d->pivot.y;
                // Screen pixel centres are used (+0.5), and the result is shifted back by 0.5 to
                // picture pixel coordinates.
                double sx = dx * cs + dy * sn + d->pivot.x - 0.5, sy = -dx * sn + dy * cs + d->pivot.y - 0.5;
                if (d->antialias) {
                    // Bilinear sampling. With sx=2.25 and sy=5, x0 is 2 and fx is 0.25, so column
                    // 2 weighs 0.75 and column 3 weighs 0.25; row 6 gets weight 0.
                    int32_t x0 = (int32_t)std::floor(sx), y0 = (int32_t)std::floor(sy);
                    double fx = sx - x0, fy = sy - y0;
                    double acc_r = 0, acc_g = 0, acc_b = 0, acc_a = 0;
                    for (int k = 0; k < 4; k++) {
                        int32_t px = x0 + (k & 1), py = y0 + (k >> 1);
                        double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                        // Neighbours outside the picture add nothing, so edges fade out instead of
                        // repeating the border pixel.
                        if (px < 0 || py < 0 || px >= w || py >= h || wgt <= 0) continue;
                        lv_color_t pc;
                        lv_opa_t po;
                        sample(v, px, py, &pc, &po, d->recolor);
                        // Colours are weighted by their opacity, so transparent neighbours do not
                        // darken the result. acc_a becomes the weighted opacity.
                        double aw = wgt * po;
                        acc_r += pc.ch.red * aw;
                        acc_g += pc.ch.green * aw;
                        acc_b += pc.ch.blue * aw;
                        acc_a += aw;
                    }
                    // When every contributing neighbour is transparent or outside, the pixel is
                    // fully transparent.
                    if (acc_a > 0) {
                        c.ch.red = (uint16_t)std::lround(acc_r / acc_a);
                        c.ch.green = (uint16_t)std::lround(acc_g / acc_a);
                        c.ch.blue = (uint16_t)std::lround(acc_b / acc_a);
                        o = (lv_opa_t)std::lround(std::min(255.0, acc_a));
                    } else {
                        c.full = 0;
                        o = 0;
                    }
                } else {
                    // Nearest neighbour: rounding picks the closest pixel, and positions outside
                    // the picture are transparent.
                    int32_t px = (int32_t)std::floor(sx + 0.5), py = (int32_t)std::floor(sy + 0.5);
                    if (px < 0 || py < 0 || px >= w || py >= h) {
                        c.full = 0;
                        o = 0;
                    } else
                        sample(v, px, py, &c, &o, d->recolor);
                }
            }
            // ALPHA_8BIT samples already take the recolour colour, so only the other formats are
            // mixed toward it by recolor_opa.
            if (recolor && v.header.cf != LV_IMG_CF_ALPHA_8BIT) c = lv_color_mix(d->recolor, c, d->recolor_opa);
            cols[(size_t)i] = c;
            opas[(size_t)i] = o;
        }
        // Each screen row is blended as one span, with the opacity array only when the source or
        // transform needs it.
        lv__blend_px_span(ctx, draw.x1, (lv_coord_t)y, (lv_coord_t)len, cols.data(), need_opas ? opas.data() : nullptr, d->opa);
    }
}
