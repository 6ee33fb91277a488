// The mixing screens' frame and overview: home, the overview container, the
// channel overview page and the meter bridge that two pages share.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"
#include "shell/view.h"

// Fader layer the overview shows (index into the layer table).
extern int ui_current_layer;
// The control surface's layer, kept in step by the containers.
extern int surface_layer;

// home: one container with the overview container and the editor container.
struct home_state_t {
    lv_obj_t *root;
};
extern home_state_t *home_state;
// Shows a view in home's container; null while home does not exist.
lv_obj_t *home_show(view_id_t id, int32_t arg);

// brief_cont: layer tabs, "FADER", "MEDIA", "SYSTEM", logo, link icon.
struct brief_cont_state_t {
    lv_obj_t *root;
    lv_obj_t **tabs;
    uint32_t tab_count;
    ui_btngroup_t *group;
    lv_obj_t *link_box;
    lv_obj_t *link_icon;
};
extern brief_cont_state_t *brief_cont_state;
// The tabs after the layer tabs, in their order.
enum brief_tab_t { BRIEF_TAB_FADER, BRIEF_TAB_MEDIA, BRIEF_TAB_SYSTEM, BRIEF_EXTRA_TABS };
// The container's number of such a tab: it follows the edition's layer tabs.
int32_t brief_cont_tab(brief_tab_t tab);
// Shows a page in the container; null while the container does not exist.
lv_obj_t *brief_cont_show(view_id_t id, int32_t arg);

// edit_cont: the editor container. Header (close box, link icon, type and
// name), a bank button per fader layer plus "MAIN", previous/next, editors.
struct edit_cont_state_t {
    lv_obj_t *root;
    int position; // strip position shown; 0 until the first selection
    lv_obj_t *column;
    lv_obj_t **banks; // title panels; user data: last position opened, -1 none
    uint32_t bank_count;
    ui_btngroup_t *bank_group;
    lv_obj_t *close_box, *link_icon, *name_btn, *type_label, *name_label, *selector;
    uint8_t *channels; // strip positions previous/next walk, in order
    int channel_cap;   // one per strip position of the edition
    int channel_count;
};
extern edit_cont_state_t *edit_cont_state;
// Fills list (room for cap positions) with the positions previous/next
// walk; returns how many.
int edit_cont_build_channel_list(uint8_t *list, int cap);

// Hands a view call on to the view shown in a container's first slot:
// pick chooses the slot of its record, a the arguments after the object.
template <class F, class... A> void container_forward(lv_obj_t *obj, F pick, A... a)
{
    lv_obj_t *cur = nullptr;
    const view_desc_t *d = view_host_current(obj, 0, &cur);
    if (!d || !cur) return;
    auto slot = pick(d);
    if (slot) slot(cur, a...);
}
// The forwarding slots the containers share.
void brief_cont_fwd_key(lv_obj_t *obj, uint16_t key);
void brief_cont_fwd_step(lv_obj_t *obj, uint16_t encoder, int16_t delta);
void brief_cont_fwd_param_changed(lv_obj_t *obj, uint16_t id, uint16_t value, uint8_t flag);
void brief_cont_fwd_name_changed(lv_obj_t *obj, uint8_t index, const char *text);
void brief_cont_fwd_scene_name(lv_obj_t *obj, uint8_t index, const char *text);

// brief_channel: channel cards of one layer, DCA strips, MAIN strip,
// phantom-power confirmation and the meter bridge's frame.
constexpr int BRIEF_MAX_CARDS = 14;
constexpr int BRIEF_MAX_DCAS = 8;
struct brief_card_t {
    uint8_t used;
    int type;
    int index;
};
struct brief_channel_state_t {
    lv_obj_t *root;
    int layer;
    lv_obj_t *main_row, *grid, *dca_row;
    lv_obj_t **remembered; // the card last selected in each fader layer
    int cols, rows;
    lv_coord_t col_dsc[BRIEF_MAX_CARDS / 2 + 1], row_dsc[3];
    lv_obj_t *cards[BRIEF_MAX_CARDS];
    lv_obj_t *name_rows[BRIEF_MAX_CARDS]; // name, and M and S of a stereo pair
    brief_card_t card_rec[BRIEF_MAX_CARDS];
    int card_count;
    lv_obj_t *dcas[BRIEF_MAX_DCAS];
    int dca_count;
    lv_obj_t *main_label, *link_lr;
    lv_obj_t *main_m[2], *main_s[2], *main_fader[2], *main_level[2];
    lv_obj_t *confirm, *confirm_label, *confirm_no, *confirm_yes;
    int confirm_type, confirm_index; // the strip "YES" switches; -1 none
    ui_btngroup_t *group;
    lv_timer_t *meter_timer;
    lv_obj_t *bridge_frame, *bridge;
    uint8_t *pos_map; // strip position -> card, 0xFF none; one byte per position
    int pos_count;
    // Bus-send selector (32-channel editions; null panel elsewhere).
    lv_obj_t *sendsel;
    int sel_type, sel_index;
    lv_timer_t *relabel_timer;
};
extern brief_channel_state_t *brief_channel_state;
// The card showing a strip position, -1 for none (bounds checked).
int brief_channel_card_of(int position);
void brief_channel_meter_timer_cb(lv_timer_t *timer);

