/*
 * Builds two button classes on LVGL: a gradient button and a flat button derived from it, both
 * sharing the button_t record. Each create function sets the shared base look and then the default
 * scheme. The look uses a uniform default background, and the scheme setters colour only the
 * pressed and checked states. The label and the bottom level bar are created the first time text
 * or a bar value is set. After that, the stored pointers are reused, so later calls only update
 * them.
 */
#include "widgets/button.h"

#include <cstdarg>

#include "widgets/palette.h"
#include "widgets/widget.h"

namespace {

// The states that both scheme setters colour in one loop, so pressed and checked always look
// alike. The plain state keeps the colour from base_look or button_set_color.
constexpr lv_style_selector_t k_active[] = {LV_STATE_PRESSED, LV_STATE_CHECKED}; // main part

void button_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&button_class, e); }

void flatbutton_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&flatbutton_class, e); }

// Look shared by both classes: no padding, radius 4, opaque, thin border.
// A button never scrolls, whatever its label or bar overhang.
void base_look(lv_obj_t *b)
{
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_style_pad_all(b, 0, 0);
    lv_obj_set_style_radius(b, 4, 0);
    lv_obj_set_style_bg_opa(b, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(b, ui_rgb565(pal::button_top), 0);
    lv_obj_set_style_border_width(b, 1, 0);
    lv_obj_set_style_border_opa(b, LV_OPA_40, 0);
}

// The first call creates the bar inside the button and stores it in the record. Later calls only
// move the value. lv_bar_set_value clamps to the 0..100 range set here, so 150 shows as 100.
void set_bar(lv_obj_t *button, int percent)
{
    button_t *b = button_state(button);
    if (!b->bar) {
        lv_obj_t *bar = lv_bar_create(button);
        lv_obj_set_style_radius(bar, 0, LV_PART_MAIN);
        lv_obj_set_style_radius(bar, 0, LV_PART_INDICATOR);
        // the button under it takes the touches, also on its bottom rows
        lv_obj_clear_flag(bar, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_set_style_bg_opa(bar, LV_OPA_COVER, LV_PART_MAIN);
        lv_obj_set_style_bg_opa(bar, LV_OPA_COVER, LV_PART_INDICATOR);
        lv_obj_set_style_bg_color(bar, ui_rgb565(pal::bar_track), LV_PART_MAIN);
        lv_obj_set_style_bg_color(bar, ui_rgb565(pal::bar_lit), LV_PART_INDICATOR);
        lv_obj_align(bar, LV_ALIGN_BOTTOM_MID, 0, 0);
        // Taken out of any layout on the button, so the bottom-middle alignment holds.
        lv_obj_add_flag(bar, LV_OBJ_FLAG_IGNORE_LAYOUT);
        // Full button width and 8 px high, pinned to the bottom edge.
        lv_obj_set_size(bar, lv_pct(100), 8);
        lv_bar_set_range(bar, 0, 100);
        b->bar = bar;
    }
    lv_bar_set_value(b->bar, percent, LV_ANIM_OFF);
}

} // namespace

// instance_size makes LVGL allocate the whole button_t, so the label and bar pointers live with
// the object. Default size is 80 by 40.
const lv_obj_class_t button_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("button"),
    .event_cb = button_event_cb,
    .width_def = 80,
    .height_def = 40,
    .instance_size = sizeof(button_t),
};

// A flat button is a button: the button functions take both.
const lv_obj_class_t flatbutton_class = {
    .base_class = &button_class,
    .user_data = WIDGET_CLASS_NAME("flatbutton"),
    .event_cb = flatbutton_event_cb,
    .width_def = 80,
    .height_def = 40,
    .instance_size = sizeof(button_t),
};

// The default argument records the caller's location for widget_state.
button_t *button_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<button_t>(obj, &button_class, at); }

WIDGET_THEME_CB(button)
WIDGET_THEME_CB(flatbutton)

lv_obj_t *button_create(lv_obj_t *parent)
{
    // A failed create is passed on as null before any styling.
    lv_obj_t *b = widget_create(&button_class, parent, button_theme_cb);
    if (!b) return nullptr;
    base_look(b);
    // Together with base_look's button_top colour, this gives a vertical gradient down to
    // button_bottom.
    lv_obj_set_style_bg_grad_color(b, ui_rgb565(pal::button_bottom), 0);
    lv_obj_set_style_bg_grad_dir(b, LV_GRAD_DIR_VER, 0);
    // Clips the gradient and any bar to the radius-4 corners, also while checked.
    lv_obj_set_style_clip_corner(b, true, 0);
    lv_obj_set_style_clip_corner(b, true, LV_STATE_CHECKED);
    button_set_scheme(b, 0);
    return b;
}

