// The analyser colour picker: 18 swatches of LVGL's main palette, "APPLY"
// and "CANCEL", over a backdrop that takes the screen's touches.
#include <cstdint>

#include "shell/app.h"
#include "views/screens.h"
#include "views/dialogs/bgcolor_popup.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "protocol/pdesc.h"
#include "base/i18n.h"
#include "protocol/param_store.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

// Swatch indices 0..17 double as click codes and as the stored colour value.
constexpr int k_swatches = 18;
// Button codes follow straight after the swatch range, so click_cb tells them apart by value:
// 0..17 a swatch, 18 APPLY, 19 CANCEL.
constexpr int k_apply = 18, k_cancel = 19;

namespace look {
constexpr uint16_t panel = 0x630C;
constexpr uint16_t swatch_area = 0x4208;
constexpr lv_opa_t backdrop_opa = 127;
} // namespace look

// Swatch i is LVGL's main palette colour number k_palette[i].
constexpr lv_palette_t k_palette[k_swatches] = {
    LV_PALETTE_RED,         LV_PALETTE_PINK,       LV_PALETTE_PURPLE,    LV_PALETTE_DEEP_PURPLE, LV_PALETTE_INDIGO,
    LV_PALETTE_BLUE,        LV_PALETTE_LIGHT_BLUE, LV_PALETTE_CYAN,      LV_PALETTE_TEAL,        LV_PALETTE_GREEN,
    LV_PALETTE_LIGHT_GREEN, LV_PALETTE_LIME,       LV_PALETTE_YELLOW,    LV_PALETTE_AMBER,       LV_PALETTE_ORANGE,
    LV_PALETTE_DEEP_ORANGE, LV_PALETTE_BROWN,      LV_PALETTE_BLUE_GREY,
};

// Non-null only while the popup exists; forget_cb nulls them all when the backdrop is deleted.
// g_tick is a single check-mark label that tick_on moves from swatch to swatch.
lv_obj_t *g_backdrop, *g_tick;
lv_obj_t *g_swatch[k_swatches];
// Always within 0..17, by the clamp in bgcolor_popup_open and the range check in click_cb; APPLY
// writes it to the parameter as it stands.
int g_selected;

// Looked up on every call, so the id follows whatever pdesc_numbering reports at that moment.
uint16_t colour_id() { return pdesc_numbering().screen.rta_colour_id; }

void tick_on(int i)
{
    // Does nothing while the popup is closed (g_tick null) or for an index outside 0..17.
    if (!g_tick || i < 0 || i >= k_swatches || !g_swatch[i]) return;
    // Reparenting rather than one label per swatch keeps exactly one tick on screen.
    lv_obj_set_parent(g_tick, g_swatch[i]);
    lv_obj_align(g_tick, LV_ALIGN_BOTTOM_RIGHT, 0, 0);
}

void click_cb(lv_event_t *e)
{
    // The code was packed into the user-data pointer by on_click and is unpacked the same way
    // here.
    const int code = static_cast<int>(reinterpret_cast<intptr_t>(lv_event_get_user_data(e)));
    if (code >= 0 && code < k_swatches) {
        g_selected = code;
        tick_on(code);
    } else if (code == k_apply) {
        // Only APPLY writes the parameter; swatch clicks just move the selection, and CANCEL drops
        // it.
        param_set(colour_id(), static_cast<uint16_t>(g_selected));
        bgcolor_popup_close();
    } else if (code == k_cancel) {
        bgcolor_popup_close();
    }
}

// Deleting the backdrop also deletes the panel, swatches and tick under it, so every pointer must
// be nulled; otherwise bgcolor_popup_open would reuse freed objects instead of rebuilding.
void forget_cb(lv_event_t *)
{
    g_backdrop = g_tick = nullptr;
    for (lv_obj_t *&s : g_swatch) s = nullptr;
}

