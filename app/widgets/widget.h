// What every widget class of the program's own follows: creation with the
// class's own theme callback, the default-theme plain-object look, and the
// one-callback convention.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "base/ui.h"
#include "lvgl.h"

// The look LVGL's default theme gives a plain object, built once per class
// on that class's first object and kept for the run.
struct widget_theme_t {
    lv_style_t card;
    lv_style_t scrollbar;
    lv_style_t scrolled;
    bool built;
};

// Adds the class's three theme styles to obj, building them first when
// needed from the default display and obj's theme.
void widget_theme_apply(widget_theme_t *theme, lv_obj_t *obj);

// One theme callback per class, all with the same body.
#define WIDGET_THEME_CB(name) \
    void name##_theme_cb(lv_theme_t *, lv_obj_t *obj) \
    { \
        static widget_theme_t styles; \
        widget_theme_apply(&styles, obj); \
    }

// Creates an object of an own class under parent; while it is initialised
// the theme's apply step is theme_cb instead of the theme's own.
lv_obj_t *widget_create(const lv_obj_class_t *cls, lv_obj_t *parent, lv_theme_apply_cb_t theme_cb);

// Event callback of classes that only pass events to the base class.
void widget_event_base_only(const lv_obj_class_t *cls, lv_event_t *e);

// The function a widget call came from, for the class check's message
// (std::source_location is missing where clang 14 meets libstdc++ 12).
struct widget_at_t {
    const char *function;
    static constexpr widget_at_t current(const char *function = __builtin_FUNCTION()) { return {function}; }
    const char *function_name() const { return function; }
};

// A widget class's name, kept in its descriptor's user_data, for the class
// check's message.
#define WIDGET_CLASS_NAME(name) const_cast<char *>(name)
// The name of cls: its own, the toolkit's for the toolkit's classes, else
// "unnamed class".
const char *widget_class_name(const lv_obj_class_t *cls);

// Prints what was expected and what came, then aborts.
[[noreturn]] void widget_class_mismatch(const lv_obj_t *obj, const lv_obj_class_t *cls, widget_at_t at);

// obj's instance record of class cls (null for null). Debug builds abort on
// an object of another class, naming both classes and the caller, as the
// toolkit's widgets do; release builds do not check.
template <typename T> T *widget_state(const lv_obj_t *obj, const lv_obj_class_t *cls, widget_at_t at = widget_at_t::current())
{
#ifndef NDEBUG
    if (obj && !lv_obj_has_class(obj, cls)) widget_class_mismatch(obj, cls, at);
#else
    (void)cls;
    (void)at;
#endif
    return reinterpret_cast<T *>(const_cast<lv_obj_t *>(obj));
}

// What a widget with a callback reports: fn(widget, code, user).
typedef void (*widget_cb_t)(lv_obj_t *widget, uint8_t code, void *user);

// The start of the record of every widget class that carries a callback.
struct widget_cb_head_t {
    lv_obj_t obj;
    widget_cb_t cb;
    void *user;
};

// A callback-carrying record begins as widget_cb_head_t does.
#define WIDGET_CB_HEAD_CHECK(T) \
    static_assert(offsetof(T, cb) == offsetof(widget_cb_head_t, cb) && offsetof(T, user) == offsetof(widget_cb_head_t, user))

// The base class of the widgets that carry a callback (channel strip,
// compact strip, channel card, channel selector); the sends panel's takes
// other arguments and has a slot of its own.
extern const lv_obj_class_t widget_cb_class;

// Stores fn and user in a callback-carrying widget.
void widget_set_callback(lv_obj_t *widget, widget_cb_t fn, void *user, widget_at_t at = widget_at_t::current());
// Calls the widget's callback with code; nothing when none is set.
void widget_report(lv_obj_t *widget, uint8_t code, widget_at_t at = widget_at_t::current());

// Shows obj (clears HIDDEN) or hides it; nothing for null.
void widget_show(lv_obj_t *obj, bool on);

// Formats fmt with ap and hands the text to set (nothing when it comes out
// empty or fails); for the widgets' *_fmt setters.
void widget_set_text_v(lv_obj_t *obj, void (*set)(lv_obj_t *, const char *), const char *fmt, va_list ap);
