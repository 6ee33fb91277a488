// The password, lock and factory-reset dialogs, opened from the system page
// and answered by a console simulator: right and wrong passwords, locking
// and unlocking the panel, a reset answered and one left unanswered.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "views/dialogs/bgcolor_popup.h"
#include "widgets/button.h"
#include "widgets/chcolor.h"
#include "protocol/edition.h"
#include "protocol/panel.h"
#include "protocol/proto.h"
#include "setting_fixture.h"
#include "shell/app.h"

namespace {

bool all_zero(const char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

size_t characters(const std::string &utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

class DialogTest : public SettingTest {
protected:
    std::unique_ptr<link_fixture> fx;

    void SetUp() override
    {
        SettingTest::SetUp();
        fx = std::make_unique<link_fixture>();
        fx->sim().set_password("1234");
        open_settings();
    }
    void TearDown() override
    {
        fx.reset();
        SettingTest::TearDown();
    }
    void open_passwd()
    {
        open_menu_item(2); // "LOCK"
        click(set_sys_state->passwd_btn);
        refresh();
        ASSERT_NE(passwd_dialog, nullptr);
        ASSERT_FALSE(hidden(passwd_dialog->backdrop));
    }
    // Types into a dialog field through the text entry, as the user does.
    void type_password(lv_obj_t *field, const char *text)
    {
        click(field);
        ASSERT_TRUE(textentry_is_open());
        plat_edit_view_t view{};
        plat_edit_get_view(&view);
        EXPECT_TRUE(view.password);
        plat_edit_input_text(text);
        plat_edit_get_view(&view);
        EXPECT_EQ(std::string(view.text), std::string(std::strlen(text), '*')); // the box masks too
        textentry_commit();
        refresh();
    }
    void settle() { EXPECT_TRUE(fx->drain()) << "the console did not answer everything"; }
};

// Field input: what is kept and shown, what is refused with which message.
TEST_F(DialogTest, PasswordFieldsKeepUpToEightCharactersAndShowOnlyStars)
{
    open_passwd();
    passwd_dialog_t *d = passwd_dialog;
    EXPECT_STREQ(lv_label_get_text(d->title), "Change Password");
    struct case_t {
        const char *text;
        const char *refused; // null: kept
    };
    const case_t cases[] = {
        {"abcdefgh", nullptr},
        {"abcdefghi", "Password length must not exceed 8 bytes."},
        // The console keeps 8 bytes: five two-byte letters are too many,
        // four fit and show four stars.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "Password length must not exceed 8 bytes."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", nullptr},
        {"\xE5\xAF\x86\xE7\xA0\x81", nullptr},
        {"ab cd", "Password cannot contain spaces."},
        {"ab\ncd", "Line breaks and control characters are not allowed."},
        {"ab\rNEW", "Line breaks and control characters are not allowed."},
        {"", nullptr},
        {"x1", nullptr},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.text);
        ui_toast_hide();
        passwd_dialog_entry_apply(1, "keep");
        passwd_dialog_entry_apply(1, c.text);
        const std::string kept = c.refused ? "keep" : c.text;
        EXPECT_EQ(std::string(d->pwd[1]), kept);
        EXPECT_EQ(std::string(lv_label_get_text(d->fields[1])), std::string(characters(kept), '*'));
        if (c.refused) {
            EXPECT_TRUE(toast_is(c.refused, UI_TOAST_ERROR));
        }
    }
    // Through the text entry: the field shows stars, and neither the entry
    // nor the box keep the password afterwards.
    type_password(d->fields[0], "s3cret");
    EXPECT_STREQ(d->pwd[0], "s3cret");
    EXPECT_STREQ(lv_label_get_text(d->fields[0]), "******");
    char left[64] = "x";
    plat_edit_get_text(left, sizeof left);
    EXPECT_STREQ(left, "");
}

TEST_F(DialogTest, TheRightPasswordChangesItAndTheAnswerClosesTheDialog)
{
    open_passwd();
    passwd_dialog_t *d = passwd_dialog;
    type_password(d->fields[0], "1234");
    type_password(d->fields[1], "abcdefgh");
    type_password(d->fields[2], "abcdefgh");
    click(d->change);
    EXPECT_TRUE(all_zero(&d->pwd[0][0], sizeof d->pwd)); // cleared once sent
    for (lv_obj_t *f : d->fields) EXPECT_STREQ(lv_label_get_text(f), "");
    ASSERT_TRUE(fx->run_until([&] { return hidden(d->backdrop); }));
    EXPECT_EQ(fx->sim().password(), "abcdefgh");
    ASSERT_FALSE(config_texts(*fx, 58).empty());
    EXPECT_EQ(config_texts(*fx, 58).back(), "CMD=CHGPWD\nPWD=1234\nNEWPWD=abcdefgh");
    EXPECT_TRUE(toast_is("CHANGE PASSWORD SUCCESS!", UI_TOAST_OK));
}

TEST_F(DialogTest, AWrongPasswordOrAMismatchLeavesThePasswordAndTheDialogOpen)
{
    open_passwd();
    passwd_dialog_t *d = passwd_dialog;
    // New and confirm differ: nothing is sent.
    passwd_dialog_entry_apply(0, "1234");
    passwd_dialog_entry_apply(1, "abc");
    passwd_dialog_entry_apply(2, "abd");
    click(d->change);
    EXPECT_TRUE(toast_is("Passwords do not match. Please try again.", UI_TOAST_ERROR));
    settle();
    EXPECT_TRUE(config_texts(*fx, 58).empty());
    EXPECT_STREQ(d->pwd[0], "1234"); // kept to correct

    // The wrong current password: the console refuses.
    passwd_dialog_entry_apply(0, "9999");
    passwd_dialog_entry_apply(2, "abc");
    click(d->change);
    settle();
    EXPECT_EQ(config_texts(*fx, 58).size(), 1u);
    EXPECT_EQ(fx->sim().password(), "1234");
    EXPECT_TRUE(toast_is("CHANGE PASSWORD FAIL!", UI_TOAST_ERROR));
    EXPECT_FALSE(hidden(d->backdrop));

    // An empty password is sent empty; opening again shows empty fields.
    click(d->change);
    settle();
    ASSERT_FALSE(config_texts(*fx, 58).empty());
    EXPECT_EQ(config_texts(*fx, 58).back(), "CMD=CHGPWD\nPWD=\nNEWPWD=");
    passwd_dialog_entry_apply(0, "x");
    click(d->cancel);
    EXPECT_TRUE(hidden(d->backdrop));
    EXPECT_TRUE(all_zero(&d->pwd[0][0], sizeof d->pwd));
    click(set_sys_state->passwd_btn);
    EXPECT_FALSE(hidden(d->backdrop));
    for (lv_obj_t *f : d->fields) EXPECT_STREQ(lv_label_get_text(f), "");
}

// Locking from the menu, then unlocking with a wrong and a right password;
// the console's lock word decides what the dialog shows.
TEST_F(DialogTest, LockAndUnlockFollowTheConsolesLockState)
{
    const uint16_t lock_id = g_edition.panel_lock_id;
    open_menu_item(2);
    click(set_sys_state->lock_btn);
    ASSERT_NE(lock_dialog, nullptr);
    lock_dialog_t *d = lock_dialog;
    EXPECT_FALSE(hidden(d->backdrop));
    EXPECT_STREQ(button_text(d->first), "Lock");
    EXPECT_FALSE(hidden(d->cancel));
    EXPECT_FALSE(dialog_shows_locked());

    type_password(d->field, "1234");
    EXPECT_STREQ(lv_label_get_text(d->field), "****");
    click(d->first);
    EXPECT_TRUE(all_zero(d->pwd, sizeof d->pwd));
    ASSERT_TRUE(fx->run_until([&] { return dialog_shows_locked(); }));
    ASSERT_FALSE(config_texts(*fx, 58).empty());
    EXPECT_EQ(config_texts(*fx, 58).back(), "CMD=CHGLOCK\nPWD=1234\nLOCK=ON");
    EXPECT_EQ(fx->sim().value(lock_id), 1);
    EXPECT_STREQ(button_text(d->first), "Unlock");
    EXPECT_TRUE(hidden(d->cancel));
    EXPECT_FALSE(hidden(d->backdrop));

    // A wrong password: still locked.
    lock_dialog_entry_apply("4321");
    click(d->first);
    settle();
    ASSERT_FALSE(config_texts(*fx, 58).empty());
    EXPECT_EQ(config_texts(*fx, 58).back(), "CMD=CHGLOCK\nPWD=4321\nLOCK=OFF");
    EXPECT_EQ(fx->sim().value(lock_id), 1);
    EXPECT_TRUE(dialog_shows_locked());
    EXPECT_FALSE(hidden(d->backdrop));

    // The right one: the console releases the lock and the dialog goes.
    lock_dialog_entry_apply("1234");
    click(d->first);
    ASSERT_TRUE(fx->run_until([&] { return !dialog_shows_locked(); }));
    EXPECT_EQ(fx->sim().value(lock_id), 0);
    EXPECT_TRUE(hidden(d->backdrop));
}

TEST_F(DialogTest, ThePanelsLockKeyLocksOnceAndAgainSendsNothing)
{
    proto_lock_panel();
    ASSERT_NE(lock_dialog, nullptr);
    EXPECT_TRUE(dialog_shows_locked());
    EXPECT_STREQ(button_text(lock_dialog->first), "Unlock");
    EXPECT_TRUE(hidden(lock_dialog->cancel));
    settle();
    EXPECT_EQ(config_texts(*fx, 58), (std::vector<std::string>{"CMD=FORCELOCK\nLOCK=ON"}));
    EXPECT_EQ(fx->sim().value(g_edition.panel_lock_id), 1);
    proto_lock_panel();
    settle();
    EXPECT_EQ(config_texts(*fx, 58).size(), 1u);
    // Hiding it leaves the lock; the console's release hides it.
    lock_dialog_hide();
    EXPECT_TRUE(dialog_shows_locked());
    EXPECT_FALSE(hidden(lock_dialog->backdrop));
    fx->sim().set_value(g_edition.panel_lock_id, 0);
    fx->sim().push_change({{g_edition.panel_lock_id, 1}});
    fx->sim().push_change({{g_edition.panel_lock_id, 0}});
    ASSERT_TRUE(fx->run_until([] { return !dialog_shows_locked(); }));
    EXPECT_TRUE(hidden(lock_dialog->backdrop));
}

// A fader held on the screen when the lock comes sends nothing more: dragged
// on under the dialog it moves nothing, and it is let go at the release.
TEST_F(DialogTest, AFaderHeldWhenTheLockComesSendsNothingMore)
{
    const uint16_t lock_id = g_edition.panel_lock_id;
    struct case_t {
        const char *what;
        std::vector<std::pair<uint16_t, uint16_t>> panel, change; // what the console pushes
    } const cases[] = {
        {"the console reports its panel locked", {}, {{lock_id, 1}}},
        {"the panel's lock key", {{g_edition.panel_key_id, panel_map().key_lock}}, {}},
    };
    ASSERT_TRUE(console_hears_us(*fx)); // for what it pushes
    surface_goto_strip(0);
    refresh();
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        lv_obj_t *f = card_of(STRIP_INPUT, 0)->fader;
        refresh();
        lv_area_t ka;
        fader_knob_area(f, &ka);
        const lv_coord_t x = static_cast<lv_coord_t>(f->coords.x1 + (ka.x1 + ka.x2) / 2);
        const lv_coord_t y = static_cast<lv_coord_t>(f->coords.y1 + (ka.y1 + ka.y2) / 2);
        fx->sim().clear_log();
        int step = 0;
        auto drag_on = [&](int steps, bool release) {
            for (int i = 0; i < steps; i++) touch(x, static_cast<lv_coord_t>(y - 8 * ++step), true);
            if (release) touch(x, static_cast<lv_coord_t>(y - 8 * step), false);
        };
        touch(x, y, true);
        drag_on(4, false);
        ASSERT_TRUE(fx->drain());
        ASSERT_FALSE(sim_set_pairs(fx->sim()).empty()) << "the drag moves the fader";
        fx->sim().clear_log();

        if (c.change.empty()) {
            fx->sim().push_panel(c.panel);
        } else {
            fx->sim().set_value(lock_id, 1);
            fx->sim().push_change(c.change);
        }
        ASSERT_TRUE(fx->run_until([] { return dialog_shows_locked(); }));
        drag_on(8, true);
        fx->drain();
        EXPECT_TRUE(sim_set_pairs(fx->sim()).empty());
        EXPECT_FALSE(fader_state(f)->dragging) << "let go";
        EXPECT_FALSE(lv_obj_has_state(f, LV_STATE_PRESSED));

        fx->sim().set_value(lock_id, 0);
        fx->sim().push_change({{lock_id, 1}});
        fx->sim().push_change({{lock_id, 0}});
        ASSERT_TRUE(fx->run_until([] { return !dialog_shows_locked(); }));
        refresh();
    }
}

// Whichever way the lock comes, what was open under it closes without
// sending: the password dialog, the device name being typed, the colour
// pickers, an open list. Enter and taps then reach nothing but the dialog.
TEST_F(DialogTest, ALockClosesWhatWasOpenAndSendsNothingTyped)
{
    const uint16_t lock_id = g_edition.panel_lock_id;
    struct case_t {
        const char *what;
        std::function<void()> lock;
    };
    const case_t cases[] = {
        {"the console reports its panel locked",
         [&] {
             fx->sim().set_value(lock_id, 1);
             fx->sim().push_change({{lock_id, 1}});
             ASSERT_TRUE(fx->run_until([] { return dialog_shows_locked(); }));
         }},
        {"the panel's lock key", [] { proto_lock_panel(); }},
        {"the system menu's lock", [] { lock_dialog_show(true); }},
    };
    auto unlock = [&] {
        settle();
        fx->sim().set_value(lock_id, 0);
        fx->sim().push_change({{lock_id, 1}});
        fx->sim().push_change({{lock_id, 0}});
        EXPECT_TRUE(fx->run_until([&] { return param_get(lock_id) == 0 && !proto_panel_locked(); }));
        lock_dialog_hide();
        refresh();
    };

    // The password dialog goes, its buffers emptied.
    open_passwd();
    passwd_dialog_entry_apply(0, "1234");
    proto_lock_panel();
    EXPECT_TRUE(hidden(passwd_dialog->backdrop));
    EXPECT_TRUE(all_zero(&passwd_dialog->pwd[0][0], sizeof passwd_dialog->pwd));
    unlock();
    click(set_sys_state->subs[SET_SYS_LOCK].close);
    open_menu_item(6); // the version page: the device name

    lv_obj_t *list = lv_dropdown_create(scr); // any page's list
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        click(set_sys_state->devname);
        ASSERT_TRUE(textentry_is_open());
        plat_edit_input_text("LOCKED OUT");
        bgcolor_popup_open();
        chcolor_popup_open({100, 100}, STRIP_INPUT, 0);
        lv_dropdown_open(list);
        fx->sim().clear_log();

        c.lock();
        lv_timer_handler(); // what closes later is gone
        refresh();
        ASSERT_NE(lock_dialog, nullptr);
        EXPECT_FALSE(hidden(lock_dialog->backdrop));
        EXPECT_FALSE(textentry_is_open());
        EXPECT_EQ(bgcolor_popup_backdrop(), nullptr);
        EXPECT_EQ(chcolor_popup_panel(), nullptr);
        EXPECT_FALSE(lv_dropdown_is_open(list));

        // Enter, and a tap where the name was: nothing goes out.
        plat_edit_input_key(LV_KEY_ENTER, false);
        click(set_sys_state->devname);
        EXPECT_FALSE(textentry_is_open());
        settle();
        for (const std::string &t : config_texts(*fx, 58)) EXPECT_EQ(t.find("DEVNAME"), std::string::npos) << t;
        EXPECT_TRUE(sim_set_pairs(fx->sim()).empty());

        unlock();
    }
}

