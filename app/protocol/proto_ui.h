// What the protocol engine reports to the layers above it, through records
// they register at start-up. An entry left null does nothing and a question
// answers as if nothing were shown, so the engine also runs alone.
#pragma once
#include <cstdint>

// The shell's share: the shown view's slots, the navigation bar's meters
// and the wake of the main loop (the one entry any thread may reach).
struct proto_shell_hooks_t {
    bool (*view_shown)();
    void (*view_param)(uint16_t id, uint16_t value, uint8_t from_console);
    void (*view_name)(uint8_t pos, const char *text);
    void (*view_scene_name)(uint8_t n, const char *text);
    void (*notify_param)(uint16_t id);
    void (*notify_meter)(uint16_t id);
    void (*wake)();
};

// The screens' share: the lock dialog, the texts of the network and system
// pages, the scene keys' lock, the dialogs a reply closes, and the notice
// that covers the screen after a failed model check.
struct proto_screen_hooks_t {
    void (*lock_show)(bool lock);
    void (*lock_hide)();
    void (*network_config)(const char *key, const char *value);
    void (*network_saved)();
    void (*network_ssid_list)(const char *names, int count);
    void (*devname)(const char *name);
    void (*fw_ver)(const char *version);
    void (*scene_key_lock)(bool locked);
    void (*passwd_close)();
    void (*reset_close)();
    void (*model_notice)();
};

// Null unregisters. Registered before the link opens.
void proto_set_shell_hooks(const proto_shell_hooks_t *hooks);
void proto_set_screen_hooks(const proto_screen_hooks_t *hooks);
const proto_shell_hooks_t &proto_shell_hooks();
const proto_screen_hooks_t &proto_screen_hooks();

// Calls a report entry when it is registered.
template <class... P, class... A> void proto_report(void (*hook)(P...), A... args)
{
    if (hook) hook(args...);
}

// Shows an already translated text; colours are RGB565.
void proto_toast(const char *text, uint16_t colour, uint32_t duration_ms);
