/*
 * Plots an equaliser's combined response on a logarithmic frequency axis from 14 Hz to 24 kHz at a
 * 48 kHz rate, with one low cut, one high cut and any number of draggable band handles. Each
 * handle keeps its own per-column response in hundredths of a dB, built from up to four sections
 * evaluated at cached per-column sines and cosines; sum_curves adds these and turns the sum into
 * pixel rows. Setters only mark a handle dirty and send the view's change event, whose handler
 * resumes a 100 ms timer; that timer's tick runs eqview_recompute, which pauses it again. A size
 * change redoes the layout and every response.
 */
#include "widgets/eqview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

// Centre frequencies of the spectrum bars; create copies them into each view, and spectrum_areas
// places the bars with freq_x.
const float eqview_spectrum_freqs[EQVIEW_SPECTRUM_BARS] = {20,   25,   32,   40,   50,   63,    80,    101,   125,   161,  202,
                                                           250,  315,  405,  500,  630,  809,   1000,  1260,  1620,  2000, 2520,
                                                           3170, 4000, 5040, 6350, 8000, 10100, 12500, 16000, 20000, 26000};

// The first and last entries, 14 and 24000, are the axis ends. The first entry carries the unit
// label.
const eqview_grid_t eqview_default_freqs[30] = {
    {14, "Hz", 0},   {20, "20", 0},   {30, "", 0},   {40, "", 0},       {50, "50", 0},     {60, "", 0},
    {70, "", 0},     {80, "", 0},     {90, "", 0},   {100, "100", 0},   {200, "200", 0},   {300, "", 0},
    {400, "", 0},    {500, "500", 0}, {600, "", 0},  {700, "", 0},      {800, "", 0},      {900, "", 0},
    {1000, "1K", 0}, {2000, "2K", 0}, {3000, "", 0}, {4000, "", 0},     {5000, "5K", 0},   {6000, "", 0},
    {7000, "", 0},   {8000, "", 0},   {9000, "", 0}, {10000, "10K", 0}, {20000, "20K", 0}, {24000, "", 0}};

// The first entry is the gain minimum and the last is the maximum; create takes the plot's gain
// range from them.
const eqview_grid_t eqview_default_gains[9] = {{-12, "dB", 0}, {-9, "", 0},  {-6, "-6", 0}, {-3, "", 0},   {0, "0", 0},
                                               {3, "", 0},     {6, "+6", 0}, {9, "", 0},    {12, "+12", 0}};

