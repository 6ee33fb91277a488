// The tick, timers, asynchronous calls and animations.
#include <vector>

#include "lv_private.h"

namespace {
// Advanced only by lv_tick_inc and read only when no tick callback is set. It wraps modulo 2^32,
// and lv_tick_elaps still gives the right difference across the wrap because it subtracts unsigned
// values.
uint32_t tick_counter;
// When set, lv_tick_get returns this callback's value, and the counter above is ignored.
uint32_t (*tick_cb)(void);

// Timers live in creation order; the handler runs the newest first, as LVGL
// does. A timer created during a pass waits for the next pass, and a deleted
// one is only marked until the pass ends, so callbacks may create and delete
// freely (themselves included).
struct TimerNode {
    // This must stay the first member: lv_timer_del turns the caller's lv_timer_t pointer back
    // into its TimerNode with a reinterpret_cast.
    lv_timer_t t;
    bool dead;
};
// Never destroyed: what a program leaves running at exit stays reachable.
std::vector<TimerNode *> &timers = *new std::vector<TimerNode *>;
// Set for the length of a handler pass. It blocks re-entry, and it makes lv_timer_del and
// lv_async_call_cancel only mark timers, because erasing would shift the indexes the pass is still
// walking.
bool handler_running;
bool timers_enabled = true;

// Frees every marked node and removes it from the list, keeping the creation order of the rest.
void sweep_dead_timers()
{
    std::erase_if(timers, [](TimerNode *n) {
        if (!n->dead) return false;
        delete n;
        return true;
    });
}
} // namespace

void lv_tick_inc(uint32_t tick_period) { tick_counter += tick_period; }
void toolkit_tick_set_cb(uint32_t (*cb)(void)) { tick_cb = cb; }
uint32_t lv_tick_get(void) { return tick_cb ? tick_cb() : tick_counter; }
// Example: prev_tick 0xFFFFFFF0 and a current tick of 0x10 give 0x20.
uint32_t lv_tick_elaps(uint32_t prev_tick) { return lv_tick_get() - prev_tick; }

void lv__timer_init() { timers_enabled = true; }

// Leaves the AsyncInfo of pending async calls alone; lv__timer_free_async_infos has to run first,
// since after this the list is empty and it finds nothing.
void lv__timer_deinit()
{
    for (TimerNode *n : timers) delete n;
    timers.clear();
    handler_running = false;
}

lv_timer_t *lv_timer_create_basic(void) { return lv_timer_create(nullptr, 500, nullptr); }

lv_timer_t *lv_timer_create(lv_timer_cb_t cb, uint32_t period, void *user_data)
{
    auto *n = new TimerNode{};
    n->t.period = period;
    n->t.timer_cb = cb;
    n->t.user_data = user_data;
    // -1 repeats forever: the handler decrements only positive counts and ends a timer only when
    // the count reaches 0.
    n->t.repeat_count = -1;
    // The first run comes one full period after creation.
    n->t.last_run = lv_tick_get();
    timers.push_back(n);
    return &n->t;
}

void lv_timer_del(lv_timer_t *t)
{
    if (!t) return;
    auto *n = reinterpret_cast<TimerNode *>(t);
    n->dead = true;
    // Outside a handler pass the node is freed at once; inside one, it is freed by the sweep at
    // the end of the pass.
    if (!handler_running) sweep_dead_timers();
}

void lv_timer_pause(lv_timer_t *t) { t->paused = 1; }
void lv_timer_resume(lv_timer_t *t) { t->paused = 0; }
void lv_timer_set_cb(lv_timer_t *t, lv_timer_cb_t cb) { t->timer_cb = cb; }
void lv_timer_set_period(lv_timer_t *t, uint32_t period) { t->period = period; }
// Moves last_run back by period + 1 so the next pass fires it. Example: tick 1000 and period 300
// give last_run 699, elapsed 301 ≥ 300.
void lv_timer_ready(lv_timer_t *t) { t->last_run = lv_tick_get() - t->period - 1; }
void lv_timer_set_repeat_count(lv_timer_t *t, int32_t repeat_count) { t->repeat_count = repeat_count; }
void lv_timer_reset(lv_timer_t *t) { t->last_run = lv_tick_get(); }
void lv_timer_enable(bool en) { timers_enabled = en; }

