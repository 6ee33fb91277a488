// Channel card: meters and fader on the left; name, gain, G and C dots,
// "48v", "M", "S", equaliser view, pan and level on the right; a sends panel
// beside them on demand (24-channel editions). Codes: 1 name, 2 M, 3 S,
// 4 48v, 5 fader, 6 pan, 7 a send moved.
#pragma once

#include "lvgl.h"
#include "widgets/widget.h"

enum : uint8_t {
    CHCARD_NAME = 1,
    CHCARD_MUTE = 2,
    CHCARD_SOLO = 3,
    CHCARD_48V = 4,
    CHCARD_FADER = 5,
    CHCARD_PAN = 6,
    CHCARD_SEND = 7,
};

struct chcard_t {
    lv_obj_t obj;
    widget_cb_t cb;
    void *user;
    lv_obj_t *inner;
    lv_obj_t *meter_l, *meter_r;
    lv_obj_t *fader;
    lv_obj_t *name;
    lv_obj_t *info;
    lv_obj_t *indicators;
    lv_obj_t *gain;
    lv_obj_t *g_label, *c_label;
    lv_obj_t *g_dot, *c_dot;
    lv_obj_t *buttons;
    lv_obj_t *phantom, *m, *s;
    lv_obj_t *eq;
    lv_obj_t *pan_row;
    lv_obj_t *pan;
    lv_obj_t *level;
    lv_obj_t *sends; // made on demand; never in the 32-channel editions
};

extern const lv_obj_class_t chcard_class;
// The chcard's record; debug builds stop on another object.
chcard_t *chcard_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *chcard_create(lv_obj_t *parent);
void chcard_set_name(lv_obj_t *card, const char *text);
void chcard_set_color(lv_obj_t *card, uint16_t rgb565);
void chcard_set_gain(lv_obj_t *card, float db);
void chcard_set_g(lv_obj_t *card, bool on);
void chcard_set_c(lv_obj_t *card, bool on);
// The C dot's label; a word wider than the indicator column widens it.
void chcard_set_c_text(lv_obj_t *card, const char *text);
void chcard_set_48v(lv_obj_t *card, bool on);
void chcard_set_mute(lv_obj_t *card, bool on);
void chcard_set_solo(lv_obj_t *card, bool on);
void chcard_set_pan(lv_obj_t *card, int32_t value);
void chcard_set_level(lv_obj_t *card, float db);
void chcard_set_stereo(lv_obj_t *card, bool on);
void chcard_show_sends(lv_obj_t *card, bool show);

void chcard_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
