// The channel editors' page records: what the pages keep, what
// the panel-key navigation and the tests read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "views/editors/edit_common.h"
#include "widgets/eqview.h"
#include "lvgl.h"
#include "shell/textentry.h"
#include "base/ui.h"

constexpr int EDIT_BANDS_OUT = 7;
constexpr int EDIT_BANDS_FX = 4;
constexpr int EDIT_GEQ_BANDS = 15;
constexpr int EDIT_MAX_DCAS = 8;
constexpr int EDIT_MAX_MUTES = 6;
constexpr int EDIT_SPACERS = 8;
constexpr int EDIT_FX_TYPES = 16;
constexpr uint16_t EDIT_NO_FOCUS = 0xFFFF;
// The right column's buttons: low enough for the output editor's column,
// the fullest, to hold them all under the navigation bar.
constexpr lv_coord_t EDIT_RIGHT_BUTTON_H = 34;

// The EQ page's controls, shared by both editors.
struct edit_eq_page_t {
    lv_obj_t *page, *view;
    lv_obj_t *bypass, *reset, *rta, *color;
    lv_obj_t *hp_freq, *hp_filter, *hp_slope, *lp_freq, *lp_filter, *lp_slope;
    lv_obj_t *gain[EDIT_BANDS_OUT], *freq[EDIT_BANDS_OUT], *q[EDIT_BANDS_OUT];
    int bands;
};

// Sends on faders and the FADER page, shared by both editors.
struct edit_sends_t {
    lv_obj_t *area, *header;
    lv_obj_t **banks;
    int bank_count;
    lv_obj_t **strips; // compact strips
    int count;
    lv_obj_t *spacers[EDIT_SPACERS];
    int32_t guarded_id; // the send a strip's own fader is writing, -1 none
};
struct edit_faders_t {
    lv_obj_t *page;
    lv_obj_t **strips; // channel strips
    int count;
    lv_obj_t *spacer; // null for none
    uint8_t guard;
    int32_t guarded_id; // -1 none
    uint8_t *map;       // strip position -> strip, 0xFF none
    int map_size;
    int last_type;   // the last strip type whose words the strips show
    bool held_stays; // a fader under the finger keeps its place
    bool keep_flags; // a fader's write keeps the level word's flag bits
};

struct edit_frame_t;

// What the editors on the frame do their own way.
struct edit_frame_ops_t {
    // The real kind a page control of the editor edits; -1 for none.
    int (*focus_kind)(const edit_frame_t *f, lv_obj_t *obj);
    // The send a send strip shows; -1 for none.
    int (*send_id)(const edit_frame_t *f, lv_obj_t *strip);
    // The effect type whose range the effect parameters take; null for none.
    int (*fx_type)(const edit_frame_t *f);
    // The send layers end before the layer this says.
    bool (*bank_stop)(int layer);
    // The shown send strips' names and words, replayed.
    void (*replay_sends)(edit_frame_t *f);
    // A parameter outside the strip that a page control edits; -1 for none.
    // Null for none.
    int (*focus_id)(const edit_frame_t *f, lv_obj_t *obj);
};

// The frame round the pages that the channel editors share:
// the page stack with the PARAMETERS / FADER selector, VOL over the large
// fader that follows the focused control, the meter, the name button, the
// group buttons, the EQ and FADER pages and sends on faders.
struct edit_frame_t {
    const edit_frame_ops_t *ops;
    lv_obj_t *root;
    int type, index;
    int level_kind; // the real kind of the strip's level
    lv_obj_t *upper;
    edit_sends_t sends;
    int send_skip;     // the strip type the sends leave out
    int send_fixed;    // trailing send strips that keep their source
    uint8_t *send_map; // strip position -> send strip, 0xFF none; null none
    int send_map_size;
    lv_obj_t *name_btn, *peq_panel, *peq_mini;
    uint8_t long_pressed; // the name button's press became a rename
    lv_obj_t *vol, *meter_col, *meter;
    edit_eq_page_t eq;
    edit_faders_t faders;
    lv_obj_t *strip, *fader;
    uint16_t focus;
    uint8_t guard;
    ui_btngroup_t *group;
    lv_obj_t *stack;
    lv_obj_t *right;
    lv_obj_t *dca[EDIT_MAX_DCAS], *mute[EDIT_MAX_MUTES];
    int dca_count, mute_count;
    lv_obj_t *parameters, *fader_btn;
    lv_timer_t *group_timer, *meter_timer;
};

