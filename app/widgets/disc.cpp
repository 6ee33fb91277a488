/*
 * Draws a record picture turned by its own angle, a mask picture centred over it and never turned,
 * and a tonearm picture turned about a fixed pivot. The pictures are loaded on the first create
 * and shared by every disc. Angles are in tenths of a degree. disc_play swings the arm onto the
 * record with an animation, and the swing's last step resumes a paused 80 ms timer that advances
 * the spin; disc_stop pauses that timer at once and swings the arm back. The object reports how
 * far the arm reaches past its edges as extra draw size, so that band is redrawn too.
 */
#include "widgets/disc.h"

#include <algorithm>

#include "resdisk.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

// Indices into pictures, in the same order as the paths load_pictures reads.
enum { BODY, MASK, ARM };
lv_img_dsc_t *pictures[3];
// Set before loading, so loading is tried once; a slot that comes back null stays null and draw
// skips it.
bool loaded;

void load_pictures()
{
    if (loaded) return;
    loaded = true;
    static const char *const paths[3] = {"res/media/img_disc_body.png", "res/media/img_disc_mask.png",
                                         "res/media/img_disc_tonearm.png"};
    for (int i = 0; i < 3; ++i) pictures[i] = ui_img_load_file(res_path(paths[i]));
}

// Draws img with its top-left at (x, y), turned by angle about pivot, where pivot is relative to
// the picture. For this one call the context's clip is narrowed to the picture's box, or to the
// turned picture's box when it is turned, and the old clip is put back afterwards. Nothing is
// drawn when that box misses the clip.
void draw_picture(lv_draw_ctx_t *ctx, const lv_img_dsc_t *img, lv_coord_t x, lv_coord_t y, int32_t angle, lv_point_t pivot)
{
    lv_area_t a = {x, y, static_cast<lv_coord_t>(x + img->header.w - 1), static_cast<lv_coord_t>(y + img->header.h - 1)};
    lv_draw_img_dsc_t d;
    lv_draw_img_dsc_init(&d);
    // Angles wrap at 3600, so the arm at ARM_ON_RECORD (3600) is drawn unturned and the parked arm
    // at 3400 is turned by 340 degrees.
    d.angle = static_cast<int16_t>(angle % 3600);
    d.pivot = pivot;
    d.zoom = LV_IMG_ZOOM_NONE;
    d.opa = LV_OPA_COVER;
    lv_area_t clip = a;
    if (d.angle != 0) {
        _lv_img_buf_get_transformed_area(&clip, static_cast<lv_coord_t>(img->header.w), static_cast<lv_coord_t>(img->header.h),
                                         d.angle, d.zoom, &pivot);
        // The transformed area comes back relative to the picture's own corner; moving it by (x,
        // y) puts it on screen.
        lv_area_move(&clip, x, y);
    }
    lv_area_t c;
    if (!_lv_area_intersect(&c, &clip, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &c;
    lv_draw_img(ctx, &d, &a, img);
    ctx->clip_area = saved;
}

// A swing of 20 degrees between parked and on the record.
constexpr int32_t ARM_PARKED = 3400, ARM_ON_RECORD = 3600;
constexpr lv_point_t ARM_PIVOT = {89, 12};

// Top-left of the body and of the arm picture, the body centred in the disc.
lv_point_t body_at(lv_obj_t *obj, const lv_img_dsc_t *body)
{
    // Integer centring: a 96-pixel object and an 80-pixel body give an offset of 8.
    return {static_cast<lv_coord_t>(obj->coords.x1 + (lv_obj_get_width(obj) - body->header.w) / 2),
            static_cast<lv_coord_t>(obj->coords.y1 + (lv_obj_get_height(obj) - body->header.h) / 2)};
}
lv_point_t arm_at(lv_obj_t *obj, const lv_img_dsc_t *body)
{
    const lv_point_t b = body_at(obj, body);
    return {static_cast<lv_coord_t>(b.x + body->header.w / 2 + 42), static_cast<lv_coord_t>(b.y + 2)};
}

// How far the arm reaches beyond the disc anywhere on its swing: the disc
// draws that far around itself, so the arm is never cut at its edge.
lv_coord_t arm_overhang(lv_obj_t *obj)
{
    const lv_img_dsc_t *body = pictures[BODY], *arm = pictures[ARM];
    // The constructor runs before disc_create loads the pictures, so there can be nothing to
    // measure yet.
    if (!body || !arm) return 0;
    const lv_point_t at = arm_at(obj, body);
    lv_point_t pivot = ARM_PIVOT;
    lv_coord_t over = 0;
    // Samples the swing every 2.5 degrees, 9 angles from 3400 to 3600 inclusive. It keeps the
    // largest amount by which the turned arm's box passes any of the four edges, and 0 when the
    // arm stays inside.
    for (int32_t angle = ARM_PARKED; angle <= ARM_ON_RECORD; angle += 25) {
        lv_area_t r;
        _lv_img_buf_get_transformed_area(&r, static_cast<lv_coord_t>(arm->header.w), static_cast<lv_coord_t>(arm->header.h),
                                         static_cast<int16_t>(angle % 3600), LV_IMG_ZOOM_NONE, &pivot);
        lv_area_move(&r, at.x, at.y);
        over = std::max({over, static_cast<lv_coord_t>(obj->coords.x1 - r.x1), static_cast<lv_coord_t>(obj->coords.y1 - r.y1),
                         static_cast<lv_coord_t>(r.x2 - obj->coords.x2), static_cast<lv_coord_t>(r.y2 - obj->coords.y2)});
    }
    return over;
}

void draw(lv_event_t *e, lv_obj_t *obj, disc_t *s)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    const lv_img_dsc_t *body = pictures[BODY];
    if (!ctx || !body) return; // nothing to turn without the record
    const lv_point_t b = body_at(obj, body);
    draw_picture(ctx, body, b.x, b.y, s->spin,
                 {static_cast<lv_coord_t>(body->header.w / 2), static_cast<lv_coord_t>(body->header.h / 2)});
    // The mask is centred on the object itself, not on the body's corner.
    if (const lv_img_dsc_t *mask = pictures[MASK])
        draw_picture(ctx, mask, static_cast<lv_coord_t>(obj->coords.x1 + (lv_obj_get_width(obj) - mask->header.w) / 2),
                     static_cast<lv_coord_t>(obj->coords.y1 + (lv_obj_get_height(obj) - mask->header.h) / 2), 0, {0, 0});
    if (const lv_img_dsc_t *arm = pictures[ARM]) {
        const lv_point_t a = arm_at(obj, body);
        draw_picture(ctx, arm, a.x, a.y, s->tonearm, ARM_PIVOT);
    }
}

void spin_cb(lv_timer_t *t)
{
    auto *obj = static_cast<lv_obj_t *>(t->user_data);
    disc_t *s = disc_state(obj);
    if (!s) return;
    // Each 80 ms tick adds 2 degrees. 0 is skipped, so after 3580 the next value is 1, and the
    // angle then runs 1, 21, … 3581 and never returns to 0.
    s->spin = (s->spin + 20) % 3600;
    if (s->spin == 0) s->spin = 1;
    lv_obj_invalidate(obj);
}

// The animation's exec callback: v walks from the swing's start angle to its end angle, and each
// step redraws the disc.
void arm_cb(void *var, int32_t v)
{
    auto *obj = static_cast<lv_obj_t *>(var);
    disc_t *s = disc_state(obj);
    if (!s) return;
    s->tonearm = v;
    lv_obj_invalidate(obj);
    // Only a swing onto the record starts it: the swing back also begins
    // at 3600 and must not set the stopped record turning again.
    if (v == ARM_ON_RECORD && s->playing) lv_timer_resume(s->timer);
}

void swing(lv_obj_t *obj, int32_t from, int32_t to)
{
    // Deleting a running swing first keeps two animations from writing the arm at once. The new
    // swing starts from its fixed start angle, not from where the old one stopped, and runs
    // linearly over 500 ms.
    lv_anim_del(obj, arm_cb);
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, arm_cb);
    lv_anim_set_values(&a, from, to);
    lv_anim_set_time(&a, 500);
    lv_anim_set_path_cb(&a, lv_anim_path_linear);
    lv_anim_start(&a);
}

