// Fonts: bitmap fonts in LVGL's text format (the built-in Montserrat sizes,
// generated at build time), FreeType fonts rendered into 8-bit coverage with a
// glyph cache per font, fallback chains for missing glyphs, and a visible
// stand-in for a letter no font of the chain has.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "lv_private.h"

namespace {
// Result of rendering one letter. It is cached whether or not it worked, so a letter the face
// cannot draw is rendered only once; ok false means the letter is unavailable from this font.
struct Glyph {
    bool ok;
    lv_font_glyph_dsc_t dsc;
    std::vector<uint8_t> bmp;
};

// FreeType reads the face straight from memory, so bytes must stay alive and unmoved for as long
// as face exists.
struct FaceData {
    std::vector<uint8_t> bytes;
    FT_Face face = nullptr;
    unsigned generation = 0; // of the FreeType library that made the face
};

// One sized font: its face, style and glyph cache.
struct FtFont {
    // Shared by every FtFont opened under the same key, whatever its size or style. The face is
    // freed when the last of those fonts goes.
    std::shared_ptr<FaceData> face;
    // Pixel size, taken from lv_ft_info_t::weight. It also scales the bold widening.
    int px = 0;
    uint16_t style = 0;
    // Filled on demand by glyph_of. Entries are only ever added, never removed here.
    std::unordered_map<uint32_t, Glyph> cache;
};

// Created lazily by ft_ready and shut down in lv__font_deinit.
FT_Library ft_lib;
unsigned ft_generation; // a new library after lv_deinit + lv_init
// Once set, ft_ready refuses to retry until lv__font_deinit clears it.
bool ft_failed;
// Lets lv_ft_font_destroy ignore pointers it did not make or already freed, and lets
// lv__font_deinit free whatever is left.
std::set<lv_font_t *> ft_fonts; // fonts made by lv_ft_font_init and not destroyed
// Weak, so an entry does not keep its face alive. Expired entries stay in the map but are not
// counted as live and get replaced on the next open.
std::map<std::string, std::weak_ptr<FaceData>> faces_by_name;
// Upper limit on live faces, checked in lv_ft_font_init. lv_freetype_init can change it.
uint16_t max_faces = 64;

// Returns whether a FreeType library exists, creating one on first use. Each new library bumps
// ft_generation, so faces of an earlier library are not passed to FT_Done_Face after
// FT_Done_FreeType has already freed them.
bool ft_ready()
{
    if (ft_lib) return true;
    if (ft_failed) return false;
    if (FT_Init_FreeType(&ft_lib) != 0) {
        ft_failed = true;
        ft_lib = nullptr;
        return false;
    }
    ft_generation++;
    return true;
}

// A live face under key is returned as is and bytes are ignored. Otherwise bytes are opened, and
// empty bytes (an unreadable file) give nullptr.
std::shared_ptr<FaceData> open_face(const std::string &key, std::vector<uint8_t> bytes)
{
    auto it = faces_by_name.find(key);
    if (it != faces_by_name.end())
        if (auto sp = it->second.lock()) return sp;
    if (!ft_ready() || bytes.empty()) return nullptr;
    auto fd = std::shared_ptr<FaceData>(new FaceData, [](FaceData *f) {
        // A face of a library already shut down went with it.
        if (f->face && ft_lib && f->generation == ft_generation) FT_Done_Face(f->face);
        delete f;
    });
    fd->generation = ft_generation;
    // Moved in before FT_New_Memory_Face, because FreeType keeps pointing at this buffer.
    fd->bytes = std::move(bytes);
    if (FT_New_Memory_Face(ft_lib, fd->bytes.data(), (FT_Long)fd->bytes.size(), 0, &fd->face) != 0) {
        // The face stays null, so the deleter skips FT_Done_Face when fd goes out of scope on this
        // return.
        fd->face = nullptr;
        return nullptr;
    }
    // Only a successfully opened face is registered under its key.
    faces_by_name[key] = fd;
    return fd;
}

// Reads the whole file in 64 KiB chunks. Gives an empty vector if the file cannot be opened, and
// stops at the first read that returns nothing.
std::vector<uint8_t> read_host_file(const char *path)
{
    std::vector<uint8_t> out;
    FILE *f = std::fopen(path, "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

bool render(FtFont *f, uint32_t letter, Glyph *g)
{
    g->ok = false;
    memset(&g->dsc, 0, sizeof(g->dsc));
    if (!f->face || !f->face->face) return false;
    FT_Face face = f->face->face;
    // A letter the face lacks shows the face's .notdef glyph, if that has ink.
    FT_UInt idx = FT_Get_Char_Index(face, letter);
    // The size is a property of the face, which other FtFont objects of different px share, so it
    // is set again before every load.
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)f->px) != 0) return false;
    // Forces an outline even when the face has embedded bitmaps, so the bold and italic outline
    // transforms below can apply.
    if (FT_Load_Glyph(face, idx, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot s = face->glyph;
    if (s->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Strength is in 1/64 px. A 16 px font gives 48, that is 0.75 px of extra stroke.
        if (f->style & FT_FONT_STYLE_BOLD) FT_Outline_Embolden(&s->outline, (FT_Pos)(f->px * 3));
        if (f->style & FT_FONT_STYLE_ITALIC) {
            // 16.16 fixed-point shear: x gains 0x5800/0x10000 = 0.34375 times y, leaning the glyph
            // right.
            FT_Matrix m = {0x10000, 0x5800, 0, 0x10000};
            FT_Outline_Transform(&s->outline, &m);
        }
    }
    if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap &b = s->bitmap;
    // A .notdef glyph without ink counts as failure, so the fallback chain keeps looking. A real
    // glyph with an empty bitmap, such as a space, still succeeds.
    if (idx == 0 && (b.width == 0 || b.rows == 0)) return false;
    // A drawn .notdef is kept but marked, so lv_font_get_glyph_dsc prefers a real glyph from a
    // later font.
    g->dsc.is_placeholder = idx == 0;
    // Advance is in 26.6 fixed point, rounded to the nearest pixel: 600 becomes (600+32)>>6 = 9.
    g->dsc.adv_w = (uint16_t)((s->advance.x + 32) >> 6);
    // Adds ceil(px/16) for the widened strokes: 16 px adds 1, 17 px adds 2.
    if (f->style & FT_FONT_STYLE_BOLD) g->dsc.adv_w = (uint16_t)(g->dsc.adv_w + (f->px + 15) / 16);
    g->dsc.box_w = (uint16_t)b.width;
    g->dsc.box_h = (uint16_t)b.rows;
    g->dsc.ofs_x = (int16_t)s->bitmap_left;
    // Offset from the base line to the bitmap bottom: bitmap_top 10 with 12 rows gives -2.
    g->dsc.ofs_y = (int16_t)(s->bitmap_top - (int)b.rows);
    g->dsc.bpp = 8;
    g->bmp.resize((size_t)b.width * b.rows);
    // Copied row by row because pitch can be larger than width. The cache then holds rows packed
    // tightly at 8 bpp.
    for (unsigned y = 0; y < b.rows; y++) memcpy(&g->bmp[y * b.width], b.buffer + (ptrdiff_t)y * b.pitch, b.width);
    g->ok = true;
    return true;
}

// Renders a letter once and caches the result, including failures. The returned pointer stays
// valid because unordered_map elements keep their address when others are inserted.
Glyph *glyph_of(FtFont *f, uint32_t letter)
{
    auto it = f->cache.find(letter);
    if (it != f->cache.end()) return &it->second;
    Glyph g;
    render(f, letter, &g);
    return &f->cache.emplace(letter, std::move(g)).first->second;
}

FtFont *impl_of(const lv_font_t *font) { return static_cast<FtFont *>(font->user_data); }

bool ft_get_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t)
{
    // FreeType fonts draw a tab as a single space. The bitmap-font path doubles it instead.
    if (letter == '\t') letter = ' ';
    Glyph *g = glyph_of(impl_of(font), letter);
    if (!g->ok) return false;
    *dsc = g->dsc;
    dsc->resolved_font = font;
    return true;
}

const uint8_t *ft_get_bitmap(const lv_font_t *font, uint32_t letter)
{
    // Same tab mapping as ft_get_dsc, so both calls hit the same cache entry.
    Glyph *g = glyph_of(impl_of(font), letter == '\t' ? ' ' : letter);
    return g->ok ? g->bmp.data() : nullptr;
}
} // namespace

