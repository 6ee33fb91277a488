// Displays, screens and layers, invalidation and the refresh that redraws
// only what was invalidated.
#include <vector>

#include "lv_private.h"
#include "lv_snapshot.h"

namespace {
// Every registered display in registration order; lv_disp_get_next walks it, and its front becomes
// the default when the default display is removed.
std::vector<lv_disp_t *> displays;
// The display that a NULL display argument means in the getters and setters below.
lv_disp_t *default_disp;
// The display whose refresh is running, so draw code can reach its driver (blend_rect checks its
// set_px_cb); refresh_disp saves and restores it around each refresh.
lv_disp_t *refreshing;

// Shifts the later entries down one place, so screen order is kept; only the first match goes, and
// an unlisted scr changes nothing.
void remove_screen_entry(lv_disp_t *d, lv_obj_t *scr)
{
    for (uint32_t i = 0; i < d->screen_cnt; i++) {
        if (d->screens[i] == scr) {
            memmove(&d->screens[i], &d->screens[i + 1], (d->screen_cnt - i - 1) * sizeof(lv_obj_t *));
            d->screen_cnt--;
            return;
        }
    }
}

// Runs while d is the default display (see lv_disp_drv_register); the new object is taken back out
// of d's screen list, so layers are never counted as screens and lv_disp_remove deletes them
// separately. Styles are stripped and clicking turned off.
lv_obj_t *make_layer(lv_disp_t *d)
{
    lv_obj_t *l = lv_obj_create(nullptr);
    remove_screen_entry(d, l);
    lv_obj_remove_style_all(l);
    lv_obj_clear_flag(l, LV_OBJ_FLAG_CLICKABLE);
    return l;
}

// Resizes o to the current resolution and shifts its children by however far the top-left corner
// moved. SIZE_CHANGED carries the old area and goes out only when width or height changed: 320x240
// to 480x272 sends it, a same-size call does not. NULL is ignored.
void set_full_coords(lv_disp_t *d, lv_obj_t *o)
{
    if (!o) return;
    lv_area_t ori = o->coords;
    lv_area_set(&o->coords, 0, 0, (lv_coord_t)(lv_disp_get_hor_res(d) - 1), (lv_coord_t)(lv_disp_get_ver_res(d) - 1));
    lv_obj_move_children_by(o, (lv_coord_t)(o->coords.x1 - ori.x1), (lv_coord_t)(o->coords.y1 - ori.y1), false);
    lv_obj_mark_layout_as_dirty(o);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); i++) lv_obj_mark_layout_as_dirty(lv_obj_get_child(o, (int32_t)i));
    if (ori.x2 - ori.x1 != o->coords.x2 - o->coords.x1 || ori.y2 - ori.y1 != o->coords.y2 - o->coords.y1)
        lv_event_send(o, LV_EVENT_SIZE_CHANGED, &ori);
}

// Repeats passes until one merges nothing. b joins a when it touches a grown by one pixel and the
// bounding box is no bigger than both together: 0,0..9,9 and 10,0..19,9 make 0,0..19,9 (200 px),
// while 0,0..9,9 and 10,10..19,19 would make 400 px and stay apart. Merged areas are only flagged,
// so inv_p is unchanged.
void join_areas(lv_disp_t *d)
{
    memset(d->inv_area_joined, 0, sizeof(d->inv_area_joined));
    bool again = true;
    while (again) {
        again = false;
        for (uint16_t a = 0; a < d->inv_p; a++) {
            if (d->inv_area_joined[a]) continue;
            for (uint16_t b = 0; b < d->inv_p; b++) {
                if (a == b || d->inv_area_joined[b]) continue;
                lv_area_t *x = &d->inv_areas[a], *y = &d->inv_areas[b];
                lv_area_t ext = {(lv_coord_t)(x->x1 - 1), (lv_coord_t)(x->y1 - 1), (lv_coord_t)(x->x2 + 1),
                                 (lv_coord_t)(x->y2 + 1)};
                if (!_lv_area_is_on(&ext, y)) continue;
                lv_area_t j;
                _lv_area_join(&j, x, y);
                // Join only when it does not grow the redrawn pixels.
                if (lv_area_get_size(&j) > lv_area_get_size(x) + lv_area_get_size(y)) continue;
                *x = j;
                d->inv_area_joined[b] = 1;
                again = true;
            }
        }
    }
}

