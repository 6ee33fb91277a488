/*
 * Tests the send panel, which holds AUX, FX and MAIN groups of send sliders built by
 * sendpanel_build. User moves reach a callback, collected here in a file-level vector that SetUp
 * clears; parameter pushes for the shown strip move only their own slider and never report. The
 * strip kind set by sendpanel_set_kind decides which groups show and which parameters belong to
 * the panel. The kind helpers turn a send number into a pdesc parameter kind, whose FX and MAIN
 * offsets depend on whether the 32-channel numbering is in use. Further tests cover deleting the
 * panel with a layout pending and keeping sliders usable beside long labels.
 */
#include <cmath>
#include <set>
#include <string>

#include "base/fonts.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "widgets/sendpanel.h"
#include "protocol/strip.h"
#include "widget_fixture.h"

namespace {

struct report_t {
    uint8_t group, index;
    int32_t value;
    // fraction is the event's own field; passed is the float argument handed to the callback.
    float fraction, passed;
};
std::vector<report_t> reports;

void on_send(lv_obj_t *, sendpanel_event_t *ev, void *, float value)
{
    reports.push_back({ev->group, ev->index, ev->value, ev->fraction, value});
}

class SendPanel : public WidgetTest {
protected:
    lv_obj_t *p = nullptr;
    bool n32 = false;
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Compares addresses to learn whether the 32-channel numbering table is the active one.
        n32 = &pdesc_numbering() == &id_32ch;
        p = sendpanel_create(scr);
        lv_obj_set_pos(p, 20, 20);
        lv_obj_set_size(p, 200, 400);
        sendpanel_set_callback(p, on_send, nullptr);
        reports.clear();
        // Runs the timer loop so the layout deferred by the size change has happened before
        // coordinates are read.
        lv_test_run(20, 5); // the size change's layout runs later
        refresh();
    }
    sendpanel_t *rec() { return sendpanel_state(p); }
    // Clicks a slider at a fraction of its width.
    void click_at(lv_obj_t *s, double fraction)
    {
        lv_area_t a;
        lv_obj_get_coords(s, &a);
        // Truncates toward the left edge: at 0.4, a slider spanning 20 to 220 is touched at x 100.
        lv_coord_t x = static_cast<lv_coord_t>(a.x1 + (a.x2 - a.x1) * fraction);
        lv_coord_t y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
        touch(x, y, true);
        touch(x, y, false);
        refresh();
    }
    // AUX send n has kind 13 + n in either numbering; FX and MAIN start 8 kinds later with 32
    // channels (33 against 25, 29 against 21).
    int aux_kind(int i) { return 13 + i; }
    int fx_kind(int i) { return (n32 ? 33 : 25) + i; }
    int main_kind(int i) { return (n32 ? 29 : 21) + i; }
    uint16_t id(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }
    // The indicator colour shows whether the send's on bit is lit.
    uint32_t colour(lv_obj_t *s) { return lv_obj_get_style_bg_color(s, LV_PART_INDICATOR).full; }
};

} // namespace

TEST_F(SendPanel, BuildsThreeGroupsAndRefusesEmptyOnes)
{
    // The default build holds 8 AUX, 2 FX and 2 MAIN sliders; AUX labels count from 1.
    EXPECT_EQ(rec()->groups[SENDPANEL_AUX].count, 8);
    EXPECT_EQ(rec()->groups[SENDPANEL_FX].count, 2);
    EXPECT_EQ(rec()->groups[SENDPANEL_MAIN].count, 2);
    EXPECT_STREQ(lv_label_get_text(rec()->groups[SENDPANEL_MAIN].items[1].label), "R");
    EXPECT_STREQ(lv_label_get_text(rec()->groups[SENDPANEL_AUX].items[7].label), "8");
    // A build with no AUX or no FX sends is refused and leaves the groups as they were.
    sendpanel_build(p, 0, 2);
    sendpanel_build(p, 6, 0);
    EXPECT_EQ(rec()->groups[SENDPANEL_AUX].count, 8);
    sendpanel_build(p, 6, 4);
    EXPECT_EQ(rec()->groups[SENDPANEL_AUX].count, 6);
    EXPECT_EQ(rec()->groups[SENDPANEL_FX].count, 4);
    // Labels of different groups share one width, so the sliders line up.
    EXPECT_EQ(lv_obj_get_width(rec()->groups[SENDPANEL_AUX].items[0].label),
              lv_obj_get_width(rec()->groups[SENDPANEL_MAIN].items[0].label));
}

