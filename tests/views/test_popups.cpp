// The headphone-level popup and the analyser colour picker.
#include <string>

#include "views/dialogs/bgcolor_popup.h"
#include "protocol/edition.h"
#include "views/dialogs/phones_popup.h"
#include "views_fixture.h"

namespace {

// A null object counts as hidden, so a popup that was never built or has been deleted passes the
// hidden checks.
bool hidden(lv_obj_t *o) { return !o || lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
// The colour parameter's id depends on the edition, so every test reads it here instead of using a
// fixed number.
uint16_t colour_id() { return edition_is_32ch() ? 5197 : 3176; }

class PopupTest : public ViewsTest {
protected:
    void TearDown() override
    {
        // Hiding also unpins, and closing the picker removes its backdrop, so no pinned state or
        // open popup carries into the next test.
        phones_popup_hide();
        bgcolor_popup_close();
        ViewsTest::TearDown();
    }
    // Lets ms pass in steps, running the timers.
    void wait(uint32_t ms)
    {
        // Time moves in 50 ms steps and rounds up: wait(2100) runs 42 steps, while wait(30) still
        // runs one full step.
        for (uint32_t t = 0; t < ms; t += 50) {
            lv_tick_inc(50);
            lv_timer_handler();
        }
    }
    // The tick sits inside the selected swatch, so its parent tells which swatch is ticked.
    lv_obj_t *tick_swatch() { return lv_obj_get_parent(bgcolor_popup_tick()); }
};

} // namespace

TEST_F(PopupTest, PhonesLevelStaysTwoSecondsAfterTheLastChange)
{
    char tb[PDESC_TEXT_SIZE];
    const uint16_t id = pdesc_numbering().monitor_id;
    param_set_local(id, 1000);
    phones_popup_show();
    ASSERT_FALSE(hidden(phones_popup_obj()));
    EXPECT_EQ(std::string(lv_label_get_text(phones_popup_label())), std::string("Phone: ") + param_format_to(id, tb, sizeof tb));
    wait(1500);
    param_set_local(id, 1100);
    phones_popup_show();
    EXPECT_EQ(std::string(lv_label_get_text(phones_popup_label())), std::string("Phone: ") + param_format_to(id, tb, sizeof tb));
    wait(1500);
    EXPECT_FALSE(hidden(phones_popup_obj())) << "3 s after the first show, 1.5 s after the second";
    wait(600);
    EXPECT_TRUE(hidden(phones_popup_obj()));
}

// Pinning survives repeated shows and long waits; only hide ends it, and hide also clears the pin.
TEST_F(PopupTest, APinnedPopupStaysUntilHidden)
{
    phones_popup_show();
    phones_popup_set_pinned(true);
    EXPECT_TRUE(phones_popup_pinned());
    wait(10000);
    EXPECT_FALSE(hidden(phones_popup_obj()));
    phones_popup_show();
    wait(3000);
    EXPECT_FALSE(hidden(phones_popup_obj()));
    phones_popup_hide();
    EXPECT_TRUE(hidden(phones_popup_obj()));
    EXPECT_FALSE(phones_popup_pinned());
    // Unpinned and shown again: the timer runs again.
    phones_popup_show();
    wait(2100);
    EXPECT_TRUE(hidden(phones_popup_obj()));
    // Hiding before the first show is harmless.
    phones_popup_hide();
}

// Indices 0 to 17 map one-to-one onto the main palette, and any higher value falls back to swatch
// 0.
TEST_F(PopupTest, SwatchesAreTheMainPaletteAndOutOfRangeIsSwatchZero)
{
    for (uint16_t i = 0; i < 18; ++i) EXPECT_EQ(bgcolor_color(i), lv_palette_main(static_cast<lv_palette_t>(i)).full) << i;
    for (uint16_t i : {18, 19, 255, 65535}) EXPECT_EQ(bgcolor_color(i), bgcolor_color(0)) << i;
}

TEST_F(PopupTest, PickerMovesItsTickAndWritesOnlyOnApply)
{
    // A stored 20 is beyond swatch 17, so it opens on swatch 0, the fallback colour.
    param_set_local(colour_id(), 20);
    bgcolor_popup_open();
    ASSERT_NE(bgcolor_popup_backdrop(), nullptr);
    EXPECT_EQ(tick_swatch(), bgcolor_popup_swatch(0)) << "a stored 20 opens with swatch 0 ticked";
    click(bgcolor_popup_swatch(7));
    click(bgcolor_popup_swatch(11));
    EXPECT_EQ(tick_swatch(), bgcolor_popup_swatch(11));
    EXPECT_FALSE(param_write_marked(colour_id()));
    EXPECT_EQ(param_get(colour_id()), 20);
    // CANCEL writes nothing.
    lv_obj_t *panel = lv_obj_get_child(bgcolor_popup_backdrop(), 0);
    // The button row is the panel's last child: child 1 is CANCEL and child 0 is APPLY.
    lv_obj_t *buttons = lv_obj_get_child(panel, static_cast<int32_t>(lv_obj_get_child_cnt(panel)) - 1);
    click(lv_obj_get_child(buttons, 1));
    EXPECT_EQ(bgcolor_popup_backdrop(), nullptr);
    EXPECT_FALSE(param_write_marked(colour_id()));
    // APPLY writes the last swatch clicked.
    bgcolor_popup_open();
    click(bgcolor_popup_swatch(3));
    click(bgcolor_popup_swatch(16));
    panel = lv_obj_get_child(bgcolor_popup_backdrop(), 0);
    buttons = lv_obj_get_child(panel, static_cast<int32_t>(lv_obj_get_child_cnt(panel)) - 1);
    click(lv_obj_get_child(buttons, 0));
    EXPECT_EQ(bgcolor_popup_backdrop(), nullptr);
    EXPECT_TRUE(param_write_marked(colour_id()));
    EXPECT_EQ(param_get(colour_id()), 16);
}

// Reopening an open picker keeps the same backdrop but reselects from the stored value. This drops
// the unapplied click on 9 and follows the console's 5.
TEST_F(PopupTest, OpeningAgainMovesTheTickToTheStoredColour)
{
    param_set_local(colour_id(), 2);
    bgcolor_popup_open();
    lv_obj_t *backdrop = bgcolor_popup_backdrop();
    click(bgcolor_popup_swatch(9));
    console_sets(colour_id(), 5);
    bgcolor_popup_open();
    EXPECT_EQ(bgcolor_popup_backdrop(), backdrop) << "still the same picker";
    EXPECT_EQ(bgcolor_popup_selected(), 5);
    EXPECT_EQ(tick_swatch(), bgcolor_popup_swatch(5));
}

// Leaving the view closes the picker and discards the clicked 4, so nothing is stored or marked
// for writing.
TEST_F(PopupTest, AViewSwitchClosesThePickerWithoutWriting)
{
    param_set_local(colour_id(), 1);
    bgcolor_popup_open();
    click(bgcolor_popup_swatch(4));
    surface_goto_strip_edit(STRIP_DCA, 0);
    EXPECT_EQ(bgcolor_popup_backdrop(), nullptr);
    EXPECT_EQ(param_get(colour_id()), 1);
    EXPECT_FALSE(param_write_marked(colour_id()));
    bgcolor_popup_close(); // closed already: harmless
}
