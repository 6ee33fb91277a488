/*
 * Holds the channel colour table and one shared colour picker popup. chcolor_popup_open records
 * which strip is being edited and builds the popup on the active screen if none is open, then
 * places it at the given point. A click on a colour cell, CLR or the dimmed backdrop reaches
 * popup_event_cb. That callback writes the colour index as the strip position's parameter, or
 * writes nothing for the backdrop, and then closes. The file-static picker record is the only
 * state. Both closing and any deletion of the panel clear its pointers, so the next open rebuilds.
 */
#include "widgets/chcolor.h"

#include "base/fonts.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "widgets/widget.h"

namespace {

// Entry 0 is the plain button colour, chosen by CLR. Cells show entries 1..12.
const uint16_t k_colours[CHCOLOR_COUNT] = {
    pal::button_top, 0x43B8, 0x50DE, 0x069A, 0x84C6, 0x060A, 0x053F, 0xA0BE, 0xEEA8, 0xF008, 0xFAEC, 0xF87E, 0xC305,
};

// Laid out six across and two down.
constexpr int k_cells = 12;
// Positions 0..63 have a colour parameter. Any other position gets the invalid id.
constexpr int k_last_position = 63;

struct picker_t {
    int strip_type;
    int strip_index;
    lv_obj_t *panel;
    lv_obj_t *content;
    lv_obj_t *cells[k_cells];
    lv_obj_t *clear;
};
picker_t picker;

// Declared ahead because build registers it before its definition.
void popup_event_cb(lv_event_t *e);

// The pointers are cleared first, so the accessors return null at once and the next open builds
// afresh.
void picker_close()
{
    lv_obj_t *panel = picker.panel;
    picker.panel = nullptr;
    picker.content = nullptr;
    picker.clear = nullptr;
    for (lv_obj_t *&c : picker.cells) c = nullptr;
    if (!panel) return;
    // Closed from inside its own click: deleted once that is over, and
    // neither drawn nor touched meanwhile.
    lv_obj_add_flag(panel, LV_OBJ_FLAG_HIDDEN);
    lv_obj_del_async(panel);
}

void on_panel_delete(lv_event_t *e)
{
    if (lv_event_get_target(e) == picker.panel) {
        picker.panel = nullptr;
        picker.content = nullptr;
        picker.clear = nullptr;
        for (lv_obj_t *&c : picker.cells) c = nullptr;
    }
}

void build()
{
    // A full-screen, 30% black backdrop. Clicking it closes the popup without changing a colour.
    lv_obj_t *panel = lv_obj_create(lv_scr_act());
    lv_obj_remove_style_all(panel);
    lv_obj_set_size(panel, lv_pct(100), lv_pct(100));
    look_fill(panel, pal::black);
    lv_obj_set_style_bg_opa(panel, LV_OPA_30, 0);
    lv_obj_add_flag(panel, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(panel, popup_event_cb, LV_EVENT_CLICKED, nullptr);
    lv_obj_add_event_cb(panel, on_panel_delete, LV_EVENT_DELETE, nullptr);

    lv_obj_t *content = lv_obj_create(panel);
    look_holder(content);
    lv_obj_set_size(content, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_flex_flow(content, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(content, 0, 0);

    // Leaves 16 px left of the box for the arrow, which is placed over it.
    lv_obj_t *spacer = lv_obj_create(content);
    look_holder(spacer);
    lv_obj_set_size(spacer, 16, 16);

    lv_obj_t *box = lv_obj_create(content);
    lv_obj_remove_style_all(box);
    lv_obj_set_size(box, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(box, 16, 0);
    look_fill(box, pal::popup_bg);
    lv_obj_set_style_border_width(box, 2, 0);
    lv_obj_set_style_border_color(box, ui_rgb565(pal::popup_border), 0);
    lv_obj_set_style_border_opa(box, LV_OPA_COVER, 0);
    lv_obj_set_flex_flow(box, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(box, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);

    lv_obj_t *title = lv_label_create(box);
    look_white_text(title);
    lv_obj_set_style_text_font(title, app_font_get(24, false), 0);
    lv_label_set_text(title, i18n_get_text("SELECT CHANNEL COLOR"));

    lv_obj_t *holder = lv_obj_create(box);
    look_holder(holder);
    lv_obj_set_style_pad_all(holder, 8, 0);
    lv_obj_set_size(holder, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    static const lv_coord_t cols[] = {LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_CONTENT,      LV_GRID_CONTENT,
                                      LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t rows[] = {LV_GRID_CONTENT, LV_GRID_CONTENT, LV_GRID_TEMPLATE_LAST};
    lv_obj_set_grid_dsc_array(holder, cols, rows);
    lv_obj_set_style_pad_gap(holder, 8, 0);
    // Cell i shows colour i+1 at column i % 6 and row i / 6. For example, i = 7 sits at column 1,
    // row 1 and shows colour 8.
    for (int i = 0; i < k_cells; ++i) {
        lv_obj_t *cell = lv_obj_create(holder);
        lv_obj_remove_style_all(cell);
        lv_obj_set_size(cell, 64, 64);
        look_fill(cell, k_colours[i + 1]);
        lv_obj_add_flag(cell, LV_OBJ_FLAG_CLICKABLE);
        lv_obj_set_grid_cell(cell, LV_GRID_ALIGN_START, static_cast<uint8_t>(i % 6), 1, LV_GRID_ALIGN_START,
                             static_cast<uint8_t>(i / 6), 1);
        lv_obj_add_event_cb(cell, popup_event_cb, LV_EVENT_CLICKED, nullptr);
        picker.cells[i] = cell;
    }

    // Outside the layout, pinned 8 px in from the box's top right. A click writes colour 0.
    lv_obj_t *clr = lv_label_create(box);
    look_white_text(clr);
    lv_obj_set_style_text_font(clr, app_font_get(16, false), 0);
    look_fill(clr, pal::button_top);
    lv_obj_set_style_pad_all(clr, 6, 0);
    lv_obj_set_style_radius(clr, 0, 0);
    lv_obj_add_flag(clr, LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_add_flag(clr, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_align(clr, LV_ALIGN_TOP_RIGHT, -8, 0);
    lv_label_set_text(clr, "CLR");
    lv_obj_add_event_cb(clr, popup_event_cb, LV_EVENT_CLICKED, nullptr);
    picker.clear = clr;

    // Points at the name control on the left.
    lv_obj_t *arrow = lv_obj_create(content);
    lv_obj_remove_style_all(arrow);
    lv_obj_set_size(arrow, 16, 16);
    look_fill(arrow, pal::popup_bg);
    lv_obj_set_style_border_width(arrow, 2, 0);
    lv_obj_set_style_border_color(arrow, ui_rgb565(pal::popup_border), 0);
    lv_obj_set_style_border_opa(arrow, LV_OPA_COVER, 0);
    lv_obj_set_style_border_side(arrow, static_cast<lv_border_side_t>(LV_BORDER_SIDE_TOP | LV_BORDER_SIDE_LEFT), 0);
    lv_obj_add_flag(arrow, LV_OBJ_FLAG_IGNORE_LAYOUT);
    // LVGL angles are in tenths of a degree, so this is 315 degrees about the top right corner.
    // The top and left borders then form a point facing left.
    lv_obj_set_style_transform_angle(arrow, 3150, 0);
    lv_obj_set_style_transform_pivot_x(arrow, 16, 0);
    lv_obj_set_style_transform_pivot_y(arrow, 0, 0);
    lv_obj_set_pos(arrow, 0, 16);

    picker.panel = panel;
    picker.content = content;
}

// A click on CLR gives 0 and a click on cell i gives i+1. A backdrop click keeps -1 and only
// closes. Any other target returns untouched. For example, cell 2 writes 3, and only when the
// position has a valid parameter id.
void popup_event_cb(lv_event_t *e)
{
    lv_obj_t *t = lv_event_get_current_target(e);
    int colour = -1;
    if (t == picker.clear) colour = 0;
    for (int i = 0; i < k_cells; ++i)
        if (t == picker.cells[i]) colour = i + 1;
    if (t != picker.panel && colour < 0) return;
    if (colour >= 0) {
        int pos = strip_position(picker.strip_type, picker.strip_index);
        uint16_t id = chcolor_param_id(pos);
        if (id != pdesc_invalid_id()) param_set(id, static_cast<uint16_t>(colour));
    }
    picker_close();
}

} // namespace

// Out-of-range indexes give entry 0. For example, 13 returns the button_top colour.
uint16_t chcolor_get(unsigned index) { return k_colours[index < CHCOLOR_COUNT ? index : 0]; }

// Position 5 gives colour_first + 5. Positions -1 and 64 give the invalid id.
uint16_t chcolor_param_id(int position)
{
    if (position < 0 || position > k_last_position) return pdesc_invalid_id();
    uint16_t base = pdesc_numbering().screen.colour_first;
    return static_cast<uint16_t>(base + position);
}

// The strip is stored before building, so a later click writes for this strip. Opening again while
// open reuses the panel and only moves it.
void chcolor_popup_open(lv_point_t point, int strip_type, int strip_index)
{
    picker.strip_type = strip_type;
    picker.strip_index = strip_index;
    if (!picker.panel) build();
    lv_obj_set_pos(picker.content, point.x, point.y);
}

void chcolor_popup_close(void) { picker_close(); }

lv_obj_t *chcolor_popup_panel(void) { return picker.panel; }

// Null while closed or for any index outside 0..11.
lv_obj_t *chcolor_popup_cell(int i) { return picker.panel && i >= 0 && i < k_cells ? picker.cells[i] : nullptr; }

lv_obj_t *chcolor_popup_clear_button(void) { return picker.clear; }
