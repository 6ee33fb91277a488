// Scroll positions, scrolling and scrollbars.
#include "lv_private.h"

namespace {
lv_coord_t bw(const lv_obj_t *o) { return lv_obj_get_style_border_width(o, LV_PART_MAIN); }

// How far the children reach past the content box on one side (0 when not).
lv_coord_t overflow(lv_obj_t *obj, lv_dir_t side)
{
    int32_t res = 0;
    bool any = false;
    int32_t far = 0;
    // Finds the largest right or bottom edge among visible, non-floating children; with no such
    // child the result is 0. For example, with obj y2 = 200, bottom padding 10, border 2 and a
    // farthest child y2 = 250, it returns 250 + 10 + 2 - 200 = 62.
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        if (lv_obj_has_flag_any(c, LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) continue;
        int32_t v = side == LV_DIR_BOTTOM ? c->coords.y2 : c->coords.x2;
        far = any ? LV_MAX(far, v) : v;
        any = true;
    }
    if (!any) return 0;
    if (side == LV_DIR_BOTTOM)
        res = far + lv_obj_get_style_pad_bottom(obj, 0) + bw(obj) - obj->coords.y2;
    else
        res = far + lv_obj_get_style_pad_right(obj, 0) + bw(obj) - obj->coords.x2;
    // Content that ends inside the box reports 0, never a negative reach.
    return (lv_coord_t)LV_MAX(res, 0);
}

} // namespace

// Moves content without bounds checks or begin/end events. Positive dx moves children right and
// lowers scroll.x, so the stored scroll is the opposite of the child offset.
lv_res_t lv__obj_scroll_by_raw(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy)
{
    // A zero move returns early, so it sends no SCROLL event and allocates nothing.
    if (!dx && !dy) return LV_RES_OK;
    // The scroll offset lives in spec_attr, so it must exist before the offsets are written.
    lv_obj_allocate_spec_attr(obj);
    // Invalidating both before and after the move redraws the old and the new content positions.
    lv_obj_invalidate(obj);
    obj->spec_attr->scroll.x -= dx;
    obj->spec_attr->scroll.y -= dy;
    lv_obj_move_children_by(obj, dx, dy, true);
    lv_obj_invalidate(obj);
    return lv_event_send(obj, LV_EVENT_SCROLL, nullptr);
}

// Only the scrollbar mode setter invalidates, because it changes what is drawn; direction and snap
// are only stored.
void lv_obj_set_scrollbar_mode(lv_obj_t *obj, lv_scrollbar_mode_t mode)
{
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->scrollbar_mode = mode;
    lv_obj_invalidate(obj);
}
void lv_obj_set_scroll_dir(lv_obj_t *obj, lv_dir_t dir)
{
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->scroll_dir = dir;
}
void lv_obj_set_scroll_snap_x(lv_obj_t *obj, lv_scroll_snap_t a)
{
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->scroll_snap_x = a;
}
void lv_obj_set_scroll_snap_y(lv_obj_t *obj, lv_scroll_snap_t a)
{
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->scroll_snap_y = a;
}
// Objects without spec_attr report the defaults: AUTO mode, all directions and scroll 0.
lv_scrollbar_mode_t lv_obj_get_scrollbar_mode(const lv_obj_t *obj)
{
    return obj->spec_attr ? (lv_scrollbar_mode_t)obj->spec_attr->scrollbar_mode : (lv_scrollbar_mode_t)LV_SCROLLBAR_MODE_AUTO;
}
lv_dir_t lv_obj_get_scroll_dir(const lv_obj_t *obj)
{
    return obj->spec_attr ? (lv_dir_t)obj->spec_attr->scroll_dir : (lv_dir_t)LV_DIR_ALL;
}
lv_coord_t lv_obj_get_scroll_x(const lv_obj_t *obj) { return obj->spec_attr ? obj->spec_attr->scroll.x : 0; }
lv_coord_t lv_obj_get_scroll_y(const lv_obj_t *obj) { return obj->spec_attr ? obj->spec_attr->scroll.y : 0; }
lv_coord_t lv_obj_get_scroll_top(lv_obj_t *obj) { return lv_obj_get_scroll_y(obj); }
lv_coord_t lv_obj_get_scroll_left(lv_obj_t *obj) { return lv_obj_get_scroll_x(obj); }
// Bottom and right come from the children's reach, while top and left are the stored scroll
// offsets.
lv_coord_t lv_obj_get_scroll_bottom(lv_obj_t *obj) { return overflow(obj, LV_DIR_BOTTOM); }
lv_coord_t lv_obj_get_scroll_right(lv_obj_t *obj) { return overflow(obj, LV_DIR_RIGHT); }

void lv_obj_scroll_by(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy, lv_anim_enable_t anim_en)
{
    // SCROLL_BEGIN and SCROLL_END are sent even when the delta is zero, though the raw move then
    // sends no SCROLL.
    lv_event_send(obj, LV_EVENT_SCROLL_BEGIN, nullptr);
    lv__obj_scroll_by_raw(obj, dx, dy);
    lv_event_send(obj, LV_EVENT_SCROLL_END, nullptr);
}

