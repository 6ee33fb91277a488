// The headphone-level popup: the level as text in the middle of the screen,
// for two seconds after the last change or for as long as it is pinned.
#include "views/dialogs/phones_popup.h"

#include "shell/app.h"
#include "base/i18n.h"
#include "protocol/pdesc.h"
#include "base/ui.h"
#include "shell/view.h"
#include "widgets/widget.h"

namespace {

// The popup hides this long after the last unpinned show.
constexpr uint32_t k_hide_ms = 2000;
constexpr uint16_t k_box_bg = 0x2104;

// Null before the first show and again after delete_cb, when the screen under the popup has been
// deleted.
lv_obj_t *g_popup, *g_label;
// While pinned, show starts no timer, so the popup stays up until it is hidden or unpinned.
bool g_pinned;
lv_timer_t *g_timer;

void drop_timer()
{
    if (g_timer) lv_timer_del(g_timer);
    g_timer = nullptr;
}

// Deletes its own timer on the first firing, so each countdown hides the popup once.
void timer_cb(lv_timer_t *)
{
    drop_timer();
    if (g_popup) lv_obj_add_flag(g_popup, LV_OBJ_FLAG_HIDDEN);
    g_pinned = false;
}

// The popup goes with the screen it hangs on; forget it then.
void delete_cb(lv_event_t *)
{
    drop_timer();
    g_popup = g_label = nullptr;
    g_pinned = false;
}

void create()
{
    // Hangs on the current view's root when there is one, otherwise on the active screen.
    lv_obj_t *parent = view_root() ? view_root() : lv_scr_act();
    g_popup = lv_obj_create(parent);
    ui_style_box(g_popup, LV_SIZE_CONTENT, LV_SIZE_CONTENT, 16, LV_OPA_COVER, k_box_bg, 12, 1);
    lv_obj_add_flag(g_popup, LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_clear_flag(g_popup, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_center(g_popup);
    g_label = lv_label_create(g_popup);
    lv_obj_set_style_text_font(g_label, app_font_get(32, false), 0);
    lv_obj_set_style_text_color(g_label, lv_palette_main(LV_PALETTE_ORANGE), 0);
    lv_obj_center(g_label);
    lv_obj_add_event_cb(g_popup, delete_cb, LV_EVENT_DELETE, nullptr);
}

} // namespace

void phones_popup_show()
{
    char tb[PDESC_TEXT_SIZE];
    if (!g_popup) create();
    if (!g_popup) return;
    lv_obj_clear_flag(g_popup, LV_OBJ_FLAG_HIDDEN);
    lv_obj_move_foreground(g_popup);
    // The text is rebuilt from the monitor parameter on every show, so each level change updates
    // it.
    lv_label_set_text_fmt(g_label, i18n_get_text("Phone: %s"), param_format_to(pdesc_numbering().monitor_id, tb, sizeof tb));
    if (g_pinned) return;
    // Restarting the existing timer means a run of changes keeps the popup up until 2 s after the
    // last of them.
    if (g_timer)
        lv_timer_reset(g_timer);
    else
        g_timer = lv_timer_create(timer_cb, k_hide_ms, nullptr);
}

// Drops any running timer in both directions; unpinning leaves the popup visible with no timer
// until the next show or hide.
void phones_popup_set_pinned(bool on)
{
    g_pinned = on;
    drop_timer();
}

bool phones_popup_pinned() { return g_pinned; }

void phones_popup_hide()
{
    drop_timer();
    if (!g_popup) return;
    lv_obj_add_flag(g_popup, LV_OBJ_FLAG_HIDDEN);
    g_pinned = false;
}

lv_obj_t *phones_popup_obj() { return g_popup; }
lv_obj_t *phones_popup_label() { return g_label; }
