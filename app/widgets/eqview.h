// Equaliser view: the magnitude response of a channel's equaliser (low cut,
// high cut, peaking bands) on a logarithmic frequency axis, with draggable
// numbered handles and an optional 32-bar spectrum; it knows nothing of
// parameters.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

// One grid line: value (Hz or dB), label (empty = none), pixel position.
struct eqview_grid_t {
    double value;
    char label[8];
    int32_t pos;
};

// Where the axis texts of a plot go (object-relative): the level texts (ys,
// lowest value first, positions from the top) right-aligned in the column
// at label_x, the x texts centred below the plot.
struct eqview_text_frame_t {
    const eqview_grid_t *xs, *ys;
    int32_t nx, ny;
    int32_t label_x, label_w, label_h;
    int32_t plot_x, plot_y, plot_h;
};
// Draws those texts with d's font and colour (d's alignment is changed).
void eqview_draw_axis_texts(lv_draw_ctx_t *ctx, lv_obj_t *obj, lv_draw_label_dsc_t *d, const eqview_text_frame_t *t);

enum : int32_t { EQVIEW_LOWCUT = 0, EQVIEW_HIGHCUT = 1, EQVIEW_BAND = 2 };
enum : int32_t { EQVIEW_LOWCUT_ID = 0x10000, EQVIEW_HIGHCUT_ID = 0x10001 };
enum { EQVIEW_SPECTRUM_BARS = 32 };

struct eqview_handle_t {
    int32_t id;
    lv_obj_t *view;
    int32_t kind;
    double freq, gain, q;
    int32_t code;
    int16_t *response; // 0.01 dB per plot column
    int32_t response_len;
    int32_t freq_key, gain_key, q_key;
    uint8_t dirty;
};

typedef int (*eqview_cb_t)(lv_obj_t *view, eqview_handle_t *handle, void *user);

struct eqview_point_t {
    double freq, sin_w, cos_w;
};

struct eqview_t {
    lv_obj_t obj;
    eqview_cb_t cb;
    void *user;
    uint16_t band_counter;
    uint8_t compact, solid_grid, line, fill, curve_opa;
    uint16_t curve_color;
    int16_t margin[4];
    int32_t label_w, label_h, label_gap;
    int32_t plot_x, plot_y, plot_w, plot_h;
    int32_t zero_row;
    double gain_min, gain_max;
    double ln_fmax, ln_fmin;
    eqview_point_t *points;
    eqview_grid_t *freqs;
    int32_t nfreqs;
    eqview_grid_t *gains;
    int32_t ngains;
    eqview_handle_t *lowcut, *highcut;
    eqview_handle_t **bands;
    int32_t nbands;
    int16_t *rows;
    int32_t nrows;
    uint8_t pending;
    int32_t change_event;
    lv_timer_t *timer;
    eqview_handle_t *dragged;
    uint8_t dragging;
    float spec_freqs[EQVIEW_SPECTRUM_BARS];
    lv_area_t spec_areas[EQVIEW_SPECTRUM_BARS];
    int32_t spec_levels[EQVIEW_SPECTRUM_BARS];
    int32_t spec_count;
    uint16_t spec_color;
    uint8_t spec_visible;
    uint32_t recomputations; // timer runs that recomputed (for tests)
};

extern const float eqview_spectrum_freqs[EQVIEW_SPECTRUM_BARS];
extern const eqview_grid_t eqview_default_freqs[30];
extern const eqview_grid_t eqview_default_gains[9];

// Null records select the default grid (the count is then ignored).
lv_obj_t *eqview_create(lv_obj_t *parent, const eqview_grid_t *freqs, uint32_t nfreqs, const eqview_grid_t *gains,
                        uint32_t ngains);
void eqview_set_callback(lv_obj_t *view, eqview_cb_t fn, void *user);
// Identifier of the new handle; -1 when the view already has one.
int eqview_add_lowcut(lv_obj_t *view, double hz, int code);
int eqview_add_highcut(lv_obj_t *view, double hz, int code);
int eqview_add_band(lv_obj_t *view, double hz, double gain_db, double q);
eqview_handle_t *eqview_lowcut(lv_obj_t *view);
eqview_handle_t *eqview_highcut(lv_obj_t *view);
// Null for an index outside 0 .. count - 1.
eqview_handle_t *eqview_band(lv_obj_t *view, int index);
int eqview_band_count(lv_obj_t *view);

// Store only when the value changes in its hundredths; then mark the handle
// dirty and let the view recompute within its next timer period.
void eqview_handle_set_freq(eqview_handle_t *h, double hz);
void eqview_handle_set_gain(eqview_handle_t *h, double db);
void eqview_handle_set_q(eqview_handle_t *h, double q);
void eqview_handle_set_type(eqview_handle_t *h, int code);
double eqview_handle_freq(const eqview_handle_t *h);
double eqview_handle_gain(const eqview_handle_t *h);
int eqview_handle_curve(const eqview_handle_t *h, const int16_t **curve);
// The handle's info text into buf (at least 64 bytes).
void eqview_handle_label(const eqview_handle_t *h, char *buf);

void eqview_set_compact(lv_obj_t *view, bool on);
void eqview_set_grid_solid(lv_obj_t *view, bool on);
void eqview_set_curve_color(lv_obj_t *view, uint16_t rgb565);
void eqview_set_line(lv_obj_t *view, bool on);
void eqview_set_curve_opa(lv_obj_t *view, lv_opa_t opa);
void eqview_set_spectrum_visible(lv_obj_t *view, bool on);
// Bars rise at once and fall at most 10 % of the plot height per call.
void eqview_set_spectrum(lv_obj_t *view, const int32_t *levels, int n);
void eqview_set_spectrum_color(lv_obj_t *view, uint16_t rgb565);
void eqview_add_demo_bands(lv_obj_t *view, int n);
void eqview_reset_demo_bands(lv_obj_t *view, int n);

int eqview_point_count(lv_obj_t *view);
double eqview_point_freq(lv_obj_t *view, int column, double *sin_w, double *cos_w, bool cached);
// Recomputes what is dirty and sums now (what the timer does).
void eqview_recompute(lv_obj_t *view);
extern const lv_obj_class_t eqview_class;
// The eqview's record; debug builds stop on another object.
eqview_t *eqview_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());