const lv_font_t *lv_font_default(void) { return LV_FONT_DEFAULT; }

bool lv_freetype_init(uint16_t faces, uint16_t sizes, uint32_t max_bytes)
{
    // Zero would block every new face, so it becomes 1.
    max_faces = faces ? faces : 1;
    return ft_ready();
}

// Teardown of fonts, faces and the library happens in lv__font_deinit.
void lv_freetype_destroy(void) {}

bool lv_ft_font_init(lv_ft_info_t *info)
{
    // weight is the pixel size and must be 1 to 1000. Either a file name or a memory buffer is
    // required.
    if (!info || (!info->name && !info->mem) || info->weight == 0 || info->weight > 1000) return false;
    std::string key;
    std::vector<uint8_t> bytes;
    if (info->mem) {
        // The key is the buffer address and size, so fonts made from the same buffer share one
        // face.
        key = "mem:" + std::to_string((uintptr_t)info->mem) + ":" + std::to_string(info->mem_size);
        // The bytes are copied only when no live face exists for the key. Otherwise open_face
        // returns the existing face and the copy would go unused.
        if (faces_by_name.find(key) == faces_by_name.end() || faces_by_name[key].expired()) {
            auto *p = static_cast<const uint8_t *>(info->mem);
            bytes.assign(p, p + info->mem_size);
        }
    } else {
        key = info->name;
        auto it = faces_by_name.find(key);
        if (it == faces_by_name.end() || it->second.expired()) {
            const char *n = info->name;
            // A name like "S:font.ttf" whose letter is a registered drive is read through the
            // toolkit file system; any other name is read from the host. n[0] is tested first so
            // n[1] is never read past an empty string.
            bool drive = n[0] && n[1] == ':' && lv_fs_get_drv(n[0]);
            if (drive) {
                uint32_t size = 0;
                uint8_t *buf = toolkit_fs_load_file(n, &size);
                if (buf) {
                    bytes.assign(buf, buf + size);
                    lv_mem_free(buf);
                }
            } else {
                bytes = read_host_file(n);
            }
        }
    }
    size_t live = 0;
    for (auto &kv : faces_by_name) live += !kv.second.expired();
    auto it = faces_by_name.find(key);
    // The face limit applies only when a new face must be opened; reusing a live one is always
    // allowed.
    if ((it == faces_by_name.end() || it->second.expired()) && live >= max_faces) return false;
    auto face = open_face(key, std::move(bytes));
    if (!face) return false;
    auto *impl = new FtFont;
    impl->face = face;
    impl->px = info->weight;
    impl->style = info->style;
    // Sets the size so that size->metrics below describe this font's pixel size.
    if (FT_Set_Pixel_Sizes(face->face, 0, info->weight) != 0) {
        delete impl;
        return false;
    }
    auto *font = new lv_font_t{};
    font->get_glyph_dsc = ft_get_dsc;
    font->get_glyph_bitmap = ft_get_bitmap;
    const FT_Size_Metrics &m = face->face->size->metrics;
    // 26.6 values rounded up: a height of 1100 gives 18 px.
    font->line_height = (lv_coord_t)((m.height + 63) >> 6);
    // The descender is negative: -256 gives a base line of 4 px.
    font->base_line = (lv_coord_t)(-(m.descender >> 6));
    // Font units are scaled to pixels: position -150 with 1000 units per EM at 20 px gives -3.
    font->underline_position = (int8_t)(face->face->underline_position * info->weight / LV_MAX(face->face->units_per_EM, 1));
    font->underline_thickness =
        (int8_t)LV_MAX(1, face->face->underline_thickness * info->weight / LV_MAX(face->face->units_per_EM, 1));
    font->user_data = impl;
    info->font = font;
    ft_fonts.insert(font);
    return true;
}

