// The default theme's look of the standard widgets (light or dark, primary and
// secondary colours from the theme, sizes scaled by the display's DPI).
#include "lv_theme_private.h"
#include "lv_widgets_private.h"

namespace {
// Every member must be an lv_style_t and nothing else, because all_styles treats the struct as a
// flat array of styles.
struct Styles {
    lv_style_t btn, primary, secondary, grow, pressed, disabled;
    lv_style_t muted, circle, indic, knob, anim;
    lv_style_t sw_bg, sw_knob;
    lv_style_t cb_main, cb_marker, cb_marker_checked;
    lv_style_t arc_bg, arc_indic;
    lv_style_t dropdown, clip, list_bg, line_space, list_item, list_item_grow, list_text, sel_pressed;
};

// A single set of styles is shared by every widget and is rebuilt whenever it is applied for a
// different theme or setting.
Styles styles;
lv_color_filter_dsc_t dark_filter, grey_filter;
bool grey_filter_dark; // the grey the disabled look fades to follows the theme

// Pressed parts darken, disabled ones fade towards the theme's grey.
lv_color_t dark_filter_cb(const lv_color_filter_dsc_t *, lv_color_t c, lv_opa_t opa) { return lv_color_darken(c, opa); }
// The theme's dark flag is read each time a colour is filtered, so build must set it before
// anything is drawn. The filter opacity sets how far the colour moves towards grey.
lv_color_t grey_filter_cb(const lv_color_filter_dsc_t *, lv_color_t c, lv_opa_t opa)
{
    lv_color_t grey = grey_filter_dark ? lv_palette_darken(LV_PALETTE_GREY, 2) : lv_palette_lighten(LV_PALETTE_GREY, 2);
    return lv_color_mix(grey, c, opa);
}
// This starts out zeroed, so built.theme is null until the first build.
struct {
    const lv_theme_t *theme;
    uint16_t primary, secondary;
    uint32_t flags;
    lv_coord_t dpi;
    lv__theme_size_t size;
} built; // what the styles were last built for

lv_style_t *all_styles(size_t *n)
{
    *n = sizeof(Styles) / sizeof(lv_style_t);
    return reinterpret_cast<lv_style_t *>(&styles);
}

// The styles are rebuilt only when the theme, its two colours, its flags, the display's DPI or the
// size class differ from the last build. Applying the same theme again costs only this comparison.
void build(lv_theme_t *th)
{
    lv_coord_t dpi = lv_disp_get_dpi(th->disp);
    lv__theme_size_t size = lv__theme_size_class(th);
    if (built.theme == th && built.primary == th->color_primary.full && built.secondary == th->color_secondary.full &&
        built.flags == th->flags && built.dpi == dpi && built.size == size)
        return;
    size_t n;
    lv_style_t *all = all_styles(&n);
    // Resetting frees the properties set by the previous build. On the first build there is
    // nothing to reset yet, so each style is only initialised.
    for (size_t i = 0; i < n; i++) {
        if (built.theme) lv_style_reset(&all[i]);
        lv_style_init(&all[i]);
    }
    // The key is recorded before the styles are filled, and every style is set again below from
    // the new values.
    built = {th, th->color_primary.full, th->color_secondary.full, th->flags, dpi, size};

    bool dark = lv__theme_is_dark(th);
    auto dpx = [th](lv_coord_t v) { return lv__theme_dpx(th, v); };
    bool large = size == LV__THEME_LARGE, medium = size == LV__THEME_MEDIUM;
    lv_coord_t radius = large ? dpx(12) : dpx(8);
    lv_coord_t btn_radius = large ? dpx(16) : medium ? dpx(12) : dpx(8);
    lv_coord_t pad_def = large ? dpx(24) : medium ? dpx(20) : dpx(16);
    lv_coord_t pad_small = large ? dpx(14) : medium ? dpx(12) : dpx(10);
    lv_color_t grey = dark ? lv_color_t{.full = 0x2986} : lv_palette_lighten(LV_PALETTE_GREY, 2);
    lv_color_t card = dark ? lv_color_t{.full = 0x2946} : lv_color_white();
    lv_color_t text = dark ? lv_palette_lighten(LV_PALETTE_GREY, 5) : lv_palette_darken(LV_PALETTE_GREY, 4);
    lv_color_t primary = th->color_primary;

    Styles &s = styles;
    lv_style_set_radius(&s.btn, btn_radius);
    lv_style_set_bg_opa(&s.btn, LV_OPA_COVER);
    lv_style_set_pad_hor(&s.btn, pad_def);
    lv_style_set_pad_ver(&s.btn, pad_small);
    lv_style_set_pad_row(&s.btn, dpx(5));
    lv_style_set_pad_column(&s.btn, dpx(5));
    if (!dark) {
        lv_style_set_shadow_color(&s.btn, lv_palette_main(LV_PALETTE_GREY));
        lv_style_set_shadow_width(&s.btn, dpx(3));
        lv_style_set_shadow_opa(&s.btn, LV_OPA_50);
        lv_style_set_shadow_ofs_y(&s.btn, dpx(4));
    }
    lv_style_set_bg_color(&s.primary, primary);
    lv_style_set_bg_opa(&s.primary, LV_OPA_COVER);
    lv_style_set_text_color(&s.primary, lv_color_white());
    lv_style_set_bg_color(&s.secondary, th->color_secondary);
    lv_style_set_bg_opa(&s.secondary, LV_OPA_COVER);
    lv_style_set_text_color(&s.secondary, lv_color_white());
    lv_style_set_transform_width(&s.grow, dpx(3));
    lv_style_set_transform_height(&s.grow, dpx(3));
    // The filter descriptors are set up again on each build, and the pressed and disabled styles
    // point at them.
    grey_filter_dark = dark;
    lv_color_filter_dsc_init(&dark_filter, dark_filter_cb);
    lv_color_filter_dsc_init(&grey_filter, grey_filter_cb);
    lv_style_set_color_filter_dsc(&s.pressed, &dark_filter);
    // Pressed parts are darkened by an opacity of 35 out of 255.
    lv_style_set_color_filter_opa(&s.pressed, 35);
    lv_style_set_color_filter_dsc(&s.disabled, &grey_filter);
    lv_style_set_color_filter_opa(&s.disabled, LV_OPA_50);

    lv_style_set_bg_color(&s.muted, primary);
    lv_style_set_bg_opa(&s.muted, LV_OPA_20);
    lv_style_set_radius(&s.circle, LV_RADIUS_CIRCLE);
    lv_style_set_bg_color(&s.indic, primary);
    lv_style_set_bg_opa(&s.indic, LV_OPA_COVER);
    lv_style_set_bg_color(&s.knob, primary);
    lv_style_set_bg_opa(&s.knob, LV_OPA_COVER);
    lv_style_set_pad_all(&s.knob, dpx(6));
    lv_style_set_radius(&s.knob, LV_RADIUS_CIRCLE);
    lv_style_set_anim_time(&s.anim, 200);

    lv_style_set_bg_color(&s.sw_bg, grey);
    lv_style_set_bg_opa(&s.sw_bg, LV_OPA_COVER);
    lv_style_set_bg_color(&s.sw_knob, lv_color_white());
    lv_style_set_bg_opa(&s.sw_knob, LV_OPA_COVER);
    lv_style_set_pad_all(&s.sw_knob, (lv_coord_t)-dpx(4));
    lv_style_set_radius(&s.sw_knob, LV_RADIUS_CIRCLE);

    lv_style_set_pad_column(&s.cb_main, dpx(8));
    lv_style_set_text_color(&s.cb_main, text);
    lv_style_set_pad_all(&s.cb_marker, dpx(3));
    lv_style_set_border_width(&s.cb_marker, dpx(2));
    lv_style_set_border_color(&s.cb_marker, primary);
    lv_style_set_bg_color(&s.cb_marker, card);
    lv_style_set_bg_opa(&s.cb_marker, LV_OPA_COVER);
    lv_style_set_radius(&s.cb_marker, radius / 2);
    lv_style_set_bg_img_src(&s.cb_marker_checked, LV_SYMBOL_OK);
    lv_style_set_bg_color(&s.cb_marker_checked, primary);
    lv_style_set_text_color(&s.cb_marker_checked, lv_color_white());

    lv_style_set_arc_color(&s.arc_bg, grey);
    lv_style_set_arc_width(&s.arc_bg, dpx(15));
    lv_style_set_arc_rounded(&s.arc_bg, true);
    lv_style_set_arc_color(&s.arc_indic, primary);
    lv_style_set_arc_width(&s.arc_indic, dpx(15));
    lv_style_set_arc_rounded(&s.arc_indic, true);

    lv_style_set_pad_all(&s.dropdown, pad_small);
    lv_style_set_clip_corner(&s.clip, true);
    lv_style_set_pad_hor(&s.list_bg, pad_def);
    lv_style_set_pad_ver(&s.list_bg, 0);
    lv_style_set_pad_gap(&s.list_bg, 0);
    // This spacing is used between the options of a dropdown's list.
    lv_style_set_text_line_space(&s.line_space, dpx(20));
    lv_style_set_bg_color(&s.list_item, card);
    lv_style_set_bg_opa(&s.list_item, LV_OPA_COVER);
    lv_style_set_border_color(&s.list_item, grey);
    lv_style_set_border_width(&s.list_item, dpx(1));
    lv_style_set_border_side(&s.list_item, LV_BORDER_SIDE_BOTTOM);
    lv_style_set_text_color(&s.list_item, text);
    lv_style_set_pad_all(&s.list_item, pad_small);
    lv_style_set_pad_column(&s.list_item, pad_small);
    lv_style_set_radius(&s.list_item, 0);
    // Items reach over the list's side padding while they stand out.
    lv_style_set_transform_width(&s.list_item_grow, pad_def);
    lv_style_set_bg_color(&s.list_text, grey);
    lv_style_set_bg_opa(&s.list_text, LV_OPA_COVER);
    lv_style_set_text_color(&s.list_text, text);
    lv_style_set_pad_all(&s.list_text, pad_small);
    lv_style_set_bg_color(&s.sel_pressed, grey);
    lv_style_set_bg_opa(&s.sel_pressed, LV_OPA_COVER);
}

// One style together with the part and state it is added for.
struct Use {
    lv_style_t *style;
    lv_style_selector_t selector;
};

// This must stay defined above the look tables, because they take the addresses of its members
// during the same static initialisation.
lv__theme_styles_t *const core = lv__theme_styles();
constexpr lv_style_selector_t IND = LV_PART_INDICATOR, KNOB = LV_PART_KNOB, SEL = LV_PART_SELECTED, BAR = LV_PART_SCROLLBAR;
// For the same property and selector, later entries take precedence over earlier ones. So a
// pressed button both darkens and grows, and a checked button uses the secondary colour over the
// primary one.
const Use btn_look[] = {
    {&styles.btn, 0},
    {&styles.primary, 0},
    {&styles.pressed, LV_STATE_PRESSED},
    {&styles.grow, LV_STATE_PRESSED},
    {&styles.secondary, LV_STATE_CHECKED},
    {&styles.disabled, LV_STATE_DISABLED},
};
const Use bar_look[] = {
    {&styles.muted, 0},   {&styles.circle, 0},   {&styles.anim, 0},
    {&styles.indic, IND}, {&styles.circle, IND}, {&styles.disabled, LV_STATE_DISABLED},
};
const Use slider_look[] = {
    {&styles.muted, 0},
    {&styles.circle, 0},
    {&styles.anim, 0},
    {&styles.indic, IND},
    {&styles.circle, IND},
    {&styles.knob, KNOB},
    {&styles.disabled, LV_STATE_DISABLED},
};
// The indicator gets a colour only when the switch is checked. The knob uses the switch's own knob
// style, not the general slider knob.
const Use switch_look[] = {
    {&styles.sw_bg, 0},      {&styles.circle, 0},
    {&styles.circle, IND},   {&styles.indic, IND | LV_STATE_CHECKED},
    {&styles.sw_knob, KNOB}, {&styles.disabled, LV_STATE_DISABLED},
};
// Apart from the text spacing and colour, every entry styles only the marker. Pressing and
// disabling therefore change the box, not the label.
const Use checkbox_look[] = {
    {&styles.cb_main, 0},
    {&styles.cb_marker, IND},
    {&styles.cb_marker_checked, IND | LV_STATE_CHECKED},
    {&styles.pressed, IND | LV_STATE_PRESSED},
    {&styles.disabled, IND | LV_STATE_DISABLED},
};
const Use arc_look[] = {
    {&styles.arc_bg, 0},
    {&styles.arc_indic, IND},
    {&styles.knob, KNOB},
};
const Use spinner_look[] = {
    {&styles.arc_bg, 0},
    {&styles.arc_indic, IND},
};
// The dropdown and its list both start from the core card style, and this file adds only its own
// padding, clipping and selection colours on top.
const Use dropdown_look[] = {
    {&core->card, 0},
    {&styles.dropdown, 0},
    {&styles.pressed, LV_STATE_PRESSED},
    {&styles.disabled, LV_STATE_DISABLED},
};
const Use dropdown_list_look[] = {
    {&core->card, 0},
    {&styles.clip, 0},
    {&styles.line_space, 0},
    {&core->scrollbar, BAR},
    {&styles.primary, SEL | LV_STATE_CHECKED},
    {&styles.sel_pressed, SEL | LV_STATE_PRESSED},
};
const Use list_look[] = {
    {&core->card, 0},
    {&styles.list_bg, 0},
    {&styles.clip, 0},
    {&core->scrollbar, BAR},
};
// A button focused by keys or being pressed grows sideways over the list's padding. A checked
// button takes the primary colour.
const Use list_btn_look[] = {
    {&styles.list_item, 0},
    {&styles.list_item_grow, LV_STATE_FOCUS_KEY},
    {&styles.list_item_grow, LV_STATE_PRESSED},
    {&styles.pressed, LV_STATE_PRESSED},
    {&styles.primary, LV_STATE_CHECKED},
};
// Text items are always drawn grown, so section titles reach the list's edges.
const Use list_text_look[] = {
    {&styles.list_text, 0},
    {&styles.list_item_grow, 0},
};

// build runs on every apply, so a changed theme setting is picked up by the next widget that is
// styled. The styles are added in the order of the table.
template <const Use *Uses, size_t N> void apply(lv_theme_t *th, lv_obj_t *obj)
{
    build(th);
    for (size_t i = 0; i < N; i++) lv_obj_add_style(obj, Uses[i].style, Uses[i].selector);
}
// The table's entry count is worked out from its size, so each look can be registered with a
// single line.
#define LOOK(cls, uses) lv__theme_register_class(&cls, apply<uses, sizeof(uses) / sizeof(uses[0])>)

// The default theme learns these looks when the widgets are linked in.
const bool registered = [] {
    LOOK(lv_btn_class, btn_look);
    LOOK(lv_bar_class, bar_look);
    LOOK(lv_slider_class, slider_look);
    LOOK(lv_switch_class, switch_look);
    LOOK(lv_checkbox_class, checkbox_look);
    LOOK(lv_arc_class, arc_look);
    LOOK(lv_spinner_class, spinner_look);
    LOOK(lv_dropdown_class, dropdown_look);
    LOOK(lv_dropdownlist_class, dropdown_list_look);
    LOOK(lv_list_class, list_look);
    LOOK(lv_list_btn_class, list_btn_look);
    LOOK(lv_list_text_class, list_text_look);
    return true;
}();
#undef LOOK
} // namespace

// Creates the object first and only then runs its class initialisation, where constructors and the
// theme's styles are applied.
lv_obj_t *lv__widget_create(const lv_obj_class_t *cls, lv_obj_t *parent)
{
    lv_obj_t *obj = lv_obj_class_create_obj(cls, parent);
    lv_obj_class_init_obj(obj);
    return obj;
}
