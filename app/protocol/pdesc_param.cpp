// Value-model functions that read or write the store.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/pdesc_internal.h"

using namespace pdesc_detail;

namespace {

// The effect type of the FX return an FX-parameter id belongs to.
int fx_type_of(uint16_t id)
{
    // Reads the effect-type word of the FX strip whose index is taken from id, using the
    // numbering's FX-type kind; the FX parameter ranges and texts depend on this word.
    const pdesc_numbering_t &n = pdesc_numbering();
    return param_get(pdesc_param_id(STRIP_FX, pdesc_strip_index(id), n.fx_type_kind));
}

// Ids a write may go to: inside the store and not the "no parameter" id.
bool writable(uint16_t id) { return id < pdesc_numbering().count && id != pdesc_numbering().invalid_id; }

} // namespace

// Returns raw unchanged for unlisted types or when its value already lies in the row's range;
// otherwise it converts the clamped value back to a word. For example, a row with min -600 and
// scale 10 gives a lower bound of -60.0.
uint16_t pdesc_word_in_range(pdesc_value_type_t vt, uint16_t raw)
{
    // Types whose row is a physical range that the conversions turn back
    // exactly; codes, switches, tables of names and "OFF" ends are left.
    static constexpr int ranged[] = {
        VALUE_TYPE_PAN,         VALUE_TYPE_INPUT_GAIN,   VALUE_TYPE_INPUT_DELAY,    VALUE_TYPE_GATE_THRESHOLD,
        VALUE_TYPE_GATE_ATTACK, VALUE_TYPE_GATE_HOLD,    VALUE_TYPE_COMP_THRESHOLD, VALUE_TYPE_COMP_ATTACK,
        VALUE_TYPE_COMP_RATIO,  VALUE_TYPE_COMP_RELEASE, VALUE_TYPE_COMP_GAIN,      VALUE_TYPE_FADER_LEVEL,
        VALUE_TYPE_SEND_LEVEL,  VALUE_TYPE_EQ_GAIN,      VALUE_TYPE_EQ_Q,           VALUE_TYPE_EQ2_GAIN,
        VALUE_TYPE_EQ2_Q,       VALUE_TYPE_OUTPUT_DELAY, VALUE_TYPE_PERCENT,        VALUE_TYPE_LAMP_BRIGHTNESS};
    if (std::find(std::begin(ranged), std::end(ranged), vt) == std::end(ranged)) return raw;
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    const double lo = double(row.min) / row.scale, hi = double(row.max) / row.scale;
    const double v = pdesc_raw_to_value(vt, raw);
    if (v >= lo && v <= hi) return raw;
    const uint16_t r = pdesc_value_to_raw(vt, std::clamp(v, lo, hi));
    // The three level types replace only the LEVEL_PART_MASK bits, so flag bits of the stored word
    // survive the clamp.
    const bool level = vt == VALUE_TYPE_COMP_GAIN || vt == VALUE_TYPE_FADER_LEVEL || vt == VALUE_TYPE_SEND_LEVEL;
    return level ? uint16_t((raw & LEVEL_FLAGS_MASK) | (r & LEVEL_PART_MASK)) : r;
}

// Values for reading and display pass through pdesc_word_in_range first, so an out-of-range stored
// word reads as its nearest bound.
double param_get_value(uint16_t id)
{
    const pdesc_value_type_t vt = pdesc_value_type(id);
    return pdesc_raw_to_value(vt, pdesc_word_in_range(vt, param_get(id)));
}

// Stepping starts from the stored word as it is.
int32_t param_get_scaled(uint16_t id)
{
    const pdesc_value_type_t vt = pdesc_value_type(id);
    return pdesc_value_to_scaled(vt, pdesc_raw_to_value(vt, param_get(id)));
}

// Percent is taken from the stored word without the range clamp.
int param_get_percent(uint16_t id) { return pdesc_value_to_percent(pdesc_value_type(id), param_get(id)); }

// FX parameters are formatted against the current effect type of their return and are not clamped;
// every other type goes through pdesc_word_in_range.
const char *param_format_to(uint16_t id, char *buf, size_t size)
{
    pdesc_value_type_t vt = pdesc_value_type(id);
    if (vt == VALUE_TYPE_FX_PARAM1) return pdesc_fx_param1_text_to(fx_type_of(id), param_get(id), buf, size);
    if (vt == VALUE_TYPE_FX_PARAM2) return pdesc_fx_param2_text_to(fx_type_of(id), param_get(id), buf, size);
    return pdesc_format_value_to(vt, pdesc_word_in_range(vt, param_get(id)), buf, size);
}

const char *param_format_bare_to(uint16_t id, char *buf, size_t size)
{
    pdesc_value_type_t vt = pdesc_value_type(id);
    // FX parameters have no bare form here, so they get the same text as param_format_to.
    if (vt == VALUE_TYPE_FX_PARAM1 || vt == VALUE_TYPE_FX_PARAM2) return param_format_to(id, buf, size);
    return pdesc_format_value_bare_to(vt, pdesc_word_in_range(vt, param_get(id)), buf, size);
}

