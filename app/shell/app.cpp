#include "app.h"

uint16_t app_device_code;
uint8_t app_device_type;
uint8_t app_device_rev;
bool factory_mode_flag;
bool local_device;
bool app_navbar_enabled;
bool app_link_layer_enabled;
_lv_obj_t *app_root;
_lv_obj_t *app_navbar;