namespace {

constexpr double two_pi_f = 6.2831854820251465; // 2 pi as a float
constexpr double rate = 48000;
constexpr double ln_fmax = 10.085809109330082; // ln 24000
constexpr double ln_fmin = 2.6390573296152584; // ln 14
// Lowest response value, in hundredths of a dB; -32768 is never produced.
constexpr int16_t floor_value = -32767;

// Second-order qualities of the cut cascades: high-pass, low-pass.
enum { QA, QB, QC, QD1, QD2, QE1, QE2, QF1, QF2, QG1, QG2, QG3, QH1, QH2, QH3, QH4, FIRST = 0xFF };
// Rows follow the enum from QA to QH4. Column 0 is used for high-pass sections and column 1 for
// low-pass ones.
const double cut_q[16][2] = {
    {0.707106544800711, 0.7071446287005226},  {0.5773504926818718, 0.5774155654292669}, {0.9999992045996837, 0.9997589510477013},
    {1.3065644940070889, 1.3067514717803075}, {0.5411964065845227, 0.5411366136198881}, {1.6180339888271817, 1.6180339888271817},
    {0.6180339887902606, 0.6180339887902606}, {0.5176381882164414, 0.5175921050402528}, {1.931851489633714, 1.9314301856396467},
    {2.246979603823764, 2.246979603823764},   {0.8019377357999808, 0.8019377357999808}, {0.5549581321144866, 0.5549581321144866},
    {0.5097956299341924, 0.509862408694738},  {0.6013447988467182, 0.6013821034084735}, {0.8999759830684372, 0.9000991248190391},
    {2.5629186436560953, 2.563485122055519}};

// One cut filter: n sections, each either a row of cut_q or FIRST for a first-order section.
// Entries of sec past n are unused.
struct cascade_t {
    uint8_t code; // the high-pass code; +1 is the low-pass one
    uint8_t n;
    uint8_t sec[4];
};
// Looked up by the even code. A high-pass filter and its low-pass partner share the same sections;
// only the Q column and the coefficient forms differ.
const cascade_t cascades[] = {
    {40, 1, {FIRST}},
    {42, 1, {FIRST}},
    {44, 1, {FIRST}},
    {8, 1, {QA}},
    {10, 1, {QB}},
    {12, 2, {FIRST, FIRST}},
    {14, 2, {FIRST, QC}},
    {16, 2, {FIRST, QB}},
    {18, 2, {FIRST, QA}},
    {20, 2, {QD1, QD2}},
    {22, 2, {QB, QB}},
    {24, 2, {QA, QA}},
    {46, 3, {FIRST, QE1, QE2}},
    {48, 3, {FIRST, QB, QB}},
    {50, 3, {FIRST, QA, QC}},
    {52, 3, {QF1, QA, QF2}},
    {54, 3, {QB, QB, QB}},
    {56, 4, {FIRST, FIRST, QC, QC}},
    {58, 4, {FIRST, QG1, QG2, QG3}},
    {60, 4, {FIRST, QB, QB, QB}},
    {62, 4, {FIRST, QC, QD1, QD2}},
    {26, 4, {QH1, QH2, QH3, QH4}},
    {28, 4, {QB, QB, QB, QB}},
    {30, 4, {QD1, QD2, QD1, QD2}},
};

// Coefficients normalised so that a0 is 1: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2
// z^-2).
struct biquad_t {
    double b0, b1, b2, a1, a2;
};

// Clearing the low bit maps both filters of a pair to one entry: codes 20 and 21 both find the row
// listed as 20.
const cascade_t *find_cascade(int code)
{
    for (const cascade_t &c : cascades)
        if (c.code == (code & ~1)) return &c;
    return nullptr; // 64..69 and codes the table does not list: flat
}

// |H(e^jw)|^2 of one section, evaluated exactly.
double magnitude_sq(const biquad_t &q, const eqview_point_t &p)
{
    // With z^-1 = cos w - j sin w, z^-2 comes from the double-angle forms, so no trigonometric
    // call is made per section or column.
    double c = p.cos_w, s = p.sin_w;
    double c2 = c * c - s * s, s2 = 2 * s * c;
    double nr = q.b0 + q.b1 * c + q.b2 * c2, ni = -(q.b1 * s + q.b2 * s2);
    double dr = 1 + q.a1 * c + q.a2 * c2, di = -(q.a1 * s + q.a2 * s2);
    return (nr * nr + ni * ni) / (dr * dr + di * di);
}

// Converts dB to rounded hundredths: 3.456 dB gives 346. Values above 327.67 dB saturate at 32767.
int16_t to_value(double db)
{
    double v = std::round(100 * db);
    if (!(v >= floor_value)) // also NaN and -inf
        return floor_value;
    return static_cast<int16_t>(std::min(v, 32767.0));
}

double gain_span(const eqview_t *s)
{
    double d = s->gain_max - s->gain_min;
    return d != 0 ? d : 1.0; // a grid with equal ends
}

// Pixel row of a gain, counted up from the bottom. With a range of -12..12 dB and plot_h 100, 0 dB
// gives row 50 and 3 dB gives 62.5, rounded to 63. The clamp keeps the result within int16, where
// rows are stored.
int32_t gain_row(const eqview_t *s, double db)
{
    double r = std::round((db - s->gain_min) * s->plot_h / gain_span(s));
    return static_cast<int32_t>(std::clamp(r, -32767.0, 32767.0));
}

// Column of a frequency, truncated. With plot_w 280, 1000 Hz lies 0.573 of the way from ln 14 to
// ln 24000 and gives column 160. Zero, negative and NaN frequencies give 0.
int32_t freq_x(const eqview_t *s, double hz)
{
    if (!(hz > 0)) return 0;
    return static_cast<int32_t>(std::trunc(s->plot_w * (std::log(hz) - ln_fmin) / (ln_fmax - ln_fmin)));
}

// change_event is -1 until create registers it, so nothing is sent before then.
void notify(eqview_handle_t *h)
{
    eqview_t *s = eqview_state(h->view);
    if (s && s->change_event >= 0) lv_event_send(h->view, static_cast<lv_event_code_t>(s->change_event), nullptr);
}

// Makes *arr exactly want entries long; the old contents are not kept when the length changes. A
// failed allocation leaves a null array and length 0 and returns false. A want of 0 succeeds with
// a null array.
bool ensure_len(int16_t **arr, int32_t *len, int32_t want)
{
    if (*arr && *len == want) return true;
    lv_mem_free(*arr);
    *arr = want > 0 ? static_cast<int16_t *>(lv_mem_alloc(sizeof(int16_t) * static_cast<size_t>(want))) : nullptr;
    *len = *arr ? want : 0;
    return *arr != nullptr || want == 0;
}

// A peaking section: A = 10^(gain/40) and alpha = sin w0 / (2q), with every coefficient divided by
// a0. At a gain of 0, A is 1 and the numerator equals the denominator, so the section is flat. A,
// w0, sin and cos are taken in float precision here, unlike in cut_sections.
void band_coeffs(const eqview_handle_t *h, biquad_t *q)
{
    float a = std::pow(10.0f, static_cast<float>(h->gain / 40.0));
    float w0 = static_cast<float>(h->freq) * 6.2831854820251465f / 48000.0f;
    float sn = static_cast<float>(std::sin(static_cast<double>(w0)));
    float cs = static_cast<float>(std::cos(static_cast<double>(w0)));
    double alpha = sn / (2 * h->q);
    double a0 = 1 + alpha / a;
    q->b0 = (1 + alpha * a) / a0;
    q->b1 = -2 * cs / a0;
    q->b2 = (1 - alpha * a) / a0;
    q->a1 = -2 * cs / a0;
    q->a2 = (1 - alpha / a) / a0;
}

// The sections of a cut filter; 0 for a flat one.
int cut_sections(const eqview_handle_t *h, biquad_t *out)
{
    // 19.6 Hz for the low cut and 20001 Hz for the high cut are the ends that pressing clamps a
    // dragged cut to, so dragging a cut to its end switches it off.
    if ((h->kind == EQVIEW_LOWCUT && h->freq <= 19.6) || (h->kind == EQVIEW_HIGHCUT && h->freq >= 20001)) return 0;
    const cascade_t *c = find_cascade(h->code);
    if (!c) return 0;
    // The low bit selects the low-pass form.
    bool lp = h->code & 1;
    double w0 = h->freq * two_pi_f / rate;
    double sn = std::sin(w0), cs = std::cos(w0);
    for (int k = 0; k < c->n; ++k) {
        biquad_t &q = out[k];
        if (c->sec[k] == FIRST) {
            // A first-order section with its pole at z = p. Its zero lies at z = -1 for the
            // low-pass form and at z = 1 for the high-pass form.
            double p = cs / (1 + sn);
            q.b0 = lp ? (1 - p) / 2 : (1 + p) / 2;
            q.b1 = lp ? (1 - p) / 2 : -(1 + p) / 2;
            q.b2 = 0;
            q.a1 = -p;
            q.a2 = 0;
        } else {
            // A second-order section using this row's Q for the filter's form; b0 equals b2.
            double alpha = sn / (2 * cut_q[c->sec[k]][lp ? 1 : 0]);
            double a0 = 1 + alpha;
            q.b0 = q.b2 = (lp ? 1 - cs : 1 + cs) / 2 / a0;
            q.b1 = (lp ? 1 - cs : -(1 + cs)) / a0;
            q.a1 = -2 * cs / a0;
            q.a2 = (1 - alpha) / a0;
        }
    }
    return c->n;
}

void handle_response(eqview_t *s, eqview_handle_t *h)
{
    // Responses are always plot_w long. When allocation fails, the handle stays dirty and has no
    // response.
    if (!ensure_len(&h->response, &h->response_len, s->plot_w)) return;
    biquad_t q[4];
    int n;
    if (h->kind == EQVIEW_BAND) {
        band_coeffs(h, q);
        n = 1;
    } else {
        // Cuts give 0 to 4 sections, and q has room for four.
        n = cut_sections(h, q);
    }
    for (int32_t i = 0; i < h->response_len; ++i) {
        double db = 0;
        // Adding the sections' dB equals the dB of their product, which is the cascade's response.
        for (int k = 0; k < n; ++k) db += 10 * std::log10(magnitude_sq(q[k], s->points[i]));
        // A filter with no sections gives 0 in every column.
        h->response[i] = n ? to_value(db) : 0;
    }
    h->dirty = 0;
}

// Each column's row comes from the sum of every handle's hundredths of a dB. A low cut at -300 and
// a band at +600 give 300, or 3 dB, which is row 63 in gain_row's example range. A handle with a
// shorter response, such as a new one not yet computed, adds nothing.
void sum_curves(eqview_t *s)
{
    if (!ensure_len(&s->rows, &s->nrows, s->plot_w)) return;
    for (int32_t i = 0; i < s->nrows; ++i) {
        int32_t sum = 0;
        auto add = [&](const eqview_handle_t *h) {
            if (h && i < h->response_len) sum += h->response[i];
        };
        add(s->lowcut);
        add(s->highcut);
        for (int32_t b = 0; b < s->nbands; ++b) add(s->bands[b]);
        s->rows[i] = static_cast<int16_t>(gain_row(s, sum / 100.0));
    }
}

// Column i gets the frequency exp(ln 14 + i / plot_w · (ln 24000 − ln 14)) plus the sine and
// cosine of that frequency's angle at 48 kHz. Column 0 is 14 Hz, and the last column falls just
// below 24 kHz. A failed allocation sets plot_w to 0, so later code sees an empty plot.
void build_point_table(eqview_t *s)
{
    lv_mem_free(s->points);
    s->points = nullptr;
    if (s->plot_w <= 0) return;
    s->points = static_cast<eqview_point_t *>(lv_mem_alloc(sizeof(eqview_point_t) * static_cast<size_t>(s->plot_w)));
    if (!s->points) {
        s->plot_w = 0;
        return;
    }
    for (int32_t i = 0; i < s->plot_w; ++i) {
        double f = std::exp(ln_fmin + static_cast<double>(i) / s->plot_w * (ln_fmax - ln_fmin));
        double w = f * two_pi_f / rate;
        s->points[i] = {f, std::sin(w), std::cos(w)};
    }
}

// Compact views drop the axis labels. Otherwise the label box is the size of "888" in the view's
// font, with a 4-pixel gap. The plot starts after the left margin and the label column, half a
// label height below the top margin. It ends half a label height before the right margin and one
// label height above the bottom margin; negative sizes become 0.
void geometry(lv_obj_t *obj, eqview_t *s, int32_t w, int32_t h)
{
    if (s->compact) {
        s->label_w = s->label_h = s->label_gap = 0;
    } else {
        lv_point_t size;
        lv_txt_get_size(&size, "888", lv_obj_get_style_text_font(obj, LV_PART_MAIN), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        s->label_w = size.x;
        s->label_h = size.y;
        s->label_gap = 4;
    }
    s->plot_x = s->margin[0] + s->label_w + s->label_gap;
    s->plot_y = s->margin[1] + s->label_h / 2;
    s->plot_w = std::max<int32_t>(0, w - s->label_h / 2 - s->margin[2] - s->plot_x);
    s->plot_h = std::max<int32_t>(0, h - (s->plot_y + s->label_h + s->margin[3]));
    s->zero_row = gain_row(s, 0);
}

// Each bar starts 4 pixels after the midpoint with the previous bar's centre and ends one pixel
// before the midpoint with the next bar's centre, leaving gaps between bars. The last bar ends
// just inside the plot's right edge. The first bar mirrors its right half about its centre when
// there is room to its left; otherwise it starts at the plot's left edge. Bar heights are set in
// draw.
void spectrum_areas(eqview_t *s)
{
    int32_t x[EQVIEW_SPECTRUM_BARS], b[EQVIEW_SPECTRUM_BARS];
    for (int j = 0; j < EQVIEW_SPECTRUM_BARS; ++j) x[j] = s->plot_x + freq_x(s, s->spec_freqs[j]);
    for (int j = 0; j < EQVIEW_SPECTRUM_BARS; ++j)
        b[j] = j + 1 < EQVIEW_SPECTRUM_BARS ? (x[j] + x[j + 1]) / 2 : s->plot_x + s->plot_w - 1;
    for (int j = 0; j < EQVIEW_SPECTRUM_BARS; ++j) {
        int32_t x1;
        if (j > 0)
            x1 = b[j - 1] + 4;
        else
            x1 = x[0] - s->plot_x > b[0] - x[0] ? 2 * x[0] - b[0] : s->plot_x;
        s->spec_areas[j] = {static_cast<lv_coord_t>(x1), static_cast<lv_coord_t>(s->plot_y), static_cast<lv_coord_t>(b[j] - 1),
                            static_cast<lv_coord_t>(s->plot_y + s->plot_h - 1)};
    }
}

// Each grid's first line is moved one pixel before the plot, and its last line is placed plot_w +
// 1 (or plot_h + 1) past the first; with the default grids both lie just outside the plot. Gain
// positions grow from gain_min but are used as offsets down from the top. The point table depends
// on plot_w, so every handle is recomputed, not only the dirty ones.
void layout(lv_obj_t *obj, eqview_t *s)
{
    geometry(obj, s, lv_obj_get_width(obj), lv_obj_get_height(obj));
    for (int32_t i = 0; i < s->nfreqs; ++i) {
        eqview_grid_t &g = s->freqs[i];
        g.pos = freq_x(s, g.value);
        if (i == 0)
            g.pos -= 1;
        else if (i == s->nfreqs - 1)
            g.pos = s->plot_w + s->freqs[0].pos + 1;
    }
    for (int32_t i = 0; i < s->ngains; ++i) {
        eqview_grid_t &g = s->gains[i];
        g.pos = static_cast<int32_t>(std::trunc(s->plot_h * (g.value - s->gain_min) / gain_span(s)));
        if (i == 0)
            g.pos -= 1;
        else if (i == s->ngains - 1)
            g.pos = s->gains[0].pos + s->plot_h + 1;
    }
    build_point_table(s);
    if (s->lowcut) handle_response(s, s->lowcut);
    if (s->highcut) handle_response(s, s->highcut);
    for (int32_t b = 0; b < s->nbands; ++b) handle_response(s, s->bands[b]);
    sum_curves(s);
    lv_obj_invalidate(obj);
}

/*------------------------------------------------------------ drawing */

// Rows straight into the draw buffer: a one-pixel line and a fill down (or
// up) to the 0 dB row, inside the plot and the clip area.
void draw_curve(lv_draw_ctx_t *ctx, lv_obj_t *obj, const eqview_t *s, const int16_t *rows, int32_t n, uint16_t colour,
                lv_opa_t opa, bool line)
{
    lv_area_t plot = {static_cast<lv_coord_t>(s->plot_x), static_cast<lv_coord_t>(s->plot_y),
                      static_cast<lv_coord_t>(s->plot_x + s->plot_w - 1), static_cast<lv_coord_t>(s->plot_y + s->plot_h - 1)};
    ui_area_translate(obj, &plot);
    lv_area_t clip;
    if (!_lv_area_intersect(&clip, &plot, ctx->clip_area) || !_lv_area_intersect(&clip, &clip, ctx->buf_area)) return;
    auto *buf = static_cast<lv_color_t *>(ctx->buf);
    int32_t stride = lv_area_get_width(ctx->buf_area);
    auto inside = [&](int32_t x, int32_t y) { return x >= clip.x1 && x <= clip.x2 && y >= clip.y1 && y <= clip.y2; };
    auto at = [&](int32_t x, int32_t y) -> lv_color_t & {
        return buf[(y - ctx->buf_area->y1) * stride + (x - ctx->buf_area->x1)];
    };
    auto set = [&](int32_t x, int32_t y) {
        if (inside(x, y)) at(x, y).full = colour;
    };
    // Blends in RGB565, with each pixel read and written as 16 bits. opa 0..255 becomes a weight
    // of 0..32, so opa 102 gives 13. Multiplying by 65537 copies the colour into both halves of a
    // 32-bit word; the mask keeps red and blue from the low copy and green from the high copy,
    // each with spare bits above it. One multiply and a shift by 5 then blend all three channels,
    // and folding the halves back together gives the pixel.
    uint32_t a = (static_cast<uint32_t>(opa) + 4) / 8;
    uint32_t fg = (colour * 65537u) & 0x07E0F81Fu;
    // Row values count up from just below the plot: row 0 is plot.y2 + 1, outside the plot, and
    // row plot_h is the top pixel row.
    int32_t bottom = plot.y2 + 1; // screen row of row 0
    int32_t zero = bottom - s->zero_row;
    int32_t prev = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t x = plot.x1 + i;
        int32_t y = bottom - rows[i];
        if (x >= clip.x1 && x <= clip.x2 && a > 0) {
            // The fill runs between the curve and the 0 dB row, whichever is higher, cut to the
            // clip.
            int32_t y1 = std::max<int32_t>(std::min(y, zero), clip.y1), y2 = std::min<int32_t>(std::max(y, zero), clip.y2);
            for (int32_t yy = y1; yy <= y2; ++yy) {
                lv_color_t &p = at(x, yy);
                uint32_t bg = (p.full * 65537u) & 0x07E0F81Fu;
                uint32_t r = ((((fg - bg) * a) >> 5) + bg) & 0x07E0F81Fu;
                p.full = static_cast<uint16_t>(r | (r >> 16));
            }
        }
        if (line) {
            // A step of less than 2 rows gets a single pixel. A larger step is drawn as a vertical
            // run, with its first half in the previous column and the rest in this one: going from
            // row 10 to row 16, rows 11 to 13 go in x - 1 and rows 14 to 16 go in x.
            if (i == 0 || std::abs(y - prev) < 2) {
                set(x, y);
            } else {
                int32_t d = std::abs(y - prev), dir = y > prev ? 1 : -1, half = d / 2;
                for (int32_t k = 1; k <= d; ++k) set(k <= half ? x - 1 : x, prev + dir * k);
            }
        }
        prev = y;
    }
}

// A one-pixel opaque line, dashed as 4 pixels on and 5 off.
void draw_line(lv_draw_ctx_t *ctx, uint16_t colour, bool dashed, lv_coord_t x1, lv_coord_t y1, lv_coord_t x2, lv_coord_t y2)
{
    lv_draw_line_dsc_t d;
    lv_draw_line_dsc_init(&d);
    d.color = ui_rgb565(colour);
    d.width = 1;
    d.opa = LV_OPA_COVER;
    if (dashed) {
        d.dash_width = 4;
        d.dash_gap = 5;
    }
    lv_point_t a = {x1, y1}, b = {x2, y2};
    lv_draw_line(ctx, &d, &a, &b);
}

// The outermost lines of each grid are always solid and in the edge colour. The horizontal edge
// lines reach one pixel further on each side to meet the vertical edge lines.
void draw_grid(lv_draw_ctx_t *ctx, lv_obj_t *obj, const eqview_t *s, bool dashed)
{
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1;
    for (int32_t i = 0; i < s->nfreqs; ++i) {
        bool edge = i == 0 || i == s->nfreqs - 1;
        auto x = static_cast<lv_coord_t>(ox + s->plot_x + s->freqs[i].pos);
        draw_line(ctx, edge ? pal::eq_grid_edge : pal::eq_grid, dashed && !edge, x, static_cast<lv_coord_t>(oy + s->plot_y), x,
                  static_cast<lv_coord_t>(oy + s->plot_y + s->plot_h));
    }
    for (int32_t i = 0; i < s->ngains; ++i) {
        bool edge = i == 0 || i == s->ngains - 1;
        auto y = static_cast<lv_coord_t>(oy + s->plot_y + s->gains[i].pos);
        int32_t x1 = ox + s->plot_x - (edge ? 1 : 0), x2 = ox + s->plot_x + s->plot_w + (edge ? 1 : 0);
        draw_line(ctx, edge ? pal::eq_grid_edge : pal::eq_grid, dashed && !edge, static_cast<lv_coord_t>(x1), y,
                  static_cast<lv_coord_t>(x2), y);
    }
}

// Object-relative centre of a handle; cuts have no gain and sit on the 0 dB row.
void handle_centre(const eqview_t *s, const eqview_handle_t *h, int32_t *cx, int32_t *cy)
{
    *cx = s->plot_x + freq_x(s, h->freq);
    *cy = s->plot_y + s->plot_h - gain_row(s, h->kind == EQVIEW_BAND ? h->gain : 0);
}

// Axis texts use the custom part's label style forced to white, and are drawn through the shared
// eqview_draw_axis_texts.
void draw_labels(lv_draw_ctx_t *ctx, lv_obj_t *obj, const eqview_t *s)
{
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    lv_obj_init_draw_label_dsc(obj, LV_PART_CUSTOM_FIRST, &d);
    d.color = ui_rgb565(pal::white);
    const eqview_text_frame_t t = {s->freqs,   s->gains,   s->nfreqs, s->ngains, s->margin[0],
                                   s->label_w, s->label_h, s->plot_x, s->plot_y, s->plot_h};
    eqview_draw_axis_texts(ctx, obj, &d, &t);
}

// A circle of radius half a label height with the text centred in it; the dragged handle uses the
// dragged colour at 60% opacity. During a drag it also gets a 64-pixel-wide box showing its
// settings beside it. The box is flipped to the left when it would pass the plot's right edge, and
// lifted by its own height when it would pass the bottom.
void draw_handle(lv_draw_ctx_t *ctx, lv_obj_t *obj, const eqview_t *s, const eqview_handle_t *h, uint16_t colour, lv_opa_t opa,
                 const char *text)
{
    bool dragged = h == s->dragged;
    int32_t cx, cy, r = s->label_h / 2;
    handle_centre(s, h, &cx, &cy);
    lv_area_t circle = {static_cast<lv_coord_t>(cx - r), static_cast<lv_coord_t>(cy - r), static_cast<lv_coord_t>(cx + r),
                        static_cast<lv_coord_t>(cy + r)};
    ui_area_translate(obj, &circle);
    lv_draw_rect_dsc_t rd;
    lv_draw_rect_dsc_init(&rd);
    rd.radius = LV_RADIUS_CIRCLE;
    rd.bg_color = ui_rgb565(dragged ? pal::eq_dragged : colour);
    rd.bg_opa = dragged ? static_cast<lv_opa_t>(LV_OPA_60) : opa;
    rd.border_width = 0;
    lv_draw_rect(ctx, &rd, &circle);
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(obj, LV_PART_CUSTOM_FIRST, &ld);
    ld.color = ui_rgb565(pal::white);
    ld.align = LV_TEXT_ALIGN_CENTER;
    ui_draw_label_vcenter(ctx, &ld, &circle, text, nullptr);
    if (!dragged || !s->dragging) return;
    // The info box beside the dragged handle.
    int32_t bx = circle.x2 + s->label_h / 2, by = circle.y1 + s->label_h / 2;
    lv_area_t box = {static_cast<lv_coord_t>(bx), static_cast<lv_coord_t>(by), static_cast<lv_coord_t>(bx + 64),
                     static_cast<lv_coord_t>(by + 3 * s->label_h)};
    if (box.x2 > obj->coords.x1 + s->plot_x + s->plot_w)
        lv_area_move(&box, static_cast<lv_coord_t>(-((circle.x2 - circle.x1) + s->label_h + 66)), 0);
    if (box.y2 > obj->coords.y1 + s->plot_y + s->plot_h) lv_area_move(&box, 0, static_cast<lv_coord_t>(-(box.y2 - box.y1 + 1)));
    lv_draw_rect_dsc_init(&rd);
    rd.bg_color = ui_rgb565(pal::eq_band);
    rd.bg_opa = LV_OPA_30;
    rd.radius = 3;
    rd.border_width = 0;
    lv_draw_rect(ctx, &rd, &box);
    char info[64];
    eqview_handle_label(h, info);
    ld.align = LV_TEXT_ALIGN_LEFT;
    lv_area_t ta = box;
    ta.x1 = static_cast<lv_coord_t>(ta.x1 + 4);
    // A cut's label is one line and is centred vertically; a band's three lines start at the top
    // of the box.
    if (h->kind != EQVIEW_BAND) ta.y1 = static_cast<lv_coord_t>(ta.y1 + (lv_area_get_height(&box) - s->label_h) / 2);
    lv_draw_label(ctx, &ld, &ta, info, nullptr);
}

// Drawn in this order: spectrum bars, then the grid (solid, a zero line in compact views, or
// dashed), the summed curve, and the dragged handle's own curve at half opacity. Full views then
// add the axis texts and the handles, clipped to the plot.
void draw(lv_event_t *e, lv_obj_t *obj, eqview_t *s)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    if (!ctx) return;
    if (s->spec_visible) {
        lv_draw_rect_dsc_t rd;
        lv_draw_rect_dsc_init(&rd);
        rd.bg_color = ui_rgb565(s->spec_color);
        rd.bg_opa = LV_OPA_30;
        rd.border_width = 0;
        rd.radius = 0;
        for (int j = 0; j < s->spec_count; ++j) {
            lv_area_t a = s->spec_areas[j];
            a.y2 = static_cast<lv_coord_t>(s->plot_y + s->plot_h - 1);
            // Levels are percentages of the plot height, capped at the plot top: level 50 with
            // plot_h 100 raises the bar 50 pixels.
            a.y1 = static_cast<lv_coord_t>(std::max(a.y2 - s->spec_levels[j] * s->plot_h / 100, s->plot_y));
            ui_area_translate(obj, &a);
            lv_draw_rect(ctx, &rd, &a);
        }
    }
    if (s->solid_grid) {
        draw_grid(ctx, obj, s, false);
    } else if (s->compact) {
        std::vector<int16_t> zero(static_cast<size_t>(s->plot_w), static_cast<int16_t>(s->zero_row));
        draw_curve(ctx, obj, s, zero.data(), s->plot_w, pal::eq_zero_line, LV_OPA_COVER, true);
    } else {
        draw_grid(ctx, obj, s, true);
    }
    // The line is drawn when line is set or fill is clear. The fill is drawn whenever curve_opa
    // gives a nonzero weight.
    draw_curve(ctx, obj, s, s->rows, s->nrows, s->curve_color, s->curve_opa, s->line || !s->fill);
    // Shown only while the dragged handle's response matches the current width.
    if (s->dragged && s->dragged->response_len == s->plot_w) {
        std::vector<int16_t> own(static_cast<size_t>(s->plot_w));
        for (int32_t i = 0; i < s->plot_w; ++i)
            own[static_cast<size_t>(i)] = static_cast<int16_t>(gain_row(s, s->dragged->response[i] / 100.0));
        draw_curve(ctx, obj, s, own.data(), s->plot_w, pal::eq_own_curve, LV_OPA_50, true);
    }
    if (s->compact) return;
    draw_labels(ctx, obj, s);
    lv_area_t plot = {static_cast<lv_coord_t>(s->plot_x), static_cast<lv_coord_t>(s->plot_y),
                      static_cast<lv_coord_t>(s->plot_x + s->plot_w - 1), static_cast<lv_coord_t>(s->plot_y + s->plot_h - 1)};
    ui_area_translate(obj, &plot);
    lv_area_t clip;
    // Handles are clipped to the plot, so a handle at an edge shows only in part.
    if (!_lv_area_intersect(&clip, &plot, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    ctx->clip_area = &clip;
    // Drawn low cut first, then high cut, then bands by index, each over the ones before it.
    if (s->lowcut) draw_handle(ctx, obj, s, s->lowcut, pal::eq_lowcut, LV_OPA_COVER, "H");
    if (s->highcut) draw_handle(ctx, obj, s, s->highcut, pal::eq_highcut, LV_OPA_COVER, "L");
    for (int32_t b = 0; b < s->nbands; ++b) {
        char num[12];
        std::snprintf(num, sizeof num, "%d", static_cast<int>(b + 1));
        draw_handle(ctx, obj, s, s->bands[b], pal::eq_band, LV_OPA_60, num);
    }
    ctx->clip_area = saved;
}

/*------------------------------------------------------------ touch */

void pointer(lv_obj_t *obj, int32_t *x, int32_t *y)
{
    // Without an active input device, the point is (0, 0) on screen.
    lv_point_t p = {0, 0};
    if (lv_indev_t *in = lv_indev_get_act()) lv_indev_get_point(in, &p);
    *x = p.x - obj->coords.x1;
    *y = p.y - obj->coords.y1;
}

// Picks the first handle whose grab square holds the pointer, testing the low cut, the high cut,
// then the bands in index order, so an earlier handle wins where squares overlap. The square
// reaches a full label height from the centre, twice the drawn radius. A press that hits no handle
// clears dragged.
void press(lv_obj_t *obj, eqview_t *s)
{
    int32_t x, y;
    pointer(obj, &x, &y);
    s->dragged = nullptr;
    auto hit = [&](eqview_handle_t *h) {
        if (!h || s->dragged) return;
        int32_t cx, cy;
        handle_centre(s, h, &cx, &cy);
        // The square of half-side label height, its corner pixels left out.
        const lv_area_t grab = {static_cast<lv_coord_t>(cx - s->label_h), static_cast<lv_coord_t>(cy - s->label_h),
                                static_cast<lv_coord_t>(cx + s->label_h), static_cast<lv_coord_t>(cy + s->label_h)};
        const lv_point_t p = {static_cast<lv_coord_t>(x), static_cast<lv_coord_t>(y)};
        if (_lv_area_is_point_on(&grab, &p, 1)) {
            s->dragged = h;
            s->dragging = 1;
        }
    };
    hit(s->lowcut);
    hit(s->highcut);
    for (int32_t b = 0; b < s->nbands; ++b) hit(s->bands[b]);
    lv_obj_invalidate(obj);
}

// Maps the pointer to a column's frequency and, for bands only, to a gain on the linear gain axis:
// with -12..12 dB and plot_h 100, py 75 gives 6 dB. Cuts always get gain 0. The frequency clamps
// differ by kind so that only a cut can reach the value that switches it off.
void pressing(lv_obj_t *obj, eqview_t *s)
{
    eqview_handle_t *h = s->dragged;
    if (!h || s->plot_w <= 0 || s->plot_h <= 0) return;
    int32_t x, y;
    pointer(obj, &x, &y);
    // The column under the pointer, shifted by one and kept inside the plot.
    int32_t px = std::clamp(x - s->plot_x + 1, 0, s->plot_w - 1);
    // Rows 0..height, as drawn: the top row is the gain maximum.
    int32_t py = std::clamp(s->plot_y + s->plot_h - y, 0, s->plot_h);
    double f = s->points[px].freq, g = 0;
    if (h->kind == EQVIEW_BAND) {
        g = s->gain_min + (s->gain_max - s->gain_min) * py / s->plot_h;
        f = std::clamp(f, 19.7, 20000.0);
    } else if (h->kind == EQVIEW_LOWCUT) {
        // Dragging the low cut fully left reaches 19.6 Hz, which switches it off.
        f = std::clamp(f, 19.6, 20000.0);
    } else {
        // Dragging the high cut fully right reaches 20001 Hz, which switches it off.
        f = std::clamp(f, 19.7, 20001.0);
    }
    eqview_handle_set_freq(h, f);
    eqview_handle_set_gain(h, g);
    // dirty stays set until the timer's recompute, so the callback also runs for moves within that
    // time that changed nothing.
    if (h->dirty && s->cb) s->cb(obj, h, s->user);
}

void free_handle(eqview_handle_t *h)
{
    if (!h) return;
    lv_mem_free(h->response);
    lv_mem_free(h);
}

// The view owns its handles, so each one is freed here with its response, along with the copied
// grids, the point table and the curve rows.
void eqview_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    eqview_t *s = eqview_state(obj);
    lv_mem_free(s->points);
    lv_mem_free(s->freqs);
    lv_mem_free(s->gains);
    free_handle(s->lowcut);
    free_handle(s->highcut);
    for (int32_t b = 0; b < s->nbands; ++b) free_handle(s->bands[b]);
    lv_mem_free(s->bands);
    lv_mem_free(s->rows);
    if (s->timer) lv_timer_del(s->timer);
}

void eqview_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&eqview_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    eqview_t *s = eqview_state(obj);
    if (lv_event_get_target(e) != obj || !s->timer) return; // answers once made
    switch (lv_event_get_code(e)) {
    // A new size changes plot_w, so the whole layout and every response are redone.
    case LV_EVENT_SIZE_CHANGED:
        layout(obj, s);
        spectrum_areas(s);
        break;
    case LV_EVENT_DRAW_POST_END:
        draw(e, obj, s);
        break;
    case LV_EVENT_PRESSED:
        press(obj, s);
        break;
    case LV_EVENT_PRESSING:
        pressing(obj, s);
        break;
    // Ending a press ends any drag and redraws without the info box.
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        s->dragged = nullptr;
        s->dragging = 0;
        lv_obj_invalidate(obj);
        break;
    default:
        break;
    }
}

