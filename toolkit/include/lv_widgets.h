// The standard widgets. Each widget has its own header in include/widgets/;
// a widget's header is picked up here as soon as it exists.
#pragma once

#include "lv_hal.h"
#include "widgets/lv_label.h"
#include "widgets/lv_img.h"

#if __has_include("widgets/lv_btn.h")
#include "widgets/lv_btn.h"
#endif
#if __has_include("widgets/lv_bar.h")
#include "widgets/lv_bar.h"
#endif
#if __has_include("widgets/lv_slider.h")
#include "widgets/lv_slider.h"
#endif
#if __has_include("widgets/lv_switch.h")
#include "widgets/lv_switch.h"
#endif
#if __has_include("widgets/lv_checkbox.h")
#include "widgets/lv_checkbox.h"
#endif
#if __has_include("widgets/lv_arc.h")
#include "widgets/lv_arc.h"
#endif
#if __has_include("widgets/lv_spinner.h")
#include "widgets/lv_spinner.h"
#endif
#if __has_include("widgets/lv_dropdown.h")
#include "widgets/lv_dropdown.h"
#endif
#if __has_include("widgets/lv_list.h")
#include "widgets/lv_list.h"
#endif
#if __has_include("widgets/lv_line.h")
#include "widgets/lv_line.h"
#endif