void lv_obj_scroll_by_bounded(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy, lv_anim_enable_t anim_en)
{
    // dx > 0 shows more of the left; it may not pass the top/left edge nor the far end.
    lv_coord_t left = lv_obj_get_scroll_left(obj), right = lv_obj_get_scroll_right(obj);
    lv_coord_t top = lv_obj_get_scroll_top(obj), bottom = lv_obj_get_scroll_bottom(obj);
    // For example, with left = 30 and right = 50, dx = 100 becomes 30 (scroll x reaches 0) and dx
    // = -80 becomes -50.
    dx = (lv_coord_t)LV_CLAMP(-right, dx, left);
    dy = (lv_coord_t)LV_CLAMP(-bottom, dy, top);
    lv_obj_scroll_by(obj, dx, dy, anim_en);
}

void lv_obj_scroll_to(lv_obj_t *obj, lv_coord_t x, lv_coord_t y, lv_anim_enable_t anim_en)
{
    lv_obj_scroll_to_x(obj, x, anim_en);
    lv_obj_scroll_to_y(obj, y, anim_en);
}
void lv_obj_scroll_to_x(lv_obj_t *obj, lv_coord_t x, lv_anim_enable_t anim_en)
{
    // The delta is the current scroll minus the target: from scroll x 40 to target 100, dx = -60,
    // and scroll.x -= dx gives 100 when the right range allows it.
    lv_obj_scroll_by_bounded(obj, (lv_coord_t)(lv_obj_get_scroll_x(obj) - x), 0, anim_en);
}
void lv_obj_scroll_to_y(lv_obj_t *obj, lv_coord_t y, lv_anim_enable_t anim_en)
{
    lv_obj_scroll_by_bounded(obj, 0, (lv_coord_t)(lv_obj_get_scroll_y(obj) - y), anim_en);
}

void lv_obj_scroll_to_view(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    lv_obj_t *p = obj->parent;
    if (!p) return;
    // Layout is updated first so the coordinates compared below are current.
    lv_obj_update_layout(obj);
    lv_area_t c;
    lv_obj_get_content_coords(p, &c);
    lv_coord_t dx = 0, dy = 0;
    // Top and left are checked first, so a child larger than the view is aligned to its top or
    // left edge. With c.y1 = 10 and child y1 = -20, dy = 30 moves it down into view.
    if (obj->coords.y1 < c.y1)
        dy = (lv_coord_t)(c.y1 - obj->coords.y1);
    else if (obj->coords.y2 > c.y2)
        dy = (lv_coord_t)(c.y2 - obj->coords.y2);
    if (obj->coords.x1 < c.x1)
        dx = (lv_coord_t)(c.x1 - obj->coords.x1);
    else if (obj->coords.x2 > c.x2)
        dx = (lv_coord_t)(c.x2 - obj->coords.x2);
    if (dx || dy) lv_obj_scroll_by_bounded(p, dx, dy, anim_en);
}

void lv_obj_scroll_to_view_recursive(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    // Works upward from obj, scrolling each ancestor that has a parent so that the child is
    // visible within it; the root is not scrolled.
    for (lv_obj_t *o = obj; o && o->parent; o = o->parent) lv_obj_scroll_to_view(o, anim_en);
}

bool lv_obj_is_scrolling(const lv_obj_t *obj)
{
    // An object counts as scrolling while any input device reports it as its scroll object.
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (lv_indev_get_scroll_obj(i) == obj) return true;
    return false;
}

void lv_obj_readjust_scroll(lv_obj_t *obj, lv_anim_enable_t anim_en)
{
    // Back inside the scroll range: after an elastic pull past the start, or
    // when shrunk content leaves the view scrolled past its end.
    auto back = [](lv_coord_t start, lv_coord_t end) -> lv_coord_t {
        // A negative top or left, such as -15, is returned whole, so the raw move sets the offset
        // back to 0.
        if (start < 0) return start;
        if (start > 0 && end < 0) return (lv_coord_t)LV_MIN(start, -end);
        return 0;
    };
    lv_coord_t dy = back(lv_obj_get_scroll_top(obj), lv_obj_get_scroll_bottom(obj));
    lv_coord_t dx = back(lv_obj_get_scroll_left(obj), lv_obj_get_scroll_right(obj));
    // Uses the raw move, so no bounds clamp or begin/end events apply here.
    lv__obj_scroll_by_raw(obj, dx, dy);
}

void lv__obj_readjust_after_layout(lv_obj_t *obj)
{
    // Only objects that are already scrolled are readjusted, with animation off.
    if (obj->spec_attr && (obj->spec_attr->scroll.x || obj->spec_attr->scroll.y)) lv_obj_readjust_scroll(obj, LV_ANIM_OFF);
}

