// Descriptor tables of both numberings, value-type rows, step tables,
// conversions and value texts. Every table is built at compile time.
#include "protocol/pdesc.h"
#include "protocol/pdesc_internal.h"
#include "protocol/pdesc_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "protocol/edition.h"
#include "base/i18n.h"

namespace {

// ---- kinds and their value types ----

constexpr uint8_t NONE = 0xFF; // kind without a descriptor
constexpr uint8_t EQ1 = 0xF1;  // band of four: switch, frequency, gain, Q
constexpr uint8_t EQ2 = 0xF2;  // the same, second equaliser set

// One run of consecutive kinds sharing a value type, with first and last both included. A value
// type of NONE, EQ1 or EQ2 is a marker that make_kind_types_24 resolves; it is not a real row of
// type_rows.
struct kind_range_t {
    uint8_t first, last, value_type;
};

// Value type of every kind of id_24ch, all strip types in one number space.
constexpr kind_range_t kinds_24[] = {
    // input
    {.first = 0, .last = 1, .value_type = VALUE_TYPE_RAW},
    {.first = 2, .last = 2, .value_type = VALUE_TYPE_SWITCH},
    {.first = 3, .last = 3, .value_type = VALUE_TYPE_GATE_THRESHOLD},
    {.first = 4, .last = 4, .value_type = NONE},
    {.first = 5, .last = 5, .value_type = VALUE_TYPE_GATE_ATTACK},
    {.first = 6, .last = 6, .value_type = VALUE_TYPE_GATE_DECAY},
    {.first = 7, .last = 7, .value_type = VALUE_TYPE_GATE_HOLD},
    {.first = 8, .last = 8, .value_type = VALUE_TYPE_INPUT_GAIN},
    {.first = 9, .last = 10, .value_type = VALUE_TYPE_RAW},
    {.first = 11, .last = 11, .value_type = VALUE_TYPE_PAN},
    {.first = 12, .last = 12, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 13, .last = 26, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 27, .last = 27, .value_type = VALUE_TYPE_SWITCH},
    {.first = 28, .last = 28, .value_type = VALUE_TYPE_INPUT_DELAY},
    {.first = 29, .last = 29, .value_type = VALUE_TYPE_SWITCH},
    {.first = 30, .last = 30, .value_type = VALUE_TYPE_COMP_RATIO},
    {.first = 31, .last = 31, .value_type = VALUE_TYPE_COMP_ATTACK},
    {.first = 32, .last = 32, .value_type = VALUE_TYPE_COMP_RELEASE},
    {.first = 33, .last = 33, .value_type = VALUE_TYPE_COMP_THRESHOLD},
    {.first = 34, .last = 34, .value_type = NONE},
    {.first = 35, .last = 35, .value_type = VALUE_TYPE_COMP_GAIN},
    {.first = 36, .last = 37, .value_type = VALUE_TYPE_SWITCH},
    {.first = 38, .last = 38, .value_type = VALUE_TYPE_HIGH_PASS_FILTER},
    {.first = 39, .last = 39, .value_type = VALUE_TYPE_HIGH_PASS_FREQ},
    {.first = 40, .last = 40, .value_type = VALUE_TYPE_LOW_PASS_FILTER},
    {.first = 41, .last = 41, .value_type = VALUE_TYPE_LOW_PASS_FREQ},
    {.first = 42, .last = 57, .value_type = EQ1},
    {.first = 58, .last = 61, .value_type = NONE},
    // output
    {.first = 62, .last = 62, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 63, .last = 63, .value_type = VALUE_TYPE_PHASE},
    {.first = 64, .last = 64, .value_type = VALUE_TYPE_RAW},
    {.first = 65, .last = 65, .value_type = VALUE_TYPE_OUTPUT_RAW},
    {.first = 66, .last = 66, .value_type = VALUE_TYPE_RAW},
    {.first = 67, .last = 67, .value_type = VALUE_TYPE_OUTPUT_DELAY},
    {.first = 68, .last = 68, .value_type = VALUE_TYPE_SWITCH},
    {.first = 69, .last = 69, .value_type = VALUE_TYPE_COMP_RATIO},
    {.first = 70, .last = 70, .value_type = VALUE_TYPE_COMP_ATTACK},
    {.first = 71, .last = 71, .value_type = VALUE_TYPE_COMP_RELEASE},
    {.first = 72, .last = 72, .value_type = VALUE_TYPE_COMP_THRESHOLD},
    {.first = 73, .last = 73, .value_type = VALUE_TYPE_COMP_GAIN},
    {.first = 74, .last = 75, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 76, .last = 78, .value_type = VALUE_TYPE_SWITCH},
    {.first = 79, .last = 79, .value_type = VALUE_TYPE_HIGH_PASS_FILTER},
    {.first = 80, .last = 80, .value_type = VALUE_TYPE_HIGH_PASS_FREQ},
    {.first = 81, .last = 81, .value_type = VALUE_TYPE_LOW_PASS_FILTER},
    {.first = 82, .last = 82, .value_type = VALUE_TYPE_LOW_PASS_FREQ},
    {.first = 83, .last = 110, .value_type = EQ1},
    {.first = 111, .last = 170, .value_type = EQ2},
    // FX return
    {.first = 171, .last = 171, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 172, .last = 172, .value_type = VALUE_TYPE_RAW},
    {.first = 173, .last = 184, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 185, .last = 186, .value_type = VALUE_TYPE_SWITCH},
    {.first = 187, .last = 187, .value_type = VALUE_TYPE_HIGH_PASS_FILTER},
    {.first = 188, .last = 188, .value_type = VALUE_TYPE_HIGH_PASS_FREQ},
    {.first = 189, .last = 189, .value_type = VALUE_TYPE_LOW_PASS_FILTER},
    {.first = 190, .last = 190, .value_type = VALUE_TYPE_LOW_PASS_FREQ},
    {.first = 191, .last = 210, .value_type = EQ1},
    {.first = 211, .last = 211, .value_type = VALUE_TYPE_FX_TYPE},
    {.first = 212, .last = 212, .value_type = VALUE_TYPE_FX_PARAM1},
    {.first = 213, .last = 213, .value_type = VALUE_TYPE_FX_PARAM2},
    {.first = 214, .last = 214, .value_type = VALUE_TYPE_FX_RAW1},
    {.first = 215, .last = 215, .value_type = VALUE_TYPE_FX_RAW2},
    {.first = 216, .last = 216, .value_type = VALUE_TYPE_FX_SECOND},
    // DCA, mute group, phantom group
    {.first = 217, .last = 217, .value_type = VALUE_TYPE_SWITCH},
    {.first = 218, .last = 218, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 219, .last = 219, .value_type = VALUE_TYPE_SWITCH},
    {.first = 220, .last = 220, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 221, .last = 225, .value_type = VALUE_TYPE_RAW},
    {.first = 226, .last = 226, .value_type = VALUE_TYPE_SWITCH},
    {.first = 227, .last = 230, .value_type = VALUE_TYPE_RAW},
    {.first = 231, .last = 231, .value_type = VALUE_TYPE_SWITCH},
    {.first = 232, .last = 233, .value_type = VALUE_TYPE_RAW},
};

// Expands kinds_24 into a 256-entry lookup indexed by kind. Kinds outside every run stay NONE. An
// EQ1 or EQ2 run is cut into bands of four kinds by each kind's offset from the start of its run.
// In the input run that starts at 42, kind 42 gets RAW, 43 EQ_FREQ, 44 EQ_GAIN and 45 EQ_Q, and 46
// starts the next band with RAW again.
constexpr std::array<uint8_t, 256> make_kind_types_24()
{
    std::array<uint8_t, 256> t{};
    // Value-initialising with {} leaves every entry at 0, which is a real value type. Each entry
    // is therefore set to NONE first, so only kinds named in a run get a type.
    for (auto &v : t) v = NONE;
    for (const auto &r : kinds_24)
        for (int k = r.first; k <= r.last; ++k) {
            uint8_t vt = r.value_type;
            if (vt == EQ1 || vt == EQ2) {
                const uint8_t band[2][4] = {{VALUE_TYPE_RAW, VALUE_TYPE_EQ_FREQ, VALUE_TYPE_EQ_GAIN, VALUE_TYPE_EQ_Q},
                                            {VALUE_TYPE_RAW, VALUE_TYPE_EQ2_FREQ, VALUE_TYPE_EQ2_GAIN, VALUE_TYPE_EQ2_Q}};
                // The test vt == EQ2 picks the second band row. For kind 112 in the run that
                // starts at 111, offset 1 gives EQ2_FREQ.
                vt = band[vt == EQ2][(k - r.first) % 4];
            }
            t[k] = vt;
        }
    return t;
}
constexpr auto kind_types_24 = make_kind_types_24();

// The 32-channel kinds are the 24-channel ones moved by fixed offsets,
// with longer send runs (more outputs and FX returns).
constexpr int kind_32_as_24(int k)
{
    // Kinds 0 to 12 have the same meaning in both numberings.
    if (k <= 12) return k;
    // The 24 kinds 13 to 36 all take the type of 24-channel kind 13, which is SEND_LEVEL.
    if (k <= 36) return 13; // sends and solo words
    // Kinds 37 to 67 move down by ten. For example, kind 40 reads 24-channel kind 30, COMP_RATIO.
    if (k <= 67) return k - 10;
    // Kinds 68 to 71 map to 24-channel kind 58, which is NONE, so build_table gives them no
    // descriptor.
    if (k <= 71) return 58; // none
    // Kinds 72 to 182 map to 62 to 172. For example, 100 maps to 90, which sits at offset 7 in the
    // EQ1 run from 83 and so is EQ_Q.
    if (k <= 182) return k - 10;
    // All of kinds 183 to 202 take the type of kind 173, SEND_LEVEL.
    if (k <= 202) return 173; // sends and solo words
    // Kinds from 203 up move down by 18, so 251 lands on 233, the last kind in kinds_24.
    return k - 18;
}

constexpr std::array<uint8_t, 256> make_kind_types_32()
{
    std::array<uint8_t, 256> t{};
    // Only kinds up to 251 are translated; kinds 252 to 255 have no descriptor.
    for (int k = 0; k < 256; ++k) t[k] = k <= 251 ? kind_types_24[kind_32_as_24(k)] : NONE;
    return t;
}
constexpr auto kind_types_32 = make_kind_types_32();

// Ids without a strip that still have a value type.
struct id_range_t {
    // Both ends of the id range are included.
    uint16_t first, last;
    uint8_t value_type;
};

// Ids in the 24-channel numbering. Each one gets strip index, strip type and kind 0, with only its
// value type set.
constexpr id_range_t loose_24[] = {
    {.first = 2767, .last = 2767, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 2769, .last = 2769, .value_type = VALUE_TYPE_SWITCH},
    {.first = 2770, .last = 2770, .value_type = VALUE_TYPE_RAW},
    {.first = 2771, .last = 2771, .value_type = VALUE_TYPE_EQ_FREQ},
    {.first = 2772, .last = 2772, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 2773, .last = 2782, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 2815, .last = 2846, .value_type = VALUE_TYPE_PERCENT},
    {.first = 2847, .last = 2862, .value_type = VALUE_TYPE_SWITCH},
};
// Ids in the 32-channel numbering. The entries need not be in order, because build_table writes
// each id directly.
constexpr id_range_t loose_32[] = {
    {.first = 4853, .last = 4853, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 2511, .last = 2511, .value_type = VALUE_TYPE_SWITCH},
    {.first = 2512, .last = 2512, .value_type = VALUE_TYPE_RAW},
    {.first = 2513, .last = 2513, .value_type = VALUE_TYPE_EQ_FREQ},
    {.first = 2514, .last = 2514, .value_type = VALUE_TYPE_FADER_LEVEL},
    {.first = 2515, .last = 2528, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 2531, .last = 2532, .value_type = VALUE_TYPE_SEND_LEVEL},
    {.first = 2597, .last = 2660, .value_type = VALUE_TYPE_PERCENT},
    {.first = 2661, .last = 2692, .value_type = VALUE_TYPE_SWITCH},
    {.first = 5198, .last = 5198, .value_type = VALUE_TYPE_SWITCH},
    {.first = 5199, .last = 5199, .value_type = VALUE_TYPE_LAMP_BRIGHTNESS},
};

// Builds the descriptor of every id of one numbering. Each id starts as a zero descriptor. The
// strip blocks are written first, then the extra FX word block, then the loose ids, so where two
// writes meet at one id the later one wins. A write past N fails the constant evaluation, so such
// a table stops the build.
template <size_t N, size_t L>
constexpr std::array<pdesc_t, N> build_table(const pdesc_numbering_t &n, const std::array<uint8_t, 256> &types,
                                             const id_range_t (&loose)[L])
{
    std::array<pdesc_t, N> t{};
    // For a block with base B and stride S, kind k of strip i sits at id B + S·i + k. For example,
    // strip 2's kind 12 is at B + 2S + 12. Kinds whose type is NONE are skipped and keep the zero
    // descriptor.
    auto fill = [&](const pdesc_block_t &b, uint8_t strip_type) {
        for (int i = 0; i < b.count; ++i)
            for (int k = b.first_kind; k <= b.last_kind; ++k)
                if (types[k] != NONE) t[b.base + b.stride * i + k] = {uint8_t(i), strip_type, uint8_t(k), types[k]};
    };
    fill(n.input, STRIP_INPUT);
    // The FX strips are filled from two blocks, each with its own base, stride and kind range.
    // Both tag their descriptors STRIP_FX.
    fill(n.fx, STRIP_FX);
    fill(n.fx_rest, STRIP_FX);
    fill(n.output, STRIP_OUTPUT);
    fill(n.dca, STRIP_DCA);
    fill(n.mute, STRIP_MUTE_GROUP);
    fill(n.phantom, STRIP_PHANTOM_GROUP);
    // Each FX strip has one more id, at fx_second_base + i, outside its stride. It carries kind
    // fx_second_kind.
    for (int i = 0; i < n.fx.count; ++i)
        t[n.fx_second_base + i] = {uint8_t(i), STRIP_FX, n.fx_second_kind, types[n.fx_second_kind]};
    // The loose ids are written last and overwrite any strip descriptor already written at the
    // same id.
    for (const auto &r : loose)
        for (int id = r.first; id <= r.last; ++id) t[id] = {0, 0, 0, r.value_type};
    return t;
}

// Both tables are sized by their layout's id count and built as constants. pdesc_numbering picks
// between them at run time.
constexpr auto table_24 = build_table<pdesc_layout_24.count>(pdesc_layout_24, kind_types_24, loose_24);
constexpr auto table_32 = build_table<pdesc_layout_32.count>(pdesc_layout_32, kind_types_32, loose_32);

// Takes the layout by value and returns a copy that has the table pointer set. The layout constant
// itself is left unchanged.
constexpr pdesc_numbering_t with_table(pdesc_numbering_t n, const pdesc_t *t)
{
    n.table = t;
    return n;
}

// ---- value-type rows ----

constexpr pdesc_type_row_t ROW_EQ_FREQ = {.scale = 10, .step = 1, .min = 197, .max = 200000, .decimals = 0, .unit = "Hz"};
// With scale 10, min and max are tenths of a dB: -120 to 120 means -12.0 to +12.0 dB.
constexpr pdesc_type_row_t ROW_EQ_GAIN = {.scale = 10, .step = 1, .min = -120, .max = 120, .decimals = 1, .unit = "dB"};
// In hundredths: 60 to 2808 means Q 0.60 to 28.08.
constexpr pdesc_type_row_t ROW_EQ_Q = {.scale = 100, .step = 1, .min = 60, .max = 2808, .decimals = 2, .unit = nullptr};
// A scale of 0 marks a type that has no row of its own. pdesc_type_row hands back the RAW row in
// its place, so no caller ever divides by zero.
constexpr pdesc_type_row_t ROW_EMPTY = {.scale = 0, .step = 0, .min = 0, .max = 0, .decimals = 0, .unit = nullptr};

// Indexed by value type. The scale is the number of scaled units per shown unit, min and max are
// in scaled units, and step is the scaled increment that step_linear_scaled adds. For example,
// COMP_THRESHOLD has scale 10, step 5 and range -800 to 0, which gives -80.0 to 0.0 dB in 0.5 dB
// steps.
constexpr pdesc_type_row_t type_rows[PDESC_VALUE_TYPES] = {
    /* RAW */ {.scale = 1, .step = 1, .min = 0, .max = 65535, .decimals = 0, .unit = nullptr},
    /* SWITCH */ {.scale = 1, .step = 1, .min = 0, .max = 1, .decimals = 0, .unit = nullptr},
    /* PAN */ {.scale = 1, .step = 1, .min = -100, .max = 100, .decimals = 0, .unit = nullptr},
    /* INPUT_GAIN */ {.scale = 1, .step = 1, .min = 0, .max = 60, .decimals = 0, .unit = nullptr},
    /* INPUT_DELAY */ {.scale = 10, .step = 1, .min = 0, .max = 100, .decimals = 1, .unit = "ms"},
    /* GATE_THRESHOLD */ {.scale = 1, .step = 1, .min = -80, .max = 0, .decimals = 0, .unit = "dB"},
    /* GATE_ATTACK */ {.scale = 1, .step = 1, .min = 3, .max = 200, .decimals = 0, .unit = "mS"},
    /* GATE_HOLD */ {.scale = 1, .step = 50, .min = 0, .max = 2000, .decimals = 0, .unit = "mS"},
    /* GATE_DECAY */ {.scale = 1, .step = 1, .min = 0, .max = 5, .decimals = 0, .unit = ""},
    /* SIGNED_TENTHS */ {.scale = 10, .step = 1, .min = -800, .max = 0, .decimals = 0, .unit = nullptr},
    /* COMP_THRESHOLD */ {.scale = 10, .step = 5, .min = -800, .max = 0, .decimals = 1, .unit = "dB"},
    /* COMP_ATTACK */ {.scale = 10, .step = 100, .min = 30, .max = 10000, .decimals = 1, .unit = "mS"},
    /* COMP_RATIO */ {.scale = 100, .step = 1, .min = 100, .max = 4100, .decimals = 2, .unit = nullptr},
    /* COMP_RELEASE */ {.scale = 10, .step = 500, .min = 100, .max = 50000, .decimals = 0, .unit = "mS"},
    /* COMP_GAIN */ {.scale = 10, .step = 1, .min = 0, .max = 200, .decimals = 1, .unit = "dB"},
    /* FADER_LEVEL */ {.scale = 10, .step = 1, .min = -1200, .max = 100, .decimals = 1, .unit = "dB"},
    /* SEND_LEVEL */ {.scale = 10, .step = 1, .min = -1200, .max = 0, .decimals = 1, .unit = "dB"},
    /* HIGH_PASS_FILTER */ {.scale = 1, .step = 1, .min = 0, .max = 65535, .decimals = 0, .unit = nullptr},
    /* LOW_PASS_FILTER */ {.scale = 1, .step = 1, .min = 0, .max = 65535, .decimals = 0, .unit = nullptr},
    /* HIGH_PASS_FREQ */ {.scale = 10, .step = 1, .min = 196, .max = 200000, .decimals = 0, .unit = "Hz"},
    /* LOW_PASS_FREQ */ {.scale = 10, .step = 1, .min = 197, .max = 206000, .decimals = 0, .unit = "Hz"},
    /* EQ_FREQ */ ROW_EQ_FREQ,
    ROW_EQ_GAIN,
    ROW_EQ_Q,
    /* EQ2_FREQ */ ROW_EQ_FREQ,
    ROW_EQ_GAIN,
    ROW_EQ_Q,
    /* FX_TYPE */ {.scale = 1, .step = 1, .min = 1, .max = 32, .decimals = 0, .unit = nullptr},
    /* FX_PARAM1 */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* FX_SECOND */ {.scale = 1, .step = 1, .min = 1, .max = 32, .decimals = 0, .unit = nullptr},
    /* UNUSED_33 */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* OUTPUT_DELAY */ {.scale = 10, .step = 1, .min = 0, .max = 400, .decimals = 1, .unit = "mS"},
    /* PHASE */ {.scale = 1, .step = 1, .min = 0, .max = 1, .decimals = 0, .unit = nullptr},
    /* OUTPUT_RAW */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* PERCENT */ {.scale = 1, .step = 1, .min = 0, .max = 100, .decimals = 0, .unit = nullptr},
    /* LAMP_BRIGHTNESS */ {.scale = 1, .step = 1, .min = 0, .max = 15, .decimals = 0, .unit = ""},
};

// ---- step tables (single-precision points) ----

constexpr double cround(double x) { return x >= 0 ? double((long long)(x + 0.5)) : -double((long long)(-x + 0.5)); }
// Raises to a whole power by repeated multiplication, so the step tables can be computed as
// constants.
constexpr double cpow(double b, int k)
{
    double r = 1;
    for (int i = 0; i < k; ++i) r *= b;
    return r;
}

// Frequency points in Hz, in rising order. Indexes 0 and 1 and the top two points are fixed
// values. pdesc_step_table serves different windows of this table for the high-pass, low-pass and
// EQ frequencies.
constexpr std::array<float, 238> make_freq_table()
{
    std::array<float, 238> t{};
    t[0] = 19.6f;
    t[1] = 19.7f;
    for (int k = 0; k < 234; ++k) {
        // Points rise by 3 % each. For example, k = 0 gives 20.0 and k = 1 gives 20.6.
        double v = 20 * cpow(1.03, k);
        // Below 100 Hz a point is rounded to a tenth of a Hz, and from 100 Hz up to a whole Hz.
        // This matches the raw encoding in pdesc_value_to_raw, which stores tenths below 100.
        t[2 + k] = float(v < 100 ? cround(v * 10) / 10 : cround(v));
    }
    // The computed points stay below 20000, so the top end is set here.
    t[236] = 20000;
    t[237] = 20600;
    return t;
}

constexpr std::array<float, 67> make_q_table()
{
    std::array<float, 67> t{};
    // Points are 0.6 × 1.06^k, rounded to thousandths. The last one, k = 66, comes to about 28.08,
    // which matches the Q row's max of 2808.
    for (int k = 0; k < 67; ++k) t[k] = float(cround(600 * cpow(1.06, k)) / 1000);
    // 0.6 × 1.06^9 rounds to 1.014, so this point is set to exactly 1.0.
    t[9] = 1.0f;
    return t;
}

// Point i is (first + i·step) / divisor.
template <size_t N> constexpr std::array<float, N> make_linear(int first, int divisor, int step = 1)
{
    std::array<float, N> t{};
    for (size_t i = 0; i < N; ++i) t[i] = float(double(first + int(i) * step) / divisor);
    return t;
}

constexpr auto freq_table = make_freq_table();
constexpr auto q_table = make_q_table();
constexpr auto integer_table = make_linear<64>(0, 1);
constexpr auto eq_gain_table = make_linear<241>(-120, 10);
constexpr auto half_db_table = make_linear<161>(-800, 10, 5);
constexpr auto tenths_table = make_linear<101>(0, 10);
// The send table is the first 49 points (down to 0 dB).
constexpr float fader_table[61] = {
    -120,   -110,   -100,   -90,    -80,    -70,    -60,    -50,    -48.3f, -46.7f, -45.0f, -43.3f, -41.7f,
    -40.0f, -38.6f, -37.1f, -35.7f, -34.3f, -32.9f, -31.4f, -30.0f, -28.3f, -26.7f, -25.0f, -23.3f, -21.7f,
    -20.0f, -18.3f, -16.7f, -15.0f, -13.3f, -11.7f, -10.0f, -9.3f,  -8.6f,  -7.9f,  -7.1f,  -6.4f,  -5.7f,
    -5.0f,  -4.4f,  -3.9f,  -3.3f,  -2.8f,  -2.2f,  -1.7f,  -1.1f,  -0.6f,  0.0f,   0.7f,   1.4f,   2.1f,
    2.9f,   3.6f,   4.3f,   5.0f,   6.0f,   7.0f,   8.0f,   9.0f,   10.0f,
};
// 41 ratios from 1.0 to 60.0. format_value shows any ratio above 40 as the translated "Infinity"
// text, so the 60.0 point reads that way.
constexpr float ratio_table[41] = {
    1.0f, 1.03f, 1.05f, 1.07f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f,  1.35f, 1.4f,  1.5f,  1.6f,  1.7f,
    1.8f, 1.9f,  2.0f,  2.3f,  2.5f, 2.7f,  3.0f, 3.3f,  3.5f,  3.7f,  4.0f,  4.3f,  4.5f,  4.7f,
    5.0f, 5.3f,  5.5f,  5.7f,  6.0f, 7.0f,  8.0f, 10.0f, 12.0f, 16.0f, 20.0f, 40.0f, 60.0f,
};

// ---- filter codes ----

struct filter_row_t {
    // Only rows marked offered are reached when step_filter_raw steps the slope. In the table
    // below these are rows 0 and 2.
    bool offered;
    // The row index is the slope and picks filter_slope_texts; the column is the type and picks
    // filter_type_texts.
    uint8_t code[2][3]; // table A (high-pass), table B (low-pass); types 0..2
};
constexpr filter_row_t filter_rows[7] = {
    {.offered = true, .code = {{0x08, 0x0A, 0x0C}, {0x09, 0x0B, 0x0D}}},
    {.offered = false, .code = {{0x0E, 0x10, 0x12}, {0x0F, 0x11, 0x13}}},
    {.offered = true, .code = {{0x14, 0x16, 0x18}, {0x15, 0x17, 0x19}}},
    {.offered = false, .code = {{0x2E, 0x30, 0x32}, {0x2F, 0x31, 0x33}}},
    {.offered = false, .code = {{0x34, 0x36, 0x38}, {0x35, 0x37, 0x39}}},
    {.offered = false, .code = {{0x3A, 0x3C, 0x3E}, {0x3B, 0x3D, 0x3F}}},
    {.offered = false, .code = {{0x1A, 0x1C, 0x1E}, {0x1B, 0x1D, 0x1F}}},
};
// Indexed by the type column. Some texts contain a line break; each text is passed through
// i18n_get_text before use.
constexpr const char *filter_type_texts[3] = {"BUTTER\nWORTH", "BESSEL", "LINKWITZ\n-RILEY"};
constexpr const char *filter_slope_texts[7] = {"12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB"};

// ---- effect types ----

enum fx_text_t : uint8_t { FX_MS, FX_MS5, FX_SEC, FX_PLAIN, FX_HZ, FX_PCT };
// Names, text style and top raw value of the first effect parameter, then the name and text style
// of the second. The top of the second is always 100 (see pdesc_fx_param2_max).
struct fx_row_t {
    const char *p1_name;
    fx_text_t p1_text;
    uint8_t p1_max;
    const char *p2_name;
    fx_text_t p2_text;
};
// Shared rows used by several entries of fx_types.
constexpr fx_row_t FX_REVERB = {
    .p1_name = "REVERB PREDELAY", .p1_text = FX_MS, .p1_max = 30, .p2_name = "REVERB DURATION", .p2_text = FX_SEC};
constexpr fx_row_t FX_ECHO68 = {
    .p1_name = "ECHO DELAY", .p1_text = FX_MS5, .p1_max = 68, .p2_name = "ECHO REPEAT", .p2_text = FX_PCT};
constexpr fx_row_t FX_ECHO135 = {
    .p1_name = "ECHO DELAY", .p1_text = FX_MS5, .p1_max = 135, .p2_name = "ECHO REPEAT", .p2_text = FX_PCT};
constexpr fx_row_t FX_REVDELAY = {
    .p1_name = "REVERB DELAY", .p1_text = FX_SEC, .p1_max = 100, .p2_name = "ECHO REPEAT", .p2_text = FX_PCT};
constexpr fx_row_t FX_MOD63 = {.p1_name = "FREQUENCY", .p1_text = FX_HZ, .p1_max = 63, .p2_name = "DEPTH", .p2_text = FX_PCT};

struct fx_type_t {
    const char *name;
    fx_row_t row;
};
// Entry n-1 describes effect type n, for types 1 to 32, the same range as the FX_TYPE row.
constexpr fx_type_t fx_types[32] = {
    {.name = "REVERB HALL", .row = FX_REVERB},
    {.name = "REVERB ROOM", .row = FX_REVERB},
    {.name = "REVERB PLATE", .row = FX_REVERB},
    {.name = "REVERB VOCAL1", .row = FX_REVERB},
    {.name = "REVERB VOCAL2", .row = FX_REVERB},
    {.name = "VOCAL ECHO1", .row = FX_ECHO68},
    {.name = "VOCAL ECHO2", .row = FX_ECHO68},
    {.name = "DELAY1", .row = FX_ECHO135},
    {.name = "DELAY2", .row = FX_ECHO135},
    {.name = "MOD.DELAY", .row = FX_ECHO135},
    {.name = "REVERB GATE",
     .row = {.p1_name = "ECHO DELAY", .p1_text = FX_SEC, .p1_max = 100, .p2_name = "ECHO DELAY", .p2_text = FX_PCT}},
    {.name = "PITCH CHANGE",
     .row = {.p1_name = "SLOPE", .p1_text = FX_PLAIN, .p1_max = 63, .p2_name = "DEPTH", .p2_text = FX_PCT}},
    {.name = "CHORUS", .row = {.p1_name = "FREQUENCY", .p1_text = FX_HZ, .p1_max = 42, .p2_name = "DEPTH", .p2_text = FX_PCT}},
    {.name = "PHASER", .row = FX_MOD63},
    {.name = "FLANGE", .row = FX_MOD63},
    {.name = "TREMOLO", .row = {.p1_name = "FREQUENCY", .p1_text = FX_HZ, .p1_max = 127, .p2_name = "DEPTH", .p2_text = FX_PCT}},
    {.name = "REVERB HALL", .row = FX_REVERB},
    {.name = "REVERB ROOM", .row = FX_REVERB},
    {.name = "REVERB PLATE", .row = FX_REVERB},
    {.name = "REVERB VOCAL1", .row = FX_REVERB},
    {.name = "REVERB VOCAL2", .row = FX_REVERB},
    {.name = "VOCAL ECHO1", .row = FX_ECHO68},
    {.name = "VOCAL ECHO2", .row = FX_ECHO68},
    {.name = "DELAY1", .row = FX_ECHO135},
    {.name = "DELAY2", .row = FX_ECHO135},
    {.name = "EARLY REF.", .row = FX_REVDELAY},
    {.name = "GATE REVERB", .row = FX_REVDELAY},
    {.name = "VOCAL DOUBLER",
     .row = {.p1_name = "FREQUENCY", .p1_text = FX_HZ, .p1_max = 42, .p2_name = "REVERB RATIO", .p2_text = FX_PCT}},
    {.name = "FLANGE",
     .row = {.p1_name = "FREQUENCY", .p1_text = FX_HZ, .p1_max = 63, .p2_name = "REVERB RATIO", .p2_text = FX_PCT}},
    {.name = "SYMPHONIC",
     .row = {.p1_name = "ECHO DELAY", .p1_text = FX_MS5, .p1_max = 42, .p2_name = "ECHO REPEAT", .p2_text = FX_PCT}},
    {.name = "DISTORTION", .row = FX_MOD63},
    {.name = "TAP DELAY", .row = FX_ECHO135},
};

// Returns null for types outside 1 to 32. Every caller checks for null and falls back to an empty
// or "UNDEF" text.
const fx_type_t *fx_type(int type) { return type >= 1 && type <= 32 ? &fx_types[type - 1] : nullptr; }

// ---- texts into the caller's buffer ----

const char *put_text(char *buf, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// Formats into the caller's buffer, cut off at size by vsnprintf, and returns the buffer so the
// result can be returned directly.
const char *put_text(char *buf, size_t size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, size, fmt, ap);
    va_end(ap);
    return buf;
}

// Turns a raw effect parameter into text by its style. FX_MS5 counts 5 ms per step, so raw 12
// gives "60ms". FX_SEC counts tenths of a second, so raw 25 gives "2.5s".
const char *fx_text(fx_text_t how, uint16_t raw, char *buf, size_t size)
{
    switch (how) {
    case FX_MS:
        return put_text(buf, size, "%dms", raw);
    case FX_MS5:
        return put_text(buf, size, "%dms", raw * 5);
    case FX_SEC:
        return put_text(buf, size, "%d.%ds", raw / 10, raw % 10);
    case FX_PLAIN:
        return put_text(buf, size, "%d", raw);
    case FX_HZ:
        return put_text(buf, size, "%dHz", raw);
    case FX_PCT:
        return put_text(buf, size, "%d%%", raw);
    }
    // Reached only for a style value that no case names; the result is an empty string.
    return put_text(buf, size, "%s", "");
}

// When bit 15 is set, the low 15 bits are tenths of a Hz; otherwise the word is whole Hz. For
// example, 0x8000|197 gives 19.7 and 1000 gives 1000.
double freq_value(uint16_t raw) { return raw & 0x8000 ? (raw & 0x7FFF) / 10.0 : raw; }

// The level part counts tenths of a dB above -120 dB. A part of 1200 is 0.0 dB and 0 is -120.0.
double level_value(uint16_t raw) { return ((raw & LEVEL_PART_MASK) - 1200) / 10.0; }

const char *format_freq(uint16_t raw, bool bare, char *buf, size_t size)
{
    // The value first passes through float so it lines up with the float step-table points.
    double v = float(freq_value(raw));
    long c = std::lround(10 * v);
    // c is the frequency in tenths of a Hz. Anything below 19.7 Hz reads "OFF", so the high-pass
    // bottom point of 19.6 Hz does too.
    if (c < 197 || c > 200000) return put_text(buf, size, "OFF");
    const char *unit = bare ? "" : "Hz";
    // Shows one decimal up to 99.9 Hz, whole Hz up to 999.9 Hz, and kHz above that. For example,
    // 250 gives "250Hz", 1000 gives "1kHz", and 12500 gives "12.5kHz" because %g drops trailing
    // zeros.
    if (c <= 999) return put_text(buf, size, "%.1f%s", v, unit);
    if (c <= 9999) return put_text(buf, size, "%ld%s", std::lround(v), unit);
    return put_text(buf, size, "%.3gk%s", std::lround(v) / 1000.0, unit);
}

// Formats one raw word as text. Types with special texts return early; all others fall through to
// a number printed with the row's decimals and unit. With bare set, units are left out.
const char *format_value(pdesc_value_type_t vt, uint16_t raw, bool bare, char *buf, size_t size)
{
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    switch (vt) {
    case VALUE_TYPE_PAN: {
        // pdesc_raw_to_value pushes pan values 0.001 away from zero, so the truncation keeps the
        // whole step. Raw 70 gives -30, which prints "L 30%".
        int n = int(std::trunc(pdesc_raw_to_value(VALUE_TYPE_PAN, raw)));
        if (n < 0) return put_text(buf, size, "L %d%%", -n);
        if (n > 0) return put_text(buf, size, "R %d%%", n);
        return put_text(buf, size, "L = R");
    }
    case VALUE_TYPE_COMP_RATIO: {
        double v = raw / 100.0;
        // Raw above 4000 (ratio over 40) shows the translated "Infinity" text. Raw 250 shows "1 :
        // 2.5".
        if (v > 40) return put_text(buf, size, "%s", i18n_get_text("Infinity"));
        return put_text(buf, size, "1 : %g", v);
    }
    case VALUE_TYPE_COMP_GAIN:
    case VALUE_TYPE_FADER_LEVEL:
    case VALUE_TYPE_SEND_LEVEL:
        // A level part of 0 prints a fixed text instead of "-120.0dB". The flag bits are ignored.
        if ((raw & LEVEL_PART_MASK) == 0) return put_text(buf, size, "-\xE2\x88\x9E");
        break;
    case VALUE_TYPE_HIGH_PASS_FILTER:
    case VALUE_TYPE_LOW_PASS_FILTER:
        // Filter words produce two strings joined by a NUL; see pdesc_format_filter_to.
        return pdesc_format_filter_to(raw, buf, size);
    case VALUE_TYPE_HIGH_PASS_FREQ:
    case VALUE_TYPE_LOW_PASS_FREQ:
    case VALUE_TYPE_EQ_FREQ:
    case VALUE_TYPE_EQ2_FREQ:
        return format_freq(raw, bare, buf, size);
    case VALUE_TYPE_EQ_GAIN:
    case VALUE_TYPE_EQ2_GAIN:
        return put_text(buf, size, "%.1fdB", pdesc_raw_to_value(vt, raw) + 0.0);
    case VALUE_TYPE_FX_TYPE:
        return put_text(buf, size, "%s", pdesc_fx_type_name(raw));
    case VALUE_TYPE_PHASE:
        // Raw 0 reads "180" and any other raw reads "0".
        return put_text(buf, size, raw == 0 ? "180" : "0");
    default:
        break;
    }
    // Adding 0.0 turns -0.0 into 0.0 under default rounding, so "-0.0" is not printed.
    double v = pdesc_raw_to_value(vt, raw) + 0.0; // no "-0.0"
    // A row with no unit (null) prints none, the same as bare.
    const char *unit = bare || !row.unit ? "" : row.unit;
    if (row.decimals == 2) return put_text(buf, size, "%.2f%s", v, unit);
    if (row.decimals == 1) return put_text(buf, size, "%.1f%s", v, unit);
    return put_text(buf, size, "%ld%s", std::lround(v), unit);
}

} // namespace

