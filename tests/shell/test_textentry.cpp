/*
 * Tests the single text-entry request that drives the platform edit box. An entry is opened over a
 * field with a callback, an id, a flags word and a user pointer. It ends by Enter, by Escape, by a
 * touch on the overlay or by a new open. record_cb copies each delivery into g_got, and the tests
 * then check the edit box and the overlay. TearDown cancels any open entry before deleting the
 * field, so an entry left open by a failing test does not outlive the field it was opened over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat.h"
#include "shell/textentry.h"
#include "shell_test.h"

namespace {

// One callback call as received; the text is copied into a std::string so later checks do not
// depend on the buffer the callback was handed.
struct Delivery {
    lv_obj_t *obj;
    uint16_t id;
    uint8_t tag;
    void *user;
    std::string text;
};
// Global because record_cb must be a plain function pointer with no capture; SetUp and each table
// row clear it.
std::vector<Delivery> g_got;

void record_cb(lv_obj_t *obj, uint16_t id, uint8_t tag, void *user, const char *text)
{
    g_got.push_back({obj, id, tag, user, text});
}

class TextEntry : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        field_ = lv_obj_create(lv_scr_act());
        lv_obj_set_pos(field_, 100, 200);
        lv_obj_set_size(field_, 300, 40);
        // Settles the field's position and size before any test opens an entry over it.
        lv_obj_update_layout(field_);
        g_got.clear();
    }
    void TearDown() override
    {
        // Cancels first, while the field the entry was opened over still exists.
        textentry_cancel();
        lv_obj_del(field_);
        ShellTest::TearDown();
    }
    // Replaces the box's text with what the user types.
    static void type(const char *text)
    {
        plat_edit_input_key(LV_KEY_END, false);
        // End, then 64 backspaces, empties any text up to 64 characters; every text typed here is
        // far shorter.
        for (int i = 0; i < 64; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
        plat_edit_input_text(text);
    }
    static void press_enter() { plat_edit_input_key(LV_KEY_ENTER, false); }
    // A short click on the overlay, anywhere outside the box.
    static void touch_outside() { lv_event_send(textentry_overlay(), LV_EVENT_SHORT_CLICKED, nullptr); }
    lv_obj_t *field_ = nullptr;
};

} // namespace

TEST_F(TextEntry, CommitDeliversTextTagAndRequestThenCloses)
{
    int state = 0;
    // The test expects the tag 2 from the low part of 0xC002, and the user pointer &state returned
    // unchanged.
    textentry_open(record_cb, nullptr, field_, 0xFFFF, 0xC002, &state, "old");
    ASSERT_TRUE(plat_edit_visible());
    char shown[64];
    plat_edit_get_text(shown, sizeof shown);
    EXPECT_STREQ(shown, "old");
    type("Drums");
    press_enter();
    ASSERT_EQ(g_got.size(), 1u);
    EXPECT_EQ(g_got[0].obj, field_);
    EXPECT_EQ(g_got[0].id, 0xFFFF);
    EXPECT_EQ(g_got[0].tag, 2);
    EXPECT_EQ(g_got[0].user, &state);
    EXPECT_EQ(g_got[0].text, "Drums");
    EXPECT_FALSE(plat_edit_visible());
    EXPECT_FALSE(textentry_is_open());
    EXPECT_TRUE(lv_obj_has_flag(textentry_overlay(), LV_OBJ_FLAG_HIDDEN));
}

TEST_F(TextEntry, EmptyTextAndOutsideTouchFollowTheFlags)
{
    struct Row {
        const char *what;
        uint16_t flags;
        const char *typed;
        bool enter; // else a touch outside
        std::vector<std::string> delivered;
    };
    // Rows 0xC000 and 0x8000 differ only in 0x4000, and only the row with it delivers an empty
    // text on Enter. The last row shows a typed carriage return never reaches the delivered text:
    // "A\rB" arrives as "AB".
    const Row rows[] = {
        {"empty, delivered", 0xC000, "", true, {""}},
        {"empty, dropped", 0x8000, "", true, {}},
        {"outside commits", 0xC000, "Vox", false, {"Vox"}},
        {"outside cancels", 0x0000, "Vox", false, {}},
        {"carriage return dropped", 0xC000, "A\rB", true, {"AB"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        g_got.clear();
        textentry_open(record_cb, nullptr, field_, 0xFFFF, r.flags, nullptr, "x");
        type(r.typed);
        if (r.enter)
            press_enter();
        else
            touch_outside();
        std::vector<std::string> got;
        for (const Delivery &d : g_got) got.push_back(d.text);
        EXPECT_EQ(got, r.delivered);
        // Every row closes the box, whether or not anything was delivered.
        EXPECT_FALSE(plat_edit_visible());
        EXPECT_FALSE(textentry_is_open());
    }
}

TEST_F(TextEntry, EscapeCancelsWithoutCallingBack)
{
    textentry_open(record_cb, nullptr, field_, 0xFFFF, 0xC000, nullptr, "keep");
    type("changed");
    plat_edit_input_key(LV_KEY_ESC, false);
    EXPECT_TRUE(g_got.empty());
    EXPECT_FALSE(plat_edit_visible());
}

// A page that asks for a second field right after the first was typed.
TEST_F(TextEntry, EntryOpenedFromTheCommitCallbackStaysOpen)
{
    // Static so the captureless lambda below, which must convert to a plain callback pointer, can
    // reach the field.
    static lv_obj_t *second;
    second = field_;
    textentry_open(
        [](lv_obj_t *, uint16_t, uint8_t tag, void *, const char *text) {
            g_got.push_back({nullptr, 0, tag, nullptr, text});
            // Reopens only for tag 1; the new request has tag 2, so its own commit does not open a
            // third one.
            if (tag == 1) textentry_open(record_cb, nullptr, second, 0xFFFF, 0xC002, nullptr, "");
        },
        nullptr, field_, 0xFFFF, 0xC001, nullptr, "");
    type("first");
    press_enter();
    // The entry opened inside the callback must survive the closing steps of the entry that was
    // just committed.
    ASSERT_TRUE(textentry_is_open());
    EXPECT_TRUE(plat_edit_visible());
    EXPECT_FALSE(lv_obj_has_flag(textentry_overlay(), LV_OBJ_FLAG_HIDDEN));
    type("second");
    press_enter();
    ASSERT_EQ(g_got.size(), 2u);
    EXPECT_EQ(g_got[1].tag, 2);
    EXPECT_EQ(g_got[1].text, "second");
}

TEST_F(TextEntry, ReopeningReplacesTheRequest)
{
    lv_obj_t *other = lv_obj_create(lv_scr_act());
    textentry_open(record_cb, nullptr, field_, 0xFFFF, 0xC001, nullptr, "a");
    // The second open replaces the first request, so the single delivery carries the second object
    // and tag 4.
    textentry_open(record_cb, nullptr, other, 0xFFFF, 0xC004, nullptr, "b");
    type("z");
    press_enter();
    ASSERT_EQ(g_got.size(), 1u);
    EXPECT_EQ(g_got[0].obj, other);
    EXPECT_EQ(g_got[0].tag, 4);
    lv_obj_del(other);
}

TEST_F(TextEntry, PasswordIsShownAsStarsAndDeliveredAsTyped)
{
    const struct {
        uint16_t flags;
        const char *typed;
        const char *shown;
    } rows[] = {
        {TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | TEXTENTRY_PASSWORD | 1, "pa55 w0rd", "*********"},
        {TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | TEXTENTRY_PASSWORD | 1, "密码ab", "****"},
        {TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_EMPTY_OK | 1, "Scene 2", "Scene 2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typed);
        g_got.clear();
        textentry_open(record_cb, nullptr, field_, 7, row.flags, nullptr, "old");
        type(row.typed);
        plat_edit_view_t v;
        plat_edit_get_view(&v);
        EXPECT_STREQ(v.text, row.shown);
        // The caret sits after the last star, at the byte length of the shown text.
        EXPECT_EQ(v.caret, std::string(row.shown).size());
        press_enter();
        ASSERT_EQ(g_got.size(), 1u);
        // The callback gets the typed text, never the stars.
        EXPECT_EQ(g_got[0].text, row.typed);
        EXPECT_EQ(g_got[0].tag, 1);
    }
}

TEST_F(TextEntry, PasswordModeEndsWithItsEntry)
{
    textentry_open(record_cb, nullptr, field_, 1, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_PASSWORD, nullptr, "");
    type("secret");
    // Opening a plain entry over a password one shows its text unmasked.
    textentry_open(record_cb, nullptr, field_, 2, TEXTENTRY_COMMIT_OUTSIDE, nullptr, "name");
    plat_edit_view_t v;
    plat_edit_get_view(&v);
    EXPECT_STREQ(v.text, "name");
    EXPECT_FALSE(v.password);
    textentry_open(record_cb, nullptr, field_, 3, TEXTENTRY_COMMIT_OUTSIDE | TEXTENTRY_PASSWORD, nullptr, "");
    textentry_cancel();
    // After a password entry is cancelled, a direct show of the edit box displays its text as
    // given, so password mode does not linger on the shared box.
    plat_edit_show(0, 0, 100, 30, "plain");
    plat_edit_get_view(&v);
    EXPECT_STREQ(v.text, "plain");
    plat_edit_hide();
}
