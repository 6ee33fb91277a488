/*
 * Builds a yes/no question box: a hidden, dimmed cover filling the parent, with a centred panel
 * that holds a full-width centred label and NO and YES buttons. Both buttons share one short-click
 * callback and one user pointer, so the callback must compare the event target with the returned
 * no and yes to tell them apart. The caller fills the label and clears the hidden flag itself.
 */
#include "views/dialogs/confirm.h"

#include "shell/app.h"
#include "widgets/button.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "base/ui.h"

confirm_box_t confirm_box_create(lv_obj_t *parent, lv_obj_flag_t flag, lv_event_cb_t cb, void *user)
{
    confirm_box_t c{};
    c.cover = lv_obj_create(parent);
    ui_style_box(c.cover, lv_pct(100), lv_pct(100), 0, 153, 0, 0, 0);
    lv_obj_add_flag(c.cover, static_cast<lv_obj_flag_t>(flag | LV_OBJ_FLAG_HIDDEN));
    lv_obj_t *panel = lv_obj_create(c.cover);
    ui_style_box(panel, lv_pct(70), lv_pct(50), 8, LV_OPA_COVER, pal::confirm_panel, 4, 1);
    lv_obj_center(panel);
    ui_style_flex(panel, LV_FLEX_FLOW_ROW_WRAP, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 48);
    c.label = lv_label_create(panel);
    lv_obj_set_width(c.label, lv_pct(100));
    lv_obj_set_style_text_align(c.label, LV_TEXT_ALIGN_CENTER, 0);
    lv_obj_set_style_text_font(c.label, app_font_get(24, false), 0);
    look_white_text(c.label);
    // NO is made first (i == 0) and YES second; the ternary stores each button in its field.
    for (int i = 0; i < 2; ++i) {
        lv_obj_t *b = button_create(panel);
        lv_obj_set_size(b, 120, 60);
        lv_obj_set_style_text_font(b, app_font_get(32, false), 0);
        button_set_text(b, i18n_get_text(i == 0 ? "NO" : "YES"));
        lv_obj_add_event_cb(b, cb, LV_EVENT_SHORT_CLICKED, user);
        (i == 0 ? c.no : c.yes) = b;
    }
    // The label is already 100% wide, and starting NO on a new flex track keeps both buttons
    // together on the row under it.
    lv_obj_add_flag(c.no, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
    return c;
}