// These are the numberings with their tables attached, one per console size.
const pdesc_numbering_t id_24ch = with_table(pdesc_layout_24, table_24.data());
const pdesc_numbering_t id_32ch = with_table(pdesc_layout_32, table_32.data());

// The edition is checked on every call, so each pdesc_* function that takes no numbering follows
// the current edition.
const pdesc_numbering_t &pdesc_numbering() { return edition_is_32ch() ? id_32ch : id_24ch; }

// ---- descriptor access ----

pdesc_t pdesc_get_in(const pdesc_numbering_t &num, uint16_t id) { return id < num.count ? num.table[id] : pdesc_t{}; }

// An id at or past the numbering's count gives a zero descriptor: strip index, strip type, kind
// and value type all 0.
pdesc_t pdesc_get(uint16_t id) { return pdesc_get_in(pdesc_numbering(), id); }
uint8_t pdesc_strip_index(uint16_t id) { return pdesc_get(id).strip_index; }
uint8_t pdesc_strip_type(uint16_t id) { return pdesc_get(id).strip_type; }
uint8_t pdesc_kind(uint16_t id) { return pdesc_get(id).kind; }
pdesc_value_type_t pdesc_value_type(uint16_t id) { return pdesc_value_type_t(pdesc_get(id).value_type); }
int pdesc_kind_from_24(int kind24) { return pdesc_kind_from_24_in(pdesc_numbering(), kind24); }
int pdesc_kind_to_24(int kind) { return pdesc_kind_to_24_in(pdesc_numbering(), kind); }

