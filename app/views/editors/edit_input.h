// edit_input: the input channel editor. Its state is public for the panel-key
// navigation and the tests.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "base/ui.h"
#include "views/editors/edit_pages.h"

enum edit_input_page_t : int {
    EDIT_INPUT_MAIN = 0,
    EDIT_INPUT_EQ,
    EDIT_INPUT_GATE,
    EDIT_INPUT_COMP,
    EDIT_INPUT_BANK,
    EDIT_INPUT_CONFIRM,
    EDIT_INPUT_PAGES,
};

// What touching a focusable control edits.
enum edit_input_focus_kind_t : uint8_t {
    EDIT_FOCUS_KIND = 0, // a kind of the shown input
    EDIT_FOCUS_REC_IN,   // the record-in level of the track fed by the input
    EDIT_FOCUS_REC_PLAY, // the record-play level of the track played to it
};

struct edit_input_focus_t {
    lv_obj_t *obj;
    uint8_t what; // edit_input_focus_kind_t
    uint8_t kind;
};

constexpr int EDIT_INPUT_MAX_CH = 32;
constexpr int EDIT_INPUT_MAX_SENDS = 20; // 14 AUX, 4 FX, main left and right
constexpr int EDIT_INPUT_MAX_FOCUS = 64; // 29 boxes and up to 20 send strips

// The input editor on the editors' frame; the frame's FADER page holds the
// faders of the input's bank, its group the value boxes.
struct edit_input_state_t : edit_frame_t {
    lv_obj_t *thumb_eq, *thumb_gate, *thumb_comp;
    // main page
    lv_obj_t *gain, *delay, *phase, *phase_img, *phantom, *hiz, *pan_box, *pan;
    lv_obj_t *ch_col;
    lv_obj_t *ch_btns[EDIT_INPUT_MAX_CH];
    int ch_count;
    ui_btngroup_t *ch_group;
    lv_obj_t *rec_in_box, *rec_in_btn, *rec_play_btn, *rec_play_box, *input_label;
    // gate and compressor pages
    lv_obj_t *gate, *gate_on, *gate_reset, *gate_thr, *gate_att, *gate_dec, *gate_hold;
    lv_obj_t *comp, *comp_on, *comp_reset, *comp_gain, *comp_thr, *comp_ratio, *comp_att, *comp_rel;
    lv_obj_t *dyn_meter[2], *gr_bar;
    // pages
    lv_obj_t *pages[EDIT_INPUT_PAGES];
    lv_obj_t *slots[EDIT_INPUT_PAGES]; // where the big fader goes on that page
    lv_obj_t *return_page;             // under the phantom confirmation; null none
    lv_obj_t *confirm_yes, *confirm_no;
    // the big fader's column and its home; the frame's meter is the left one
    lv_obj_t *fader_col, *fader_home, *meter_right;
    edit_input_focus_t focusable[EDIT_INPUT_MAX_FOCUS];
    int focus_count;
    // group column
    lv_obj_t *link_label, *link_btn, *copy_label, *copy_btn, *paste_label, *paste_btn;
    lv_obj_t *select_label;
    // sends: AUX, FX, main left and right, always (area: the sends row)
    int aux_count, fx_count;
    // timers
    lv_timer_t *rta_timer, *refresh_timer, *rec_timer;
};

extern edit_input_state_t *edit_input_state;

void edit_input_show_tab(edit_input_state_t *st, int page);
void edit_input_focus_param(ui_btngroup_t *group, lv_obj_t *box);
// The bank strip of a strip position, -1 for none (bounds checked).
int edit_input_bank_of(int position);
