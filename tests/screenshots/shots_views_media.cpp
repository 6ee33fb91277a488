// The media player (player, browser, recorder, Bluetooth), the patch pages
// and the factory page. Built once per edition; names carry the edition.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/fonts.h"
#include "views/screens.h"
#include "protocol/edition.h"
#include "views/setup/factory.h"
#include "protocol/link.h"
#include "widgets/listbox.h"
#include "protocol/media.h"
#include "views/mixing/mixing.h"
#include "protocol/param_store.h"
#include "views/setup/patch.h"
#include "views/mixing/player.h"
#include "protocol/preset.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "surface/surface.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// Start-up's root with the overview container on its "MEDIA" tab.
void media_root(lv_obj_t *screen)
{
    // Sets the console defaults and starts the media module before the view host is built. Then it
    // moves the surface to strip 0 and switches the media area to the player source, so every
    // player shot begins from the same root.
    shots_console_defaults();
    media_init();
    player_set_cache_path("/nonexistent/playlist.json");
    ui_current_layer = 0;
    const view_id_t home = VIEW_HOME;
    shots_view_host(screen, &home, 1);
    surface_goto_strip(0);
    surface_goto_media(MEDIA_SOURCE_PLAYER);
}

// Resets the whole node first, so copying at most sizeof name - 1 bytes always leaves the final
// byte zero. A name longer than the field is cut short but still terminated.
void node(media_node_t *n, const char *name)
{
    *n = media_node_t{};
    std::strncpy(n->name, name, sizeof n->name - 1);
}

// A disk as the scanner reports it, playing its fifth song.
void playing_disk()
{
    // Static, so the node pointers given to player_on_scan_item stay valid after this function
    // returns.
    static media_node_t root, live, demos;
    node(&root, "ROOT");
    node(&live, "Live 2026");
    node(&demos, "Demos");
    struct f_t {
        media_node_t *folder;
        const char *name;
        uint32_t id;
    };
    // Files of one folder sit next to each other. The new-folder flag below depends on this order.
    const f_t files[] = {
        {&root, "Soundcheck.wav", 11},   {&root, "Walk-in music.mp3", 12}, {&live, "01 Opening.flac", 21},
        {&live, "02 Ballad.mp3", 22},    {&live, "03 Encore.mp3", 23},     {&live, "04 Outro (extended).wav", 24},
        {&demos, "Guitar idea.mp3", 31}, {&demos, "Vocal take 3.wav", 32},
    };
    // The last argument is true only when the folder differs from the previous entry. Tracing the
    // table gives true for Soundcheck, 01 Opening and Guitar idea, so it is true once for each of
    // the three folders.
    const media_node_t *last = nullptr;
    for (const f_t &f : files) {
        player_on_scan_item(f.folder, f.name, f.id, 0, f.folder != last);
        last = f.folder;
    }
    // The status is filled in by hand as a USB disk playing through the player. cached_count 8 and
    // the first play-status argument both match the eight scanned files.
    media_status_t *m = media_status();
    m->device_state = MEDIA_DEVICE_USB_DISK;
    m->source = MEDIA_SOURCE_PLAYER;
    m->play_state = MEDIA_PLAY_PLAYING;
    player_state->cached_count = 8;
    player_on_play_status(8, 5, 2, 41, 1, false);
    player_on_play_time(41, 4, 12, 0, 23);
    // Called last, once status, position and time are all set.
    player_on_play_state(nullptr);
}

lv_obj_t *player_shot(lv_obj_t *screen)
{
    media_root(screen);
    // An edition or setup with no player leaves player_state null, so the shot stops before
    // touching its members.
    if (!player_state) return nullptr;
    playing_disk();
    // Browsing the folders.
    listbox_select(player_state->folders, 1);
    ui_pagestack_show(player_state->stack, player_state->panels[PLAYER_PANEL_PLAYER]);
    lv_obj_add_flag(player_state->files, LV_OBJ_FLAG_HIDDEN);
    lv_obj_clear_flag(player_state->folders, LV_OBJ_FLAG_HIDDEN);
    lv_label_set_text(player_state->path, "/");
    return nullptr;
}

lv_obj_t *browser_shot(lv_obj_t *screen)
{
    media_root(screen);
    if (!player_state) return nullptr;
    // Same setup as the player shot, but the panels are left as playing_disk leaves them.
    playing_disk(); // the playing file's folder is listed
    return nullptr;
}

