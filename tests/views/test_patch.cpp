// The input and output patch pages on the headless display, made directly
// (the system page that holds them is another's), with the console
// simulator receiving what they write.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "widgets/button.h"
#include "protocol/edition.h"
#include "views/setup/patch.h"
#include "protocol/preset.h"
#include "protocol/proto.h"
#include "widgets/valuebox.h"
#include "views_fixture.h"

namespace {

class PatchTest : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;
    lv_obj_t *obj = nullptr;
    patch_page_t *p = nullptr;
    uint16_t first = 0;
    int count = 0;

    void SetUp() override
    {
        ViewsTest::SetUp();
        fx = link_console();
        ASSERT_FALSE(HasFailure());
        lv_obj_add_flag(root, LV_OBJ_FLAG_HIDDEN);
    }
    void TearDown() override
    {
        fx.reset();
        ViewsTest::TearDown();
    }
    void open(bool output)
    {
        const view_desc_t &d = output ? set_output_view : set_input_view;
        obj = lv_obj_create(scr);
        lv_obj_set_size(obj, 1280, 800);
        d.create(obj, view_id_by_name(d.name));
        p = output ? set_output_state : set_input_state;
        ASSERT_NE(p, nullptr);
        first = patch_first_id(output);
        count = patch_id_count(output);
        d.on_select(obj, 0);
        later(60);
    }
    // The console pushes a whole run; the page follows.
    void push_run(const std::vector<uint16_t> &values)
    {
        std::vector<std::pair<uint16_t, uint16_t>> pairs;
        for (size_t k = 0; k < values.size(); ++k) pairs.push_back({static_cast<uint16_t>(first + k), values[k]});
        fx->sim().push_change(pairs);
        ASSERT_TRUE(fx->run_until([&] { return run() == values; }));
        const view_desc_t &d = p->output ? set_output_view : set_input_view;
        for (size_t k = 0; k < values.size(); ++k) d.on_param_changed(obj, static_cast<uint16_t>(first + k), values[k], 1);
        later(60);
    }
    std::vector<uint16_t> identity()
    {
        std::vector<uint16_t> v;
        for (int k = 0; k < count; ++k) v.push_back(static_cast<uint16_t>(k + 1));
        return v;
    }
    std::vector<uint16_t> run() const
    {
        std::vector<uint16_t> v;
        for (int k = 0; k < count; ++k) v.push_back(param_get(static_cast<uint16_t>(first + k)));
        return v;
    }
    // The console's copy once the sends have drained.
    std::vector<uint16_t> console_run()
    {
        fx->run_until([&] {
            for (int k = 0; k < count; ++k)
                if (fx->sim().value(static_cast<uint16_t>(first + k)) != param_get(static_cast<uint16_t>(first + k)))
                    return false;
            return true;
        });
        std::vector<uint16_t> v;
        for (int k = 0; k < count; ++k) v.push_back(fx->sim().value(static_cast<uint16_t>(first + k)));
        return v;
    }
    std::string value(size_t box) { return lv_label_get_text(valuebox_state(p->boxes[box])->value); }
    std::string title(size_t box) { return lv_label_get_text(valuebox_state(p->boxes[box])->title); }
    void later(uint32_t ms)
    {
        lv_tick_inc(ms);
        lv_timer_handler();
        refresh();
    }
    void click_now(lv_obj_t *o)
    {
        click(o);
        later(60);
    }
};

} // namespace

TEST_F(PatchTest, InputPageShowsEveryMonoInputAndThePushedPatch)
{
    open(false);
    ASSERT_EQ(p->hw.size(), static_cast<size_t>(strip_layout().mono_inputs));
    ASSERT_EQ(p->boxes.size(), p->hw.size());
    EXPECT_STREQ(button_text(p->hw[0]), "CH1");
    // Logical 1 fed by hardware 3, logical 2 unpatched, logical 3 by a number
    // beyond the inputs: both of the last show nothing.
    std::vector<uint16_t> v = identity();
    v[0] = 3;
    v[1] = 0;
    v[2] = static_cast<uint16_t>(count + 1);
    push_run(v);
    EXPECT_EQ(value(0), "CH3");
    EXPECT_EQ(value(1), "");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(value(3), "CH4");
}

