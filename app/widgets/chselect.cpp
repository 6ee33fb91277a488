/*
 * Builds the channel selector, a non-scrolling flex row of a left arrow box, a centred label that
 * scrolls round, and a right arrow box. Each arrow box is clickable. On a short click it calls
 * widget_report on the selector: 0 when the clicked box is the left pointer stored in the
 * chselect_t record, 1 otherwise. Both arrow images are decoded from embedded byte arrays on the
 * first creation and then shared by every selector built afterwards. The label text changes only
 * through chselect_set_text.
 */
#include "widgets/chselect.h"

#include "widgets/looks.h"
#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

WIDGET_CB_HEAD_CHECK(chselect_t);

namespace {

// Filled triangles, white on transparent, 16 x 16.
const uint8_t k_arrow_left[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0xF3, 0xFF, 0x61, 0x00, 0x00, 0x00, 0x3F, 0x49, 0x44, 0x41,
    0x54, 0x78, 0xDA, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x03, 0x25, 0x98, 0x1C, 0x4D, 0xFF, 0x29, 0x31, 0xE0, 0x3F, 0x25, 0x06,
    0xFC, 0x27, 0xD7, 0x00, 0x6C, 0x80, 0x68, 0x03, 0xFE, 0x53, 0x62, 0xC0, 0x7F, 0x72, 0x0D, 0x20, 0x06, 0xD0, 0xD6, 0x00,
    0x8A, 0xBD, 0x40, 0xB5, 0x40, 0xA4, 0x4A, 0x34, 0x52, 0x25, 0x21, 0x51, 0x2D, 0x29, 0x53, 0x25, 0x33, 0x61, 0x60, 0x00,
    0x02, 0xB0, 0x3E, 0xEC, 0x96, 0xF7, 0x31, 0x89, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};
const uint8_t k_arrow_right[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x10, 0x00, 0x00, 0x00, 0x10, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0xF3, 0xFF, 0x61, 0x00, 0x00, 0x00, 0x39, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x03, 0x25, 0x18, 0x5D, 0xE0, 0x3F, 0x35, 0x0C, 0xF8,
    0x4F, 0x0D, 0x03, 0xFE, 0x53, 0xC3, 0x00, 0xA2, 0x0C, 0x22, 0xC6, 0x80, 0xFF, 0xD4, 0x30, 0xE0, 0x3F, 0x35, 0x0C,
    0xC0, 0x6A, 0x10, 0x5D, 0x0D, 0x18, 0xB8, 0x40, 0x1C, 0x98, 0x84, 0x34, 0x70, 0x99, 0x89, 0x64, 0x0C, 0x00, 0xE6,
    0xF5, 0x3E, 0xEC, 0x8B, 0xA2, 0xEE, 0x9E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// Decoded once and shared by every selector.
lv_img_dsc_t *arrows[2];

// Any clicked object other than the stored left box reports 1, so this handler relies on being
// attached only to the two boxes that holder makes.
void arrow_cb(lv_event_t *e)
{
    lv_obj_t *sel = static_cast<lv_obj_t *>(lv_event_get_user_data(e));
    widget_report(sel, lv_event_get_current_target(e) == chselect_state(sel)->left ? 0 : 1);
}

void chselect_event_cb(const lv_obj_class_t *, lv_event_t *e) { widget_event_base_only(&chselect_class, e); }

// Makes one arrow box: content-wide and full selector height, 8 px padding, a faint white fill
// that switches to the selector_on fill while pressed, and a white-recoloured image. which is 0
// for the left arrow and 1 for the right. If that image failed to decode, the box is still made,
// just without a picture.
lv_obj_t *holder(lv_obj_t *sel, int which)
{
    lv_obj_t *h = lv_obj_create(sel);
    lv_obj_remove_style_all(h);
    lv_obj_set_size(h, LV_SIZE_CONTENT, lv_pct(100));
    lv_obj_set_style_pad_all(h, 8, 0);
    lv_obj_set_style_bg_color(h, lv_color_white(), 0);
    lv_obj_set_style_bg_opa(h, 25, 0);
    look_fill(h, pal::selector_on, LV_STATE_PRESSED);
    lv_obj_add_flag(h, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(h, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *img = lv_img_create(h);
    lv_obj_set_style_pad_left(img, 8, 0);
    lv_obj_set_style_pad_right(img, 8, 0);
    lv_obj_set_style_img_recolor(img, lv_color_white(), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
    if (arrows[which]) lv_img_set_src(img, arrows[which]);
    lv_obj_center(img);
    // The selector itself, not the box, is the user data, so arrow_cb can reach the record and
    // report on the selector's behalf.
    lv_obj_add_event_cb(h, arrow_cb, LV_EVENT_SHORT_CLICKED, sel);
    return h;
}

} // namespace

const lv_obj_class_t chselect_class = {
    .base_class = &widget_cb_class,
    .user_data = WIDGET_CLASS_NAME("chselect"),
    .event_cb = chselect_event_cb,
    .width_def = 120,
    .height_def = 60,
    .instance_size = sizeof(chselect_t),
};

chselect_t *chselect_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<chselect_t>(obj, &chselect_class, at); }

WIDGET_THEME_CB(chselect)

lv_obj_t *chselect_create(lv_obj_t *parent)
{
    // Decoding is keyed on arrows[0] alone. If the left image came back null, the next create
    // tries both again, and the right one is rebuilt too.
    if (!arrows[0]) {
        arrows[0] = ui_img_from_png(k_arrow_left, sizeof k_arrow_left);
        arrows[1] = ui_img_from_png(k_arrow_right, sizeof k_arrow_right);
    }
    lv_obj_t *obj = widget_create(&chselect_class, parent, chselect_theme_cb);
    if (!obj) return nullptr;
    chselect_t *s = chselect_state(obj);
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_radius(obj, 4, 0);
    look_gradient(obj);
    lv_obj_set_style_border_width(obj, 1, 0);
    lv_obj_set_style_border_opa(obj, LV_OPA_40, 0);
    look_fill(obj, pal::selector_on, LV_STATE_CHECKED);
    // While checked, the selector shows a flat selector_on fill instead of the gradient that
    // look_gradient gives it.
    lv_obj_set_style_bg_grad_dir(obj, LV_GRAD_DIR_NONE, LV_STATE_CHECKED);
    lv_obj_set_flex_flow(obj, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(obj, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(obj, 0, 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE); // a narrow selector clips its label
    // Creation order fixes the row order: left box, label, right box, spread apart with the space
    // between them.
    s->left = holder(obj, 0);
    s->label = lv_label_create(obj);
    look_white_text(s->label);
    // The label takes the room between the arrows, so a long name scrolls
    // there instead of pushing the right arrow out of the selector.
    lv_obj_set_width(s->label, 0);
    lv_obj_set_flex_grow(s->label, 1);
    lv_obj_set_style_text_align(s->label, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_long_mode(s->label, LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_label_set_text(s->label, "CH1");
    s->right = holder(obj, 1);
    return obj;
}

void chselect_set_text(lv_obj_t *selector, const char *text)
{
    // A null text clears the label instead of passing null on to lv_label_set_text.
    lv_label_set_text(chselect_state(selector)->label, text ? text : "");
}