// Shared helper for the invisible, non-scrolling containers that lay out the popup.
lv_obj_t *box(lv_obj_t *parent, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *o = lv_obj_create(parent);
    ui_style_box(o, w, h, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(o, LV_OBJ_FLAG_SCROLLABLE);
    return o;
}

// Swatches are plain objects, so they have to be made clickable before a click event reaches them.
void on_click(lv_obj_t *o, int code)
{
    lv_obj_add_flag(o, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_event_cb(o, click_cb, LV_EVENT_CLICKED, reinterpret_cast<void *>(static_cast<intptr_t>(code)));
}

} // namespace

void bgcolor_popup_open(void)
{
    const uint16_t stored = param_get(colour_id());
    // An out-of-range stored value falls back to swatch 0; for example 25 selects the first (red)
    // swatch.
    g_selected = stored < k_swatches ? stored : 0;
    // Open already: only the selection is read again, and the tick follows it.
    if (g_backdrop) {
        tick_on(g_selected);
        return;
    }
    // On the top layer the popup stays above whatever screen is active; the clickable full-size
    // backdrop takes the touches meant for what lies under it.
    g_backdrop = box(lv_layer_top(), lv_pct(100), lv_pct(100));
    lv_obj_set_style_bg_color(g_backdrop, lv_color_black(), 0);
    lv_obj_set_style_bg_opa(g_backdrop, look::backdrop_opa, 0);
    lv_obj_add_flag(g_backdrop, LV_OBJ_FLAG_CLICKABLE);
    // forget_cb is what resets the globals when bgcolor_popup_close deletes this object.
    lv_obj_add_event_cb(g_backdrop, forget_cb, LV_EVENT_DELETE, nullptr);

    lv_obj_t *panel = lv_obj_create(g_backdrop);
    ui_style_box(panel, lv_pct(50), lv_pct(60), 2, LV_OPA_COVER, look::panel, 12, 0);
    lv_obj_center(panel);
    ui_style_flex(panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    lv_obj_clear_flag(panel, LV_OBJ_FLAG_SCROLLABLE);

    // Created on the panel only to exist before tick_on places it; IGNORE_LAYOUT keeps the flex
    // and grid layouts from positioning it.
    g_tick = lv_label_create(panel);
    lv_obj_set_style_text_font(g_tick, &lv_font_montserrat_16, 0);
    lv_obj_set_style_text_color(g_tick, lv_color_black(), 0);
    lv_label_set_text(g_tick, LV_SYMBOL_OK);
    lv_obj_add_flag(g_tick, LV_OBJ_FLAG_IGNORE_LAYOUT);

    lv_obj_t *title_area = box(panel, lv_pct(100), lv_pct(20));
    lv_obj_t *title = lv_label_create(title_area);
    lv_obj_set_style_text_font(title, app_font_get(24, false), 0);
    lv_obj_set_style_text_color(title, lv_color_white(), 0);
    lv_label_set_text(title, i18n_get_text(g_edition.colour_picker_title));
    lv_obj_center(title);

    // Height 0 with flex grow 1 gives the swatch area whatever the 20% title and 20% button rows
    // leave.
    lv_obj_t *area = box(panel, lv_pct(100), 0);
    lv_obj_set_flex_grow(area, 1);
    lv_obj_set_style_pad_all(area, 8, 0);
    lv_obj_set_style_bg_color(area, ui_rgb565(look::swatch_area), 0);
    lv_obj_set_style_bg_opa(area, LV_OPA_COVER, 0);
    // Six columns by three rows give exactly 18 cells. The arrays are static because LVGL keeps
    // pointers to grid descriptor arrays instead of copying them.
    static const lv_coord_t cols[] = {LV_GRID_FR(1), LV_GRID_FR(1), LV_GRID_FR(1),        LV_GRID_FR(1),
                                      LV_GRID_FR(1), LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t rows[] = {LV_GRID_FR(1), LV_GRID_FR(1), LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    lv_obj_t *grid = box(area, lv_pct(90), lv_pct(100));
    lv_obj_center(grid);
    lv_obj_set_grid_dsc_array(grid, cols, rows);
    lv_obj_set_style_pad_row(grid, 0, 0);
    lv_obj_set_style_pad_column(grid, 0, 0);
    for (int i = 0; i < k_swatches; ++i) {
        lv_obj_t *s = lv_obj_create(grid);
        // The colour comes from bgcolor_color(i), the same mapping used for the stored value, so a
        // swatch shows exactly what APPLY stores.
        ui_style_box(s, 80, 80, 0, LV_OPA_COVER, bgcolor_color(static_cast<uint16_t>(i)), 0, 0);
        lv_obj_clear_flag(s, LV_OBJ_FLAG_SCROLLABLE);
        // Row-major placement: swatch 13 goes to column 13 % 6 = 1 and row 13 / 6 = 2.
        lv_obj_set_grid_cell(s, LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(i % 6), 1, LV_GRID_ALIGN_STRETCH,
                             static_cast<uint8_t>(i / 6), 1);
        on_click(s, i);
        g_swatch[i] = s;
    }
    // Called only once every swatch exists, since tick_on ignores a null swatch.
    tick_on(g_selected);

    lv_obj_t *buttons = box(panel, lv_pct(100), lv_pct(20));
    ui_style_flex(buttons, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_SPACE_AROUND, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    const struct {
        const char *text;
        int code;
    } k_buttons[] = {{"APPLY", k_apply}, {"CANCEL", k_cancel}};
    for (const auto &b : k_buttons) {
        lv_obj_t *o = button_create(buttons);
        lv_obj_set_size(o, lv_pct(30), lv_pct(70));
        lv_obj_set_style_text_font(o, app_font_get(20, false), 0);
        button_set_text(o, i18n_get_text(b.text));
        on_click(o, b.code);
    }
}

void bgcolor_popup_close(void)
{
    // Deletion runs forget_cb, which clears the pointers; g_selected keeps its last value.
    if (g_backdrop) lv_obj_del(g_backdrop);
}

// Any index outside 0..17 shows the first palette entry; .full is the colour's raw value in LVGL's
// configured depth.
uint16_t bgcolor_color(uint16_t index) { return lv_palette_main(k_palette[index < k_swatches ? index : 0]).full; }

lv_obj_t *bgcolor_popup_backdrop(void) { return g_backdrop; }
// Returns null while the popup is closed, even though g_swatch is also cleared then.
lv_obj_t *bgcolor_popup_swatch(int i) { return i >= 0 && i < k_swatches && g_backdrop ? g_swatch[i] : nullptr; }
lv_obj_t *bgcolor_popup_tick(void) { return g_tick; }
int bgcolor_popup_selected(void) { return g_selected; }