void draw_layers(lv_disp_t *d, lv_draw_ctx_t *ctx)
{
    // The display background goes under the screen only when the driver does not keep a
    // transparent screen and bg_opa is not zero.
    if (!d->driver->screen_transp && d->bg_opa) {
        lv_draw_rect_dsc_t r;
        lv_draw_rect_dsc_init(&r);
        r.bg_color = d->bg_color;
        r.bg_opa = d->bg_opa;
        lv_draw_rect(ctx, &r, ctx->clip_area);
    }
    // Order matters: the top layer draws over the active screen and the system layer over both.
    if (d->act_scr) lv_obj_redraw(ctx, d->act_scr);
    if (d->top_layer) lv_obj_redraw(ctx, d->top_layer);
    if (d->sys_layer) lv_obj_redraw(ctx, d->sys_layer);
}

// flush_cb gets the active buffer; flushing_last marks the final piece of the refresh. Without a
// wait_cb nothing waits, and after a million polls the flag is cleared anyway.
void flush(lv_disp_t *d, const lv_area_t *a, bool last)
{
    lv_disp_drv_t *drv = d->driver;
    if (!drv->flush_cb) return;
    drv->draw_buf->flushing = 1;
    drv->draw_buf->flushing_last = last;
    drv->flush_cb(drv, a, (lv_color_t *)drv->draw_buf->buf_act);
    // The driver is expected to answer at once; a wait hook may poll.
    for (int spin = 0; drv->draw_buf->flushing && drv->wait_cb && spin < 1000000; spin++) drv->wait_cb(drv);
    drv->draw_buf->flushing = 0;
}

// In direct or full-refresh mode the buffer is the whole screen, so the area is drawn in place and
// flushed once. Otherwise it goes in strips as tall as the buffer allows, size counted in pixels:
// a 3200-pixel buffer and a 320-wide area give 10-row strips, so 240 rows take 24 flushes. With a
// second buffer the two alternate after each strip.
void refresh_area(lv_disp_t *d, const lv_area_t *area, bool last)
{
    lv_disp_drv_t *drv = d->driver;
    lv_draw_ctx_t *ctx = drv->draw_ctx;
    lv_disp_draw_buf_t *db = drv->draw_buf;
    lv_coord_t hr = lv_disp_get_hor_res(d), vr = lv_disp_get_ver_res(d);
    // Only the driver's wish makes the buffer the screen: a large buffer
    // alone is still filled area by area, packed at the area's width.
    ctx->buf = db->buf_act;
    if (drv->direct_mode || drv->full_refresh) {
        lv_area_t buf_area = {0, 0, (lv_coord_t)(hr - 1), (lv_coord_t)(vr - 1)};
        // buf_area points at a local, so it is reset to NULL before returning.
        ctx->buf_area = &buf_area;
        ctx->clip_area = area;
        draw_layers(d, ctx);
        flush(d, area, last);
        ctx->buf_area = nullptr;
        ctx->clip_area = nullptr;
        return;
    }
    int32_t w = lv_area_get_width(area);
    int32_t rows = LV_MAX(1, (int32_t)db->size / w);
    for (int32_t y = area->y1; y <= area->y2; y += rows) {
        lv_area_t part = {area->x1, (lv_coord_t)y, area->x2, (lv_coord_t)LV_MIN(area->y2, y + rows - 1)};
        lv_area_t buf_area = part;
        ctx->buf_area = &buf_area;
        ctx->clip_area = &part;
        draw_layers(d, ctx);
        // Only the strip that ends the area carries the caller's last flag.
        flush(d, &part, last && part.y2 == area->y2);
        if (db->buf2) db->buf_act = db->buf_act == db->buf1 ? db->buf2 : db->buf1;
        ctx->buf = db->buf_act;
    }
    ctx->buf_area = nullptr;
    ctx->clip_area = nullptr;
}
} // namespace