struct edit_output_state_t : edit_frame_t {
    lv_obj_t *comp_panel, *comp_mini;
    lv_obj_t *phase, *phase_img, *geq_btn, *delay;
    lv_obj_t *comp_page, *comp_graph;
    lv_obj_t *comp_on, *comp_reset, *comp_gain, *comp_hidden, *comp_threshold, *comp_ratio, *comp_attack, *comp_release;
    lv_obj_t *geq_page, *geq_title;
    lv_obj_t *geq_freq[EDIT_GEQ_BANDS], *geq_slider[EDIT_GEQ_BANDS];
    int geq_count;
    uint8_t geq_guard;
    lv_obj_t *geq_reset, *geq_on, *geq_led;
    lv_obj_t *link, *copy, *paste;
    lv_timer_t *rta_timer;
};
extern edit_output_state_t *edit_output_state;
void edit_output_focus_param(ui_btngroup_t *group, lv_obj_t *obj);
// The send a compact strip's source makes to the shown output; -1 for none.
int edit_output_send_param_id(edit_output_state_t *st, lv_obj_t *strip);

struct edit_efx_state_t : edit_frame_t {
    lv_obj_t *types_btn;
    lv_obj_t *fx_page, *param1, *param2, *tap;
    lv_obj_t *type_btn[EDIT_FX_TYPES];
    ui_btngroup_t *type_group;
    uint8_t type_guard;
};
extern edit_efx_state_t *edit_efx_state;
void edit_efx_focus_param(ui_btngroup_t *group, lv_obj_t *obj);
// The tick of the previous TAP press.
extern uint32_t edit_efx_tap_tick;

// ---- what the two editors share (edit_parts.cpp) ----

bool edit_visible(lv_obj_t *obj);
bool edit_checked(lv_obj_t *obj);
// A gradient button of the pages (checkable when asked) with its text.
lv_obj_t *edit_button(lv_obj_t *parent, const char *text, lv_coord_t w, lv_coord_t h, bool checkable);
// A value box with a title and a first value text.
lv_obj_t *edit_valuebox(lv_obj_t *parent, const char *title, const char *value, lv_coord_t w, lv_coord_t h);
lv_obj_t *edit_label(lv_obj_t *parent, const char *text);
// A level word's level part from a send fader, keeping the flag bits of old.
uint16_t edit_send_word(uint16_t old, float db);
void edit_stop_timer(lv_timer_t *&t);
// Starts t, or starts it over when it runs.
void edit_restart_timer(lv_timer_t *&t, lv_timer_cb_t cb, uint32_t period, void *user);
// Every kind first..last (real kinds) of the strip back to its default.
void edit_reset_kinds(int type, int index, int first, int last);

// ---- the frame round the pages ----

// A clickable thumbnail panel of the left column with its title.
lv_obj_t *edit_mini_panel(lv_obj_t *parent, const char *title);
// The PEQ thumbnail in its panel.
lv_obj_t *edit_peq_mini(lv_obj_t *panel, int bands);
// The level meter's column.
void edit_meter_build(lv_obj_t *parent, lv_obj_t **col, lv_obj_t **meter);
// VOL over the strip with the large fader; cb gets the strip's codes.
void edit_vol_build(lv_obj_t *parent, lv_obj_t **vol, lv_obj_t **strip, lv_obj_t **fader, widget_cb_t cb);
// A channel strip's SOLO or MUTE code on the strip type/index.
void edit_strip_key(lv_obj_t *strip, uint8_t code, int type, int index);
// The focused word from the large fader; a send keeps its flag bits.
uint16_t edit_fader_word(const lv_obj_t *fader, uint16_t focus);
// The right column: its box, a head line, DCA and mute group buttons.
lv_obj_t *edit_right_build(lv_obj_t *parent);
void edit_right_head(lv_obj_t *right, const char *text);
void edit_groups_build(lv_obj_t *right, lv_obj_t **dca, int *dca_count, lv_obj_t **mute, int *mute_count, lv_event_cb_t click_cb);
// Group buttons from the memberships of position pos.
void edit_groups_show(lv_obj_t *const *dca, int dca_count, lv_obj_t *const *mute, int mute_count, int pos);
// A group button's click sets the membership of position pos (and of
// position partner, a stereo pair's right half, unless -1).
void edit_groups_click(lv_obj_t *t, lv_obj_t *const *dca, int dca_count, lv_obj_t *const *mute, int mute_count, int pos,
                       int partner = -1);
