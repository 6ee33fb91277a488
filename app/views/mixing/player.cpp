// player: the media player and recorder page. The USB disk's folder tree
// comes from the media link's scanner file by file and is cached in
// "playlist.json", so that the same disk need not be walked again.
#include "views/mixing/player.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/disc.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "base/log.h"
#include "widgets/listbox.h"
#include "widgets/looks.h"
#include "protocol/media.h"
#include "widgets/palette.h"
#include "plat.h"
#include "views/mixing/playlist.h"
#include "resdisk.h"
#include "protocol/panel.h"
#include "views/mixing/nav.h"
#include "base/ui.h"
#include "base/utf8.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Runs the media page: a source dropdown above a page stack of five panels, with the player
// panel's folder and file lists filled by the media link's scan. Device callbacks reach the page
// through player_state, which is null while no page exists; flags such as g_owner and
// g_scan_blocked persist without one. A play-status report with songs starts either a full scan or
// a verification scan that compares the first files with the tree loaded from the cache file; on a
// match the cached tree is shown, otherwise the scan completes and its tree is saved. List items
// own their folder records.
player_state_t *player_state;

namespace {

namespace look {
constexpr uint16_t pressed = 0x0396; // buttons while pressed
constexpr uint16_t bar_bg = pal::strip_selected;
constexpr uint16_t notice_bg = pal::button_bottom;
constexpr uint16_t badge_bg = pal::navbar_bg;
constexpr uint16_t transport_pressed = 0x2DBE;
constexpr uint16_t connected = pal::online;
} // namespace look

// Times in ms: OWN_MS renews ownership, SPIN_MS is one spinner frame, BROWSE_MS is how long a
// touched list holds before jumping back to the playing file, PLAY_MS is the tap debounce before
// playing, and LOCAL_SOURCE_MS is how long a local source choice overrides the device's report.
constexpr uint32_t OWN_MS = 1000, SPIN_MS = 80, BROWSE_MS = 10000, PLAY_MS = 1000, LOCAL_SOURCE_MS = 3000;
// Angle step in tenths of a degree, as LVGL images take it: 15° per 80 ms frame, a full turn of
// 3600 in 24 frames, about 1.9 s.
constexpr int32_t SPIN_STEP = 150;
// Files that must match the cache, in scan order, before it is shown.
constexpr uint32_t VERIFY_FILES = 8;

// The low byte of a row type is the source; digital rows add the sub-input in the high byte, so
// 0x20A is digital sub-input 2 and 0x00A is sub-input 0.
enum : int { TYPE_PLAYER = 2, TYPE_RECORDER = 5, TYPE_BT = 6, TYPE_USB_AUDIO = 9, TYPE_DIGITAL = 10 };

// Two digital inputs, named and ordered by edition.
bool optical_first() { return g_edition.optical_first; }
int optical_type() { return optical_first() ? 0x20A : 0x00A; }
int coax_type() { return optical_first() ? 0x00A : 0x20A; }

// Table for editions with the optical input first, five rows; optical 0x20A and coax 0x00A match
// what optical_type and coax_type return there.
player_source_t g_sources_a[] = {
    {.label = "Player", .type = TYPE_PLAYER, .panel = nullptr}, {.label = "Recorder", .type = TYPE_RECORDER, .panel = nullptr},
    {.label = "Bluetooth", .type = TYPE_BT, .panel = nullptr},  {.label = "Optical", .type = 0x20A, .panel = nullptr},
    {.label = "Coax", .type = 0x00A, .panel = nullptr},
};
// Table for the other editions: there is no optical row, and coax is 0x20A, as coax_type then
// returns.
player_source_t g_sources_b[] = {
    {.label = "Player", .type = TYPE_PLAYER, .panel = nullptr},
    {.label = "Recorder", .type = TYPE_RECORDER, .panel = nullptr},
    {.label = "Bluetooth", .type = TYPE_BT, .panel = nullptr},
    {.label = "Coax", .type = 0x20A, .panel = nullptr},
};

std::string g_cache_path = "playlist.json";

// Program-wide, also without a page.
bool g_scan_blocked, g_disk_present, g_recording, g_owner;
lv_timer_t *g_own_timer;
// Set when the user picks a source here; sync_source leaves the dropdown alone for LOCAL_SOURCE_MS
// afterwards.
bool g_local_change;
uint32_t g_local_tick;
// The last play-time values, used to advance the minute locally when the seconds wrap.
uint8_t g_prev_minutes, g_prev_seconds;

// First row of the edition's table with exactly this type, or null.
player_source_t *row_of_type(int type)
{
    int n = 0;
    player_source_t *rows = player_sources(&n);
    for (int i = 0; i < n; ++i)
        if (rows[i].type == type) return &rows[i];
    return nullptr;
}

const char *source_display_name(int type)
{
    switch (type) {
    case TYPE_PLAYER:
        return i18n_get_text("Player");
    case TYPE_RECORDER:
        return i18n_get_text("Recorder");
    case TYPE_BT:
        return i18n_get_text("Bluetooth");
    case TYPE_USB_AUDIO:
        return i18n_get_text("USB Audio");
    default:
        break;
    }
    if (type == optical_type()) return i18n_get_text("Optical");
    if (type == coax_type()) return i18n_get_text("Coax");
    return "undef";
}

void note_local_change()
{
    g_local_change = true;
    g_local_tick = lv_tick_get();
}

// Selects a row in the dropdown and shows its panel.
void show_row(player_state_t *st, player_source_t *row)
{
    int n = 0;
    player_source_t *rows = player_sources(&n);
    // The dropdown index is the row's offset in the table, so row must point into the table that
    // player_sources returns.
    lv_dropdown_set_selected(st->dropdown, static_cast<uint16_t>(row - rows));
    if (row->panel) ui_pagestack_show(st->stack, row->panel);
}

bool request_source(int type)
{
    // Digital types fall to default and return false; callers select them through
    // media_select_digital_in.
    switch (type & 0xFF) {
    case TYPE_PLAYER:
        media_select_player();
        return true;
    case TYPE_RECORDER:
        media_select_recorder();
        return true;
    case TYPE_BT:
        media_select_bluetooth();
        return true;
    case TYPE_USB_AUDIO:
        media_select_usb_audio();
        return true;
    default:
        return false;
    }
}

void set_label(lv_obj_t *label, const char *fmt, int a)
{
    if (label) lv_label_set_text_fmt(label, fmt, a);
}

void set_time(lv_obj_t *label, int minutes, int seconds)
{
    if (label) lv_label_set_text_fmt(label, "%02d:%02d", minutes, seconds);
}

// ---- folder lists ----

playlist_folder_t *folder_of(lv_obj_t *list, int32_t i)
{
    listbox_item_t *it = listbox_item(list, i);
    // Each folder item's user pointer is the playlist_folder_t it owns.
    return it ? static_cast<playlist_folder_t *>(it->user) : nullptr;
}

void free_folders(lv_obj_t *list)
{
    if (!list) return;
    // Deletes each item's folder before clearing, as the items own them.
    for (int32_t i = 0; i < listbox_count(list); ++i) delete folder_of(list, i);
    listbox_clear(list);
}

void set_second(lv_obj_t *list, int32_t i, size_t files)
{
    // Shows the file count beside the name, for example "(12)".
    if (listbox_item_t *it = listbox_item(list, i)) std::snprintf(it->second, sizeof it->second, "(%zu)", files);
}

// Takes the folder; false (and the folder freed) when the list is full.
bool add_folder(lv_obj_t *list, playlist_folder_t *folder)
{
    const int32_t i = listbox_add(list, -1, folder->name, folder);
    // A negative index means the item was not added.
    if (i < 0) {
        delete folder;
        return false;
    }
    set_second(list, i, folder->files.size());
    return true;
}

void free_cached(player_state_t *st)
{
    free_folders(st->cached);
    st->cached_count = 0;
    // Dropping the cache also ends any verification against it.
    st->verifying = false;
}

void swap_lists(player_state_t *st)
{
    lv_obj_t *t = st->folders;
    st->folders = st->cached;
    st->cached = t;
    // Only the new cached list is hidden; callers show the new folders list themselves.
    lv_obj_add_flag(st->cached, LV_OBJ_FLAG_HIDDEN);
}

void add_file_entry(lv_obj_t *files, int32_t n, const playlist_file_t &f)
{
    char text[sizeof(listbox_item_t::text)];
    char full[16 + PLAYLIST_FILE_NAME_MAX + 1];
    // Items read "n.name", for example "3.intro.mp3", copied into the item's text size by
    // utf8_copy; the file id rides in the user pointer for file_tap_cb.
    std::snprintf(full, sizeof full, "%d.%s", static_cast<int>(n), f.name);
    utf8_copy(text, sizeof text, full);
    listbox_add(files, -1, text, reinterpret_cast<void *>(static_cast<uintptr_t>(f.id)));
}

void show_folder_list(player_state_t *st)
{
    lv_obj_add_flag(st->files, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(st->folders, LV_OBJ_FLAG_HIDDEN);
    lv_label_set_text(st->path, "/");
}

void show_file_list(player_state_t *st)
{
    lv_obj_add_flag(st->folders, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(st->files, LV_OBJ_FLAG_HIDDEN);
    const playlist_folder_t *f = folder_of(st->folders, listbox_selected(st->folders));
    lv_label_set_text(st->path, f ? f->name : "");
}

void fill_files(player_state_t *st)
{
    // Rebuilds the file list from the selected folder, numbered from 1; with no selection nothing
    // changes.
    const playlist_folder_t *f = folder_of(st->folders, listbox_selected(st->folders));
    if (!f) return;
    listbox_clear(st->files);
    int32_t playing = -1;
    for (size_t j = 0; j < f->files.size(); ++j) {
        add_file_entry(st->files, static_cast<int32_t>(j + 1), f->files[j]);
        // A playing_id of 0 matches no file, so nothing is selected then.
        if (st->playing_id && f->files[j].id == st->playing_id) playing = static_cast<int32_t>(j);
    }
    if (playing >= 0) {
        listbox_select(st->files, playing);
        listbox_scroll_to(st->files, playing);
    }
    show_file_list(st);
}

void select_playing(player_state_t *st)
{
    // Finds the folder holding the playing file; when it is the selected folder the file list is
    // refilled only if empty, otherwise that folder is selected and refilled. With no match
    // nothing changes.
    const int32_t n = listbox_count(st->folders);
    for (int32_t i = 0; i < n; ++i) {
        const playlist_folder_t *f = folder_of(st->folders, i);
        if (!f) continue;
        for (size_t j = 0; j < f->files.size(); ++j) {
            if (f->files[j].id != st->playing_id) continue;
            if (i == listbox_selected(st->folders)) {
                if (listbox_count(st->files) == 0) fill_files(st);
                listbox_select(st->files, static_cast<int32_t>(j));
            } else {
                listbox_select(st->folders, i);
                fill_files(st);
                lv_label_set_text(st->path, f->name);
            }
            if (lv_obj_has_flag(st->files, LV_OBJ_FLAG_HIDDEN)) show_file_list(st);
            listbox_scroll_to(st->files, static_cast<int32_t>(j));
            return;
        }
    }
}

void reset_view(player_state_t *st)
{
    free_folders(st->folders);
    listbox_clear(st->files);
    show_folder_list(st);
    lv_label_set_text(st->found, "0");
    lv_label_set_text(st->total, "0");
    lv_label_set_text(st->current, "0");
    lv_label_set_text(st->songs, "0");
    set_time(st->elapsed, 0, 0);
    set_time(st->total_time, 0, 0);
    lv_bar_set_value(st->progress, 0, LV_ANIM_OFF);
}

// ---- timers ----

void spin_cb(lv_timer_t *t)
{
    auto *st = static_cast<player_state_t *>(t->user_data);
    // Wraps at 3600 tenths of a degree, one full turn.
    st->angle = (st->angle + SPIN_STEP) % 3600;
    lv_img_set_angle(st->refresh_img, static_cast<int16_t>(st->angle));
}

void scan_spinner(player_state_t *st, bool show)
{
    if (show) {
        lv_obj_clear_flag(st->counters, LV_OBJ_FLAG_HIDDEN);
        if (!st->spin_timer) st->spin_timer = lv_timer_create(spin_cb, SPIN_MS, st);
        return;
    }
    lv_obj_add_flag(st->counters, LV_OBJ_FLAG_HIDDEN);
    if (st->spin_timer) lv_timer_del(st->spin_timer);
    st->spin_timer = nullptr;
    st->angle = 1;
    lv_img_set_angle(st->refresh_img, 1);
}

void browse_cb(lv_timer_t *t)
{
    auto *st = static_cast<player_state_t *>(t->user_data);
    // One-shot: the timer deletes itself, then the lists jump back to the playing file now that
    // browsing has ended.
    lv_timer_del(t);
    st->browse_timer = nullptr;
    st->browsing = false;
    select_playing(st);
}

void mark_browsing(player_state_t *st)
{
    st->browsing = true;
    // Each touch restarts the 10 s window rather than adding a second timer.
    if (st->browse_timer)
        lv_timer_reset(st->browse_timer);
    else
        st->browse_timer = lv_timer_create(browse_cb, BROWSE_MS, st);
}

void play_cb(lv_timer_t *t)
{
    auto *st = static_cast<player_state_t *>(t->user_data);
    // One-shot; it plays pending_id, the file of the latest tap.
    lv_timer_del(t);
    st->play_timer = nullptr;
    media_play_file(st->pending_id);
}

void own_cb(lv_timer_t *)
{
    // Every OWN_MS the claim is renewed while the player page is shown or a scan runs; otherwise
    // the timer ends and the claim is released.
    if (surface_on_player() || media_scan_running()) {
        media_owner_claim(true);
        return;
    }
    lv_timer_del(g_own_timer);
    g_own_timer = nullptr;
    media_owner_claim(false);
}

void show_notice(player_state_t *st)
{
    lv_obj_clear_flag(st->notice, LV_OBJ_FLAG_HIDDEN);
    // The notice ignores layout, so bringing it to the front makes it cover the page's other
    // children.
    lv_obj_move_foreground(st->notice);
}

// ---- the cache ----

void load_cache(player_state_t *st)
{
    std::string text;
    // An rc of -2 is logged as size -1; any empty text leaves no cache and cached_count at 0.
    const int rc = plat_read_whole(g_cache_path.c_str(), PLAYLIST_TEXT_MAX, &text);
    log_print(LOG_INFO, "play list file size: %d", rc == -2 ? -1 : static_cast<int>(text.size()));
    st->cached_count = 0;
    if (text.empty()) return;
    log_print(LOG_INFO, "parsing play list file...");
    const uint32_t t0 = lv_tick_get();
    std::vector<playlist_folder_t> folders;
    // A failed parse only logs; whatever folders the parser returned are still loaded below.
    if (!playlist_parse(text.data(), text.size(), &folders)) log_print(LOG_WARN, "play list file damaged, a scan rebuilds it");
    for (auto &f : folders) {
        auto *copy = new (std::nothrow) playlist_folder_t(std::move(f));
        // An allocation failure stops loading and keeps the folders added so far.
        if (!copy) break;
        const size_t n = copy->files.size();
        // Counts only the files of folders the list accepted.
        if (add_folder(st->cached, copy)) st->cached_count += static_cast<uint32_t>(n);
    }
    log_print(LOG_INFO, "parse play list file finished!  elapsed time: %ums", static_cast<unsigned>(lv_tick_get() - t0));
}

void save_cache(player_state_t *st)
{
    log_print(LOG_INFO, "saving play list...");
    std::vector<const playlist_folder_t *> folders;
    // Saves the shown tree in list order, skipping items without a folder.
    for (int32_t i = 0; i < listbox_count(st->folders); ++i)
        if (const playlist_folder_t *f = folder_of(st->folders, i)) folders.push_back(f);
    const std::string text = playlist_print(folders);
    // Empty text is not written; that case and a failed write only log.
    if (text.empty() || plat_write_whole(g_cache_path.c_str(), text.data(), text.size()) != 0)
        log_print(LOG_WARN, "play list not saved");
    else
        log_print(LOG_INFO, "save play list finish!");
}

void start_scan(player_state_t *st)
{
    // Blocks further scans until player_on_scan_done reopens them; rescan is cleared because this
    // scan answers it.
    g_scan_blocked = true;
    st->rescan = false;
    reset_view(st);
    media_scan_start();
    scan_spinner(st, true);
}

// The cached tree replaces the shown one.
void restore_cache(player_state_t *st)
{
    free_folders(st->folders);
    listbox_clear(st->files);
    swap_lists(st);
    show_folder_list(st);
    mark_browsing(st);
    // A playing_id of 0 with force_reselect makes the next play-time report select the playing
    // file in the restored tree.
    st->playing_id = 0;
    st->force_reselect = true;
    media_send_fs_op5();
}

// The i-th file of the cached tree in scan order.
const playlist_file_t *cached_file(player_state_t *st, uint32_t i, const char **folder)
{
    // Walks the folders in order, subtracting each one's size: with folders of 3 and 5 files, i =
    // 4 gives the second folder's file 1.
    for (int32_t k = 0; k < listbox_count(st->cached); ++k) {
        const playlist_folder_t *f = folder_of(st->cached, k);
        if (!f) continue;
        if (i < f->files.size()) {
            *folder = f->name;
            return &f->files[i];
        }
        i -= static_cast<uint32_t>(f->files.size());
    }
    return nullptr;
}

// ---- events ----

void transport(player_state_t *st, lv_obj_t *target)
{
    // Every control here is ignored while another client owns the player.
    if (!g_owner) return;
    if (target == st->refresh) {
        // Refresh does nothing during a scan; otherwise it clears the view and the cache and sets
        // rescan, so the next play-status report starts a full scan.
        if (media_scan_running()) return;
        reset_view(st);
        free_cached(st);
        st->rescan = true;
    } else if (target == st->buttons[PLAYER_BACK]) {
        show_folder_list(st);
        listbox_scroll_to(st->folders, listbox_selected(st->folders));
        mark_browsing(st);
    } else if (target == st->buttons[PLAYER_PG_UP] || target == st->buttons[PLAYER_PG_DN]) {
        // Paging acts on whichever list is shown.
        lv_obj_t *list = lv_obj_has_flag(st->files, LV_OBJ_FLAG_HIDDEN) ? st->folders : st->files;
        if (target == st->buttons[PLAYER_PG_UP])
            listbox_page_up(list);
        else
            listbox_page_down(list);
        mark_browsing(st);
    } else if (target == st->buttons[PLAYER_REPEAT]) {
        media_toggle_repeat();
    } else if (target == st->prev || target == st->bt_prev) {
        media_prev_track();
    } else if (target == st->next || target == st->bt_next) {
        media_next_track();
    } else if (target == st->play) {
        // Play toggles by the state last reported to player_on_play_state.
        if (st->playing)
            media_pause();
        else
            media_play();
    } else if (target == st->rec_button) {
        media_record_start();
    } else if (target == st->bt_play) {
        media_bt_play_pause();
    }
}

void transport_cb(lv_event_t *e)
{
    auto *st = static_cast<player_state_t *>(lv_event_get_user_data(e));
    transport(st, lv_event_get_current_target(e));
}

void list_press_cb(lv_event_t *e) { mark_browsing(static_cast<player_state_t *>(lv_event_get_user_data(e))); }

void folder_tap_cb(lv_obj_t *, int32_t, listbox_item_t *)
{
    // Acts on the live page state; nothing happens without one.
    if (player_state) fill_files(player_state);
}

void file_tap_cb(lv_obj_t *, int32_t, listbox_item_t *item)
{
    player_state_t *st = player_state;
    if (!st || !item) return;
    st->pending_id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(item->user));
    // Taps within PLAY_MS restart the timer, so only the last tapped file plays, 1 s after that
    // tap: taps at 0 and 0.6 s play the second file at 1.6 s.
    if (st->play_timer)
        lv_timer_reset(st->play_timer);
    else
        st->play_timer = lv_timer_create(play_cb, PLAY_MS, st);
}

void source_cb(lv_event_t *e)
{
    auto *st = static_cast<player_state_t *>(lv_event_get_user_data(e));
    int n = 0;
    player_source_t *rows = player_sources(&n);
    const int i = lv_dropdown_get_selected(st->dropdown);
    // An out-of-range index changes nothing.
    if (i < 0 || i >= n) return;
    player_source_t &row = rows[i];
    // Digital rows select the sub-input from the high byte; other types that request_source cannot
    // select end here, without changing the panel or marking a local change.
    if ((row.type & 0xFF) == TYPE_DIGITAL)
        media_select_digital_in(row.type >> 8 & 0xFF);
    else if (!request_source(row.type))
        return;
    if (row.panel) ui_pagestack_show(st->stack, row.panel);
    note_local_change();
}

void sync_source(player_state_t *st)
{
    // Within LOCAL_SOURCE_MS of a local choice the device's source is not shown, so an older
    // report does not undo the user's pick.
    if (g_local_change && lv_tick_get() - g_local_tick < LOCAL_SOURCE_MS) return;
    g_local_change = false;
    const int source = media_get_source();
    if (source == TYPE_DIGITAL) {
        // For a digital source the play state carries the sub-input; only the coax row is switched
        // to here, and only when the state matches coax's sub-input, 0 or 2 by edition.
        const int coax_sub = optical_first() ? 0 : 2;
        if (media_get_play_state() != coax_sub) return;
        if (player_source_t *row = row_of_type(coax_type())) show_row(st, row);
        return;
    }
    player_source_t *row = row_of_type(source);
    // Unknown sources show the Player row.
    if (!row) row = row_of_type(TYPE_PLAYER);
    if (row) show_row(st, row);
}

void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<player_state_t *>(lv_event_get_user_data(e));
    free_folders(st->folders);
    free_folders(st->cached);
    listbox_clear(st->files);
    if (st->spin_timer) lv_timer_del(st->spin_timer);
    if (st->browse_timer) lv_timer_del(st->browse_timer);
    if (st->play_timer) lv_timer_del(st->play_timer);
    // Nothing holds the unit once the page is gone.
    if (g_own_timer) lv_timer_del(g_own_timer);
    g_own_timer = nullptr;
    int n = 0;
    player_source_t *rows = player_sources(&n);
    // The rows keep panel pointers in static tables, so those pointers are cleared before the
    // panels go.
    for (int i = 0; i < n; ++i) rows[i].panel = nullptr;
    // Cleared only when it still names this state.
    if (player_state == st) player_state = nullptr;
    delete st;
}

// ---- building ----

lv_obj_t *label(lv_obj_t *parent, const char *text)
{
    lv_obj_t *l = lv_label_create(parent);
    look_white_text(l);
    lv_label_set_text(l, text);
    return l;
}

lv_obj_t *picture(lv_obj_t *parent, const char *path)
{
    lv_obj_t *img = lv_img_create(parent);
    lv_img_set_src(img, res_path(path));
    return img;
}

void pressed_fill(lv_obj_t *obj)
{
    lv_obj_set_style_bg_color(obj, ui_rgb565(look::pressed), LV_STATE_PRESSED);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, LV_STATE_PRESSED);
}

