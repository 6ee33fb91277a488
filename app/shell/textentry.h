// Text entry: one request at a time, typed in the platform's native text
// box shown over the object it belongs to.
#pragma once

#include <cstdint>

#include "lvgl.h"

// fn(obj, id, tag, user, text): text is one line (each line break a space),
// valid during the call only.
typedef void (*textentry_cb_t)(lv_obj_t *obj, uint16_t id, uint8_t tag, void *user, const char *text);

enum : uint16_t {
    TEXTENTRY_COMMIT_OUTSIDE = 0x8000, // a touch outside the box commits
    TEXTENTRY_EMPTY_OK = 0x4000,       // an empty text is still delivered
    TEXTENTRY_PASSWORD = 0x2000,       // the box shows "*"s, the callback the real text
    TEXTENTRY_TAG_MASK = 0x00FF,       // handed back to the callback
};

// Shows the box over area (obj's screen area when null) holding text.
void textentry_open(textentry_cb_t cb, const lv_area_t *area, lv_obj_t *obj, uint16_t id, uint16_t flags, void *user,
                    const char *text);
// Enter, or a touch outside with TEXTENTRY_COMMIT_OUTSIDE.
void textentry_commit(void);
// Escape: closes without calling back.
void textentry_cancel(void);
// Forgets the request's object (view switch); the box stays until cancelled.
void textentry_close(void);
bool textentry_is_open(void);
// The overlay that catches touches outside the box (null before first use).
lv_obj_t *textentry_overlay(void);