// Group membership words of every DCA and mute group, replayed.
void edit_groups_notify();
// The name over VOL and on the name button.
void edit_name_show(lv_obj_t *vol, lv_obj_t *name_btn, const char *name);
// The name button's click opens the colour popup; a long press before it
// renamed instead.
void edit_name_click(lv_event_t *e, uint8_t *long_pressed, lv_obj_t *name_btn, int type, int index);
// The name button's click and both long presses (VOL, name button).
void edit_name_events(lv_obj_t *name_btn, lv_obj_t *vol, lv_event_cb_t click_cb, lv_event_cb_t rename_cb);
// A long press on VOL or the name button opens the keyboard on it.
void edit_rename_open(lv_obj_t *t, lv_obj_t *vol, lv_obj_t *name_btn, uint8_t *long_pressed, int type, int index,
                      textentry_cb_t apply);
// The keyboard's text as the strip's new name (empty: the long name).
void edit_rename(int type, int index, const char *text, lv_obj_t *vol, lv_obj_t *name_btn, edit_faders_t *f);

// The EQ page: view, BYPASS, RESET, RTA, COLOR, cut filters and bands.
// Every button reports to click_cb (SHORT_CLICKED) with user.
void edit_eq_build(edit_eq_page_t *eq, lv_obj_t *parent, int bands, lv_event_cb_t click_cb, void *user);
// The value-type-driven parts of the EQ page for a changed id of the shown
// strip: filters, frequencies, band buttons and handles of both views.
// hp_kind: the low-cut filter word's kind. Returns true when it was one.
bool edit_eq_show(edit_eq_page_t *eq, lv_obj_t *mini, uint16_t id, int kind, int eq_on_kind, int hp_kind);
// A click on the page's filter, slope, BYPASS or RESET buttons (real kinds;
// RESET takes eq_on..eq_last). False for any other button.
bool edit_eq_click(const edit_eq_page_t *eq, lv_obj_t *t, int type, int index, int eq_on_kind, int eq_last_kind, int hp_kind);
// A focusable box's kind counted from the low-cut filter word; -1 none.
int edit_eq_focus_kind(const edit_eq_page_t *eq, lv_obj_t *obj);
// The box a panel key's kind focuses; nullptr for none.
lv_obj_t *edit_eq_key_box(const edit_eq_page_t *eq, int kind, int hp_kind);
// Whether encoder may step the focused kind (counted from the low-cut
// filter word; last: the equaliser's last kind so counted).
bool edit_eq_step_allowed(int encoder, int kind, int last);
// A dragged handle of view writes its frequency (and a band's gain).
void edit_eq_drag(const edit_eq_page_t *eq, lv_obj_t *view, eqview_handle_t *h, int type, int index, int hp_kind);

// Sends on faders.
void edit_sends_build(edit_sends_t *s, lv_obj_t *parent, int count, widget_cb_t strip_cb, void *user);
// Bank buttons named name(layer), one per layer until stop(layer) says so;
// bank_cb gets user.
void edit_sends_add_banks(edit_sends_t *s, bool (*stop)(int layer), const char *(*name)(int layer), lv_event_cb_t bank_cb,
                          void *user);