// The numbering's own invalid id, which differs between the two numberings.
uint16_t pdesc_invalid_id() { return pdesc_numbering().invalid_id; }

const pdesc_type_row_t &pdesc_type_row(pdesc_value_type_t value_type)
{
    // An out-of-range type, or one whose row has scale 0, gets the RAW row. Callers can therefore
    // divide by the scale without a check.
    if (value_type >= PDESC_VALUE_TYPES || type_rows[value_type].scale == 0) return type_rows[0];
    return type_rows[value_type];
}

// Looks up the row through the id's descriptor, so an unknown id gets the row of value type 0.
const pdesc_type_row_t &pdesc_row(uint16_t id) { return pdesc_type_row(pdesc_value_type(id)); }

uint16_t pdesc_param_id_in(const pdesc_numbering_t &n, int type, int index, int kind)
{
    // Computes the id from strip type, strip index and kind with the numbering's layout.
    return pdesc_id_of(n, type, index, kind);
}

uint16_t pdesc_param_id(int type, int index, int kind) { return pdesc_param_id_in(pdesc_numbering(), type, index, kind); }

// Each of the three strip types has its own EQ kind range. The band is the offset from that
// range's start divided by four, so eq_first[t] + 9 is band 2. A kind outside all three ranges
// returns -1.
int pdesc_eq_band(int kind)
{
    const pdesc_numbering_t &n = pdesc_numbering();
    for (int t = 0; t < 3; ++t)
        if (kind >= n.eq_first[t] && kind <= n.eq_last[t]) return (kind - n.eq_first[t]) / 4;
    return -1;
}

