// Draw descriptors from an object's styles, and how far it draws outside its area.
#include "lv_private.h"
#include "lv_snapshot.h"

namespace {
// Multiplies opacity a by the inherited opacity b on a 0..255 scale, truncating. A b at or above
// LV_OPA_MAX returns a unchanged. Example: a = 200 and b = 128 give 25600 / 255 = 100.
lv_opa_t scale(lv_opa_t a, lv_opa_t b) { return b >= LV_OPA_MAX ? a : (lv_opa_t)((uint32_t)a * b / 255); }
} // namespace

// Each section runs only when the caller left its opacity field non-transparent. Presetting
// d->border_opa to LV_OPA_TRANSP, for example, skips every border style read. A section is also
// left partly unfilled when its width or image source is zero. Fields of skipped sections keep
// whatever the caller put there.
void lv_obj_init_draw_rect_dsc(lv_obj_t *obj, uint32_t part, lv_draw_rect_dsc_t *d)
{
    // Combined opacity of the object and its ancestors; every opacity read below is multiplied by
    // it.
    lv_opa_t opa = lv_obj_get_style_opa_recursive(obj, part);
    d->radius = lv_obj_get_style_radius(obj, part);
    if (d->bg_opa != LV_OPA_TRANSP) {
        d->bg_opa = scale(lv_obj_get_style_bg_opa(obj, part), opa);
        // At or below LV_OPA_MIN the background cannot be seen, so its colour and gradient are not
        // read.
        if (d->bg_opa > LV_OPA_MIN) {
            d->bg_color = lv_obj_get_style_bg_color_filtered(obj, part);
            const lv_grad_dsc_t *g = lv_obj_get_style_bg_grad(obj, part);
            if (g) {
                // The style gradient is copied so the colour filter can rewrite the copy's stops
                // while the style keeps the unfiltered colours.
                d->bg_grad = *g;
                // The bound on LV_GRADIENT_MAX_STOPS keeps a larger stops_count from indexing past
                // the stops array.
                for (uint8_t i = 0; i < d->bg_grad.stops_count && i < LV_GRADIENT_MAX_STOPS; i++) {
                    lv_style_value_t v;
                    v.color = d->bg_grad.stops[i].color;
                    d->bg_grad.stops[i].color = _lv_obj_style_apply_color_filter(obj, part, v).color;
                }
            } else {
                // Without a gradient style, a two-stop gradient is built from the simple
                // background properties. Stop 0 is the filtered main colour, so equal main and
                // gradient colours draw a flat fill.
                d->bg_grad.dir = lv_obj_get_style_bg_grad_dir(obj, part);
                d->bg_grad.stops[0].color = d->bg_color;
                d->bg_grad.stops[0].frac = (uint8_t)lv_obj_get_style_bg_main_stop(obj, part);
                d->bg_grad.stops[1].color = lv_obj_get_style_bg_grad_color_filtered(obj, part);
                d->bg_grad.stops[1].frac = (uint8_t)lv_obj_get_style_bg_grad_stop(obj, part);
                d->bg_grad.stops_count = 2;
            }
        }
    }
    if (d->border_opa != LV_OPA_TRANSP) {
        d->border_width = lv_obj_get_style_border_width(obj, part);
        // A zero border width leaves the border opacity, colour, side and post fields unread.
        if (d->border_width) {
            d->border_opa = scale(lv_obj_get_style_border_opa(obj, part), opa);
            d->border_color = lv_obj_get_style_border_color_filtered(obj, part);
            d->border_side = lv_obj_get_style_border_side(obj, part);
            d->border_post = lv_obj_get_style_border_post(obj, part);
        }
    }
    if (d->outline_opa != LV_OPA_TRANSP) {
        d->outline_width = lv_obj_get_style_outline_width(obj, part);
        if (d->outline_width) {
            d->outline_opa = scale(lv_obj_get_style_outline_opa(obj, part), opa);
            d->outline_pad = lv_obj_get_style_outline_pad(obj, part);
            d->outline_color = lv_obj_get_style_outline_color_filtered(obj, part);
        }
    }
    if (d->bg_img_opa != LV_OPA_TRANSP) {
        d->bg_img_src = lv_obj_get_style_bg_img_src(obj, part);
        if (d->bg_img_src) {
            d->bg_img_opa = scale(lv_obj_get_style_bg_img_opa(obj, part), opa);
            d->bg_img_recolor = lv_obj_get_style_bg_img_recolor_filtered(obj, part);
            // Unlike the image opacity, the recolour opacity is not multiplied by the inherited
            // opacity.
            d->bg_img_recolor_opa = lv_obj_get_style_bg_img_recolor_opa(obj, part);
            d->bg_img_tiled = lv_obj_get_style_bg_img_tiled(obj, part);
            // A symbol source is drawn as a glyph, so it needs the part's text font.
            if (lv_img_src_get_type(d->bg_img_src) == LV_IMG_SRC_SYMBOL) {
                d->bg_img_symbol_font = lv_obj_get_style_text_font(obj, part);
                // Symbols take the text colour unless recoloured.
                if (d->bg_img_recolor_opa <= LV_OPA_MIN) d->bg_img_recolor = lv_obj_get_style_text_color_filtered(obj, part);
            }
        }
    }
    if (d->shadow_opa != LV_OPA_TRANSP) {
        d->shadow_width = lv_obj_get_style_shadow_width(obj, part);
        d->shadow_spread = lv_obj_get_style_shadow_spread(obj, part);
        // A spread alone still draws a shadow at width 0.
        if (d->shadow_width || d->shadow_spread) {
            d->shadow_opa = scale(lv_obj_get_style_shadow_opa(obj, part), opa);
            d->shadow_ofs_x = lv_obj_get_style_shadow_ofs_x(obj, part);
            d->shadow_ofs_y = lv_obj_get_style_shadow_ofs_y(obj, part);
            d->shadow_color = lv_obj_get_style_shadow_color_filtered(obj, part);
        }
    }
}

