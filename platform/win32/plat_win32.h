// What the Windows files of the platform layer share: text conversion
// between the program's UTF-8 and the system's UTF-16, and the pure rules of
// the window driver that the tests check without a window.
#pragma once

#include "plat_common.h" // windrv_fit, windrv_client_to_frame

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8 to UTF-16 and back; invalid input gives U+FFFD, null gives "".
std::wstring plat_wide(const char *utf8);
std::string plat_utf8(const wchar_t *wide);

// The client size the frame gets at a DPI: always from the frame's own size,
// so that repeated DPI changes do not grow it.
void windrv_client_size_for_dpi(int frame_w, int frame_h, unsigned dpi, int *cw, int *ch);
// The size of one touch record as the running build lays it out (40 bytes
// in 32-bit builds, 48 in 64-bit ones).
size_t windrv_touch_record_size();
// Pointer pressed after a touch record's flags (TOUCHEVENTF_*).
bool windrv_touch_pressed(uint32_t flags);
