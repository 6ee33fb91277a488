// Line: segments through the points, offset by the object's position and the
// MAIN part's padding; the object is sized to the points by default.
#include "lv_widgets_private.h"

namespace {
// Callers treat a null result as "not a line" and return without doing anything.
lv_line_t *as_line(lv_obj_t *obj) { return lv__as<lv_line_t>(obj, &lv_line_class); }

// A new line has no points, so drawing and self-sizing both see an empty line until
// lv_line_set_points is called. It does not take clicks.
void line_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *l = reinterpret_cast<lv_line_t *>(obj);
    l->point_array = nullptr;
    l->point_num = 0;
    l->y_inv = 0;
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
}

void draw(lv_line_t *l, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &l->obj;
    // One point cannot make a segment, so a line with fewer than two points draws nothing.
    if (!l->point_array || l->point_num < 2) return;
    lv_area_t a;
    lv__inner_area(obj, &a);
    lv_coord_t h = lv_obj_get_height(obj);
    lv_draw_line_dsc_t d;
    lv_draw_line_dsc_init(&d);
    lv_obj_init_draw_line_dsc(obj, LV_PART_MAIN, &d);
    // Each pair of neighbouring points makes one segment. For example, 2 points draw 1 segment and
    // 5 points draw 4.
    for (uint16_t i = 0; i + 1 < l->point_num; i++) {
        lv_point_t p[2];
        for (int k = 0; k < 2; k++) {
            const lv_point_t &src = l->point_array[i + k];
            p[k].x = (lv_coord_t)(src.x + a.x1);
            // Plain points are shifted by the padded area's top. With y_inv, y is measured up from
            // the object's bottom row instead. For example, with coords.y1 10 and height 50, a
            // point with y 0 lands on row 59 and a point with y 49 lands on row 10.
            p[k].y = (lv_coord_t)(l->y_inv ? obj->coords.y1 + h - 1 - src.y : src.y + a.y1);
        }
        lv_draw_line(ctx, &d, &p[0], &p[1]);
    }
}

void line_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *l = reinterpret_cast<lv_line_t *>(obj);
    switch (lv_event_get_code(e)) {
    // The content size is the largest x and largest y among the points, plus the line width. For
    // points (0,0) and (100,40) with width 4, this gives 104 by 44. Negative coordinates never
    // shrink it, because w and h start at 0, and a size already in p is kept if it is larger.
    case LV_EVENT_GET_SELF_SIZE: {
        auto *p = static_cast<lv_point_t *>(lv_event_get_param(e));
        lv_coord_t w = 0, h = 0;
        for (uint16_t i = 0; l->point_array && i < l->point_num; i++) {
            w = LV_MAX(w, l->point_array[i].x);
            h = LV_MAX(h, l->point_array[i].y);
        }
        lv_coord_t lw = lv_obj_get_style_line_width(obj, LV_PART_MAIN);
        p->x = LV_MAX(p->x, (lv_coord_t)(w + lw));
        p->y = LV_MAX(p->y, (lv_coord_t)(h + lw));
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE:
        // Thick or round ends reach past the end points: a whole width, as in LVGL.
        lv_event_set_ext_draw_size(e, lv_obj_get_style_line_width(obj, LV_PART_MAIN));
        break;
    case LV_EVENT_DRAW_MAIN:
        draw(l, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}

// The class sizes itself to its content by default, so new points must recompute the self size as
// well as redraw.
void points_changed(lv_obj_t *obj)
{
    lv_obj_refresh_self_size(obj);
    lv_obj_invalidate(obj);
}
} // namespace

const lv_obj_class_t lv_line_class = {
    &lv_obj_class,
    line_constructor,
    nullptr,
    nullptr,
    line_event,
    LV_SIZE_CONTENT,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_line_t),
};

lv_obj_t *lv_line_create(lv_obj_t *parent) { return lv__widget_create(&lv_line_class, parent); }

// Only the pointer is stored, not the points themselves, so the array must stay valid for as long
// as the line uses it. A null array leaves zero points.
void lv_line_set_points(lv_obj_t *obj, const lv_point_t points[], uint16_t point_num)
{
    LV__ASSERT_OBJ(obj, &lv_line_class);
    lv_line_t *l = as_line(obj);
    if (!l) return;
    l->point_array = points;
    l->point_num = points ? point_num : 0;
    points_changed(obj);
}

// Inverting only changes where points are drawn, not the self size, so a redraw is enough. Setting
// the current value again does nothing.
void lv_line_set_y_invert(lv_obj_t *obj, bool en)
{
    LV__ASSERT_OBJ(obj, &lv_line_class);
    lv_line_t *l = as_line(obj);
    if (!l || l->y_inv == en) return;
    l->y_inv = en;
    lv_obj_invalidate(obj);
}

bool lv_line_get_y_invert(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_line_class);
    const auto *l = lv__as<lv_line_t>(obj, &lv_line_class);
    return l && l->y_inv;
}