void lv_ft_font_destroy(lv_font_t *font)
{
    // Unknown or already freed (by lv_deinit) fonts are left alone.
    if (!font || ft_fonts.erase(font) == 0) return;
    // The face is released only when this was the last FtFont sharing it.
    delete static_cast<FtFont *>(font->user_data);
    delete font;
}

/*---------------- bitmap fonts in LVGL's text format ----------------*/
namespace {
const lv_font_fmt_txt_dsc_t *fmt_of(const lv_font_t *font) { return static_cast<const lv_font_fmt_txt_dsc_t *>(font->dsc); }

// Returns 0 for a letter with no glyph. The one-entry cache serves the usual back-to-back lookups
// of the same letter from get_dsc and get_bitmap, and it stores misses too.
uint32_t glyph_id_of(const lv_font_fmt_txt_dsc_t *fd, uint32_t letter)
{
    if (letter == 0) return 0;
    if (fd->cache && fd->cache->last_letter == letter) return fd->cache->last_glyph_id;
    uint32_t id = 0;
    // Stops at the first cmap that yields a glyph. For example, 'A' (0x41) in a range starting at
    // 0x20 has rcp 33.
    for (uint16_t i = 0; i < fd->cmap_num && id == 0; i++) {
        const lv_font_fmt_txt_cmap_t &c = fd->cmaps[i];
        if (letter < c.range_start) continue;
        uint32_t rcp = letter - c.range_start;
        // A letter just past the range belongs to none (not to the next glyph).
        if (rcp >= c.range_length) continue;
        switch (c.type) {
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY:
            // Letters of the range map to consecutive glyph ids.
            id = c.glyph_id_start + rcp;
            break;
        case LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL: {
            // Offset 0 past the first letter marks a hole in the range, not the first glyph.
            uint8_t ofs = static_cast<const uint8_t *>(c.glyph_id_ofs_list)[rcp];
            if (ofs || rcp == 0) id = c.glyph_id_start + ofs;
            break;
        }
        case LV_FONT_FMT_TXT_CMAP_SPARSE_TINY:
        case LV_FONT_FMT_TXT_CMAP_SPARSE_FULL: {
            const uint16_t *end = c.unicode_list + c.list_length;
            // Binary search; unicode_list must be sorted ascending and holds offsets from
            // range_start.
            const uint16_t *hit = std::lower_bound(c.unicode_list, end, rcp);
            if (hit == end || *hit != rcp) break;
            auto k = static_cast<size_t>(hit - c.unicode_list);
            id = c.glyph_id_start +
                 (c.type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY ? k : static_cast<const uint16_t *>(c.glyph_id_ofs_list)[k]);
            break;
        }
        }
    }
    if (fd->cache) {
        fd->cache->last_letter = letter;
        fd->cache->last_glyph_id = id;
    }
    return id;
}

// Binary search over pairs sorted by the combined key left<<16 | right, for example left 5 and
// right 9 give 0x50009. T is the stored id width. Returns 0 when the pair has no entry.
template <typename T> int8_t pair_value(const lv_font_fmt_txt_kern_pair_t *kp, uint32_t left, uint32_t right)
{
    const T *ids = static_cast<const T *>(kp->glyph_ids);
    uint32_t lo = 0, hi = kp->pair_cnt;
    uint32_t key = left << 16 | right;
    while (lo < hi) {
        uint32_t mid = (lo + hi) / 2;
        uint32_t k = (uint32_t)ids[mid * 2] << 16 | ids[mid * 2 + 1];
        if (k == key) return kp->values[mid];
        if (k < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return 0;
}

int8_t kern_value(const lv_font_fmt_txt_dsc_t *fd, uint32_t left, uint32_t right)
{
    if (fd->kern_classes == 0) {
        auto *kp = static_cast<const lv_font_fmt_txt_kern_pair_t *>(fd->kern_dsc);
        // A glyph_ids_size of 0 means the ids are stored as 8-bit values.
        return kp->glyph_ids_size == 0 ? pair_value<uint8_t>(kp, left, right) : pair_value<uint16_t>(kp, left, right);
    }
    auto *kc = static_cast<const lv_font_fmt_txt_kern_classes_t *>(fd->kern_dsc);
    // Glyph ids index the class maps. Class 0 means the glyph takes no kerning.
    uint8_t lc = kc->left_class_mapping[left], rc = kc->right_class_mapping[right];
    if (lc == 0 || rc == 0 || lc > kc->left_class_cnt || rc > kc->right_class_cnt) return 0;
    // Row-major table of 1-based classes: lc 2, rc 3 with 4 right classes reads entry 1*4+2 = 6.
    return kc->class_pair_values[(lc - 1) * kc->right_class_cnt + (rc - 1)];
}
} // namespace

bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *font, lv_font_glyph_dsc_t *dsc_out, uint32_t unicode_letter,
                                   uint32_t unicode_letter_next)
{
    const lv_font_fmt_txt_dsc_t *fd = fmt_of(font);
    // A tab is a double-width space.
    bool tab = unicode_letter == '\t';
    if (tab) unicode_letter = ' ';
    uint32_t id = glyph_id_of(fd, unicode_letter);
    // No glyph here, so the fallback chain can try the next font.
    if (id == 0) return false;
    int32_t kv = 0;
    if (fd->kern_dsc && unicode_letter_next) {
        uint32_t next_id = glyph_id_of(fd, unicode_letter_next);
        // kern_scale is in 1/16, so 16 leaves the value unchanged. The result is in 1/16 px, like
        // adv_w.
        if (next_id) kv = (kern_value(fd, id, next_id) * (int32_t)fd->kern_scale) >> 4;
    }
    const lv_font_fmt_txt_glyph_dsc_t &g = fd->glyph_dsc[id];
    int32_t adv = (int32_t)g.adv_w * (tab ? 2 : 1) + kv; // 1/16 px
    // Rounded to the nearest pixel and never negative: 150/16 px gives (150+8)>>4 = 9.
    dsc_out->adv_w = (uint16_t)LV_MAX(0, (adv + 8) >> 4);
    dsc_out->box_w = (uint16_t)(g.box_w * (tab ? 2 : 1));
    dsc_out->box_h = g.box_h;
    dsc_out->ofs_x = g.ofs_x;
    dsc_out->ofs_y = g.ofs_y;
    dsc_out->bpp = (uint8_t)fd->bpp;
    dsc_out->is_placeholder = 0;
    dsc_out->resolved_font = font;
    return true;
}

const uint8_t *lv_font_get_bitmap_fmt_txt(const lv_font_t *font, uint32_t unicode_letter)
{
    const lv_font_fmt_txt_dsc_t *fd = fmt_of(font);
    if (unicode_letter == '\t') unicode_letter = ' ';
    uint32_t id = glyph_id_of(fd, unicode_letter);
    // Compressed bitmaps are not drawn (the built-in fonts are plain).
    if (id == 0 || fd->bitmap_format != LV_FONT_FMT_TXT_PLAIN) return nullptr;
    // bitmap_index is a byte offset into the shared glyph_bitmap array.
    return &fd->glyph_bitmap[fd->glyph_dsc[id].bitmap_index];
}

// Expands a packed 1 to 4 bpp bitmap into one opacity byte per pixel, spread evenly from 0 to 255.
// 8 bpp bitmaps are returned unchanged, and other depths give nullptr.
const uint8_t *lv__glyph_opa(const lv_font_glyph_dsc_t *g, const uint8_t *bitmap)
{
    if (!bitmap || g->bpp == 8) return bitmap;
    static const uint8_t opa1[] = {0, 255};
    static const uint8_t opa2[] = {0, 85, 170, 255};
    static const uint8_t opa3[] = {0, 36, 73, 109, 146, 182, 219, 255};
    static const uint8_t opa4[] = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255};
    const uint8_t *table = g->bpp == 1 ? opa1 : g->bpp == 2 ? opa2 : g->bpp == 3 ? opa3 : g->bpp == 4 ? opa4 : nullptr;
    if (!table) return nullptr;
    // Rows follow each other without padding, first pixel in the highest bits.
    static std::vector<uint8_t> out;
    size_t n = (size_t)g->box_w * g->box_h;
    out.resize(n);
    unsigned bpp = g->bpp, mask = (1u << bpp) - 1;
    size_t bit = 0;
    for (size_t i = 0; i < n; i++, bit += bpp) {
        // At 4 bpp, pixel 3 starts at bit 12: byte 1, shift 8-4-4 = 0, so it is the low nibble.
        unsigned byte = bitmap[bit >> 3], shift = 8 - bpp - (unsigned)(bit & 7);
        out[i] = table[(byte >> shift) & mask];
    }
    return out.data();
}

