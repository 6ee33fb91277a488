// The label's long modes: what a label shows when its text does not fit.
// WRAP and CLIP break lines at the width (CLIP cuts what overflows the
// height); DOT ends the last visible line with "..."; SCROLL moves a too long
// text back and forth, SCROLL_CIRCULAR round and round.
#include <string>

#include "lv_widgets_private.h"

namespace {
constexpr int gap_chars = 3;                       // spaces between the ends of a circular text
constexpr uint32_t default_speed = LV_DPI_DEF / 3; // px per second

bool scrolls(const lv_label_t *l)
{
    return l->long_mode == LV_LABEL_LONG_SCROLL || l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR;
}

void scroll_x_exec(void *obj, int32_t) { lv_obj_invalidate(static_cast<lv_obj_t *>(obj)); }
void scroll_y_exec(void *obj, int32_t) { lv_obj_invalidate(static_cast<lv_obj_t *>(obj)); }

int32_t anim_value(lv_obj_t *obj, lv_anim_exec_xcb_t cb)
{
    lv_anim_t *a = lv_anim_get(obj, cb);
    return a ? a->current_value : 0;
}

struct Text {
    const lv_font_t *font;
    lv_coord_t letter_space, line_space;
    lv_point_t size; // unwrapped for the scroll modes
    lv_coord_t gap;  // circular gap in px
};

Text measure(lv_obj_t *obj, const lv_label_t *l)
{
    Text t;
    t.font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    t.letter_space = lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN);
    t.line_space = lv_obj_get_style_text_line_space(obj, LV_PART_MAIN);
    lv_txt_get_size(&t.size, l->text ? l->text : "", t.font, t.letter_space, t.line_space, lv_obj_get_content_width(obj),
                    lv__label_text_flag(obj));
    t.gap = (lv_coord_t)(lv_font_get_glyph_width(t.font, ' ', ' ') * gap_chars);
    return t;
}

void start(lv_obj_t *obj, lv_anim_exec_xcb_t cb, int32_t end, bool circular, uint32_t speed, const Text &t)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, cb);
    lv_anim_set_values(&a, 0, end);
    uint32_t time = lv_anim_speed_to_time(speed, 0, end);
    lv_anim_set_time(&a, time ? time : 1);
    lv_anim_set_repeat_count(&a, LV_ANIM_REPEAT_INFINITE);
    if (!circular) {
        // Rest at each end for as long as a line's height takes to scroll.
        uint32_t rest = lv_anim_speed_to_time(speed, 0, lv_font_get_line_height(t.font));
        lv_anim_set_playback_time(&a, time);
        lv_anim_set_playback_delay(&a, rest);
        lv_anim_set_repeat_delay(&a, rest);
    }
    lv_anim_start(&a);
}

// The text cut after the last line that fits the height, ending in "...".
std::string dotted(const char *txt, const Text &t, lv_coord_t max_w, lv_coord_t max_h)
{
    lv_coord_t lh = lv_font_get_line_height(t.font);
    int32_t fit = LV_MAX(1, (max_h + t.line_space) / (lh + t.line_space));
    uint32_t pos = 0, line_start = 0;
    for (int32_t line = 0; txt[pos]; line++) {
        uint32_t n = _lv_txt_get_next_line(&txt[pos], t.font, t.letter_space, max_w, nullptr, LV_TEXT_FLAG_NONE);
        if (n == 0) break;
        if (line == fit - 1) line_start = pos;
        pos += n;
        if (line == fit - 1) break;
    }
    if (!txt[pos]) return txt; // everything fits
    std::string last(&txt[line_start], pos - line_start);
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
    auto width = [&](const std::string &s) {
        return lv_txt_get_width(s.c_str(), (uint32_t)s.size(), t.font, t.letter_space, LV_TEXT_FLAG_NONE);
    };
    while (!last.empty() && width(last + "...") > max_w) {
        size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<uint8_t>(last[cut]) & 0xC0) == 0x80) cut--; // whole UTF-8 letters
        last.erase(cut);
    }
    return std::string(txt, line_start) + last + "...";
}
} // namespace

