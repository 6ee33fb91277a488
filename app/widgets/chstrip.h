// Channel strip: name, optional ENTER and OFF buttons, MUTE, SOLO, a fader
// and an optional level text. Codes: 1 ENTER, 2 OFF, 3 MUTE, 4 SOLO, 5 fader.
#pragma once

#include "lvgl.h"
#include "widgets/widget.h"

enum : uint8_t { CHSTRIP_ENTER = 1, CHSTRIP_OFF = 2, CHSTRIP_MUTE = 3, CHSTRIP_SOLO = 4, CHSTRIP_FADER = 5 };

struct chstrip_t {
    lv_obj_t obj;
    widget_cb_t cb;
    void *user;
    lv_obj_t *name;
    lv_obj_t *enter; // made on demand
    lv_obj_t *off;   // made on demand
    lv_obj_t *mute;
    lv_obj_t *solo;
    lv_obj_t *fader_box;
    lv_obj_t *fader;
    lv_obj_t *value; // made on demand
};

extern const lv_obj_class_t chstrip_class;
// The chstrip's record; debug builds stop on another object.
chstrip_t *chstrip_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *chstrip_create(lv_obj_t *parent);
void chstrip_add_enter(lv_obj_t *strip);
void chstrip_add_off(lv_obj_t *strip);
void chstrip_add_value_label(lv_obj_t *strip);
// An empty name hides the label.
void chstrip_set_name(lv_obj_t *strip, const char *text);
void chstrip_set_name_fmt(lv_obj_t *strip, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void chstrip_set_off(lv_obj_t *strip, bool on);
void chstrip_set_mute(lv_obj_t *strip, bool on);
void chstrip_set_solo(lv_obj_t *strip, bool on);
void chstrip_set_level(lv_obj_t *strip, float db);

void chstrip_theme_cb(lv_theme_t *theme, lv_obj_t *obj);

// Adds or clears CHECKED when it differs (shared by the strips and cards).
void widget_set_checked(lv_obj_t *obj, bool on);
// The fader level text with its unit ("0.0dB" and the like), written into
// the caller's buffer (PDESC_TEXT_SIZE) and returned.
const char *widget_level_text_to(float db, char *buf, size_t size);
