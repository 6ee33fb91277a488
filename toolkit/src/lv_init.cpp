// Start and stop of the whole toolkit.
#include "lv_private.h"

namespace {
bool initialized;
}

void lv__testing_deinit();
void lv__timer_free_async_infos();

void lv_init(void)
{
    if (initialized) return;
    lv__timer_init();
    lv__anim_init();
    initialized = true;
}

// Frees everything: displays (their objects get DELETE), input devices,
// groups, timers, animations, caches and fonts. lv_init may follow.
void lv_deinit(void)
{
    if (!initialized) return;
    lv__disp_deinit_all();
    lv__indev_deinit_all();
    lv__group_deinit_all();
    lv__anim_deinit();
    lv__timer_free_async_infos();
    lv__timer_deinit();
    lv__draw_clip_corners_reset();
    lv__draw_mask_deinit();
    lv__img_deinit();
    lv__font_deinit();
    lv__theme_deinit();
    lv__fs_deinit();
    lv__testing_deinit();
    initialized = false;
}

bool lv_is_initialized(void) { return initialized; }
