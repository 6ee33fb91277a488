// The signal generator page: what it shows for the generator's words, what
// its buttons, slider and the wheel write.
#include <string>

#include "widgets/button.h"
#include "widgets/fader.h"
#include "routing_fixture.h"

namespace {

class SignalPage : public RoutingTest {
protected:
    signal_state_t *page() { return signal_state; }
    uint16_t on() const { return wide() ? 2511 : 2769; }
    uint16_t type() const { return static_cast<uint16_t>(on() + 1); }
    uint16_t freq() const { return static_cast<uint16_t>(on() + 2); }
    uint16_t volume() const { return static_cast<uint16_t>(on() + 3); }
    uint16_t aux(int n) const { return static_cast<uint16_t>(on() + 4 + n); }
    uint16_t left() const { return wide() ? 2531 : 2781; }
    uint16_t right() const { return wide() ? 2532 : 2782; }
    int auxes() const { return wide() ? 14 : 8; }
    // Values stored here and at the console.
    void store(uint16_t id, uint16_t v)
    {
        param_set_local(id, v);
        sim().set_value(id, v);
    }
};

} // namespace

TEST_F(SignalPage, ShowsTheGeneratorsWords)
{
    char tb[PDESC_TEXT_SIZE];
    char nb[STRIP_NAME_SIZE];
    store(on(), 1);
    store(type(), 2);
    store(aux(0), 1200);
    store(aux(auxes() - 1), 37);
    store(left(), 1200);
    show("signal");
    ASSERT_NE(page(), nullptr);
    ASSERT_EQ(page()->route_count, auxes() + 2);
    EXPECT_EQ(page()->route_ids[auxes()], left());
    EXPECT_EQ(page()->route_ids[auxes() + 1], right());
    EXPECT_STREQ(button_text(page()->routes[0]), strip_long_name_to(STRIP_OUTPUT, 0, nb, sizeof nb));
    EXPECT_TRUE(checked(page()->on_off));
    EXPECT_STREQ(button_text(page()->on_off), "ON");
    EXPECT_EQ(ui_btngroup_selected(page()->type_group), page()->types[1]);
    for (int i = 0; i < page()->route_count; ++i) {
        const bool want = i == 0 || i == auxes() - 1 || i == auxes();
        EXPECT_EQ(checked(page()->routes[i]), want) << i;
    }
    EXPECT_EQ(std::string(button_text(page()->freq)), std::string("Frequency\n") + param_format_to(freq(), tb, sizeof tb));
    EXPECT_EQ(std::string(button_text(page()->volume)), std::string("Volume\n") + param_format_to(volume(), tb, sizeof tb));

    // Off: no type and no route shown, whatever the words hold.
    console_sets({{on(), 0}});
    EXPECT_FALSE(checked(page()->on_off));
    EXPECT_STREQ(button_text(page()->on_off), "OFF");
    EXPECT_EQ(ui_btngroup_selected(page()->type_group), nullptr);
    for (int i = 0; i < page()->route_count; ++i) EXPECT_FALSE(checked(page()->routes[i])) << i;
}

TEST_F(SignalPage, ButtonsWriteTheirWords)
{
    store(on(), 0);
    store(aux(1), 600);
    show("signal");
    click(page()->on_off);
    EXPECT_EQ(last_sent(sent_sets(), on()), 1);
    wait(60);
    click(page()->routes[1]); // any non-zero counts as on: off
    click(page()->routes[auxes() + 1]);
    auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, aux(1)), 0);
    EXPECT_EQ(last_sent(sets, right()), 1200);
    click(page()->types[2]);
    EXPECT_EQ(last_sent(sent_sets(), type()), 3);
    wait(60);
    EXPECT_EQ(ui_btngroup_selected(page()->type_group), page()->types[2]);

    // A type chosen while off is written but not shown.
    click(page()->on_off);
    wait(60);
    click(page()->types[0]);
    EXPECT_EQ(last_sent(sent_sets(), type()), 1);
    EXPECT_EQ(ui_btngroup_selected(page()->type_group), nullptr);
}

// The knob buttons choose what the slider and the wheel change.
TEST_F(SignalPage, KnobsSliderAndWheel)
{
    store(on(), 1);
    store(volume(), 1000);
    show("signal");
    // Nothing chosen: the slider and the wheel do nothing.
    view_table[VIEW_SIGNAL]->on_step(page()->root, 0, 1);
    EXPECT_EQ(param_get(volume()), 1000);

    click(page()->volume);
    EXPECT_EQ(page()->knob, volume());
    EXPECT_EQ(fader_mode(page()->slider), FADER_CUSTOM);
    const uint16_t up = param_step_value(volume(), 1, 0);
    view_table[VIEW_SIGNAL]->on_step(page()->root, 0, 1);
    EXPECT_EQ(param_get(volume()), up);
    view_table[VIEW_SIGNAL]->on_step(page()->root, 1, 1);
    EXPECT_EQ(param_get(volume()), up) << "console encoders are not the page's";
    EXPECT_EQ(last_sent(sent_sets(), volume()), up);

    // A drag writes the slider's value; its own echo does not move it.
    refresh();
    lv_area_t ka;
    fader_knob_area(page()->slider, &ka);
    const lv_coord_t x = static_cast<lv_coord_t>(page()->slider->coords.x1 + (ka.x1 + ka.x2) / 2);
    const lv_coord_t y = static_cast<lv_coord_t>(page()->slider->coords.y1 + (ka.y1 + ka.y2) / 2);
    drag({x, y}, {x, static_cast<lv_coord_t>(y + 60)});
    const float dragged = fader_value(page()->slider);
    const uint16_t written = param_get(volume());
    EXPECT_NE(written, up);
    EXPECT_EQ(written, pdesc_value_to_raw(pdesc_value_type(volume()), dragged));
    EXPECT_EQ(fader_value(page()->slider), dragged);
    EXPECT_EQ(last_sent(sent_sets(), volume()), written);

    // Off keeps a volume choice and clears a frequency choice.
    console_sets({{on(), 0}});
    EXPECT_EQ(page()->knob, volume());
    console_sets({{on(), 1}});
    click(page()->freq);
    EXPECT_EQ(page()->knob, freq());
    console_sets({{on(), 0}});
    EXPECT_EQ(page()->knob, -1);
    EXPECT_EQ(ui_btngroup_selected(page()->knob_group), nullptr);
}
