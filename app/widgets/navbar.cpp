/*
 * Builds a row across the top: five group buttons each holding thin read-only level sliders, a
 * rule, MEDIA and SYSTEM picture buttons, a spacer and a clickable online picture at the right
 * end. Four group buttons with MEDIA and SYSTEM form a checkable button group, all six disabled.
 * Level updates arrive by strip type and index, are mapped to a group and bar by bar_of, and set
 * that slider to the fader step index of the dB value. Pressing the online picture calls the
 * registered open_device_list.
 */
#include "widgets/navbar.h"

#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/pdesc.h"
#include "resdisk.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

constexpr lv_coord_t k_button_width = 112;

struct group_def_t {
    const char *title;
    int bars;
};
// Bar counts size each group's slider row; NAVBAR_GROUP_BARS (8) must cover the largest.
const group_def_t k_groups[NAVBAR_GROUPS] = {
    {.title = "IN1-8", .bars = 8},  {.title = "IN9-16", .bars = 8}, {.title = "ST-FX", .bars = 5},
    {.title = "AUX1-8", .bars = 8}, {.title = "LR", .bars = 2},
};
enum { GROUP_ST_FX = 2, GROUP_AUX = 3, GROUP_LR = 4 };

// Which bar a strip feeds: the 24-channel layout, in every edition.
bool bar_of(uint8_t type, uint8_t index, int *group, int *bar)
{
    // Inputs 0..15 fill IN1-8 and IN9-16 eight apiece, so input 13 is group 1, bar 5; inputs 16,
    // 18 and 20 take ST-FX bars 0, 1 and 4, and any other input has no bar.
    if (type == STRIP_INPUT) {
        if (index < 16) {
            *group = index / 8;
            *bar = index % 8;
            return true;
        }
        const int st[] = {16, 18, 20};
        const int at[] = {0, 1, 4};
        for (int i = 0; i < 3; ++i)
            if (index == st[i]) {
                *group = GROUP_ST_FX;
                *bar = at[i];
                return true;
            }
        return false;
    }
    // The two FX strips fill ST-FX bars 2 and 3, between the input pairs.
    if (type == STRIP_FX && index < 2) {
        *group = GROUP_ST_FX;
        *bar = 2 + index;
        return true;
    }
    // Outputs 0..7 are the AUX bars; 8 and 9 are LR bars 0 and 1.
    if (type == STRIP_OUTPUT && index < 10) {
        *group = index < 8 ? GROUP_AUX : GROUP_LR;
        *bar = index < 8 ? index : index - 8;
        return true;
    }
    return false;
}

void navbar_destructor(const lv_obj_class_t *, lv_obj_t *obj) { ui_btngroup_free(navbar_state(obj)->buttons); }

// Copied in by navbar_set_callbacks and empty until then, so a press before registration does
// nothing.
navbar_callbacks_t g_callbacks;

void navbar_click_cb(lv_event_t *)
{
    if (g_callbacks.open_device_list) g_callbacks.open_device_list();
}

// The views these buttons name stand in no container the bar can reach, so
// they do nothing and are drawn as such.
void unavailable(lv_obj_t *b)
{
    lv_obj_add_state(b, LV_STATE_DISABLED);
    lv_obj_set_style_text_opa(b, LV_OPA_40, LV_STATE_DISABLED);
    lv_obj_set_style_border_opa(b, LV_OPA_40, LV_STATE_DISABLED);
}