int pdesc_eq2_band(int kind)
{
    const pdesc_numbering_t &n = pdesc_numbering();
    // Works the same way for the second EQ set, which has one range; -1 when the kind is outside
    // it.
    return kind >= n.eq2_first && kind <= n.eq2_last ? (kind - n.eq2_first) / 4 : -1;
}

// ---- level word ----

bool pdesc_level_active(uint16_t w) { return !(w & 0x4000) && (w & LEVEL_PART_MASK) != 0; }
// Keeps the flag bits and sets the level part to unity.
uint16_t pdesc_level_unity(uint16_t w) { return uint16_t((w & LEVEL_FLAGS_MASK) | LEVEL_UNITY); }
uint16_t pdesc_level_flags(uint16_t w) { return w & LEVEL_FLAGS_MASK; }
// Bit 15 is the on flag. pdesc_level_on reads it as 0 or 1.
uint16_t pdesc_level_set_on(uint16_t w) { return w | 0x8000; }
uint16_t pdesc_level_clear_on(uint16_t w) { return w & 0x7FFF; }
int pdesc_level_on(uint16_t w) { return w >> 15; }

int pdesc_level_db_add(int8_t db, uint16_t word)
{
    // Integer division truncates toward zero, so a part of 1195 (-0.5 dB) counts as 0. With db = 3
    // the sum is 3.
    int sum = db + ((word & LEVEL_PART_MASK) - 1200) / 10;
    // The sum is clamped to the range -120 to 100.
    return sum < -120 ? -120 : sum > 100 ? 100 : sum;
}

