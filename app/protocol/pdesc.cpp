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

struct kind_range_t {
    uint8_t first, last, value_type;
};

// Value type of every kind of id_24ch, all strip types in one number space.
constexpr kind_range_t kinds_24[] = {
    // input
    {0, 1, 0},
    {2, 2, 1},
    {3, 3, 5},
    {4, 4, NONE},
    {5, 5, 6},
    {6, 6, 8},
    {7, 7, 7},
    {8, 8, 3},
    {9, 10, 0},
    {11, 11, 2},
    {12, 12, 15},
    {13, 26, 16},
    {27, 27, 1},
    {28, 28, 4},
    {29, 29, 1},
    {30, 30, 12},
    {31, 31, 11},
    {32, 32, 13},
    {33, 33, 10},
    {34, 34, NONE},
    {35, 35, 14},
    {36, 37, 1},
    {38, 38, 17},
    {39, 39, 19},
    {40, 40, 18},
    {41, 41, 20},
    {42, 57, EQ1},
    {58, 61, NONE},
    // output
    {62, 62, 15},
    {63, 63, 39},
    {64, 64, 0},
    {65, 65, 40},
    {66, 66, 0},
    {67, 67, 38},
    {68, 68, 1},
    {69, 69, 12},
    {70, 70, 11},
    {71, 71, 13},
    {72, 72, 10},
    {73, 73, 14},
    {74, 75, 16},
    {76, 78, 1},
    {79, 79, 17},
    {80, 80, 19},
    {81, 81, 18},
    {82, 82, 20},
    {83, 110, EQ1},
    {111, 170, EQ2},
    // FX return
    {171, 171, 15},
    {172, 172, 0},
    {173, 184, 16},
    {185, 186, 1},
    {187, 187, 17},
    {188, 188, 19},
    {189, 189, 18},
    {190, 190, 20},
    {191, 210, EQ1},
    {211, 211, 27},
    {212, 212, 28},
    {213, 213, 29},
    {214, 214, 30},
    {215, 215, 31},
    {216, 216, 32},
    // DCA, mute group, phantom group
    {217, 217, 1},
    {218, 218, 15},
    {219, 219, 1},
    {220, 220, 16},
    {221, 225, 0},
    {226, 226, 1},
    {227, 230, 0},
    {231, 231, 1},
    {232, 233, 0},
};