TEST_F(PatchTest, AssigningAnInputMovesItAndUnpatchesItsFormerChannel)
{
    open(false);
    std::vector<uint16_t> v = identity();
    v[count - 2] = 2; // a stereo or digital input without a box holds hardware 2
    push_run(v);

    // Nothing chosen: a box click changes nothing.
    click_now(p->boxes[0]);
    EXPECT_EQ(run(), v);

    click_now(p->hw[4]); // hardware 5
    click_now(p->boxes[0]);
    std::vector<uint16_t> want = v;
    want[0] = 5;
    want[4] = 0;
    EXPECT_EQ(run(), want);
    EXPECT_EQ(console_run(), want);
    EXPECT_EQ(value(0), "CH5");
    EXPECT_EQ(value(4), "");

    // The choice stays: the same hardware moves on to another box.
    click_now(p->boxes[7]);
    want[0] = 0;
    want[7] = 5;
    EXPECT_EQ(run(), want);
    // Hardware 2, held by a channel the page does not show, is taken from it.
    click_now(p->hw[1]);
    click_now(p->boxes[0]);
    want[0] = 2;
    want[1] = 0;
    want[count - 2] = 0;
    EXPECT_EQ(run(), want);
    EXPECT_EQ(console_run(), want);

    // RESET: the identity patch over the whole run.
    click_now(p->reset);
    EXPECT_EQ(run(), identity());
    EXPECT_EQ(console_run(), identity());
    for (int k = 0; k < count; ++k) EXPECT_EQ(preset_default_value(static_cast<uint16_t>(first + k)), k + 1);
    EXPECT_EQ(value(0), "CH1");
}

TEST_F(PatchTest, OutputPageCarriesEachLogicalOutputOnce)
{
    open(true);
    const size_t aux = strip_layout().family->aux;
    ASSERT_EQ(p->hw.size(), aux);
    EXPECT_STREQ(button_text(p->hw[0]), "AUX1");
    // Hardware AUX1 carries logical 2, main left logical 1; the rest nothing.
    std::vector<uint16_t> v(static_cast<size_t>(count), 0);
    v[0] = 2;
    v[count - 2] = 1;
    v[count - 1] = static_cast<uint16_t>(aux + 5); // beyond the boxes
    push_run(v);
    EXPECT_EQ(value(0), "LEFT");
    EXPECT_EQ(value(1), "AUX1");
    EXPECT_EQ(value(2), "");

    // Hardware AUX4 takes logical 2 from AUX1.
    click_now(p->hw[3]);
    click_now(p->boxes[1]);
    std::vector<uint16_t> want = v;
    want[0] = 0;
    want[3] = 2;
    EXPECT_EQ(run(), want);
    EXPECT_EQ(console_run(), want);
    EXPECT_EQ(value(1), "AUX4");
    // Logical 1 from main left: the main outputs belong to the run.
    click_now(p->boxes[0]);
    want[3] = 1;
    want[count - 2] = 0;
    EXPECT_EQ(run(), want);

    // RESET: the defaults, main left and right beyond the boxes.
    click_now(p->reset);
    EXPECT_EQ(run(), identity());
    EXPECT_EQ(console_run(), identity());
    for (size_t b = 0; b < aux; ++b) EXPECT_EQ(value(b), "AUX" + std::to_string(b + 1));
}

// The console's patch changed behind the interface's back: RESET still
// writes every id of the run, also those the local copy holds at their
// default, so the console ends at the identity patch.
TEST_F(PatchTest, ResetRestoresAConsoleWhosePatchDrifted)
{
    for (bool output : {false, true}) {
        SCOPED_TRACE(output ? "output page" : "input page");
        open(output);
        push_run(identity());
        for (int k = 0; k < count; ++k) fx->sim().set_value(static_cast<uint16_t>(first + k), static_cast<uint16_t>(count - k));
        click_now(p->reset);
        EXPECT_EQ(console_run(), identity());
    }
}

TEST_F(PatchTest, RenamedStripsRetitleTheirBoxes)
{
    open(false);
    EXPECT_EQ(title(2), "CH3");
    const uint8_t pos = strip_position(STRIP_INPUT, 2);
    set_input_view.on_name_changed(obj, pos, "Kick");
    EXPECT_EQ(title(2), "Kick");
    set_input_view.on_name_changed(obj, pos, "");
    EXPECT_EQ(title(2), "CH3");
    // Other ids do not start a refresh.
    set_input_view.on_param_changed(obj, static_cast<uint16_t>(first + count), 1, 1);
    EXPECT_EQ(p->refresh, nullptr);
}