// pending limits a burst of change events to a single resume; eqview_recompute clears it.
void eqview_change_cb(lv_event_t *e)
{
    eqview_t *s = eqview_state(lv_event_get_target(e));
    if (!s || s->pending) return;
    s->pending = 1;
    lv_timer_resume(s->timer);
}

// Runs once per resume, because eqview_recompute pauses the timer.
void eqview_timer_cb(lv_timer_t *t) { eqview_recompute(static_cast<lv_obj_t *>(t->user_data)); }

// Returns the new handle's id, or -1 when a second low or high cut is requested or an allocation
// fails. Band ids rise from 1 and start over only in eqview_reset_demo_bands. The handle starts
// dirty, with no response and with its hundredths keys set, and the change event schedules its
// computation.
int add_handle(lv_obj_t *view, int32_t kind, double hz, double gain, double q, int code)
{
    eqview_t *s = eqview_state(view);
    if (!s) return -1;
    if ((kind == EQVIEW_LOWCUT && s->lowcut) || (kind == EQVIEW_HIGHCUT && s->highcut)) return -1;
    auto *h = static_cast<eqview_handle_t *>(lv_mem_alloc(sizeof(eqview_handle_t)));
    if (!h) return -1;
    std::memset(h, 0, sizeof *h);
    if (kind == EQVIEW_BAND) {
        auto **grown = static_cast<eqview_handle_t **>(
            lv_mem_realloc(s->bands, sizeof(eqview_handle_t *) * static_cast<size_t>(s->nbands + 1)));
        if (!grown) {
            lv_mem_free(h);
            return -1;
        }
        s->bands = grown;
        s->bands[s->nbands++] = h;
        h->id = ++s->band_counter;
    } else if (kind == EQVIEW_LOWCUT) {
        s->lowcut = h;
        h->id = EQVIEW_LOWCUT_ID;
    } else {
        s->highcut = h;
        h->id = EQVIEW_HIGHCUT_ID;
    }
    h->view = view;
    h->kind = kind;
    h->freq = hz;
    h->gain = gain;
    h->q = q;
    h->code = code;
    h->freq_key = static_cast<int32_t>(std::lround(hz * 100));
    h->gain_key = static_cast<int32_t>(std::lround(gain * 100));
    h->q_key = static_cast<int32_t>(std::lround(q * 100));
    h->dirty = 1;
    notify(h);
    return h->id;
}

