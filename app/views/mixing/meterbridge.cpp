// The meter bridge: a thin level bar for every channel under the overview
// pages. One object, moved into whichever page is shown.
#include <cstring>

#include "protocol/edition.h"
#include "widgets/palette.h"
#include "protocol/link.h"
#include "widgets/looks.h"
#include "widgets/meter.h"
#include "views/mixing/mixing.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "widgets/widget.h"

// Builds a row of level bars, one per strip, with short names above them, and refreshes the bars
// from the console's meter parameters. meterbridge_fill_table fills the global table;
// meterbridge_create builds the objects from it and starts a 100 ms timer. Each tick requests
// meter values, reads them back and moves each bar. The table outlives the objects: deleting the
// bridge stops the timer and nulls every entry's label and bar, which the timer and the layout
// callback check before use.
meterbridge_entry_t meterbridge_chan_table[MB_MAX_ENTRIES];
int meterbridge_chan_count;

namespace {

constexpr lv_coord_t k_name_row_h = 12; // the rows of names under the bars

lv_obj_t *g_bridge;
lv_obj_t *g_bar_row;
lv_timer_t *g_timer;
// Tick of the last meter request; the timer asks again once 50 ms have passed.
uint32_t g_last_request;

namespace look {
constexpr uint16_t bridge_bg = 0x1988, bridge_border = 0x5DFD;
constexpr uint16_t names_bg = 0x43F4, names2_bg = 0x3B71, rule = 0x4476;
} // namespace look

void add_entry(int type, int index)
{
    // Entries past MB_MAX_ENTRIES are dropped without notice.
    if (meterbridge_chan_count >= MB_MAX_ENTRIES) return;
    meterbridge_entry_t &e = meterbridge_chan_table[meterbridge_chan_count++];
    e = {};
    strip_short_name_to(type, index, e.name, sizeof e.name);
    e.type = type;
    e.index = static_cast<uint8_t>(index);
}

void layout_cb(lv_event_t *)
{
    if (!g_bar_row) return;
    int visible = 0;
    lv_coord_t widths = 0;
    for (int i = 0; i < meterbridge_chan_count; ++i) {
        lv_obj_t *b = meterbridge_chan_table[i].bar;
        if (b && !lv_obj_has_flag(b, LV_OBJ_FLAG_HIDDEN)) {
            ++visible;
            // Sums the widths of shown bars only, so hidden strips leave no gap.
            widths = static_cast<lv_coord_t>(widths + lv_obj_get_width(b));
        }
    }
    const lv_coord_t free_w = static_cast<lv_coord_t>(lv_obj_get_width(g_bar_row) - lv_obj_get_style_pad_left(g_bar_row, 0) -
                                                      lv_obj_get_style_pad_right(g_bar_row, 0) -
                                                      2 * lv_obj_get_style_border_width(g_bar_row, 0) - widths);
    // Spreads the row's free width evenly over visible + 1 gaps: with 180 px free and 10 bars,
    // each gap is 180 / 11 ≈ 16.4 px, the first bar sits at x 16 and the next at 16.4 + 12 + 16.4
    // ≈ 44.
    const float gap = static_cast<float>(free_w) / static_cast<float>(visible + 1);
    float x = gap;
    for (int i = 0; i < meterbridge_chan_count; ++i) {
        meterbridge_entry_t &e = meterbridge_chan_table[i];
        if (!e.bar || lv_obj_has_flag(e.bar, LV_OBJ_FLAG_HIDDEN)) continue;
        const lv_coord_t bx = static_cast<lv_coord_t>(x);
        lv_obj_set_x(e.bar, bx);
        if (e.label) {
            const lv_font_t *f = lv_obj_get_style_text_font(e.label, 0);
            const lv_coord_t tw = lv_txt_get_width(e.name, static_cast<uint32_t>(std::strlen(e.name)), f, 0, 0);
            // Centres the name over its bar and vertically in the 12 px row: a 20 px name over a
            // 12 px bar starts 4 px left of the bar.
            lv_obj_set_pos(e.label, static_cast<lv_coord_t>(bx - (tw - lv_obj_get_width(e.bar)) / 2),
                           static_cast<lv_coord_t>((k_name_row_h - lv_font_get_line_height(f)) / 2));
        }
        x += static_cast<float>(lv_obj_get_width(e.bar)) + gap;
    }
}

void delete_cb(lv_event_t *)
{
    meterbridge_stop();
    g_bridge = nullptr;
    g_bar_row = nullptr;
    // Nulls every entry's objects so a later tick or layout pass finds no deleted objects.
    for (int i = 0; i < meterbridge_chan_count; ++i) meterbridge_chan_table[i].label = meterbridge_chan_table[i].bar = nullptr;
}

lv_obj_t *name_row(lv_obj_t *parent, uint16_t bg)
{
    lv_obj_t *r = lv_obj_create(parent);
    ui_style_box(r, lv_pct(100), k_name_row_h, 0, LV_OPA_COVER, bg, 0, 0);
    lv_obj_set_style_pad_hor(r, 4, 0);
    lv_obj_set_style_text_font(r, &lv_font_montserrat_8, 0);
    look_white_text(r);
    lv_obj_clear_flag(r, LV_OBJ_FLAG_SCROLLABLE);
    return r;
}

} // namespace

