/*
 * Helps widgets that draw themselves: it draws a label centred in a band, keeps followers sized to
 * a master, makes RGB565 image buffers, points the toolkit's drawing at such a buffer, and turns
 * PNG bytes into one. The size follower hangs on the master's size-change event and folds each
 * burst of events into one async update. Snapshot state is a single global record, so
 * ui_snapshot_create and ui_snapshot_render must pair, one drawing at a time. Images made by
 * ui_img_buf_create, ui_img_from_png and ui_img_load_file are all released with ui_img_buf_free.
 */
#include <cstring>
#include <new>

#include "base/ui.h"

// ------------------------------------------------------------ label drawing

void ui_draw_label_vcenter(lv_draw_ctx_t *draw_ctx, const lv_draw_label_dsc_t *dsc, const lv_area_t *area, const char *text,
                           lv_draw_label_hint_t *hint)
{
    const lv_coord_t line_h = lv_font_get_line_height(dsc->font);
    lv_area_t a = *area;
    // Integer halving of the spare height: a 40-pixel area with a 16-pixel line starts at y1 + 12
    // and ends at y1 + 27; an area only 10 high gives (10 - 16) / 2 = -3, so the text overhangs
    // it.
    a.y1 = static_cast<lv_coord_t>(area->y1 + (lv_area_get_height(area) - line_h) / 2);
    a.y2 = static_cast<lv_coord_t>(a.y1 + line_h - 1);
    lv_draw_label(draw_ctx, dsc, &a, text, hint);
}

// ------------------------------------------------------------ size follower

struct ui_sizefollow_t {
    // The followed object; its size-change callback carries this record as user data.
    lv_obj_t *master;
    uint32_t capacity;
    uint32_t count;
    // True from scheduling the async update until it runs, so a burst of size events costs one
    // update.
    bool pending;
    struct item_t {
        lv_obj_t *obj;
        uint8_t flags;
    } * items;
};

namespace {

// Clears pending first so a size change made during this pass schedules a fresh one; sets a
// follower only where its size differs, so matching followers get no needless resize.
void sizefollow_update_cb(void *p)
{
    auto *f = static_cast<ui_sizefollow_t *>(p);
    f->pending = false;
    const lv_coord_t w = lv_obj_get_width(f->master);
    const lv_coord_t h = lv_obj_get_height(f->master);
    for (uint32_t i = 0; i < f->count; ++i) {
        lv_obj_t *o = f->items[i].obj;
        if ((f->items[i].flags & UI_FOLLOW_WIDTH) && lv_obj_get_width(o) != w) lv_obj_set_width(o, w);
        if ((f->items[i].flags & UI_FOLLOW_HEIGHT) && lv_obj_get_height(o) != h) lv_obj_set_height(o, h);
    }
}

void sizefollow_size_cb(lv_event_t *e)
{
    auto *f = static_cast<ui_sizefollow_t *>(lv_event_get_user_data(e));
    if (f->pending) return;
    f->pending = true;
    lv_async_call(sizefollow_update_cb, f);
}

} // namespace

ui_sizefollow_t *ui_sizefollow_create(lv_obj_t *master)
{
    // Starts room for 10 followers; on any allocation failure nothing is registered on master.
    auto *f = new (std::nothrow) ui_sizefollow_t{master, 10, 0, false, nullptr};
    if (!f) return nullptr;
    f->items = new (std::nothrow) ui_sizefollow_t::item_t[f->capacity];
    if (!f->items) {
        delete f;
        return nullptr;
    }
    lv_obj_add_event_cb(master, sizefollow_size_cb, LV_EVENT_SIZE_CHANGED, f);
    return f;
}