constexpr std::array<uint8_t, 256> make_kind_types_24()
{
    std::array<uint8_t, 256> t{};
    for (auto &v : t) v = NONE;
    for (const auto &r : kinds_24)
        for (int k = r.first; k <= r.last; ++k) {
            uint8_t vt = r.value_type;
            if (vt == EQ1 || vt == EQ2) {
                const uint8_t band[2][4] = {{0, 21, 22, 23}, {0, 24, 25, 26}};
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
    if (k <= 12) return k;
    if (k <= 36) return 13; // sends and solo words
    if (k <= 67) return k - 10;
    if (k <= 71) return 58; // none
    if (k <= 182) return k - 10;
    if (k <= 202) return 173; // sends and solo words
    return k - 18;
}

constexpr std::array<uint8_t, 256> make_kind_types_32()
{
    std::array<uint8_t, 256> t{};
    for (int k = 0; k < 256; ++k) t[k] = k <= 251 ? kind_types_24[kind_32_as_24(k)] : NONE;
    return t;
}
constexpr auto kind_types_32 = make_kind_types_32();

// Ids without a strip that still have a value type.
struct id_range_t {
    uint16_t first, last;
    uint8_t value_type;
};

constexpr id_range_t loose_24[] = {
    {2767, 2767, 16}, {2769, 2769, 1},  {2770, 2770, 0},  {2771, 2771, 21},
    {2772, 2772, 15}, {2773, 2782, 16}, {2815, 2846, 43}, {2847, 2862, 1},
};
constexpr id_range_t loose_32[] = {
    {4853, 4853, 16}, {2511, 2511, 1},  {2512, 2512, 0}, {2513, 2513, 21}, {2514, 2514, 15}, {2515, 2528, 16},
    {2531, 2532, 16}, {2597, 2660, 43}, {2661, 2692, 1}, {5198, 5198, 1},  {5199, 5199, 44},
};

template <size_t N, size_t L>
constexpr std::array<pdesc_t, N> build_table(const pdesc_numbering_t &n, const std::array<uint8_t, 256> &types,
                                             const id_range_t (&loose)[L])
{
    std::array<pdesc_t, N> t{};
    auto fill = [&](const pdesc_block_t &b, uint8_t strip_type) {
        for (int i = 0; i < b.count; ++i)
            for (int k = b.first_kind; k <= b.last_kind; ++k)
                if (types[k] != NONE) t[b.base + b.stride * i + k] = {uint8_t(i), strip_type, uint8_t(k), types[k]};
    };
    fill(n.input, STRIP_INPUT);
    fill(n.fx, STRIP_FX);
    fill(n.fx_rest, STRIP_FX);
    fill(n.output, STRIP_OUTPUT);
    fill(n.dca, STRIP_DCA);
    fill(n.mute, STRIP_MUTE_GROUP);
    fill(n.phantom, STRIP_PHANTOM_GROUP);
    for (int i = 0; i < n.fx.count; ++i)
        t[n.fx_second_base + i] = {uint8_t(i), STRIP_FX, n.fx_second_kind, types[n.fx_second_kind]};
    for (const auto &r : loose)
        for (int id = r.first; id <= r.last; ++id) t[id] = {0, 0, 0, r.value_type};
    return t;
}

constexpr auto table_24 = build_table<3518>(pdesc_layout_24, kind_types_24, loose_24);
constexpr auto table_32 = build_table<5863>(pdesc_layout_32, kind_types_32, loose_32);

constexpr pdesc_numbering_t with_table(pdesc_numbering_t n, const pdesc_t *t)
{
    n.table = t;
    return n;
}

// ---- value-type rows ----

constexpr pdesc_type_row_t ROW_EQ_FREQ = {10, 1, 197, 200000, 0, "Hz"};
constexpr pdesc_type_row_t ROW_EQ_GAIN = {10, 1, -120, 120, 1, "dB"};
constexpr pdesc_type_row_t ROW_EQ_Q = {100, 1, 60, 2808, 2, nullptr};
constexpr pdesc_type_row_t ROW_EMPTY = {0, 0, 0, 0, 0, nullptr};

constexpr pdesc_type_row_t type_rows[PDESC_VALUE_TYPES] = {
    /* 0 */ {1, 1, 0, 65535, 0, nullptr},
    /* 1 */ {1, 1, 0, 1, 0, nullptr},
    /* 2 */ {1, 1, -100, 100, 0, nullptr},
    /* 3 */ {1, 1, 0, 60, 0, nullptr},
    /* 4 */ {10, 1, 0, 100, 1, "ms"},
    /* 5 */ {1, 1, -80, 0, 0, "dB"},
    /* 6 */ {1, 1, 3, 200, 0, "mS"},
    /* 7 */ {1, 50, 0, 2000, 0, "mS"},
    /* 8 */ {1, 1, 0, 5, 0, ""},
    /* 9 */ {10, 1, -800, 0, 0, nullptr},
    /* 10 */ {10, 5, -800, 0, 1, "dB"},
    /* 11 */ {10, 100, 30, 10000, 1, "mS"},
    /* 12 */ {100, 1, 100, 4100, 2, nullptr},
    /* 13 */ {10, 500, 100, 50000, 0, "mS"},
    /* 14 */ {10, 1, 0, 200, 1, "dB"},
    /* 15 */ {10, 1, -1200, 100, 1, "dB"},
    /* 16 */ {10, 1, -1200, 0, 1, "dB"},
    /* 17 */ {1, 1, 0, 65535, 0, nullptr},
    /* 18 */ {1, 1, 0, 65535, 0, nullptr},
    /* 19 */ {10, 1, 196, 200000, 0, "Hz"},
    /* 20 */ {10, 1, 197, 206000, 0, "Hz"},
    /* 21 */ ROW_EQ_FREQ,
    ROW_EQ_GAIN,
    ROW_EQ_Q,
    /* 24 */ ROW_EQ_FREQ,
    ROW_EQ_GAIN,
    ROW_EQ_Q,
    /* 27 */ {1, 1, 1, 32, 0, nullptr},
    /* 28 */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* 32 */ {1, 1, 1, 32, 0, nullptr},
    /* 33 */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* 38 */ {10, 1, 0, 400, 1, "mS"},
    /* 39 */ {1, 1, 0, 1, 0, nullptr},
    /* 40 */ ROW_EMPTY,
    ROW_EMPTY,
    ROW_EMPTY,
    /* 43 */ {1, 1, 0, 100, 0, nullptr},
    /* 44 */ {1, 1, 0, 15, 0, ""},
};

// ---- step tables (single-precision points) ----

constexpr double cround(double x) { return x >= 0 ? double((long long)(x + 0.5)) : -double((long long)(-x + 0.5)); }
constexpr double cpow(double b, int k)
{
    double r = 1;
    for (int i = 0; i < k; ++i) r *= b;
    return r;
}

constexpr std::array<float, 238> make_freq_table()
{
    std::array<float, 238> t{};
    t[0] = 19.6f;
    t[1] = 19.7f;
    for (int k = 0; k < 234; ++k) {
        double v = 20 * cpow(1.03, k);
        t[2 + k] = float(v < 100 ? cround(v * 10) / 10 : cround(v));
    }
    t[236] = 20000;
    t[237] = 20600;
    return t;
}

constexpr std::array<float, 67> make_q_table()
{
    std::array<float, 67> t{};
    for (int k = 0; k < 67; ++k) t[k] = float(cround(600 * cpow(1.06, k)) / 1000);
    t[9] = 1.0f;
    return t;
}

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
constexpr float ratio_table[41] = {
    1.0f, 1.03f, 1.05f, 1.07f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f,  1.35f, 1.4f,  1.5f,  1.6f,  1.7f,
    1.8f, 1.9f,  2.0f,  2.3f,  2.5f, 2.7f,  3.0f, 3.3f,  3.5f,  3.7f,  4.0f,  4.3f,  4.5f,  4.7f,
    5.0f, 5.3f,  5.5f,  5.7f,  6.0f, 7.0f,  8.0f, 10.0f, 12.0f, 16.0f, 20.0f, 40.0f, 60.0f,
};

// ---- filter codes ----

struct filter_row_t {
    bool offered;
    uint8_t code[2][3]; // table A (high-pass), table B (low-pass); types 0..2
};
constexpr filter_row_t filter_rows[7] = {
    {true, {{0x08, 0x0A, 0x0C}, {0x09, 0x0B, 0x0D}}},  {false, {{0x0E, 0x10, 0x12}, {0x0F, 0x11, 0x13}}},
    {true, {{0x14, 0x16, 0x18}, {0x15, 0x17, 0x19}}},  {false, {{0x2E, 0x30, 0x32}, {0x2F, 0x31, 0x33}}},
    {false, {{0x34, 0x36, 0x38}, {0x35, 0x37, 0x39}}}, {false, {{0x3A, 0x3C, 0x3E}, {0x3B, 0x3D, 0x3F}}},
    {false, {{0x1A, 0x1C, 0x1E}, {0x1B, 0x1D, 0x1F}}},
};
constexpr const char *filter_type_texts[3] = {"BUTTER\nWORTH", "BESSEL", "LINKWITZ\n-RILEY"};
constexpr const char *filter_slope_texts[7] = {"12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB"};

// ---- effect types ----

enum fx_text_t : uint8_t { FX_MS, FX_MS5, FX_SEC, FX_PLAIN, FX_HZ, FX_PCT };
struct fx_row_t {
    const char *p1_name;
    fx_text_t p1_text;
    uint8_t p1_max;
    const char *p2_name;
    fx_text_t p2_text;
};
constexpr fx_row_t FX_REVERB = {"REVERB PREDELAY", FX_MS, 30, "REVERB DURATION", FX_SEC};
constexpr fx_row_t FX_ECHO68 = {"ECHO DELAY", FX_MS5, 68, "ECHO REPEAT", FX_PCT};
constexpr fx_row_t FX_ECHO135 = {"ECHO DELAY", FX_MS5, 135, "ECHO REPEAT", FX_PCT};
constexpr fx_row_t FX_REVDELAY = {"REVERB DELAY", FX_SEC, 100, "ECHO REPEAT", FX_PCT};
constexpr fx_row_t FX_MOD63 = {"FREQUENCY", FX_HZ, 63, "DEPTH", FX_PCT};

struct fx_type_t {
    const char *name;
    fx_row_t row;
};
constexpr fx_type_t fx_types[32] = {
    {"REVERB HALL", FX_REVERB},
    {"REVERB ROOM", FX_REVERB},
    {"REVERB PLATE", FX_REVERB},
    {"REVERB VOCAL1", FX_REVERB},
    {"REVERB VOCAL2", FX_REVERB},
    {"VOCAL ECHO1", FX_ECHO68},
    {"VOCAL ECHO2", FX_ECHO68},
    {"DELAY1", FX_ECHO135},
    {"DELAY2", FX_ECHO135},
    {"MOD.DELAY", FX_ECHO135},
    {"REVERB GATE", {"ECHO DELAY", FX_SEC, 100, "ECHO DELAY", FX_PCT}},
    {"PITCH CHANGE", {"SLOPE", FX_PLAIN, 63, "DEPTH", FX_PCT}},
    {"CHORUS", {"FREQUENCY", FX_HZ, 42, "DEPTH", FX_PCT}},
    {"PHASER", FX_MOD63},
    {"FLANGE", FX_MOD63},
    {"TREMOLO", {"FREQUENCY", FX_HZ, 127, "DEPTH", FX_PCT}},
    {"REVERB HALL", FX_REVERB},
    {"REVERB ROOM", FX_REVERB},
    {"REVERB PLATE", FX_REVERB},
    {"REVERB VOCAL1", FX_REVERB},
    {"REVERB VOCAL2", FX_REVERB},
    {"VOCAL ECHO1", FX_ECHO68},
    {"VOCAL ECHO2", FX_ECHO68},
    {"DELAY1", FX_ECHO135},
    {"DELAY2", FX_ECHO135},
    {"EARLY REF.", FX_REVDELAY},
    {"GATE REVERB", FX_REVDELAY},
    {"VOCAL DOUBLER", {"FREQUENCY", FX_HZ, 42, "REVERB RATIO", FX_PCT}},
    {"FLANGE", {"FREQUENCY", FX_HZ, 63, "REVERB RATIO", FX_PCT}},
    {"SYMPHONIC", {"ECHO DELAY", FX_MS5, 42, "ECHO REPEAT", FX_PCT}},
    {"DISTORTION", FX_MOD63},
    {"TAP DELAY", FX_ECHO135},
};

const fx_type_t *fx_type(int type) { return type >= 1 && type <= 32 ? &fx_types[type - 1] : nullptr; }

// ---- texts into the caller's buffer ----

const char *put_text(char *buf, size_t size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
const char *put_text(char *buf, size_t size, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, size, fmt, ap);
    va_end(ap);
    return buf;
}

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
    return put_text(buf, size, "%s", "");
}

double freq_value(uint16_t raw) { return raw & 0x8000 ? (raw & 0x7FFF) / 10.0 : raw; }

double level_value(uint16_t raw) { return ((raw & LEVEL_PART_MASK) - 1200) / 10.0; }

const char *format_freq(uint16_t raw, bool bare, char *buf, size_t size)
{
    double v = float(freq_value(raw));
    long c = std::lround(10 * v);
    if (c < 197 || c > 200000) return put_text(buf, size, "OFF");
    const char *unit = bare ? "" : "Hz";
    if (c <= 999) return put_text(buf, size, "%.1f%s", v, unit);
    if (c <= 9999) return put_text(buf, size, "%ld%s", std::lround(v), unit);
    return put_text(buf, size, "%.3gk%s", std::lround(v) / 1000.0, unit);
}

const char *format_value(int vt, uint16_t raw, bool bare, char *buf, size_t size)
{
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    switch (vt) {
    case 2: {
        int n = int(std::trunc(pdesc_raw_to_value(2, raw)));
        if (n < 0) return put_text(buf, size, "L %d%%", -n);
        if (n > 0) return put_text(buf, size, "R %d%%", n);
        return put_text(buf, size, "L = R");
    }
    case 12: {
        double v = raw / 100.0;
        if (v > 40) return put_text(buf, size, "%s", i18n_get_text("Infinity"));
        return put_text(buf, size, "1 : %g", v);
    }
    case 14:
    case 15:
    case 16:
        if ((raw & LEVEL_PART_MASK) == 0) return put_text(buf, size, "-\xE2\x88\x9E");
        break;
    case 17:
    case 18:
        return pdesc_format_filter_to(raw, buf, size);
    case 19:
    case 20:
    case 21:
    case 24:
        return format_freq(raw, bare, buf, size);
    case 22:
    case 25:
        return put_text(buf, size, "%.1fdB", pdesc_raw_to_value(vt, raw) + 0.0);
    case 27:
        return put_text(buf, size, "%s", pdesc_fx_type_name(raw));
    case 39:
        return put_text(buf, size, raw == 0 ? "180" : "0");
    default:
        break;
    }
    double v = pdesc_raw_to_value(vt, raw) + 0.0; // no "-0.0"
    const char *unit = bare || !row.unit ? "" : row.unit;
    if (row.decimals == 2) return put_text(buf, size, "%.2f%s", v, unit);
    if (row.decimals == 1) return put_text(buf, size, "%.1f%s", v, unit);
    return put_text(buf, size, "%ld%s", std::lround(v), unit);
}

} // namespace