// brief_fader: two pages of level strips, or sends on faders to one AUX or
// effect bus; the main left/right strips and the meter bridge's frame.
constexpr int BF_MAX_AUX = 14, BF_MAX_FX = 4, BF_MAX_SENDS = 38;
enum : uint8_t { BF_ROLE_LEVEL = 1, BF_ROLE_SEND = 2 };
struct brief_fader_state_t {
    lv_obj_t *root, *upper, *stack;
    lv_obj_t **levels; // every strip showing a channel level, the main strips last
    int level_count, level_cap;
    uint8_t *level_map, *send_map; // strip position -> strip, 0xFF none
    int map_size;                  // one entry per position of the edition
    lv_obj_t *last_level_page, *page1, *page2, *send_page;
    lv_obj_t *right, *sel_box, *sel_label, *toggle, *sof_box, *sof_label;
    lv_obj_t *aux_btns[BF_MAX_AUX], *fx_btns[BF_MAX_FX];
    int aux_count, fx_count;
    lv_obj_t *send_rows[2];
    lv_obj_t *sends[BF_MAX_SENDS];
    int send_count;
    ui_btngroup_t *dest_group, *strip_group;
    lv_obj_t *main_l, *main_r;
    lv_obj_t *bridge_holder;
    lv_timer_t *refresh_timer;
};
extern brief_fader_state_t *brief_fader_state;
// A strip's or destination button's word: role, strip type, index.
uint32_t brief_fader_word(lv_obj_t *obj);

// Bus-send selector: a sends panel on the 32-channel overview with the sends
// of the selected strip.
struct sendpanel_event_t;
lv_obj_t *sendsel_create(brief_channel_state_t *st, lv_obj_t *parent);
void sendsel_set_callback(lv_obj_t *panel, void (*fn)(lv_obj_t *, sendpanel_event_t *, void *, float), void *user);
void sendsel_mark_dirty(lv_obj_t *panel);
void sendsel_set_title(lv_obj_t *panel, const char *text);
// Nothing when i is not an item of the list (0 AUX, 1 FX, 2 main).
void sendsel_set_item_text(lv_obj_t *panel, int list, int i, const char *text);
void sendsel_set_item_visible(lv_obj_t *panel, int list, int i, bool hidden);
void sendsel_select_strip(brief_channel_state_t *st);
void sendsel_set_title_text(brief_channel_state_t *st);
void sendsel_value_cb(lv_obj_t *panel, sendpanel_event_t *event, void *user, float value);
void sendsel_refresh_later();
void sendsel_refresh_timer_cb(lv_timer_t *timer);
// Every strip name the console reports.
void sendsel_on_strip_name(int position, const char *text);
// The overview's panel keys (only the selector's editions act on them).
void brief_channel_on_key(lv_obj_t *obj, uint16_t code);

// Meter bridge.
struct meterbridge_entry_t {
    char name[8];
    int32_t type;
    uint8_t index;
    uint8_t row;
    lv_obj_t *label;
    lv_obj_t *bar;
};
constexpr int MB_MAX_ENTRIES = 64;
extern meterbridge_entry_t meterbridge_chan_table[MB_MAX_ENTRIES];
extern int meterbridge_chan_count;
int meterbridge_height(void);
lv_obj_t *meterbridge_create(lv_obj_t *parent);
lv_obj_t *meterbridge_get(void);
void meterbridge_stop(void);
void meterbridge_timer_cb(lv_timer_t *timer);
// Fills the table for the build's edition (also done by meterbridge_create).
void meterbridge_fill_table(void);

// Whether the shown path is home / brief_cont / the overview or the
// sends-on-faders page (meter requests run only then).
bool surface_on_overview(void);
