/*
 * Builds a button-styled panel with a title label over a row of thin, non-clickable sliders used
 * as level bars. The bar array is owned by the record, while the bar objects are children of the
 * row. A size change schedules layout_bars asynchronously, which spreads the visible bars evenly
 * across the row. Setting a bar count deletes any earlier bars and creates new ones, and the bar
 * setters ignore indexes outside the current count.
 */
#include "widgets/titlepanel.h"

#include <initializer_list>

#include "widgets/palette.h"
#include "widgets/widget.h"

namespace {

void free_bars(titlepanel_t *p)
{
    // The bars are deleted one by one here because the row stays alive for the new set.
    for (int32_t i = 0; i < p->nbars; ++i) lv_obj_del(p->bars[i]);
    lv_mem_free(p->bars);
    p->bars = nullptr;
    p->nbars = 0;
}

// Spreads the visible bars evenly over the row.
void layout_bars(void *user)
{
    auto *obj = static_cast<lv_obj_t *>(user);
    titlepanel_t *p = titlepanel_state(obj);
    lv_obj_update_layout(obj);
    // free starts as the row's inner width, and each visible bar's width is taken off it.
    int32_t visible = 0, free = lv_obj_get_width(p->row) - lv_obj_get_style_pad_left(p->row, LV_PART_MAIN) -
                                lv_obj_get_style_pad_right(p->row, LV_PART_MAIN) -
                                2 * lv_obj_get_style_border_width(p->row, LV_PART_MAIN);
    for (int32_t i = 0; i < p->nbars; ++i)
        if (!lv_obj_has_flag(p->bars[i], LV_OBJ_FLAG_HIDDEN)) {
            ++visible;
            free -= lv_obj_get_width(p->bars[i]);
        }
    // Hidden bars are skipped, and the space left is split into one more gap than there are bars.
    // A 112 px inner width with four 4 px bars leaves 96, so each gap is 19.2.
    float gap = static_cast<float>(free) / static_cast<float>(visible + 1);
    float x = gap;
    for (int32_t i = 0; i < p->nbars; ++i) {
        if (lv_obj_has_flag(p->bars[i], LV_OBJ_FLAG_HIDDEN)) continue;
        lv_obj_set_x(p->bars[i], static_cast<lv_coord_t>(x));
        // x is truncated to the position actually set before the width and next gap are added.
        // With gap 19.2, this puts the bars at 19, 42, 65 and 88.
        x = static_cast<float>(static_cast<int32_t>(x)) + static_cast<float>(lv_obj_get_width(p->bars[i])) + gap;
    }
}

void titlepanel_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    titlepanel_t *p = titlepanel_state(obj);
    // Cancelled so the queued call never reads a deleted panel.
    lv_async_call_cancel(layout_bars, obj); // a layout still queued
    lv_mem_free(p->bars);                   // the bars themselves go with the row
    p->bars = nullptr;
    p->nbars = 0;
}

void titlepanel_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&titlepanel_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    // A size change is skipped while row is still null, as it is before creation has made it.
    if (lv_event_get_code(e) == LV_EVENT_SIZE_CHANGED && titlepanel_state(obj)->row) {
        lv_async_call_cancel(layout_bars, obj);
        lv_async_call(layout_bars, obj);
    }
}

} // namespace

const lv_obj_class_t titlepanel_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = titlepanel_destructor,
    .user_data = WIDGET_CLASS_NAME("titlepanel"),
    .event_cb = titlepanel_event_cb,
    .width_def = 120,
    .height_def = 60,
    .instance_size = sizeof(titlepanel_t),
};

titlepanel_t *titlepanel_state(const lv_obj_t *obj, widget_at_t at)
{
    return widget_state<titlepanel_t>(obj, &titlepanel_class, at);
}

WIDGET_THEME_CB(titlepanel)