const pdesc_numbering_t id_24ch = with_table(pdesc_layout_24, table_24.data());
const pdesc_numbering_t id_32ch = with_table(pdesc_layout_32, table_32.data());

const pdesc_numbering_t &pdesc_numbering() { return edition_is_32ch() ? id_32ch : id_24ch; }

// ---- descriptor access ----

pdesc_t pdesc_get_in(const pdesc_numbering_t &num, uint16_t id) { return id < num.count ? num.table[id] : pdesc_t{}; }

pdesc_t pdesc_get(uint16_t id) { return pdesc_get_in(pdesc_numbering(), id); }
uint8_t pdesc_strip_index(uint16_t id) { return pdesc_get(id).strip_index; }
uint8_t pdesc_strip_type(uint16_t id) { return pdesc_get(id).strip_type; }
uint8_t pdesc_kind(uint16_t id) { return pdesc_get(id).kind; }
uint8_t pdesc_value_type(uint16_t id) { return pdesc_get(id).value_type; }
int pdesc_kind_from_24(int kind24) { return pdesc_kind_from_24_in(pdesc_numbering(), kind24); }
int pdesc_kind_to_24(int kind) { return pdesc_kind_to_24_in(pdesc_numbering(), kind); }

uint16_t pdesc_invalid_id() { return pdesc_numbering().invalid_id; }
void pdesc_page_tables_init() {}