lv_timer_t *lv_timer_get_next(lv_timer_t *t)
{
    // Walks newest to oldest, the handler's order, skipping marked timers; a null t yields the
    // newest.
    bool after = t == nullptr;
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) {
        if ((*it)->dead) continue;
        if (after) return &(*it)->t;
        if (&(*it)->t == t) after = true;
    }
    return nullptr;
}

uint32_t lv_timer_handler(void)
{
    // Returns 1 on re-entry or when disabled, so the caller polls again soon.
    if (handler_running || !timers_enabled) return 1;
    handler_running = true;
    size_t count = timers.size(); // timers born during this pass wait
    // Counts down from the pass's starting size. Timers pushed during callbacks sit past count,
    // and timers[i] is read fresh each time, so a reallocating push_back does no harm.
    for (size_t i = count; i-- > 0;) {
        TimerNode *n = timers[i];
        if (n->dead || n->t.paused) continue;
        // A period of 0 fires on every pass.
        if (lv_tick_elaps(n->t.last_run) < n->t.period) continue;
        // Decremented before the callback runs. A count of 1 becomes 0, so after this call the
        // timer is marked below; the check comes after the callback, so the callback can still
        // change the count.
        if (n->t.repeat_count > 0) n->t.repeat_count--;
        n->t.last_run = lv_tick_get();
        if (n->t.timer_cb) n->t.timer_cb(&n->t);
        if (!n->dead && n->t.repeat_count == 0) n->dead = true;
    }
    sweep_dead_timers();
    // Ticks until the earliest due timer, capped at 500 and 0 if one is overdue. Example: period
    // 30 and elapsed 12 leave 18.
    uint32_t next = 500;
    for (TimerNode *n : timers) {
        if (n->t.paused) continue;
        uint32_t el = lv_tick_elaps(n->t.last_run);
        uint32_t left = el >= n->t.period ? 0 : n->t.period - el;
        if (left < next) next = left;
    }
    handler_running = false;
    return next;
}

namespace {
struct AsyncInfo {
    lv_async_cb_t cb;
    void *user_data;
};
void async_timer_cb(lv_timer_t *t)
{
    // Copies and frees the info and marks the timer before calling the user callback. That
    // callback may then start or cancel async calls without ever meeting this one.
    AsyncInfo info = *static_cast<AsyncInfo *>(t->user_data);
    delete static_cast<AsyncInfo *>(t->user_data);
    lv_timer_del(t);
    info.cb(info.user_data);
}
} // namespace

lv_res_t lv_async_call(lv_async_cb_t cb, void *user_data)
{
    if (!cb) return LV_RES_INV;
    // A period of 0 and one repeat make it run once on the next handler pass. If it is created
    // during a pass it lies past that pass's count, so it waits a pass.
    lv_timer_t *t = lv_timer_create(async_timer_cb, 0, new AsyncInfo{cb, user_data});
    lv_timer_set_repeat_count(t, 1);
    return LV_RES_OK;
}

lv_res_t lv_async_call_cancel(lv_async_cb_t cb, void *user_data)
{
    lv_res_t res = LV_RES_INV;
    for (TimerNode *n : timers) {
        // Async calls are recognised by their callback, and every pending call with the same cb
        // and user_data is cancelled, not only the first.
        if (n->dead || n->t.timer_cb != async_timer_cb) continue;
        auto *info = static_cast<AsyncInfo *>(n->t.user_data);
        if (info->cb == cb && info->user_data == user_data) {
            delete info;
            n->dead = true;
            res = LV_RES_OK;
        }
    }
    if (!handler_running) sweep_dead_timers();
    return res;
}

