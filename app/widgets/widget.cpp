/*
 * Holds what the program's widget classes share: theme styles built once per class and cached,
 * creation that runs a class's own theme callback during initialisation, and the class check with
 * a named failure message. It also provides the single callback slot, show and hide, and
 * printf-style text setting. widget_state guards every record access, and widget_report reads the
 * slot that widget_set_callback fills.
 */
#include "widgets/widget.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/log.h"

namespace {

enum size_class_t { SIZE_SMALL, SIZE_MEDIUM, SIZE_LARGE };

// Scales a size given at 160 dpi to dpi, rounding to nearest and never below 1; for example, 8 at
// 130 dpi gives (1040 + 80) / 160 = 7.
lv_coord_t dpx(lv_coord_t n, lv_coord_t dpi)
{
    lv_coord_t v = static_cast<lv_coord_t>((n * dpi + 80) / 160);
    return v < 1 ? 1 : v;
}

void build_styles(widget_theme_t *t, const lv_theme_t *th)
{
    lv_disp_t *disp = lv_disp_get_default();
    lv_coord_t hor = disp ? lv_disp_get_hor_res(disp) : 0;
    // The dpi comes from the theme's display, else the default display, else LV_DPI_DEF.
    lv_coord_t dpi = (th && th->disp) ? lv_disp_get_dpi(th->disp) : disp ? lv_disp_get_dpi(disp) : LV_DPI_DEF;
    // The size class follows the default display's width: 1280 gives SIZE_LARGE, so padding 24 and
    // gap 14 before scaling, and no display counts as width 0, which is SIZE_SMALL.
    size_class_t size = hor <= 320 ? SIZE_SMALL : hor < 720 ? SIZE_MEDIUM : SIZE_LARGE;
    // Bit 0 of the theme's flags selects the dark colours.
    bool dark = th && (th->flags & 1);

    lv_color_t text = dark ? lv_palette_lighten(LV_PALETTE_GREY, 5) : lv_palette_darken(LV_PALETTE_GREY, 4);
    lv_color_t card = dark ? ui_rgb565(0x2946) : ui_rgb565(0xFFFF);
    lv_color_t grey = dark ? ui_rgb565(0x2986) : lv_palette_lighten(LV_PALETTE_GREY, 2);
    static const lv_coord_t pad[] = {16, 20, 24};
    static const lv_coord_t gap[] = {10, 12, 14};

    lv_style_init(&t->card);
    lv_style_set_radius(&t->card, dpx(size == SIZE_LARGE ? 12 : 8, dpi));
    lv_style_set_bg_opa(&t->card, LV_OPA_COVER);
    lv_style_set_bg_color(&t->card, card);
    lv_style_set_border_color(&t->card, grey);
    lv_style_set_border_width(&t->card, dpx(2, dpi));
    lv_style_set_border_post(&t->card, true);
    lv_style_set_text_color(&t->card, text);
    lv_style_set_pad_all(&t->card, dpx(pad[size], dpi));
    lv_style_set_pad_row(&t->card, dpx(gap[size], dpi));
    lv_style_set_pad_column(&t->card, dpx(gap[size], dpi));
    lv_style_set_line_color(&t->card, lv_palette_main(LV_PALETTE_GREY));
    lv_style_set_line_width(&t->card, dpx(1, dpi));

    lv_style_init(&t->scrollbar);
    lv_style_set_bg_color(&t->scrollbar, dark ? lv_palette_darken(LV_PALETTE_GREY, 2) : lv_palette_main(LV_PALETTE_GREY));
    lv_style_set_radius(&t->scrollbar, LV_RADIUS_CIRCLE);
    lv_style_set_pad_all(&t->scrollbar, dpx(7, dpi));
    lv_style_set_width(&t->scrollbar, dpx(5, dpi));
    lv_style_set_bg_opa(&t->scrollbar, LV_OPA_40);

    lv_style_init(&t->scrolled);
    lv_style_set_bg_opa(&t->scrolled, LV_OPA_COVER);
    // Set last, so each widget_theme_t builds its styles only once.
    t->built = true;
}

} // namespace

