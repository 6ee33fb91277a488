// Timers, asynchronous calls and animations on a test-driven tick.
#include <vector>

#include "toolkit_fixture.h"

namespace {
// Records the tick at each run of a timer; del_self makes the timer delete itself on its first
// run.
struct TimerLog {
    std::vector<uint32_t> at;
    bool del_self = false;
};
void tick_cb(lv_timer_t *t)
{
    // The log arrives through the timer's user data.
    auto *l = static_cast<TimerLog *>(t->user_data);
    l->at.push_back(lv_tick_get());
    if (l->del_self) lv_timer_del(t);
}
} // namespace

TEST_F(ToolkitTest, TimerRunsEveryPeriodAndObeysPauseResetReadyAndRepeat)
{
    uint32_t t0 = lv_tick_get();
    TimerLog log;
    lv_timer_t *t = lv_timer_create(tick_cb, 50, &log);
    lv_test_run(120, 5);
    // A 50 ms period fires at 50 and 100 after creation and not before, as the following checks
    // show.
    ASSERT_EQ(log.at.size(), 2u);
    EXPECT_EQ(log.at[0] - t0, 50u);
    EXPECT_EQ(log.at[1] - t0, 100u);
    lv_timer_pause(t);
    lv_test_run(200, 5);
    EXPECT_EQ(log.at.size(), 2u);
    lv_timer_resume(t); // overdue after a long pause: fires on the next pass
    lv_test_run(5, 5);
    EXPECT_EQ(log.at.size(), 3u);
    lv_test_run(40, 5);
    lv_timer_reset(t); // a full period from now
    // 45 ms after the reset is still short of a full period, so the count stays at 3.
    lv_test_run(45, 5);
    EXPECT_EQ(log.at.size(), 3u);
    // Marks the timer as due, so the very next handler call runs it regardless of its period.
    lv_timer_ready(t);
    lv_timer_handler();
    EXPECT_EQ(log.at.size(), 4u);
    // With two repeats left it runs twice more, from 4 to 6, and is then deleted; t is not touched
    // afterwards.
    lv_timer_set_repeat_count(t, 2);
    lv_test_run(500, 5);
    EXPECT_EQ(log.at.size(), 6u) << "two more runs, then the timer is gone";
}

TEST_F(ToolkitTest, TimerMayDeleteItselfAndPeriodZeroRunsEveryPass)
{
    TimerLog once, every;
    once.del_self = true;
    lv_timer_create(tick_cb, 10, &once);
    lv_timer_t *e = lv_timer_create(tick_cb, 0, &every);
    // Each pass advances 10 ticks: the 10 ms timer fires once and deletes itself, while the
    // zero-period one runs on all five passes.
    for (int i = 0; i < 5; i++) {
        lv_tick_inc(10);
        lv_timer_handler();
    }
    EXPECT_EQ(once.at.size(), 1u);
    EXPECT_EQ(every.at.size(), 5u);
    // The zero-period timer would repeat forever, so it is deleted here; the other one is already
    // gone.
    lv_timer_del(e);
}

TEST_F(ToolkitTest, AsyncCallRunsOnceOnALaterPassEvenIfTheObjectDied)
{
    // The callbacks are captureless lambdas, so their counters are static.
    static int runs = 0;
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    // The callback ignores its argument, so deleting o before it runs does not cancel it.
    lv_async_call([](void *) { runs++; }, o);
    EXPECT_EQ(runs, 0);
    lv_obj_del(o);
    lv_timer_handler();
    // A second pass leaves the count at 1, so the call runs once.
    lv_timer_handler();
    EXPECT_EQ(runs, 1);
    // Scheduled from inside a pass: not in that same pass.
    static int inner = 0;
    lv_timer_create(
        [](lv_timer_t *t) {
            lv_async_call([](void *) { inner++; }, nullptr);
            lv_timer_del(t);
        },
        0, nullptr);
    lv_timer_handler();
    EXPECT_EQ(inner, 0);
    lv_timer_handler();
    EXPECT_EQ(inner, 1);
}

