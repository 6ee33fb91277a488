// Image: a picture from a descriptor, a file or a symbol, sized to it, with
// its own rotation and zoom about a pivot.
#include "lv_widgets_private.h"

namespace {
// Holds one picture source per widget: either a descriptor the caller owns, or a heap copy of a
// path or symbol string. It reports the picture's size as the widget's content size.
// lv_img_set_src measures the source, stores its width, height and colour format, and resets the
// pivot to the centre. final_angle and final_zoom combine the widget's own rotation and zoom with
// the main-part transform styles, and the event handler uses them both to widen the extra draw
// area and to draw. Untransformed non-symbol pictures are tiled over the content box and shifted
// by the offset, while symbols are drawn as text.
lv_img_t *img(lv_obj_t *o) { return reinterpret_cast<lv_img_t *>(o); }

void img_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_img_t *i = img(obj);
    i->src = nullptr;
    i->src_type = LV_IMG_SRC_UNKNOWN;
    i->zoom = LV_IMG_ZOOM_NONE;
    i->antialias = 1;
    i->pivot = {0, 0};
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_ADV_HITTEST);
}

// Only paths and symbols are allocated by lv_img_set_src, so a descriptor is never freed here; the
// fields are reset either way, so a second call does nothing more.
void free_src(lv_img_t *i)
{
    if (i->src_type == LV_IMG_SRC_FILE || i->src_type == LV_IMG_SRC_SYMBOL) lv_mem_free(const_cast<void *>(i->src));
    i->src = nullptr;
    i->src_type = LV_IMG_SRC_UNKNOWN;
}

void img_destructor(const lv_obj_class_t *, lv_obj_t *obj) { free_src(img(obj)); }

// Adds the style's transform angle to the widget's own and wraps past 3600, e.g. 3000 + 900 gives
// 300.
int16_t final_angle(lv_obj_t *obj)
{
    return (int16_t)((img(obj)->angle + lv_obj_get_style_transform_angle(obj, LV_PART_MAIN)) % 3600);
}
// Multiplies in 32 bits and shifts by 8, so a style zoom of 256 leaves the widget's zoom as it is,
// e.g. 512 with a style of 512 gives 1024.
uint16_t final_zoom(lv_obj_t *obj)
{
    return (uint16_t)((uint32_t)img(obj)->zoom * (uint32_t)lv_obj_get_style_transform_zoom(obj, LV_PART_MAIN) >> 8);
}
// The picture's centre until set otherwise; (0, 0) is the top-left corner.
lv_point_t pivot_of(lv_obj_t *obj) { return img(obj)->pivot; }

// The picture repeats over the content box; the offset shifts the pattern.
void draw_tiled(lv_draw_ctx_t *ctx, const lv_draw_img_dsc_t *d, const lv_area_t &c, const lv_img_t *i)
{
    lv_area_t clip;
    // Nothing is drawn when the content box lies outside the current clip; otherwise the clip is
    // narrowed to the box for the tiles and restored at the end.
    if (!_lv_area_intersect(&clip, ctx->clip_area, &c)) return;
    const lv_area_t *old = ctx->clip_area;
    ctx->clip_area = &clip;
    // Folds the offset into 0..w-1 even when it is negative, e.g. w 100 and offset.x -30: -30 %
    // 100 is -30, plus 100 gives 70.
    int32_t ox = ((i->offset.x % i->w) + i->w) % i->w, oy = ((i->offset.y % i->h) + i->h) % i->h;
    // A non-zero remainder starts one tile earlier so the box's left and top edges are covered:
    // with 70 the first tile starts at c.x1 - 30.
    int32_t x0 = c.x1 + ox - (ox ? i->w : 0), y0 = c.y1 + oy - (oy ? i->h : 0);
    for (int32_t y = y0; y <= clip.y2; y += i->h) {
        // Rows and columns that end before the clip are skipped without drawing.
        if (y + i->h <= clip.y1) continue;
        for (int32_t x = x0; x <= clip.x2; x += i->w) {
            if (x + i->w <= clip.x1) continue;
            lv_area_t a = {(lv_coord_t)x, (lv_coord_t)y, (lv_coord_t)(x + i->w - 1), (lv_coord_t)(y + i->h - 1)};
            lv_draw_img(ctx, d, &a, i->src);
        }
    }
    ctx->clip_area = old;
}