// A picture that recolours while pressed, clicked like a button.
lv_obj_t *transport_picture(player_state_t *st, lv_obj_t *parent, const char *path)
{
    lv_obj_t *img = picture(parent, path);
    lv_obj_add_flag(img, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_set_style_img_recolor(img, ui_rgb565(look::transport_pressed), LV_STATE_PRESSED);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, LV_STATE_PRESSED);
    lv_obj_add_event_cb(img, transport_cb, LV_EVENT_SHORT_CLICKED, st);
    return img;
}

lv_obj_t *make_list(player_state_t *st, lv_obj_t *parent, listbox_cb_t tap)
{
    lv_obj_t *list = listbox_create(parent);
    lv_obj_set_width(list, lv_pct(100));
    lv_obj_set_flex_grow(list, 1);
    lv_obj_set_style_bg_opa(list, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(list, 0, 0);
    lv_obj_set_style_text_font(list, app_font_get(20, false), 0);
    look_white_text(list);
    listbox_set_item_height(list, 56);
    listbox_set_callback(list, tap);
    // Any touch on a list marks browsing, holding off the jump back to the playing file.
    for (lv_event_code_t c : {LV_EVENT_PRESSED, LV_EVENT_PRESSING, LV_EVENT_PRESS_LOST, LV_EVENT_RELEASED})
        lv_obj_add_event_cb(list, list_press_cb, c, st);
    return list;
}

void build_player_panel(player_state_t *st, lv_obj_t *panel)
{
    ui_style_flex(panel, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 8);

    lv_obj_t *left = look_box(panel, lv_pct(12), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(left, LV_FLEX_ALIGN_SPACE_EVENLY, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    static const char *const k_pictures[] = {"res/media/png_icon_leave_folder.png", "res/media/png_icon_pageup.png",
                                             "res/media/png_icon_pagedown.png", "res/media/png_icon_repeat_all.png"};
    static const char *const k_texts[] = {"Back", "Pg Up", "Pg Dn", ""};
    for (int i = 0; i < PLAYER_BUTTONS; ++i) {
        lv_obj_t *b = lv_obj_create(left);
        ui_style_box(b, lv_pct(100), LV_SIZE_CONTENT, 8, LV_OPA_TRANSP, 0, 6, 0);
        ui_style_flex(b, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 4);
        lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
        pressed_fill(b);
        lv_obj_t *img = picture(b, k_pictures[i]);
        // The repeat picture is kept so that player_on_play_status can swap it; this button's text
        // is empty.
        if (i == PLAYER_REPEAT) st->repeat_img = img;
        st->button_labels[i] = label(b, k_texts[i]);
        lv_obj_add_event_cb(b, transport_cb, LV_EVENT_SHORT_CLICKED, st);
        st->buttons[i] = b;
    }
    // Records the picture shown, so player_on_play_status reloads it only on change.
    st->repeat_src = "res/media/png_icon_repeat_all.png";

    lv_obj_t *mid = look_box(panel, 0, lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_grow(mid, 1);
    lv_obj_t *bar = lv_obj_create(mid);
    ui_style_box(bar, lv_pct(100), 58, 2, LV_OPA_COVER, look::bar_bg, 6, 0);
    ui_style_flex(bar, LV_FLEX_FLOW_ROW, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_clear_flag(bar, LV_OBJ_FLAG_SCROLLABLE);
    st->path = label(bar, "/");
    lv_obj_set_flex_grow(st->path, 1);
    lv_obj_set_style_pad_left(st->path, 8, 0);
    lv_label_set_long_mode(st->path, LV_LABEL_LONG_SCROLL_CIRCULAR);
    st->counters = look_box(bar, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(st->counters, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->found = label(st->counters, "0");
    lv_obj_t *rule = lv_obj_create(st->counters);
    ui_style_box(rule, 32, 1, 0, LV_OPA_COVER, pal::white, 0, 0);
    st->total = label(st->counters, "0");
    st->refresh = lv_obj_create(bar);
    ui_style_box(st->refresh, 54, lv_pct(100), 0, LV_OPA_TRANSP, 0, 6, 0);
    lv_obj_clear_flag(st->refresh, LV_OBJ_FLAG_SCROLLABLE);
    pressed_fill(st->refresh);
    st->refresh_img = picture(st->refresh, "res/media/png_icon_refresh.png");
    lv_obj_center(st->refresh_img);
    lv_obj_add_event_cb(st->refresh, transport_cb, LV_EVENT_SHORT_CLICKED, st);
    st->folders = make_list(st, mid, folder_tap_cb);
    // A second, hidden folder list holds the cached tree; swap_lists exchanges the two.
    st->cached = make_list(st, mid, folder_tap_cb);
    st->files = make_list(st, mid, file_tap_cb);
    lv_obj_add_flag(st->cached, LV_OBJ_FLAG_HIDDEN);
    lv_obj_add_flag(st->files, LV_OBJ_FLAG_HIDDEN);

    lv_obj_t *right = look_box(panel, lv_pct(37), lv_pct(100), LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(right, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_row(right, 6, 0);
    st->disc = disc_create(right);
    if (const lv_img_dsc_t *body = disc_pictures()[0])
        lv_obj_set_size(st->disc, static_cast<lv_coord_t>(body->header.w + 48), static_cast<lv_coord_t>(body->header.h + 16));
    lv_obj_add_flag(st->disc, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_t *count = look_box(right, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_flex_align(count, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->current = label(count, "0");
    rule = lv_obj_create(count);
    ui_style_box(rule, 44, 1, 0, LV_OPA_COVER, pal::white, 0, 0);
    st->songs = label(count, "0");
    st->format = label(right, "MP3");
    lv_obj_set_style_bg_color(st->format, ui_rgb565(look::badge_bg), 0);
    lv_obj_set_style_bg_opa(st->format, LV_OPA_COVER, 0);
    lv_obj_set_style_radius(st->format, LV_RADIUS_CIRCLE, 0);
    lv_obj_set_style_pad_ver(st->format, 4, 0);
    lv_obj_set_style_pad_hor(st->format, 8, 0);
    // Matches the badge's starting text: index 1 of player_on_play_status's format names is "MP3".
    st->format_shown = 1;
    lv_obj_t *times = look_box(right, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(times, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->elapsed = label(times, "00:00");
    st->total_time = label(times, "00:00");
    st->progress = lv_bar_create(right);
    lv_obj_set_size(st->progress, lv_pct(100), 8);
    // Progress is in percent.
    lv_bar_set_range(st->progress, 0, 100);
    lv_obj_t *row = look_box(right, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_SPACE_EVENLY, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->prev = transport_picture(st, row, "res/media/png_icon_prev_song.png");
    st->play = transport_picture(st, row, "res/media/png_icon_play.png");
    st->next = transport_picture(st, row, "res/media/png_icon_next_song.png");
}

lv_obj_t *centred_column(lv_obj_t *panel)
{
    ui_style_flex(panel, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 24);
    return panel;
}

void build_recorder_panel(player_state_t *st, lv_obj_t *panel)
{
    centred_column(panel);
    st->rec_state = label(panel, "Ready");
    st->rec_time = label(panel, "00:00");
    lv_obj_set_style_text_font(st->rec_time, app_font_get(32, false), 0);
    st->rec_button = button_create(panel);
    lv_obj_set_size(st->rec_button, 160, 64);
    button_set_text(st->rec_button, "start");
    st->rec_label = button_state(st->rec_button)->label;
    lv_obj_add_event_cb(st->rec_button, transport_cb, LV_EVENT_SHORT_CLICKED, st);
}

void build_bt_panel(player_state_t *st, lv_obj_t *panel)
{
    centred_column(panel);
    st->bt_label = label(panel, "Disconnected");
    picture(panel, "res/media/img_bluetooth.png");
    lv_obj_t *row = look_box(panel, LV_SIZE_CONTENT, LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_column(row, 48, 0);
    st->bt_prev = transport_picture(st, row, "res/media/png_icon_prev_song.png");
    st->bt_play = transport_picture(st, row, "res/media/png_icon_play.png");
    st->bt_next = transport_picture(st, row, "res/media/png_icon_next_song.png");
}

void apply_record_state(player_state_t *st, uint8_t state)
{
    // Only the start of recording, and idle after recording, change anything; the flag is kept
    // even without a page.
    if (state == MEDIA_PLAY_RECORDING) {
        g_recording = true;
        if (st) button_set_text(st->rec_button, "stop");
    } else if (state == MEDIA_PLAY_IDLE && g_recording) {
        g_recording = false;
        if (st) {
            button_set_text(st->rec_button, "start");
            set_time(st->rec_time, 0, 0);
        }
    }
}

void apply_bt_state(player_state_t *st, bool connected, bool playing)
{
    // Without a page there is nothing to show; player_create reads the state again.
    if (!st) return;
    lv_img_set_src(st->bt_play, res_path(playing ? "res/media/png_icon_pause.png" : "res/media/png_icon_play.png"));
    lv_label_set_text(st->bt_label, i18n_get_text(connected ? "Connected" : "Disconnected"));
    lv_obj_set_style_text_color(st->bt_label, ui_rgb565(connected ? look::connected : pal::white), 0);
}

void player_create(lv_obj_t *obj, view_id_t)
{
    auto *st = new (std::nothrow) player_state_t{};
    if (!st) return;
    st->root = obj;
    st->format_shown = -1;
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 0, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 8);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE);

    st->notice = lv_obj_create(obj);
    ui_style_box(st->notice, lv_pct(100), lv_pct(100), 0, LV_OPA_COVER, look::notice_bg, 0, 0);
    // The notice ignores layout and starts hidden; show_notice brings it over the page when
    // another client owns the player.
    lv_obj_add_flag(st->notice, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_HIDDEN));
    lv_obj_t *text = label(st->notice, i18n_get_text("The multimedia player is currently being used by another client."));
    lv_obj_center(text);

    lv_obj_t *header = look_box(obj, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(header, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    st->dropdown = lv_dropdown_create(header);
    lv_obj_set_width(st->dropdown, 200);
    lv_obj_set_style_bg_color(st->dropdown, ui_rgb565(look::bar_bg), 0);
    lv_obj_set_style_bg_opa(st->dropdown, LV_OPA_COVER, 0);
    lv_obj_set_style_radius(st->dropdown, 4, 0);
    lv_obj_set_style_border_width(st->dropdown, 0, 0);
    look_white_text(st->dropdown);
    // Turns the dropdown arrow 180° (1800 tenths) while the list is open.
    lv_obj_set_style_transform_angle(st->dropdown, 1800, static_cast<lv_style_selector_t>(LV_PART_INDICATOR) | LV_STATE_CHECKED);
    if (lv_obj_t *list = lv_dropdown_get_list(st->dropdown)) {
        lv_obj_set_style_bg_opa(list, 229, 0);
        lv_obj_set_style_border_width(list, 1, 0);
        lv_obj_set_style_radius(list, 0, 0);
    }
    int n = 0;
    player_source_t *rows = player_sources(&n);
    std::string options;
    // The options are the table's untranslated labels; player_on_enter replaces them with
    // translated names.
    for (int i = 0; i < n; ++i) options += std::string(i ? "\n" : "") + rows[i].label;
    lv_dropdown_set_options(st->dropdown, options.c_str());
    lv_obj_add_event_cb(st->dropdown, source_cb, LV_EVENT_VALUE_CHANGED, st);

    st->stack = ui_pagestack_create(obj);
    lv_obj_set_width(st->stack, lv_pct(100));
    lv_obj_set_flex_grow(st->stack, 1);
    static const int k_panel_types[] = {TYPE_PLAYER, TYPE_RECORDER, TYPE_BT, 0, 0};
    for (int p = 0; p < PLAYER_PANELS; ++p) {
        lv_obj_t *panel = lv_obj_create(st->stack);
        ui_style_box(panel, lv_pct(100), lv_pct(100), 4, LV_OPA_TRANSP, 0, 0, 0);
        lv_obj_clear_flag(panel, LV_OBJ_FLAG_SCROLLABLE);
        ui_pagestack_add(st->stack, panel);
        st->panels[p] = panel;
        // Optical and coax panels take the edition's types; in editions without an optical row,
        // row_of_type finds none and that panel belongs to no row.
        const int type = p == PLAYER_PANEL_OPTICAL ? optical_type() : p == PLAYER_PANEL_COAX ? coax_type() : k_panel_types[p];
        if (player_source_t *row = row_of_type(type)) row->panel = panel;
    }
    build_player_panel(st, st->panels[PLAYER_PANEL_PLAYER]);
    build_recorder_panel(st, st->panels[PLAYER_PANEL_RECORDER]);
    build_bt_panel(st, st->panels[PLAYER_PANEL_BT]);
    lv_obj_center(picture(st->panels[PLAYER_PANEL_OPTICAL], "res/media/img_optical.png"));
    lv_obj_center(picture(st->panels[PLAYER_PANEL_COAX], "res/media/img_coaxial.png"));
    ui_pagestack_show(st->stack, st->panels[PLAYER_PANEL_PLAYER]);

    st->playing = false;
    player_state = st;
    // Hides the counters and stops any spinner before the first scan.
    scan_spinner(st, false);
    apply_record_state(st, media_get_play_state());
    apply_bt_state(st, media_bt_connected(), media_bt_playing());
    // Loads the cache into the hidden cached list, ready for a verification scan.
    load_cache(st);
}

void player_on_enter(lv_obj_t *)
{
    player_state_t *st = player_state;
    if (!st) return;
    static const char *const k_texts[] = {"Back", "Pg Up", "Pg Dn"};
    // Only the first three buttons have text to translate.
    for (int i = 0; i < 3; ++i) lv_label_set_text(st->button_labels[i], i18n_get_text(k_texts[i]));
    int n = 0;
    player_source_t *rows = player_sources(&n);
    std::string options;
    for (int i = 0; i < n; ++i) options += std::string(i ? "\n" : "") + source_display_name(rows[i].type);
    const uint16_t sel = lv_dropdown_get_selected(st->dropdown);
    lv_dropdown_set_options(st->dropdown, options.c_str());
    // Setting new options drops the selection, so it is put back.
    lv_dropdown_set_selected(st->dropdown, sel);
    ui_toast_hide();

    const int source = media_get_source();
    if (source == TYPE_DIGITAL) {
        // A digital source's play state is its sub-input, so state 2 looks up row 0x20A.
        if (player_source_t *row = row_of_type(media_get_play_state() * 256 + TYPE_DIGITAL)) show_row(st, row);
    } else if (source == 0) {
        // With source 0, the player is chosen when a USB disk is present and Bluetooth otherwise.
        if (media_get_device_state() == MEDIA_DEVICE_USB_DISK)
            media_select_player();
        else
            media_select_bluetooth();
        note_local_change();
    }

    g_owner = media_owner_is_us();
    if (g_owner) {
        lv_obj_add_flag(st->notice, LV_OBJ_FLAG_HIDDEN);
        media_owner_claim(true);
        // One owner timer serves all page visits; it is started only if none runs.
        if (!g_own_timer) g_own_timer = lv_timer_create(own_cb, OWN_MS, nullptr);
    } else {
        show_notice(st);
    }
}

void player_on_select(lv_obj_t *, int32_t type)
{
    player_state_t *st = player_state;
    // With source 0, any request becomes the player, including -1.
    if (media_get_source() == 0) type = TYPE_PLAYER;
    if (type == -1) return;
    if ((type & 0xFF) == TYPE_DIGITAL) {
        const int sub = type >> 8 & 0xFF;
        // Only sub-inputs 0 and 2 are selected; other digital values still mark a local change.
        if (sub == 0 || sub == 2) media_select_digital_in(sub);
    } else {
        if (player_source_t *row = row_of_type(type & 0xFF); row && st) show_row(st, row);
        request_source(type);
    }
    note_local_change();
}

void player_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    // Reacts only to the edition's claim parameter, and only when this client thought it owned the
    // player and no longer does.
    if (id != g_edition.media_claim_id || !g_owner || media_owner_is_us()) return;
    g_owner = false;
    if (player_state) show_notice(player_state);
    if (g_own_timer) lv_timer_del(g_own_timer);
    // The owner timer stops without releasing the claim.
    g_own_timer = nullptr;
}

} // namespace

player_source_t *player_sources(int *count)
{
    // The edition picks the table, and count gets its row count, five or four.
    if (optical_first()) {
        *count = static_cast<int>(sizeof g_sources_a / sizeof g_sources_a[0]);
        return g_sources_a;
    }
    *count = static_cast<int>(sizeof g_sources_b / sizeof g_sources_b[0]);
    return g_sources_b;
}

int player_get_source()
{
    if (!player_state) return 0;
    lv_obj_t *shown = ui_pagestack_visible(player_state->stack);
    int n = 0;
    player_source_t *rows = player_sources(&n);
    // Type of the row whose panel is shown, or 0 without a page or a match.
    for (int i = 0; i < n; ++i)
        if (rows[i].panel && rows[i].panel == shown) return rows[i].type;
    return 0;
}

void player_set_cache_path(const char *path) { g_cache_path = path ? path : "playlist.json"; }

void player_on_usb_plug_in()
{
    log_print(LOG_INFO, "==== usb disk plug in ====");
    g_scan_blocked = false;
    // A new disk reopens scans; the next play-status report with songs decides which scan runs.
    g_disk_present = true;
}

void player_on_usb_pull_out()
{
    log_print(LOG_INFO, "==== usb disk pull out ====");
    g_scan_blocked = true;
    g_disk_present = false;
    // Ends a running scan on the pulled disk.
    if (media_scan_running()) media_scan_stop();
    player_state_t *st = player_state;
    if (!st) return;
    // The tree just shown stays as the cache, to be checked against the
    // next disk.
    if (st->cached_count > 0 && listbox_count(st->folders) > 0) swap_lists(st);
    // Frees what is now the shown list and zeroes the counters.
    reset_view(st);
}

void player_on_play_device(uint8_t source)
{
    // Any source but the player ends a running scan.
    if (source != TYPE_PLAYER && media_scan_running()) media_scan_stop();
    log_print(LOG_INFO, "play device: %s", media_source_name(source));
}

void player_on_record_state(uint8_t state) { apply_record_state(player_state, state); }

void player_on_bt_state(bool connected, bool playing) { apply_bt_state(player_state, connected, playing); }

void player_on_play_status(uint16_t songs, uint16_t current, uint8_t minutes, uint8_t seconds, uint8_t format, bool repeat_one)
{
    player_state_t *st = player_state;
    if (!st) return;
    // On the recorder source only the recording time is shown, and only while recording.
    if (media_get_source() == TYPE_RECORDER) {
        if (g_recording) set_time(st->rec_time, minutes, seconds);
        return;
    }
    st->song_count = songs;
    const uint8_t play = media_get_play_state();
    // The counters change only in the playing state or state 3.
    if (play == MEDIA_PLAY_PLAYING || play == 3) {
        if (current != st->current_song) {
            st->current_song = current;
            log_print(LOG_INFO, "song change: %d", current);
        }
        set_label(st->current, "%d", current);
        set_label(st->songs, "%d", songs);
        set_label(st->total, "%d", songs);
    }
    st->minutes = minutes;
    st->seconds = seconds;
    set_time(st->elapsed, minutes, seconds);
    if (format != st->format_shown) {
        static const char *const k_formats[] = {"", "MP3", "WAV", "WMA", "APE", "FLAC"};
        // Format codes 6 and above show an empty badge.
        lv_label_set_text(st->format, format < 6 ? k_formats[format] : "");
        st->format_shown = format;
    }
    const char *repeat = repeat_one ? "res/media/png_icon_repeat_one.png" : "res/media/png_icon_repeat_all.png";
    if (repeat != st->repeat_src) {
        lv_img_set_src(st->repeat_img, res_path(repeat));
        st->repeat_src = repeat;
    }

    // Scans start only for the owner, with scanning open, songs reported and no scan running.
    if (!g_owner || g_scan_blocked || songs == 0 || media_scan_running()) return;
    // A refresh, or media_scan_wanted's verdict on the song count against the cache, forces a full
    // scan without the cache; otherwise a non-empty cache is checked first.
    if (st->rescan || media_scan_wanted(songs, st->cached_count)) {
        free_cached(st);
        start_scan(st);
    } else if (listbox_count(st->cached) > 0) {
        // Same count: walk the first files before trusting the cache.
        st->verifying = true;
        st->verified = 0;
        start_scan(st);
    }
}

void player_on_play_time(uint8_t seconds, uint8_t total_minutes, uint8_t total_seconds, uint32_t, uint32_t file_id)
{
    player_state_t *st = player_state;
    if (!st) return;
    // A new file, or a restored cache, reselects the playing file in the lists.
    if (file_id != st->playing_id || st->force_reselect) {
        st->force_reselect = false;
        st->playing_id = file_id;
        select_playing(st);
    }
    // Advances the minute locally when the seconds wrap from 59 to 0 before a status report
    // updates the minutes: 2:59 followed by second 0 with minutes still 2 shows 3:00.
    if (seconds == 0 && g_prev_seconds == 59 && st->minutes == g_prev_minutes) st->minutes++;
    g_prev_minutes = st->minutes;
    g_prev_seconds = seconds;
    st->seconds = seconds;
    st->total_minutes = total_minutes;
    st->total_seconds = total_seconds;
    const int total = total_seconds + 60 * total_minutes;
    // Percent of the track: 1:30 of 3:00 gives 90 * 100 / 180 = 50; a total of 0 leaves the bar as
    // it was.
    if (total) lv_bar_set_value(st->progress, (seconds + 60 * st->minutes) * 100 / total, LV_ANIM_OFF);
    set_time(st->total_time, total_minutes, total_seconds);
}

void player_on_play_state(const uint8_t *)
{
    // The LEDs are updated even without a page.
    surface_media_leds_update();
    player_state_t *st = player_state;
    if (!st) return;
    const bool playing = media_get_play_state() == MEDIA_PLAY_PLAYING;
    // The picture and the disc change only when the playing state flips.
    if (playing != st->playing) {
        st->playing = playing;
        lv_img_set_src(st->play, res_path(playing ? "res/media/png_icon_pause.png" : "res/media/png_icon_play.png"));
        if (playing)
            disc_play(st->disc);
        else
            disc_stop(st->disc);
    }
    sync_source(st);
}

void player_on_scan_item(const media_node_t *folder, const char *name, uint32_t id, uint16_t, bool new_folder)
{
    player_state_t *st = player_state;
    if (!st || !folder || !name) return;
    const playlist_file_t file = playlist_file(id, name);
    // During verification each scanned file is compared, by id, name and folder, with the cached
    // file at the same place in scan order; matching min(8, cached_count) files stops the scan,
    // and any mismatch drops the cache and lets this scan go on as a full one.
    if (st->verifying) {
        char folder_name[PLAYLIST_FOLDER_NAME_MAX + 1];
        utf8_copy(folder_name, sizeof folder_name, folder->name);
        const char *cached_folder = nullptr;
        const playlist_file_t *c = cached_file(st, st->verified, &cached_folder);
        if (c && c->id == file.id && !std::strcmp(c->name, file.name) && !std::strcmp(cached_folder, folder_name)) {
            if (++st->verified >= std::min(VERIFY_FILES, st->cached_count)) {
                media_scan_stop(); // restores the cache
                return;
            }
        } else {
            log_print(LOG_INFO, "play list of another disk, scanning");
            free_cached(st);
        }
    }

    int32_t last = listbox_count(st->folders) - 1;
    // A new folder starts on the flag or when the list is empty; if the list refuses it, the file
    // is dropped.
    if (new_folder || last < 0) {
        st->folder_files = 0;
        auto *f = new (std::nothrow) playlist_folder_t{};
        if (!f) return;
        utf8_copy(f->name, sizeof f->name, folder->name);
        if (!add_folder(st->folders, f)) return;
        last = listbox_count(st->folders) - 1;
    }
    playlist_folder_t *f = folder_of(st->folders, last);
    // Files beyond PLAYLIST_FILES_MAX in one folder are dropped.
    if (!f || f->files.size() >= PLAYLIST_FILES_MAX) return;
    f->files.push_back(file);
    st->folder_files++;
    set_second(st->folders, last, f->files.size());
    lv_obj_invalidate(st->folders);

    // Files of the selected folder are appended to the shown file list with running numbers; the
    // playing file is selected there, and scrolled to unless the user is browsing. When it plays
    // in another folder, the lists jump there unless the user is browsing.
    if (last == listbox_selected(st->folders)) {
        add_file_entry(st->files, listbox_count(st->files) + 1, file);
        if (id == st->playing_id) {
            listbox_select(st->files, listbox_count(st->files) - 1);
            if (!st->browsing) listbox_scroll_to(st->files, listbox_count(st->files) - 1);
        }
    } else if (id == st->playing_id && !st->browsing) {
        listbox_select(st->folders, last);
        fill_files(st);
    }
    const uint32_t found = media_status()->file_count;
    set_label(st->found, "%d", static_cast<int>(found));
    // Stops early once more files are found than the device reports songs.
    if (st->song_count != 0 && st->song_count < found && media_scan_running()) media_scan_stop();
}

void player_on_scan_done(uint32_t found, int code)
{
    log_print(LOG_INFO, "scan finished! count: %d    err: %d", static_cast<int>(found), code);
    player_state_t *st = player_state;
    if (st) {
        scan_spinner(st, false);
        // A verification that reached its match count shows the cached tree; one cut short leaves
        // an empty view; any other end keeps the scanned tree, drops any cache left from
        // verification, records the count and saves it.
        if (st->verifying && st->verified >= std::min(VERIFY_FILES, st->cached_count)) {
            st->verifying = false;
            restore_cache(st);
        } else if (st->verifying && code != MEDIA_SCAN_FINISHED) {
            // Cut short: the cache is neither confirmed nor replaced.
            st->verifying = false;
            reset_view(st);
        } else {
            if (st->verifying) free_cached(st);
            st->cached_count = found;
            save_cache(st);
        }
    }
    // Scans reopen only while a disk is present.
    if (g_disk_present) g_scan_blocked = false;
}

const view_desc_t player_view = {
    .id = VIEW_PLAYER,
    .name = "player",
    .create = player_create,
    .on_leave = ui_noop,
    .on_enter = player_on_enter,
    .on_select = player_on_select,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .on_param_changed = player_on_param_changed,
};