const pdesc_type_row_t &pdesc_type_row(int value_type)
{
    if (value_type < 0 || value_type >= PDESC_VALUE_TYPES || type_rows[value_type].scale == 0) return type_rows[0];
    return type_rows[value_type];
}

const pdesc_type_row_t &pdesc_row(uint16_t id) { return pdesc_type_row(pdesc_value_type(id)); }

uint16_t pdesc_param_id_in(const pdesc_numbering_t &n, int type, int index, int kind)
{
    return pdesc_id_of(n, type, index, kind);
}

uint16_t pdesc_param_id(int type, int index, int kind) { return pdesc_param_id_in(pdesc_numbering(), type, index, kind); }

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
    return kind >= n.eq2_first && kind <= n.eq2_last ? (kind - n.eq2_first) / 4 : -1;
}

// ---- level word ----

bool pdesc_level_active(uint16_t w) { return !(w & 0x4000) && (w & LEVEL_PART_MASK) != 0; }
uint16_t pdesc_level_unity(uint16_t w) { return uint16_t((w & LEVEL_FLAGS_MASK) | LEVEL_UNITY); }
uint16_t pdesc_level_flags(uint16_t w) { return w & LEVEL_FLAGS_MASK; }
uint16_t pdesc_level_set_on(uint16_t w) { return w | 0x8000; }
uint16_t pdesc_level_clear_on(uint16_t w) { return w & 0x7FFF; }
int pdesc_level_on(uint16_t w) { return w >> 15; }