// Users' names in several scripts: the folder "深层目录" with its files, one
// of them named with a letter the font lacks (shown as a box).
lv_obj_t *names_shot(lv_obj_t *screen)
{
    media_root(screen);
    if (!player_state) return nullptr;
    // Static for the same reason as in playing_disk.
    static media_node_t root, deep;
    node(&root, "ROOT");
    node(&deep, "\xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95");
    const char *files[] = {
        "01 \xE5\xA4\x9C\xE6\x9B\xB2\xE3\x80\x8A\xE9\xBE\x98\xE3\x80\x8B.mp3",
        "02 \xCE\xA9\xCE\xB4\xCE\xAE \xCF\x83\xCF\x84\xCE\xB7 \xCF\x87\xCE\xB1\xCF\x81\xCE\xAC.flac",
        "03 \xD0\x9A\xD0\xB0\xD1\x82\xD1\x8E\xD1\x88\xD0\xB0 \xE2\x80\x94 \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.mp3",
        "04 \xC5\x81\xC3\xB3\x64\xC5\xBA \xC8\x98tefan \xC4\x90\xC3\xBE\xC6\x92.wav",
        "05 \xE7\xAC\xAC\xEF\xBC\x91\xE5\x9C\xBA\xEF\xBC\x9A\xE5\xBA\x8F\xE6\x9B\xB2.wav",
        "06 Encore \xF0\x9F\x8E\xB5.mp3",
    };
    player_on_scan_item(&root, "Soundcheck.wav", 11, 0, true);
    // The six files get ids 21 to 26. Only the first (i == 0) opens the folder.
    for (uint32_t i = 0; i < std::size(files); i++) player_on_scan_item(&deep, files[i], 21 + i, 0, i == 0);
    media_status_t *m = media_status();
    m->device_state = MEDIA_DEVICE_USB_DISK;
    m->source = MEDIA_SOURCE_PLAYER;
    m->play_state = MEDIA_PLAY_PLAYING;
    // Seven is one root file plus the six files in the second folder.
    player_state->cached_count = 7;
    player_on_play_status(7, 3, 1, 7, 1, false);
    player_on_play_time(7, 3, 55, 0, 22);
    player_on_play_state(nullptr);
    return nullptr;
}

lv_obj_t *recorder_shot(lv_obj_t *screen)
{
    media_root(screen);
    if (!player_state) return nullptr;
    // The source changes before the record state is reported. The panel and the dropdown are set
    // separately: the recorder panel with dropdown item 1.
    media_status()->source = MEDIA_SOURCE_RECORDER;
    player_on_record_state(MEDIA_PLAY_RECORDING);
    player_on_play_status(0, 0, 12, 7, 0, false);
    ui_pagestack_show(player_state->stack, player_state->panels[PLAYER_PANEL_RECORDER]);
    lv_dropdown_set_selected(player_state->dropdown, 1);
    return nullptr;
}

lv_obj_t *bluetooth_shot(lv_obj_t *screen)
{
    media_root(screen);
    if (!player_state) return nullptr;
    player_on_bt_state(true, true);
    // As with the recorder, panel and dropdown are set together by hand, here with item 2.
    ui_pagestack_show(player_state->stack, player_state->panels[PLAYER_PANEL_BT]);
    lv_dropdown_set_selected(player_state->dropdown, 2);
    return nullptr;
}

lv_obj_t *notice_shot(lv_obj_t *screen)
{
    media_root(screen);
    if (!player_state) return nullptr;
    lv_obj_clear_flag(player_state->notice, LV_OBJ_FLAG_HIDDEN);
    // Moves the notice to the last child of its parent, so LVGL draws it above its siblings.
    lv_obj_move_foreground(player_state->notice);
    return nullptr;
}

// A page made directly on a dark screen, as the system page would hold it.
lv_obj_t *page(lv_obj_t *screen, const view_desc_t &d)
{
    shots_console_defaults();
    lv_obj_set_style_bg_color(screen, ui_rgb565(k_shots_screen_bg), 0);
    lv_obj_set_style_bg_opa(screen, LV_OPA_COVER, 0);
    // A 1280 by 800 box with no background and no border, so only the dark screen shows behind the
    // page. on_select is optional and gets index 0 when present.
    lv_obj_t *obj = lv_obj_create(screen);
    lv_obj_set_size(obj, 1280, 800);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    d.create(obj, d.id);
    if (d.on_select) d.on_select(obj, 0);
    return obj;
}

// A patch with a few channels moved, the fourth hardware channel chosen.
lv_obj_t *patch_shot(lv_obj_t *screen, bool output)
{
    // The page is built before the state is checked, so the screen is drawn even when the shot
    // then returns nullptr.
    lv_obj_t *obj = page(screen, output ? set_output_view : set_input_view);
    patch_page_t *p = output ? set_output_state : set_input_state;
    if (!p) return nullptr;
    // Three parameters at offsets 0, 2 and 5 from the patch's first id get new values. Then the
    // view is told about the change through the first id.
    const uint16_t first = patch_first_id(output);
    param_set_local(first, 3);
    param_set_local(static_cast<uint16_t>(first + 2), 1);
    param_set_local(static_cast<uint16_t>(first + 5), 0);
    // hw[3] is the fourth hardware button, chosen through its button group.
    ui_btngroup_select(p->group, p->hw[3]);
    patch_on_param_changed(p, first);
    // Advances LVGL's clock by 60 ms and runs due timers, so timer-driven updates finish before
    // the capture.
    lv_tick_inc(60);
    lv_timer_handler();
    return obj;
}

lv_obj_t *input_shot(lv_obj_t *screen) { return patch_shot(screen, false); }
lv_obj_t *output_shot(lv_obj_t *screen) { return patch_shot(screen, true); }
lv_obj_t *factory_shot(lv_obj_t *screen) { return page(screen, factory_mode_view); }

// The constructor runs during static initialisation of g_reg and registers each entry, in table
// order, for the current edition.
struct reg_t {
    reg_t()
    {
        const struct {
            const char *name;
            lv_obj_t *(*fn)(lv_obj_t *);
        } k_shots[] = {
            {"player", player_shot},
            {"player-browser", browser_shot},
            {"player-names", names_shot},
            {"player-recorder", recorder_shot},
            {"player-bluetooth", bluetooth_shot},
            {"player-notice", notice_shot},
            {"set_input", input_shot},
            {"set_output", output_shot},
            {"factory_mode", factory_shot},
        };
        for (const auto &s : k_shots) shots_add_edition(s.name, s.fn);
    }
} g_reg;

} // namespace