TEST_F(SendPanel, EachSliderReportsItsOwnMoves)
{
    lv_obj_t *aux3 = sendpanel_slider(p, SENDPANEL_AUX, 2);
    lv_obj_t *aux5 = sendpanel_slider(p, SENDPANEL_AUX, 4);
    lv_obj_t *left = sendpanel_slider(p, SENDPANEL_MAIN, 0);
    click_at(aux3, 0.4);
    ASSERT_EQ(reports.size(), 1u);
    int32_t v = lv_slider_get_value(aux3);
    EXPECT_EQ(reports[0].group, SENDPANEL_AUX);
    EXPECT_EQ(reports[0].index, 2);
    EXPECT_EQ(reports[0].value, v);
    // The report carries value over 100 as the fraction and the value itself as the float
    // argument: a value of 40 gives 0.4 and 40.0.
    EXPECT_FLOAT_EQ(reports[0].fraction, static_cast<float>(v) / 100.0f);
    EXPECT_FLOAT_EQ(reports[0].passed, static_cast<float>(v));
    // Another slider moved to the same value is still reported.
    click_at(aux5, 0.4);
    // Two sliders of one group are told apart by index even when their values match.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].index, 4);
    EXPECT_EQ(reports[1].value, lv_slider_get_value(aux5));
    click_at(left, 0.9);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].group, SENDPANEL_MAIN);
    EXPECT_EQ(reports[2].index, 0);
    // The event record keeps the values of the latest report.
    EXPECT_EQ(sendpanel_event_record(p)->value, lv_slider_get_value(left));
    // Without a callback nothing is reported.
    sendpanel_set_callback(p, nullptr, nullptr);
    // The slider still moves, but nothing is appended without a callback.
    click_at(aux3, 0.8);
    EXPECT_EQ(reports.size(), 3u);
}