// ---- conversions ----

double pdesc_raw_to_value(pdesc_value_type_t vt, uint16_t raw)
{
    // Turns a raw word into its shown value. Types without a case, RAW and SWITCH among them,
    // return the raw word unchanged.
    switch (vt) {
    case VALUE_TYPE_PAN: {
        double v = int(raw) - 100;
        // Raw 100 is the centre. Raw 130 gives 30.001 and raw 70 gives -30.001; pdesc_value_to_raw
        // truncates these back to 130 and 70.
        return raw > 100 ? v + 0.001 : raw < 100 ? v - 0.001 : 0.0;
    }
    case VALUE_TYPE_INPUT_DELAY:
    case VALUE_TYPE_COMP_ATTACK:
    case VALUE_TYPE_COMP_RELEASE:
        // These count tenths, so raw 35 gives 3.5. The division is in float so the result matches
        // the float table points.
        return raw / 10.0f;
    case VALUE_TYPE_GATE_THRESHOLD:
        // The raw word is dB below zero: raw 40 gives -40.
        return -double(raw);
    case VALUE_TYPE_SIGNED_TENTHS:
    case VALUE_TYPE_OUTPUT_DELAY:
        // Reads the word as signed 16-bit tenths, so 0xFFF6 gives -1.0.
        return int16_t(raw) / 10.0f;
    case VALUE_TYPE_COMP_THRESHOLD:
        // Sign and magnitude in tenths: 0x8000|125 gives -12.5.
        return raw & 0x8000 ? -(raw & 0x7FFF) / 10.0 : raw / 10.0;
    case VALUE_TYPE_COMP_RATIO:
    case VALUE_TYPE_EQ_Q:
    case VALUE_TYPE_EQ2_Q:
        return raw / 100.0;
    case VALUE_TYPE_COMP_GAIN:
    case VALUE_TYPE_FADER_LEVEL:
    case VALUE_TYPE_SEND_LEVEL:
        return level_value(raw);
    case VALUE_TYPE_HIGH_PASS_FREQ:
    case VALUE_TYPE_LOW_PASS_FREQ:
    case VALUE_TYPE_EQ_FREQ:
    case VALUE_TYPE_EQ2_FREQ:
        return freq_value(raw);
    case VALUE_TYPE_EQ_GAIN:
    case VALUE_TYPE_EQ2_GAIN:
        // The offset is 500 in tenths: raw 380 gives -12.0, 500 gives 0.0, and 620 gives +12.0.
        return (int(raw) - 500) / 10.0f;
    default:
        return raw;
    }
}

