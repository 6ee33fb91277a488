// set_scene: the first 12 scenes of the console by number and name; call,
// save and rename, export into and import from a scene file, and the
// scene-key lock. Calls and saves from the panel's scene keys share the
// progress display.
#include "views/setup/set_scene.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "shell/app.h"
#include "base/utf8.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "plat.h"
#include "protocol/proto.h"
#include "shell/scene_file.h"
#include "shell/scene_transfer.h"
#include "shell/textentry.h"
#include "base/ui.h"
#include "shell/view.h"

// Live page state. It is set by set_scene_create and cleared by set_scene_on_delete, and every
// callback checks it first.
set_scene_state_t *set_scene_state;

namespace {

namespace look {
// RGB565 colours for an idle slot, a checked or pressed slot, and that slot's border.
constexpr uint16_t slot_bg = 0x52CB, slot_on = 0x24BE, slot_on_border = pal::cyan_border;
constexpr uint16_t action_bg = 0x52CB;
} // namespace look

// The console's scene name as it holds it, shown on one line.
void show_name(lv_obj_t *label, const char *name)
{
    // Copied into a buffer of PARAM_NAME_SIZE and made one line. A null name shows as empty.
    char text[PARAM_NAME_SIZE];
    utf8_copy(text, sizeof text, name ? name : "");
    utf8_one_line(text);
    lv_label_set_text(label, text);
}

// Periods in milliseconds: call and save progress, transfer stepping, and the check for a
// handed-over import file.
constexpr uint32_t PROGRESS_TICK_MS = 100, TRANSFER_TICK_MS = 10, IMPORT_POLL_MS = 20;
// At 100 ms per tick, the first run sees ticks 0. Tick 4 comes at about 500 ms, when the overlay
// appears. Tick 49 comes at about 5000 ms, when failure is declared.
constexpr int OVERLAY_AFTER_TICK = 4, FAIL_AFTER_TICK = 49;

// The scene-key lock as last toggled here or set through set_scene_set_key_lock. It is at file
// scope, so it keeps its value while no page exists.
bool key_locked;

// ------------------------------------------------------------ messages

const lv_font_t *toast_font() { return app_font_get(24, false); }

void toast(const char *text, uint16_t colour, uint32_t ms, bool modal)
{
    ui_toast_show(i18n_get_text(text), colour, ms, toast_font(), modal);
}

// A translated text with its mark ("%d", "%s") replaced by value (never used
// as a format).
std::string filled(const char *key, const char *mark, const std::string &value)
{
    // Only the first mark is replaced, and exactly two characters are cut, so marks must be two
    // characters long. For example, "SCENE %d" with "7" becomes "SCENE 7". A translation without
    // the mark comes back unchanged.
    std::string s = i18n_get_text(key);
    size_t at = s.find(mark);
    if (at != std::string::npos) s.replace(at, 2, value);
    return s;
}

std::string with_number(const char *key, int n) { return filled(key, "%d", std::to_string(n)); }

// Export and import need the file chooser: without it they say so at once.
bool file_chooser_ready()
{
    std::string program;
    // When the chooser is not ready, program holds the name the error toast shows.
    if (plat_scene_dialog_ready(&program)) return true;
    ui_toast_show(filled("Cannot open the file chooser: %s is not installed.", "%s", program).c_str(), UI_TOAST_ERROR, 3000,
                  toast_font(), false);
    return false;
}

void overlay_show(const std::string &text, uint16_t colour)
{
    // Uses the shell's shared busy panel and label. If either is missing, nothing is shown.
    lv_obj_t *panel = ui_busy_panel(), *label = ui_busy_label();
    if (!panel || !label) return;
    lv_label_set_text(label, text.c_str());
    lv_obj_set_style_text_color(label, ui_rgb565(colour), 0);
    lv_obj_clear_flag(panel, LV_OBJ_FLAG_HIDDEN);
    // Brought to the front so it covers the page's widgets.
    lv_obj_move_foreground(panel);
}

void overlay_hide()
{
    if (lv_obj_t *panel = ui_busy_panel()) lv_obj_add_flag(panel, LV_OBJ_FLAG_HIDDEN);
}

bool overlay_hidden()
{
    lv_obj_t *panel = ui_busy_panel();
    // A missing panel counts as hidden.
    return !panel || lv_obj_has_flag(panel, LV_OBJ_FLAG_HIDDEN);
}

// ------------------------------------------------------------ call and save

struct progress_t {
    // Non-null from start_progress until success or failure. call_or_save_running reads it as the
    // one lock on calls and saves.
    lv_timer_t *timer;
    int ticks;
    bool save;
    int scene;
};
// A single progress at file scope, shared by the page's buttons and the scene keys, so key calls
// work without the page.
progress_t progress;

void progress_fail_clear_cb(void *, void *)
{
    // Runs one second after a failure to blank and hide the overlay.
    if (progress.timer) return; // a new call or save shows its own
    if (lv_obj_t *label = ui_busy_label()) lv_label_set_text(label, "");
    overlay_hide();
}

void set_scene_progress_timer_cb(lv_timer_t *t)
{
    // save picks which protocol flag is polled.
    const bool done = progress.save ? proto_status.save_done : proto_status.call_done;
    if (done) {
        lv_timer_del(t);
        progress.timer = nullptr;
        toast(progress.save ? "SAVE SUCCESS!" : "CALL SUCCESS!", UI_TOAST_OK, 1000, false);
        overlay_hide();
        return;
    }
    // The progress text is shown only over a hidden overlay, so a text already showing is not
    // replaced.
    if (progress.ticks == OVERLAY_AFTER_TICK && overlay_hidden())
        overlay_show(with_number(progress.save ? "SAVING TO SCENE %d..." : "CALLING SCENE %d...", progress.scene), pal::white);
    // Failure keeps its text up in the overlay; progress_fail_clear_cb removes it later.
    if (progress.ticks == FAIL_AFTER_TICK) {
        overlay_show(i18n_get_text(progress.save ? "SAVE FAIL!" : "CALL FAIL!"), UI_TOAST_ERROR);
        lv_timer_del(t);
        progress.timer = nullptr;
        ui_run_later(progress_fail_clear_cb, nullptr, nullptr, 1000);
        return;
    }
    ++progress.ticks;
}

void start_progress(int n, bool save)
{
    // The counters are reset and the timer is created before the request goes out, so
    // call_or_save_running is true from the first moment.
    progress.ticks = 0;
    progress.save = save;
    progress.scene = n;
    progress.timer = lv_timer_create(set_scene_progress_timer_cb, PROGRESS_TICK_MS, nullptr);
    if (save)
        proto_save_scene(static_cast<uint32_t>(n));
    else
        proto_call_scene(static_cast<uint32_t>(n));
}

// ------------------------------------------------------------ export and import

void end_export(set_scene_state_t *st)
{
    // Accepts a null timer, and always returns the export to idle so another can start.
    if (st->export_timer) lv_timer_del(st->export_timer);
    st->export_timer = nullptr;
    st->export_state = SET_SCENE_EXPORT_IDLE;
}

// Reading the scene, then the save dialog: success only once the file is
// written.
void set_scene_export_timer_cb(lv_timer_t *)
{
    // Works in two stages: reading the scene from the console, then waiting on the save dialog's
    // worker.
    set_scene_state_t *st = set_scene_state;
    if (!st) return;
    if (st->export_state == SET_SCENE_EXPORT_READING) {
        scene_transfer_result_t r = scene_transfer_step(lv_tick_get());
        // Stepped with the current tick; each run returns while the read continues.
        if (r == SCENE_TRANSFER_RUNNING) return;
        overlay_hide();
        std::string text;
        // A failed read leaves the text empty, which fails the export below.
        if (r == SCENE_TRANSFER_DONE) text = scene_file_build(&scene_xfer, st->export_scene, g_edition);
        plat_scene_export_poll(); // an old outcome is not this one's
        if (text.empty() || plat_scene_export(text.c_str()) != 0) {
            toast("EXPORT SCENE FAIL!", UI_TOAST_ERROR, 2000, false);
            end_export(st);
            return;
        }
        // Later runs poll the dialog's worker instead of the transfer.
        st->export_state = SET_SCENE_EXPORT_SAVING;
        return;
    }
    // Busy first: the worker leaves its outcome before it stops being busy.
    const bool busy = plat_scene_export_busy();
    // An outcome of 0 with the worker no longer busy means the dialog ended without writing, and
    // it is treated as a cancel.
    const int outcome = plat_scene_export_poll();
    if (outcome > 0)
        toast("EXPORT SCENE SUCCESS!", UI_TOAST_OK, 2000, false);
    else if (outcome < 0)
        toast("EXPORT SCENE FAIL!", UI_TOAST_ERROR, 2000, false);
    else if (busy)
        return;
    end_export(st); // written, failed or cancelled
}

void end_import(set_scene_state_t *st)
{
    // Also hides the overlay that set_scene_import_poll_cb showed.
    if (st->import_timer) lv_timer_del(st->import_timer);
    st->import_timer = nullptr;
    overlay_hide();
}

void set_scene_import_timer_cb(lv_timer_t *)
{
    set_scene_state_t *st = set_scene_state;
    if (!st) return;
    // An idle result counts as a failure, because the transfer stopped without finishing.
    switch (scene_transfer_step(lv_tick_get())) {
    case SCENE_TRANSFER_RUNNING:
        return;
    case SCENE_TRANSFER_DONE:
        toast("IMPORT SCENE SUCCESS!", UI_TOAST_OK, 2000, false);
        // Asks the console for the scene names again, so the imported name reaches the slot.
        proto_query_scene_names();
        break;
    case SCENE_TRANSFER_FAILED:
    case SCENE_TRANSFER_IDLE:
        toast("IMPORT SCENE FAIL!", UI_TOAST_ERROR, 2000, false);
        break;
    }
    end_import(st);
}

// Takes a file the import dialog handed over, once the transfer buffers are
// free: an export still reading keeps it waiting.
void set_scene_import_poll_cb(lv_timer_t *)
{
    set_scene_state_t *st = set_scene_state;
    // Leaves the file with the app while any transfer runs, and takes it on a later poll.
    if (!st || scene_transfer_running() != SCENE_TRANSFER_NONE) return;
    char *text = app_scene_import_take();
    if (!text) return;
    if (!st->import_scene) { // not asked for by this page
        std::free(text);
        return;
    }
    // Parsed into the shared scene_xfer buffers that the import transfer sends from.
    const scene_file_status_t status = scene_file_read(text, g_edition, &scene_xfer);
    std::free(text);
    if (status != SCENE_FILE_OK) {
        // The error toast is modal, and shorter for a file that is not a scene.
        toast(scene_file_message(status), UI_TOAST_ERROR, status == SCENE_FILE_NOT_SCENE ? 1500 : 2000, true);
        return;
    }
    // When the transfer will not start, nothing is shown, and the file is already freed.
    if (!scene_transfer_begin_import(st->import_scene, lv_tick_get())) return;
    overlay_show(with_number("IMPORT TO SCENE %d...", st->import_scene), pal::white);
    st->import_timer = lv_timer_create(set_scene_import_timer_cb, TRANSFER_TICK_MS, nullptr);
}

// ------------------------------------------------------------ buttons

int selected_scene(const set_scene_state_t *st)
{
    // Returns the 1-based number of the first checked slot, or 0 when none is checked.
    for (int s = 0; s < SET_SCENE_SLOTS; ++s)
        if (lv_obj_has_state(st->slots[s], LV_STATE_CHECKED)) return s + 1;
    return 0;
}

bool call_or_save_running() { return progress.timer != nullptr; }

void set_lock_checked(set_scene_state_t *st)
{
    // Makes the lock button's checked state follow key_locked.
    if (key_locked)
        lv_obj_add_state(st->lock, LV_STATE_CHECKED);
    else
        lv_obj_clear_state(st->lock, LV_STATE_CHECKED);
}

// Hands the text-entry tag to set_scene_rename_apply as the scene number.
void rename_cb(lv_obj_t *, uint16_t, uint8_t tag, void *, const char *text) { set_scene_rename_apply(tag, text); }

void start_export(set_scene_state_t *st, int n)
{
    // Refused without a message while an export is active or when the transfer will not begin.
    if (st->export_state != SET_SCENE_EXPORT_IDLE || !scene_transfer_begin_export(static_cast<uint8_t>(n), lv_tick_get())) return;
    st->export_state = SET_SCENE_EXPORT_READING;
    st->export_scene = static_cast<uint8_t>(n);
    st->export_timer = lv_timer_create(set_scene_export_timer_cb, TRANSFER_TICK_MS, nullptr);
    overlay_show(with_number("EXPORT FROM SCENE %d...", n), pal::white);
}

void set_scene_btn_cb(lv_event_t *e)
{
    set_scene_state_t *st = set_scene_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_target(e);
    if (b == st->lock) {
        // Toggles the cached lock and the button first, then sends the new setting without waiting
        // for a reply.
        key_locked = !key_locked;
        set_lock_checked(st);
        proto_config_set(key_locked ? "CMD=SCENEKEYLOCK\nSCENEKEYLOCK=ON" : "CMD=SCENEKEYLOCK\nSCENEKEYLOCK=OFF");
        return;
    }
    // Every button other than the lock needs a selected slot.
    const int n = selected_scene(st);
    if (!n) {
        toast("Please select a scene!", UI_TOAST_HINT, 1500, false);
        return;
    }
    if (b == st->rename) {
        // Renaming is ignored while a call or save is running.
        if (call_or_save_running()) return;
        // The box is one line high: the name as its slot shows it.
        char text[PARAM_NAME_SIZE];
        utf8_copy(text, sizeof text, param_scene_name(n));
        utf8_one_line(text);
        // Opens over the slot's name box with the current name. The tag carries the scene number
        // for rename_cb.
        textentry_open(rename_cb, nullptr, st->name_boxes[n - 1], 0, static_cast<uint16_t>(0xC000 | n), nullptr, text);
    } else if (b == st->call || b == st->save) {
        // A second press while a call or save runs is ignored.
        if (!call_or_save_running()) start_progress(n, b == st->save);
    } else if ((b == st->import || b == st->export_) && !file_chooser_ready()) {
        return;
    } else if (b == st->import) {
        // Records the target scene and clears any earlier handed file before the dialog opens.
        st->import_scene = static_cast<uint8_t>(n);
        app_scene_import_set(nullptr);
        plat_scene_import();
    } else if (b == st->export_) {
        start_export(st, n);
    }
}

// ------------------------------------------------------------ page

void set_scene_on_delete(lv_event_t *e)
{
    // Cancels a running export or import, then deletes every timer, including the shared progress
    // timer that key calls also use.
    auto *st = static_cast<set_scene_state_t *>(lv_event_get_user_data(e));
    if (set_scene_state == st) set_scene_state = nullptr;
    if (st->export_timer || st->import_timer) {
        scene_transfer_cancel();
        overlay_hide();
    }
    for (lv_timer_t *t : {st->export_timer, st->import_timer, st->import_poll, progress.timer})
        if (t) lv_timer_del(t);
    progress.timer = nullptr; // the page is kept for the program's run; only its end deletes it
    ui_btngroup_free(st->group);
    delete st;
}

// Builds one slot row: a number label, then a box with a scrolling name label. Slot s stands for
// scene s + 1, and its widgets are stored at index s.
lv_obj_t *make_slot(set_scene_state_t *st, lv_obj_t *list, int s)
{
    lv_obj_t *b = lv_obj_create(list);
    lv_obj_set_width(b, lv_pct(100));
    lv_obj_set_flex_grow(b, 1);
    lv_obj_set_style_bg_color(b, ui_rgb565(look::slot_bg), 0);
    lv_obj_set_style_bg_opa(b, LV_OPA_COVER, 0);
    lv_obj_set_style_radius(b, 4, 0);
    lv_obj_set_style_border_width(b, 1, 0);
    lv_obj_set_style_pad_ver(b, 0, 0);
    lv_obj_set_style_pad_hor(b, 4, 0);
    // Checked and pressed slots share the highlighted fill and border.
    for (lv_style_selector_t sel : {LV_STATE_CHECKED, LV_STATE_PRESSED}) {
        lv_obj_set_style_bg_color(b, ui_rgb565(look::slot_on), sel);
        lv_obj_set_style_border_color(b, ui_rgb565(look::slot_on_border), sel);
        lv_obj_set_style_border_opa(b, LV_OPA_COVER, sel);
    }
    ui_style_flex(b, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_add_flag(b, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    st->numbers[s] = lv_label_create(b);
    look_white_text(st->numbers[s]);
    lv_label_set_text_fmt(st->numbers[s], "%d)", s + 1);
    lv_obj_t *box = lv_obj_create(b);
    look_holder(box);
    lv_obj_set_height(box, LV_SIZE_CONTENT);
    lv_obj_set_flex_grow(box, 1);
    st->name_boxes[s] = box;
    st->names[s] = lv_label_create(box);
    look_white_text(st->names[s]);
    // A long name scrolls in its box, as names do elsewhere.
    lv_obj_set_width(st->names[s], lv_pct(100));
    lv_label_set_long_mode(st->names[s], LV_LABEL_LONG_SCROLL_CIRCULAR);
    lv_obj_align(st->names[s], LV_ALIGN_LEFT_MID, 0, 0);
    lv_label_set_text(st->names[s], "");
    return b;
}

lv_obj_t *make_action(lv_obj_t *column, const char *text)
{
    lv_obj_t *b = flatbutton_create(column);
    lv_obj_set_size(b, lv_pct(100), 64);
    lv_obj_set_style_bg_color(b, ui_rgb565(look::action_bg), 0);
    lv_obj_set_style_border_width(b, 0, 0);
    lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
    button_set_text(b, i18n_get_text(text));
    // Buttons react to short clicks only.
    lv_obj_add_event_cb(b, set_scene_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    return b;
}

void set_scene_create(lv_obj_t *obj, view_id_t)
{
    // Built without exceptions; if the allocation fails, no page is built.
    auto *st = new (std::nothrow) set_scene_state_t{};
    if (!st) return;
    st->root = obj;
    set_scene_state = st;
    lv_obj_add_event_cb(obj, set_scene_on_delete, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 24, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    // Static because LVGL keeps a pointer to grid descriptors.
    static const lv_coord_t k_cols[] = {LV_GRID_CONTENT, LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t k_rows[] = {LV_GRID_CONTENT, LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    lv_obj_t *grid = lv_obj_create(obj);
    look_holder(grid);
    lv_obj_set_size(grid, lv_pct(65), lv_pct(100));
    lv_obj_center(grid);
    lv_obj_set_grid_dsc_array(grid, k_cols, k_rows);
    lv_obj_set_style_pad_row(grid, 2, 0);
    lv_obj_set_style_pad_column(grid, 24, 0);
    lv_obj_clear_flag(grid, LV_OBJ_FLAG_SCROLLABLE);

    st->title = lv_label_create(grid);
    look_white_text(st->title);
    lv_label_set_text(st->title, i18n_get_text("Local Scene"));
    lv_obj_set_grid_cell(st->title, LV_GRID_ALIGN_START, 0, 1, LV_GRID_ALIGN_CENTER, 0, 1);

    lv_obj_t *list = look_box(grid, lv_pct(75), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_row(list, 3, 0);
    lv_obj_set_grid_cell(list, LV_GRID_ALIGN_START, 0, 1, LV_GRID_ALIGN_STRETCH, 1, 1);
    // Slots are created in order, so slot s shows scene s + 1.
    for (int s = 0; s < SET_SCENE_SLOTS; ++s) st->slots[s] = make_slot(st, list, s);

    lv_obj_t *column = look_box(grid, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_row(column, 8, 0);
    lv_obj_set_grid_cell(column, LV_GRID_ALIGN_STRETCH, 1, 1, LV_GRID_ALIGN_STRETCH, 1, 1);
    st->rename = make_action(column, "RENAME");
    st->call = make_action(column, "CALL");
    st->save = make_action(column, "SAVE");
    st->import = make_action(column, "IMPORT");
    st->export_ = make_action(column, "EXPORT");
    st->lock = make_action(column, "LOCK MIX1-6");
    flatbutton_set_scheme(st->lock, 1);
    lv_obj_set_style_bg_color(st->lock, ui_rgb565(look::action_bg), 0);
    // The lock button is created for every edition but hidden when the edition has no key lock
    // button.
    if (!g_edition.scene_key_lock_button) lv_obj_add_flag(st->lock, LV_OBJ_FLAG_HIDDEN);

    // ui_btngroup_select works on this group, and selected_scene then finds the chosen slot by its
    // checked state.
    st->group = ui_btngroup_create(st->slots, SET_SCENE_SLOTS);
}

void set_scene_on_enter(lv_obj_t *)
{
    set_scene_state_t *st = set_scene_state;
    if (!st) return;
    // Shows the cached lock at once and asks the console for the lock and the current scene.
    set_lock_checked(st);
    proto_config_get("CMD=SCENEKEYLOCK\nSCENEKEYLOCK=\n");
    proto_query_param(g_edition.current_scene_id);
    const uint16_t current = param_get(g_edition.current_scene_id);
    // Selects from the stored value now. A later answer arrives through
    // set_scene_on_param_changed. Scenes without a slot select nothing.
    if (current >= 1 && current <= SET_SCENE_SLOTS && st->group) ui_btngroup_select(st->group, st->slots[current - 1]);
    for (int s = 0; s < SET_SCENE_SLOTS; ++s) show_name(st->names[s], param_scene_name(s + 1));
    // Import files are looked for only while the page is shown.
    if (!st->import_poll) st->import_poll = lv_timer_create(set_scene_import_poll_cb, IMPORT_POLL_MS, nullptr);
}

void set_scene_on_leave(lv_obj_t *)
{
    set_scene_state_t *st = set_scene_state;
    // After leaving, no handed file is taken until the page is entered again.
    if (!st || !st->import_poll) return;
    lv_timer_del(st->import_poll);
    st->import_poll = nullptr;
}

void set_scene_on_param_changed(lv_obj_t *, uint16_t id, uint16_t value, uint8_t)
{
    set_scene_state_t *st = set_scene_state;
    // Only current-scene changes with a slot move the selection.
    if (!st || id != g_edition.current_scene_id || value < 1 || value > SET_SCENE_SLOTS || !st->group) return;
    ui_btngroup_select(st->group, st->slots[value - 1]);
}

void set_scene_on_scene_name(lv_obj_t *, uint8_t n, const char *text)
{
    set_scene_state_t *st = set_scene_state;
    if (!st || n < 1 || n > SET_SCENE_SLOTS) return;
    show_name(st->names[n - 1], text);
}

bool key_call(int index, bool save)
{
    // The index is 0-based and may reach any of PARAM_SCENES, including scenes without a slot.
    if (index < 0 || index >= PARAM_SCENES) return false;
    // Refused while this side's progress runs or the protocol already has the same kind of request
    // pending.
    if (call_or_save_running() || (save ? proto_scene_save_pending() : proto_scene_call_pending())) return false;
    set_scene_state_t *st = set_scene_state;
    // The slot is selected only when the scene has one, and the page must exist.
    if (st && st->group && index >= 0 && index < SET_SCENE_SLOTS) ui_btngroup_select(st->group, st->slots[index]);
    start_progress(index + 1, save);
    return true;
}

} // namespace

void set_scene_rename_apply(int n, const char *text)
{
    // Only scenes with a slot can be renamed here.
    if (n < 1 || n > SET_SCENE_SLOTS || !text) return;
    param_set_scene_name(n, text);
    // Shows the name read back from the store, so the slot shows what the store kept.
    if (set_scene_state) show_name(set_scene_state->names[n - 1], param_scene_name(n));
}

void set_scene_set_key_lock(bool locked)
{
    // Updates the cache, and the lock button if the page exists.
    key_locked = locked;
    if (set_scene_state) set_lock_checked(set_scene_state);
}

bool set_scene_key_locked() { return key_locked; }

bool set_scene_key_recall(int index) { return key_call(index, false); }

// Returns false when the save was refused.
bool set_scene_key_save(int index) { return key_call(index, true); }

// The view table: this page has no select, key or step handling.
const view_desc_t set_scene_view = {
    .id = VIEW_SET_SCENE,
    .name = "set_scene",
    .create = set_scene_create,
    .on_leave = set_scene_on_leave,
    .on_enter = set_scene_on_enter,
    .on_select = ui_noop,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .reserved = ui_noop,
    .on_param_changed = set_scene_on_param_changed,
    .on_scene_name = set_scene_on_scene_name,
};