lv_disp_t *lv__disp_get_refreshing() { return refreshing; }
lv_disp_t *_lv_refr_get_disp_refreshing(void) { return refreshing; }
void _lv_refr_set_disp_refreshing(lv_disp_t *d) { refreshing = d; }

// Starts from all zeros, then sets a 320x240 screen, physical resolution -1, antialiasing on, the
// default DPI and a pure green chroma key.
void lv_disp_drv_init(lv_disp_drv_t *drv)
{
    memset(drv, 0, sizeof(*drv));
    drv->hor_res = 320;
    drv->ver_res = 240;
    drv->physical_hor_res = -1;
    drv->physical_ver_res = -1;
    drv->antialiasing = 1;
    drv->dpi = LV_DPI_DEF;
    drv->color_chroma_key = lv_color_make(0, 0xFF, 0);
}

// buf1 is drawn into first; with buf2 NULL refresh_area never swaps.
void lv_disp_draw_buf_init(lv_disp_draw_buf_t *db, void *buf1, void *buf2, uint32_t size)
{
    memset(db, 0, sizeof(*db));
    db->buf1 = buf1;
    db->buf2 = buf2;
    db->buf_act = buf1;
    db->size = size;
}

void lv_draw_sw_init_ctx(lv_disp_drv_t *, lv_draw_ctx_t *ctx) { memset(ctx, 0, sizeof(*ctx)); }
void lv_draw_sw_deinit_ctx(lv_disp_drv_t *, lv_draw_ctx_t *ctx) { memset(ctx, 0, sizeof(*ctx)); }

// Grows the screen array by one and makes the screen cover the whole display; if the allocation
// fails the screen is not registered.
void lv__disp_add_screen(lv_disp_t *d, lv_obj_t *scr)
{
    if (!d) return;
    auto **arr = (lv_obj_t **)lv_mem_realloc(d->screens, (d->screen_cnt + 1) * sizeof(lv_obj_t *));
    if (!arr) return;
    d->screens = arr;
    arr[d->screen_cnt++] = scr;
    lv_area_set(&scr->coords, 0, 0, (lv_coord_t)(lv_disp_get_hor_res(d) - 1), (lv_coord_t)(lv_disp_get_ver_res(d) - 1));
}

// default_disp points at d while the theme, first screen and layers are made, then the previous
// default returns, so the first display registered stays the default. Every new display starts
// with a white opaque background, a refresh timer carrying d as user data and the whole screen
// invalidated.
lv_disp_t *lv_disp_drv_register(lv_disp_drv_t *drv)
{
    auto *d = new lv_disp_t{};
    d->driver = drv;
    if (!drv->draw_ctx) {
        drv->draw_ctx = new lv_draw_ctx_t{};
        lv_draw_sw_init_ctx(drv, drv->draw_ctx);
    }
    d->bg_color = lv_color_white();
    d->bg_opa = LV_OPA_COVER;
    displays.push_back(d);
    lv_disp_t *prev_default = default_disp;
    default_disp = d;
    d->theme =
        lv_theme_default_init(d, lv_palette_main(LV_PALETTE_BLUE), lv_palette_main(LV_PALETTE_RED), false, LV_FONT_DEFAULT);
    d->act_scr = lv_obj_create(nullptr);
    d->top_layer = make_layer(d);
    d->sys_layer = make_layer(d);
    if (prev_default) default_disp = prev_default;
    d->refr_timer = lv_timer_create(_lv_disp_refr_timer, LV_DISP_DEF_REFR_PERIOD, d);
    lv_area_t all = {0, 0, (lv_coord_t)(lv_disp_get_hor_res(d) - 1), (lv_coord_t)(lv_disp_get_ver_res(d) - 1)};
    _lv_inv_area(d, &all);
    d->last_activity_time = lv_tick_get();
    return d;
}