void ui_sizefollow_add(ui_sizefollow_t *f, lv_obj_t *obj, uint8_t flags)
{
    if (!f || !obj) return;
    // Doubles when full, 10 then 20 then 40; if the bigger block cannot be had the object is
    // silently not added, and the same object added twice is updated twice.
    if (f->count == f->capacity) {
        auto *grown = new (std::nothrow) ui_sizefollow_t::item_t[f->capacity * 2];
        if (!grown) return;
        std::memcpy(grown, f->items, f->count * sizeof *grown);
        delete[] f->items;
        f->items = grown;
        f->capacity *= 2;
    }
    f->items[f->count++] = {obj, flags};
}

void ui_sizefollow_free(ui_sizefollow_t *f)
{
    if (!f) return;
    // A scheduled update must not run on the freed record.
    if (f->pending) lv_async_call_cancel(sizefollow_update_cb, f);
    // Removed by callback and record together, so other handlers on master stay; master must still
    // exist here.
    lv_obj_remove_event_cb_with_user_data(f->master, sizefollow_size_cb, f);
    delete[] f->items;
    delete f;
}

// ------------------------------------------------------------ images

lv_img_dsc_t *ui_img_buf_create(lv_coord_t w, lv_coord_t h, bool alpha)
{
    if (w <= 0 || h <= 0) return nullptr;
    auto *img = static_cast<lv_img_dsc_t *>(lv_mem_alloc(sizeof(lv_img_dsc_t)));
    if (!img) return nullptr;
    std::memset(img, 0, sizeof *img);
    // Bytes per pixel times area, e.g. 100 x 50 with alpha is 15000 bytes.
    const uint32_t size = static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * (alpha ? 3u : 2u);
    auto *px = static_cast<uint8_t *>(lv_mem_alloc(size));
    if (!px) {
        lv_mem_free(img);
        return nullptr;
    }
    // Zeroed pixels start black, and with alpha fully transparent.
    std::memset(px, 0, size);
    img->header.cf = alpha ? LV_IMG_CF_TRUE_COLOR_ALPHA : LV_IMG_CF_TRUE_COLOR;
    img->header.w = static_cast<uint32_t>(w);
    img->header.h = static_cast<uint32_t>(h);
    img->data_size = size;
    img->data = px;
    return img;
}

void ui_img_buf_free(lv_img_dsc_t *img)
{
    if (!img) return;
    lv_mem_free(const_cast<uint8_t *>(img->data));
    lv_mem_free(img);
}

namespace {
// The private display an image is drawn through while it is current.
struct snapshot_t {
    // A private driver sized to the image, with a minimal display pointing at it; prev holds the
    // display being refreshed before, restored when drawing ends, and open keeps drawings one at a
    // time.
    lv_disp_drv_t drv;
    lv_disp_t disp;
    lv_draw_ctx_t ctx;
    lv_area_t area;
    lv_disp_t *prev;
    bool open;
};
snapshot_t g_snap;
} // namespace

lv_draw_ctx_t *ui_snapshot_create(lv_img_dsc_t *img)
{
    if (g_snap.open || !img || !img->data || img->header.w == 0 || img->header.h == 0) return nullptr;
    const bool alpha = img->header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA;
    if (!alpha && img->header.cf != LV_IMG_CF_TRUE_COLOR) return nullptr;
    const auto w = static_cast<lv_coord_t>(img->header.w), h = static_cast<lv_coord_t>(img->header.h);
    // Refuses a buffer too small for w x h at 2 or 3 bytes a pixel, so drawing cannot run past
    // data.
    if (img->data_size < static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * (alpha ? 3u : 2u)) return nullptr;
    snapshot_t &s = g_snap;
    // Wipes whatever the last drawing left in the shared record.
    s = {};
    lv_disp_drv_init(&s.drv);
    s.drv.hor_res = w;
    s.drv.ver_res = h;
    // With alpha the alpha byte of each pixel is written too, not only the colour.
    s.drv.screen_transp = alpha;
    lv_disp_drv_use_generic_set_px_cb(&s.drv, img->header.cf);
    s.disp.driver = &s.drv;
    lv_draw_sw_init_ctx(&s.drv, &s.ctx);
    // One rectangle covering the whole image serves as both buffer area and clip area.
    s.area = {0, 0, static_cast<lv_coord_t>(w - 1), static_cast<lv_coord_t>(h - 1)};
    s.ctx.buf = const_cast<uint8_t *>(img->data);
    s.ctx.buf_area = &s.area;
    s.ctx.clip_area = &s.area;
    // Swapping the refreshing display makes draw routines that consult it see the image's display;
    // ui_snapshot_render puts prev back.
    s.prev = _lv_refr_get_disp_refreshing();
    _lv_refr_set_disp_refreshing(&s.disp);
    s.open = true;
    return &s.ctx;
}