int pdesc_level_db_add(int8_t db, uint16_t word)
{
    int sum = db + ((word & LEVEL_PART_MASK) - 1200) / 10;
    return sum < -120 ? -120 : sum > 100 ? 100 : sum;
}

// ---- conversions ----

double pdesc_raw_to_value(int vt, uint16_t raw)
{
    switch (vt) {
    case 2: {
        double v = int(raw) - 100;
        return raw > 100 ? v + 0.001 : raw < 100 ? v - 0.001 : 0.0;
    }
    case 4:
    case 11:
    case 13:
        return raw / 10.0f;
    case 5:
        return -double(raw);
    case 9:
    case 38:
        return int16_t(raw) / 10.0f;
    case 10:
        return raw & 0x8000 ? -(raw & 0x7FFF) / 10.0 : raw / 10.0;
    case 12:
    case 23:
    case 26:
        return raw / 100.0;
    case 14:
    case 15:
    case 16:
        return level_value(raw);
    case 19:
    case 20:
    case 21:
    case 24:
        return freq_value(raw);
    case 22:
    case 25:
        return (int(raw) - 500) / 10.0f;
    default:
        return raw;
    }
}

namespace {
// A double as a whole number without undefined casts: NaN is 0, the far
// ends are cut; the result then wraps to 16 bits as the word arithmetic does.
long whole(double x) { return std::isnan(x) ? 0 : long(std::clamp(x, -1e9, 1e9)); }
uint16_t word(double x) { return uint16_t(whole(x)); }
} // namespace