void img_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    lv_event_code_t code = lv_event_get_code(e);
    lv_obj_t *obj = lv_event_get_target(e);
    lv_img_t *i = img(obj);
    // This event is answered and returned before the base handler runs, so the base class never
    // processes it.
    if (code == LV_EVENT_HIT_TEST) {
        // Clicks land anywhere on the object, as in a plain object.
        auto *info = lv_event_get_hit_test_info(e);
        lv_area_t a;
        lv_obj_get_click_area(obj, &a);
        info->res = _lv_area_is_point_on(&a, info->point, 0);
        return;
    }
    // Stops when the base handler does not return LV_RES_OK.
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    switch (code) {
    case LV_EVENT_GET_SELF_SIZE: {
        auto *p = static_cast<lv_point_t *>(lv_event_get_param(e));
        // Only grows the size proposed by earlier handlers, up to the picture's size.
        p->x = LV_MAX(p->x, i->w);
        p->y = LV_MAX(p->y, i->h);
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        int16_t ang = final_angle(obj);
        uint16_t zm = final_zoom(obj);
        if (ang || zm != LV_IMG_ZOOM_NONE) {
            lv_area_t t;
            lv_point_t pv = pivot_of(obj);
            _lv_img_buf_get_transformed_area(&t, i->w, i->h, ang, zm, &pv);
            // The overhang is the farthest the transformed area reaches past any picture edge,
            // e.g. t.x1 = -12 with all other sides inside gives 12; it is clamped to 0 when the
            // transformed area fits.
            lv_coord_t ext = (lv_coord_t)LV_MAX(LV_MAX(-t.x1, -t.y1), LV_MAX(t.x2 - i->w + 1, t.y2 - i->h + 1));
            lv_event_set_ext_draw_size(e, LV_MAX(ext, 0));
        }
        break;
    }
    case LV_EVENT_STYLE_CHANGED:
        // Style transforms feed final_angle and final_zoom, so any style change may change the
        // overhang.
        lv_obj_refresh_ext_draw_size(obj);
        break;
    case LV_EVENT_DRAW_MAIN: {
        // A missing source, or a zero size from an unknown source or a failed decoder query, draws
        // nothing; this also keeps the modulo in draw_tiled from using a zero size.
        if (!i->src || i->w == 0 || i->h == 0) break;
        lv_draw_img_dsc_t d;
        lv_draw_img_dsc_init(&d);
        lv_obj_init_draw_img_dsc(obj, LV_PART_MAIN, &d);
        d.angle = final_angle(obj);
        d.zoom = final_zoom(obj);
        d.pivot = pivot_of(obj);
        d.antialias = i->antialias;
        lv_area_t c;
        lv_obj_get_content_coords(obj, &c);
        // One picture-sized area at the content box's top-left, shifted by the offset.
        lv_area_t a = {(lv_coord_t)(c.x1 + i->offset.x), (lv_coord_t)(c.y1 + i->offset.y),
                       (lv_coord_t)(c.x1 + i->offset.x + i->w - 1), (lv_coord_t)(c.y1 + i->offset.y + i->h - 1)};
        lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
        // Symbols take the label path with the text style; transformed pictures are drawn once at
        // the offset area, and only untransformed ones are tiled.
        if (i->src_type == LV_IMG_SRC_SYMBOL) {
            lv_draw_label_dsc_t ld;
            lv_draw_label_dsc_init(&ld);
            lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &ld);
            lv_draw_label(ctx, &ld, &a, (const char *)i->src, nullptr);
        } else if (d.angle || d.zoom != LV_IMG_ZOOM_NONE) {
            lv_draw_img(ctx, &d, &a, i->src);
        } else {
            draw_tiled(ctx, &d, c, i);
        }
        break;
    }
    default:
        break;
    }
}
} // namespace

// Both default sizes are LV_SIZE_CONTENT, so the size reported in LV_EVENT_GET_SELF_SIZE decides
// the widget's size.
const lv_obj_class_t lv_img_class = {
    &lv_obj_class,
    img_constructor,
    img_destructor,
    nullptr,
    img_event,
    LV_SIZE_CONTENT,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_FALSE,
    sizeof(lv_img_t),
};

