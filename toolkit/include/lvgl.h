// The toolkit's public interface: the LVGL 8.3 API subset the program uses,
// with LVGL's names, types, constants and behaviour. toolkit/README.md lists
// what is there; nothing else is.
#pragma once

#include "lv_core.h"
#include "lv_draw.h"
#include "lv_font_fmt_txt.h"
#include "lv_hal.h"
#include "lv_widgets.h"
#include "lv_testing.h"
