// The equaliser view, the dynamics graphs, the list, the routing matrix,
// the title panel and the disc in their states.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "shell/app.h"
#include "widgets/compgraph.h"
#include "widgets/disc.h"
#include "widgets/eqview.h"
#include "widgets/gategraph.h"
#include "widgets/listbox.h"
#include "widgets/matrix.h"
#include "widgets/palette.h"
#include "shots.h"
#include "widgets/titlepanel.h"
#include "widgets/widget.h"

namespace {

lv_obj_t *dark_panel(lv_obj_t *scr, lv_flex_flow_t flow)
{
    // Set on the screen before the row is made, so the row and its children inherit the 16 px
    // font.
    lv_obj_set_style_text_font(scr, app_font_get(16, false), 0);
    lv_obj_t *row = shots_row(scr);
    lv_obj_set_flex_flow(row, flow);
    lv_obj_set_style_bg_opa(row, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(row, ui_rgb565(pal::navbar_bg), 0);
    return row;
}

// Large view with cuts, bands and the spectrum, a band being dragged; a
// solid-grid view; and the channel card's compact thumbnail.
lv_obj_t *eqviews(lv_obj_t *scr)
{
    // Fixed seed before the demo bands below, so each run draws the same curves.
    std::srand(7);
    lv_obj_t *col = dark_panel(scr, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_width(col, 1240);
    lv_obj_t *big = eqview_create(col, nullptr, 0, nullptr, 0);
    lv_obj_set_size(big, 720, 320);
    eqview_add_lowcut(big, 80, 20);
    eqview_add_highcut(big, 12000, 9);
    eqview_add_band(big, 120, 6, 1.2);
    eqview_add_band(big, 700, -4.5, 2);
    eqview_add_band(big, 3000, 3, 0.8);
    eqview_add_band(big, 9000, -8, 4);
    eqview_set_spectrum_visible(big, true);
    // A fixed fake spectrum: 20 + (i * 37) % 60 stays within 20 to 79. For example, i = 1 gives 57
    // and i = 2 gives 34.
    int32_t levels[32];
    for (int i = 0; i < 32; ++i) levels[i] = 20 + (i * 37) % 60;
    eqview_set_spectrum(big, levels, 32);
    // Layout runs first, so the view knows its 720 by 320 size when the curve is recomputed. The
    // drag is then set straight in the state, with no pointer event.
    lv_obj_update_layout(big);
    eqview_recompute(big);
    eqview_t *s = eqview_state(big);
    s->dragged = eqview_band(big, 1);
    s->dragging = 1;
    lv_obj_t *solid = eqview_create(col, nullptr, 0, nullptr, 0);
    lv_obj_set_size(solid, 460, 320);
    eqview_set_grid_solid(solid, true);
    eqview_add_lowcut(solid, 200, 12);
    eqview_add_highcut(solid, 4000, 27);
    eqview_add_demo_bands(solid, 4);
    lv_obj_t *small = eqview_create(col, nullptr, 0, nullptr, 0);
    lv_obj_set_size(small, 200, 100);
    lv_obj_set_style_bg_color(small, ui_rgb565(pal::eq_bg), 0);
    lv_obj_set_style_border_width(small, 1, 0);
    lv_obj_set_style_border_color(small, ui_rgb565(pal::white), 0);
    lv_obj_set_style_border_opa(small, LV_OPA_30, 0);
    eqview_set_compact(small, true);
    eqview_set_curve_color(small, lv_palette_main(LV_PALETTE_BLUE).full);
    eqview_set_line(small, false);
    eqview_set_curve_opa(small, LV_OPA_80);
    eqview_add_demo_bands(small, 4);
    eqview_add_lowcut(small, 23, 8);
    eqview_add_highcut(small, 16000, 9);
    return col;
}
SHOT("eqview", 0, eqviews);

// Compressor: default, disabled, compact; gate: default and compact.
lv_obj_t *graphs(lv_obj_t *scr)
{
    lv_obj_t *row = dark_panel(scr, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_width(row, 1100);
    // Three compressor graphs and two gate graphs, each built with no parameter bindings. The
    // compact ones are 140 px square.
    lv_obj_t *c = compgraph_create(row, nullptr, 0, nullptr, 0);
    lv_obj_set_size(c, 320, 300);
    compgraph_set_threshold(c, -30);
    compgraph_set_ratio(c, 4);
    compgraph_set_gain(c, 6);
    lv_obj_t *d = compgraph_create(row, nullptr, 0, nullptr, 0);
    lv_obj_set_size(d, 320, 300);
    compgraph_set_enabled(d, false);
    lv_obj_t *k = compgraph_create(row, nullptr, 0, nullptr, 0);
    lv_obj_set_size(k, 140, 140);
    compgraph_set_compact(k, true);
    compgraph_set_threshold(k, -20);
    lv_obj_t *g = gategraph_create(row, nullptr, 0, nullptr, 0);
    lv_obj_set_size(g, 320, 300);
    gategraph_set_attack(g, 80);
    gategraph_set_hold(g, 2300);
    gategraph_set_release(g, 1500);
    lv_obj_t *gk = gategraph_create(row, nullptr, 0, nullptr, 0);
    lv_obj_set_size(gk, 140, 140);
    gategraph_set_compact(gk, true);
    gategraph_set_threshold(gk, -30);
    return row;
}
SHOT("graphs", 0, graphs);

// A list scrolled a little with a selection; the routing matrix with a row
// pressed and a changed route; title panels; discs parked and playing.
lv_obj_t *listbox_shot(lv_obj_t *scr)
{
    lv_obj_t *row = dark_panel(scr, LV_FLEX_FLOW_ROW);
    lv_obj_t *l = listbox_create(row);
    lv_obj_set_size(l, 360, 300);
    lv_obj_set_style_bg_color(l, ui_rgb565(pal::black), 0);
    lv_obj_set_style_text_color(l, ui_rgb565(pal::white), 0);
    lv_obj_set_style_border_width(l, 0, 0);
    listbox_set_item_height(l, 36);
    static const char *const names[] = {"..",           "MUSIC",        "LIVE 2026-05-01",
                                        "song one.mp3", "song two.wav", "a rather long file name that does not fit.mp3",
                                        "three.mp3",    "four.mp3",     "five.mp3",
                                        "six.mp3"};
    // -1 appends each name in order.
    for (const char *n : names) listbox_add(l, -1, n, nullptr);
    // Writes " (12)" into the second text of item 1, bounded by the field's size.
    std::snprintf(listbox_item(l, 1)->second, sizeof listbox_item(l, 1)->second, " (%d)", 12);
    // Layout runs first, so item positions are known when scrolling to item 3. Item 4 is then
    // selected.
    lv_obj_update_layout(l);
    listbox_scroll_to(l, 3);
    listbox_select(l, 4);
    return row;
}
SHOT("listbox", 0, listbox_shot);

lv_obj_t *matrix_shot(lv_obj_t *scr)
{
    lv_obj_t *row = dark_panel(scr, LV_FLEX_FLOW_ROW);
    lv_obj_t *m = matrix_create(row);
    lv_obj_set_size(m, 900, 560);
    // The last two of the 18 columns, 16 and 17, are labelled L and R. One route is set at row 3,
    // column 10.
    matrix_set_size(m, 16, 18);
    matrix_set_col_label(m, 16, "L");
    matrix_set_col_label(m, 17, "R");
    matrix_set_route(m, 3, 10);
    lv_obj_update_layout(m);
    auto *rec = matrix_state(m);
    // The pressed cell is written straight into the state, after layout, with no pointer event.
    rec->pressed_row = 5;
    rec->pressed_col = 12;
    return row;
}
SHOT("matrix", 0, matrix_shot);

lv_obj_t *title_disc(lv_obj_t *scr)
{
    lv_obj_t *row = dark_panel(scr, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_set_width(row, 860);
    // Panels with 0, 8 and 16 bars. Bar i is (i * 29) % 100, giving 0, 29, 58, 87, 16 and so on.
    // The 16-bar panel hides bar 3.
    for (int n : {0, 8, 16}) {
        lv_obj_t *p = titlepanel_create(row);
        lv_obj_set_size(p, 200, 72);
        titlepanel_set_title(p, n ? "CH 1-16" : "INPUT");
        titlepanel_set_bar_count(p, n);
        for (int i = 0; i < n; ++i) titlepanel_set_bar(p, i, (i * 29) % 100);
        if (n == 16) titlepanel_hide_bar(p, 3, true);
    }
    lv_obj_t *parked = disc_create(row);
    lv_obj_set_size(parked, 380, 250);
    lv_obj_t *playing = disc_create(row);
    lv_obj_set_size(playing, 380, 250);
    // Its animations are deleted after play starts, so the frame does not depend on time. Tonearm
    // and spin are then set by hand.
    disc_play(playing);
    lv_anim_del(playing, nullptr); // the arm already on the record
    disc_state(playing)->tonearm = 3600;
    disc_state(playing)->spin = 450;
    return row;
}
SHOT("titlepanel_disc", 0, title_disc);

} // namespace