// These step helpers only compute the next word from the stored one; nothing is written until
// param_step calls param_set.
uint16_t pdesc_step_linear(uint16_t id, int delta)
{
    return step_linear_scaled(pdesc_value_type(id), param_get_scaled(id), delta);
}
uint16_t pdesc_step_level(uint16_t id, int delta, int mode)
{
    return step_level_raw(pdesc_value_type(id), param_get(id), delta, mode);
}
// Threshold, ratio, EQ gain and Q step on fixed type tables, whatever the id's own type is. EQ2
// gain and EQ2 Q therefore step on the EQ_GAIN and EQ_Q tables.
uint16_t pdesc_step_half_db(uint16_t id, int delta) { return step_table_raw(VALUE_TYPE_COMP_THRESHOLD, param_get(id), delta); }
uint16_t pdesc_step_ratio(uint16_t id, int delta) { return step_table_raw(VALUE_TYPE_COMP_RATIO, param_get(id), delta); }
// Frequency stepping uses the id's own type, so each filter and EQ frequency keeps its own table.
uint16_t pdesc_step_freq(uint16_t id, int delta) { return step_table_raw(pdesc_value_type(id), param_get(id), delta); }
uint16_t pdesc_step_eq_gain(uint16_t id, int delta) { return step_table_raw(VALUE_TYPE_EQ_GAIN, param_get(id), delta); }
uint16_t pdesc_step_q(uint16_t id, int delta) { return step_table_raw(VALUE_TYPE_EQ_Q, param_get(id), delta); }
uint16_t pdesc_step_filter(uint16_t id, int delta, int mode)
{
    return step_filter_raw(pdesc_value_type(id), param_get(id), delta, mode);
}
uint16_t pdesc_step_fx_param1(uint16_t id, int delta)
{
    // The upper bound comes from the current effect type, so the same word may step differently
    // after the effect changes.
    return step_clamped(param_get(id), delta, pdesc_fx_param1_max(fx_type_of(id)));
}

uint16_t param_step_value(uint16_t id, int delta, int mode)
{
    switch (pdesc_value_type(id)) {
    case VALUE_TYPE_SWITCH:
        // A switch ignores the size of delta: zero or any positive delta gives 1, and any negative
        // delta gives 0.
        return delta >= 0 ? 1 : 0;
    case VALUE_TYPE_COMP_THRESHOLD:
        return pdesc_step_half_db(id, delta);
    case VALUE_TYPE_COMP_RATIO:
        return pdesc_step_ratio(id, delta);
    case VALUE_TYPE_FADER_LEVEL:
    case VALUE_TYPE_SEND_LEVEL:
        return pdesc_step_level(id, delta, mode);
    case VALUE_TYPE_HIGH_PASS_FILTER:
    case VALUE_TYPE_LOW_PASS_FILTER:
        return pdesc_step_filter(id, delta, mode);
    case VALUE_TYPE_HIGH_PASS_FREQ:
    case VALUE_TYPE_LOW_PASS_FREQ:
    case VALUE_TYPE_EQ_FREQ:
    case VALUE_TYPE_EQ2_FREQ:
        return pdesc_step_freq(id, delta);
    case VALUE_TYPE_EQ_GAIN:
    case VALUE_TYPE_EQ2_GAIN:
        return pdesc_step_eq_gain(id, delta);
    case VALUE_TYPE_EQ_Q:
    case VALUE_TYPE_EQ2_Q:
        return pdesc_step_q(id, delta);
    case VALUE_TYPE_FX_PARAM1:
        return pdesc_step_fx_param1(id, delta);
    case VALUE_TYPE_FX_PARAM2:
        return step_clamped(param_get(id), delta, pdesc_fx_param2_max(fx_type_of(id)));
    default:
        // Types not named above step linearly in scaled units, starting from the stored word as it
        // is.
        return pdesc_step_linear(id, delta);
    }
}

uint16_t param_step(uint16_t id, int delta, int mode)
{
    // Ids outside the store and the invalid id are never written; 0 is returned for them.
    if (!writable(id)) return 0;
    uint16_t v = param_step_value(id, delta, mode);
    // When the step changes nothing, for example at a range end, param_set is skipped.
    if (v == param_get(id)) return v;
    param_set(id, v);
    return v;
}

uint16_t param_level_with_trim(uint16_t id)
{
    const pdesc_numbering_t &n = pdesc_numbering();
    uint16_t word = param_get(id);
    int trim;
    // Only the monitor and main faders carry a trim. The main left fader takes the low byte of the
    // main trim word, and the right fader takes the high byte.
    if (id == n.monitor_id)
        trim = param_get(n.trim_monitor_id) & 0xFF;
    else if (id == n.main_left_fader_id)
        trim = param_get(n.trim_main_id) & 0xFF;
    else if (id == n.main_right_fader_id)
        trim = param_get(n.trim_main_id) >> 8;
    else
        return word;
    // Level part 1200 maps to factor 1, with 200 parts per decade. With part 1200 and trim 50, x
    // is 0.5 and log10 gives -0.301. Times 200 that is -60.2, which rounds to -60, so part becomes
    // 1140.
    double x = trim / 100.0 * std::pow(10.0, ((word & LEVEL_PART_MASK) - 1200) / 200.0);
    // The floor of 0.000001 keeps log10 finite when trim is 0, which gives a part of 0. Trims
    // above 100 can push the part past 1300, and the next line caps it there.
    long part = std::lround(200 * std::log10(std::fmax(x, 0.000001))) + 1200;
    if (part > 1300) part = 1300;
    return uint16_t((word & LEVEL_FLAGS_MASK) | part);
}