// Returns early when the combined text opacity is at or below LV_OPA_MIN, and every other field
// keeps the caller's value. Callers therefore have to check d->opa before drawing.
void lv_obj_init_draw_label_dsc(lv_obj_t *obj, uint32_t part, lv_draw_label_dsc_t *d)
{
    d->opa = scale(lv_obj_get_style_text_opa(obj, part), lv_obj_get_style_opa_recursive(obj, part));
    if (d->opa <= LV_OPA_MIN) return;
    d->color = lv_obj_get_style_text_color_filtered(obj, part);
    d->letter_space = lv_obj_get_style_text_letter_space(obj, part);
    d->line_space = lv_obj_get_style_text_line_space(obj, part);
    d->decor = lv_obj_get_style_text_decor(obj, part);
    d->blend_mode = lv_obj_get_style_blend_mode(obj, part);
    d->font = lv_obj_get_style_text_font(obj, part);
    d->align = lv_obj_calculate_style_text_align(obj, part, nullptr);
}

// Uses the same early return on invisible opacity. Angle and zoom are reset to no transform. The
// pivot is the centre relative to the object's own area, so a 101 x 50 object gets (50, 25).
void lv_obj_init_draw_img_dsc(lv_obj_t *obj, uint32_t part, lv_draw_img_dsc_t *d)
{
    d->opa = scale(lv_obj_get_style_img_opa(obj, part), lv_obj_get_style_opa_recursive(obj, part));
    if (d->opa <= LV_OPA_MIN) return;
    d->angle = 0;
    d->zoom = LV_IMG_ZOOM_NONE;
    d->pivot.x = (lv_coord_t)(lv_area_get_width(&obj->coords) / 2);
    d->pivot.y = (lv_coord_t)(lv_area_get_height(&obj->coords) / 2);
    d->recolor_opa = lv_obj_get_style_img_recolor_opa(obj, part);
    // With a zero recolour opacity, d->recolor keeps the caller's value.
    if (d->recolor_opa > 0) d->recolor = lv_obj_get_style_img_recolor_filtered(obj, part);
    d->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

// Width is checked before opacity, so a zero-width line reads no other style.
void lv_obj_init_draw_line_dsc(lv_obj_t *obj, uint32_t part, lv_draw_line_dsc_t *d)
{
    d->width = lv_obj_get_style_line_width(obj, part);
    if (d->width == 0) return;
    d->opa = scale(lv_obj_get_style_line_opa(obj, part), lv_obj_get_style_opa_recursive(obj, part));
    if (d->opa <= LV_OPA_MIN) return;
    d->color = lv_obj_get_style_line_color_filtered(obj, part);
    d->dash_width = lv_obj_get_style_line_dash_width(obj, part);
    if (d->dash_width) d->dash_gap = lv_obj_get_style_line_dash_gap(obj, part);
    // Both line ends share the single rounded style.
    d->round_start = d->round_end = lv_obj_get_style_line_rounded(obj, part);
    d->blend_mode = lv_obj_get_style_blend_mode(obj, part);
}

// Follows the same pattern as the line descriptor: zero width or invisible opacity returns before
// colour, image source and rounding are read.
void lv_obj_init_draw_arc_dsc(lv_obj_t *obj, uint32_t part, lv_draw_arc_dsc_t *d)
{
    d->width = lv_obj_get_style_arc_width(obj, part);
    if (d->width == 0) return;
    d->opa = scale(lv_obj_get_style_arc_opa(obj, part), lv_obj_get_style_opa_recursive(obj, part));
    if (d->opa <= LV_OPA_MIN) return;
    d->color = lv_obj_get_style_arc_color_filtered(obj, part);
    d->img_src = lv_obj_get_style_arc_img_src(obj, part);
    d->rounded = lv_obj_get_style_arc_rounded(obj, part);
}

// Gives how far the part draws beyond its coords on every side: the largest of shadow reach,
// outline reach and transform width or height. Example: shadow width 10, spread 2 and offset (3,
// -5) give 10 / 2 + 1 + 2 + 5 = 13. An outline of width 2 with pad 4 gives 6, so the result is 13,
// plus the transform extension for the main part.
lv_coord_t lv_obj_calculate_ext_draw_size(lv_obj_t *obj, uint32_t part)
{
    int32_t s = 0;
    lv_coord_t sw = lv_obj_get_style_shadow_width(obj, part);
    if (sw && lv_obj_get_style_shadow_opa(obj, part) > LV_OPA_MIN) {
        int32_t sh = sw / 2 + 1 + lv_obj_get_style_shadow_spread(obj, part);
        // An offset moves the shadow out on one side only, but the larger absolute offset is added
        // to every side because one value serves all four.
        sh += LV_MAX(LV_ABS(lv_obj_get_style_shadow_ofs_x(obj, part)), LV_ABS(lv_obj_get_style_shadow_ofs_y(obj, part)));
        s = LV_MAX(s, sh);
    }
    lv_coord_t ow = lv_obj_get_style_outline_width(obj, part);
    if (ow && lv_obj_get_style_outline_opa(obj, part) > LV_OPA_MIN) s = LV_MAX(s, ow + lv_obj_get_style_outline_pad(obj, part));
    // Because s starts at 0 and only maxima are taken, negative transform sizes never shrink the
    // result.
    s = LV_MAX(s, (int32_t)LV_MAX(lv_obj_get_style_transform_width(obj, part), lv_obj_get_style_transform_height(obj, part)));
    // The transform extension is added on top of the maximum, not compared with it.
    if (part == LV_PART_MAIN) s += lv__obj_transform_ext(obj); // a turned object reaches further
    return (lv_coord_t)s;
}
