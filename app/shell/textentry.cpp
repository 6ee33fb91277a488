/*
 * Keeps a single pending text request and a transparent full-screen overlay under the platform's
 * native edit box. open builds the overlay on first use, shows it, places the box over the given
 * area or object and stores the request. commit reads the text, flattens it to one line, closes,
 * and then delivers it. cancel, or a tap on the overlay without TEXTENTRY_COMMIT_OUTSIDE, closes
 * without delivering. The entry counts as open while a callback is stored.
 */
#include "shell/textentry.h"

#include <cstring>

#include "base/log.h"
#include "plat.h"
#include "base/ui.h"

namespace {

struct request_t {
    textentry_cb_t cb;
    lv_obj_t *obj;
    uint16_t id;
    uint16_t flags;
    void *user;
};

request_t g_req;
char g_text[256];
lv_obj_t *g_overlay;

void hide_all()
{
    plat_edit_hide();
    if (g_overlay) lv_obj_add_flag(g_overlay, LV_OBJ_FLAG_HIDDEN);
    // Clearing cb is what makes textentry_is_open false.
    g_req.cb = nullptr;
}

void overlay_click_cb(lv_event_t *)
{
    if (g_req.flags & TEXTENTRY_COMMIT_OUTSIDE)
        textentry_commit();
    else
        hide_all();
}

// The overlay dies with its screen; forgetting it lets textentry_create build a new one on next
// use.
void overlay_delete_cb(lv_event_t *) { g_overlay = nullptr; }

void textentry_create()
{
    if (g_overlay) return;
    if (!plat_edit_create()) log_print(LOG_ERROR, "textentry: no text box");
    plat_edit_set_handlers(textentry_commit, textentry_cancel);
    g_overlay = lv_obj_create(lv_scr_act());
    lv_obj_set_style_pad_all(g_overlay, 0, 0);
    lv_obj_set_style_border_width(g_overlay, 0, 0);
    lv_obj_set_style_bg_opa(g_overlay, LV_OPA_TRANSP, 0);
    lv_obj_set_size(g_overlay, lv_pct(100), lv_pct(100));
    // IGNORE_LAYOUT keeps it out of the parent's layout, CLICKABLE lets it catch touches outside
    // the box, and it starts hidden.
    lv_obj_add_flag(g_overlay, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(g_overlay, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_add_event_cb(g_overlay, overlay_click_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    lv_obj_add_event_cb(g_overlay, overlay_delete_cb, LV_EVENT_DELETE, nullptr);
}

} // namespace

void textentry_open(textentry_cb_t cb, const lv_area_t *area, lv_obj_t *obj, uint16_t id, uint16_t flags, void *user,
                    const char *text)
{
    textentry_create();
    if (!g_overlay) return;
    lv_obj_clear_flag(g_overlay, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(g_overlay);
    // With neither area nor obj, the box gets a zero area at 0,0. The coordinates are inclusive,
    // hence the +1: x1 10 and x2 109 give width 100.
    lv_area_t a{};
    if (area)
        a = *area;
    else if (obj)
        lv_obj_get_coords(obj, &a);
    plat_edit_set_password((flags & TEXTENTRY_PASSWORD) != 0);
    plat_edit_show(a.x1, a.y1, a.x2 - a.x1 + 1, a.y2 - a.y1 + 1, text ? text : "");
    // A request still pending is replaced here without its callback being run.
    g_req = {cb, obj, id, flags, user};
}

void textentry_commit(void)
{
    plat_edit_get_text(g_text, sizeof g_text);
    // Whatever a system's box lets in, a page gets one line.
    plat_edit_one_line(g_text);
    // Close before calling back, so that an entry the callback opens stays.
    request_t req = g_req;
    hide_all();
    // Delivery needs obj, which textentry_close clears, so a commit after a view switch delivers
    // nothing. An empty text is dropped unless TEXTENTRY_EMPTY_OK is set.
    if (req.cb && req.obj && (g_text[0] || (req.flags & TEXTENTRY_EMPTY_OK)))
        req.cb(req.obj, req.id, static_cast<uint8_t>(req.flags & TEXTENTRY_TAG_MASK), req.user, g_text);
    // A password stays nowhere once it has been handed over.
    if (req.flags & TEXTENTRY_PASSWORD) ui_wipe(g_text, sizeof g_text);
}

void textentry_cancel(void) { hide_all(); }

void textentry_close(void)
{
    textentry_create();
    g_req.obj = nullptr;
    g_req.id = 0;
    g_req.flags = 0;
    g_req.user = nullptr;
}

bool textentry_is_open(void) { return g_req.cb != nullptr; }

lv_obj_t *textentry_overlay(void) { return g_overlay; }
