/*
 * Builds one set of styles on the first call to shared() and lets the look_* functions attach
 * those same style objects to any number of widgets, so editing a style here changes every widget
 * using it. The styles live in a function-local static because LVGL keeps pointers to added styles
 * while the objects exist. look_fill and look_strip_fader instead set local styles on one object,
 * and look_box combines a holder with a flex layout.
 */
#include "widgets/looks.h"

#include "widgets/palette.h"
#include "widgets/widget.h"

namespace {

struct shared_t {
    bool built;
    lv_style_t holder, gradient, level, strip, strip_on, white;
};

shared_t &shared()
{
    static shared_t s;
    // s is zero-initialised as a static, so built stays false until the end of the first call.
    if (s.built) return s;
    lv_style_init(&s.holder);
    lv_style_set_pad_all(&s.holder, 0);
    lv_style_set_border_width(&s.holder, 0);
    lv_style_set_bg_opa(&s.holder, LV_OPA_TRANSP);
    lv_style_set_radius(&s.holder, 0);

    lv_style_init(&s.gradient);
    lv_style_set_bg_opa(&s.gradient, LV_OPA_COVER);
    lv_style_set_bg_color(&s.gradient, ui_rgb565(pal::button_top));
    lv_style_set_bg_grad_color(&s.gradient, ui_rgb565(pal::button_bottom));
    lv_style_set_bg_grad_dir(&s.gradient, LV_GRAD_DIR_VER);

    lv_style_init(&s.level);
    lv_style_set_pad_top(&s.level, 8);
    lv_style_set_pad_bottom(&s.level, 8);
    lv_style_set_pad_left(&s.level, 0);
    lv_style_set_pad_right(&s.level, 0);
    lv_style_set_radius(&s.level, 4);
    lv_style_set_text_color(&s.level, lv_color_white());
    lv_style_set_text_align(&s.level, LV_TEXT_ALIGN_CENTER);

    lv_style_init(&s.strip);
    lv_style_set_radius(&s.strip, 4);
    lv_style_set_clip_corner(&s.strip, true);
    lv_style_set_bg_opa(&s.strip, LV_OPA_COVER);
    lv_style_set_bg_color(&s.strip, ui_rgb565(pal::strip_bg));
    lv_style_set_border_color(&s.strip, ui_rgb565(pal::strip_bg));
    lv_style_set_border_width(&s.strip, 1);
    lv_style_set_border_opa(&s.strip, LV_OPA_COVER);

    // Only colours: radius, border width and opacity still come from strip, because
    // look_strip_panel adds this style for the CHECKED state alone.
    lv_style_init(&s.strip_on);
    lv_style_set_bg_color(&s.strip_on, ui_rgb565(pal::strip_selected));
    lv_style_set_border_color(&s.strip_on, ui_rgb565(pal::strip_selected_border));

    lv_style_init(&s.white);
    lv_style_set_text_color(&s.white, lv_color_white());
    s.built = true;
    return s;
}

} // namespace

void look_holder(lv_obj_t *obj)
{
    lv_obj_add_style(obj, &shared().holder, 0);
    // The holder itself takes no presses; clickable children keep theirs.
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
}

void look_gradient(lv_obj_t *obj) { lv_obj_add_style(obj, &shared().gradient, 0); }

void look_level_label(lv_obj_t *obj)
{
    lv_obj_add_style(obj, &shared().gradient, 0);
    lv_obj_add_style(obj, &shared().level, 0);
}

void look_strip_panel(lv_obj_t *obj)
{
    lv_obj_add_style(obj, &shared().strip, 0);
    lv_obj_add_style(obj, &shared().strip_on, LV_STATE_CHECKED);
}

void look_white_text(lv_obj_t *obj) { lv_obj_add_style(obj, &shared().white, 0); }

void look_fill(lv_obj_t *obj, uint16_t rgb565, lv_style_selector_t sel)
{
    lv_obj_set_style_bg_color(obj, ui_rgb565(rgb565), sel);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, sel);
}

void look_strip_fader(lv_obj_t *fader)
{
    lv_obj_set_size(fader, lv_pct(100), lv_pct(100));
    lv_obj_set_style_pad_top(fader, 2, 0);
    lv_obj_set_style_pad_bottom(fader, 2, 0);
    lv_obj_set_style_bg_opa(fader, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(fader, 0, 0);
    lv_obj_center(fader);
}

lv_obj_t *look_box(lv_obj_t *parent, lv_coord_t w, lv_coord_t h, lv_flex_flow_t flow)
{
    lv_obj_t *o = lv_obj_create(parent);
    look_holder(o);
    lv_obj_set_size(o, w, h);
    lv_obj_set_flex_flow(o, flow);
    // The holder zeroes padding but not the gap between flex children, so the gap is set here.
    lv_obj_set_style_pad_gap(o, 0, 0);
    return o;
}
