#include "disc.h"

#include <cstring>

#include "resdisk.h"
#include "ui.h"

namespace {

enum { BODY, MASK, ARM };
lv_img_dsc_t *pictures[3];
bool loaded;

void load_pictures()
{
    if (loaded) return;
    loaded = true;
    static const char *const paths[3] = {"res/media/img_disc_body.png", "res/media/img_disc_mask.png",
                                         "res/media/img_disc_tonearm.png"};
    for (int i = 0; i < 3; ++i) pictures[i] = ui_img_load_file(res_path(paths[i]));
}

disc_t *state(lv_obj_t *obj) { return obj ? static_cast<disc_t *>(lv_obj_get_user_data(obj)) : nullptr; }

void draw_picture(lv_draw_ctx_t *ctx, const lv_img_dsc_t *img, lv_coord_t x, lv_coord_t y, int32_t angle, lv_point_t pivot)
{
    lv_area_t a = {x, y, static_cast<lv_coord_t>(x + img->header.w - 1), static_cast<lv_coord_t>(y + img->header.h - 1)};
    lv_draw_img_dsc_t d;
    lv_draw_img_dsc_init(&d);
    d.angle = static_cast<int16_t>(angle % 3600);
    d.pivot = pivot;
    d.zoom = LV_IMG_ZOOM_NONE;
    d.opa = LV_OPA_COVER;
    lv_area_t clip = a;
    if (d.angle != 0) {
        _lv_img_buf_get_transformed_area(&clip, static_cast<lv_coord_t>(img->header.w), static_cast<lv_coord_t>(img->header.h),
                                         d.angle, d.zoom, &pivot);
        lv_area_move(&clip, x, y);
    }
    lv_area_t c;
    if (!_lv_area_intersect(&c, &clip, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &c;
    lv_draw_img(ctx, &d, &a, img);
    ctx->clip_area = saved;
}

void draw(lv_event_t *e, lv_obj_t *obj, disc_t *s)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    const lv_img_dsc_t *body = pictures[BODY];
    if (!ctx || !body) return; // nothing to turn without the record
    lv_coord_t bx = static_cast<lv_coord_t>(obj->coords.x1 + (lv_obj_get_width(obj) - body->header.w) / 2);
    lv_coord_t by = static_cast<lv_coord_t>(obj->coords.y1 + (lv_obj_get_height(obj) - body->header.h) / 2);
    draw_picture(ctx, body, bx, by, s->spin,
                 {static_cast<lv_coord_t>(body->header.w / 2), static_cast<lv_coord_t>(body->header.h / 2)});
    if (const lv_img_dsc_t *mask = pictures[MASK])
        draw_picture(ctx, mask, static_cast<lv_coord_t>(obj->coords.x1 + (lv_obj_get_width(obj) - mask->header.w) / 2),
                     static_cast<lv_coord_t>(obj->coords.y1 + (lv_obj_get_height(obj) - mask->header.h) / 2), 0, {0, 0});
    if (const lv_img_dsc_t *arm = pictures[ARM])
        draw_picture(ctx, arm, static_cast<lv_coord_t>(bx + body->header.w / 2 + 42), static_cast<lv_coord_t>(by + 2), s->tonearm,
                     {89, 12});
}

void spin_cb(lv_timer_t *t)
{
    auto *obj = static_cast<lv_obj_t *>(t->user_data);
    disc_t *s = state(obj);
    if (!s) return;
    s->spin = (s->spin + 20) % 3600;
    if (s->spin == 0) s->spin = 1;
    lv_obj_invalidate(obj);
}

void arm_cb(void *var, int32_t v)
{
    auto *obj = static_cast<lv_obj_t *>(var);
    disc_t *s = state(obj);
    if (!s) return;
    s->tonearm = v;
    lv_obj_invalidate(obj);
    // Only a swing onto the record starts it: the swing back also begins
    // at 3600 and must not set the stopped record turning again.
    if (v == 3600 && s->playing) lv_timer_resume(s->timer);
}

void swing(lv_obj_t *obj, int32_t from, int32_t to)
{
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

void disc_event_cb(lv_event_t *e)
{
    lv_obj_t *obj = lv_event_get_target(e);
    disc_t *s = state(obj);
    if (!s) return;
    if (lv_event_get_code(e) == LV_EVENT_DRAW_MAIN) {
        draw(e, obj, s);
    } else if (lv_event_get_code(e) == LV_EVENT_DELETE) {
        lv_anim_del(obj, nullptr); // the arm's swing would outlive the disc
        lv_timer_del(s->timer);
        lv_mem_free(s);
        lv_obj_set_user_data(obj, nullptr);
    }
}

} // namespace

lv_img_dsc_t **disc_pictures(void) { return pictures; }

disc_t *disc_state(lv_obj_t *disc) { return state(disc); }

lv_obj_t *disc_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_create(parent);
    if (!obj) return nullptr;
    auto *s = static_cast<disc_t *>(lv_mem_alloc(sizeof(disc_t)));
    if (!s) {
        lv_obj_del(obj);
        return nullptr;
    }
    std::memset(s, 0, sizeof *s);
    lv_obj_set_size(obj, 96, 96);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    s->tonearm = 3400;
    s->timer = lv_timer_create(spin_cb, 80, obj);
    lv_timer_pause(s->timer);
    load_pictures();
    lv_obj_set_user_data(obj, s);
    lv_obj_add_event_cb(obj, disc_event_cb, LV_EVENT_ALL, nullptr);
    return obj;
}

void disc_play(lv_obj_t *disc)
{
    disc_t *s = state(disc);
    if (!s) return;
    s->playing = 1;
    swing(disc, 3400, 3600);
}

void disc_stop(lv_obj_t *disc)
{
    disc_t *s = state(disc);
    if (!s) return;
    s->playing = 0;
    lv_timer_pause(s->timer);
    swing(disc, 3600, 3400);
}
