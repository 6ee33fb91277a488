/*
 * Tests of the meter and the meter strip: how the strip turns dB into meter positions and back,
 * how decay limits the fall, how the range clamps values, the fixed colour zones that the value
 * uncovers, the strip's scale labels, and whether partial redraws give the same pixels as a full
 * one. pending counts the invalid areas still waiting on the display, so a test can see whether a
 * set asked for a redraw.
 */
#include <vector>

#include "widgets/meter.h"
#include "widgets/meterstrip.h"
#include "widget_fixture.h"

namespace {

class Meter : public WidgetTest {};

// Invalid areas waiting for the next refresh.
int pending(lv_disp_t *d)
{
    int n = 0;
    for (uint16_t i = 0; i < d->inv_p; ++i) n += d->inv_area_joined[i] ? 0 : 1;
    return n;
}

} // namespace

TEST_F(Meter, StripTurnsDecibelsIntoPositions)
{
    lv_obj_t *s = meterstrip_create(scr);
    lv_obj_t *m = meterstrip_meter(s);
    struct Case {
        int db;
        int32_t pos;
    };
    // From these pairs, -40 dB and below give 0, 14 dB and above give 1000, and 0 dB gives 583.
    const Case cases[] = {{-40, 0}, {0, 583},  {14, 1000}, {15, 1000}, {-128, 0},
                          {-60, 0}, {10, 916}, {-30, 83},  {-35, 41},  {3, 708}};
    for (const Case &c : cases) {
        meterstrip_set_db(s, static_cast<int8_t>(c.db), 0);
        EXPECT_EQ(meter_value(m), c.pos) << c.db;
    }
    struct Back {
        int32_t pos;
        int db;
    };
    // Reading back does not exactly invert: 10 dB gives 916, but 916 reads as 9 and 917 as 10.
    const Back backs[] = {{1000, 14}, {583, 0}, {0, -40}, {916, 9}, {917, 10}};
    for (const Back &b : backs) {
        meter_set_value(m, b.pos);
        EXPECT_EQ(meterstrip_db(s), b.db) << b.pos;
    }
}

TEST_F(Meter, DecayLimitsTheFallButNotTheRise)
{
    lv_obj_t *s = meterstrip_create(scr);
    lv_obj_t *m = meterstrip_meter(s);
    EXPECT_EQ(meter_value(m), 1000); // lit until the first reading
    // With decay 5, each reading of -40 lowers the value by 50 from 1000.
    for (int32_t expect : {950, 900, 850}) {
        meterstrip_set_db(s, -40, 5);
        EXPECT_EQ(meter_value(m), expect);
    }
    // A rise is not limited: 14 dB jumps straight to 1000.
    meterstrip_set_db(s, 14, 5);
    EXPECT_EQ(meter_value(m), 1000);
    meterstrip_set_db(s, -128, 0);
    EXPECT_EQ(meter_value(m), 0);
}

TEST_F(Meter, RangeAndValueRules)
{
    lv_obj_t *m = meter_create(scr);
    int32_t lo, hi;
    // After setting 30 to 0, the range reads 0 to 120.
    meter_set_range(m, 30, 0);
    meter_range(m, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 120);
    meter_set_value(m, 500);
    EXPECT_EQ(meter_value(m), 120);
    meter_set_range(m, 0, 60);
    // Narrowing the range clamps the stored 120 to 60.
    EXPECT_EQ(meter_value(m), 60);
    EXPECT_EQ(meter_state(m)->yellow, 35);
    EXPECT_EQ(meter_state(m)->red, 55);
    refresh();
    meter_set_value(m, 60);
    // Setting the value it already has queues no redraw; a different one does.
    EXPECT_EQ(pending(disp), 0);
    meter_set_value(m, 59);
    EXPECT_GT(pending(disp), 0);
}

TEST_F(Meter, ZonesStayPutAndTheValueUncoversThem)
{
    lv_obj_t *m = meter_create(scr);
    lv_obj_set_pos(m, 10, 10);
    lv_obj_set_size(m, 8, 240); // range 0..120: 2 rows a step
    meter_set_value(m, 120);
    refresh();
    // x 13 is inside the 8 px meter at x 10, and step s sits 2s rows above its bottom row.
    auto at = [&](int step) { return px(13, static_cast<lv_coord_t>(10 + 240 - 1 - step * 2)).full; };
    EXPECT_EQ(at(20), 0x0406);  // green
    EXPECT_EQ(at(90), 0xBD20);  // yellow
    EXPECT_EQ(at(117), 0xD0A2); // red
    // Blended boundaries, never wider than 24 rows.
    EXPECT_EQ(at(55), 0x0406);
    EXPECT_EQ(at(100), 0xBD20);
    meter_set_value(m, 80);
    refresh();
    EXPECT_EQ(at(20), 0x0406);
    EXPECT_EQ(at(90), 0x0000); // above the value: unlit
    EXPECT_EQ(at(117), 0x0000);
    meter_set_value(m, 0);
    refresh();
    EXPECT_EQ(at(1), 0x0000);
}

TEST_F(Meter, StripScaleRunsFromTheEmptyBottomMarkToFourteen)
{
    lv_obj_t *s = meterstrip_create(scr);
    lv_obj_set_height(s, 320);
    refresh();
    meterstrip_t *r = meterstrip_state(s);
    ASSERT_EQ(r->label_count, 13);
    EXPECT_STREQ(lv_label_get_text(r->labels[0]), "");
    EXPECT_STREQ(lv_label_get_text(r->labels[12]), "14");
    // Label 12 is higher on screen than label 1, so the column runs bottom up.
    EXPECT_LT(r->labels[12]->coords.y1, r->labels[1]->coords.y1); // reversed column
    // The meter ends one text line above the strip's bottom.
    EXPECT_EQ(r->meter->coords.y2, s->coords.y2 - lv_font_get_line_height(&lv_font_montserrat_10));
    meterstrip_show_scale(s, false);
    EXPECT_TRUE(lv_obj_has_flag(r->scale, LV_OBJ_FLAG_HIDDEN));
    lv_obj_del(s); // frees its own label array
}

// A value change redraws only part of the meter: after each change the frame
// must still be what a full redraw of the screen gives.
TEST_F(Meter, PartialRedrawsMatchAFullRedraw)
{
    lv_obj_t *strip = meterstrip_create(scr);
    lv_obj_set_pos(strip, 20, 20);
    lv_obj_set_height(strip, 300);
    refresh();
    lv_area_t a;
    lv_obj_get_coords(strip, &a);
    auto frame = [&] {
        std::vector<uint16_t> f;
        for (lv_coord_t y = a.y1; y <= a.y2; ++y)
            for (lv_coord_t x = a.x1; x <= a.x2; ++x) f.push_back(px(x, y).full);
        return f;
    };
    // The sequence has 1 dB steps (-20 to -19, 5 to 4) as well as large jumps both ways.
    for (int8_t db : {-60, 10, -20, -19, 0, -90, 5, 4}) {
        meterstrip_set_db(strip, db, 0);
        refresh();
        std::vector<uint16_t> partial = frame();
        // The whole screen is invalidated so the second frame is a full redraw to compare against.
        lv_obj_invalidate(scr);
        refresh();
        EXPECT_EQ(partial, frame()) << "after " << int{db} << " dB";
    }
}