void meterbridge_fill_table(void)
{
    meterbridge_chan_count = 0;
    const auto *fam = strip_layout().family;
    // Inputs from here on get a single entry, at the pair's first input.
    const int digital = fam->inputs - 2; // the digital pair's first input
    for (int i = 0; i < digital; ++i)
        if (strip_exists(STRIP_INPUT, i) && !strip_is_stereo_right(STRIP_INPUT, i)) add_entry(STRIP_INPUT, i);
    add_entry(STRIP_INPUT, digital);
    for (int f = 0; f < fam->fx; ++f) add_entry(STRIP_FX, f);
    for (int a = 0; a < fam->aux; ++a) add_entry(STRIP_OUTPUT, a);
    add_entry(STRIP_OUTPUT, strip_main_left_index());
    add_entry(STRIP_OUTPUT, strip_main_right_index());
    const bool two_rows = g_edition.meter_name_rows > 1;
    // With two name rows, names alternate between rows by index and the last two entries both go
    // to row 1: five entries get rows 0, 1, 0, 1, 1.
    for (int i = 0; i < meterbridge_chan_count; ++i) meterbridge_chan_table[i].row = two_rows ? static_cast<uint8_t>(i & 1) : 0;
    if (two_rows && meterbridge_chan_count >= 2)
        meterbridge_chan_table[meterbridge_chan_count - 1].row = meterbridge_chan_table[meterbridge_chan_count - 2].row = 1;
}

int meterbridge_height(void) { return 180; }

