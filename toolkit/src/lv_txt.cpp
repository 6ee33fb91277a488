// Text: UTF-8, measuring, line breaking and drawing labels and letters.
#include "lv_private.h"

namespace {
// A line may break after any of these characters; the character stays on the earlier line.
bool is_break_char(uint32_t c)
{
    return c == ' ' || c == ',' || c == '.' || c == ';' || c == ':' || c == '-' || c == '_' || c == ')' || c == ']' || c == '}';
}
} // namespace

// Decodes the character at *i and moves *i past it; with a null i it reads from 0. A NUL fails the
// continuation check, so a cut-off sequence never reads past the terminator. Example: C3 A9 gives
// 0x03<<6 | 0x29 = 0xE9, length 2.
uint32_t _lv_txt_encoded_next(const char *txt, uint32_t *i)
{
    uint32_t k = i ? *i : 0;
    const auto *s = reinterpret_cast<const uint8_t *>(txt);
    uint8_t c = s[k];
    auto cont = [&](uint32_t at) { return (s[at] & 0xC0) == 0x80; };
    uint32_t cp, len;
    if (c < 0x80) {
        cp = c;
        len = 1;
    } else if ((c & 0xE0) == 0xC0 && cont(k + 1)) {
        cp = (uint32_t)(c & 0x1F) << 6 | (s[k + 1] & 0x3F);
        len = 2;
    } else if ((c & 0xF0) == 0xE0 && cont(k + 1) && cont(k + 2)) {
        cp = (uint32_t)(c & 0x0F) << 12 | (uint32_t)(s[k + 1] & 0x3F) << 6 | (s[k + 2] & 0x3F);
        len = 3;
    } else if ((c & 0xF8) == 0xF0 && cont(k + 1) && cont(k + 2) && cont(k + 3)) {
        cp =
            (uint32_t)(c & 0x07) << 18 | (uint32_t)(s[k + 1] & 0x3F) << 12 | (uint32_t)(s[k + 2] & 0x3F) << 6 | (s[k + 3] & 0x3F);
        len = 4;
    } else {
        cp = c;
        len = 1;
    } // a stray byte reads as itself
    if (i) *i = k + len;
    return cp;
}

// Counts characters, not bytes; each stray byte counts as one.
uint32_t _lv_txt_get_encoded_length(const char *txt)
{
    uint32_t i = 0, n = 0;
    while (txt[i]) {
        _lv_txt_encoded_next(txt, &i);
        n++;
    }
    return n;
}

// length is in bytes, and the following character is used for kerning only inside it. Spacing
// follows each glyph that has an advance, and the last one is removed. Example: two glyphs of 8
// with spacing 2 give 18.
lv_coord_t lv_txt_get_width(const char *txt, uint32_t length, const lv_font_t *font, lv_coord_t letter_space, lv_text_flag_t flag)
{
    if (!txt || !font) return 0;
    int32_t w = 0;
    uint32_t i = 0;
    while (i < length && txt[i]) {
        uint32_t c = _lv_txt_encoded_next(txt, &i);
        if (c == '\n' || c == '\r') continue;
        uint32_t j = i;
        uint32_t next = i < length ? _lv_txt_encoded_next(txt, &j) : 0;
        uint16_t adv = lv_font_get_glyph_width(font, c, next);
        if (adv) w += adv + letter_space;
    }
    if (w > 0) w -= letter_space;
    return (lv_coord_t)LV_MIN(w, (int32_t)LV_COORD_MAX);
}