// A tap that lands where the slider last reported is still a move once the
// console has set the send, or the panel shows another strip.
TEST_F(SendPanel, ATapOnTheLastReportedSpotIsReportedAfterAnOutsideChange)
{
    struct Case {
        const char *what;
        void (*change)(lv_obj_t *panel, uint16_t pid);
    };
    const Case cases[] = {
        {"the console set the send",
         [](lv_obj_t *panel, uint16_t pid) {
             // Sets the store and then pushes, as a change from the console arrives.
             param_store.values[pid] = 0;
             sendpanel_on_param(panel, pid, 0);
         }},
        {"shown for another strip", [](lv_obj_t *panel, uint16_t) { sendpanel_set_kind(panel, STRIP_INPUT, 8); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case on input 0, since the second case switches the panel to input 8.
        sendpanel_set_kind(p, STRIP_INPUT, 0);
        lv_obj_t *aux1 = sendpanel_slider(p, SENDPANEL_AUX, 0);
        // Starting from 0 makes the first tap a real move.
        lv_slider_set_value(aux1, 0, LV_ANIM_OFF);
        click_at(aux1, 0.6);
        ASSERT_EQ(reports.size(), 1u);
        c.change(p, id(STRIP_INPUT, 0, aux_kind(0)));
        // Set directly, without a report, so the second tap lands on the value last reported.
        lv_slider_set_value(aux1, 0, LV_ANIM_OFF); // the new strip's send is 0
        click_at(aux1, 0.6);
        ASSERT_EQ(reports.size(), 2u);
        // Same spot, same value, yet the panel must not drop it as a repeat once the outside
        // change has happened.
        EXPECT_EQ(reports[1].value, reports[0].value);
        reports.clear();
    }
}

TEST_F(SendPanel, ParameterChangesMoveTheirSliderOnly)
{
    int stereo = -1;
    // Finds the first input, among 40, that is the left half of a stereo pair.
    for (int i = 0; i < 40 && stereo < 0; ++i)
        if (strip_is_stereo_left(STRIP_INPUT, i)) stereo = i;
    ASSERT_GE(stereo, 0);
    sendpanel_set_kind(p, STRIP_INPUT, stereo);
    struct Case {
        const char *what;
        int index;
        int kind;
        uint8_t group;
        int slider; // -1: no slider moves
    };
    // The pair's second input drives the same panel, the next channel beyond the pair does not,
    // and a fader is not a send, so those last two must move nothing.
    const Case cases[] = {
        {"AUX 2", stereo, aux_kind(1), SENDPANEL_AUX, 1},
        {"pair's second input, AUX 4", stereo + 1, aux_kind(3), SENDPANEL_AUX, 3},
        {"FX 2", stereo, fx_kind(1), SENDPANEL_FX, 1},
        {"MAIN R", stereo, main_kind(1), SENDPANEL_MAIN, 1},
        {"another channel", stereo + 2, aux_kind(0), SENDPANEL_AUX, -1},
        {"not a send (fader)", stereo, pdesc_numbering().kind_fader, SENDPANEL_AUX, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t pid = id(STRIP_INPUT, c.index, c.kind);
        ASSERT_NE(pid, pdesc_invalid_id());
        // Bit 15 is the on bit, and the moved slider is expected to take the on colour.
        param_store.values[pid] = static_cast<uint16_t>(LEVEL_UNITY | 0x8000);
        // Sized 8 because no group of the default build holds more.
        int before[SENDPANEL_GROUPS][8];
        for (uint8_t g = 0; g < SENDPANEL_GROUPS; ++g)
            for (int i = 0; i < rec()->groups[g].count; ++i) before[g][i] = lv_slider_get_value(sendpanel_slider(p, g, i));
        sendpanel_on_param(p, pid, param_get(pid));
        for (uint8_t g = 0; g < SENDPANEL_GROUPS; ++g)
            for (int i = 0; i < rec()->groups[g].count; ++i) {
                lv_obj_t *s = sendpanel_slider(p, g, i);
                if (g == c.group && i == c.slider) {
                    // The pushed slider shows param_get_percent of the parameter; every other
                    // slider keeps its snapshot value.
                    EXPECT_EQ(lv_slider_get_value(s), param_get_percent(pid));
                    EXPECT_EQ(colour(s), 0x56E8u);
                } else {
                    EXPECT_EQ(lv_slider_get_value(s), before[g][i]) << int(g) << "/" << i;
                }
            }
    }
    EXPECT_TRUE(reports.empty()); // pushes never report
    // The on bit cleared: the slider's colour goes back.
    uint16_t pid = id(STRIP_INPUT, stereo, aux_kind(1));
    param_store.values[pid] = LEVEL_UNITY;
    sendpanel_on_param(p, pid, param_get(pid));
    // With bit 15 clear the slider goes back to its other colour.
    EXPECT_EQ(colour(sendpanel_slider(p, SENDPANEL_AUX, 1)), 0xFCC0u);
}

TEST_F(SendPanel, KindDecidesTheGroupsShownAndTheLayoutSpreadsThem)
{
    auto shown = [&](uint8_t g) { return !lv_obj_has_flag(rec()->groups[g].box, LV_OBJ_FLAG_HIDDEN); };
    // The step between the y of a group's first two sliders.
    auto row_step = [&](uint8_t g) { return sendpanel_slider(p, g, 1)->coords.y1 - sendpanel_slider(p, g, 0)->coords.y1; };
    refresh();
    // Rows of the FX and MAIN groups are spaced like the AUX rows.
    EXPECT_NEAR(row_step(SENDPANEL_MAIN), row_step(SENDPANEL_AUX), 2);
    EXPECT_NEAR(row_step(SENDPANEL_FX), row_step(SENDPANEL_AUX), 2);
    // An FX strip shows AUX and MAIN but hides FX; an output strip hides all three.
    sendpanel_set_kind(p, STRIP_FX, 0);
    refresh();
    EXPECT_TRUE(shown(SENDPANEL_AUX));
    EXPECT_FALSE(shown(SENDPANEL_FX));
    EXPECT_TRUE(shown(SENDPANEL_MAIN));
    // The MAIN group is spread to within 4 pixels of the panel's bottom.
    EXPECT_GT(rec()->groups[SENDPANEL_MAIN].box->coords.y2, p->coords.y2 - 4); // spread down to the bottom
    sendpanel_set_kind(p, STRIP_OUTPUT, 0);
    EXPECT_FALSE(shown(SENDPANEL_AUX));
    EXPECT_FALSE(shown(SENDPANEL_FX));
    EXPECT_FALSE(shown(SENDPANEL_MAIN));
}

TEST_F(SendPanel, DeletedBeforeItsLayoutRuns)
{
    lv_obj_set_size(p, 180, 300);
    refresh(); // schedules the layout
    // Deleted while the layout is pending; the test passes if the timer loop afterwards does not
    // touch the deleted panel.
    lv_obj_del(p);
    lv_test_run(20, 5);
    SUCCEED();
}

// Item names as long as a name may be, Latin and Chinese (the bus-send
// selector's labels): every slider keeps room to be dragged through a range
// of values, and every label stays inside the panel, in either layout.
TEST_F(SendPanel, LongItemNamesLeaveEverySliderUsable)
{
    std::string chinese; // ten three-byte letters and a digit: 31 bytes
    for (int i = 0; i < 10; ++i) chinese += "\xE5\xA3\xB0";
    chinese += "1";
    const std::string names[] = {"Background Vocals Left", "Background Vocals Stage Left 12", chinese};
    struct layout_t {
        const char *what;
        bool list;
        lv_coord_t w, h;
        int aux, fx;
    } const layouts[] = {{"card", false, 200, 400, 8, 2}, {"selector", true, 160, 700, 14, 4}};
    // The narrowest a slider may become and still count as usable.
    constexpr lv_coord_t k_usable = 40;
    for (const layout_t &l : layouts)
        for (const std::string &name : names) {
            SCOPED_TRACE(std::string(l.what) + ": " + name);
            // The two layout flags are set opposite each other before each rebuild.
            rec()->list_layout = l.list;
            rec()->rotated_titles = !l.list;
            lv_obj_set_size(p, l.w, l.h);
            lv_obj_set_style_text_font(p, app_font_get(12, false), 0);
            sendpanel_build(p, l.aux, l.fx);
            lv_label_set_text(rec()->groups[SENDPANEL_AUX].items[0].label, name.c_str());
            lv_obj_update_layout(p);
            // Labels are equalised only after layout has measured them.
            sendpanel_equalize_labels(p);
            lv_test_run(20, 5);
            refresh();
            lv_area_t pa;
            lv_obj_get_coords(p, &pa);
            for (uint8_t g = 0; g < SENDPANEL_GROUPS; ++g)
                for (int i = 0; i < rec()->groups[g].count; ++i) {
                    SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(i));
                    lv_obj_t *label = rec()->groups[g].items[i].label, *s = sendpanel_slider(p, g, i);
                    lv_area_t la, sa;
                    lv_obj_get_coords(label, &la);
                    lv_obj_get_coords(s, &sa);
                    // The label's area must lie wholly within the panel's area.
                    EXPECT_TRUE(_lv_area_is_in(&la, &pa, 0)) << "label " << la.x1 << ".." << la.x2;
                    ASSERT_GE(lv_obj_get_width(s), k_usable);
                    // A finger drawn across it, a pixel at a time.
                    reports.clear();
                    const auto y = static_cast<lv_coord_t>((sa.y1 + sa.y2) / 2);
                    touch(sa.x1, y, true);
                    for (lv_coord_t x = sa.x1; x <= sa.x2; ++x) touch(x, y, true);
                    touch(sa.x2, y, false);
                    std::set<int32_t> values;
                    for (const report_t &r : reports) values.insert(r.value);
                    // Twenty or more distinct reported values show the slider still spans a range
                    // of values rather than a few steps.
                    EXPECT_GE(values.size(), 20u);
                }
        }
}
