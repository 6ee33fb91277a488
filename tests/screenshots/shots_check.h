// The screenshot program's check of what a picture shows: every shown label's
// text fits its box (wraps into it or scrolls; no dots) and is not cut by
// the objects it sits in (a list scrolls it into view), draws every
// letter the UI font has from a font that has it, and no button shows a
// scroll bar.
#pragma once

#include <string>
#include <vector>

#include "lvgl.h"

// A list scrolls what it holds into view: a list widget, or a row or a
// column of items (not wrapping) that holds an item wholly out of its view.
// Any other box that cuts what it holds has run out of room.
bool shots_is_list(lv_obj_t *o);
// One line per fault under root (laid out and drawn already).
std::vector<std::string> shots_faults(lv_obj_t *root);
// The faults of the active screen and both layers, each printed as
// "picture: fault" on stderr; returns their number.
int shots_check(const char *picture);
