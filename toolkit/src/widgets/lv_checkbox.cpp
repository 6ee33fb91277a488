// Checkbox: the marker (INDICATOR, one line of text tall plus its padding)
// then, after the MAIN part's column gap, the text. A click toggles CHECKED.
#include "lv_widgets_private.h"

namespace {
// The default label is not owned: static_txt = 1 stops free_text from freeing it.
const char default_text[] = "Check box";

lv_checkbox_t *as_cb(lv_obj_t *obj) { return lv__as<lv_checkbox_t>(obj, &lv_checkbox_class); }

// Frees the text only when lv_checkbox_set_text allocated it, since static text belongs to the
// caller. txt is nulled either way, so the caller must set it next.
void free_text(lv_checkbox_t *cb)
{
    if (!cb->static_txt) lv_mem_free(cb->txt);
    cb->txt = nullptr;
}

void cb_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *cb = reinterpret_cast<lv_checkbox_t *>(obj);
    // static_txt = 1 marks this literal as not to be freed.
    cb->txt = const_cast<char *>(default_text);
    cb->static_txt = 1;
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_CHECKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);
}

void cb_destructor(const lv_obj_class_t *, lv_obj_t *obj) { free_text(reinterpret_cast<lv_checkbox_t *>(obj)); }

struct Layout {
    lv_area_t marker;
    lv_area_t text;
};

// The marker sits at the top-left inside the border and padding, as a square one line high, then
// grows by the INDICATOR padding. For example, line height 16 and indicator padding 3 on each side
// gives a 22x22 marker. The text starts after the marker plus the MAIN column gap. It is measured
// with unlimited width, so it never wraps.
Layout layout(lv_checkbox_t *cb)
{
    lv_obj_t *obj = &cb->obj;
    const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
    lv_coord_t line_h = lv_font_get_line_height(font);
    lv_coord_t bw = lv_obj_get_style_border_width(obj, LV_PART_MAIN);
    Layout l;
    l.marker.x1 = (lv_coord_t)(obj->coords.x1 + bw + lv_obj_get_style_pad_left(obj, LV_PART_MAIN));
    l.marker.y1 = (lv_coord_t)(obj->coords.y1 + bw + lv_obj_get_style_pad_top(obj, LV_PART_MAIN));
    l.marker.x2 = (lv_coord_t)(l.marker.x1 + line_h - 1);
    l.marker.y2 = (lv_coord_t)(l.marker.y1 + line_h - 1);
    // The marker grows by its padding to the right and downwards.
    l.marker.x2 += lv_obj_get_style_pad_left(obj, LV_PART_INDICATOR) + lv_obj_get_style_pad_right(obj, LV_PART_INDICATOR);
    l.marker.y2 += lv_obj_get_style_pad_top(obj, LV_PART_INDICATOR) + lv_obj_get_style_pad_bottom(obj, LV_PART_INDICATOR);

    lv_point_t ts;
    lv_txt_get_size(&ts, cb->txt, font, lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN),
                    lv_obj_get_style_text_line_space(obj, LV_PART_MAIN), LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    l.text.x1 = (lv_coord_t)(l.marker.x2 + 1 + lv_obj_get_style_pad_column(obj, LV_PART_MAIN));
    // Centres the first text line on the marker. A 22-high marker and a 16-high line give an
    // offset of 3.
    l.text.y1 = (lv_coord_t)(l.marker.y1 + (lv_area_get_height(&l.marker) - line_h) / 2);
    l.text.x2 = (lv_coord_t)(l.text.x1 + ts.x - 1);
    l.text.y2 = (lv_coord_t)(l.text.y1 + ts.y - 1);
    return l;
}

