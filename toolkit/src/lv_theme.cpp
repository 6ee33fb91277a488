// Themes and the default theme: the look LVGL 8.3's default theme gives the
// screen and plain objects; widget classes register their own looks.
#include <vector>

#include "lv_theme_private.h"

namespace {
// Pairs a widget class with the function that adds its theme styles. The list is built on first
// use, so it exists whichever module registers first.
struct ClassLook {
    const lv_obj_class_t *cls;
    lv__theme_class_apply_t apply;
};
std::vector<ClassLook> &looks()
{
    static std::vector<ClassLook> v;
    return v;
}

// One default theme and one set of shared styles serve every display. inited tells whether the
// styles have been initialised.
lv_theme_t theme_default;
lv__theme_styles_t styles;
bool inited;

void styles_reset()
{
    for (lv_style_t *s : {&styles.scr, &styles.card, &styles.scrollbar, &styles.scrolled, &styles.transp}) lv_style_reset(s);
}

// All five styles are reset and rebuilt from the theme's display and flags. For example, a display
// 480 wide is medium, so cards get padding dpx(20) and a gap of dpx(12).
void build_styles(lv_theme_t *th)
{
    styles_reset();
    bool dark = lv__theme_is_dark(th);
    lv__theme_size_t sz = lv__theme_size_class(th);
    auto dpx = [th](lv_coord_t n) { return lv__theme_dpx(th, n); };
    lv_color_t text = dark ? lv_palette_lighten(LV_PALETTE_GREY, 5) : lv_palette_darken(LV_PALETTE_GREY, 4);
    lv_color_t card = dark ? lv_color_t{.full = 0x2946} : lv_color_white();
    lv_color_t grey = dark ? lv_color_t{.full = 0x2986} : lv_palette_lighten(LV_PALETTE_GREY, 2);
    lv_color_t scr = dark ? lv_color_hex(0x15171A) : lv_palette_lighten(LV_PALETTE_GREY, 4);

    lv_style_set_bg_opa(&styles.scr, LV_OPA_COVER);
    lv_style_set_bg_color(&styles.scr, scr);
    lv_style_set_text_color(&styles.scr, text);
    lv_style_set_text_font(&styles.scr, th->font_normal);
    lv_coord_t gap_small = sz == LV__THEME_LARGE ? dpx(14) : sz == LV__THEME_MEDIUM ? dpx(12) : dpx(10);
    lv_style_set_pad_row(&styles.scr, gap_small);
    lv_style_set_pad_column(&styles.scr, gap_small);

    lv_style_set_radius(&styles.card, sz == LV__THEME_LARGE ? dpx(12) : dpx(8));
    lv_style_set_bg_opa(&styles.card, LV_OPA_COVER);
    lv_style_set_bg_color(&styles.card, card);
    lv_style_set_border_color(&styles.card, grey);
    lv_style_set_border_width(&styles.card, dpx(2));
    lv_style_set_border_post(&styles.card, true);
    lv_style_set_text_color(&styles.card, text);
    lv_coord_t pad = sz == LV__THEME_LARGE ? dpx(24) : sz == LV__THEME_MEDIUM ? dpx(20) : dpx(16);
    lv_coord_t gap = sz == LV__THEME_LARGE ? dpx(14) : sz == LV__THEME_MEDIUM ? dpx(12) : dpx(10);
    lv_style_set_pad_all(&styles.card, pad);
    lv_style_set_pad_gap(&styles.card, gap);
    lv_style_set_line_color(&styles.card, lv_palette_main(LV_PALETTE_GREY));
    lv_style_set_line_width(&styles.card, dpx(1));

    lv_style_set_bg_color(&styles.scrollbar, dark ? lv_palette_darken(LV_PALETTE_GREY, 2) : lv_palette_main(LV_PALETTE_GREY));
    lv_style_set_radius(&styles.scrollbar, LV_RADIUS_CIRCLE);
    lv_style_set_pad_all(&styles.scrollbar, dpx(7));
    lv_style_set_width(&styles.scrollbar, dpx(5));
    lv_style_set_bg_opa(&styles.scrollbar, LV_OPA_40);

    lv_style_set_bg_opa(&styles.scrolled, LV_OPA_COVER);

    lv_style_set_bg_opa(&styles.transp, LV_OPA_TRANSP);
    lv_style_set_border_width(&styles.transp, 0);
}

void default_apply(lv_theme_t *th, lv_obj_t *obj)
{
    // A parentless object is a screen and gets the screen look.
    if (!obj->parent) {
        lv_obj_add_style(obj, &styles.scr, 0);
        lv_obj_add_style(obj, &styles.scrollbar, LV_PART_SCROLLBAR);
        return;
    }
    // Only objects of exactly the base class get the card look. Other classes are matched exactly
    // against the registered looks, and an unmatched class gets no style.
    if (lv_obj_check_type(obj, &lv_obj_class)) {
        lv_obj_add_style(obj, &styles.card, 0);
        lv_obj_add_style(obj, &styles.scrollbar, LV_PART_SCROLLBAR);
        lv_obj_add_style(obj, &styles.scrolled, LV_PART_SCROLLBAR | LV_STATE_SCROLLED);
        return;
    }
    for (const ClassLook &l : looks())
        if (l.cls == obj->class_p) {
            l.apply(th, obj);
            return;
        }
}

void apply_chain(lv_theme_t *th, lv_obj_t *obj)
{
    // The parent theme applies first. Styles added later are found first at equal state, so the
    // child theme's styles win.
    if (th->parent) apply_chain(th->parent, obj);
    if (th->apply_cb) th->apply_cb(th, obj);
}
} // namespace