lv_obj_t *lv_img_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_img_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_img_set_src(lv_obj_t *obj, const void *src)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    lv_img_t *i = img(obj);
    // Invalidates the old area before the size changes, and again at the end for the new one.
    lv_obj_invalidate(obj);
    lv_img_src_t t = lv_img_src_get_type(src);
    // An unrecognised source clears the old one and shrinks the content size to zero.
    if (t == LV_IMG_SRC_UNKNOWN) {
        free_src(i);
        i->w = i->h = 0;
        lv_obj_refresh_self_size(obj);
        return;
    }
    lv_img_header_t h;
    if (t == LV_IMG_SRC_SYMBOL) {
        lv_point_t sz;
        // Symbols are measured as text in the main font, with no spacing and an unlimited width.
        lv_txt_get_size(&sz, (const char *)src, lv_obj_get_style_text_font(obj, LV_PART_MAIN), 0, 0, LV_COORD_MAX,
                        LV_TEXT_FLAG_NONE);
        memset(&h, 0, sizeof(h));
        h.w = (uint32_t)sz.x;
        h.h = (uint32_t)sz.y;
    } else if (lv_img_decoder_get_info(src, &h) != LV_RES_OK) {
        memset(&h, 0, sizeof(h));
    }
    if (t == LV_IMG_SRC_VARIABLE) {
        // Setting the same descriptor again keeps it; a different one releases any previously
        // copied string.
        if (i->src != src) free_src(i);
        i->src = src;
    } else {
        // Paths and symbols are copied: callers reuse their buffers.
        size_t n = strlen((const char *)src) + 1;
        auto *copy = (char *)lv_mem_alloc(n);
        // On allocation failure the previous source stays in place.
        if (!copy) return;
        memcpy(copy, src, n);
        // The old source is freed only after copying, so passing the widget's own stored string
        // still works.
        free_src(i);
        i->src = copy;
    }
    i->src_type = t;
    i->cf = h.cf;
    i->w = (lv_coord_t)h.w;
    i->h = (lv_coord_t)h.h;
    // Every new source resets the pivot to its centre, e.g. 51 by 30 gives (25, 15).
    i->pivot = {(lv_coord_t)(h.w / 2), (lv_coord_t)(h.h / 2)};
    lv_obj_refresh_self_size(obj);
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_invalidate(obj);
}

namespace {
// Invalidating before and after the extra draw size refresh redraws both the old and the new
// overhang areas.
void transform_changed(lv_obj_t *obj)
{
    lv_obj_invalidate(obj);
    lv_obj_refresh_ext_draw_size(obj);
    lv_obj_invalidate(obj);
}
} // namespace

void lv_img_set_angle(lv_obj_t *obj, int16_t angle)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    // Folds negative and large angles into 0..3599, e.g. -900 becomes 2700; an unchanged angle
    // returns without a redraw.
    angle = (int16_t)(((angle % 3600) + 3600) % 3600);
    if (img(obj)->angle == angle) return;
    lv_obj_invalidate(obj);
    img(obj)->angle = (uint16_t)angle;
    transform_changed(obj);
}
void lv_img_set_pivot(lv_obj_t *obj, lv_coord_t x, lv_coord_t y)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    lv_obj_invalidate(obj);
    img(obj)->pivot = {x, y};
    transform_changed(obj);
}
void lv_img_set_zoom(lv_obj_t *obj, uint16_t zoom)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    if (zoom == 0) zoom = 1;
    lv_obj_invalidate(obj);
    img(obj)->zoom = zoom;
    transform_changed(obj);
}
void lv_img_set_offset_x(lv_obj_t *obj, lv_coord_t x)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    // The extra draw size does not depend on the offset, so only a redraw is requested.
    img(obj)->offset.x = x;
    lv_obj_invalidate(obj);
}
void lv_img_set_offset_y(lv_obj_t *obj, lv_coord_t y)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    img(obj)->offset.y = y;
    lv_obj_invalidate(obj);
}
void lv_img_set_antialias(lv_obj_t *obj, bool aa)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    img(obj)->antialias = aa;
    lv_obj_invalidate(obj);
}
// For a path or symbol this is the widget's own copy, not the caller's pointer.
const void *lv_img_get_src(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    return img(obj)->src;
}
uint16_t lv_img_get_angle(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    // Returns the widget's own angle, without the style angle that drawing adds.
    return img(obj)->angle;
}
void lv_img_get_pivot(lv_obj_t *obj, lv_point_t *p)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    *p = pivot_of(obj);
}
uint16_t lv_img_get_zoom(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_img_class);
    // Returns the widget's own zoom, without the style zoom that drawing multiplies in.
    return img(obj)->zoom;
}
