// Fonts: the built-in Montserrat sizes and FreeType fonts, both rendered by
// FreeType into 8-bit coverage with a glyph cache per font; symbol glyphs are
// drawn from vector shapes; fallback chains for missing glyphs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "lv_private.h"

#ifndef TOOLKIT_MONTSERRAT_FILE
#define TOOLKIT_MONTSERRAT_FILE ""
#endif

namespace {
struct Glyph {
    bool ok;
    lv_font_glyph_dsc_t dsc;
    std::vector<uint8_t> bmp;
};

struct FaceData {
    std::vector<uint8_t> bytes;
    FT_Face face = nullptr;
    unsigned generation = 0; // of the FreeType library that made the face
};

// One sized font: its face, style and glyph cache.
struct FtFont {
    std::shared_ptr<FaceData> face;
    int px = 0;
    uint16_t style = 0;
    std::unordered_map<uint32_t, Glyph> cache;
};

FT_Library ft_lib;
unsigned ft_generation; // a new library after lv_deinit + lv_init
bool ft_failed;
std::set<lv_font_t *> ft_fonts; // fonts made by lv_ft_font_init and not destroyed
std::map<std::string, std::weak_ptr<FaceData>> faces_by_name;
std::map<int, std::unique_ptr<FtFont>> builtin; // by pixel size
uint16_t max_faces = 64;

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
    fd->bytes = std::move(bytes);
    if (FT_New_Memory_Face(ft_lib, fd->bytes.data(), (FT_Long)fd->bytes.size(), 0, &fd->face) != 0) {
        fd->face = nullptr;
        return nullptr;
    }
    faces_by_name[key] = fd;
    return fd;
}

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
    FT_UInt idx = FT_Get_Char_Index(face, letter);
    if (idx == 0) return false;
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)f->px) != 0) return false;
    if (FT_Load_Glyph(face, idx, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot s = face->glyph;
    if (s->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (f->style & FT_FONT_STYLE_BOLD) FT_Outline_Embolden(&s->outline, (FT_Pos)(f->px * 3));
        if (f->style & FT_FONT_STYLE_ITALIC) {
            FT_Matrix m = {0x10000, 0x5800, 0, 0x10000};
            FT_Outline_Transform(&s->outline, &m);
        }
    }
    if (FT_Render_Glyph(s, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap &b = s->bitmap;
    g->dsc.adv_w = (uint16_t)((s->advance.x + 32) >> 6);
    if (f->style & FT_FONT_STYLE_BOLD) g->dsc.adv_w = (uint16_t)(g->dsc.adv_w + (f->px + 15) / 16);
    g->dsc.box_w = (uint16_t)b.width;
    g->dsc.box_h = (uint16_t)b.rows;
    g->dsc.ofs_x = (int16_t)s->bitmap_left;
    g->dsc.ofs_y = (int16_t)(s->bitmap_top - (int)b.rows);
    g->dsc.bpp = 8;
    g->bmp.resize((size_t)b.width * b.rows);
    for (unsigned y = 0; y < b.rows; y++) memcpy(&g->bmp[y * b.width], b.buffer + (ptrdiff_t)y * b.pitch, b.width);
    g->ok = true;
    return true;
}

Glyph *glyph_of(FtFont *f, uint32_t letter)
{
    auto it = f->cache.find(letter);
    if (it != f->cache.end()) return &it->second;
    Glyph g;
    render(f, letter, &g);
    return &f->cache.emplace(letter, std::move(g)).first->second;
}

FtFont *builtin_font(int px)
{
    auto &slot = builtin[px];
    if (!slot) {
        slot = std::make_unique<FtFont>();
        slot->px = px;
        slot->face = open_face(TOOLKIT_MONTSERRAT_FILE, read_host_file(TOOLKIT_MONTSERRAT_FILE));
    }
    return slot.get();
}

FtFont *impl_of(const lv_font_t *font)
{
    if (font->user_data) return static_cast<FtFont *>(font->user_data);
    return builtin_font((int)(intptr_t)font->dsc);
}

bool ft_get_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t)
{
    if (letter == '\t') letter = ' ';
    Glyph *g = glyph_of(impl_of(font), letter);
    if (!g->ok) return false;
    *dsc = g->dsc;
    dsc->resolved_font = font;
    return true;
}

const uint8_t *ft_get_bitmap(const lv_font_t *font, uint32_t letter)
{
    Glyph *g = glyph_of(impl_of(font), letter == '\t' ? ' ' : letter);
    return g->ok ? g->bmp.data() : nullptr;
}
} // namespace

#define LV_BUILTIN_FONT(px, lh, bl) \
    const lv_font_t lv_font_montserrat_##px = {ft_get_dsc, ft_get_bitmap, lh, bl, 0, -1, 1, (const void *)(intptr_t)(px), nullptr, nullptr};
LV_BUILTIN_FONT(8, 9, 1)
LV_BUILTIN_FONT(10, 11, 2)
LV_BUILTIN_FONT(12, 15, 3)
LV_BUILTIN_FONT(14, 16, 3)
LV_BUILTIN_FONT(16, 17, 3)
LV_BUILTIN_FONT(18, 20, 4)
LV_BUILTIN_FONT(20, 22, 4)
LV_BUILTIN_FONT(22, 24, 4)
LV_BUILTIN_FONT(24, 27, 5)
#undef LV_BUILTIN_FONT

const lv_font_t *lv_font_default(void) { return LV_FONT_DEFAULT; }

bool lv_freetype_init(uint16_t faces, uint16_t sizes, uint32_t max_bytes)
{
    max_faces = faces ? faces : 1;
    return ft_ready();
}

void lv_freetype_destroy(void) {}

bool lv_ft_font_init(lv_ft_info_t *info)
{
    if (!info || (!info->name && !info->mem) || info->weight == 0 || info->weight > 1000) return false;
    std::string key;
    std::vector<uint8_t> bytes;
    if (info->mem) {
        key = "mem:" + std::to_string((uintptr_t)info->mem) + ":" + std::to_string(info->mem_size);
        if (faces_by_name.find(key) == faces_by_name.end() || faces_by_name[key].expired()) {
            auto *p = static_cast<const uint8_t *>(info->mem);
            bytes.assign(p, p + info->mem_size);
        }
    } else {
        key = info->name;
        auto it = faces_by_name.find(key);
        if (it == faces_by_name.end() || it->second.expired()) {
            const char *n = info->name;
            bool drive = n[0] && n[1] == ':' && lv_fs_get_drv(n[0]);
            if (drive) {
                uint32_t size = 0;
                uint8_t *buf = lv_fs_load_file(n, &size);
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
    if ((it == faces_by_name.end() || it->second.expired()) && live >= max_faces) return false;
    auto face = open_face(key, std::move(bytes));
    if (!face) return false;
    auto *impl = new FtFont;
    impl->face = face;
    impl->px = info->weight;
    impl->style = info->style;
    if (FT_Set_Pixel_Sizes(face->face, 0, info->weight) != 0) {
        delete impl;
        return false;
    }
    auto *font = new lv_font_t{};
    font->get_glyph_dsc = ft_get_dsc;
    font->get_glyph_bitmap = ft_get_bitmap;
    const FT_Size_Metrics &m = face->face->size->metrics;
    font->line_height = (lv_coord_t)((m.height + 63) >> 6);
    font->base_line = (lv_coord_t)(-(m.descender >> 6));
    font->underline_position = (int8_t)(face->face->underline_position * info->weight / LV_MAX(face->face->units_per_EM, 1));
    font->underline_thickness = (int8_t)LV_MAX(1, face->face->underline_thickness * info->weight / LV_MAX(face->face->units_per_EM, 1));
    font->user_data = impl;
    info->font = font;
    ft_fonts.insert(font);
    return true;
}

void lv_ft_font_destroy(lv_font_t *font)
{
    // Unknown or already freed (by lv_deinit) fonts are left alone.
    if (!font || ft_fonts.erase(font) == 0) return;
    delete static_cast<FtFont *>(font->user_data);
    delete font;
}

/*---------------- symbol glyphs ----------------*/
namespace {
struct Seg { float x1, y1, x2, y2; };
struct Tri { float x1, y1, x2, y2, x3, y3; };
struct Shape {
    uint32_t code;
    std::vector<Seg> strokes; // in a 0..1 box; stroke width 0.14
    std::vector<Tri> fills;
};
const std::vector<Shape> &shapes()
{
    static const std::vector<Shape> s = {
        {0xF00C, {{0.1f, 0.55f, 0.38f, 0.82f}, {0.38f, 0.82f, 0.9f, 0.2f}}, {}},          // OK
        {0xF00D, {{0.18f, 0.18f, 0.82f, 0.82f}, {0.82f, 0.18f, 0.18f, 0.82f}}, {}},      // CLOSE
        {0xF078, {{0.12f, 0.32f, 0.5f, 0.7f}, {0.5f, 0.7f, 0.88f, 0.32f}}, {}},          // DOWN
        {0xF077, {{0.12f, 0.68f, 0.5f, 0.3f}, {0.5f, 0.3f, 0.88f, 0.68f}}, {}},          // UP
        {0xF053, {{0.68f, 0.12f, 0.3f, 0.5f}, {0.3f, 0.5f, 0.68f, 0.88f}}, {}},          // LEFT
        {0xF054, {{0.32f, 0.12f, 0.7f, 0.5f}, {0.7f, 0.5f, 0.32f, 0.88f}}, {}},          // RIGHT
        {0xF067, {{0.5f, 0.12f, 0.5f, 0.88f}, {0.12f, 0.5f, 0.88f, 0.5f}}, {}},          // PLUS
        {0xF068, {{0.12f, 0.5f, 0.88f, 0.5f}}, {}},                                      // MINUS
        {0xF04B, {}, {{0.2f, 0.1f, 0.2f, 0.9f, 0.88f, 0.5f}}},                           // PLAY
        {0xF04C, {{0.3f, 0.15f, 0.3f, 0.85f}, {0.7f, 0.15f, 0.7f, 0.85f}}, {}},          // PAUSE
        {0xF04D, {}, {{0.15f, 0.15f, 0.85f, 0.15f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.85f, 0.85f, 0.15f, 0.85f}}}, // STOP
        {0xF048, {{0.18f, 0.15f, 0.18f, 0.85f}}, {{0.85f, 0.12f, 0.85f, 0.88f, 0.25f, 0.5f}}}, // PREV
        {0xF051, {{0.82f, 0.15f, 0.82f, 0.85f}}, {{0.15f, 0.12f, 0.15f, 0.88f, 0.75f, 0.5f}}}, // NEXT
        {0xF00B, {{0.1f, 0.2f, 0.9f, 0.2f}, {0.1f, 0.5f, 0.9f, 0.5f}, {0.1f, 0.8f, 0.9f, 0.8f}}, {}}, // LIST
        {0xF071, {{0.5f, 0.35f, 0.5f, 0.62f}, {0.5f, 0.75f, 0.5f, 0.78f}, {0.5f, 0.08f, 0.08f, 0.9f}, {0.08f, 0.9f, 0.92f, 0.9f}, {0.92f, 0.9f, 0.5f, 0.08f}}, {}}, // WARNING
        {0xF021, {{0.8f, 0.3f, 0.5f, 0.15f}, {0.5f, 0.15f, 0.2f, 0.35f}, {0.2f, 0.35f, 0.2f, 0.65f}, {0.2f, 0.65f, 0.5f, 0.85f}, {0.5f, 0.85f, 0.8f, 0.7f}}, {{0.7f, 0.1f, 0.95f, 0.35f, 0.65f, 0.42f}}}, // REFRESH
        {0xF2ED, {{0.15f, 0.2f, 0.85f, 0.2f}, {0.25f, 0.3f, 0.3f, 0.9f}, {0.3f, 0.9f, 0.7f, 0.9f}, {0.7f, 0.9f, 0.75f, 0.3f}}, {}}, // TRASH
        {0xF015, {{0.1f, 0.5f, 0.5f, 0.12f}, {0.5f, 0.12f, 0.9f, 0.5f}, {0.22f, 0.45f, 0.22f, 0.9f}, {0.22f, 0.9f, 0.78f, 0.9f}, {0.78f, 0.9f, 0.78f, 0.45f}}, {}}, // HOME
    };
    return s;
}

float seg_dist(float px, float py, const Seg &s)
{
    float dx = s.x2 - s.x1, dy = s.y2 - s.y1, l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / l2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    float qx = s.x1 + t * dx - px, qy = s.y1 + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

bool in_tri(float px, float py, const Tri &t)
{
    auto side = [](float ax, float ay, float bx, float by, float cx, float cy) { return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax); };
    float a = side(t.x1, t.y1, t.x2, t.y2, px, py), b = side(t.x2, t.y2, t.x3, t.y3, px, py), c = side(t.x3, t.y3, t.x1, t.y1, px, py);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

struct SymbolFont {
    lv_font_t font;
    int box;
    std::unordered_map<uint32_t, Glyph> cache;
};
std::map<int, std::unique_ptr<SymbolFont>> symbol_fonts; // by line height

Glyph *symbol_glyph(SymbolFont *sf, uint32_t letter)
{
    auto it = sf->cache.find(letter);
    if (it != sf->cache.end()) return &it->second;
    Glyph g{};
    const Shape *shape = nullptr;
    for (const Shape &s : shapes())
        if (s.code == letter) shape = &s;
    if (letter >= 0xF000 && letter <= 0xF8FF) {
        int n = sf->box;
        g.ok = true;
        g.dsc.adv_w = (uint16_t)(n + LV_MAX(1, n / 6));
        g.dsc.box_w = g.dsc.box_h = (uint16_t)n;
        g.dsc.ofs_x = 0;
        g.dsc.ofs_y = (int16_t)(-(sf->font.base_line) + (sf->font.line_height - n) / 2);
        g.dsc.bpp = 8;
        g.bmp.assign((size_t)n * n, 0);
        const float stroke = 0.14f;
        const int ss = 4;
        for (int y = 0; y < n; y++) {
            for (int x = 0; x < n; x++) {
                int hits = 0;
                for (int sy = 0; sy < ss; sy++) {
                    for (int sx = 0; sx < ss; sx++) {
                        float px = (x + (sx + 0.5f) / ss) / n, py = (y + (sy + 0.5f) / ss) / n;
                        bool on = false;
                        if (!shape) on = px > 0.15f && px < 0.85f && py > 0.15f && py < 0.85f;
                        else {
                            for (const Seg &s : shape->strokes) on = on || seg_dist(px, py, s) <= stroke / 2;
                            for (const Tri &t : shape->fills) on = on || in_tri(px, py, t);
                        }
                        hits += on;
                    }
                }
                g.bmp[(size_t)y * n + x] = (uint8_t)(hits * 255 / (ss * ss));
            }
        }
    }
    return &sf->cache.emplace(letter, std::move(g)).first->second;
}

SymbolFont *symbol_impl(const lv_font_t *f) { return static_cast<SymbolFont *>(f->user_data); }
bool sym_get_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t)
{
    Glyph *g = symbol_glyph(symbol_impl(font), letter);
    if (!g->ok) return false;
    *dsc = g->dsc;
    dsc->resolved_font = font;
    return true;
}
const uint8_t *sym_get_bitmap(const lv_font_t *font, uint32_t letter)
{
    Glyph *g = symbol_glyph(symbol_impl(font), letter);
    return g->ok ? g->bmp.data() : nullptr;
}
} // namespace

const lv_font_t *lv__symbol_font_for(const lv_font_t *base)
{
    int lh = LV_MAX(4, (int)base->line_height);
    auto &slot = symbol_fonts[lh];
    if (!slot) {
        slot = std::make_unique<SymbolFont>();
        slot->box = LV_MAX(3, lh * 3 / 4);
        slot->font = {sym_get_dsc, sym_get_bitmap, base->line_height, base->base_line, 0, 0, 0, nullptr, nullptr, slot.get()};
    }
    return &slot->font;
}

bool lv_font_get_glyph_dsc(const lv_font_t *font, lv_font_glyph_dsc_t *dsc, uint32_t letter, uint32_t next)
{
    memset(dsc, 0, sizeof(*dsc));
    for (const lv_font_t *f = font; f; f = f->fallback)
        if (f->get_glyph_dsc && f->get_glyph_dsc(f, dsc, letter, next)) {
            dsc->resolved_font = f;
            return true;
        }
    if (font && letter >= 0xF000 && letter <= 0xF8FF) {
        const lv_font_t *s = lv__symbol_font_for(font);
        if (s->get_glyph_dsc(s, dsc, letter, next)) return true;
    }
    memset(dsc, 0, sizeof(*dsc));
    return false;
}

const uint8_t *lv_font_get_glyph_bitmap(const lv_font_t *font, uint32_t letter)
{
    return font && font->get_glyph_bitmap ? font->get_glyph_bitmap(font, letter) : nullptr;
}

uint16_t lv_font_get_glyph_width(const lv_font_t *font, uint32_t letter, uint32_t next)
{
    lv_font_glyph_dsc_t g;
    return lv_font_get_glyph_dsc(font, &g, letter, next) ? g.adv_w : 0;
}

void lv__font_deinit()
{
    while (!ft_fonts.empty()) lv_ft_font_destroy(*ft_fonts.begin());
    builtin.clear();
    symbol_fonts.clear();
    faces_by_name.clear();
    if (ft_lib) FT_Done_FreeType(ft_lib);
    ft_lib = nullptr;
    ft_failed = false;
}