void lv_disp_drv_update(lv_disp_t *d, lv_disp_drv_t *new_drv)
{
    if (new_drv != d->driver) {
        // The new driver takes over the existing draw context.
        new_drv->draw_ctx = d->driver->draw_ctx;
        d->driver = new_drv;
    }
    for (uint32_t i = 0; i < d->screen_cnt; i++) set_full_coords(d, d->screens[i]);
    set_full_coords(d, d->top_layer);
    set_full_coords(d, d->sys_layer);
    lv_area_t all = {0, 0, (lv_coord_t)(lv_disp_get_hor_res(d) - 1), (lv_coord_t)(lv_disp_get_ver_res(d) - 1)};
    // Pending areas were clipped to the old resolution, so they are dropped and replaced by the
    // whole new screen.
    d->inv_p = 0;
    _lv_inv_area(d, &all);
    if (new_drv->drv_update_cb) new_drv->drv_update_cb(new_drv);
}

// d is the default while its screens and layers are deleted; the loop expects each lv_obj_del to
// take its screen out of screens, as screen_cnt is its only exit. Afterwards the default falls
// back to the first remaining display if d was it, and input devices bound to d lose their
// display.
void lv_disp_remove(lv_disp_t *d)
{
    if (!d) return;
    lv_disp_t *prev_default = default_disp;
    default_disp = d;
    while (d->screen_cnt) lv_obj_del(d->screens[d->screen_cnt - 1]);
    if (d->top_layer) lv_obj_del(d->top_layer);
    if (d->sys_layer) lv_obj_del(d->sys_layer);
    default_disp = prev_default == d ? nullptr : prev_default;
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (i->driver->disp == d) i->driver->disp = nullptr;
    if (d->refr_timer) lv_timer_del(d->refr_timer);
    lv_mem_free(d->screens);
    // The draw context is deleted whether lv_disp_drv_register made it or the caller gave it.
    delete d->driver->draw_ctx;
    d->driver->draw_ctx = nullptr;
    std::erase(displays, d);
    if (!default_disp && !displays.empty()) default_disp = displays.front();
    if (refreshing == d) refreshing = nullptr;
    delete d;
}

void lv__disp_deinit_all()
{
    // Each lv_disp_remove erases its display from displays, which ends the loop.
    while (!displays.empty()) {
        lv_disp_t *d = displays.back();
        d->refr_timer = nullptr; // timers are already gone
        lv_disp_remove(d);
    }
    default_disp = nullptr;
    refreshing = nullptr;
}

void lv_disp_set_default(lv_disp_t *d) { default_disp = d; }
lv_disp_t *lv_disp_get_default(void) { return default_disp; }
// NULL gives the first display; the last display, or an unregistered one, gives NULL.
lv_disp_t *lv_disp_get_next(lv_disp_t *d)
{
    if (!d) return displays.empty() ? nullptr : displays.front();
    for (size_t k = 0; k + 1 < displays.size(); k++)
        if (displays[k] == d) return displays[k + 1];
    return nullptr;
}
lv_coord_t lv_disp_get_hor_res(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->driver->hor_res : 0;
}
lv_coord_t lv_disp_get_ver_res(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->driver->ver_res : 0;
}
// A driver dpi of zero, or no display at all, falls back to LV_DPI_DEF.
lv_coord_t lv_disp_get_dpi(const lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d && d->driver->dpi ? (lv_coord_t)d->driver->dpi : LV_DPI_DEF;
}
// Scales n from a 160 DPI base with rounding and never returns 0 for nonzero n: at 130 DPI, 10
// gives (1300 + 80) / 160 = 8 and 1 gives 1.
lv_coord_t lv_disp_dpx(const lv_disp_t *d, lv_coord_t n)
{
    if (n == 0) return 0;
    lv_coord_t v = (lv_coord_t)((n * lv_disp_get_dpi(d) + 80) / 160);
    return v > 0 ? v : 1;
}
lv_coord_t lv_dpx(lv_coord_t n) { return lv_disp_dpx(lv_disp_get_default(), n); }

