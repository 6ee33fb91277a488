// Fader: the vertical level control with a knob picture, scale ticks and dB
// labels, following a dB taper (a table of points spread evenly over the
// travel) or an integer range. Positions are per mille of the travel. User
// drags send VALUE_CHANGED to the fader; the setters never do.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

extern const float fader_taper_a[61];    // -120 .. +10 dB
extern const float *const fader_taper_b; // its first 49 points, -120 .. 0 dB
constexpr int FADER_TAPER_A_POINTS = 61;
constexpr int FADER_TAPER_B_POINTS = 49;
constexpr int FADER_MAX_MARKS = 10;

enum fader_mode_t : uint8_t { FADER_TABLE_A = 0, FADER_TABLE_B = 1, FADER_CUSTOM = 2, FADER_INT = 3 };

struct fader_t {
    lv_obj_t obj;
    lv_style_t style;
    const float *table;
    int32_t count;
    uint8_t mode;
    int32_t int_min, int_max;
    char *knob_path;
    int16_t knob_w, knob_h;
    int16_t track_x1, track_y1, track_x2, track_y2; // relative to the object
    uint16_t track_color, fill_color;
    int16_t track_width, tick_len, tick_gap, eff_tick_gap, label_gap;
    uint16_t tick_color;
    int32_t marks[FADER_MAX_MARKS]; // per-mille positions
    int32_t mark_count;
    int16_t travel_top, travel_bottom; // rows of the knob's centre
    int32_t highlight_radius;
    int32_t track_offset;
    uint8_t dragging, labels, centre, fill, glow;
    float value;
    int32_t int_value;
    int16_t last_x, last_y;
};

extern const lv_obj_class_t fader_class;
// The fader's record; debug builds stop on another object.
fader_t *fader_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *fader_create(lv_obj_t *parent);
// A picture path made with res_path; its size comes from its header.
void fader_set_knob(lv_obj_t *fader, const char *path);
// 0 table A, 1 table B; anything else keeps the table.
void fader_set_table(lv_obj_t *fader, int which);
// A caller's table (kept, not copied); null or table A selects table A.
// Tables of fewer than two points are refused.
void fader_set_custom_table(lv_obj_t *fader, const float *table, int32_t count);
void fader_set_int_range(lv_obj_t *fader, int32_t minimum, int32_t maximum);
void fader_set_value(lv_obj_t *fader, float v);
uint8_t fader_mode(const lv_obj_t *fader);
float fader_value(const lv_obj_t *fader);
int32_t fader_value_int(const lv_obj_t *fader);
// Position of v on a table, 0..1000.
int32_t fader_table_pos(const float *table, int32_t count, float v);
// Value at a per-mille position of a table.
float fader_table_value(const float *table, int32_t count, int32_t pos);
// Per-mille position of the current value.
int32_t fader_pos(const lv_obj_t *fader);

// Look of the scale and track (owners set these once after creation).
void fader_set_scale(lv_obj_t *fader, bool labels, int16_t tick_len, int16_t tick_gap);
void fader_set_track(lv_obj_t *fader, bool centre, int32_t offset);
void fader_set_highlight(lv_obj_t *fader, int32_t radius, bool fill, bool glow);
// The knob's rectangle relative to the object (for tests and owners).
void fader_knob_area(const lv_obj_t *fader, lv_area_t *area);