namespace {
// A double as a whole number without undefined casts: NaN is 0, the far
// ends are cut; the result then wraps to 16 bits as the word arithmetic does.
long whole(double x) { return std::isnan(x) ? 0 : long(std::clamp(x, -1e9, 1e9)); }
// Keeps the low 16 bits of the whole number, so -10 becomes 0xFFF6. This is the form that the
// signed readings in pdesc_raw_to_value take back.
uint16_t word(double x) { return uint16_t(whole(x)); }
} // namespace

// The inverse of pdesc_raw_to_value. Every value, including NaN and far-out ones, goes through
// whole(), so no cast from double is out of range.
uint16_t pdesc_value_to_raw(pdesc_value_type_t vt, double v)
{
    switch (vt) {
    case VALUE_TYPE_PAN:
        // The 0.001 nudge lets 30.001 and 29.9999 both truncate to 30 and give raw 130. Only
        // exactly 0 maps to centre 100.
        if (v > 0) return word(std::trunc(v + 0.001) + 100);
        if (v < 0) return word(std::trunc(v - 0.001) + 100);
        return 100;
    case VALUE_TYPE_INPUT_DELAY:
    case VALUE_TYPE_COMP_ATTACK:
    case VALUE_TYPE_COMP_RELEASE:
    case VALUE_TYPE_OUTPUT_DELAY:
        // Rounds to tenths. A negative output delay wraps to the signed 16-bit form that
        // pdesc_raw_to_value reads: -1.0 gives 0xFFF6.
        return word(std::round(10 * v));
    case VALUE_TYPE_GATE_THRESHOLD:
        return word(-std::round(v));
    case VALUE_TYPE_COMP_THRESHOLD: {
        long r = whole(std::round(10 * v));
        // -12.5 gives r = -125, which is stored as 0x8000|125.
        return r < 0 ? uint16_t(0x8000 | -r) : uint16_t(r);
    }
    case VALUE_TYPE_COMP_RATIO:
    case VALUE_TYPE_EQ_Q:
    case VALUE_TYPE_EQ2_Q:
        return word(std::round(100 * v));
    case VALUE_TYPE_COMP_GAIN:
    case VALUE_TYPE_FADER_LEVEL:
    case VALUE_TYPE_SEND_LEVEL:
        return word(std::round(10 * v) + 1200);
    case VALUE_TYPE_HIGH_PASS_FREQ:
    case VALUE_TYPE_LOW_PASS_FREQ:
    case VALUE_TYPE_EQ_FREQ:
    case VALUE_TYPE_EQ2_FREQ: {
        // A negative frequency gives 0. Below 100 Hz the value is stored in tenths with bit 15 set
        // (19.7 gives 0x8000|197). From 100 up it is stored as whole Hz, capped at 0xFFFF.
        if (v < 0) return 0;
        if (v < 100) return uint16_t(whole(std::round(10 * v)) | 0x8000);
        double r = std::round(v);
        return r > 0xFFFF ? 0xFFFF : word(r);
    }
    case VALUE_TYPE_EQ_GAIN:
    case VALUE_TYPE_EQ2_GAIN: {
        // For example, -12.0 gives 380. The result is clamped to the word range instead of
        // wrapping.
        double r = std::round(10 * v) + 500;
        return r < 0 ? 0 : r > 0xFFFF ? 0xFFFF : word(r);
    }
    default:
        // Types without a case are truncated toward zero and wrapped to 16 bits.
        return word(std::trunc(v));
    }
}

