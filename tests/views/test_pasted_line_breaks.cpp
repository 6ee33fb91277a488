// Texts with line breaks pasted into the system page's fields, a password
// and the device name: the box shows one line with the caret in sight, and
// what the page keeps and sends holds each line break as a space.
#include <functional>
#include <memory>
#include <string>

#include "widgets/button.h"
#include "setting_fixture.h"
#include "text_box_drawn.h"

namespace {

class PastedLineBreaks : public SettingTest {
protected:
    std::unique_ptr<link_fixture> fx;

    void SetUp() override
    {
        SettingTest::SetUp();
        fx = std::make_unique<link_fixture>();
        fx->sim().set_password("1234");
    }
    void TearDown() override
    {
        textentry_cancel();
        windrv_edit_sync();
        fx.reset();
        SettingTest::TearDown();
    }
};

} // namespace

TEST_F(PastedLineBreaks, APasswordAndTheDeviceNameTakeOneLine)
{
    const struct {
        const char *what;
        std::function<lv_obj_t *()> open; // shows the field
        const char *pasted;
        std::function<std::string()> kept; // by the page
        const char *want, *shown;
        std::function<void()> send; // what makes the page send it, after Enter
        std::string sent;
    } rows[] = {
        {"the lock's password",
         [this] {
             open_menu_item(2); // "LOCK"
             click(set_sys_state->lock_btn);
             refresh();
             return lock_dialog ? lock_dialog->field : nullptr;
         },
         "12\n34", [] { return std::string(lock_dialog->pwd); }, "12 34", "*****", [this] { click(lock_dialog->first); },
         "CMD=CHGLOCK\nPWD=12 34\nLOCK=ON"},
        {"the device name",
         [this] {
             open_menu_item(6);
             return set_sys_state->devname;
         },
         "FOH\r\nLeft", [] { return std::string(lv_label_get_text(set_sys_state->devname)); }, "FOH Left", "FOH Left", [] {},
         "DEVNAME=FOH Left"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        ui_toast_hide();
        lock_dialog_hide();
        open_settings();
        for (const set_sys_subpage_t &sub : set_sys_state->subs) // back to the menu
            if (sub.close && !hidden(sub.page)) click(sub.close);
        lv_obj_t *field = r.open();
        ASSERT_NE(field, nullptr);
        fx->sim().clear_log();
        click(field);
        ASSERT_TRUE(textentry_is_open());
        plat_edit_paste(r.pasted);
        EXPECT_EQ(text_box_drawn_fault(), "");
        plat_edit_input_key(LV_KEY_ENTER, false);
        windrv_edit_sync();
        EXPECT_EQ(r.kept(), r.want) << "kept";
        EXPECT_STREQ(lv_label_get_text(field), r.shown) << "shown";
        r.send();
        EXPECT_TRUE(fx->run_until([&] { return !config_texts(*fx, 58).empty(); }));
        EXPECT_EQ(config_texts(*fx, 58).back(), r.sent) << "sent";
    }
}
