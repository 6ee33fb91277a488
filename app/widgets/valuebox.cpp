/*
 * Builds and drives the value box, a clickable rounded column with a title row over a panel that
 * holds a centred value label. valuebox_create makes the object through widget_create, so the
 * class's theme callback styles it, then builds the children and stores them in the valuebox_t
 * record. The setters reach those children through valuebox_state. The class event callback copies
 * the box's pressed or checked state onto the title and the panel, so their CHECKED styles follow
 * the box.
 */
#include "widgets/valuebox.h"

#include <initializer_list>

#include "base/fonts.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "widgets/widget.h"

namespace {

// Sets or clears CHECKED on a child; the title's black text and the panel's box_panel_on fill are
// its lit look.
void mark(lv_obj_t *o, bool on)
{
    if (on)
        lv_obj_add_state(o, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(o, LV_STATE_CHECKED);
}

void valuebox_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    // The base class handles the event first; any result but LV_RES_OK ends here, before the
    // record is read.
    if (lv_obj_event_base(&valuebox_class, e) != LV_RES_OK) return;
    lv_event_code_t code = lv_event_get_code(e);
    // Only these events can leave the pressed or checked state changed, so others are ignored.
    if (code != LV_EVENT_PRESSED && code != LV_EVENT_RELEASED && code != LV_EVENT_PRESS_LOST && code != LV_EVENT_VALUE_CHANGED)
        return;
    lv_obj_t *obj = lv_event_get_target(e);
    valuebox_t *b = valuebox_state(obj);
    // Lit while checked or held: releasing an unchecked box clears both children, while releasing
    // a checked one keeps them lit.
    bool lit = lv_obj_has_state(obj, LV_STATE_CHECKED) || lv_obj_has_state(obj, LV_STATE_PRESSED);
    mark(b->title, lit);
    mark(b->panel, lit);
}

} // namespace

const lv_obj_class_t valuebox_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("valuebox"),
    .event_cb = valuebox_event_cb,
    .width_def = 100,
    .height_def = 60,
    .instance_size = sizeof(valuebox_t),
};

valuebox_t *valuebox_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<valuebox_t>(obj, &valuebox_class, at); }

WIDGET_THEME_CB(valuebox)

lv_obj_t *valuebox_create(lv_obj_t *parent)
{
    // When creation fails, nothing is built and null goes back to the caller.
    lv_obj_t *obj = widget_create(&valuebox_class, parent, valuebox_theme_cb);
    if (!obj) return nullptr;
    valuebox_t *b = valuebox_state(obj);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_COLUMN);
    // With no gap or padding, space-between puts the title row at the top, and the growing panel
    // fills the height left below it.
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(obj, 0, 0);
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_radius(obj, 4, 0);
    look_fill(obj, pal::box_border);
    lv_obj_set_style_border_color(obj, ui_rgb565(pal::box_border), 0);
    lv_obj_set_style_border_width(obj, 1, 0);
    lv_obj_set_style_border_opa(obj, LV_OPA_COVER, 0);
    // Clips the children's fills to the rounded corners.
    lv_obj_set_style_clip_corner(obj, true, 0);
    // Pressed and checked both turn the background and border to the highlight colour.
    for (lv_style_selector_t sel : {LV_STATE_PRESSED, LV_STATE_CHECKED}) {
        lv_obj_set_style_bg_color(obj, ui_rgb565(pal::highlight), sel);
        lv_obj_set_style_border_color(obj, ui_rgb565(pal::highlight), sel);
    }
    // Presses must reach the box for valuebox_event_cb to light it.
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE);

    b->title_row = lv_obj_create(obj);
    look_holder(b->title_row);
    lv_obj_set_size(b->title_row, lv_pct(100), LV_SIZE_CONTENT);
    b->title = lv_label_create(b->title_row);
    lv_obj_set_style_pad_all(b->title, 0, 0);
    lv_obj_set_style_text_font(b->title, app_font_get(16, false), 0);
    look_white_text(b->title);
    lv_obj_set_style_text_color(b->title, lv_color_black(), LV_STATE_CHECKED);
    // A long name scrolls round inside the box.
    lv_obj_set_width(b->title, lv_pct(100));
    lv_obj_set_style_text_align(b->title, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_long_mode(b->title, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_center(b->title);
    lv_label_set_text(b->title, "");

    b->panel = lv_obj_create(obj);
    lv_obj_remove_style_all(b->panel);
    lv_obj_set_width(b->panel, lv_pct(100));
    // The panel takes all the height the title row leaves, but never less than 16.
    lv_obj_set_flex_grow(b->panel, 1);
    look_fill(b->panel, pal::box_panel);
    look_fill(b->panel, pal::box_panel_on, LV_STATE_CHECKED);
    lv_obj_set_style_min_height(b->panel, 16, 0);
    // Being not clickable, the panel lets presses on it fall through to the box.
    lv_obj_clear_flag(b->panel, LV_OBJ_FLAG_CLICKABLE);
    b->value = lv_label_create(b->panel);
    look_white_text(b->value);
    // A value too wide for the box (an input's name) scrolls round inside it.
    lv_obj_set_width(b->value, lv_pct(100));
    lv_obj_set_style_text_align(b->value, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_long_mode(b->value, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_center(b->value);
    lv_label_set_text(b->value, "");
    return obj;
}

// A null title is shown as empty.
void valuebox_set_title(lv_obj_t *box, const char *text) { lv_label_set_text(valuebox_state(box)->title, text ? text : ""); }

void valuebox_set_value(lv_obj_t *box, const char *text)
{
    lv_obj_t *v = valuebox_state(box)->value;
    bool empty = !text || !*text;
    lv_label_set_text(v, empty ? "" : text);
    // Empty or null text hides the label, and any later non-empty text shows it again.
    widget_show(v, !empty);
}