void lv__theme_register_class(const lv_obj_class_t *cls, lv__theme_class_apply_t apply)
{
    // Registering a class a second time replaces its apply function.
    for (ClassLook &l : looks())
        if (l.cls == cls) {
            l.apply = apply;
            return;
        }
    looks().push_back({cls, apply});
}

lv__theme_size_t lv__theme_size_class(const lv_theme_t *th)
{
    lv_coord_t w = lv_disp_get_hor_res(th->disp);
    // Up to 320 pixels wide is small, 321 to 719 is medium, and 720 or more is large.
    return w <= 320 ? LV__THEME_SMALL : w < 720 ? LV__THEME_MEDIUM : LV__THEME_LARGE;
}
lv_coord_t lv__theme_dpx(const lv_theme_t *th, lv_coord_t n) { return lv_disp_dpx(th->disp, n); }
// Bit 0 of flags is the dark mode chosen in lv_theme_default_init.
bool lv__theme_is_dark(const lv_theme_t *th) { return th->flags & 1; }
lv__theme_styles_t *lv__theme_styles() { return &styles; }

lv_theme_t *lv_theme_default_init(lv_disp_t *disp, lv_color_t primary, lv_color_t secondary, bool dark, const lv_font_t *font)
{
    // Styles are initialised only on the first call. Later calls reset them in build_styles and
    // fill them again.
    if (!inited) {
        for (lv_style_t *s : {&styles.scr, &styles.card, &styles.scrollbar, &styles.scrolled, &styles.transp}) lv_style_init(s);
    }
    theme_default.disp = disp;
    theme_default.color_primary = primary;
    theme_default.color_secondary = secondary;
    // A single font serves all three sizes.
    theme_default.font_small = font;
    theme_default.font_normal = font;
    theme_default.font_large = font;
    theme_default.apply_cb = default_apply;
    theme_default.parent = nullptr;
    theme_default.flags = dark ? 1 : 0;
    build_styles(&theme_default);
    // After a re-initialisation, a null style is reported as changed so that objects already
    // styled pick up the rebuilt values.
    if (inited) lv_obj_report_style_change(nullptr);
    inited = true;
    return &theme_default;
}

lv_theme_t *lv_theme_default_get(void) { return inited ? &theme_default : nullptr; }
bool lv_theme_default_is_inited(void) { return inited; }

void lv__theme_deinit()
{
    if (inited) styles_reset();
    inited = false;
    // Once zeroed, lv_theme_default_get returns null until the theme is initialised again.
    memset(&theme_default, 0, sizeof(theme_default));
}

lv_theme_t *lv_theme_get_from_obj(lv_obj_t *obj)
{
    // A null object uses the default display's theme.
    lv_disp_t *d = obj ? lv_obj_get_disp(obj) : lv_disp_get_default();
    return lv_disp_get_theme(d);
}

void lv_theme_apply(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    if (!th) return;
    // The object's styles are removed first, and then the theme chain adds its styles again.
    lv_obj_remove_style_all(obj);
    apply_chain(th, obj);
}

void lv_theme_set_parent(lv_theme_t *t, lv_theme_t *parent) { t->parent = parent; }
void lv_theme_set_apply_cb(lv_theme_t *t, lv_theme_apply_cb_t cb) { t->apply_cb = cb; }

const lv_font_t *lv_theme_get_font_small(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    // Without a theme, LV_FONT_DEFAULT is used; the colour getters below fall back to the blue and
    // red palette colours.
    return th ? th->font_small : LV_FONT_DEFAULT;
}
const lv_font_t *lv_theme_get_font_normal(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th ? th->font_normal : LV_FONT_DEFAULT;
}
const lv_font_t *lv_theme_get_font_large(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th ? th->font_large : LV_FONT_DEFAULT;
}
lv_color_t lv_theme_get_color_primary(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th ? th->color_primary : lv_palette_main(LV_PALETTE_BLUE);
}
lv_color_t lv_theme_get_color_secondary(lv_obj_t *obj)
{
    lv_theme_t *th = lv_theme_get_from_obj(obj);
    return th ? th->color_secondary : lv_palette_main(LV_PALETTE_RED);
}
