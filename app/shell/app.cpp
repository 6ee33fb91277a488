/*
 * Starts the application and keeps it running. app_init reads the edition identity, the factory
 * marker and the language, runs the second command-line pass and builds the UI through
 * app_ui_init. app_init_finish then opens the device list, hooks up the encoder and starts a
 * one-second supervision timer. app_main_loop_step waits on the wake semaphore for up to 20 ms,
 * runs the toolkit timers and, once app_ui_init has set app_link_layer_enabled, the protocol pass.
 * Each supervision tick sends heartbeat queries, turns link edges into icon updates, identify and
 * a delayed re-read, and counts down reconnect attempts.
 */
#include "shell/app.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "widgets/navbar.h"
#include "protocol/preset.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "protocol/id_names.h"
#include "base/log.h"
#include "base/ui_thread.h"
#include "protocol/kv_reader.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "plat.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "base/ui.h"
#include "shell/view.h"

// Parsed in app_init from the edition's decimal texts; the casts keep only the low 16 or 8 bits of
// a larger number.
uint16_t app_device_code;
uint8_t app_device_type;
uint8_t app_device_rev;
// Set only when the build block's marker starts with k_factory_marker; nothing here clears it.
bool factory_mode_flag;
bool app_link_layer_enabled;
lv_obj_t *app_root;
lv_obj_t *app_navbar;

namespace {

// Placed by a tool over the first 8 bytes of the build settings block's
// marker, it starts the program in factory mode.
constexpr char k_factory_marker[8] = {'#', 'F', 'A', 'C', 'T', 'O', 'R', 'Y'};

// Milliseconds from the link's rise to app_resync_once.
constexpr uint32_t k_resync_delay_ms = 1000;
// Supervision ticks between reconnect attempts; the timer runs every 1000 ms, so 10 ticks is about
// ten seconds.
constexpr uint32_t k_reconnect_ticks = 10;

// Posted by app_wake from any thread so the main loop's 20 ms wait ends early; stays null when
// creation fails.
plat_sem_t g_wake_sem;
lv_timer_t *g_supervision_timer;
// Set by the first full re-read; with debug_options.no_reconnect it stops every later rise from
// re-reading.
bool g_resync_done;

// Only TCP and unset links are closed and reopened by the supervision; other kinds are left alone.
bool link_kind_reconnects() { return link_config.link_type == LINK_KIND_TCP || link_config.link_type == LINK_KIND_NONE; }

app_callbacks_t g_callbacks;

// Updates the navigation bar and the registered callback together, so both show the same state.
void set_link_icons(bool online)
{
    navbar_set_online(app_navbar, online);
    if (g_callbacks.link_icon) g_callbacks.link_icon(online);
}

void resync_once_cb(void *, void *) { app_resync_once(); }

// Rise: icons on, identify, the "LAYER=" query, and the full re-read one second later. Drop: icons
// off and pending reads cancelled; for reconnecting kinds the link is closed and the next attempt
// set 10 ticks away. Any other edge does nothing.
void on_link_edge(proto_link_edge_t edge)
{
    if (edge == PROTO_LINK_ROSE) {
        set_link_icons(true);
        proto_send_identify();
        proto_config_get("LAYER=");
        ui_run_later(resync_once_cb, nullptr, nullptr, k_resync_delay_ms);
    } else if (edge == PROTO_LINK_DROPPED) {
        set_link_icons(false);
        proto_cancel_reads(); // the rise reads everything again
        if (link_kind_reconnects()) {
            link_close();
            link_config.reconnect_countdown = k_reconnect_ticks;
        }
    }
}

} // namespace

// A null pointer resets the record to all-null slots, which then do nothing.
void app_set_callbacks(const app_callbacks_t *callbacks) { g_callbacks = callbacks ? *callbacks : app_callbacks_t{}; }

const char *app_model_name(void) { return g_edition.model_name; }

const char *app_device_code_text(void) { return g_edition.device_code_text; }

const char *app_device_type_text(void) { return g_edition.device_type_text; }

const char *app_device_rev_text(void) { return g_edition.device_rev_text; }

const char *app_splash_enabled_text(void) { return g_edition.splash_enabled_text; }

