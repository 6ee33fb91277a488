/*
 * Covers the whole screen with a notice on LVGL's system layer: a mostly opaque black full-size
 * panel and, centred on it, a bordered, padded label with the translated connection-issue message.
 * model_notice_show keeps no pointer to what it builds, so nothing in this file hides or deletes
 * the notice, and each call adds another panel.
 */
#include "views/dialogs/model_notice.h"

#include "shell/app.h"
#include "base/i18n.h"
#include "lvgl.h"

namespace {

// Puts the 16-bit value straight into the colour's raw bits, with no conversion, so it only reads
// as intended when LVGL's colour depth matches that format.
lv_color_t rgb565(uint16_t c)
{
    lv_color_t col;
    col.full = c;
    return col;
}

} // namespace

void model_notice_show()
{
    lv_obj_t *layer = lv_layer_sys();
    if (!layer) return; // no display yet: nothing to cover
    lv_obj_t *panel = lv_obj_create(layer);
    lv_obj_set_size(panel, LV_PCT(100), LV_PCT(100));
    lv_obj_set_style_bg_color(panel, lv_color_hex(0x000000), 0);
    lv_obj_set_style_bg_opa(panel, 204, 0);
    lv_obj_set_style_pad_all(panel, 0, 0);
    lv_obj_set_style_radius(panel, 0, 0);
    lv_obj_set_style_border_width(panel, 0, 0);

    // The label is its own box, with padding, background, radius and border, so no extra container
    // is needed around the text.
    lv_obj_t *label = lv_label_create(panel);
    lv_obj_set_size(label, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(label, 32, 0);
    lv_obj_set_style_bg_color(label, lv_color_hex(0x000000), 0);
    lv_obj_set_style_bg_opa(label, LV_OPA_COVER, 0);
    lv_obj_set_style_radius(label, 8, 0);
    lv_obj_set_style_border_width(label, 1, 0);
    lv_obj_set_style_border_color(label, rgb565(0x630C), 0);
    lv_obj_set_style_border_opa(label, LV_OPA_COVER, 0);
    lv_obj_set_style_text_color(label, lv_color_hex(0xFFFFFF), 0);
    lv_obj_set_style_text_font(label, app_font_get(24, false), 0);
    lv_obj_set_style_text_align(label, LV_TEXT_ALIGN_CENTER, 0);
    lv_label_set_text(label, i18n_get_text("Your device is experiencing connection issues.\n"
                                           "This may be due to outdated browser cache.\n"
                                           "You can clear your browser cache and try reconnecting to resolve this problem."));
    lv_obj_center(label);
}