namespace {
// The shown values of GATE_DECAY, indexed by its scaled value 0 to 5.
constexpr double octave_values[6] = {2, 4, 6, 8, 16, 32};
}

double pdesc_scaled_to_value(pdesc_value_type_t vt, int32_t scaled)
{
    // Clamps the index to 0 to 5: scaled 3 gives 8, and 9 gives 32.
    if (vt == VALUE_TYPE_GATE_DECAY) return octave_values[scaled < 1 ? 0 : scaled > 4 ? 5 : scaled];
    return double(scaled) / pdesc_type_row(vt).scale;
}

int32_t pdesc_value_to_scaled(pdesc_value_type_t vt, double v)
{
    // The inverse takes the largest table value not above v: 2 gives 0, 8 gives 3, 10 gives 3, and
    // anything below 4 gives 0.
    if (vt == VALUE_TYPE_GATE_DECAY) return v < 4 ? 0 : v < 6 ? 1 : v < 8 ? 2 : v < 16 ? 3 : v < 32 ? 4 : 5;
    // Rounds v × scale. For FADER_LEVEL, -12.3 gives -123; for a row with no scale, scale 1 from
    // the RAW row applies.
    return int32_t(whole(std::round(v * pdesc_type_row(vt).scale)));
}

// Returns the number of step points for the type and sets *points, if asked for, to the first one.
// Types without a table return 0 and a null pointer.
int pdesc_step_table(pdesc_value_type_t vt, const float **points)
{
    const float *p = nullptr;
    int n = 0;
    switch (vt) {
    case VALUE_TYPE_INPUT_GAIN:
        p = integer_table.data();
        n = 64;
        break;
    case VALUE_TYPE_COMP_THRESHOLD:
        p = half_db_table.data();
        n = 161;
        break;
    case VALUE_TYPE_COMP_RATIO:
        p = ratio_table;
        n = 41;
        break;
    case VALUE_TYPE_FADER_LEVEL:
        p = fader_table;
        n = 61;
        break;
    case VALUE_TYPE_SEND_LEVEL:
        p = fader_table;
        n = 49;
        break;
    case VALUE_TYPE_HIGH_PASS_FREQ:
        // High-pass uses 19.6 Hz to 20000 Hz, the table's first 237 points.
        p = &freq_table[0];
        n = 237;
        break;
    case VALUE_TYPE_LOW_PASS_FREQ:
        // Low-pass starts one point later, so it covers 19.7 Hz to 20600 Hz.
        p = &freq_table[1];
        n = 237;
        break;
    case VALUE_TYPE_EQ_FREQ:
    case VALUE_TYPE_EQ2_FREQ:
        // EQ frequencies use 19.7 Hz to 20000 Hz, one point fewer than the low-pass window.
        p = &freq_table[1];
        n = 236;
        break;
    case VALUE_TYPE_EQ_GAIN:
    case VALUE_TYPE_EQ2_GAIN:
        p = eq_gain_table.data();
        n = 241;
        break;
    case VALUE_TYPE_EQ_Q:
    case VALUE_TYPE_EQ2_Q:
        p = q_table.data();
        n = 67;
        break;
    default:
        break;
    }
    if (points) *points = p;
    return n;
}

namespace {
int nearest(const float *p, int n, double v)
{
    if (v <= p[0]) return 0;
    if (v >= p[n - 1]) return n - 1;
    int i = 1;
    while (!(p[i - 1] <= v && v <= p[i])) ++i;
    return p[i] - v > v - p[i - 1] ? i - 1 : i;
}

// Types whose percent and stepping go through a step table. INPUT_GAIN has a table but is left out
// here, so its percent comes from its row instead. The test uses the numeric order of the value
// types from HIGH_PASS_FREQ to EQ2_Q.
bool is_table_type(pdesc_value_type_t vt)
{
    return vt == VALUE_TYPE_COMP_THRESHOLD || vt == VALUE_TYPE_COMP_RATIO || vt == VALUE_TYPE_FADER_LEVEL ||
           vt == VALUE_TYPE_SEND_LEVEL || (vt >= VALUE_TYPE_HIGH_PASS_FREQ && vt <= VALUE_TYPE_EQ2_Q);
}
} // namespace

// Returns -1 for a type without a table.
int pdesc_step_index(pdesc_value_type_t vt, double v)
{
    const float *p;
    int n = pdesc_step_table(vt, &p);
    return n ? nearest(p, n, v) : -1;
}

// 101 points from 0.0 to 10.0. count is optional.
const float *pdesc_tenths_table(int *count)
{
    if (count) *count = int(tenths_table.size());
    return tenths_table.data();
}

// Gives a slider position from 0 to 100. Table types use the nearest point's index: 0.0 dB on a
// fader is index 48 of 61, so the result is 48×100/60 = 80. Other types place the scaled value
// within the row's min and max.
int pdesc_value_to_percent(pdesc_value_type_t vt, uint16_t raw)
{
    double v = pdesc_raw_to_value(vt, raw);
    if (is_table_type(vt)) {
        const float *p;
        int n = pdesc_step_table(vt, &p);
        return nearest(p, n, v) * 100 / (n - 1);
    }
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    if (row.min == row.max) return 0;
    // INPUT_GAIN raw 30 has scaled value 30, which gives 30×100/60 = 50. A row with min equal to
    // max has already returned 0.
    long pos = (long(pdesc_value_to_scaled(vt, v)) - row.min) * 100 / (long(row.max) - row.min);
    return pos < 0 ? 0 : pos > 100 ? 100 : int(pos); // a slider never leaves its travel
}

uint16_t pdesc_percent_to_value(pdesc_value_type_t vt, double f)
{
    if (!is_table_type(vt)) return 0;
    const float *p;
    int n = pdesc_step_table(vt, &p);
    double fi = std::trunc((n - 1) * f);
    int i = fi < 0 ? 0 : fi > n - 1 ? n - 1 : int(fi);
    return pdesc_value_to_raw(vt, p[i]);
}

// ---- texts ----

const char *pdesc_format_value_to(pdesc_value_type_t vt, uint16_t raw, char *buf, size_t size)
{
    // Includes the row's unit when it has one.
    return format_value(vt, raw, false, buf, size);
}