// Clearing flushing ends the wait loop in flush.
void lv_disp_flush_ready(lv_disp_drv_t *drv) { drv->draw_buf->flushing = 0; }
bool lv_disp_flush_is_last(lv_disp_drv_t *drv) { return drv->draw_buf->flushing_last; }

lv_obj_t *lv_disp_get_scr_act(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->act_scr : nullptr;
}
lv_obj_t *lv_disp_get_layer_top(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->top_layer : nullptr;
}
lv_obj_t *lv_disp_get_layer_sys(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->sys_layer : nullptr;
}

// The switch is immediate: the old screen goes to prev_scr and only the new one is invalidated.
void lv_disp_load_scr(lv_obj_t *scr)
{
    lv_disp_t *d = lv_obj_get_disp(scr);
    if (!d || d->act_scr == scr) return;
    d->prev_scr = d->act_scr;
    d->act_scr = scr;
    lv_obj_invalidate(scr);
}

void lv_disp_set_theme(lv_disp_t *d, lv_theme_t *th)
{
    if (!d) d = default_disp;
    if (d) d->theme = th;
}
lv_theme_t *lv_disp_get_theme(lv_disp_t *d)
{
    if (!d) d = default_disp;
    return d ? d->theme : nullptr;
}
void lv_disp_set_bg_color(lv_disp_t *d, lv_color_t c)
{
    if (!d) d = default_disp;
    d->bg_color = c;
    // Invalidating the active screen makes the next refresh repaint the new background under it.
    lv_obj_invalidate(d->act_scr);
}
void lv_disp_set_bg_opa(lv_disp_t *d, lv_opa_t opa)
{
    if (!d) d = default_disp;
    d->bg_opa = opa;
    lv_obj_invalidate(d->act_scr);
}
// With NULL, the shortest inactivity over all displays, or UINT32_MAX when none is registered.
uint32_t lv_disp_get_inactive_time(const lv_disp_t *d)
{
    if (d) return lv_tick_elaps(d->last_activity_time);
    uint32_t t = UINT32_MAX;
    for (lv_disp_t *x : displays) t = LV_MIN(t, lv_tick_elaps(x->last_activity_time));
    return t;
}
void lv_disp_trig_activity(lv_disp_t *d)
{
    if (!d) d = default_disp;
    if (d) d->last_activity_time = lv_tick_get();
}

// A NULL area empties the list. Areas are clipped to the screen, and full_refresh widens them to
// all of it. One inside a listed area adds nothing; a full list collapses to a single full-screen
// area.
void _lv_inv_area(lv_disp_t *d, const lv_area_t *area)
{
    if (!d) d = default_disp;
    if (!d) return;
    if (!area) {
        d->inv_p = 0;
        return;
    }
    lv_area_t scr = {0, 0, (lv_coord_t)(lv_disp_get_hor_res(d) - 1), (lv_coord_t)(lv_disp_get_ver_res(d) - 1)};
    lv_area_t a;
    if (!_lv_area_intersect(&a, area, &scr)) return;
    if (d->driver->full_refresh) a = scr;
    for (uint16_t i = 0; i < d->inv_p; i++)
        if (_lv_area_is_in(&a, &d->inv_areas[i], 0)) return;
    if (d->inv_p < LV_INV_BUF_SIZE) {
        d->inv_areas[d->inv_p++] = a;
    } else {
        d->inv_p = 1;
        d->inv_areas[0] = scr;
    }
}

namespace {
void refresh_disp(lv_disp_t *d);
}

void lv_refr_now(lv_disp_t *d)
{
    if (d) {
        refresh_disp(d);
        return;
    }
    for (lv_disp_t *x : displays) refresh_disp(x);
}

// The timer's user_data is its display; a NULL timer means the default display.
void _lv_disp_refr_timer(lv_timer_t *t) { refresh_disp(t ? static_cast<lv_disp_t *>(t->user_data) : default_disp); }