uint16_t pdesc_value_to_raw(int vt, double v)
{
    switch (vt) {
    case 2:
        if (v > 0) return word(std::trunc(v + 0.001) + 100);
        if (v < 0) return word(std::trunc(v - 0.001) + 100);
        return 100;
    case 4:
    case 11:
    case 13:
    case 38:
        return word(std::round(10 * v));
    case 5:
        return word(-std::round(v));
    case 10: {
        long r = whole(std::round(10 * v));
        return r < 0 ? uint16_t(0x8000 | -r) : uint16_t(r);
    }
    case 12:
    case 23:
    case 26:
        return word(std::round(100 * v));
    case 14:
    case 15:
    case 16:
        return word(std::round(10 * v) + 1200);
    case 19:
    case 20:
    case 21:
    case 24: {
        if (v < 0) return 0;
        if (v < 100) return uint16_t(whole(std::round(10 * v)) | 0x8000);
        double r = std::round(v);
        return r > 0xFFFF ? 0xFFFF : word(r);
    }
    case 22:
    case 25: {
        double r = std::round(10 * v) + 500;
        return r < 0 ? 0 : r > 0xFFFF ? 0xFFFF : word(r);
    }
    default:
        return word(std::trunc(v));
    }
}

namespace {
constexpr double octave_values[6] = {2, 4, 6, 8, 16, 32};
}

