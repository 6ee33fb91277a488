// Label: text sized to its content, wrapped at a fixed width.
#include <cstdio>

#include "lv_widgets_private.h"

namespace {
// Keeps the label's text either as a heap copy it owns or, after lv_label_set_text_static, as a
// caller's pointer, and static_txt tells the destructor and the setters whether to free it. Each
// text and long-mode setter that succeeds finishes with text_changed, which refreshes the self
// size, the long-mode state and the drawn area. The self size is the text measured with the
// main-part font and spacing, wrapped at the content width unless the expand text flag is set.
// Drawing is handed to lv__label_long_draw within the content box. New labels start in wrap mode
// with the text "Text".
void label_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    l->long_mode = LV_LABEL_LONG_WRAP;
    l->text = nullptr;
    lv_label_set_text(obj, "Text");
}

void label_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    // A static text belongs to the caller and is left alone.
    if (!l->static_txt) lv_mem_free(l->text);
    l->text = nullptr;
}

lv_coord_t wrap_width(lv_obj_t *obj)
{
    // With the expand flag the text is measured at unlimited width, so it never wraps.
    if (lv__label_text_flag(obj) & LV_TEXT_FLAG_EXPAND) return LV_COORD_MAX;
    return lv_obj_get_content_width(obj);
}

void label_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_STYLE_CHANGED:
        lv_obj_refresh_self_size(obj);
        break;
    case LV_EVENT_SIZE_CHANGED:
        // A new width re-wraps the text and so may change the height.
        if (lv_obj_get_style_width(obj, LV_PART_MAIN) != LV_SIZE_CONTENT) lv_obj_refresh_self_size(obj);
        // The long-mode state is refreshed on every size change, including for content-sized
        // widths.
        lv__label_long_refresh(obj);
        break;
    case LV_EVENT_GET_SELF_SIZE: {
        auto *p = static_cast<lv_point_t *>(lv_event_get_param(e));
        lv_point_t sz;
        const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        // A null text is measured as an empty string.
        lv_txt_get_size(&sz, l->text ? l->text : "", font, lv_obj_get_style_text_letter_space(obj, LV_PART_MAIN),
                        lv_obj_get_style_text_line_space(obj, LV_PART_MAIN), wrap_width(obj), LV_TEXT_FLAG_NONE);
        // Only grows the size proposed by earlier handlers.
        p->x = LV_MAX(p->x, sz.x);
        p->y = LV_MAX(p->y, sz.y);
        break;
    }
    case LV_EVENT_DRAW_MAIN: {
        // A null text draws nothing.
        if (!l->text) break;
        lv_draw_label_dsc_t d;
        lv_draw_label_dsc_init(&d);
        lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &d);
        lv_area_t a;
        lv_obj_get_content_coords(obj, &a);
        lv__label_long_draw(obj, lv_event_get_draw_ctx(e), &d, &a);
        break;
    }
    default:
        break;
    }
}

// Shared by every text and long-mode change, so the size, the long-mode state and the redraw are
// updated together.
void text_changed(lv_obj_t *obj)
{
    lv_obj_refresh_self_size(obj);
    lv__label_long_refresh(obj);
    lv_obj_invalidate(obj);
}
} // namespace

const lv_obj_class_t lv_label_class = {
    &lv_obj_class,
    label_constructor,
    label_destructor,
    nullptr,
    label_event,
    LV_SIZE_CONTENT,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_FALSE,
    sizeof(lv_label_t),
};

lv_obj_t *lv_label_create(lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(&lv_label_class, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}

void lv_label_set_text(lv_obj_t *obj, const char *text)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    // A null text keeps the current text and only lays it out again.
    if (text == nullptr) {
        text_changed(obj);
        return;
    }
    // Passing the label's own buffer keeps it and lays it out again.
    if (text == l->text) {
        text_changed(obj);
        return;
    }
    size_t n = strlen(text) + 1;
    auto *copy = (char *)lv_mem_alloc(n);
    // On allocation failure the old text stays and nothing is refreshed.
    if (!copy) return;
    memcpy(copy, text, n);
    // The old text is freed only after copying, so a pointer into the current buffer is still
    // copied correctly.
    if (!l->static_txt) lv_mem_free(l->text);
    l->text = copy;
    l->static_txt = 0;
    text_changed(obj);
}

void lv_label_set_text_fmt(lv_obj_t *obj, const char *fmt, ...)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The first vsnprintf consumes ap, so a copy is kept for the second pass.
    va_copy(ap2, ap);
    // Measures only; n excludes the terminator, e.g. "%d" with 42 gives 2 and a 3-byte buffer.
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    // A formatting error leaves the text unchanged.
    if (n < 0) {
        va_end(ap2);
        return;
    }
    auto *buf = (char *)lv_mem_alloc((size_t)n + 1);
    if (!buf) {
        va_end(ap2);
        return;
    }
    vsnprintf(buf, (size_t)n + 1, fmt, ap2);
    va_end(ap2);
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    if (!l->static_txt) lv_mem_free(l->text);
    l->text = buf;
    l->static_txt = 0;
    text_changed(obj);
}

void lv_label_set_text_static(lv_obj_t *obj, const char *text)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    auto *l = reinterpret_cast<lv_label_t *>(obj);
    if (!l->static_txt) lv_mem_free(l->text);
    // The pointer is stored without copying, so the caller's text must outlive the label or be
    // replaced first.
    l->text = const_cast<char *>(text);
    l->static_txt = 1;
    text_changed(obj);
}

void lv_label_set_long_mode(lv_obj_t *obj, lv_label_long_mode_t m)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    reinterpret_cast<lv_label_t *>(obj)->long_mode = m;
    // Goes through text_changed because the mode affects layout and drawing.
    text_changed(obj);
}

void lv_label_set_recolor(lv_obj_t *obj, bool en)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    reinterpret_cast<lv_label_t *>(obj)->recolor = en;
}
char *lv_label_get_text(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    // For an owned text this buffer is freed by the next text setter or by the destructor.
    return reinterpret_cast<const lv_label_t *>(obj)->text;
}
lv_label_long_mode_t lv_label_get_long_mode(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_label_class);
    return reinterpret_cast<const lv_label_t *>(obj)->long_mode;
}
