/*
 * Tests of the EQ curve view. Each test builds a view through the fixture's make(), adds low-cut,
 * high-cut and band handles, and reads per-column curves, handle labels and drag results back from
 * the view's state. Touches are placed with at(), which turns a frequency and a gain into a screen
 * point on a logarithmic frequency axis and a linear gain axis, so a test can press exactly on a
 * handle. Curves are recomputed on a timer, so most tests run lv_test_run before they read curves
 * or press. A small callback logger records what each drag reports.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "widgets/eqview.h"
#include "widget_fixture.h"

namespace {

// These are the natural logarithms of the plot's left and right edge frequencies. at() spreads
// ln(frequency) linearly between them across plot_w columns.
constexpr double ln14 = 2.6390573296152584, ln24k = 10.085809109330082;

class EqView : public WidgetTest {
protected:
    lv_obj_t *view = nullptr;
    // refresh() lays the view out, so plot_x, plot_y, plot_w and plot_h are set before at() reads
    // them.
    void make(lv_coord_t w = 600, lv_coord_t h = 300)
    {
        // Null grids with zero counts: no custom frequency or gain grid lines.
        view = eqview_create(scr, nullptr, 0, nullptr, 0);
        lv_obj_set_pos(view, 40, 60);
        lv_obj_set_size(view, w, h);
        refresh();
    }
    eqview_t *st() { return eqview_state(view); }
    // Screen point of a frequency and gain inside the plot.
    lv_point_t at(double hz, double db)
    {
        eqview_t *s = st();
        // Columns truncate. For example, with plot_w 600, a frequency whose log lies halfway
        // between the edges lands on column plot_x + 300.
        int32_t x = s->plot_x + static_cast<int32_t>(std::trunc(s->plot_w * (std::log(hz) - ln14) / (ln24k - ln14)));
        // Gain maps linearly onto rows counted up from the plot's bottom. With gain_min -12,
        // gain_max 12 and plot_h 240, 6 dB is row (6+12)*240/24 = 180, drawn at plot_y + 240 - 180
        // = plot_y + 60.
        int32_t row = static_cast<int32_t>(std::round((db - s->gain_min) * s->plot_h / (s->gain_max - s->gain_min)));
        return {static_cast<lv_coord_t>(view->coords.x1 + x),
                static_cast<lv_coord_t>(view->coords.y1 + s->plot_y + s->plot_h - row)};
    }
    int16_t value_at_column(const eqview_handle_t *h, int col)
    {
        const int16_t *c = nullptr;
        // eqview_handle_curve returns the number of columns and points c at the handle's curve
        // values.
        int n = eqview_handle_curve(h, &c);
        EXPECT_LT(col, n);
        return c[col];
    }
    std::string label(const eqview_handle_t *h)
    {
        char buf[64];
        // The label is written into a caller buffer. HandleInfoTexts holds it to 64 bytes.
        eqview_handle_label(h, buf);
        return buf;
    }
};

// Keeps a count of callback calls, plus the handle, frequency and gain as of the last report.
struct drag_log_t {
    int calls = 0;
    eqview_handle_t *last = nullptr;
    double freq = 0, gain = 0;
    static int cb(lv_obj_t *, eqview_handle_t *h, void *user)
    {
        auto *l = static_cast<drag_log_t *>(user);
        l->calls++;
        l->last = h;
        l->freq = eqview_handle_freq(h);
        l->gain = eqview_handle_gain(h);
        return 0;
    }
};

} // namespace

TEST_F(EqView, CutCascadesAtTheirOwnFrequency)
{
    make();
    // A cut frequency placed exactly on a column: the value there is the
    // cascade's attenuation at its corner.
    const int col = 300;
    double fc = eqview_point_freq(view, col, nullptr, nullptr, true);
    struct Case {
        int code;
        bool high; // the high-cut handle
        int16_t want;
    };
    // Curve values are in hundredths of a dB. Each code is expected to give -3.01 dB or -6.02 dB
    // at its corner.
    const Case cases[] = {{8, false, -301},  {12, false, -602}, {9, true, -301},   {13, true, -602},
                          {40, false, -301}, {41, true, -301},  {24, false, -602}, {21, true, -301}};
    for (const Case &c : cases) {
        // A fresh view for each case, because a view refuses a second low cut or high cut.
        lv_obj_del(view);
        make();
        if (c.high)
            eqview_add_highcut(view, fc, c.code);
        else
            eqview_add_lowcut(view, fc, c.code);
        // Recomputes the curves at once instead of waiting for the timer.
        eqview_recompute(view);
        eqview_handle_t *h = c.high ? eqview_highcut(view) : eqview_lowcut(view);
        EXPECT_NEAR(value_at_column(h, col), c.want, 1) << c.code;
        // High-pass: attenuates below, passes above; low-pass the reverse.
        int lo = value_at_column(h, 40), hi = value_at_column(h, eqview_point_count(view) - 40);
        if (c.high)
            EXPECT_LT(hi, -1000) << c.code;
        else
            EXPECT_LT(lo, -1000) << c.code;
    }
}

TEST_F(EqView, FlatCodesAndCodesOutsideTheTableDrawFlat)
{
    make();
    // Real filters come first, so every flat code has a non-flat curve to replace.
    eqview_add_lowcut(view, 1000, 8);
    eqview_add_highcut(view, 1000, 9);
    eqview_recompute(view);
    // Codes 64..69 are flat by the table; the others (not produced by the
    // filter-type parameter) must not leave stale or floor values either,
    // also after a width change reallocated the response.
    const int codes[] = {64, 65, 66, 67, 68, 69, 32, 33, 34, 35, 36, 37, 38, 39, 0, 7, 70, 255, -1};
    int width = 600;
    for (int code : codes) {
        // Widening by 10 for each code makes every case run right after a fresh width change.
        width += 10;
        lv_obj_set_width(view, static_cast<lv_coord_t>(width));
        refresh();
        for (eqview_handle_t *h : {eqview_lowcut(view), eqview_highcut(view)}) {
            eqview_handle_set_type(h, code);
            eqview_recompute(view);
            const int16_t *c = nullptr;
            int n = eqview_handle_curve(h, &c);
            // The curve length must follow the new width, with one value per point.
            ASSERT_EQ(n, eqview_point_count(view));
            for (int i = 0; i < n; ++i) ASSERT_EQ(c[i], 0) << "code " << code << " column " << i;
            eqview_handle_set_type(h, 8); // back to a real filter between cases
            eqview_recompute(view);
        }
    }
}

TEST_F(EqView, CutHandlesAtTheirLimitsAreFlat)
{
    make();
    // 19.6 Hz for the low cut and 20001 Hz for the high cut are where a drag past the ends leaves
    // them (see DragsEndAtTheFrequencyLimits), and at those values both cuts draw flat.
    eqview_add_lowcut(view, 19.6, 26);
    eqview_add_highcut(view, 20001, 27);
    eqview_recompute(view);
    for (eqview_handle_t *h : {eqview_lowcut(view), eqview_highcut(view)}) {
        const int16_t *c = nullptr;
        int n = eqview_handle_curve(h, &c);
        for (int i = 0; i < n; ++i) ASSERT_EQ(c[i], 0);
    }
    // At its limit the low cut reads OFF, while the high cut shows its frequency in kHz with one
    // decimal.
    EXPECT_EQ(label(eqview_lowcut(view)), "OFF");
    EXPECT_EQ(label(eqview_highcut(view)), "F:20.0k");
}

TEST_F(EqView, HandleInfoTexts)
{
    make();
    // Arguments are frequency, gain and Q, in the same order the drag test uses for its bands.
    eqview_add_band(view, 1000, 0, 1);
    eqview_handle_t *b = eqview_band(view, 0);
    struct Case {
        double f, g, q;
        const char *want;
    };
    // Frequencies below 1000 show as in 55.55 to 55.5 and 440.4 to 440; from 1000 up they show in
    // kHz with one decimal; 19.7 reads OFF. Gain always has one decimal, while Q shows only the
    // digits it needs.
    const Case cases[] = {{19.7, 3, 1, "OFF\nG:3.0\nQ:1"},
                          {55.55, -1.25, 0.7, "F:55.5\nG:-1.2\nQ:0.7"},
                          {440.4, 12, 2.5, "F:440\nG:12.0\nQ:2.5"},
                          {4472, -12, 10, "F:4.5k\nG:-12.0\nQ:10"},
                          {12345, 0, 1, "F:12.3k\nG:0.0\nQ:1"}};
    for (const Case &c : cases) {
        // The fields are written directly, since the label is built from them alone.
        b->freq = c.f;
        b->gain = c.g;
        b->q = c.q;
        EXPECT_EQ(label(b), c.want);
    }
    // The text stays inside its 64 bytes whatever the values.
    b->gain = -1e300;
    b->freq = 1e300;
    char buf[96];
    std::memset(buf, 'x', sizeof buf);
    eqview_handle_label(b, buf);
    EXPECT_LT(std::strlen(buf), 64u);
    for (size_t i = 64; i < sizeof buf; ++i) ASSERT_EQ(buf[i], 'x') << i;
}

TEST_F(EqView, DraggingABandReportsFrequencyGainAndLabel)
{
    make();
    drag_log_t log;
    eqview_set_callback(view, drag_log_t::cb, &log);
    eqview_add_band(view, 1000, 0, 1.5);
    eqview_add_band(view, 100, 6, 1.5);
    // Lets the timer settle the handles before the press.
    lv_test_run(200, 20);
    eqview_handle_t *b = eqview_band(view, 0);
    EXPECT_EQ(log.calls, 0); // creating never reports
    // From the band's centre at 1000 Hz and 0 dB, to 3000 Hz and +6 dB.
    lv_point_t from = at(1000, 0), to = at(3000, 6);
    touch(from.x, from.y, true);
    EXPECT_EQ(st()->dragged, b);
    // Five moves with the press held, so the callback can report along the way.
    for (int i = 1; i <= 5; ++i)
        touch(static_cast<lv_coord_t>(from.x + (to.x - from.x) * i / 5),
              static_cast<lv_coord_t>(from.y + (to.y - from.y) * i / 5), true);
    EXPECT_GE(log.calls, 1);
    EXPECT_EQ(log.last, b);
    // The tolerances are 2% in frequency and two rows in gain, since one row spans 24/plot_h dB.
    EXPECT_NEAR(log.freq, 3000, 3000 * 0.02);
    EXPECT_NEAR(log.gain, 6, 24.0 / st()->plot_h * 2);
    std::string text = label(b);
    EXPECT_EQ(text.substr(0, 2), "F:") << text;
    // At 3000 Hz the frequency reads in kHz, so a 'k' comes straight before the gain line.
    EXPECT_NE(text.find("k\nG:"), std::string::npos) << text;
    EXPECT_NE(text.find("\nQ:1.5"), std::string::npos) << text;
    EXPECT_TRUE(st()->dragging);
    touch(to.x, to.y, false);
    EXPECT_EQ(st()->dragged, nullptr);
    EXPECT_FALSE(st()->dragging);
    EXPECT_DOUBLE_EQ(eqview_handle_gain(eqview_band(view, 1)), 6); // the other band kept
}

// A handle takes a press anywhere in the square of half-side label height
// around its centre but on the square's corner pixels.
TEST_F(EqView, AHandleTakesItsSquareButNotItsCorners)
{
    make();
    eqview_add_band(view, 1000, 0, 1);
    lv_test_run(200, 20);
    eqview_handle_t *b = eqview_band(view, 0);
    const lv_point_t c = at(1000, 0);
    const int r = st()->label_h;
    // r must exceed 1, or the cases beside the corners would equal the corners themselves.
    ASSERT_GT(r, 1);
    struct Case {
        const char *what;
        int dx, dy;
        bool taken;
    };
    const Case cases[] = {
        {"centre", 0, 0, true},
        {"right edge", r, 0, true},
        {"top edge", 0, -r, true},
        {"beside the top-left corner", -r + 1, -r, true},
        {"below the top-left corner", -r, -r + 1, true},
        {"top-left corner", -r, -r, false},
        {"top-right corner", r, -r, false},
        {"bottom-left corner", -r, r, false},
        {"bottom-right corner", r, r, false},
        {"past the right edge", r + 1, 0, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const auto x = static_cast<lv_coord_t>(c.x + k.dx), y = static_cast<lv_coord_t>(c.y + k.dy);
        touch(x, y, true);
        // dragged names the handle a press took, or is null when the press missed.
        EXPECT_EQ(st()->dragged, k.taken ? b : nullptr);
        touch(x, y, false);
        // A taken press moved the band under the finger: put it back.
        eqview_handle_set_freq(b, 1000);
        eqview_handle_set_gain(b, 0);
        lv_test_run(200, 20);
    }
}

TEST_F(EqView, DragsEndAtTheFrequencyLimits)
{
    make();
    eqview_add_lowcut(view, 500, 8);
    eqview_add_highcut(view, 5000, 9);
    eqview_add_band(view, 1500, 0, 1);
    lv_test_run(200, 20);
    // Points 50 pixels outside the view on either side, so the drags push the handles past their
    // limits.
    lv_coord_t left = static_cast<lv_coord_t>(view->coords.x1 - 50);
    lv_coord_t right = static_cast<lv_coord_t>(view->coords.x2 + 50);
    struct Case {
        eqview_handle_t *h;
        double from_hz, from_db;
        lv_coord_t to_x;
        double want_hz;
        const char *text;
    };
    // The low cut stops at 19.6 Hz and the band at 19.7 Hz, both reading OFF. The high cut stops
    // at 20001 Hz and reads 20.0k.
    const Case cases[] = {{eqview_lowcut(view), 500, 0, left, 19.6, "OFF"},
                          {eqview_highcut(view), 5000, 0, right, 20001, "F:20.0k"},
                          {eqview_band(view, 0), 1500, 0, left, 19.7, "OFF\n"}};
    for (const Case &c : cases) {
        lv_point_t p = at(c.from_hz, c.from_db);
        drag(p, {c.to_x, p.y});
        EXPECT_DOUBLE_EQ(eqview_handle_freq(c.h), c.want_hz);
        EXPECT_EQ(label(c.h).substr(0, std::strlen(c.text)), c.text);
        lv_test_run(200, 20);
    }
    // Left at their limits by the drags, both cuts must now draw flat.
    for (eqview_handle_t *h : {eqview_lowcut(view), eqview_highcut(view)}) {
        const int16_t *c = nullptr;
        int n = eqview_handle_curve(h, &c);
        for (int i = 0; i < n; ++i) ASSERT_EQ(c[i], 0);
    }
}

// A band follows the finger to the plot's top and bottom rows, which are
// the grid's +12 and -12 dB, and stays there beyond them.
TEST_F(EqView, BandsReachTheGainLimits)
{
    make();
    eqview_add_band(view, 1000, 0, 1);
    lv_test_run(200, 20);
    eqview_handle_t *b = eqview_band(view, 0);
    const lv_coord_t top = static_cast<lv_coord_t>(view->coords.y1 + st()->plot_y);
    // The bottom row lies plot_h rows below the top row.
    const lv_coord_t bottom = static_cast<lv_coord_t>(top + st()->plot_h);
    struct Case {
        const char *what;
        lv_coord_t y;
        double want_db;
    };
    const Case cases[] = {{"top row", top, 12},
                          {"above the view", static_cast<lv_coord_t>(view->coords.y1 - 40), 12},
                          {"bottom row", bottom, -12},
                          {"below the view", static_cast<lv_coord_t>(view->coords.y2 + 40), -12}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from wherever the previous drag left the band.
        const lv_point_t p = at(eqview_handle_freq(b), eqview_handle_gain(b));
        drag(p, {p.x, c.y});
        EXPECT_DOUBLE_EQ(eqview_handle_gain(b), c.want_db);
        lv_test_run(200, 20);
    }
}

TEST_F(EqView, AMoveThatChangesNothingDoesNotReport)
{
    make();
    drag_log_t log;
    eqview_set_callback(view, drag_log_t::cb, &log);
    eqview_add_band(view, 1000, 0, 1);
    lv_test_run(200, 20);
    lv_point_t p = at(1000, 0);
    // The press is held on the band for all the moves below.
    touch(p.x, p.y, true);
    int before = log.calls;
    touch(static_cast<lv_coord_t>(p.x + 20), p.y, true); // changes the frequency
    EXPECT_EQ(log.calls, before + 1);
    touch(static_cast<lv_coord_t>(p.x + 20), p.y, true); // same place, not recomputed yet
    EXPECT_EQ(log.calls, before + 2);
    lv_test_run(150, 10); // recomputed: no longer dirty
    before = log.calls;
    touch(static_cast<lv_coord_t>(p.x + 20), p.y, true);
    // Once the curve is recomputed, a move to the same place reports nothing.
    EXPECT_EQ(log.calls, before);
    touch(static_cast<lv_coord_t>(p.x + 20), p.y, false);
}

TEST_F(EqView, ChangesWithinOnePeriodCostOneRecomputation)
{
    make();
    eqview_add_band(view, 1000, 0, 1);
    lv_test_run(300, 20);
    // Counting starts here, after the first 300 ms have settled the band.
    uint32_t before = st()->recomputations;
    eqview_handle_t *b = eqview_band(view, 0);
    // Thirty setter calls, made with no timer run in between.
    for (int i = 1; i <= 10; ++i) {
        eqview_handle_set_gain(b, i);
        eqview_handle_set_freq(b, 1000 + i * 10);
        eqview_handle_set_q(b, 1 + i * 0.1);
    }
    // The setters themselves never recompute.
    EXPECT_EQ(st()->recomputations, before);
    lv_test_run(300, 10);
    // The next timer runs give exactly one recomputation for all thirty changes.
    EXPECT_EQ(st()->recomputations, before + 1);
    // A value equal in its hundredths is not a change.
    eqview_handle_set_gain(b, 10.001);
    // dirty stays false, so nothing is queued.
    EXPECT_FALSE(b->dirty);
    // The summed curve follows: +10 dB at the band's centre.
    const int16_t *c = nullptr;
    eqview_handle_curve(b, &c);
    // The band's last frequency is 1000 + 10*10 = 1100 Hz, and its column is found the way at()
    // finds one. With gain 10, the curve there should be about 1000 hundredths.
    int col = static_cast<int>(std::trunc(st()->plot_w * (std::log(1100.0) - ln14) / (ln24k - ln14)));
    EXPECT_NEAR(c[col], 1000, 15);
}

TEST_F(EqView, SpectrumBarsRiseAtOnceAndFallByTen)
{
    make();
    eqview_set_spectrum_visible(view, true);
    std::vector<int32_t> lv(32, 80);
    eqview_set_spectrum(view, lv.data(), 32);
    EXPECT_EQ(st()->spec_levels[0], 80);
    std::fill(lv.begin(), lv.end(), 20);
    eqview_set_spectrum(view, lv.data(), 32);
    // A fall from 80 to 20 drops by only 10 per call, giving 70.
    EXPECT_EQ(st()->spec_levels[5], 70);
    lv[3] = -50;
    // A count of 4 updates bands 0 to 3 only. Band 3 falls from 70 to 60, while band 4 stays at
    // 70.
    eqview_set_spectrum(view, lv.data(), 4); // only the first four
    EXPECT_EQ(st()->spec_levels[3], 60);
    EXPECT_EQ(st()->spec_levels[4], 70);
    lv[0] = 95;
    // Only 32 levels are read. Band 0 rises straight to 95.
    eqview_set_spectrum(view, lv.data(), 1000); // more than 32: the rest ignored
    EXPECT_EQ(st()->spec_levels[0], 95);
    eqview_set_spectrum_visible(view, false);
    // Hiding the spectrum clears the levels.
    EXPECT_EQ(st()->spec_levels[0], 0);
}

TEST_F(EqView, ManyViewsShareOneChangeCode)
{
    // Screens make and delete views all the time: their change events must
    // not run into the toolkit's own event codes.
    make();
    int32_t code = st()->change_event;
    // 300 deletions and re-creations, after which the code must still be the first view's code.
    for (int i = 0; i < 300; ++i) {
        lv_obj_del(view);
        make(200, 100);
        eqview_add_band(view, 1000, 3, 1);
    }
    EXPECT_EQ(st()->change_event, code);
    EXPECT_LT(code, LV_EVENT_PREPROCESS);
    lv_test_run(200, 20);
    refresh();
}

TEST_F(EqView, RefusesBadIndexesAndSecondCuts)
{
    make();
    // The first low cut gets EQVIEW_LOWCUT_ID. A second add returns -1 and leaves the first at 50
    // Hz.
    EXPECT_EQ(eqview_add_lowcut(view, 50, 8), EQVIEW_LOWCUT_ID);
    EXPECT_EQ(eqview_add_lowcut(view, 80, 10), -1);
    EXPECT_DOUBLE_EQ(eqview_handle_freq(eqview_lowcut(view)), 50);
    EXPECT_EQ(eqview_add_highcut(view, 9000, 9), EQVIEW_HIGHCUT_ID);
    EXPECT_EQ(eqview_add_highcut(view, 9000, 9), -1);
    // Band ids count from 1, while eqview_band takes indexes from 0, so with two bands, indexes 2
    // and 3 give null.
    EXPECT_EQ(eqview_add_band(view, 100, 1, 1), 1);
    EXPECT_EQ(eqview_add_band(view, 200, 1, 1), 2);
    for (int i : {-1, -1000, 2, 3}) EXPECT_EQ(eqview_band(view, i), nullptr) << i;
    // Replaces the bands with four demo bands whose ids start again at 1. Their expected
    // frequencies rise by a factor of about 4.472 each: 50, 223.6, 1000, 4472.
    eqview_reset_demo_bands(view, 4);
    EXPECT_EQ(eqview_band_count(view), 4);
    EXPECT_EQ(eqview_band(view, 0)->id, 1);
    const double want[] = {50, 223.6, 1000, 4472};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(eqview_handle_freq(eqview_band(view, i)), want[i], want[i] * 0.001);
        double g = eqview_handle_gain(eqview_band(view, i));
        EXPECT_TRUE(g >= -12 && g <= 12) << g;
    }
}

TEST_F(EqView, OddGridsAndSizesDoNotBreakTheView)
{
    // A gain grid with equal ends, a one-record frequency grid, a view too
    // small for a plot: drawn and dragged without a division by zero.
    const eqview_grid_t gains[] = {{3, "3", 0}, {3, "3", 0}};
    const eqview_grid_t freqs[] = {{1000, "1K", 0}};
    view = eqview_create(scr, freqs, 1, gains, 2);
    lv_obj_set_size(view, 300, 150);
    eqview_add_band(view, 1000, 6, 1);
    eqview_add_lowcut(view, 100, 8);
    lv_test_run(200, 20);
    refresh();
    // -32768, the int16_t minimum, must not appear in any row.
    for (int i = 0; i < eqview_point_count(view); ++i) ASSERT_GE(st()->rows[i], -32767);
    lv_point_t p = {static_cast<lv_coord_t>(view->coords.x1 + 150), static_cast<lv_coord_t>(view->coords.y1 + 75)};
    drag(p, {static_cast<lv_coord_t>(p.x + 30), static_cast<lv_coord_t>(p.y + 30)});
    // At 4 by 4 there is no room for a plot, so the point count drops to 0, and drags and setters
    // must still be handled.
    lv_obj_set_size(view, 4, 4);
    refresh();
    EXPECT_EQ(eqview_point_count(view), 0);
    drag(p, {static_cast<lv_coord_t>(p.x + 30), p.y});
    eqview_handle_set_freq(eqview_band(view, 0), 2000);
    lv_test_run(200, 20);
    refresh();
    lv_obj_del(view);
    lv_test_run(300, 20); // the timer went with the view
}

TEST_F(EqView, DrawsGridCurveAndHandles)
{
    make();
    eqview_add_band(view, 1000, 12, 1);
    lv_test_run(200, 20);
    refresh();
    eqview_t *s = st();
    // Fill between the curve and 0 dB under the band's peak, none far below.
    lv_point_t peak = at(1000, 6);
    lv_color_t fill = px(peak.x, peak.y);
    EXPECT_NE(fill.full, 0x0000);
    lv_point_t below = at(1000, -9);
    EXPECT_NE(px(static_cast<lv_coord_t>(below.x + 3), static_cast<lv_coord_t>(below.y + 2)).full,
              lv_palette_main(LV_PALETTE_RED).full);
    // The top and bottom grid lines frame the plot one pixel outside it.
    lv_coord_t top = static_cast<lv_coord_t>(view->coords.y1 + s->plot_y - 1);
    lv_coord_t mid = static_cast<lv_coord_t>(view->coords.x1 + s->plot_x + 5);
    // Both frame lines are checked for the same colour.
    EXPECT_EQ(px(mid, top).full, 0x738E);
    EXPECT_EQ(px(mid, static_cast<lv_coord_t>(view->coords.y1 + s->plot_y + s->plot_h)).full, 0x738E);
    // The band's handle sits on its gain.
    lv_point_t h = at(1000, 12);
    // The first and ninth gain grid lines lie plot_h + 1 rows apart, one row outside each edge of
    // the plot.
    EXPECT_EQ(s->gains[8].pos, s->gains[0].pos + s->plot_h + 1);
    EXPECT_NE(px(h.x, static_cast<lv_coord_t>(h.y + 2)).full, 0x0000);
}
