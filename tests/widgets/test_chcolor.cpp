/*
 * Tests the channel colour table, the colour popup and the lookup of each strip position's colour
 * parameter. The fixture finds the strip at position 5 and its colour parameter id, the
 * numbering's base id plus 5, and sets that parameter to 7 so each popup choice's write shows.
 * Popup tests open at 200,100 and check where the content lands and what a choice stores.
 */
#include "widgets/chcolor.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "widget_fixture.h"

namespace {

class ChColor : public WidgetTest {
protected:
    int type = 0, index = 0;
    uint16_t id5 = 0;
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The popup takes a strip by type and index, while the parameter id follows the position,
        // so both are kept.
        ASSERT_TRUE(strip_at_position(5, &type, &index));
        // The base differs by numbering; it is the value chcolor_param_id(0) must return, so
        // position 5 is base + 5.
        id5 = static_cast<uint16_t>((&pdesc_numbering() == &id_32ch ? 5131 : 3110) + 5);
        param_set(id5, 7);
        lv_test_run(50, 5);
    }
    void open() { chcolor_popup_open({200, 100}, type, index); }
    void settle() { lv_test_run(50, 5); }
};

} // namespace

TEST(ChColorTable, IndexesOutsideTheTableGiveNoColour)
{
    // Index 0 and indexes past 12, such as 13 and 200, all give the same value; 1..12 give table
    // colours.
    EXPECT_EQ(chcolor_get(0), 0x5AEB);
    EXPECT_EQ(chcolor_get(1), 0x43B8);
    EXPECT_EQ(chcolor_get(12), 0xC305);
    EXPECT_EQ(chcolor_get(13), 0x5AEB);
    EXPECT_EQ(chcolor_get(200), 0x5AEB);
}

TEST_F(ChColor, ChoicesWriteTheStripsColourParameter)
{
    struct Case {
        const char *what;
        int cell; // -1: "CLR", -2: outside the picker
        uint16_t stored;
    };
    // A cell stores its index plus one: cell 0 stores 1, cell 11 stores 12. Cases run in order, so
    // "outside" keeps the 12 the last cell left, and CLR stores 0.
    const Case cases[] = {{"first cell", 0, 1}, {"last cell", 11, 12}, {"outside", -2, 12}, {"CLR", -1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        ASSERT_NE(chcolor_popup_panel(), nullptr);
        if (c.cell >= 0)
            click(chcolor_popup_cell(c.cell));
        else if (c.cell == -1)
            click(chcolor_popup_clear_button());
        else {
            refresh();
            // Far from the popup opened at 200,100; refresh first so the touch meets laid-out
            // objects.
            touch(1200, 760, true);
            touch(1200, 760, false);
        }
        settle();
        EXPECT_EQ(chcolor_popup_panel(), nullptr); // closed in every case
        EXPECT_EQ(param_get(id5), c.stored);
    }
}

TEST_F(ChColor, ContentOpensAtThePointGiven)
{
    open();
    refresh();
    lv_obj_t *cell = chcolor_popup_cell(0);
    ASSERT_NE(cell, nullptr);
    lv_area_t a;
    lv_obj_get_coords(cell, &a);
    // spacer 16, box border 2 and padding 16, holder padding 8, title above
    EXPECT_EQ(a.x1, 200 + 16 + 2 + 16 + 8);
    EXPECT_GT(a.y1, 100 + 2 + 16 + 8);
    EXPECT_EQ(a.x2 - a.x1 + 1, 64);
    // Cell 0 is drawn in colour index 1, matching the value it stores.
    EXPECT_EQ(px(static_cast<lv_coord_t>(a.x1 + 10), static_cast<lv_coord_t>(a.y1 + 10)).full, chcolor_get(1));
}

TEST(ChColorParam, PositionsAbove63HaveNone)
{
    // Positions outside 0..63, above or below, give the invalid id.
    EXPECT_EQ(chcolor_param_id(64), pdesc_invalid_id());
    EXPECT_EQ(chcolor_param_id(-1), pdesc_invalid_id());
    EXPECT_EQ(chcolor_param_id(0), &pdesc_numbering() == &id_32ch ? 5131 : 3110);
}