double pdesc_scaled_to_value(int vt, int32_t scaled)
{
    if (vt == 8) return octave_values[scaled < 1 ? 0 : scaled > 4 ? 5 : scaled];
    return double(scaled) / pdesc_type_row(vt).scale;
}

int32_t pdesc_value_to_scaled(int vt, double v)
{
    if (vt == 8) return v < 4 ? 0 : v < 6 ? 1 : v < 8 ? 2 : v < 16 ? 3 : v < 32 ? 4 : 5;
    return int32_t(whole(std::round(v * pdesc_type_row(vt).scale)));
}

int pdesc_step_table(int vt, const float **points)
{
    const float *p = nullptr;
    int n = 0;
    switch (vt) {
    case 3:
        p = integer_table.data();
        n = 64;
        break;
    case 10:
        p = half_db_table.data();
        n = 161;
        break;
    case 12:
        p = ratio_table;
        n = 41;
        break;
    case 15:
        p = fader_table;
        n = 61;
        break;
    case 16:
        p = fader_table;
        n = 49;
        break;
    case 19:
        p = &freq_table[0];
        n = 237;
        break;
    case 20:
        p = &freq_table[1];
        n = 237;
        break;
    case 21:
    case 24:
        p = &freq_table[1];
        n = 236;
        break;
    case 22:
    case 25:
        p = eq_gain_table.data();
        n = 241;
        break;
    case 23:
    case 26:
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

bool is_table_type(int vt) { return vt == 10 || vt == 12 || vt == 15 || vt == 16 || (vt >= 19 && vt <= 26); }
} // namespace

int pdesc_step_index(int vt, double v)
{
    const float *p;
    int n = pdesc_step_table(vt, &p);
    return n ? nearest(p, n, v) : -1;
}

const float *pdesc_tenths_table(int *count)
{
    if (count) *count = int(tenths_table.size());
    return tenths_table.data();
}

int pdesc_value_to_percent(int vt, uint16_t raw)
{
    double v = pdesc_raw_to_value(vt, raw);
    if (is_table_type(vt)) {
        const float *p;
        int n = pdesc_step_table(vt, &p);
        return nearest(p, n, v) * 100 / (n - 1);
    }
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    if (row.min == row.max) return 0;
    long pos = (long(pdesc_value_to_scaled(vt, v)) - row.min) * 100 / (long(row.max) - row.min);
    return pos < 0 ? 0 : pos > 100 ? 100 : int(pos); // a slider never leaves its travel
}

uint16_t pdesc_percent_to_value(int vt, double f)
{
    if (!is_table_type(vt)) return 0;
    const float *p;
    int n = pdesc_step_table(vt, &p);
    double fi = std::trunc((n - 1) * f);
    int i = fi < 0 ? 0 : fi > n - 1 ? n - 1 : int(fi);
    return pdesc_value_to_raw(vt, p[i]);
}

// ---- texts ----

const char *pdesc_format_value_to(int vt, uint16_t raw, char *buf, size_t size)
{
    return format_value(vt, raw, false, buf, size);
}

const char *pdesc_format_value_bare_to(int vt, uint16_t raw, char *buf, size_t size)
{
    return format_value(vt, raw, true, buf, size);
}

const char *pdesc_format_freq_to(uint16_t raw, char *buf, size_t size) { return format_freq(raw, false, buf, size); }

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
    std::memset(buf, 0, size);
    if (!pdesc_decode_filter(code, 0, &type, &slope) && !pdesc_decode_filter(code, 1, &type, &slope)) return buf;
    // the type text, its NUL, then the slope text; a long translation is cut
    const char *slope_text = filter_slope_texts[slope];
    if (size < std::strlen(slope_text) + 2) return buf;
    size_t room = size - std::strlen(slope_text) - 2;
    std::snprintf(buf, room + 1, "%s", i18n_get_text(filter_type_texts[type]));
    std::strcpy(buf + std::strlen(buf) + 1, slope_text);
    return buf;
}

