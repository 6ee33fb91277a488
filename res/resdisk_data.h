// The resource disk image and the built-in logo (a PNG file), linked in at build time.
#pragma once

#include <cstdint>

extern "C" {
extern uint8_t resdisk_image_begin[]; // writable: the block device may write into it
extern uint8_t resdisk_image_end[];
extern const uint8_t res_logo_png_begin[];
extern const uint8_t res_logo_png_end[];
}