void lv__timer_free_async_infos()
{
    // Marked nodes are skipped because cancel and async_timer_cb already freed their info.
    for (TimerNode *n : timers)
        if (n->t.timer_cb == async_timer_cb && !n->dead) delete static_cast<AsyncInfo *>(n->t.user_data);
}

/*---------------- animations ----------------*/
namespace {
struct AnimNode {
    lv_anim_t a;
    bool dead;
};
std::vector<AnimNode *> &anims = *new std::vector<AnimNode *>;
// One shared timer drives every animation. It is paused while the list is empty and resumed by
// lv_anim_start.
lv_timer_t *anim_timer;
// Tick of the previous animation pass; the time since then is added to every animation's act_time.
uint32_t anim_last_run;
bool anim_running;

void anim_sweep()
{
    std::erase_if(anims, [](AnimNode *n) {
        if (!n->dead) return false;
        delete n;
        return true;
    });
    // Pausing keeps the timer handler from waking for animations when none are left.
    if (anim_timer && anims.empty()) lv_timer_pause(anim_timer);
}

void anim_kill(AnimNode *n)
{
    n->dead = true;
    // deleted_cb runs at once, while the node is still in the list and only marked.
    if (n->a.deleted_cb) n->a.deleted_cb(&n->a);
}

void anim_exec(lv_anim_t *a, int32_t v)
{
    a->current_value = v;
    if (!a->exec_cb) return;
    // var equal to the animation itself marks a custom exec callback, which gets the whole
    // animation; lv_anim_start points var at the stored copy.
    if (a->var == a)
        reinterpret_cast<lv_anim_custom_exec_cb_t>(a->exec_cb)(a, v);
    else
        a->exec_cb(a->var, v);
}

// Swaps direction and duration for the way back (and again at its end).
void anim_flip(lv_anim_t *a)
{
    std::swap(a->start_value, a->end_value);
    int32_t t = a->time;
    a->time = (int32_t)a->playback_time;
    a->playback_time = (uint32_t)t;
}

// Ends one run of an animation: playback, repeat or finish.
void anim_round_done(AnimNode *n)
{
    lv_anim_t *a = &n->a;
    // End of the forward run when playback is set: swap direction, then wait playback_delay, which
    // counts up from a negative act_time.
    if (a->playback_time && !a->playback_now) {
        a->playback_now = 1;
        a->act_time = -(int32_t)a->playback_delay;
        anim_flip(a);
        return;
    }
    // End of the playback run: swap back so the next repeat runs forward again.
    if (a->playback_now) {
        a->playback_now = 0;
        anim_flip(a);
    }
    // repeat_cnt counts runs in all. Example: 2 becomes 1 after the first run, one more run
    // follows after repeat_delay, and then 0 finishes.
    if (a->repeat_cnt > 0 && a->repeat_cnt != LV_ANIM_REPEAT_INFINITE) a->repeat_cnt--;
    if (a->repeat_cnt > 0) {
        a->act_time = -(int32_t)a->repeat_delay;
        return;
    }
    n->dead = true;
    // The callbacks are taken from a copy made before ready_cb runs, so changes ready_cb makes to
    // the animation do not change which deleted_cb runs.
    lv_anim_t copy = *a;
    if (copy.ready_cb) copy.ready_cb(a);
    if (copy.deleted_cb) copy.deleted_cb(a);
}

void anim_timer_cb(lv_timer_t *)
{
    uint32_t elaps = lv_tick_elaps(anim_last_run);
    anim_last_run = lv_tick_get();
    anim_running = true;
    // Animations started by callbacks during this pass lie past count and begin on the next pass.
    size_t count = anims.size();
    for (size_t i = 0; i < count; i++) {
        AnimNode *n = anims[i];
        if (n->dead) continue;
        lv_anim_t *a = &n->a;
        int32_t before = a->act_time;
        a->act_time += (int32_t)elaps;
        if (a->act_time < 0) continue;
        // start_cb fires on the pass that leaves the first delay. After a repeat or playback
        // act_time is negative again, but start_cb_called stays set, so it fires only once.
        if (before < 0 && !a->start_cb_called) {
            a->start_cb_called = 1;
            if (a->start_cb) a->start_cb(a);
            if (n->dead) continue;
        }
        // Clamped so the path sees exactly the end; any time past it is dropped, not carried into
        // the next run.
        if (a->act_time > a->time) a->act_time = a->time;
        int32_t v = a->path_cb ? a->path_cb(a) : lv_anim_path_linear(a);
        // Only changed values are applied; the INT32_MIN set at start makes the first one always
        // differ.
        if (v != a->current_value) anim_exec(a, v);
        // An exec callback may delete its own animation, and then it must not be ended a second
        // time.
        if (n->dead) continue;
        if (a->act_time >= a->time) anim_round_done(n);
    }
    anim_running = false;
    anim_sweep();
}
} // namespace