TEST_F(DialogTest, ALockPasswordWithALineBreakIsRefused)
{
    lock_dialog_show(true);
    lock_dialog_entry_apply("12\nLOCK=OFF");
    EXPECT_TRUE(toast_is("Password length must not exceed 8 bytes.", UI_TOAST_ERROR));
    lock_dialog_entry_apply("1\n2");
    EXPECT_TRUE(toast_is("Line breaks and control characters are not allowed.", UI_TOAST_ERROR));
    EXPECT_STREQ(lock_dialog->pwd, "");
    lock_dialog_entry_apply("12 34"); // spaces are fine here
    EXPECT_STREQ(lv_label_get_text(lock_dialog->field), "*****");
    lock_dialog_entry_apply("\xC3\xA9t\xC3\xA9"); // a star a character
    EXPECT_STREQ(lv_label_get_text(lock_dialog->field), "***");
}

// Runs the toolkit's timers for ms milliseconds, a tick at a time.
void run_timers(uint32_t ms)
{
    for (uint32_t t = 0; t < ms; t += 100) {
        lv_tick_inc(100);
        lv_timer_handler();
    }
}

TEST_F(DialogTest, AnAnsweredFactoryResetClosesTheDialog)
{
    open_menu_item(1); // "RESET"
    ASSERT_NE(reset_dialog, nullptr);
    reset_dialog_t *d = reset_dialog;
    EXPECT_FALSE(hidden(d->backdrop));
    EXPECT_FALSE(hidden(d->title));
    EXPECT_TRUE(hidden(d->progress));
    click(d->ok);
    EXPECT_TRUE(hidden(d->title));
    EXPECT_TRUE(hidden(d->row));
    EXPECT_FALSE(hidden(d->progress));
    ASSERT_TRUE(fx->run_until([&] { return hidden(d->backdrop); }));
    EXPECT_EQ(d->timer, nullptr);
    bool reset_sent = false;
    for (const sim_frame_t &f : fx->sim().frames_of(PROTO_CMD_SET)) {
        const std::vector<uint16_t> w = f.words();
        for (size_t i = 0; i + 1 < w.size(); i += 2)
            reset_sent |= w[i] == g_edition.factory_reset_id && w[i + 1] == PROTO_FACTORY_RESET_GUARD;
    }
    EXPECT_TRUE(reset_sent);
    EXPECT_TRUE(toast_is("Factory settings restored successfully!\nThe device will restart automatically.", UI_TOAST_OK));
}