void lv_obj_get_scrollbar_area(lv_obj_t *obj, lv_area_t *hor, lv_area_t *ver)
{
    // The areas start with x2 < x1 and y2 < y1, so their size is 0 and callers skip them when no
    // bar is shown.
    lv_area_set(hor, 0, 0, -1, -1);
    lv_area_set(ver, 0, 0, -1, -1);
    if (!lv_obj_has_flag(obj, LV_OBJ_FLAG_SCROLLABLE)) return;
    lv_scrollbar_mode_t mode = lv_obj_get_scrollbar_mode(obj);
    if (mode == LV_SCROLLBAR_MODE_OFF) return;
    if (mode == LV_SCROLLBAR_MODE_ACTIVE && !lv_obj_is_scrolling(obj)) return;
    lv_dir_t dir = lv_obj_get_scroll_dir(obj);
    lv_coord_t top = lv_obj_get_scroll_top(obj), bottom = lv_obj_get_scroll_bottom(obj);
    lv_coord_t left = lv_obj_get_scroll_left(obj), right = lv_obj_get_scroll_right(obj);
    lv_coord_t thick = lv_obj_get_style_width(obj, LV_PART_SCROLLBAR);
    // Special coordinate values such as percentages are not used as a thickness, so they give no
    // bar.
    if (LV_COORD_IS_SPEC(thick)) thick = 0;
    if (thick <= 0) return;
    lv_coord_t side = lv_obj_get_style_pad_right(obj, LV_PART_SCROLLBAR);
    lv_coord_t end_top = lv_obj_get_style_pad_top(obj, LV_PART_SCROLLBAR);
    lv_coord_t end_bottom = lv_obj_get_style_pad_bottom(obj, LV_PART_SCROLLBAR);
    lv_coord_t side_b = lv_obj_get_style_pad_bottom(obj, LV_PART_SCROLLBAR);
    int32_t h = lv_obj_get_height(obj), w = lv_obj_get_width(obj);
    // In ON mode a bar appears for an allowed direction even with nothing to scroll; otherwise
    // only when some scroll range exists.
    bool ver_on = (dir & LV_DIR_VER) && (mode == LV_SCROLLBAR_MODE_ON || top > 0 || bottom > 0);
    bool hor_on = (dir & LV_DIR_HOR) && (mode == LV_SCROLLBAR_MODE_ON || left > 0 || right > 0);
    // Length and offset of a bar along a track, in proportion to the view.
    auto bar = [](int32_t track, int32_t view, int32_t before, int32_t after, int32_t *len, int32_t *pos) {
        const int32_t min_len = LV_MAX(lv_dpx(10), 1);
        int32_t content = before + view + after;
        *len = LV_MIN(LV_MAX(min_len, (int32_t)((int64_t)track * view / LV_MAX(content, 1))), track);
        int32_t range = before + after;
        *pos = range > 0 ? (int32_t)((int64_t)(track - *len) * before / range) : 0;
    };
    int32_t len, pos;
    if (ver_on) {
        bar(h - end_top - end_bottom, h, top, bottom, &len, &pos);
        // The vertical bar sits at the right edge inset by the right scrollbar padding and is
        // thick pixels wide.
        ver->x2 = (lv_coord_t)(obj->coords.x2 - side);
        ver->x1 = (lv_coord_t)(ver->x2 - thick + 1);
        ver->y1 = (lv_coord_t)(obj->coords.y1 + end_top + pos);
        ver->y2 = (lv_coord_t)(ver->y1 + len - 1);
    }
    if (hor_on) {
        bar(w - end_top - end_bottom, w, left, right, &len, &pos);
        // The horizontal bar sits at the bottom edge, inset by the bottom scrollbar padding.
        hor->y2 = (lv_coord_t)(obj->coords.y2 - side_b);
        hor->y1 = (lv_coord_t)(hor->y2 - thick + 1);
        hor->x1 = (lv_coord_t)(obj->coords.x1 + end_top + pos);
        hor->x2 = (lv_coord_t)(hor->x1 + len - 1);
    }
}

void lv_obj_scrollbar_invalidate(lv_obj_t *obj)
{
    lv_area_t h, v;
    lv_obj_get_scrollbar_area(obj, &h, &v);
    // Only non-empty bar areas are invalidated.
    if (lv_area_get_size(&h)) lv_obj_invalidate_area(obj, &h);
    if (lv_area_get_size(&v)) lv_obj_invalidate_area(obj, &v);
}

void lv__obj_scroll_draw(lv_draw_ctx_t *ctx, lv_obj_t *obj)
{
    lv_area_t h, v;
    lv_obj_get_scrollbar_area(obj, &h, &v);
    if (!lv_area_get_size(&h) && !lv_area_get_size(&v)) return;
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    // One rectangle descriptor built from the scrollbar part style is used for both bars.
    lv_obj_init_draw_rect_dsc(obj, LV_PART_SCROLLBAR, &d);
    if (lv_area_get_size(&h)) lv_draw_rect(ctx, &d, &h);
    if (lv_area_get_size(&v)) lv_draw_rect(ctx, &d, &v);
}