const char *pdesc_fx_type_name(int type)
{
    const fx_type_t *t = fx_type(type);
    return t ? i18n_get_text(t->name) : "";
}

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

int pdesc_fx_param1_max(int type)
{
    const fx_type_t *t = fx_type(type);
    return t ? t->row.p1_max : 0;
}

int pdesc_fx_param2_max(int type) { return fx_type(type) ? 100 : 0; }

// ---- stepping over a raw word (the store-reading wrappers are elsewhere) ----

namespace pdesc_detail {

int step_dir(int delta) { return delta >= 0 ? 1 : -1; }

uint16_t step_table_raw(int vt, uint16_t raw, int delta)
{
    const float *p;
    int n = pdesc_step_table(vt, &p);
    double v = pdesc_raw_to_value(vt, raw);
    int i;
    if (vt == 10)
        i = v <= -80 ? 0 : v >= 0 ? n - 1 : nearest(p, n, v);
    else if (vt == 12)
        i = v <= 1 ? 0 : v >= 60 ? n - 1 : nearest(p, n, v);
    else
        i = nearest(p, n, v);
    i += step_dir(delta);
    i = i < 0 ? 0 : i > n - 1 ? n - 1 : i;
    return pdesc_value_to_raw(vt, p[i]);
}

uint16_t step_level_raw(int vt, uint16_t raw, int delta, int mode)
{
    switch (mode) {
    case 0: {
        uint16_t part = step_table_raw(vt, raw & LEVEL_PART_MASK, delta);
        return uint16_t((raw & LEVEL_FLAGS_MASK) | (part & LEVEL_PART_MASK));
    }
    case 1:
        return delta > 0 ? raw | 0x4000 : raw & ~0x4000;
    case 2:
        return delta > 0 ? raw | 0x8000 : raw & ~0x8000;
    default:
        return raw;
    }
}

uint16_t step_filter_raw(int vt, uint16_t raw, int delta, int mode)
{
    int table = vt == 18 ? 1 : 0;
    int type, slope;
    if (!pdesc_decode_filter(raw, table, &type, &slope)) return table ? 0x09 : 0x08;
    if (mode == 0) {
        type += delta;
        if (type < 0)
            type = 2;
        else if (type > 2)
            type = 0;
    } else if (mode == 1) {
        int dir = delta > 0 ? 1 : -1;
        for (int k = 1; k <= 7; ++k) {
            int r = ((slope + dir * k) % 7 + 7) % 7;
            if (filter_rows[r].offered) {
                slope = r;
                break;
            }
        }
    }
    return filter_rows[slope].code[table][type];
}

uint16_t step_linear_scaled(int vt, int32_t scaled, int delta)
{
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    int64_t s = int64_t(scaled) + (delta >= 0 ? row.step : -row.step);
    s = s < row.min ? row.min : s > row.max ? row.max : s;
    return pdesc_value_to_raw(vt, pdesc_scaled_to_value(vt, int32_t(s)));
}

uint16_t step_clamped(uint16_t raw, int delta, int max)
{
    long v = long(raw) + delta;
    return uint16_t(v < 0 ? 0 : v > max ? max : v);
}

} // namespace pdesc_detail