void disc_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    disc_t *s = disc_state(obj);
    s->tonearm = ARM_PARKED;
    // The spin timer starts paused; only arm_cb resumes it.
    s->timer = lv_timer_create(spin_cb, 80, obj);
    lv_timer_pause(s->timer);
}

void disc_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_anim_del(obj, nullptr); // the arm's swing would outlive the disc
    lv_timer_del(disc_state(obj)->timer);
}

void disc_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&disc_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    // Events bubbling up from children are ignored.
    if (lv_event_get_target(e) != obj) return;
    if (lv_event_get_code(e) == LV_EVENT_DRAW_MAIN)
        draw(e, obj, disc_state(obj));
    else if (lv_event_get_code(e) == LV_EVENT_REFR_EXT_DRAW_SIZE)
        lv_event_set_ext_draw_size(e, arm_overhang(obj));
}

} // namespace

const lv_obj_class_t disc_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = disc_constructor,
    .destructor_cb = disc_destructor,
    .user_data = WIDGET_CLASS_NAME("disc"),
    .event_cb = disc_event_cb,
    .instance_size = sizeof(disc_t),
};

WIDGET_THEME_CB(disc)

lv_img_dsc_t **disc_pictures(void) { return pictures; }

disc_t *disc_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<disc_t>(obj, &disc_class, at); }

lv_obj_t *disc_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&disc_class, parent, disc_theme_cb);
    if (!obj) return nullptr;
    lv_obj_set_size(obj, 96, 96);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    // Pictures are loaded before the extra draw size is refreshed, because arm_overhang reports 0
    // without them.
    load_pictures();
    lv_obj_refresh_ext_draw_size(obj);
    return obj;
}

void disc_play(lv_obj_t *disc)
{
    disc_t *s = disc_state(disc);
    if (!s) return;
    // playing is set before the swing so that arm_cb sees it on arrival; a stop during the swing
    // clears it, and the record then does not start.
    s->playing = 1;
    swing(disc, ARM_PARKED, ARM_ON_RECORD);
}

void disc_stop(lv_obj_t *disc)
{
    disc_t *s = disc_state(disc);
    if (!s) return;
    s->playing = 0;
    lv_timer_pause(s->timer);
    // The swing back always starts from 3600, even when a play's swing was still under way.
    swing(disc, ARM_ON_RECORD, ARM_PARKED);
}