namespace {
// Shared by every exec call and cleared at the start of each test that uses it.
std::vector<int32_t> values;
bool ready_seen;
void exec(void *, int32_t v) { values.push_back(v); }

struct AnimCase {
    const char *what;
    lv_anim_path_cb_t path;
    int32_t from, to;
    uint32_t time;
};
} // namespace

class Anim : public ToolkitTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(Anim, EndsExactlyOnTheEndValueAndCallsReady)
{
    const AnimCase &c = GetParam();
    values.clear();
    ready_seen = false;
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, &values);
    lv_anim_set_exec_cb(&a, exec);
    lv_anim_set_values(&a, c.from, c.to);
    lv_anim_set_time(&a, c.time);
    lv_anim_set_path_cb(&a, c.path);
    lv_anim_set_ready_cb(&a, [](lv_anim_t *) { ready_seen = true; });
    lv_anim_start(&a);
    // The run goes 100 past the animation time so the final step and the ready callback are
    // included.
    lv_test_run(c.time + 100, 7);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), c.from) << c.what;
    EXPECT_EQ(values.back(), c.to) << c.what;
    EXPECT_TRUE(ready_seen);
    EXPECT_EQ(lv_anim_count_running(), 0);
    // The values never turn back, so the ease-out paths do not overshoot.
    for (size_t i = 1; i < values.size(); i++)
        EXPECT_TRUE(c.to > c.from ? values[i] >= values[i - 1] : values[i] <= values[i - 1]);
}

INSTANTIATE_TEST_SUITE_P(Paths, Anim,
                         ::testing::Values(AnimCase{"tonearm in", lv_anim_path_linear, 3400, 3600, 500},
                                           AnimCase{"tonearm out", lv_anim_path_linear, 3600, 3400, 500},
                                           AnimCase{"list ease out", lv_anim_path_ease_out, 0, -730, 200},
                                           AnimCase{"momentum", lv_anim_path_ease_out, 40, 0, 1000}));

TEST_F(ToolkitTest, SameVarAndCallbackReplacesTheRunningAnimationAndObjectDeletionEndsIt)
{
    values.clear();
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, o);
    lv_anim_set_exec_cb(&a, exec);
    lv_anim_set_values(&a, 0, 100);
    lv_anim_start(&a);
    lv_anim_set_values(&a, 500, 600);
    // Clearing here keeps only the values written by the second start.
    values.clear();
    lv_anim_start(&a);
    // The second start with the same variable and callback replaces the first rather than adding
    // to it.
    EXPECT_EQ(lv_anim_count_running(), 1);
    lv_test_run(100, 10);
    // Deleting the object that serves as the animation's variable removes its animation.
    lv_obj_del(o);
    EXPECT_EQ(lv_anim_count_running(), 0);
    size_t n = values.size();
    lv_test_run(600, 10);
    EXPECT_EQ(values.size(), n);
    // Every recorded value comes from the replacement's 500 to 600 range.
    for (int32_t v : values) EXPECT_GE(v, 500);
}

TEST_F(ToolkitTest, PlaybackReturnsAndRepeatsRunAgain)
{
    values.clear();
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, &values);
    lv_anim_set_exec_cb(&a, exec);
    lv_anim_set_values(&a, 0, 100);
    lv_anim_set_time(&a, 100);
    lv_anim_set_playback_time(&a, 50);
    lv_anim_set_repeat_count(&a, 2);
    lv_anim_start(&a);
    lv_test_run(1000, 5);
    // Counts each rise to 100 followed by a return to 0, that is, each forward run with its
    // playback.
    int peaks = 0, zeros_after_peak = 0;
    bool at_peak = false;
    for (int32_t v : values) {
        if (v == 100 && !at_peak) {
            peaks++;
            at_peak = true;
        }
        if (v == 0 && at_peak) {
            zeros_after_peak++;
            at_peak = false;
        }
    }
    EXPECT_EQ(peaks, 2);
    EXPECT_EQ(zeros_after_peak, 2);
    EXPECT_EQ(values.back(), 0) << "ends back at the start after the last playback";
    EXPECT_EQ(lv_anim_count_running(), 0);
}