// Copies n entries and ends each label with a NUL; count gets n, or 0 when the allocation fails.
eqview_grid_t *copy_grid(const eqview_grid_t *src, uint32_t n, int32_t *count)
{
    auto *g = static_cast<eqview_grid_t *>(lv_mem_alloc(sizeof(eqview_grid_t) * n));
    if (!g) {
        *count = 0;
        return nullptr;
    }
    for (uint32_t i = 0; i < n; ++i) {
        g[i] = src[i];
        g[i].label[sizeof g[i].label - 1] = 0;
    }
    *count = static_cast<int32_t>(n);
    return g;
}

// Changes a value only when its rounded hundredths differ from the key: setting 1000.004 Hz on a
// 1000 Hz handle keeps the key 100000 and changes nothing, not even the stored value. NaN, and
// values whose hundredths reach 2e9, are ignored.
void set_key(eqview_handle_t *h, double v, double *field, int32_t *key)
{
    if (!h) return;
    double r = std::round(v * 100);
    if (!(std::fabs(r) < 2e9)) return; // not a value the view can show
    auto k = static_cast<int32_t>(r);
    if (k == *key) return;
    *key = k;
    *field = v;
    h->dirty = 1;
    notify(h);
}

// A setting of the view: stores v, then lays the view out again or redraws it.
template <class T, class V> void set_field(lv_obj_t *view, T eqview_t::*field, V v, bool relayout)
{
    if (eqview_t *s = eqview_state(view)) {
        s->*field = static_cast<T>(v);
        if (relayout)
            layout(view, s);
        else
            lv_obj_invalidate(view);
    }
}