// A bordered column box the full height of the bar, with its children centred and no scrolling.
lv_obj_t *outlined(lv_obj_t *parent, lv_coord_t w)
{
    lv_obj_t *b = lv_obj_create(parent);
    lv_obj_remove_style_all(b);
    lv_obj_set_size(b, w, lv_pct(100));
    lv_obj_set_style_radius(b, 4, 0);
    lv_obj_set_style_border_width(b, 1, 0);
    lv_obj_set_style_border_color(b, ui_rgb565(pal::navbar_border), 0);
    lv_obj_set_style_border_opa(b, LV_OPA_COVER, 0);
    lv_obj_set_flex_flow(b, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(b, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    return b;
}

lv_obj_t *navbar_group_create(lv_obj_t *bar, int gi)
{
    const group_def_t &def = k_groups[gi];
    bool lr = gi == GROUP_LR;
    // LR holds only two bars, so it is a narrow 32 wide and drawn without a border.
    lv_obj_t *b = outlined(bar, lr ? 32 : k_button_width);
    if (lr) lv_obj_set_style_border_width(b, 0, 0);
    lv_obj_set_style_pad_gap(b, 0, 0);
    navbar_group_t *g = &navbar_state(bar)->group_state[gi];
    g->count = def.bars;

    g->title = lv_label_create(b);
    look_white_text(g->title);
    lv_obj_set_style_text_font(g->title, &lv_font_montserrat_16, 0);
    lv_label_set_text(g->title, def.title);

    lv_obj_t *row = lv_obj_create(b);
    look_holder(row);
    lv_obj_set_width(row, lv_pct(100));
    lv_obj_set_flex_grow(row, 1);
    lv_obj_set_style_pad_all(row, 4, 0);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_SPACE_EVENLY, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    // Spread evenly, no fixed gap: eight bars fit the row and it never scrolls.
    lv_obj_set_style_pad_column(row, 0, 0);
    lv_obj_clear_flag(row, LV_OBJ_FLAG_SCROLLABLE);
    // Each slider runs from 0 to the fader step index of +10 dB, and at least to 1 so the range is
    // never empty.
    int32_t top = pdesc_step_index(VALUE_TYPE_FADER_LEVEL, 10.0);
    for (int i = 0; i < def.bars; ++i) {
        lv_obj_t *s = lv_slider_create(row);
        lv_obj_set_size(s, 4, lv_pct(100));
        // Not clickable: the bars only show levels set through navbar_set_level.
        lv_obj_clear_flag(s, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_set_style_pad_all(s, 1, LV_PART_KNOB);
        lv_slider_set_range(s, 0, top > 0 ? top : 1);
        lv_slider_set_value(s, 0, LV_ANIM_OFF);
        g->bars[i] = s;
    }
    return b;
}

lv_obj_t *picture_button(lv_obj_t *bar, const char *text, const char *picture)
{
    lv_obj_t *b = outlined(bar, k_button_width);
    lv_obj_set_style_pad_gap(b, 2, 0);
    lv_obj_t *l = lv_label_create(b);
    look_white_text(l);
    lv_label_set_text(l, i18n_get_text(text));
    lv_obj_t *img = lv_img_create(b);
    lv_img_set_src(img, res_path(picture));
    lv_obj_set_style_img_recolor(img, lv_color_white(), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
    lv_obj_add_state(img, LV_STATE_DISABLED); // dimmed with its button
    lv_obj_set_style_img_opa(img, LV_OPA_40, LV_STATE_DISABLED);
    return b;
}

void set_online_picture(lv_obj_t *img, bool online)
{
    // The picture is recoloured fully in the online or offline colour, so its own colours do not
    // show.
    lv_img_set_src(img, res_path(online ? "res/common/img_online.png" : "res/common/img_offline.png"));
    lv_obj_set_style_img_recolor(img, ui_rgb565(online ? pal::online : pal::offline), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
}

} // namespace

const lv_obj_class_t navbar_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = navbar_destructor,
    .user_data = WIDGET_CLASS_NAME("navbar"),
    .instance_size = sizeof(navbar_t),
};

WIDGET_THEME_CB(navbar)

navbar_t *navbar_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<navbar_t>(obj, &navbar_class, at); }

lv_obj_t *navbar_level_bar(lv_obj_t *bar, int group, int index)
{
    navbar_t *n = navbar_state(bar);
    if (!n || group < 0 || group >= NAVBAR_GROUPS) return nullptr;
    const navbar_group_t &g = n->group_state[group];
    // The index is checked against the group's own count, so ST-FX bars 5..7 give null though the
    // array has room.
    return index >= 0 && index < g.count ? g.bars[index] : nullptr;
}

lv_obj_t *navbar_create(lv_obj_t *parent)
{
    lv_obj_t *bar = widget_create(&navbar_class, parent, navbar_theme_cb);
    if (!bar) return nullptr;
    navbar_t *n = navbar_state(bar);
    lv_obj_remove_style_all(bar);
    lv_obj_set_size(bar, lv_pct(100), 64);
    lv_obj_set_style_pad_all(bar, 2, 0);
    lv_obj_set_style_pad_left(bar, 4, 0);
    look_fill(bar, pal::navbar_bg);
    lv_obj_set_flex_flow(bar, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(bar, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_gap(bar, 4, 0);
    lv_obj_clear_flag(bar, LV_OBJ_FLAG_SCROLLABLE);

    // Creation order is the left-to-right order in the flex row; the growing spacer pushes the
    // online picture to the far right.
    for (int gi = 0; gi < NAVBAR_GROUPS; ++gi) n->groups[gi] = navbar_group_create(bar, gi);
    lv_obj_t *rule = lv_obj_create(bar);
    lv_obj_remove_style_all(rule);
    lv_obj_set_size(rule, 1, lv_pct(100));
    look_fill(rule, pal::navbar_rule);
    n->media = picture_button(bar, "MEDIA", "res/media/img_usb_music.png");
    n->system = picture_button(bar, "SYSTEM", "res/setting/png_icon_setting.png");
    lv_obj_t *spacer = lv_obj_create(bar);
    look_holder(spacer);
    lv_obj_set_flex_grow(spacer, 1);

    lv_obj_t *holder = lv_obj_create(bar);
    look_holder(holder);
    lv_obj_set_size(holder, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_add_flag(holder, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(holder, navbar_click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    n->online = lv_img_create(holder);
    set_online_picture(n->online, false);

    // LR is left out: the group covers the four other group buttons, MEDIA and SYSTEM.
    lv_obj_t *const list[6] = {n->groups[0], n->groups[1], n->groups[2], n->groups[3], n->media, n->system};
    for (int i = 0; i < 6; ++i) {
        n->button_list[i] = list[i];
        lv_obj_add_flag(list[i], LV_OBJ_FLAG_CHECKABLE);
        lv_obj_set_style_bg_color(list[i], lv_palette_main(LV_PALETTE_PINK), LV_STATE_CHECKED);
        lv_obj_set_style_bg_opa(list[i], 127, LV_STATE_CHECKED);
        unavailable(list[i]);
    }
    // The group is given the record's own array, which lasts as long as the bar; navbar_destructor
    // frees the group.
    n->buttons = ui_btngroup_create(n->button_list, 6);
    return bar;
}

void navbar_set_level(lv_obj_t *bar, uint8_t strip_type, uint8_t strip_index, double db)
{
    int group, index;
    // bar_of fails for strips that have no bar, such as input 17.
    if (!bar || !bar_of(strip_type, strip_index, &group, &index)) return;
    lv_obj_t *s = navbar_level_bar(bar, group, index);
    if (s) lv_slider_set_value(s, pdesc_step_index(VALUE_TYPE_FADER_LEVEL, db), LV_ANIM_OFF);
}

void navbar_set_online(lv_obj_t *bar, bool online)
{
    navbar_t *n = navbar_state(bar);
    if (n) set_online_picture(n->online, online);
}

// A null pointer resets every slot to null rather than keeping the old record.
void navbar_set_callbacks(const navbar_callbacks_t *callbacks) { g_callbacks = callbacks ? *callbacks : navbar_callbacks_t{}; }
