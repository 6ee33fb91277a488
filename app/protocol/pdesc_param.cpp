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
    const pdesc_numbering_t &n = pdesc_numbering();
    return param_get(pdesc_param_id(STRIP_FX, pdesc_strip_index(id), n.fx_type_kind));
}

// Ids a write may go to: inside the store and not the "no parameter" id.
bool writable(uint16_t id) { return id < pdesc_numbering().count && id != pdesc_numbering().invalid_id; }

} // namespace

uint16_t pdesc_word_in_range(int vt, uint16_t raw)
{
    // Types whose row is a physical range that the conversions turn back
    // exactly; codes, switches, tables of names and "OFF" ends are left.
    static constexpr int ranged[] = {2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 22, 23, 25, 26, 38, 43, 44};
    if (std::find(std::begin(ranged), std::end(ranged), vt) == std::end(ranged)) return raw;
    const pdesc_type_row_t &row = pdesc_type_row(vt);
    const double lo = double(row.min) / row.scale, hi = double(row.max) / row.scale;
    const double v = pdesc_raw_to_value(vt, raw);
    if (v >= lo && v <= hi) return raw;
    const uint16_t r = pdesc_value_to_raw(vt, std::clamp(v, lo, hi));
    const bool level = vt == 14 || vt == 15 || vt == 16;
    return level ? uint16_t((raw & LEVEL_FLAGS_MASK) | (r & LEVEL_PART_MASK)) : r;
}

double param_get_value(uint16_t id)
{
    const int vt = pdesc_value_type(id);
    return pdesc_raw_to_value(vt, pdesc_word_in_range(vt, param_get(id)));
}

// Stepping starts from the stored word as it is.
int32_t param_get_scaled(uint16_t id)
{
    const int vt = pdesc_value_type(id);
    return pdesc_value_to_scaled(vt, pdesc_raw_to_value(vt, param_get(id)));
}

int param_get_percent(uint16_t id) { return pdesc_value_to_percent(pdesc_value_type(id), param_get(id)); }

const char *param_format_to(uint16_t id, char *buf, size_t size)
{
    int vt = pdesc_value_type(id);
    if (vt == 28) return pdesc_fx_param1_text_to(fx_type_of(id), param_get(id), buf, size);
    if (vt == 29) return pdesc_fx_param2_text_to(fx_type_of(id), param_get(id), buf, size);
    return pdesc_format_value_to(vt, pdesc_word_in_range(vt, param_get(id)), buf, size);
}

const char *param_format_bare_to(uint16_t id, char *buf, size_t size)
{
    int vt = pdesc_value_type(id);
    if (vt == 28 || vt == 29) return param_format_to(id, buf, size);
    return pdesc_format_value_bare_to(vt, pdesc_word_in_range(vt, param_get(id)), buf, size);
}

uint16_t pdesc_step_linear(uint16_t id, int delta)
{
    return step_linear_scaled(pdesc_value_type(id), param_get_scaled(id), delta);
}
uint16_t pdesc_step_level(uint16_t id, int delta, int mode)
{
    return step_level_raw(pdesc_value_type(id), param_get(id), delta, mode);
}
uint16_t pdesc_step_half_db(uint16_t id, int delta) { return step_table_raw(10, param_get(id), delta); }
uint16_t pdesc_step_ratio(uint16_t id, int delta) { return step_table_raw(12, param_get(id), delta); }
uint16_t pdesc_step_freq(uint16_t id, int delta) { return step_table_raw(pdesc_value_type(id), param_get(id), delta); }
uint16_t pdesc_step_eq_gain(uint16_t id, int delta) { return step_table_raw(22, param_get(id), delta); }
uint16_t pdesc_step_q(uint16_t id, int delta) { return step_table_raw(23, param_get(id), delta); }
uint16_t pdesc_step_filter(uint16_t id, int delta, int mode)
{
    return step_filter_raw(pdesc_value_type(id), param_get(id), delta, mode);
}
uint16_t pdesc_step_fx_param1(uint16_t id, int delta)
{
    return step_clamped(param_get(id), delta, pdesc_fx_param1_max(fx_type_of(id)));
}

uint16_t param_step_value(uint16_t id, int delta, int mode)
{
    switch (pdesc_value_type(id)) {
    case 1:
        return delta >= 0 ? 1 : 0;
    case 10:
        return pdesc_step_half_db(id, delta);
    case 12:
        return pdesc_step_ratio(id, delta);
    case 15:
    case 16:
        return pdesc_step_level(id, delta, mode);
    case 17:
    case 18:
        return pdesc_step_filter(id, delta, mode);
    case 19:
    case 20:
    case 21:
    case 24:
        return pdesc_step_freq(id, delta);
    case 22:
    case 25:
        return pdesc_step_eq_gain(id, delta);
    case 23:
    case 26:
        return pdesc_step_q(id, delta);
    case 28:
        return pdesc_step_fx_param1(id, delta);
    case 29:
        return step_clamped(param_get(id), delta, pdesc_fx_param2_max(fx_type_of(id)));
    default:
        return pdesc_step_linear(id, delta);
    }
}

uint16_t param_step(uint16_t id, int delta, int mode)
{
    if (!writable(id)) return 0;
    uint16_t v = param_step_value(id, delta, mode);
    if (v == param_get(id)) return v;
    param_set(id, v);
    return v;
}

uint16_t param_level_with_trim(uint16_t id)
{
    const pdesc_numbering_t &n = pdesc_numbering();
    uint16_t word = param_get(id);
    int trim;
    if (id == n.monitor_id)
        trim = param_get(n.trim_monitor_id) & 0xFF;
    else if (id == n.main_left_fader_id)
        trim = param_get(n.trim_main_id) & 0xFF;
    else if (id == n.main_right_fader_id)
        trim = param_get(n.trim_main_id) >> 8;
    else
        return word;
    double x = trim / 100.0 * std::pow(10.0, ((word & LEVEL_PART_MASK) - 1200) / 200.0);
    long part = std::lround(200 * std::log10(std::fmax(x, 0.000001))) + 1200;
    if (part > 1300) part = 1300;
    return uint16_t((word & LEVEL_FLAGS_MASK) | part);
}