namespace {
void refresh_disp(lv_disp_t *d)
{
    if (!d || !d->driver->draw_buf) return;
    lv_disp_t *prev = refreshing;
    refreshing = d;
    // Layouts run first, so the areas they invalidate are drawn in this same refresh.
    lv__obj_layout_run(d->act_scr);
    lv__obj_layout_run(d->top_layer);
    lv__obj_layout_run(d->sys_layer);
    join_areas(d);
    // Draw from a copy: drawing handlers may invalidate again (next refresh).
    uint16_t n = d->inv_p;
    std::vector<lv_area_t> areas;
    for (uint16_t i = 0; i < n; i++)
        if (!d->inv_area_joined[i]) areas.push_back(d->inv_areas[i]);
    d->inv_p = 0;
    uint32_t px = 0;
    for (size_t i = 0; i < areas.size(); i++) {
        refresh_area(d, &areas[i], i + 1 == areas.size());
        px += lv_area_get_size(&areas[i]);
    }
    d->last_refr_px = px;
    d->last_refr_areas = (uint32_t)areas.size();
    // monitor_cb gets a time of 0 and the pixels redrawn, and is skipped when nothing was drawn.
    if (px && d->driver->monitor_cb) d->driver->monitor_cb(d->driver, 0, px);
    refreshing = prev;
}
} // namespace

// Skips hidden objects and those whose area, grown by the extra draw size, misses the clip.
// Otherwise sends the three DRAW_MAIN events, draws the children in order, then the three
// DRAW_POST events; a handler answering other than LV_RES_OK stops everything after it. Children
// are clipped to the object's area, or to the grown area when OVERFLOW_VISIBLE.
void lv_obj_redraw(lv_draw_ctx_t *ctx, lv_obj_t *obj)
{
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return;
    const lv_area_t *clip_ori = ctx->clip_area;
    lv_coord_t ext = _lv_obj_get_ext_draw_size(obj);
    lv_area_t obj_ext = {(lv_coord_t)(obj->coords.x1 - ext), (lv_coord_t)(obj->coords.y1 - ext),
                         (lv_coord_t)(obj->coords.x2 + ext), (lv_coord_t)(obj->coords.y2 + ext)};
    lv_area_t clip;
    // The extra draw size holds a turned object's reach, so this test comes
    // first: most objects lie outside a small redrawn area.
    if (!_lv_area_intersect(&clip, clip_ori, &obj_ext)) return;
    if (lv__obj_is_transformed(obj)) {
        lv__obj_redraw_transformed(ctx, obj);
        return;
    }
    // clip is a local; every exit goes through out, which restores the caller's clip.
    ctx->clip_area = &clip;
    if (lv_event_send(obj, LV_EVENT_DRAW_MAIN_BEGIN, ctx) != LV_RES_OK) goto out;
    if (lv_event_send(obj, LV_EVENT_DRAW_MAIN, ctx) != LV_RES_OK) goto out;
    if (lv_event_send(obj, LV_EVENT_DRAW_MAIN_END, ctx) != LV_RES_OK) goto out;
    {
        lv_area_t child_clip;
        bool any = lv_obj_has_flag(obj, LV_OBJ_FLAG_OVERFLOW_VISIBLE) ? _lv_area_intersect(&child_clip, clip_ori, &obj_ext)
                                                                      : _lv_area_intersect(&child_clip, clip_ori, &obj->coords);
        if (any) {
            for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) {
                ctx->clip_area = &child_clip;
                lv_obj_redraw(ctx, obj->spec_attr->children[i]);
            }
        }
    }
    ctx->clip_area = &clip;
    if (lv_event_send(obj, LV_EVENT_DRAW_POST_BEGIN, ctx) != LV_RES_OK) goto out;
    if (lv_event_send(obj, LV_EVENT_DRAW_POST, ctx) != LV_RES_OK) goto out;
    lv_event_send(obj, LV_EVENT_DRAW_POST_END, ctx);
out:
    ctx->clip_area = clip_ori;
}
