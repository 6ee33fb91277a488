// Steppers over a raw word, shared by the store-reading wrappers.
#pragma once

#include <cstdint>

#include "protocol/pdesc.h"

namespace pdesc_detail {
int step_dir(int delta);
uint16_t step_table_raw(pdesc_value_type_t value_type, uint16_t raw, int delta);
uint16_t step_level_raw(pdesc_value_type_t value_type, uint16_t raw, int delta, int mode);
uint16_t step_filter_raw(pdesc_value_type_t value_type, uint16_t raw, int delta, int mode);
uint16_t step_linear_scaled(pdesc_value_type_t value_type, int32_t scaled, int delta);
uint16_t step_clamped(uint16_t raw, int delta, int max);
} // namespace pdesc_detail