lv_obj_t *titlepanel_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&titlepanel_class, parent, titlepanel_theme_cb);
    if (!obj) return nullptr;
    titlepanel_t *p = titlepanel_state(obj);
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_radius(obj, 4, 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::button_top), 0);
    lv_obj_set_style_bg_grad_color(obj, ui_rgb565(pal::button_bottom), 0);
    lv_obj_set_style_bg_grad_dir(obj, LV_GRAD_DIR_VER, 0);
    lv_obj_set_style_border_width(obj, 1, 0);
    lv_obj_set_style_border_opa(obj, LV_OPA_40, 0);
    // Pressed and checked look the same: the flat selector colour with no gradient.
    for (lv_state_t st : {LV_STATE_PRESSED, LV_STATE_CHECKED}) {
        lv_obj_set_style_bg_color(obj, ui_rgb565(pal::selector_on), st);
        lv_obj_set_style_bg_grad_dir(obj, LV_GRAD_DIR_NONE, st);
    }
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(obj, 0, 0);
    p->title = lv_label_create(obj);
    lv_obj_set_style_text_font(p->title, &lv_font_montserrat_16, 0);
    lv_obj_set_style_text_color(p->title, ui_rgb565(pal::white), 0);
    lv_obj_set_style_text_align(p->title, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(p->title, "TITLE");
    p->row = lv_obj_create(obj);
    lv_obj_remove_style_all(p->row);
    lv_obj_set_width(p->row, lv_pct(100));
    // The row takes the height the title leaves, and each bar is as tall as the row.
    lv_obj_set_flex_grow(p->row, 1);
    lv_obj_set_style_pad_all(p->row, 4, 0);
    lv_obj_clear_flag(p->row, LV_OBJ_FLAG_CLICKABLE);
    return obj;
}

void titlepanel_set_title(lv_obj_t *panel, const char *text)
{
    // A null text shows an empty title.
    lv_label_set_text(titlepanel_state(panel)->title, text ? text : "");
}

void titlepanel_set_bar_count(lv_obj_t *panel, int32_t n)
{
    titlepanel_t *p = titlepanel_state(panel);
    free_bars(p);
    // A count below 1 leaves the panel with no bars.
    if (n < 1) return;
    p->bars = static_cast<lv_obj_t **>(lv_mem_alloc(sizeof(lv_obj_t *) * static_cast<size_t>(n)));
    // If the allocation fails, the panel has no bars and nbars stays 0.
    if (!p->bars) return;
    for (int32_t i = 0; i < n; ++i) {
        lv_obj_t *b = lv_slider_create(p->row);
        lv_obj_clear_flag(b, LV_OBJ_FLAG_CLICKABLE);
        // Bars are display-only; they take no clicks and show no key focus.
        lv_obj_clear_state(b, LV_STATE_FOCUS_KEY);
        lv_obj_set_size(b, 4, lv_pct(100));
        for (lv_part_t part : {LV_PART_MAIN, LV_PART_INDICATOR, LV_PART_KNOB})
            lv_obj_set_style_bg_color(b, ui_rgb565(pal::title_bar), part);
        lv_obj_set_style_pad_all(b, 1, LV_PART_KNOB);
        // 50 is the middle of LVGL's default 0..100 slider range.
        lv_slider_set_value(b, 50, LV_ANIM_OFF);
        // nbars grows as each bar is made, so it always matches the bars stored so far.
        p->bars[p->nbars++] = b;
    }
}

void titlepanel_set_bar(lv_obj_t *panel, int32_t i, int32_t value)
{
    titlepanel_t *p = titlepanel_state(panel);
    // An index out of range is ignored.
    if (i >= 0 && i < p->nbars) lv_slider_set_value(p->bars[i], value, LV_ANIM_OFF);
}

void titlepanel_hide_bar(lv_obj_t *panel, int32_t i, bool hidden)
{
    titlepanel_t *p = titlepanel_state(panel);
    if (i < 0 || i >= p->nbars) return;
    // Hiding does not move the other bars; they are respaced only on the next size change.
    widget_show(p->bars[i], !hidden);
}