TEST_F(DialogTest, AnUnansweredFactoryResetCountsThenGivesUpWithAMessage)
{
    fx->sim().answer_reset = false;
    open_menu_item(1);
    reset_dialog_t *d = reset_dialog;
    click(d->ok);
    run_timers(100);
    EXPECT_STREQ(lv_label_get_text(d->progress), "Factory reset in progress...\nPlease wait for a few seconds.(0)");
    run_timers(1000);
    EXPECT_STREQ(lv_label_get_text(d->progress), "Factory reset in progress...\nPlease wait for a few seconds.(1)");
    run_timers((RESET_ANSWER_SECONDS - 3) * 1000);
    EXPECT_FALSE(hidden(d->backdrop));
    run_timers(3000);
    EXPECT_TRUE(hidden(d->backdrop));
    EXPECT_EQ(d->timer, nullptr);
    EXPECT_TRUE(toast_is("No answer from the console. Factory reset not confirmed.", UI_TOAST_ERROR));
    // Opened again: asking, not counting.
    open_menu_item(1);
    EXPECT_FALSE(hidden(d->title));
    EXPECT_TRUE(hidden(d->progress));
    click(d->cancel);
    EXPECT_TRUE(hidden(d->backdrop));
}

// A lock closes a factory-reset question still unanswered, and nothing
// is sent for it; a reset already asked for keeps counting under the lock.
TEST_F(DialogTest, ALockClosesTheResetQuestionButNotAResetUnderWay)
{
    fx->sim().answer_reset = false;
    const uint16_t lock_id = g_edition.panel_lock_id;
    auto reset_sent = [&] {
        for (const auto &[id, value] : sim_set_pairs(fx->sim()))
            if (id == g_edition.factory_reset_id) return true;
        return false;
    };
    struct case_t {
        const char *what;
        bool asked;
    } const cases[] = {{"the question open", false}, {"the reset counting", true}};
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        open_menu_item(1); // "RESET"
        ASSERT_NE(reset_dialog, nullptr);
        reset_dialog_t *d = reset_dialog;
        if (c.asked) click(d->ok);
        run_timers(1100);
        const uint32_t counted = d->counter;
        settle();
        fx->sim().clear_log();

        proto_lock_panel();
        lv_timer_handler();
        refresh();
        run_timers(2000);
        settle();
        EXPECT_EQ(hidden(d->backdrop), !c.asked);
        EXPECT_EQ(d->timer != nullptr, c.asked);
        if (c.asked) {
            EXPECT_GE(d->counter, counted + 2) << "counting on, not again from 0";
            EXPECT_FALSE(hidden(d->progress));
        }
        EXPECT_FALSE(reset_sent());

        fx->sim().set_value(lock_id, 0);
        fx->sim().push_change({{lock_id, 1}});
        fx->sim().push_change({{lock_id, 0}});
        EXPECT_TRUE(fx->run_until([&] { return param_get(lock_id) == 0 && !proto_panel_locked(); }));
        lock_dialog_hide();
        reset_dialog_close();
        refresh();
    }
}