// The same text without a unit.
const char *pdesc_format_value_bare_to(pdesc_value_type_t vt, uint16_t raw, char *buf, size_t size)
{
    return format_value(vt, raw, true, buf, size);
}

// The frequency text with "Hz", whatever the type.
const char *pdesc_format_freq_to(uint16_t raw, char *buf, size_t size) { return format_freq(raw, false, buf, size); }

// Looks up a code in one column set (table 0 or 1) and gives its type column and slope row. It
// returns false for an unknown code or a table outside 0 and 1, and leaves type and slope
// unchanged.
bool pdesc_decode_filter(uint16_t code, int table, int *type, int *slope)
{
    if (table < 0 || table > 1) return false;
    for (int r = 0; r < 7; ++r)
        for (int t = 0; t < 3; ++t)
            if (filter_rows[r].code[table][t] == code) {
                if (type) *type = t;
                if (slope) *slope = r;
                return true;
            }
    return false;
}

const char *pdesc_format_filter_to(uint16_t code, char *buf, size_t size)
{
    int type, slope;
    // Zeroing the whole buffer leaves an empty result on every early return.
    std::memset(buf, 0, size);
    // The high-pass codes are tried before the low-pass codes.
    if (!pdesc_decode_filter(code, 0, &type, &slope) && !pdesc_decode_filter(code, 1, &type, &slope)) return buf;
    // the type text, its NUL, then the slope text; a long translation is cut
    const char *slope_text = filter_slope_texts[slope];
    // If the buffer cannot hold the slope text and both NULs, it stays empty.
    if (size < std::strlen(slope_text) + 2) return buf;
    // room is the number of characters left for the type text. With size 16 and "12dB", room is
    // 10: the type text takes at most 10 characters and its NUL, and the slope text with its NUL
    // ends at byte 15.
    size_t room = size - std::strlen(slope_text) - 2;
    std::snprintf(buf, room + 1, "%s", i18n_get_text(filter_type_texts[type]));
    std::strcpy(buf + std::strlen(buf) + 1, slope_text);
    return buf;
}

// An unknown type gives an empty name, without going through i18n_get_text.
const char *pdesc_fx_type_name(int type)
{
    const fx_type_t *t = fx_type(type);
    return t ? i18n_get_text(t->name) : "";
}

// An unknown type gives the translated "UNDEF".
const char *pdesc_fx_param1_name(int type)
{
    const fx_type_t *t = fx_type(type);
    return i18n_get_text(t ? t->row.p1_name : "UNDEF");
}

const char *pdesc_fx_param2_name(int type)
{
    const fx_type_t *t = fx_type(type);
    return i18n_get_text(t ? t->row.p2_name : "UNDEF");
}

// An unknown type gives an empty text in the caller's buffer.
const char *pdesc_fx_param1_text_to(int type, uint16_t raw, char *buf, size_t size)
{
    const fx_type_t *t = fx_type(type);
    return t ? fx_text(t->row.p1_text, raw, buf, size) : put_text(buf, size, "%s", "");
}

const char *pdesc_fx_param2_text_to(int type, uint16_t raw, char *buf, size_t size)
{
    const fx_type_t *t = fx_type(type);
    return t ? fx_text(t->row.p2_text, raw, buf, size) : put_text(buf, size, "%s", "");
}

// 0 for an unknown type, so a slider built from it has no travel.
int pdesc_fx_param1_max(int type)
{
    const fx_type_t *t = fx_type(type);
    return t ? t->row.p1_max : 0;
}

// The second parameter always runs to 100 for any known type.
int pdesc_fx_param2_max(int type) { return fx_type(type) ? 100 : 0; }

// ---- stepping over a raw word (the store-reading wrappers are elsewhere) ----

namespace pdesc_detail {

// A zero delta counts as a step up.
int step_dir(int delta) { return delta >= 0 ? 1 : -1; }

// Moves one table point in the direction of delta, however large delta is. For example, fader raw
// 1200 (0.0 dB) with delta +1 goes from index 48 to 49, which is 0.7 dB and raw 1207; delta -5
// goes to -0.6 dB, raw 1194. The result is clamped at the table ends.
uint16_t step_table_raw(pdesc_value_type_t vt, uint16_t raw, int delta)
{
    const float *p;
    int n = pdesc_step_table(vt, &p);
    double v = pdesc_raw_to_value(vt, raw);
    int i;
    if (vt == VALUE_TYPE_COMP_THRESHOLD)
        i = v <= -80 ? 0 : v >= 0 ? n - 1 : nearest(p, n, v);
    else if (vt == VALUE_TYPE_COMP_RATIO)
        i = v <= 1 ? 0 : v >= 60 ? n - 1 : nearest(p, n, v);
    else
        i = nearest(p, n, v);
    i += step_dir(delta);
    i = i < 0 ? 0 : i > n - 1 ? n - 1 : i;
    return pdesc_value_to_raw(vt, p[i]);
}

uint16_t step_level_raw(pdesc_value_type_t vt, uint16_t raw, int delta, int mode)
{
    switch (mode) {
    case 0: {
        // Only the level part is stepped and the flag bits are put back. A zero delta steps up.
        uint16_t part = step_table_raw(vt, raw & LEVEL_PART_MASK, delta);
        return uint16_t((raw & LEVEL_FLAGS_MASK) | (part & LEVEL_PART_MASK));
    }
    case 1:
        // Mode 1 sets bit 14 for a positive delta and clears it for zero or less. Mode 2 does the
        // same with bit 15.
        return delta > 0 ? raw | 0x4000 : raw & ~0x4000;
    case 2:
        return delta > 0 ? raw | 0x8000 : raw & ~0x8000;
    default:
        return raw;
    }
}

uint16_t step_filter_raw(pdesc_value_type_t vt, uint16_t raw, int delta, int mode)
{
    int table = vt == VALUE_TYPE_LOW_PASS_FILTER ? 1 : 0;
    int type, slope;
    // A word that does not decode in its own table resets to row 0, type 0 of that table.
    if (!pdesc_decode_filter(raw, table, &type, &slope)) return table ? 0x09 : 0x08;
    if (mode == 0) {
        // Mode 0 changes the type and wraps from one end to the other: type 1 with delta 2 gives
        // 3, which becomes 0.
        type += delta;
        if (type < 0)
            type = 2;
        else if (type > 2)
            type = 0;
    } else if (mode == 1) {
        int dir = delta > 0 ? 1 : -1;
        // Mode 1 moves to the next offered row in the direction of delta, wrapping round the seven
        // rows. Only rows 0 and 2 are offered, so the slope switches between "12dB" and "24dB".
        for (int k = 1; k <= 7; ++k) {
            int r = ((slope + dir * k) % 7 + 7) % 7;
            if (filter_rows[r].offered) {
                slope = r;
                break;
            }
        }
    }
    // Any other mode re-encodes the same type and slope.
    return filter_rows[slope].code[table][type];
}

uint16_t step_linear_scaled(pdesc_value_type_t vt, int32_t scaled, int delta)
{
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    // Adds one row step in the direction of delta and clamps to the row's min and max. For
    // COMP_ATTACK, scaled 30 (3.0) goes to 130 (13.0) and raw 130. The 64-bit sum keeps the
    // addition from overflowing.
    int64_t s = int64_t(scaled) + (delta >= 0 ? row.step : -row.step);
    s = s < row.min ? row.min : s > row.max ? row.max : s;
    return pdesc_value_to_raw(vt, pdesc_scaled_to_value(vt, int32_t(s)));
}

uint16_t step_clamped(uint16_t raw, int delta, int max)
{
    // The result is clamped to 0..max: raw 3 with delta -5 gives 0.
    long v = long(raw) + delta;
    return uint16_t(v < 0 ? 0 : v > max ? max : v);
}

} // namespace pdesc_detail