namespace {
const lv_font_t *const builtin_fonts[] = {
    &lv_font_montserrat_8,  &lv_font_montserrat_10, &lv_font_montserrat_12, &lv_font_montserrat_14, &lv_font_montserrat_16,
    &lv_font_montserrat_18, &lv_font_montserrat_20, &lv_font_montserrat_22, &lv_font_montserrat_24,
};
} // namespace

// Picks the last font in list order whose line height is not larger than base's. If none fits, the
// first (8 px) font is used.
const lv_font_t *lv__symbol_font_for(const lv_font_t *base)
{
    const lv_font_t *best = builtin_fonts[0];
    for (const lv_font_t *f : builtin_fonts)
        if (f->line_height <= base->line_height) best = f;
    return best;
}

namespace {
// Letters that are meant to show nothing: no stand-in for them.
bool takes_no_room(uint32_t c)
{
    // Control characters, C1 controls, zero-width and direction marks, line and paragraph
    // separators and embeddings, invisible operators, variation selectors, the byte order mark and
    // LV_SYMBOL_DUMMY.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xF8FF; // LV_SYMBOL_DUMMY
}

// The outline of a glyph cell, standing on the base line, for a letter no
// font of a chain has; one per line height and base line, as a font of its own.
struct BoxFont {
    // font.user_data points back at this BoxFont. The unique_ptr in box_fonts keeps its address
    // fixed.
    lv_font_t font{};
    lv_font_glyph_dsc_t dsc{};
    std::vector<uint8_t> bmp;
};
// Keyed by line height and base line, so fonts with equal metrics share one box.
std::map<std::pair<lv_coord_t, lv_coord_t>, std::unique_ptr<BoxFont>> box_fonts;

const BoxFont &box_font_for(const lv_font_t *base)
{
    // operator[] creates an empty slot on first use, which is filled below.
    std::unique_ptr<BoxFont> &slot = box_fonts[{base->line_height, base->base_line}];
    if (slot) return *slot;
    slot = std::make_unique<BoxFont>();
    BoxFont &b = *slot;
    int ascent = LV_MAX(base->line_height - base->base_line, 4);
    int w = LV_MAX(base->line_height / 2, 3), h = LV_MAX(ascent * 3 / 4, 3), t = LV_MAX(base->line_height / 16, 1);
    b.bmp.assign((size_t)w * h, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (x < t || y < t || x >= w - t || y >= h - t) b.bmp[(size_t)y * w + x] = 0xFF;
    // One pixel of space on each side. ofs_y stays 0, so the box stands on the base line.
    b.dsc.adv_w = (uint16_t)(w + 2);
    b.dsc.box_w = (uint16_t)w;
    b.dsc.box_h = (uint16_t)h;
    b.dsc.ofs_x = 1;
    b.dsc.bpp = 8;
    b.dsc.is_placeholder = 1;
    b.dsc.resolved_font = &b.font;
    b.font.line_height = base->line_height;
    b.font.base_line = base->base_line;
    b.font.user_data = &b;
    // Captureless lambdas convert to the plain function pointers that lv_font_t expects.
    b.font.get_glyph_dsc = [](const lv_font_t *f, lv_font_glyph_dsc_t *d, uint32_t, uint32_t) {
        *d = static_cast<const BoxFont *>(f->user_data)->dsc;
        return true;
    };
    b.font.get_glyph_bitmap = [](const lv_font_t *f, uint32_t) { return static_cast<const BoxFont *>(f->user_data)->bmp.data(); };
    return b;
}
} // namespace

// As in LVGL: a real glyph anywhere in the chain first, then a font's own
// placeholder (true, is_placeholder set); with neither, false, and the
// descriptor holds the drawn box (is_placeholder set, resolved_font its font).
bool lv_font_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t next)
{
    // Holds the first placeholder seen along the chain, which is used only if no font has a real
    // glyph.
    lv_font_glyph_dsc_t placeholder{};
    for (const lv_font_t *f = font; f; f = f->fallback) {
        // Cleared for each font, so fields left by a font that failed cannot leak into the next
        // result.
        memset(dsc, 0, sizeof(*dsc));
        if (!f->get_glyph_dsc || !f->get_glyph_dsc(f, dsc, letter, next)) continue;
        // Set here even for fonts whose callback leaves resolved_font unset.
        dsc->resolved_font = f;
        if (!dsc->is_placeholder) return true;
        if (!placeholder.resolved_font) placeholder = *dsc;
    }
    memset(dsc, 0, sizeof(*dsc));
    // Symbols a font lacks (FreeType fonts have none) come from a built-in one.
    if (font && letter >= 0xF000 && letter <= 0xF8FF) {
        const lv_font_t *s = lv__symbol_font_for(font);
        if (s->get_glyph_dsc(s, dsc, letter, next)) return true;
        memset(dsc, 0, sizeof(*dsc));
    }
    // With a null font or an invisible letter the descriptor stays zeroed, so the letter takes no
    // width.
    if (!font || takes_no_room(letter)) return false;
    if (placeholder.resolved_font) {
        *dsc = placeholder;
        return true;
    }
    *dsc = box_font_for(font).dsc;
    return false;
}

const uint8_t *lv_font_get_glyph_bitmap(const lv_font_t *font, uint32_t letter)
{
    return font && font->get_glyph_bitmap ? font->get_glyph_bitmap(font, letter) : nullptr;
}

// The drawn box of a missing letter takes its room too.
uint16_t lv_font_get_glyph_width(const lv_font_t *font, uint32_t letter, uint32_t next)
{
    lv_font_glyph_dsc_t g;
    // Every path of lv_font_get_glyph_dsc fills g, so reading adv_w is defined even when it
    // returns false.
    lv_font_get_glyph_dsc(font, &g, letter, next);
    return g.adv_w;
}

void lv__font_deinit()
{
    while (!ft_fonts.empty()) lv_ft_font_destroy(*ft_fonts.begin());
    faces_by_name.clear();
    box_fonts.clear();
    // A later ft_ready creates a fresh library with a new generation.
    if (ft_lib) FT_Done_FreeType(ft_lib);
    ft_lib = nullptr;
    // Lets the next lv_init retry a FreeType start that failed before.
    ft_failed = false;
}
