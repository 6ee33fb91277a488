// The screenshot program's check of what a picture shows: every shown label's
// text fits its box and is not cut by the objects it sits in, draws every
// letter the UI font has from a font that has it, and no button shows a
// scroll bar.
#pragma once

#include <string>
#include <vector>

#include "lvgl.h"

// One line per fault under root (laid out and drawn already).
std::vector<std::string> shots_faults(lv_obj_t *root);
// The faults of the active screen and both layers, each printed as
// "picture: fault" on stderr; returns their number.
int shots_check(const char *picture);
