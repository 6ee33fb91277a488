// The channel overview of the build's edition (NEXOR32 for the benchmarks)
// on the full 1280 x 800 display, with its meter bridge, drawn into memory.
#pragma once

#include <set>
#include <vector>

#include "program/program.h"
#include "shell/app.h"
#include "shell/app_hooks.h"
#include "protocol/link.h"
#include "lvgl.h"
#include "views/mixing/mixing.h"
#include "protocol/param_store.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "protocol/strip.h"
#include "surface/surface.h"
#include "base/ui.h"
#include "shell/view.h"

struct overview_fixture {
    lv_disp_t *disp = nullptr;
    std::vector<uint16_t> meter_ids; // the words the bridge shows

    // reset_store: start from an empty store (false keeps what the
    // protocol engine put there).
    explicit overview_fixture(bool reset_store = true)
    {
        resdisk_mount();
        lv_init();
        disp = lv_test_disp_create(1280, 800);
        resdisk_lvfs_init();
        app_freetype_start();
        if (reset_store) param_store_reset();
        program_wire();
        view_register_all();
        res_init_builtin_images();
        lv_obj_t *root = view_host_create(lv_scr_act());
        ui_style_box(root, 1280, 800, 4, LV_OPA_COVER, 0x1209, 0, 0);
        const int32_t home = 1;
        lv_obj_t *cont = view_container_create(root, &home, 1);
        lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
        surface_goto_strip(0);
        link_online = true;
        std::set<uint16_t> ids;
        for (int i = 0; i < meterbridge_chan_count; ++i) {
            int half = 0;
            int id = strip_meter_param(meterbridge_chan_table[i].type, meterbridge_chan_table[i].index, &half);
            if (id >= 0) ids.insert(static_cast<uint16_t>(id));
        }
        meter_ids.assign(ids.begin(), ids.end());
        lv_obj_update_layout(lv_scr_act());
        lv_refr_now(disp);
    }
    ~overview_fixture()
    {
        view_set_root(nullptr);
        link_online = false;
        app_fonts_release();
        lv_deinit();
    }
    overview_fixture(const overview_fixture &) = delete;
    overview_fixture &operator=(const overview_fixture &) = delete;

    void full_redraw()
    {
        lv_obj_invalidate(lv_scr_act());
        lv_refr_now(disp);
    }
};
