#include "widgets/disc.h"
#include "widgets/titlepanel.h"
#include "widget_fixture.h"

namespace {

class Disc : public WidgetTest {};
class TitlePanel : public WidgetTest {};

} // namespace

TEST_F(Disc, ArmSwingsInThenTheRecordTurns)
{
    lv_obj_t *d = disc_create(scr);
    disc_t *s = disc_state(d);
    EXPECT_EQ(s->tonearm, 3400);
    lv_test_run(300, 20);
    EXPECT_EQ(s->spin, 0); // paused until played
    disc_play(d);
    lv_test_run(250, 10);
    EXPECT_GT(s->tonearm, 3400);
    EXPECT_LT(s->tonearm, 3600);
    EXPECT_EQ(s->spin, 0); // not before the arm arrives
    lv_test_run(400, 10);
    EXPECT_EQ(s->tonearm, 3600);
    lv_test_run(800, 10);
    int32_t turned = s->spin;
    EXPECT_GE(turned, 180); // 20 per 80 ms
    EXPECT_LE(turned, 260);
    disc_stop(d);
    EXPECT_FALSE(s->playing);
    lv_test_run(600, 10);
    EXPECT_EQ(s->spin, turned); // stopped at once, angle kept
    EXPECT_EQ(s->tonearm, 3400);
    disc_play(d);
    lv_test_run(520, 10);
    lv_test_run(160, 10);
    EXPECT_GT(s->spin, turned); // on from where it stopped
    refresh();
}

TEST_F(Disc, DrawsWithoutPicturesAndEndsItsAnimations)
{
    lv_obj_t *d = disc_create(scr);
    lv_img_dsc_t **pics = disc_pictures();
    ASSERT_NE(pics[0], nullptr); // the resource disk has them
    lv_img_dsc_t *saved[3] = {pics[0], pics[1], pics[2]};
    for (int missing = 0; missing < 3; ++missing) {
        pics[missing] = nullptr;
        lv_obj_invalidate(d);
        refresh();
        pics[missing] = saved[missing];
    }
    // Deleted mid-swing and while spinning: nothing runs on afterwards.
    disc_play(d);
    lv_test_run(200, 10);
    lv_obj_del(d);
    lv_test_run(1000, 10);
    lv_obj_t *e = disc_create(scr);
    disc_play(e);
    lv_test_run(700, 10);
    lv_obj_del(e);
    lv_test_run(500, 10);
}

TEST_F(TitlePanel, BarsSpreadEvenlyAndIgnoreBadIndexes)
{
    lv_obj_t *p = titlepanel_create(scr);
    lv_obj_set_size(p, 300, 80);
    titlepanel_set_title(p, "INPUT");
    titlepanel_set_bar_count(p, 3);
    titlepanel_t *r = titlepanel_state(p);
    ASSERT_EQ(r->nbars, 3);
    titlepanel_set_bar(p, 5, 10); // ignored
    titlepanel_hide_bar(p, 7, true);
    titlepanel_set_bar(p, 1, 80);
    EXPECT_EQ(lv_slider_get_value(r->bars[1]), 80);
    EXPECT_EQ(lv_slider_get_value(r->bars[0]), 50);
    lv_obj_set_width(p, 400);
    refresh();
    lv_test_run(50, 10);
    // Row 398 (inside the border) - 8 padding - 12 of bars: gap 94.5.
    EXPECT_EQ(lv_obj_get_x(r->bars[0]), 94);
    EXPECT_EQ(lv_obj_get_x(r->bars[1]), 192);
    EXPECT_EQ(lv_obj_get_x(r->bars[2]), 290);
    titlepanel_hide_bar(p, 1, true);
    lv_obj_set_width(p, 300);
    refresh();
    lv_test_run(50, 10);
    // Two visible, the hidden one keeps its place: 298 - 8 - 8, gap 94.
    EXPECT_EQ(lv_obj_get_x(r->bars[0]), 94);
    EXPECT_EQ(lv_obj_get_x(r->bars[2]), 192);
    titlepanel_set_bar_count(p, 0);
    EXPECT_EQ(r->nbars, 0);
    titlepanel_set_bar(p, 0, 10);
    // A size change queues a layout; the panel deleted before it runs.
    titlepanel_set_bar_count(p, 2);
    lv_obj_set_width(p, 200);
    lv_obj_update_layout(p);
    lv_obj_del(p);
    lv_test_run(50, 10);
}