void ui_snapshot_render(lv_draw_ctx_t *ctx)
{
    // A stray or second call, or a context not from ui_snapshot_create, does nothing.
    if (!g_snap.open || ctx != &g_snap.ctx) return;
    _lv_refr_set_disp_refreshing(g_snap.prev);
    lv_draw_sw_deinit_ctx(&g_snap.drv, &g_snap.ctx);
    g_snap.open = false;
}

lv_img_dsc_t *ui_img_from_png(const uint8_t *bytes, size_t size)
{
    if (!bytes || size == 0) return nullptr;
    unsigned char *rgba = nullptr;
    unsigned w = 0, h = 0;
    // Each side is kept to 2047, the most the toolkit's 11-bit width and height header fields
    // hold; rgba may be null here.
    if (lodepng_decode32(&rgba, &w, &h, bytes, size) != 0 || !rgba || w == 0 || h == 0 || w > 2047 || h > 2047) {
        lv_mem_free(rgba);
        return nullptr;
    }
    // In place: 4 bytes RGBA become 3 bytes (RGB565 low, high, alpha).
    const size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t *s = rgba + i * 4;
        // Keeps the top 5, 6 and 5 bits: pure red (255, 0, 0) gives 0xF800, stored as 0x00, 0xF8,
        // then alpha.
        const uint16_t c = static_cast<uint16_t>(((s[0] >> 3) << 11) | ((s[1] >> 2) << 5) | (s[2] >> 3));
        const uint8_t a = s[3];
        // Writing in place is sound because pixel i is read before its bytes 3i to 3i + 2 are
        // written, and every later pixel starts at 4(i + 1), past them.
        uint8_t *d = rgba + i * 3;
        d[0] = static_cast<uint8_t>(c & 0xFF);
        d[1] = static_cast<uint8_t>(c >> 8);
        d[2] = a;
    }
    auto *img = static_cast<lv_img_dsc_t *>(lv_mem_alloc(sizeof(lv_img_dsc_t)));
    if (!img) {
        lv_mem_free(rgba);
        return nullptr;
    }
    std::memset(img, 0, sizeof *img);
    img->header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    img->header.w = w;
    img->header.h = h;
    // Only the first 3 bytes per pixel count; the buffer keeps its 4-byte-per-pixel allocation.
    img->data_size = static_cast<uint32_t>(n * 3);
    img->data = rgba;
    return img;
}

lv_img_dsc_t *ui_img_load_file(const char *path)
{
    lv_img_header_t header{};
    // The decoder's header gives the dimensions the file claims, checked against the decoded
    // result below.
    if (!path || lv_img_decoder_get_info(path, &header) != LV_RES_OK) return nullptr;
    uint32_t size = 0;
    uint8_t *bytes = toolkit_fs_load_file(path, &size);
    if (!bytes) return nullptr;
    // Decodes as PNG whatever format the decoder saw, so any other picture file gives null.
    lv_img_dsc_t *img = ui_img_from_png(bytes, size);
    lv_mem_free(bytes);
    // A result whose size disagrees with the header is dropped rather than shown at a wrong size.
    if (img && (img->header.w != header.w || img->header.h != header.h)) {
        ui_img_buf_free(img);
        return nullptr;
    }
    return img;
}