// The field, or zero when view has no state.
template <class T> T field_of(lv_obj_t *view, T eqview_t::*field)
{
    eqview_t *s = eqview_state(view);
    return s ? s->*field : T{};
}

} // namespace

// Draws the gain labels right-aligned in the label column and the frequency labels centred under
// their lines just below the plot, skipping empty labels. Gain positions are used as offsets down
// from the top, while labels are taken from the other end of the list, so the last label goes with
// the first position.
void eqview_draw_axis_texts(lv_draw_ctx_t *ctx, lv_obj_t *obj, lv_draw_label_dsc_t *d, const eqview_text_frame_t *t)
{
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1;
    d->align = LV_TEXT_ALIGN_RIGHT;
    for (int32_t j = 0; j < t->ny; ++j) {
        const char *text = t->ys[t->ny - 1 - j].label;
        if (!text[0]) continue;
        int32_t pos = t->ys[j].pos; // positions count down from the top
        // Each label box is centred on its line, except at the last position, where the box starts
        // a full label height above the line so the text stays above the bottom edge.
        int32_t y1 = t->plot_y + pos - t->label_h / 2, y2 = y1 + t->label_h;
        if (j == t->ny - 1) y1 = t->plot_y + pos - t->label_h;
        lv_area_t a = {static_cast<lv_coord_t>(ox + t->label_x), static_cast<lv_coord_t>(oy + y1),
                       static_cast<lv_coord_t>(ox + t->label_x + t->label_w), static_cast<lv_coord_t>(oy + y2)};
        lv_draw_label(ctx, d, &a, text, nullptr);
    }
    d->align = LV_TEXT_ALIGN_LEFT;
    for (int32_t i = 0; i < t->nx; ++i) {
        const char *text = t->xs[i].label;
        if (!text[0]) continue;
        lv_point_t size;
        lv_txt_get_size(&size, text, d->font, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        int32_t x1 = ox + t->plot_x + t->xs[i].pos - size.x / 2, y1 = oy + t->plot_y + t->plot_h;
        lv_area_t a = {static_cast<lv_coord_t>(x1), static_cast<lv_coord_t>(y1), static_cast<lv_coord_t>(x1 + size.x),
                       static_cast<lv_coord_t>(y1 + size.y)};
        lv_draw_label(ctx, d, &a, text, nullptr);
    }
}

// There is no constructor; create fills in the state after the object exists.
const lv_obj_class_t eqview_class = {
    .base_class = &lv_obj_class,
    .destructor_cb = eqview_destructor,
    .user_data = WIDGET_CLASS_NAME("eqview"),
    .event_cb = eqview_event_cb,
    .instance_size = sizeof(eqview_t),
};

WIDGET_THEME_CB(eqview)

eqview_t *eqview_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<eqview_t>(obj, &eqview_class, at); }