// Returns the bytes in the next line, including its newline or ending space; the width excludes
// the trailing spacing. Example: "ab cd", glyphs 10 wide, max 30: the space sets a break at 3 with
// width 20, 'c' reaches 40, and 3 is returned with width 20.
uint32_t _lv_txt_get_next_line(const char *txt, const lv_font_t *font, lv_coord_t letter_space, lv_coord_t max_width,
                               lv_coord_t *used_width, lv_text_flag_t flag)
{
    if (used_width) *used_width = 0;
    if (!txt || !txt[0] || !font) return 0;
    if (flag & LV_TEXT_FLAG_EXPAND) max_width = LV_COORD_MAX;
    int32_t w = 0, w_at_break = 0;
    uint32_t i = 0, last_break = 0;
    while (txt[i]) {
        uint32_t start = i;
        uint32_t c = _lv_txt_encoded_next(txt, &i);
        if (c == '\n' || c == '\r') {
            // A CR LF pair ends one line, not two.
            if (c == '\r' && txt[i] == '\n') i++;
            if (used_width) *used_width = (lv_coord_t)LV_MAX(0, w - (w ? letter_space : 0));
            return i;
        }
        uint32_t j = i;
        uint32_t next = txt[i] ? _lv_txt_encoded_next(txt, &j) : 0;
        int32_t adv = lv_font_get_glyph_width(font, c, next);
        int32_t nw = w + adv;
        // start > 0 puts at least one character on each line, even one wider than max_width, so
        // callers never get 0 and stall.
        if (nw > max_width && start > 0) {
            // Too wide: break after the last break character, else here.
            if (last_break > 0 && c != ' ') {
                if (used_width) *used_width = (lv_coord_t)LV_MAX(0, w_at_break);
                return last_break;
            }
            if (c == ' ') {
                if (used_width) *used_width = (lv_coord_t)LV_MAX(0, w - (w ? letter_space : 0));
                return i; // the space ends the line
            }
            if (used_width) *used_width = (lv_coord_t)LV_MAX(0, w - (w ? letter_space : 0));
            return start;
        }
        // w carries the trailing spacing; glyphs without advance add none.
        w = nw + (adv ? letter_space : 0);
        if (is_break_char(c)) {
            last_break = i;
            w_at_break = w - (adv ? letter_space : 0);
            // A space at the break does not count toward the line's width.
            if (c == ' ') w_at_break -= adv;
        }
    }
    if (used_width) *used_width = (lv_coord_t)LV_MAX(0, w - (w ? letter_space : 0));
    return i;
}

void lv_txt_get_size(lv_point_t *size, const char *text, const lv_font_t *font, lv_coord_t letter_space, lv_coord_t line_space,
                     lv_coord_t max_width, lv_text_flag_t flag)
{
    size->x = 0;
    size->y = 0;
    if (!text || !font) return;
    if (flag & LV_TEXT_FLAG_EXPAND) max_width = LV_COORD_MAX;
    lv_coord_t lh = font->line_height;
    int32_t h = 0, w = 0;
    uint32_t pos = 0;
    while (text[pos]) {
        lv_coord_t lw;
        uint32_t n = _lv_txt_get_next_line(&text[pos], font, letter_space, max_width, &lw, flag);
        // 0 comes back only when the font is missing, which stops the loop.
        if (n == 0) break;
        pos += n;
        h += lh + line_space;
        w = LV_MAX(w, (int32_t)lw);
    }
    // Text ending in a newline gains an empty last line.
    if (pos > 0 && (text[pos - 1] == '\n' || text[pos - 1] == '\r')) h += lh + line_space;
    // Empty text is still one line high; the final subtraction removes the spacing after the last
    // line.
    if (h == 0) h = lh + line_space;
    h -= line_space;
    size->x = (lv_coord_t)w;
    size->y = (lv_coord_t)LV_MAX(h, 0);
}

void lv_draw_label_dsc_init(lv_draw_label_dsc_t *d)
{
    memset(d, 0, sizeof(*d));
    d->opa = LV_OPA_COVER;
    d->color = lv_color_black();
    d->font = LV_FONT_DEFAULT;
    d->sel_start = LV_DRAW_LABEL_NO_TXT_SEL;
    d->sel_end = LV_DRAW_LABEL_NO_TXT_SEL;
    d->sel_color = lv_color_black();
    d->sel_bg_color = lv_palette_main(LV_PALETTE_BLUE);
}

void lv__draw_glyph_bitmap(lv_draw_ctx_t *ctx, const lv_area_t *box, const uint8_t *bmp, lv_color_t color, lv_opa_t opa)
{
    lv_area_t draw;
    if (!ctx->clip_area || !_lv_area_intersect(&draw, box, ctx->clip_area)) return;
    int32_t bw = lv_area_get_width(box);
    for (int32_t y = draw.y1; y <= draw.y2; y++) {
        // The bitmap holds one opacity byte per pixel in rows of the full box width; only the
        // clipped part of each row is blended.
        const uint8_t *row = bmp + (size_t)(y - box->y1) * bw + (draw.x1 - box->x1);
        lv__blend_span(ctx, draw.x1, (lv_coord_t)y, lv_area_get_width(&draw), color, opa, row);
    }
}

namespace {
void draw_letter_at(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *d, int32_t x, int32_t line_y, uint32_t letter, uint32_t next,
                    int32_t *adv)
{
    lv_font_glyph_dsc_t g;
    *adv = 0;
    // A glyph that is not found advances nothing and draws nothing, unless the font gives a
    // placeholder.
    if (!lv_font_get_glyph_dsc(d->font, &g, letter, next) && !g.is_placeholder) return;
    *adv = g.adv_w;
    if (letter == ' ' || letter == '\t' || g.box_w == 0 || g.box_h == 0) return;
    const uint8_t *bmp = lv__glyph_opa(&g, lv_font_get_glyph_bitmap(g.resolved_font, letter));
    if (!bmp) return;
    // Baseline measured from the line's top; the glyph's bottom sits ofs_y above it.
    int32_t baseline = line_y + d->font->line_height - d->font->base_line;
    lv_area_t box;
    box.x1 = (lv_coord_t)(x + g.ofs_x);
    box.y1 = (lv_coord_t)(baseline - g.ofs_y - g.box_h);
    box.x2 = (lv_coord_t)(box.x1 + g.box_w - 1);
    box.y2 = (lv_coord_t)(box.y1 + g.box_h - 1);
    lv__draw_glyph_bitmap(ctx, &box, bmp, d->color, d->opa);
}
} // namespace

