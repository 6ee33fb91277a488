// The settings frame as the overview's "SYSTEM" tab opens it, with helpers
// to type into the text entry, read toasts, the configuration texts a
// console simulator received, and a spy page standing in for an embedded
// view.
#pragma once

#include <string>
#include <vector>

#include "base/i18n.h"
#include "views/dialogs/lock_dialog.h"
#include "plat.h"
#include "views/setup/set_sys.h"
#include "views/setup/setting.h"
#include "shell/textentry.h"
#include "views_fixture.h"

// What the spy page was called with, in order.
inline std::vector<std::string> spy_log;

class SettingTest : public ViewsTest {
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        factory_mode_flag = false;
        lock_dialog_hide();
        spy_log.clear();
    }
    void TearDown() override
    {
        factory_mode_flag = false;
        lock_dialog_hide();
        ViewsTest::TearDown();
    }

    static bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
    // The lock dialog covers the screen asking for the password to unlock.
    static bool dialog_shows_locked() { return lock_dialog && !hidden(lock_dialog->backdrop) && hidden(lock_dialog->cancel); }

    // As the panel's settings key does it.
    void open_settings()
    {
        surface_goto_settings();
        refresh();
    }
    void open_menu_item(int i)
    {
        click(set_sys_state->menu_btns[i]);
        refresh();
    }
    // The view the frame's container shows; -1 for none.
    int32_t shown_in_settings()
    {
        auto *c = static_cast<view_container_t *>(lv_obj_get_user_data(setting_state->cont));
        return c && c->current ? c->current_id : -1;
    }

    // Replaces the view registered as name with the spy page (one at a
    // time; it keeps the name).
    void spy_on(const char *name)
    {
        static view_desc_t spy = {
            view_id_t{},
            "spy",
            [](lv_obj_t *obj, view_id_t) {
                lv_label_set_text(lv_label_create(obj), "spy");
                spy_log.push_back("create");
            },
            [](lv_obj_t *) { spy_log.push_back("leave"); },
            [](lv_obj_t *) { spy_log.push_back("enter"); },
            [](lv_obj_t *, int32_t arg) { spy_log.push_back("select " + std::to_string(arg)); },
            nullptr,
            nullptr,
            nullptr,
            [](lv_obj_t *, uint16_t id, uint16_t value, uint8_t flag) {
                spy_log.push_back("param " + std::to_string(id) + "=" + std::to_string(value) + "/" + std::to_string(flag));
            },
            [](lv_obj_t *, uint8_t index, const char *text) { spy_log.push_back("name " + std::to_string(index) + " " + text); },
            nullptr,
        };
        const view_id_t id = view_id_by_name(name);
        ASSERT_GE(id, 0) << name;
        spy.name = view_table[id]->name;
        view_table[id] = &spy;
    }

    // Clicks obj (which opens the text entry), puts text into the box as a
    // paste and presses Enter.
    void type_into(lv_obj_t *obj, const std::string &text)
    {
        click(obj);
        ASSERT_TRUE(textentry_is_open());
        plat_edit_input_key(LV_KEY_BACKSPACE, false); // the selected start text goes
        plat_edit_paste(text.c_str());
        textentry_commit();
        refresh();
    }

    // The shown toast has this (translated) text and colour.
    static ::testing::AssertionResult toast_is(const char *english, uint16_t colour)
    {
        lv_obj_t *layer = ui_toast_layer(), *label = ui_toast_label();
        if (!layer || !label || lv_obj_has_flag(layer, LV_OBJ_FLAG_HIDDEN)) return ::testing::AssertionFailure() << "no toast";
        const std::string got = lv_label_get_text(label);
        if (got != i18n_get_text(english)) return ::testing::AssertionFailure() << "toast \"" << got << "\"";
        if (lv_obj_get_style_text_color(label, 0).full != ui_rgb565(colour).full)
            return ::testing::AssertionFailure() << "toast colour";
        return ::testing::AssertionSuccess();
    }

    // The texts of the configuration frames (57 query, 58 set) the console
    // received, oldest first.
    static std::vector<std::string> config_texts(link_fixture &fx, uint8_t cmd) { return sim_config_texts(fx.sim(), cmd); }
};