// Entering the system page closes what was left open.
TEST_F(DialogTest, EnteringTheSystemPageClosesThePasswordAndResetDialogs)
{
    open_passwd();
    passwd_dialog_entry_apply(0, "1234");
    reset_dialog_show(lv_scr_act());
    click(reset_dialog->ok);
    ASSERT_NE(reset_dialog->timer, nullptr);
    surface_goto_strip(0);
    open_settings();
    EXPECT_TRUE(hidden(passwd_dialog->backdrop));
    EXPECT_TRUE(all_zero(&passwd_dialog->pwd[0][0], sizeof passwd_dialog->pwd));
    EXPECT_TRUE(hidden(reset_dialog->backdrop));
    EXPECT_EQ(reset_dialog->timer, nullptr);
}

// The lock lifts when the console says so and only then: its "OK" to the
// unlock request, or its lock word turning from locked to unlocked. Each
// way the console may answer, for a console that takes the panel's lock
// and one that ignores it; after each, the dialog, the panel's gate, the
// lock LED and the motor faders agree, seen at the console. The console
// answers its lock requests in order and says no more than "OK" or "FAIL":
// an "OK" owed to a lock request, or from before a drop of the link, a
// release or a new lock, is no answer to the password typed last. A request
// it does not answer while it answers reads is given up, so that the next
// password's answer is taken for its own. Each row starts from its own
// engine, console and screens.
namespace {

enum lock_answer_t {
    OK_AT_ONCE,
    OK_LATE,
    FAIL_AT_ONCE,
    FAIL_LATE,
    NO_ANSWER,
    AWAY_AND_BACK,
    WORD_1_THEN_0,
    MENU_LOCK_OK_LATE, // locked from the menu, its "OK" after a wrong password
    OK_OWED_ACROSS_DROP,
    OK_OWED_ACROSS_RELOCK,
    SENT_WHILE_AWAY,
    LOST_THEN_RIGHT,
    AWAY_THEN_RIGHT,
    STRAY_OK_THEN_RIGHT,
    MANY_WRONG_THEN_RIGHT,
    MENU_LOCK_OK_WHILE_WRONG_OPEN,
};

struct lock_row_t {
    const char *what;
    lock_answer_t answer;
    bool took_lock; // the console set its word at the lock key
    bool lifted;
};

void PrintTo(const lock_row_t &r, std::ostream *os) { *os << r.what; }

const lock_row_t lock_rows[] = {
    {"OK at once, took the lock", OK_AT_ONCE, true, true},
    {"OK at once, never locked", OK_AT_ONCE, false, true},
    {"OK late, took the lock", OK_LATE, true, true},
    {"OK late, never locked", OK_LATE, false, true},
    {"FAIL at once, took the lock", FAIL_AT_ONCE, true, false},
    {"FAIL at once, never locked", FAIL_AT_ONCE, false, false},
    {"FAIL late, took the lock", FAIL_LATE, true, false},
    {"FAIL late, never locked", FAIL_LATE, false, false},
    {"no answer, took the lock", NO_ANSWER, true, false},
    {"no answer, never locked", NO_ANSWER, false, false},
    // The right password reached it; its "OK" comes after it was away.
    {"away and back reading 0, took the lock", AWAY_AND_BACK, true, true},
    {"away and back reading 0, never locked", AWAY_AND_BACK, false, false},
    {"word pushed 1 then 0, took the lock", WORD_1_THEN_0, true, true},
    {"word pushed 1 then 0, never locked", WORD_1_THEN_0, false, true},
    // The menu's lock request takes the lock; its "OK" comes after the
    // wrong password typed to lift it.
    {"menu's lock answered after a wrong password, takes the key's lock", MENU_LOCK_OK_LATE, true, false},
    {"menu's lock answered after a wrong password, ignores the key's lock", MENU_LOCK_OK_LATE, false, false},
    // The right password's "OK" owed while the link drops and rises (the
    // console that took the lock released it and locks again), then a
    // wrong password.
    {"OK owed across a drop, took the lock", OK_OWED_ACROSS_DROP, true, false},
    {"OK owed across a drop, never locked", OK_OWED_ACROSS_DROP, false, false},
    // The right password's "OK" owed while the console's word turns 0
    // (when it took the lock) and 1 again, then a wrong password.
    {"OK owed across a new lock, took the lock", OK_OWED_ACROSS_RELOCK, true, false},
    {"OK owed across a new lock, never locked", OK_OWED_ACROSS_RELOCK, false, false},
    // The right password typed while the link is down, its "OK" after
    // the rise: only the word read meanwhile lifts the lock.
    {"sent while away, took the lock", SENT_WHILE_AWAY, true, true},
    {"sent while away, never locked", SENT_WHILE_AWAY, false, false},
    // The right password lost on the way, the console heard on; the right
    // password again lifts this lock and, after the lock key, the next one,
    // each at the first try.
    {"a lost request, then the right password, took the lock", LOST_THEN_RIGHT, true, true},
    {"a lost request, then the right password, never locked", LOST_THEN_RIGHT, false, true},
    // Unlock pressed while the console is out of reach; back and heard
    // for a while, the right password lifts at the first try.
    {"unlock while away, then the right password, took the lock", AWAY_THEN_RIGHT, true, true},
    {"unlock while away, then the right password, never locked", AWAY_THEN_RIGHT, false, true},
    // An "OK" when nothing is owed lifts nothing, and leaves the next
    // answer to the right password.
    {"an OK with nothing owed, then the right password, never locked", STRAY_OK_THEN_RIGHT, false, true},
    // More requests owed than the engine keeps: the 17 "FAIL"s lift
    // nothing, the right password's "OK" after them lifts.
    {"17 wrong passwords owed, then the right one, never locked", MANY_WRONG_THEN_RIGHT, false, true},
    // Locked by the key while the menu's lock request is owed (lost on its
    // way in, so the word stays 0); its "OK" comes while a wrong password
    // is open.
    {"menu's lock OK while a wrong password is open, never locked", MENU_LOCK_OK_WHILE_WRONG_OPEN, false, false},
};

} // namespace