void lv_draw_letter(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *d, const lv_point_t *pos, uint32_t letter)
{
    int32_t adv;
    // Next 0 means no kerning; the advance is thrown away.
    if (ctx && ctx->buf && d->font) draw_letter_at(ctx, d, pos->x, pos->y, letter, 0, &adv);
}

void lv_draw_label(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *d, const lv_area_t *coords, const char *txt,
                   lv_draw_label_hint_t *hint)
{
    if (!ctx || !ctx->buf || !txt || !d->font || d->opa <= LV_OPA_MIN || !ctx->clip_area) return;
    lv_area_t clip;
    if (!_lv_area_intersect(&clip, coords, ctx->clip_area)) return;
    const lv_area_t *clip_ori = ctx->clip_area;
    // Narrowed to coords so glyphs and decorations stay inside. Nothing returns between here and
    // the restore at the end.
    ctx->clip_area = &clip;
    int32_t w = lv_area_get_width(coords);
    lv_coord_t max_w = (d->flag & LV_TEXT_FLAG_EXPAND) ? LV_COORD_MAX : (lv_coord_t)w;
    int32_t line_h = d->font->line_height + d->line_space;
    int32_t y = coords->y1 + d->ofs_y;
    uint32_t pos = 0;
    while (txt[pos] && y <= clip.y2) {
        lv_coord_t lw;
        uint32_t n = _lv_txt_get_next_line(&txt[pos], d->font, d->letter_space, max_w, &lw, d->flag);
        if (n == 0) break;
        // Lines above the clip are not drawn, but pos and y still move past them.
        if (y + line_h >= clip.y1) {
            int32_t x = coords->x1 + d->ofs_x;
            if (d->align == LV_TEXT_ALIGN_CENTER)
                x += (w - lw) / 2;
            else if (d->align == LV_TEXT_ALIGN_RIGHT)
                x += w - lw;
            uint32_t i = pos, end = pos + n;
            while (i < end && txt[i]) {
                uint32_t c = _lv_txt_encoded_next(txt, &i);
                if (c == '\n' || c == '\r') continue;
                uint32_t j = i;
                uint32_t next = i < end ? _lv_txt_encoded_next(txt, &j) : 0;
                int32_t adv;
                draw_letter_at(ctx, d, x, y, c, next, &adv);
                if (adv) x += adv + d->letter_space;
                // Once x passes the clip's right edge, the rest of the line is skipped.
                if (x > clip.x2) break;
            }
            if (d->decor & (LV_TEXT_DECOR_UNDERLINE | LV_TEXT_DECOR_STRIKETHROUGH)) {
                lv_draw_line_dsc_t ld;
                lv_draw_line_dsc_init(&ld);
                ld.color = d->color;
                ld.opa = d->opa;
                // Decorations use the line's aligned start and measured width, even where letters
                // were cut off.
                int32_t lx = coords->x1 + d->ofs_x +
                             (d->align == LV_TEXT_ALIGN_CENTER  ? (w - lw) / 2
                              : d->align == LV_TEXT_ALIGN_RIGHT ? w - lw
                                                                : 0);
                int32_t base = y + d->font->line_height - d->font->base_line;
                if (d->decor & LV_TEXT_DECOR_UNDERLINE) {
                    lv_point_t a = {(lv_coord_t)lx, (lv_coord_t)(base + 1)},
                               b = {(lv_coord_t)(lx + lw - 1), (lv_coord_t)(base + 1)};
                    lv_draw_line(ctx, &ld, &a, &b);
                }
                if (d->decor & LV_TEXT_DECOR_STRIKETHROUGH) {
                    // Strikethrough sits a third of the line height above the baseline.
                    int32_t sy = base - d->font->line_height / 3;
                    lv_point_t a = {(lv_coord_t)lx, (lv_coord_t)sy}, b = {(lv_coord_t)(lx + lw - 1), (lv_coord_t)sy};
                    lv_draw_line(ctx, &ld, &a, &b);
                }
            }
        }
        pos += n;
        y += line_h;
    }
    ctx->clip_area = clip_ori;
}
