// Looks that several widgets share, as static styles built once.
#pragma once

#include <cstdint>

#include "lvgl.h"

// A layout holder: no padding, border, background or radius; not clickable.
void look_holder(lv_obj_t *obj);
// The grey-to-dark gradient of buttons and level labels.
void look_gradient(lv_obj_t *obj);
// A level text: 8 px above and below, gradient, radius 4, white centred text.
void look_level_label(lv_obj_t *obj);
// The panel of strips and cards: dark blue, and lighter when CHECKED.
void look_strip_panel(lv_obj_t *obj);
// White text.
void look_white_text(lv_obj_t *obj);

// Background colour of a part in a state (a local style), opaque.
void look_fill(lv_obj_t *obj, uint16_t rgb565, lv_style_selector_t sel = 0);
// A fader inside a strip or card: the full box, 2 px above and below, no
// card of its own behind the track (the strip's colour shows through).
void look_strip_fader(lv_obj_t *fader);
// A row or column that only lays out its children (flex, no gap unless given).
lv_obj_t *look_box(lv_obj_t *parent, lv_coord_t w, lv_coord_t h, lv_flex_flow_t flow);