void lv__anim_init()
{
    anim_timer = lv_timer_create(anim_timer_cb, LV_DISP_DEF_REFR_PERIOD, nullptr);
    // Paused until the first animation starts.
    lv_timer_pause(anim_timer);
}

void lv__anim_deinit()
{
    for (AnimNode *n : anims) delete n;
    anims.clear();
    // Only forgets the timer; the timer node itself is not freed here.
    anim_timer = nullptr;
}

void lv_anim_init(lv_anim_t *a)
{
    memset(a, 0, sizeof(*a));
    // Defaults: 500 ticks from 0 to 100, one run, linear, with the start value applied at once.
    a->time = 500;
    a->end_value = 100;
    a->repeat_cnt = 1;
    a->path_cb = lv_anim_path_linear;
    a->early_apply = 1;
}

lv_anim_t *lv_anim_start(const lv_anim_t *a)
{
    // Starting replaces any running animation with the same var and exec_cb. Custom exec
    // animations are skipped, because their var is the caller's own struct.
    if (a->exec_cb && a->var != a) lv_anim_del(a->var, a->exec_cb);
    auto *n = new AnimNode{};
    n->a = *a;
    if (n->a.var == a) n->a.var = &n->a; // custom exec callbacks get the running copy
    n->a.playback_now = 0;
    n->a.start_cb_called = 0;
    // get_value_cb makes the values relative. Example: 0..50 with a current value of 20 becomes
    // 20..70.
    if (n->a.get_value_cb) {
        int32_t v = n->a.get_value_cb(&n->a);
        n->a.start_value += v;
        n->a.end_value += v;
    }
    n->a.current_value = INT32_MIN;
    // A negative act_time is a delay; only without one are the start value and start_cb applied
    // here, before the first pass.
    if (n->a.early_apply && n->a.act_time >= 0) anim_exec(&n->a, n->a.start_value);
    if (n->a.act_time >= 0 && n->a.start_cb) {
        n->a.start_cb_called = 1;
        n->a.start_cb(&n->a);
    }
    // With no animations running, the mark is reset so the time the timer spent paused is not
    // added to this animation.
    if (anims.empty()) anim_last_run = lv_tick_get();
    anims.push_back(n);
    if (anim_timer) lv_timer_resume(anim_timer);
    return &n->a;
}

bool lv_anim_del(void *var, lv_anim_exec_xcb_t exec_cb)
{
    bool del = false;
    for (AnimNode *n : anims) {
        if (n->dead) continue;
        if ((var == nullptr || n->a.var == var) && (exec_cb == nullptr || n->a.exec_cb == exec_cb)) {
            anim_kill(n);
            del = true;
        }
    }
    // During a pass, removal waits for the sweep at its end.
    if (!anim_running) anim_sweep();
    return del;
}

void lv_anim_del_all(void) { lv_anim_del(nullptr, nullptr); }