void widget_theme_apply(widget_theme_t *theme, lv_obj_t *obj)
{
    // The first object of a class builds the styles from its own theme, and later objects reuse
    // them unchanged.
    if (!theme->built) build_styles(theme, lv_theme_get_from_obj(obj));
    lv_obj_add_style(obj, &theme->card, LV_PART_MAIN);
    lv_obj_add_style(obj, &theme->scrollbar, LV_PART_SCROLLBAR);
    // This style applies to the scrollbar only while the object is scrolled.
    lv_obj_add_style(obj, &theme->scrolled, static_cast<lv_style_selector_t>(LV_PART_SCROLLBAR) | LV_STATE_SCROLLED);
}

lv_obj_t *widget_create(const lv_obj_class_t *cls, lv_obj_t *parent, lv_theme_apply_cb_t theme_cb)
{
    lv_obj_t *obj = lv_obj_class_create_obj(cls, parent);
    if (!obj) return nullptr;
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    // Without a theme, the object is initialised normally and no theme callback runs.
    if (!th) {
        lv_obj_class_init_obj(obj);
        return obj;
    }
    // lv_obj_class_init_obj applies the theme during initialisation, so apply_cb is swapped for
    // the class's callback and restored afterwards so that other objects get the theme's own.
    lv_theme_apply_cb_t own = th->apply_cb;
    th->apply_cb = theme_cb;
    lv_obj_class_init_obj(obj);
    th->apply_cb = own;
    return obj;
}

void widget_event_base_only(const lv_obj_class_t *cls, lv_event_t *e) { lv_obj_event_base(cls, e); }

const lv_obj_class_t widget_cb_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("widget_cb"),
    .instance_size = sizeof(widget_cb_head_t),
};

const char *widget_class_name(const lv_obj_class_t *cls)
{
    struct named_t {
        const lv_obj_class_t *cls;
        const char *name;
    };
    static const named_t k_toolkit[] = {
        {&lv_obj_class, "lv_obj"},           {&lv_label_class, "lv_label"},       {&lv_btn_class, "lv_btn"},
        {&lv_img_class, "lv_img"},           {&lv_bar_class, "lv_bar"},           {&lv_slider_class, "lv_slider"},
        {&lv_arc_class, "lv_arc"},           {&lv_line_class, "lv_line"},         {&lv_switch_class, "lv_switch"},
        {&lv_checkbox_class, "lv_checkbox"}, {&lv_dropdown_class, "lv_dropdown"}, {&lv_list_class, "lv_list"},
    };
    if (!cls) return "no class";
    // A name kept in user_data wins over the toolkit table.
    if (cls->user_data) return static_cast<const char *>(cls->user_data);
    for (const named_t &n : k_toolkit)
        if (n.cls == cls) return n.name;
    return "unnamed class";
}

void widget_class_mismatch(const lv_obj_t *obj, const lv_obj_class_t *cls, widget_at_t at)
{
    log_print(LOG_ERROR, "%s: expected a %s, got a %s", at.function_name(), widget_class_name(cls),
              widget_class_name(obj ? lv_obj_get_class(obj) : nullptr));
    // Never returns, so callers of widget_state carry on only with a matching class.
    std::abort();
}

void widget_set_callback(lv_obj_t *widget, widget_cb_t fn, void *user, widget_at_t at)
{
    // A null widget is ignored.
    if (!widget) return;
    widget_cb_head_t *h = widget_state<widget_cb_head_t>(widget, &widget_cb_class, at);
    h->cb = fn;
    h->user = user;
}

void widget_report(lv_obj_t *widget, uint8_t code, widget_at_t at)
{
    widget_cb_head_t *h = widget_state<widget_cb_head_t>(widget, &widget_cb_class, at);
    // With no callback stored, nothing happens.
    if (h->cb) h->cb(widget, code, h->user);
}

void widget_show(lv_obj_t *obj, bool on)
{
    if (!obj) return;
    if (on)
        lv_obj_clear_flag(obj, LV_OBJ_FLAG_HIDDEN);
    else
        lv_obj_add_flag(obj, LV_OBJ_FLAG_HIDDEN);
}

void widget_set_text_v(lv_obj_t *obj, void (*set)(lv_obj_t *, const char *), const char *fmt, va_list ap)
{
    va_list ap2;
    // The first vsnprintf uses up ap, so the second one formats from this copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    // An empty result (0) or a failure (negative) never reaches set.
    if (n > 0) {
        // One more byte is needed for the terminating null.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, ap2);
        set(obj, buf.data());
    }
    va_end(ap2);
}