// Builds a 304 by 140 black view with a red curve that is both filled and lined, 2-pixel margins,
// and the default grids when none are given. Grids are copied, so the caller's arrays need not
// outlive the call. The layout is updated first so the size is real when layout and spectrum_areas
// run. The timer starts running, so one recompute about 100 ms after creation computes any handles
// added in the meantime.
lv_obj_t *eqview_create(lv_obj_t *parent, const eqview_grid_t *freqs, uint32_t nfreqs, const eqview_grid_t *gains,
                        uint32_t ngains)
{
    lv_obj_t *obj = widget_create(&eqview_class, parent, eqview_theme_cb);
    if (!obj) return nullptr;
    eqview_t *s = eqview_state(obj);
    lv_obj_set_style_pad_all(obj, 0, 0);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::black), 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_radius(obj, 3, 0);
    lv_obj_set_size(obj, 304, 140);
    s->line = 1;
    s->fill = 1;
    s->curve_opa = 102;
    s->curve_color = lv_palette_main(LV_PALETTE_RED).full;
    std::fill(std::begin(s->margin), std::end(s->margin), 2);
    s->ln_fmax = ln_fmax;
    s->ln_fmin = ln_fmin;
    s->change_event = -1;
    if (!freqs || nfreqs == 0) {
        freqs = eqview_default_freqs;
        nfreqs = 30;
    }
    if (!gains || ngains == 0) {
        gains = eqview_default_gains;
        ngains = 9;
    }
    s->freqs = copy_grid(freqs, nfreqs, &s->nfreqs);
    s->gains = copy_grid(gains, ngains, &s->ngains);
    // With a single gain entry both ends are equal, and gain_span then uses 1.
    if (s->ngains) {
        s->gain_min = s->gains[0].value;
        s->gain_max = s->gains[s->ngains - 1].value;
    }
    std::copy(std::begin(eqview_spectrum_freqs), std::end(eqview_spectrum_freqs), s->spec_freqs);
    s->spec_count = EQVIEW_SPECTRUM_BARS;
    s->spec_color = pal::eq_spectrum;
    lv_obj_update_layout(obj);
    layout(obj, s);
    spectrum_areas(s);
    // One code for every view: registering one per view would run the
    // codes out into the toolkit's own (and its preprocess flag).
    static uint32_t change_code = lv_event_register_id();
    s->change_event = static_cast<int32_t>(change_code);
    lv_obj_add_event_cb(obj, eqview_change_cb, static_cast<lv_event_code_t>(s->change_event), nullptr);
    s->timer = lv_timer_create(eqview_timer_cb, 100, obj);
    return obj;
}