// Ends every animation whose var is the object, whatever its exec callback.
void lv__anim_obj_deleted(lv_obj_t *obj) { lv_anim_del(obj, nullptr); }

lv_anim_t *lv_anim_get(void *var, lv_anim_exec_xcb_t exec_cb)
{
    for (AnimNode *n : anims)
        if (!n->dead && n->a.var == var && (exec_cb == nullptr || n->a.exec_cb == exec_cb)) return &n->a;
    return nullptr;
}

uint16_t lv_anim_count_running(void)
{
    uint16_t c = 0;
    // Marked nodes not yet swept are not counted.
    for (AnimNode *n : anims) c += !n->dead;
    return c;
}

// Distance over speed per 1000 ticks. Example: 100 units at speed 50 give 2000. The result is
// never 0: a speed of 0 or a tiny distance gives 1.
uint32_t lv_anim_speed_to_time(uint32_t speed, int32_t start, int32_t end)
{
    uint32_t d = (uint32_t)LV_ABS(start - end);
    uint32_t t = speed ? d * 1000 / speed : 0;
    return t ? t : 1;
}

namespace {
int32_t anim_progress(const lv_anim_t *a) // 0..1024
{
    // A duration of 0 or less counts as finished.
    if (a->time <= 0) return LV_ANIM_RESOLUTION;
    return lv_map(a->act_time, 0, a->time, 0, LV_ANIM_RESOLUTION);
}
int32_t anim_value(const lv_anim_t *a, int32_t step)
{
    // Scales the range by step in 64 bits, then shifts by the resolution. Example with resolution
    // 1024: 0..200 at step 512 gives 100.
    return (int32_t)(((int64_t)step * (a->end_value - a->start_value)) >> LV_ANIM_RES_SHIFT) + a->start_value;
}
} // namespace

int32_t lv_anim_path_linear(const lv_anim_t *a) { return anim_value(a, anim_progress(a)); }
int32_t lv_anim_path_ease_in(const lv_anim_t *a)
{
    return anim_value(a, (int32_t)lv_bezier3((uint32_t)anim_progress(a), 0, 50, 100, 1024));
}
int32_t lv_anim_path_ease_out(const lv_anim_t *a)
{
    return anim_value(a, (int32_t)lv_bezier3((uint32_t)anim_progress(a), 0, 900, 950, 1024));
}
int32_t lv_anim_path_ease_in_out(const lv_anim_t *a)
{
    return anim_value(a, (int32_t)lv_bezier3((uint32_t)anim_progress(a), 0, 50, 952, 1024));
}
int32_t lv_anim_path_overshoot(const lv_anim_t *a)
{
    return anim_value(a, (int32_t)lv_bezier3((uint32_t)anim_progress(a), 0, 1000, 1300, 1024));
}
int32_t lv_anim_path_bounce(const lv_anim_t *a)
{
    // Falls in the first half, then two shrinking bounces.
    int32_t t = anim_progress(a), v;
    // Segments: 0..511 is doubled to cover the whole curve. 512..819 (308 steps) and 820..1023
    // (204 steps) are each mapped to 0..1024, and their humps are taken from 1024 after being
    // divided by 8 and by 16.
    if (t < 512)
        v = (int32_t)lv_bezier3((uint32_t)(t * 2), 0, 200, 700, 1024);
    else if (t < 820)
        v = 1024 - (int32_t)lv_bezier3((uint32_t)((t - 512) * 1024 / 308), 0, 200, 200, 0) / 8;
    else
        v = 1024 - (int32_t)lv_bezier3((uint32_t)((t - 820) * 1024 / 204), 0, 100, 100, 0) / 16;
    // Full progress is forced to exactly 1024, so the last bounce lands on end_value.
    return anim_value(a, t >= 1024 ? 1024 : v);
}
// Holds the start value and jumps to the end only when the time is up.
int32_t lv_anim_path_step(const lv_anim_t *a) { return a->act_time >= a->time ? a->end_value : a->start_value; }