void app_wake(void) { plat_sem_post(g_wake_sem); }

// ------------------------------------------------------------ start-up

namespace {

// Tries the header name as given, then under ../../app/protocol/, and loads the first that exists.
// The parse counts as good only when the entry at id_end_index is named "ID_M0_END". When neither
// path exists, nothing is logged.
void load_id_names()
{
    const std::string name = g_edition.id_header_name;
    for (const std::string &path : {name, "../../app/protocol/" + name}) {
        if (!plat_path_exists(path.c_str())) continue;
        app_id_names_load(path.c_str());
        const bool ok = std::strcmp(app_id_name(g_edition.id_end_index), "ID_M0_END") == 0;
        log_print(ok ? LOG_INFO : LOG_WARN, "parse id enum %s!!!!", ok ? "success" : "fail");
        return;
    }
}

void select_language()
{
    i18n_init(g_edition.language_pack);
    // Holds up to 12 characters plus the terminator.
    char lang[13] = "";
    plat_ini_get_lang(lang, sizeof lang);
    // The English flag needs an exact "en"; "en_US", for example, counts as not English.
    if (i18n_set_locale(lang) != 0 && lang[0]) log_print(LOG_WARN, "app: language \"%s\" unknown; the first kept", lang);
    *edition_block.english = std::strcmp(lang, "en") == 0;
}

} // namespace

int app_init(int argc, char **argv)
{
    ui_thread_set();
    log_set_clock(plat_tick_ms);
    app_device_code = static_cast<uint16_t>(parse_uint(app_device_code_text()));
    app_device_type = static_cast<uint8_t>(parse_uint(app_device_type_text()));
    app_device_rev = static_cast<uint8_t>(parse_uint(app_device_rev_text()));
    // Only the first 8 bytes are compared, so the marker needs no terminator.
    if (std::memcmp(edition_block.marker, k_factory_marker, sizeof k_factory_marker) == 0) factory_mode_flag = true;
    if (debug_options.print_friendly_writes) load_id_names();
    select_language();

    local_device = link_probe_local();
    log_print(LOG_INFO, "local device: %s", local_device ? "true" : "false");

    log_print(LOG_INFO, "parsing cmdline...");
    // Any result other than APP_RUN returns before fonts or UI exist, so an unknown option ends
    // the run with nothing drawn.
    int rc = app_cmdline_second_pass(argc, argv);
    if (rc != APP_RUN) return rc;
    log_print(LOG_INFO, "parse cmdline finished!");

    app_freetype_start();
    app_fonts_init();

    app_ui_init();
    return APP_RUN;
}

void app_init_finish(void)
{
    discover_open_dialog();
    app_encoder_group_init();
    // The one-second period is what makes k_reconnect_ticks count seconds.
    g_supervision_timer = lv_timer_create(app_supervision_timer_cb, 1000, nullptr);
}

lv_obj_t *app_screens_create(lv_obj_t *screen)
{
    lv_obj_set_style_text_font(screen, app_font_get(20, false), 0);
    lv_obj_t *root = view_host_create(screen);
    ui_style_box(root, lv_pct(100), lv_pct(100), 4, LV_OPA_COVER, 0x1209, 0, 0);
    ui_style_flex(root, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 0);
    app_root = root;
    view_set_root(root);

    ui_busy_create();
    app_navbar = app_navbar_enabled ? navbar_create(root) : nullptr;

    // A name lookup below zero falls back to VIEW_HOME.
    const view_id_t home = view_id_by_name("home") >= 0 ? view_id_by_name("home") : VIEW_HOME;
    lv_obj_t *cont = view_container_create(root, &home, 1);
    lv_obj_set_flex_grow(cont, 1);
    view_host_set_slots(root, &cont, 1);
    return root;
}

void app_ui_init(void)
{
    strip_model_init();
    preset_defaults_init();
    surface_leds_reset();
    proto_init();
    link_open();

    view_register_all();
    res_init_builtin_images();
    plat_scene_set_import_handler(app_scene_import_set);

    app_screens_create(lv_scr_act());

    if (!g_wake_sem) g_wake_sem = plat_sem_create();
    if (!g_wake_sem) log_print(LOG_WARN, "app: no wake semaphore; the main loop polls every 20 ms");
    // Set last, so proto_poll runs only after the views and the semaphore exist.
    app_link_layer_enabled = true;
}