// Computes only the dirty handles but always sums all of them, then clears pending and pauses the
// timer. It can also be called directly for an immediate update.
void eqview_recompute(lv_obj_t *view)
{
    eqview_t *s = eqview_state(view);
    if (!s) return;
    if (s->lowcut && s->lowcut->dirty) handle_response(s, s->lowcut);
    if (s->highcut && s->highcut->dirty) handle_response(s, s->highcut);
    for (int32_t b = 0; b < s->nbands; ++b)
        if (s->bands[b]->dirty) handle_response(s, s->bands[b]);
    sum_curves(s);
    lv_obj_invalidate(view);
    s->pending = 0;
    s->recomputations++;
    if (s->timer) lv_timer_pause(s->timer);
}

void eqview_set_callback(lv_obj_t *view, eqview_cb_t fn, void *user)
{
    if (eqview_t *s = eqview_state(view)) {
        s->cb = fn;
        s->user = user;
    }
}

// Cut handles get no gain or Q; bands get no type code.
int eqview_add_lowcut(lv_obj_t *view, double hz, int code) { return add_handle(view, EQVIEW_LOWCUT, hz, 0, 0, code); }

int eqview_add_highcut(lv_obj_t *view, double hz, int code) { return add_handle(view, EQVIEW_HIGHCUT, hz, 0, 0, code); }

int eqview_add_band(lv_obj_t *view, double hz, double gain_db, double q)
{
    return add_handle(view, EQVIEW_BAND, hz, gain_db, q, 0);
}

eqview_handle_t *eqview_lowcut(lv_obj_t *view)
{
    eqview_t *s = eqview_state(view);
    return s ? s->lowcut : nullptr;
}

eqview_handle_t *eqview_highcut(lv_obj_t *view)
{
    eqview_t *s = eqview_state(view);
    return s ? s->highcut : nullptr;
}

eqview_handle_t *eqview_band(lv_obj_t *view, int index)
{
    eqview_t *s = eqview_state(view);
    if (!s || index < 0 || index >= s->nbands) return nullptr;
    return s->bands[index];
}

