// Dropdown: a button showing the selected option and an arrow; a press opens
// a list of the options below it (on the top layer), a choice closes it.
#pragma once

#include "lv_hal.h"

#define LV_DROPDOWN_POS_LAST 0xFFFF

typedef struct {
    lv_obj_t obj;
    lv_obj_t *list;     // the option list, hidden while closed
    const char *text;   // fixed text shown instead of the selection, or NULL
    const void *symbol; // the arrow: a symbol text or an image source, or NULL
    char *options;      // newline-joined
    uint16_t option_cnt;
    uint16_t sel_opt_id;
    uint16_t sel_opt_id_orig;
    uint16_t pr_opt_id; // option under the pointer while pressed, or LV_DROPDOWN_POS_LAST
    lv_timer_t *watch;  // while open: closes the list when a press lands elsewhere
    lv_dir_t dir : 4;
    uint8_t static_txt : 1;
    uint8_t selected_highlight : 1;
} lv_dropdown_t;

typedef struct {
    lv_obj_t obj;
    lv_obj_t *dropdown;
} lv_dropdown_list_t;

extern const lv_obj_class_t lv_dropdown_class;
extern const lv_obj_class_t lv_dropdownlist_class;

lv_obj_t *lv_dropdown_create(lv_obj_t *parent);
void lv_dropdown_set_text(lv_obj_t *obj, const char *txt);        // kept by pointer
void lv_dropdown_set_options(lv_obj_t *obj, const char *options); // copied
void lv_dropdown_set_options_static(lv_obj_t *obj, const char *options);
void lv_dropdown_add_option(lv_obj_t *obj, const char *option, uint32_t pos);
void lv_dropdown_clear_options(lv_obj_t *obj);
void lv_dropdown_set_selected(lv_obj_t *obj, uint16_t sel_opt);
void lv_dropdown_set_dir(lv_obj_t *obj, lv_dir_t dir);
void lv_dropdown_set_symbol(lv_obj_t *obj, const void *symbol);
void lv_dropdown_set_selected_highlight(lv_obj_t *obj, bool en);
lv_obj_t *lv_dropdown_get_list(lv_obj_t *obj);
const char *lv_dropdown_get_text(lv_obj_t *obj);
const char *lv_dropdown_get_options(const lv_obj_t *obj);
uint16_t lv_dropdown_get_selected(const lv_obj_t *obj);
uint16_t lv_dropdown_get_option_cnt(const lv_obj_t *obj);
void lv_dropdown_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size);
int32_t lv_dropdown_get_option_index(lv_obj_t *obj, const char *option);
const char *lv_dropdown_get_symbol(lv_obj_t *obj);
bool lv_dropdown_get_selected_highlight(lv_obj_t *obj);
lv_dir_t lv_dropdown_get_dir(const lv_obj_t *obj);
void lv_dropdown_open(lv_obj_t *obj);
void lv_dropdown_close(lv_obj_t *obj);
bool lv_dropdown_is_open(lv_obj_t *obj);