lv_obj_t *meterbridge_create(lv_obj_t *parent)
{
    meterbridge_fill_table();
    lv_obj_t *b = lv_obj_create(parent);
    ui_style_box(b, lv_pct(100), static_cast<int16_t>(meterbridge_height()), 0, LV_OPA_COVER, look::bridge_bg, 4, 1);
    lv_obj_set_style_border_color(b, ui_rgb565(look::bridge_border), 0);
    lv_obj_set_style_clip_corner(b, true, 0);
    ui_style_flex(b, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 0);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_t *rows[2] = {name_row(b, look::names_bg), nullptr};
    lv_obj_t *rule = lv_obj_create(b);
    ui_style_box(rule, lv_pct(100), 1, 0, LV_OPA_COVER, look::rule, 0, 0);
    if (g_edition.meter_name_rows > 1) rows[1] = name_row(b, look::names2_bg);
    g_bar_row = lv_obj_create(b);
    ui_style_box(g_bar_row, lv_pct(100), 0, 4, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_flex_grow(g_bar_row, 1);
    lv_obj_clear_flag(g_bar_row, LV_OBJ_FLAG_SCROLLABLE);
    for (int i = 0; i < meterbridge_chan_count; ++i) {
        meterbridge_entry_t &e = meterbridge_chan_table[i];
        // Falls back to the first row when the edition has only one, since rows[1] is then null.
        e.label = lv_label_create(rows[e.row] ? rows[e.row] : rows[0]);
        lv_label_set_text(e.label, e.name);
        e.bar = meter_create(g_bar_row);
        lv_obj_set_size(e.bar, 12, lv_pct(100));
        lv_obj_set_style_border_width(e.bar, 1, 0);
        lv_obj_set_style_border_color(e.bar, ui_rgb565(pal::black), 0);
        lv_obj_set_style_border_opa(e.bar, 178, 0);
        lv_obj_set_style_radius(e.bar, LV_RADIUS_CIRCLE, 0);
        lv_obj_set_style_clip_corner(e.bar, true, 0);
        // Bars run from 0 to 120; the timer sets multiples of 10.
        meter_set_range(e.bar, 0, 120);
        meter_set_value(e.bar, 0);
        // Hidden strips keep their entry and objects but are left out of layout_cb's spacing.
        if (strip_is_hidden(e.type, e.index)) {
            lv_obj_add_flag(e.bar, LV_OBJ_FLAG_HIDDEN);
            lv_obj_add_flag(e.label, LV_OBJ_FLAG_HIDDEN);
        }
    }
    lv_obj_add_event_cb(g_bar_row, layout_cb, LV_EVENT_SIZE_CHANGED, nullptr);
    lv_obj_add_event_cb(b, delete_cb, LV_EVENT_DELETE, nullptr);
    g_timer = lv_timer_create(meterbridge_timer_cb, 100, nullptr);
    g_bridge = b;
    return b;
}

lv_obj_t *meterbridge_get(void) { return g_bridge; }

void meterbridge_stop(void)
{
    if (g_timer) lv_timer_del(g_timer);
    g_timer = nullptr;
}

void meterbridge_timer_cb(lv_timer_t *)
{
    const uint32_t now = lv_tick_get();
    // Unsigned subtraction keeps the difference right across tick wrap-around.
    const uint32_t elapsed = now - g_last_request;
    if (elapsed > 49) g_last_request = now;
    // Requests go out only while online and the overview page is shown; values are still read from
    // the parameter store each tick while online.
    const bool ask = elapsed >= 50 && link_online && surface_on_overview();
    const pdesc_numbering_t &num = pdesc_numbering();
    for (int i = 0; i < meterbridge_chan_count; ++i) {
        meterbridge_entry_t &e = meterbridge_chan_table[i];
        if (!e.bar) continue;
        int half = 0;
        const int id = strip_meter_param(e.type, e.index, &half);
        // Strips without a meter parameter are skipped.
        if (id < 0) continue;
        if (ask) proto_query_param(static_cast<uint16_t>(id));
        if (!link_online) continue;
        const uint16_t w = param_get(static_cast<uint16_t>(id));
        // Each parameter word carries two signed 8-bit levels, low byte and high byte; half
        // selects which one belongs to this strip.
        const int8_t lo = static_cast<int8_t>(w & 0xFF), hi = static_cast<int8_t>(w >> 8);
        int b = (half & 1) ? hi : lo;
        // Outputs metered after the fader add the fader level with trim; the left input of a
        // stereo pair, which stands for both, shows the louder half.
        if (e.type == STRIP_OUTPUT && link_config.meter_post_fader)
            b = pdesc_level_db_add(static_cast<int8_t>(b),
                                   param_level_with_trim(pdesc_param_id(e.type, e.index, num.kind_fader)));
        else if (e.type == STRIP_INPUT && strip_is_stereo_left(STRIP_INPUT, e.index))
            b = lo > hi ? lo : hi;
        // Clamps to -128..127 so the sum fits the byte passed on.
        b = b < -128 ? -128 : (b > 127 ? 127 : b);
        const int32_t v = strip_meter_steps(static_cast<uint8_t>(static_cast<int8_t>(b))) * 10;
        const int32_t fall = meter_value(e.bar) - 10;
        // Bars rise at once but fall at most 10 per tick: a bar at 80 receiving 0 shows 70, then
        // 60, so a full fall from 120 takes 12 ticks, about 1.2 s at 100 ms.
        meter_set_value(e.bar, v > fall ? v : fall);
    }
}