lv_text_flag_t lv__label_text_flag(lv_obj_t *obj)
{
    const auto *l = reinterpret_cast<const lv_label_t *>(obj);
    bool expand = scrolls(l) || lv_obj_get_style_width(obj, LV_PART_MAIN) == LV_SIZE_CONTENT;
    return expand ? LV_TEXT_FLAG_EXPAND : LV_TEXT_FLAG_NONE;
}

void lv__label_long_refresh(lv_obj_t *obj)
{
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    lv_anim_del(obj, scroll_x_exec);
    lv_anim_del(obj, scroll_y_exec);
    if (!scrolls(l) || !l->text) return;
    Text t = measure(obj, l);
    uint32_t speed = lv_obj_get_style_anim_speed(obj, LV_PART_MAIN);
    if (speed == 0) speed = default_speed;
    lv_coord_t w = lv_obj_get_content_width(obj), h = lv_obj_get_content_height(obj);
    bool circular = l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR;
    if (t.size.x > w)
        start(obj, scroll_x_exec, circular ? -(t.size.x + t.gap) : w - t.size.x, circular, speed, t);
    else if (t.size.y > h)
        start(obj, scroll_y_exec, circular ? -(t.size.y + lv_font_get_line_height(t.font)) : h - t.size.y, circular, speed, t);
}

void lv__label_long_draw(lv_obj_t *obj, lv_draw_ctx_t *ctx, lv_draw_label_dsc_t *d, const lv_area_t *content)
{
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    if (!l->text) return;
    d->flag |= lv__label_text_flag(obj);
    // The text never draws outside the label.
    lv_area_t clip;
    if (!_lv_area_intersect(&clip, ctx->clip_area, &obj->coords)) return;
    const lv_area_t *old = ctx->clip_area;
    ctx->clip_area = &clip;
    bool fixed_h = lv_obj_get_style_height(obj, LV_PART_MAIN) != LV_SIZE_CONTENT;
    if (l->long_mode == LV_LABEL_LONG_DOT && fixed_h) {
        Text t = measure(obj, l);
        if (t.size.y > lv_area_get_height(content)) {
            std::string s = dotted(l->text, t, lv_area_get_width(content), lv_area_get_height(content));
            lv_draw_label(ctx, d, content, s.c_str(), nullptr);
            ctx->clip_area = old;
            return;
        }
    }
    if (!scrolls(l)) {
        lv_draw_label(ctx, d, content, l->text, nullptr);
        ctx->clip_area = old;
        return;
    }
    Text t = measure(obj, l);
    // A centred or right-aligned text too wide to fit scrolls from the left edge.
    if ((d->align == LV_TEXT_ALIGN_CENTER || d->align == LV_TEXT_ALIGN_RIGHT) && t.size.x > lv_area_get_width(content))
        d->align = LV_TEXT_ALIGN_LEFT;
    d->ofs_x = (lv_coord_t)(d->ofs_x + anim_value(obj, scroll_x_exec));
    d->ofs_y = (lv_coord_t)(d->ofs_y + anim_value(obj, scroll_y_exec));
    lv_draw_label(ctx, d, content, l->text, nullptr);
    if (l->long_mode == LV_LABEL_LONG_SCROLL_CIRCULAR) {
        // The text's start follows its end round the circle.
        if (lv_anim_get(obj, scroll_x_exec))
            d->ofs_x = (lv_coord_t)(d->ofs_x + t.size.x + t.gap);
        else if (lv_anim_get(obj, scroll_y_exec))
            d->ofs_y = (lv_coord_t)(d->ofs_y + t.size.y + lv_font_get_line_height(t.font));
        else
            d = nullptr;
        if (d) lv_draw_label(ctx, d, content, l->text, nullptr);
    }
    ctx->clip_area = old;
}