bool button_is(const lv_obj_t *obj) { return obj && lv_obj_check_type(obj, &button_class); }

void button_set_color(lv_obj_t *button, uint16_t rgb565)
{
    lv_color_t c = ui_rgb565(rgb565);
    lv_obj_set_style_bg_color(button, c, 0);
    // Darkening by 127 of 255 brings the lower colour about half way to black. Only the plain
    // state changes, so a pressed or checked button keeps its scheme colours.
    lv_obj_set_style_bg_grad_color(button, lv_color_darken(c, 127), 0);
}

void button_set_scheme(lv_obj_t *button, int scheme)
{
    struct colours_t {
        uint16_t bg, grad;
    };
    static const colours_t k_schemes[] = {
        {.bg = pal::blue, .grad = pal::blue_dark}, // default
        {.bg = pal::red, .grad = pal::red_dark},     {.bg = pal::orange, .grad = pal::orange_dark},
        {.bg = pal::green, .grad = pal::green_dark}, {.bg = pal::teal, .grad = pal::teal_dark},
    };
    // Any index outside 1..4 falls back to entry 0: -1 or 7 gives blue, and 4 gives teal.
    const colours_t &c = k_schemes[scheme >= 1 && scheme <= 4 ? scheme : 0];
    for (lv_style_selector_t sel : k_active) {
        lv_obj_set_style_bg_color(button, ui_rgb565(c.bg), sel);
        lv_obj_set_style_bg_grad_color(button, ui_rgb565(c.grad), sel);
    }
}

// Empty means null or "". With no label yet, empty text returns without creating one. With a
// label, empty text stores "" and hides the label, and non-empty text shows it again.
void button_set_text(lv_obj_t *button, const char *text)
{
    button_t *b = button_state(button);
    bool empty = !text || !*text;
    if (!b->label) {
        if (empty) return;
        b->label = lv_label_create(button);
        lv_obj_set_style_text_color(b->label, lv_color_white(), 0);
        lv_obj_set_style_text_align(b->label, LV_TEXT_ALIGN_CENTER, 0);
        lv_obj_center(b->label);
    }
    lv_label_set_text(b->label, empty ? "" : text);
    widget_show(b->label, !empty);
}

void button_set_text_fmt(lv_obj_t *button, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    widget_set_text_v(button, button_set_text, fmt, ap);
    va_end(ap);
}

void button_set_bar(lv_obj_t *button, int percent) { set_bar(button, percent); }

// Points at the label's own text buffer. Null until some non-empty text has been set.
const char *button_text(const lv_obj_t *button)
{
    const button_t *b = button_state(button);
    return b->label ? lv_label_get_text(b->label) : nullptr;
}

lv_obj_t *flatbutton_create(lv_obj_t *parent)
{
    // No gradient is set, so the flat button keeps base_look's single colour until a scheme
    // applies.
    lv_obj_t *b = widget_create(&flatbutton_class, parent, flatbutton_theme_cb);
    if (!b) return nullptr;
    base_look(b);
    flatbutton_set_scheme(b, 0);
    return b;
}

void flatbutton_set_scheme(lv_obj_t *button, int scheme)
{
    struct colours_t {
        uint16_t bg;
        // Signed, so -1 can mean "no border" while every 16-bit colour still fits.
        int32_t border; // -1: background only
    };
    static const colours_t k_schemes[] = {
        {.bg = pal::blue, .border = pal::cyan_border}, // default
        {.bg = pal::red, .border = -1},
        {.bg = pal::orange, .border = -1},
        {.bg = pal::green, .border = -1},
        {.bg = pal::teal, .border = -1},
        {.bg = pal::moss, .border = pal::moss_border},
        {.bg = pal::plum, .border = pal::plum_border},
        {.bg = pal::gold, .border = pal::gold_border},
    };
    // Out-of-range indexes, such as 0, 8 or -3, pick entry 0: blue with a cyan border.
    const colours_t &c = k_schemes[scheme >= 1 && scheme <= 7 ? scheme : 0];
    for (lv_style_selector_t sel : k_active) {
        lv_obj_set_style_bg_color(button, ui_rgb565(c.bg), sel);
        // Entries with -1 leave the border at base_look's default colour and 40% opacity in these
        // states.
        if (c.border >= 0) {
            lv_obj_set_style_border_color(button, ui_rgb565(static_cast<uint16_t>(c.border)), sel);
            lv_obj_set_style_border_opa(button, LV_OPA_COVER, sel);
        }
    }
}

// Works like button_set_bar, because both classes use the same button_t layout.
void flatbutton_set_bar(lv_obj_t *button, int percent) { set_bar(button, percent); }