void app_exit(void)
{
    // Cleared first, so a later loop step does not poll the link being closed.
    app_link_layer_enabled = false;
    link_close();
    log_flush_all(); // the count of a flood that had not stopped for a second yet
    if (g_supervision_timer) lv_timer_del(g_supervision_timer);
    g_supervision_timer = nullptr;
    // Drops queued calls as well, such as a pending resync.
    ui_run_later_cancel_all();
    plat_sem_destroy(g_wake_sem);
    g_wake_sem = nullptr;
    app_fonts_release();
}

void app_main_loop_step(void)
{
    // Returns at app_wake or after 20 ms, whichever comes first.
    plat_sem_wait(g_wake_sem, 20);
    lv_timer_handler();
    if (app_link_layer_enabled) proto_poll();
}

// ------------------------------------------------------------ supervision

void app_supervision_timer_cb(lv_timer_t *)
{
    log_flush();
    if (link_config.heartbeat_enabled) {
        // The lock poll is skipped for a local device or when the online lock is switched off.
        if (!debug_options.no_online_lock && !local_device) proto_query_param(g_edition.lock_poll_id);
        // While the device list is open, only the lock poll is sent.
        if (!discover_dialog_is_open()) {
            // The range is inclusive; the 32-bit counter lets a last id of 0xFFFF end the loop.
            for (uint32_t id = g_edition.heartbeat_ids.first; id <= g_edition.heartbeat_ids.last; ++id)
                proto_query_param(static_cast<uint16_t>(id));
            proto_query_param(g_edition.heartbeat_extra_id);
        }
    }

    // Each tick passes whatever edge proto_link_watch reports to the rise or drop handling.
    on_link_edge(proto_link_watch());

    if (!link_online && link_kind_reconnects()) {
        // A countdown of 0 fires at once; otherwise it fires when the decrement reaches 0. After a
        // drop sets 10, the tenth offline tick reopens the link and rearms 10.
        if (link_config.reconnect_countdown == 0 || --link_config.reconnect_countdown == 0) {
            link_config.reconnect_countdown = k_reconnect_ticks;
            link_close();
            link_open();
        }
    }
}

// Runs the same drop handling now instead of at the next tick.
void app_link_forget(void) { on_link_edge(proto_link_forget()); }

void app_resync_once(void)
{
    // With no_reconnect, only the first rise re-reads; without it, every rise does.
    if (debug_options.no_reconnect && g_resync_done) return;
    proto_query_everything();
    g_resync_done = true;
}

// ------------------------------------------------------------ encoder

namespace {

void encoder_key_cb(lv_event_t *e) { app_encoder_key_cb(lv_event_get_key(e)); }

} // namespace

void app_encoder_key_cb(uint32_t key)
{
    // LEFT counts as +1 and RIGHT as −1 on encoder 0.
    if (key == LV_KEY_LEFT)
        surface_encoder_event(0, 1);
    else if (key == LV_KEY_RIGHT)
        surface_encoder_event(0, -1);
}

void app_encoder_group_init(void)
{
    // Uses the first encoder device found; without one, nothing is set up.
    lv_indev_t *enc = nullptr;
    for (lv_indev_t *d = lv_indev_get_next(nullptr); d; d = lv_indev_get_next(d))
        if (lv_indev_get_type(d) == LV_INDEV_TYPE_ENCODER) {
            enc = d;
            break;
        }
    if (!enc) return;
    // A hidden 1×1 object is the group's only member, so it receives every encoder key.
    lv_obj_t *obj = lv_obj_create(lv_scr_act());
    lv_obj_set_size(obj, 1, 1);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_HIDDEN);
    static lv_group_t *g;
    g = lv_group_create();
    lv_group_add_obj(g, obj);
    lv_indev_set_group(enc, g);
    lv_group_focus_obj(obj);
    // In editing mode the encoder's rotation reaches the object as LEFT/RIGHT keys instead of
    // moving focus.
    lv_group_set_editing(g, true);
    lv_obj_add_event_cb(obj, encoder_key_cb, LV_EVENT_KEY, nullptr);
}