class LockTableTest : public DialogTest, public ::testing::WithParamInterface<lock_row_t> {};

TEST_P(LockTableTest, OnlyTheConsoleLiftsTheLockAndThePanelFollows)
{
    const lock_row_t &r = GetParam();
    console_sim &sim = fx->sim();
    const uint16_t lock_id = g_edition.panel_lock_id;
    const panel_map_t &m = panel_map();
    int type = 0, index = 0;
    ASSERT_TRUE(surface_entry(0, &type, &index));
    const uint16_t level = static_cast<uint16_t>(surface_fader_param(0));
    const uint16_t on = pdesc_param_id(type, index, g_edition.kind_on);
    const uint16_t on_key = m.row_first[2]; // the ON key of the panel's first strip
    constexpr uint16_t mix = 3000, moved = 1200;
    debug_options.take_over_panel = 1; // the panel's LEDs and motor faders are ours
    surface_leds_reset();              // the LED timers of earlier tests went with their toolkit
    proto_status.read_finished = 1;

    auto drained = [&] { EXPECT_TRUE(fx->drain()); };

    // The link up, as the supervision finds it, and its first read done.
    ASSERT_TRUE(console_hears_us(*fx));
    auto come_online = [&] {
        app_supervision_timer_cb(nullptr); // its polls
        ASSERT_TRUE(fx->run_until([] { return link_online; }));
        app_supervision_timer_cb(nullptr); // the rise
        run_timers(1100);                  // its full read
        drained();
    };
    come_online();

    auto lock_led_at_console = [&] {
        const int word = sim.panel_word(static_cast<uint16_t>(g_edition.panel_led_base_id + m.led_locked / 16));
        return word >= 0 && (word >> (m.led_locked % 16) & 1) != 0;
    };
    auto leds_reach_console = [&] {
        run_timers(200);
        drained();
    };
    // Slot 0's fader moved and its strip's ON key pressed on the console's
    // panel; true when both acted, false when both were dropped.
    auto panel_acts = [&](uint16_t position) {
        const size_t echoes = sim.frames_of(PROTO_CMD_SURFACE_EVENT).size();
        sim.push_panel({{g_edition.panel_key_id, on_key}, {g_edition.panel_fader_ids.first, position}});
        EXPECT_TRUE(fx->run_until([&] { return sim.frames_of(PROTO_CMD_SURFACE_EVENT).size() > echoes; }));
        const bool fader = (param_get(level) & LEVEL_PART_MASK) == position, key = param_get(on) != 1;
        EXPECT_EQ(fader, key) << "one gate for keys and faders";
        return fader && key;
    };
    // Slot 0's motor was sent the mix's level since the log was cleared.
    auto motor_in_step = [&] {
        for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_SURFACE_OUTPUT)) {
            const std::vector<uint16_t> w = f.words();
            for (size_t i = 0; i + 1 < w.size(); i += 2)
                if (w[i] == g_edition.surface_output_base && w[i + 1] == mix) return true;
        }
        return false;
    };
    auto press_first = [&](const char *password) {
        lock_dialog_entry_apply(password);
        click(lock_dialog->first);
    };
    // The request reached the console and everything sent so far is
    // answered or held; what it answered is taken in.
    auto console_took_it = [&] {
        ASSERT_TRUE(sim.wait_until([&] { return !sim.frames_of(PROTO_CMD_CONFIG_SET).empty() && sim.idle(); }));
        drained();
    };
    // No replies for the online timeout: the supervision sees the drop.
    auto go_away = [&] {
        sim.silent = true;
        plat_tick_skip(LINK_ONLINE_TIMEOUT_MS);
        app_supervision_timer_cb(nullptr);
        ASSERT_FALSE(link_online);
        sim.silent = false;
    };
    // The console answers the supervision's polls (half a second apart on
    // the program's clock) until the supervision has seen it answer for
    // longer than it takes to answer a lock request.
    auto heard_on = [&] {
        for (uint32_t t = 0; t <= PROTO_LOCK_ANSWER_MS + 500; t += 500) {
            plat_tick_skip(500);
            app_supervision_timer_cb(nullptr);
            drained();
        }
        ASSERT_TRUE(link_online);
    };
    // The console locks its panel again (the word turns 1), and the dialog
    // asks for the password.
    auto console_locks_again = [&] {
        sim.set_value(lock_id, 1);
        sim.push_change({{lock_id, 1}});
        ASSERT_TRUE(fx->run_until([&] { return param_get(lock_id) == 1 && dialog_shows_locked(); }));
    };
    auto lock_key = [&] {
        sim.push_panel({{g_edition.panel_key_id, m.key_lock}});
        ASSERT_TRUE(fx->run_until([] { return dialog_shows_locked(); }));
        drained();
    };
    auto release_held = [&] {
        sim.hold_config_answers = false;
        sim.release_config_answers();
        drained();
    };
    // An answer the console's own order would not explain (no request of
    // it is owed).
    auto console_answers = [&](const char *result) {
        const std::string text = std::string("CMD=CHGLOCK\nRESULT=") + result + "\n";
        sim.send_raw(sim_build(PROTO_CMD_CONFIG_SET, std::vector<uint8_t>(text.begin(), text.end())));
        drained();
    };

    sim.ignore_forcelock = !r.took_lock;
    sim.set_value(level, mix);
    sim.set_value(on, 1);
    param_set_local(level, mix);
    param_set_local(on, 1);
    drained();

    const bool by_menu = r.answer == MENU_LOCK_OK_LATE;
    if (by_menu) {
        open_menu_item(2); // "LOCK"
        click(set_sys_state->lock_btn);
        ASSERT_STREQ(button_text(lock_dialog->first), "Lock");
        sim.hold_config_answers = true;
        press_first("1234");
        ASSERT_TRUE(fx->run_until([] { return dialog_shows_locked(); }));
        drained();
    } else {
        if (r.answer == MENU_LOCK_OK_WHILE_WRONG_OPEN) {
            open_menu_item(2); // "LOCK"
            click(set_sys_state->lock_btn);
            ASSERT_STREQ(button_text(lock_dialog->first), "Lock");
            sim.drop_next_frames = 1;
            press_first("1234");
            console_took_it();
            ASSERT_FALSE(dialog_shows_locked());
        }
        lock_key();
    }
    ASSERT_EQ(sim.value(lock_id), r.took_lock || by_menu ? 1 : 0);
    EXPECT_FALSE(panel_acts(moved)) << "a fader moved on the locked panel";
    leds_reach_console();
    EXPECT_TRUE(lock_led_at_console());
    sim.clear_log();

    // The password of the first request sent from here, and whether a
    // "FAIL" came.
    const bool right = r.answer != FAIL_AT_ONCE && r.answer != FAIL_LATE && !by_menu && r.answer != AWAY_THEN_RIGHT &&
                       r.answer != MANY_WRONG_THEN_RIGHT && r.answer != MENU_LOCK_OK_WHILE_WRONG_OPEN;
    const bool failed =
        (!right && r.answer != AWAY_THEN_RIGHT) || r.answer == OK_OWED_ACROSS_DROP || r.answer == OK_OWED_ACROSS_RELOCK;
    switch (r.answer) {
    case OK_AT_ONCE:
    case FAIL_AT_ONCE:
        press_first(right ? "1234" : "4321");
        drained();
        break;
    case OK_LATE:
    case FAIL_LATE:
        sim.hold_config_answers = true;
        press_first(right ? "1234" : "4321");
        drained(); // the word read after the request is answered first
        EXPECT_EQ(dialog_shows_locked(), !(r.took_lock && right)) << "before the answer, only a changed word decides";
        release_held();
        break;
    case NO_ANSWER:
        sim.drop_next_frames = 1;
        press_first("1234");
        drained();
        break;
    case AWAY_AND_BACK:
        sim.hold_config_answers = true;
        press_first("1234");
        console_took_it();
        go_away();
        come_online();
        release_held();
        break;
    case MENU_LOCK_OK_LATE:
        press_first("4321");
        drained();
        EXPECT_TRUE(dialog_shows_locked()) << "a FAIL owed, and the OK to the lock request";
        release_held();
        break;
    case OK_OWED_ACROSS_DROP:
        sim.hold_config_answers = true;
        press_first("1234");
        console_took_it();
        EXPECT_EQ(proto_panel_locked(), !r.took_lock) << "the word read after it decides";
        go_away();
        come_online();
        if (r.took_lock) console_locks_again();
        press_first("4321");
        drained();
        release_held();
        break;
    case OK_OWED_ACROSS_RELOCK:
        sim.hold_config_answers = true;
        press_first("1234");
        console_took_it();
        EXPECT_EQ(proto_panel_locked(), !r.took_lock) << "the word read after it decides";
        console_locks_again();
        press_first("4321");
        drained();
        release_held();
        break;
    case SENT_WHILE_AWAY:
        go_away();
        sim.hold_config_answers = true;
        press_first("1234");
        console_took_it();
        come_online();
        release_held();
        break;
    case WORD_1_THEN_0:
        sim.set_value(lock_id, 0);
        sim.push_change({{lock_id, 1}});
        sim.push_change({{lock_id, 0}});
        ASSERT_TRUE(fx->run_until([&] { return sim.frames_of(PROTO_CMD_CONSOLE_CHANGE).size() >= 2; }));
        drained();
        break;
    case LOST_THEN_RIGHT:
        sim.drop_next_frames = 1;
        press_first("1234");
        console_took_it();
        heard_on();
        EXPECT_TRUE(dialog_shows_locked()) << "no answer";
        press_first("1234");
        ASSERT_TRUE(fx->run_until([] { return !dialog_shows_locked(); })) << "the first lock";
        drained();
        lock_key();
        press_first("1234");
        drained();
        break;
    case AWAY_THEN_RIGHT:
        go_away();
        sim.silent = true; // out of reach
        press_first("4321");
        ASSERT_TRUE(sim.wait_until([&] { return !sim.frames_of(PROTO_CMD_CONFIG_SET).empty(); }));
        sim.silent = false;
        come_online();
        heard_on();
        EXPECT_TRUE(dialog_shows_locked());
        press_first("1234");
        drained();
        break;
    case STRAY_OK_THEN_RIGHT:
        console_answers("OK");
        EXPECT_TRUE(dialog_shows_locked()) << "an OK to nothing asked";
        press_first("1234");
        drained();
        break;
    case MANY_WRONG_THEN_RIGHT:
        // Sent as the dialog's button sends them, quicker than typing.
        sim.hold_config_answers = true;
        for (int i = 0; i < 17; ++i) proto_send_lock_change("4321", false);
        ASSERT_TRUE(sim.wait_until([&] { return sim.frames_of(PROTO_CMD_CONFIG_SET).size() == 17 && sim.idle(); }));
        sim.drop_next_frames = 1; // its answer comes below
        press_first("1234");
        ASSERT_TRUE(sim.wait_until([&] { return sim.frames_of(PROTO_CMD_CONFIG_SET).size() == 18 && sim.idle(); }));
        drained();
        release_held();
        EXPECT_TRUE(dialog_shows_locked()) << "17 FAILs";
        console_answers("OK");
        break;
    case MENU_LOCK_OK_WHILE_WRONG_OPEN:
        sim.hold_config_answers = true;
        press_first("4321");
        console_took_it();
        console_answers("OK"); // to the menu's lock request
        EXPECT_TRUE(dialog_shows_locked()) << "the menu's OK";
        release_held();
        break;
    }
    if (r.answer != WORD_1_THEN_0) {
        ASSERT_FALSE(config_texts(*fx, 58).empty());
        EXPECT_EQ(config_texts(*fx, 58).front(), std::string("CMD=CHGLOCK\nPWD=") + (right ? "1234" : "4321") + "\nLOCK=OFF");
    }
    if (failed) {
        EXPECT_TRUE(toast_is("fail!", UI_TOAST_ERROR));
    }

    EXPECT_EQ(proto_panel_locked(), !r.lifted);
    EXPECT_EQ(dialog_shows_locked(), !r.lifted);
    EXPECT_EQ(hidden(lock_dialog->backdrop), r.lifted);
    if (r.lifted) {
        EXPECT_TRUE(motor_in_step()) << "the fader moved on the locked panel goes back to the mix";
    }
    leds_reach_console();
    EXPECT_EQ(lock_led_at_console(), !r.lifted);
    EXPECT_EQ(panel_acts(moved), r.lifted);

    // Still locked, the user may try again; the console's word ends it.
    if (!r.lifted) {
        sim.set_value(lock_id, 0);
        sim.push_change({{lock_id, 1}});
        sim.push_change({{lock_id, 0}});
        ASSERT_TRUE(fx->run_until([] { return !dialog_shows_locked(); }));
        EXPECT_FALSE(proto_panel_locked());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LockTableTest, ::testing::ValuesIn(lock_rows),
                         [](const ::testing::TestParamInfo<lock_row_t> &info) {
                             std::string name;
                             for (const char *c = info.param.what; *c; ++c) {
                                 const bool word =
                                     (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
                                 if (word)
                                     name += *c;
                                 else if (!name.empty() && name.back() != '_')
                                     name += '_';
                             }
                             return name;
                         });
