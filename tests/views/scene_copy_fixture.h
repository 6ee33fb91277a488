// The scene and copy pages as the settings page holds them: a root view host
// whose container shows "set_scene" or "set_copy", on the headless display,
// with the busy overlay; a console simulator on 127.0.0.1 when a test
// connects one, and a stub file-dialog program (FILE_DIALOG) answering with
// what the test puts in its folder.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "views/screens.h"
#include "views/setup/copy_mode.h"
#include "page_fixture.h"
#include "plat.h"
#include "platform/plat_tempdir.h"
#include "shell/scene_transfer.h"
#include "surface/surface.h"
#include "shell/textentry.h"
#include "base/ui.h"

class SceneCopyTest : public PageTest {
protected:
    std::unique_ptr<link_fixture> link;
    plat_tempdir dir;

    void SetUp() override
    {
        PageTest::SetUp();
        proto_status = proto_status_t{};
        copy_busy = false;
        ui_busy_create();
        surface_leds_reset();
        const view_id_t ids[] = {view_id_by_name("set_scene"), view_id_by_name("set_copy")};
        show_host(ids, 2);

        plat_ini_set_path(dir.file("nativecfg.ini").c_str());
        const std::string stub = dir.file("dialog stub");
        plat_write_all(stub, "#!/bin/sh\nd='" + dir.path.string() +
                                 "'\nprintf '%s\\n' \"$@\" > \"$d/args\"\n"
                                 "while [ -e \"$d/hold\" ]; do sleep 0.01; done\n"
                                 "cat \"$d/answer\"\nexit $(cat \"$d/code\")\n");
        chmod(stub.c_str(), 0755);
        plat_ini_set("FILE_DIALOG", stub.c_str());
        dialog_answers("", 1);
        plat_scene_set_import_handler(app_scene_import_set);
    }
    void TearDown() override
    {
        copy_mode_cancel();
        textentry_cancel();
        std::filesystem::remove(dir.file("hold"));
        for (int i = 0; i < 1000 && (plat_scene_import_busy() || plat_scene_export_busy()); ++i) plat_sleep(5);
        plat_scene_set_import_handler(nullptr);
        plat_scene_export_poll();
        std::free(app_scene_import_take());
        plat_ini_set_path(nullptr);
        scene_transfer_cancel();
        view_set_root(nullptr);
        link.reset();
        PageTest::TearDown();
    }

    // A console on the link from now on.
    console_sim &connect()
    {
        link = std::make_unique<link_fixture>();
        link_online = true;
        return link->sim();
    }
    lv_obj_t *show(const char *name)
    {
        lv_obj_t *o = view_show(view_id_by_name(name), 0);
        refresh();
        return o;
    }
    // One main-loop step: the protocol pass (and a wait for the console of
    // at most 20 ms) and 10 ms of toolkit time with its timers.
    void step()
    {
        if (link) link->pass();
        lv_test_run(10, 10);
    }
    bool run_until(const std::function<bool()> &pred, int toolkit_ms = 20000)
    {
        for (int t = 0; t < toolkit_ms; t += 10) {
            if (pred()) return true;
            step();
        }
        return pred();
    }
    void run_for(int toolkit_ms)
    {
        run_until([] { return false; }, toolkit_ms);
    }

    // The file dialog prints answer and exits with code; while hold exists
    // it stays open.
    void dialog_answers(const std::string &text, int code)
    {
        plat_write_all(dir.file("answer"), text.empty() ? "" : text + "\n");
        plat_write_all(dir.file("code"), std::to_string(code) + "\n");
    }
    void dialog_hold(bool on)
    {
        if (on)
            plat_write_all(dir.file("hold"), "");
        else
            std::filesystem::remove(dir.file("hold"));
    }
    bool dialog_opened() { return std::filesystem::exists(dir.file("args")); }

    static bool hidden(const lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
    static bool checked(const lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_CHECKED); }
    // The toast's text while it shows, "" otherwise.
    static std::string toast_text()
    {
        lv_obj_t *layer = ui_toast_layer();
        return layer && !hidden(layer) ? lv_label_get_text(ui_toast_label()) : "";
    }
    static uint16_t toast_colour() { return lv_obj_get_style_text_color(ui_toast_label(), LV_PART_MAIN).full; }
    static std::string overlay_text() { return hidden(ui_busy_panel()) ? "" : lv_label_get_text(ui_busy_label()); }
};