// The marker's picture: a symbol drawn as text in the marker's colours, or an image.
void draw_mark(lv_obj_t *obj, lv_draw_ctx_t *ctx, const void *src, const lv_area_t &m)
{
    // A symbol source is text in the INDICATOR font and colours. Any other source goes through the
    // image decoder.
    if (lv_img_src_get_type(src) == LV_IMG_SRC_SYMBOL) {
        lv_draw_label_dsc_t ld;
        lv_draw_label_dsc_init(&ld);
        lv_obj_init_draw_label_dsc(obj, LV_PART_INDICATOR, &ld);
        lv_point_t ts;
        // Measured so it can be centred in the marker. A symbol wider than the marker gets a
        // negative offset and overhangs evenly on both sides.
        lv_txt_get_size(&ts, static_cast<const char *>(src), ld.font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        lv_area_t a;
        a.x1 = (lv_coord_t)(m.x1 + (lv_area_get_width(&m) - ts.x) / 2);
        a.y1 = (lv_coord_t)(m.y1 + (lv_area_get_height(&m) - ts.y) / 2);
        a.x2 = (lv_coord_t)(a.x1 + ts.x - 1);
        a.y2 = (lv_coord_t)(a.y1 + ts.y - 1);
        lv_draw_label(ctx, &ld, &a, static_cast<const char *>(src), nullptr);
        return;
    }
    lv_img_header_t h;
    // An image the decoder cannot describe is skipped, leaving only the box.
    if (lv_img_decoder_get_info(src, &h) != LV_RES_OK) return;
    lv_draw_img_dsc_t id;
    lv_draw_img_dsc_init(&id);
    lv_area_t a;
    a.x1 = (lv_coord_t)(m.x1 + (lv_area_get_width(&m) - (lv_coord_t)h.w) / 2);
    a.y1 = (lv_coord_t)(m.y1 + (lv_area_get_height(&m) - (lv_coord_t)h.h) / 2);
    a.x2 = (lv_coord_t)(a.x1 + h.w - 1);
    a.y2 = (lv_coord_t)(a.y1 + h.h - 1);
    lv_draw_img(ctx, &id, &a, src);
}

void draw(lv_checkbox_t *cb, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &cb->obj;
    Layout l = layout(cb);
    lv_area_t m = l.marker;
    // The transform sizes enlarge the marker on each side only when drawing, not in layout or self
    // size. That is why REFR_EXT_DRAW_SIZE reports them.
    lv_coord_t tw = lv_obj_get_style_transform_width(obj, LV_PART_INDICATOR);
    lv_coord_t th = lv_obj_get_style_transform_height(obj, LV_PART_INDICATOR);
    m.x1 -= tw;
    m.x2 += tw;
    m.y1 -= th;
    m.y2 += th;

    lv_draw_rect_dsc_t rd;
    lv_draw_rect_dsc_init(&rd);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &rd);
    const void *mark = lv_obj_get_style_bg_img_src(obj, LV_PART_INDICATOR);
    rd.bg_img_src = nullptr; // drawn below, centred in the marker
    lv_draw_rect(ctx, &rd, &m);
    // Drawn after the box so it sits on top. Skipped when the mark's opacity is at most
    // LV_OPA_MIN.
    if (mark && lv_obj_get_style_bg_img_opa(obj, LV_PART_INDICATOR) > LV_OPA_MIN) draw_mark(obj, ctx, mark, m);

    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &ld);
    lv_draw_label(ctx, &ld, &l.text, cb->txt, nullptr);
}

void cb_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *cb = reinterpret_cast<lv_checkbox_t *>(obj);
    switch (lv_event_get_code(e)) {
    // Redraws on press and release, so that style tied to the pressed state shows.
    case LV_EVENT_PRESSED:
    case LV_EVENT_RELEASED:
        lv_obj_invalidate(obj);
        break;
    // Reports the width from the marker's left to the text's right, and the taller of marker and
    // text. The max with p's current values keeps any larger size already there.
    case LV_EVENT_GET_SELF_SIZE: {
        auto *p = static_cast<lv_point_t *>(lv_event_get_param(e));
        Layout l = layout(cb);
        lv_coord_t w = (lv_coord_t)(l.text.x2 - l.marker.x1 + 1);
        lv_coord_t h = LV_MAX(lv_area_get_height(&l.marker), lv_area_get_height(&l.text));
        p->x = LV_MAX(p->x, w);
        p->y = LV_MAX(p->y, h);
        break;
    }
    case LV_EVENT_REFR_EXT_DRAW_SIZE: {
        // The larger transform size, floored at 0, which is how far draw() extends the marker
        // beyond the object.
        lv_coord_t t = LV_MAX(lv_obj_get_style_transform_width(obj, LV_PART_INDICATOR),
                              lv_obj_get_style_transform_height(obj, LV_PART_INDICATOR));
        lv_event_set_ext_draw_size(e, LV_MAX(t, (lv_coord_t)0));
        break;
    }
    case LV_EVENT_DRAW_MAIN:
        draw(cb, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}

// New text changes the content-based size, so the size is refreshed before the redraw.
void text_changed(lv_checkbox_t *cb)
{
    lv_obj_refresh_self_size(&cb->obj);
    lv_obj_invalidate(&cb->obj);
}
} // namespace

const lv_obj_class_t lv_checkbox_class = {
    &lv_obj_class,
    cb_constructor,
    cb_destructor,
    nullptr,
    cb_event,
    LV_SIZE_CONTENT,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    sizeof(lv_checkbox_t),
};

lv_obj_t *lv_checkbox_create(lv_obj_t *parent) { return lv__widget_create(&lv_checkbox_class, parent); }

void lv_checkbox_set_text(lv_obj_t *obj, const char *txt)
{
    LV__ASSERT_OBJ(obj, &lv_checkbox_class);
    lv_checkbox_t *cb = as_cb(obj);
    if (!cb) return;
    if (!txt) txt = "";
    // The copy includes the terminator, and null is taken as empty.
    size_t n = strlen(txt) + 1;
    auto *copy = static_cast<char *>(lv_mem_alloc(n));
    if (!copy) return; // keep the old text rather than show none
    memcpy(copy, txt, n);
    // The old text is freed only after the copy succeeded. The copy also comes first in case txt
    // points into the old text.
    free_text(cb);
    cb->txt = copy;
    cb->static_txt = 0;
    text_changed(cb);
}

void lv_checkbox_set_text_static(lv_obj_t *obj, const char *txt)
{
    LV__ASSERT_OBJ(obj, &lv_checkbox_class);
    lv_checkbox_t *cb = as_cb(obj);
    if (!cb) return;
    free_text(cb);
    // The caller's string is used directly and must outlive its use by this checkbox.
    cb->txt = const_cast<char *>(txt ? txt : "");
    cb->static_txt = 1;
    text_changed(cb);
}

const char *lv_checkbox_get_text(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_checkbox_class);
    const auto *cb = lv__as<lv_checkbox_t>(obj, &lv_checkbox_class);
    // Returns an empty string when obj is not a checkbox.
    return cb ? cb->txt : "";
}