void edit_sends_mark_bank(edit_sends_t *s, int row);
// The first count send strips from layer row's shown entries not of type
// skip; map (position -> strip, 0xFF none) kept when given.
void edit_sends_fill(edit_sends_t *s, int row, int count, int skip, uint8_t *map, int map_size);
// Whether obj is one of the send strips.
bool edit_sends_has(const edit_sends_t *s, const lv_obj_t *obj);
// The strip reference kept in a strip's user data (type << 8 | index).
void edit_strip_ref_set(lv_obj_t *strip, int type, int index);
bool edit_strip_ref(lv_obj_t *strip, int *type, int *index);
// The last entry of a layer; false for an empty or unknown layer.
bool edit_layer_last(int layer, int *type, int *index);
// The POS/PRE state and level of a send word on a compact strip; the
// fader stays while it is writing that id itself.
void edit_send_show(const edit_sends_t *s, lv_obj_t *strip, uint16_t id, uint16_t word);
// A send strip's fader writes word to id under the sends' guard.
void edit_send_write(edit_sends_t *s, uint16_t id, uint16_t word);
// A press on a send strip focuses it (focus: the editor's focus callback);
// its name opens the source's own editor. True when code is left to do.
bool edit_send_press(ui_btngroup_t *group, lv_obj_t *strip, uint8_t code, void (*focus)(ui_btngroup_t *, lv_obj_t *));
// A send strip's MUTE (POS), SOLO (PRE) or fader on id, whose word is word.
void edit_send_code(edit_sends_t *s, lv_obj_t *strip, uint8_t code, uint16_t id, uint16_t word);
// Name buttons of the send strips in their strips' colours.
void edit_sends_recolour(const edit_sends_t *s);

// The FADER page: channel strips of the shown strip's own layer.
void edit_faders_build(edit_faders_t *f, lv_obj_t *parent, int count, const char *fmt, widget_cb_t cb, void *user);
void edit_faders_fill(edit_faders_t *f, int position);
// On, level and solo words of the page's strips; true when it was one.
bool edit_faders_on_param(edit_faders_t *f, uint16_t id, uint16_t value);
// A FADER-page strip's callback codes (fader, SOLO, MUTE).
void edit_faders_strip_cb(edit_faders_t *f, lv_obj_t *strip, uint8_t code);
// Position's new name on the page's strips.
void edit_faders_rename(edit_faders_t *f, int position, const char *text);
void edit_faders_free(edit_faders_t *f);

// Whether the changed id is a group membership or colour word.
bool edit_is_group_or_colour(uint16_t id);

// ---- the frame's own functions ----

// How a page switch treats the sends' header and the meter.
enum edit_sends_shown_t : uint8_t { EDIT_SENDS_HIDE, EDIT_SENDS_SHOW, EDIT_SENDS_KEEP };

// The record's common part and the top object obj (deleted by delete_cb):
// a column whose upper row holds the pages.
void edit_frame_init(edit_frame_t *f, lv_obj_t *obj, const edit_frame_ops_t *ops, int type, int level_kind,
                     lv_event_cb_t delete_cb);
// The page stack, next in the upper row.
void edit_frame_add_stack(edit_frame_t *f);
// "SELECT" with PARAMETERS and FADER in the right column.
void edit_frame_select_build(edit_frame_t *f, lv_event_cb_t click_cb);
// The large fader back on the strip's level, nothing selected.
void edit_frame_focus_level(edit_frame_t *f);
// The large fader on what obj edits (a page control, a send strip, else
// the level).
void edit_frame_focus(edit_frame_t *f, lv_obj_t *obj);
// PARAMETERS or FADER marked.
void edit_frame_mark_select(edit_frame_t *f, bool parameters);
void edit_frame_show_page(edit_frame_t *f, lv_obj_t *page, bool parameters, edit_sends_shown_t sends);
// The send strips from layer row (none past the send layers).
void edit_frame_fill_sends(edit_frame_t *f, int row);
// The name button and the send strips' names in their strips' colours.
void edit_frame_recolour(edit_frame_t *f);
// The bank buttons, named name(layer); a click fills the sends from it.
void edit_frame_add_banks(edit_frame_t *f, const char *(*name)(int layer));
// Position's new name (empty: its long name, written to buf) on VOL and the
// name button, the send strips that show it and the FADER page; the name,
// null for an unknown position (type and index: the strip there).
const char *edit_frame_rename(edit_frame_t *f, int position, const char *text, int *type, int *index, char *buf, size_t size);
// Whether an encoder may step the focus: a control is selected and focuses
// a word.
bool edit_frame_may_step(const edit_frame_t *f);
// One encoder step of the focused word, from the word from: a stereo
// pair's partner that holds it, else the focus itself.
void edit_frame_step(edit_frame_t *f, int16_t delta, uint16_t from);
// Everything the frame holds beside its objects (the delete event).
void edit_frame_free(edit_frame_t *f);