int eqview_band_count(lv_obj_t *view) { return field_of(view, &eqview_t::nbands); }

void eqview_handle_set_freq(eqview_handle_t *h, double hz)
{
    if (h) set_key(h, hz, &h->freq, &h->freq_key);
}

void eqview_handle_set_gain(eqview_handle_t *h, double db)
{
    if (h) set_key(h, db, &h->gain, &h->gain_key);
}

void eqview_handle_set_q(eqview_handle_t *h, double q)
{
    if (h) set_key(h, q, &h->q, &h->q_key);
}

void eqview_handle_set_type(eqview_handle_t *h, int code)
{
    if (!h || h->code == code) return;
    h->code = code;
    h->dirty = 1;
    notify(h);
}

double eqview_handle_freq(const eqview_handle_t *h) { return h ? h->freq : 0.0; }

double eqview_handle_gain(const eqview_handle_t *h) { return h ? h->gain : 0.0; }

// The response, in hundredths of a dB per column, belongs to the handle and is replaced when the
// plot width changes.
int eqview_handle_curve(const eqview_handle_t *h, const int16_t **curve)
{
    if (!h) {
        if (curve) *curve = nullptr;
        return 0;
    }
    if (curve) *curve = h->response;
    return h->response_len;
}

// buf must hold 64 bytes. Frequencies under 20 Hz read OFF; 63.4 gives F:63.4, 250.4 gives F:250,
// 2520 gives F:2.5k and 12500 gives F:12.5k. Bands add gain and Q lines, and a Q of 1.0 shows as
// Q:1.
void eqview_handle_label(const eqview_handle_t *h, char *buf)
{
    const size_t cap = 64;
    if (!buf) return;
    buf[0] = 0;
    if (!h) return;
    double f = h->freq;
    int n;
    if (f < 20)
        n = std::snprintf(buf, cap, "OFF");
    else if (f < 100)
        n = std::snprintf(buf, cap, "F:%.1f", f);
    else if (f < 1000)
        n = std::snprintf(buf, cap, "F:%d", static_cast<int>(std::lround(f)));
    else if (f < 10000)
        n = std::snprintf(buf, cap, "F:%.2gk", f / 1000);
    else
        n = std::snprintf(buf, cap, "F:%.1fk", f / 1000);
    if (h->kind == EQVIEW_BAND && n >= 0 && static_cast<size_t>(n) < cap)
        std::snprintf(buf + n, cap - static_cast<size_t>(n), "\nG:%.1f\nQ:%.2g", h->gain, h->q);
}

// Compact and grid settings change the label space or the grid mode, so they lay the view out
// again; curve colour, line and opacity only redraw it.
void eqview_set_compact(lv_obj_t *view, bool on) { set_field(view, &eqview_t::compact, on, true); }

void eqview_set_grid_solid(lv_obj_t *view, bool on) { set_field(view, &eqview_t::solid_grid, on, true); }

void eqview_set_curve_color(lv_obj_t *view, uint16_t rgb565) { set_field(view, &eqview_t::curve_color, rgb565, false); }

void eqview_set_line(lv_obj_t *view, bool on) { set_field(view, &eqview_t::line, on, false); }

void eqview_set_curve_opa(lv_obj_t *view, lv_opa_t opa) { set_field(view, &eqview_t::curve_opa, opa, false); }

void eqview_set_spectrum_visible(lv_obj_t *view, bool on)
{
    if (eqview_t *s = eqview_state(view)) {
        // Levels restart at 0 on every switch.
        std::fill(std::begin(s->spec_levels), std::end(s->spec_levels), 0);
        s->spec_visible = on;
        lv_obj_invalidate(view);
    }
}

// Bars rise at once but fall by at most 10 per call: a bar at 50 that is given 20 drops to 40.
// Negative levels become 0, entries past the bar count are ignored, and the view is redrawn only
// when something changed.
void eqview_set_spectrum(lv_obj_t *view, const int32_t *levels, int n)
{
    eqview_t *s = eqview_state(view);
    if (!s || !levels) return;
    bool changed = false;
    for (int j = 0; j < std::min(n, static_cast<int>(EQVIEW_SPECTRUM_BARS)); ++j) {
        int32_t v = std::max<int32_t>(0, std::max(levels[j], s->spec_levels[j] - 10));
        if (v != s->spec_levels[j]) {
            s->spec_levels[j] = v;
            changed = true;
        }
    }
    if (changed) lv_obj_invalidate(view);
}

void eqview_set_spectrum_color(lv_obj_t *view, uint16_t rgb565)
{
    // No redraw is requested; the colour appears from the next redraw.
    if (eqview_t *s = eqview_state(view)) s->spec_color = rgb565;
}

// Band frequencies grow geometrically from 50 Hz at i = 0. Gains are random tenths from -12.0 to
// +12.0 dB, and Q is 1.
void eqview_add_demo_bands(lv_obj_t *view, int n)
{
    for (int i = 0; i < n; ++i) {
        double f = 50 * std::pow(static_cast<double>(1.03f), i * 202.69664949333225 / n);
        float g = static_cast<float>(std::rand() % 241 - 120) / 10.0f;
        eqview_add_band(view, f, g, 1.0);
    }
}

void eqview_reset_demo_bands(lv_obj_t *view, int n)
{
    eqview_t *s = eqview_state(view);
    if (!s) return;
    // A dragged band is about to be freed, so its drag is dropped; a dragged cut is kept.
    if (s->dragged && s->dragged->kind == EQVIEW_BAND) {
        s->dragged = nullptr;
        s->dragging = 0;
    }
    for (int32_t b = 0; b < s->nbands; ++b) free_handle(s->bands[b]);
    lv_mem_free(s->bands);
    s->bands = nullptr;
    s->nbands = 0;
    // Band ids start again at 1.
    s->band_counter = 0;
    eqview_add_demo_bands(view, n);
    // Removing bands sends nothing, and with n of 0 no band is added to send an event, so the
    // change event is sent here.
    lv_event_send(view, static_cast<lv_event_code_t>(s->change_event), nullptr);
}

int eqview_point_count(lv_obj_t *view) { return field_of(view, &eqview_t::plot_w); }

// column is clamped into the plot. cached reads the point table; otherwise the same formula as
// build_point_table is evaluated.
double eqview_point_freq(lv_obj_t *view, int column, double *sin_w, double *cos_w, bool cached)
{
    eqview_t *s = eqview_state(view);
    if (!s || s->plot_w <= 0) return 0.0;
    column = std::clamp(column, 0, s->plot_w - 1);
    double f, sn, cs;
    if (cached && s->points) {
        f = s->points[column].freq;
        sn = s->points[column].sin_w;
        cs = s->points[column].cos_w;
    } else {
        f = std::exp(ln_fmin + static_cast<double>(column) / s->plot_w * (ln_fmax - ln_fmin));
        double w = f * two_pi_f / rate;
        sn = std::sin(w);
        cs = std::cos(w);
    }
    if (sin_w) *sin_w = sn;
    if (cos_w) *cos_w = cs;
    return f;
}
