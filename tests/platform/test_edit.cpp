// The native text box's editing rules.
#include "plat.h"

#include "lvgl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Lets the plain function handlers, which get no context, record into the current fixture's log;
// SetUp points it there.
std::vector<std::string> *calls;

// Records the text with a "commit:" prefix and hides the box, giving "commit:2" in
// EnterCommitsEscapeCancels.
void on_commit()
{
    char buf[256];
    plat_edit_get_text(buf, sizeof buf);
    calls->push_back(std::string("commit:") + buf);
    plat_edit_hide();
}

void on_cancel()
{
    calls->push_back("cancel");
    plat_edit_hide();
}

std::string text()
{
    // 512 bytes hold every expected result here, even 31 three-byte characters.
    char buf[512];
    plat_edit_get_text(buf, sizeof buf);
    return buf;
}

struct EditTest : ::testing::Test {
    std::vector<std::string> log;
    void SetUp() override
    {
        calls = &log;
        plat_edit_set_handlers(on_commit, on_cancel);
        // The ASSERT stops the test when the native box cannot be created.
        ASSERT_TRUE(plat_edit_create());
    }
    void TearDown() override
    {
        plat_edit_hide();
        // Clearing the handlers keeps a later commit or cancel from writing through calls, which
        // still points at this fixture's log after it is destroyed.
        plat_edit_set_handlers(nullptr, nullptr);
    }
};

// Exactly at the 31-character limit: letters are refused there, while a full stop and Backspace
// still work.
const std::string max31(31, 'x');

// One step: typed text (t), a key (k), Ctrl+key (c) or a paste (p).
struct step {
    // 't' and 'p' use text; 'k' and 'c' use key, with 'c' sending it with Ctrl held.
    char kind;
    const char *text;
    uint32_t key;
};
struct edit_case {
    const char *name;
    std::string start;
    std::vector<step> steps;
    std::string want;
};

TEST_F(EditTest, TypingRules)
{
    // Each start text arrives fully selected, so a first typed step replaces it ("old" then "new"
    // gives "new"), while End first places the caret after it ("old" then "er" gives "older").
    const edit_case cases[] = {
        {"typing replaces the selected text", "old", {{'t', "new"}}, "new"},
        {"caret after a move keeps the text", "old", {{'k', nullptr, LV_KEY_END}, {'t', "er"}}, "older"},
        {"31 characters take no letter", max31, {{'k', nullptr, LV_KEY_END}, {'t', "a"}}, max31},
        {"but a full stop", max31, {{'k', nullptr, LV_KEY_END}, {'t', "."}}, max31 + "."},
        {"and Backspace", max31, {{'k', nullptr, LV_KEY_END}, {'k', nullptr, LV_KEY_BACKSPACE}}, std::string(30, 'x')},
        {"selected 31 characters still take no letter", max31, {{'t', "a"}}, max31},
        {"typing stops at 31", "", {{'t', "0123456789012345678901234567890123"}}, "0123456789012345678901234567890"},
        {"characters, not bytes, are counted",
         "",
         {{'t', "推子推子推子推子推子推子推子推子推子推子推子推子推子推子推子推子推"}},
         "推子推子推子推子推子推子推子推子推子推子推子推子推子推子推子推"},
        {"Backspace removes a whole character", "音量", {{'k', nullptr, LV_KEY_END}, {'k', nullptr, LV_KEY_BACKSPACE}}, "音"},
        {"Delete after the caret", "abc", {{'k', nullptr, LV_KEY_HOME}, {'k', nullptr, LV_KEY_DEL}}, "bc"},
        {"Backspace on the selection clears it", "abc", {{'k', nullptr, LV_KEY_BACKSPACE}}, ""},
        {"insert in the middle", "ac", {{'k', nullptr, LV_KEY_HOME}, {'k', nullptr, LV_KEY_RIGHT}, {'t', "b"}}, "abc"},
        {"control characters are not typed", "", {{'t', "a\tb\x01"}}, "ab"},
        {"paste while 30 or fewer may go beyond",
         std::string(30, 'x'),
         {{'k', nullptr, LV_KEY_END}, {'p', "abcdef"}},
         std::string(30, 'x') + "abcdef"},
        {"paste at 31 is dropped", max31, {{'k', nullptr, LV_KEY_END}, {'p', "abc"}}, max31},
        {"a pasted line break is a space, CR LF one", "", {{'p', "line1\r\nline2\nline3\rline4"}}, "line1 line2 line3 line4"},
        {"paste of a line break only", "ab", {{'k', nullptr, LV_KEY_END}, {'p', "\r\n"}}, "ab "},
        {"paste in the middle stays one line",
         "AD",
         {{'k', nullptr, LV_KEY_HOME}, {'k', nullptr, LV_KEY_RIGHT}, {'p', "Bass\r\nGuitar"}},
         "ABass GuitarD"},
        {"every kind of line break",
         "",
         {{'p', "a\vb\fc\xC2\x85"
                "d\xE2\x80\xA8"
                "e\xE2\x80\xA9"
                "f\xE2\x80\xA6\xC2\xA9\tg"}},
         "a b c d e f\xE2\x80\xA6\xC2\xA9\tg"}, // the letters beside them (…©) and a tab stay
        {"a text shown with line breaks is one line", "Kick\nDrum\r\n", {}, "Kick Drum "},
        {"Ctrl+Z undoes the last change", "abc", {{'t', "x"}, {'c', nullptr, 'z'}}, "abc"},
        {"Ctrl+A selects all again", "abc", {{'k', nullptr, LV_KEY_END}, {'c', nullptr, 'a'}, {'t', "z"}}, "z"},
    };
    // All cases share one box; each show resets text and selection, and a failure is reported with
    // the case name.
    for (const edit_case &c : cases) {
        plat_edit_show(0, 0, 100, 30, c.start.c_str());
        for (const step &s : c.steps) {
            switch (s.kind) {
            case 't':
                plat_edit_input_text(s.text);
                break;
            case 'k':
                plat_edit_input_key(s.key, false);
                break;
            case 'c':
                plat_edit_input_key(s.key, true);
                break;
            case 'p':
                plat_edit_paste(s.text);
                break;
            }
        }
        EXPECT_EQ(text(), c.want) << c.name;
    }
    // No case presses Enter or Escape, so neither handler runs.
    EXPECT_TRUE(log.empty());
}

TEST_F(EditTest, EnterCommitsEscapeCancels)
{
    plat_edit_show(0, 0, 100, 30, "Scene 1");
    // The text is all selected, so "2" replaces "Scene 1" and Enter then commits just "2".
    plat_edit_input_text("2");
    plat_edit_input_key(LV_KEY_ENTER, false);
    EXPECT_FALSE(plat_edit_visible());
    plat_edit_show(0, 0, 100, 30, "x");
    plat_edit_input_key(LV_KEY_ESC, false);
    EXPECT_FALSE(plat_edit_visible());
    EXPECT_EQ(log, (std::vector<std::string>{"commit:2", "cancel"}));

    // A hidden box takes nothing.
    plat_edit_input_text("y");
    // The box was hidden by the cancel handler, so neither this Enter nor the typed "y" reaches a
    // handler.
    plat_edit_input_key(LV_KEY_ENTER, false);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EditTest, ShowSelectsEverythingAndKeepsOneLineHigh)
{
    plat_edit_show(40, 50, 300, 10, "abc");
    plat_edit_view_t v;
    plat_edit_get_view(&v);
    EXPECT_TRUE(v.visible);
    EXPECT_TRUE(v.all_selected);
    EXPECT_EQ(v.x, 40);
    EXPECT_EQ(v.y, 50);
    EXPECT_EQ(v.w, 300);
    // The requested height of 10 is raised to one line's height; a later show with 80 keeps the
    // larger value.
    EXPECT_EQ(v.h, plat_edit_line_height);
    EXPECT_STREQ(v.text, "abc");
    uint32_t before = v.version;
    plat_edit_input_text("d");
    plat_edit_get_view(&v);
    EXPECT_NE(v.version, before);
    EXPECT_FALSE(v.all_selected);
    // Typing "d" replaces the selected "abc", leaving one character with the caret after it.
    EXPECT_EQ(v.caret, 1u);
    // A null text shows an empty box.
    plat_edit_show(0, 0, 100, 80, nullptr);
    plat_edit_get_view(&v);
    EXPECT_EQ(v.h, 80);
    EXPECT_STREQ(v.text, "");
}

TEST_F(EditTest, TextCopyStopsAtTheBufferAndAtACharacter)
{
    plat_edit_show(0, 0, 100, 30, "ab音");
    const struct {
        size_t size;
        const char *want;
    } cases[] = {{6, "ab音"}, {5, "ab"}, {4, "ab"}, {3, "ab"}, {2, "a"}, {1, ""}};
    for (const auto &c : cases) {
        char buf[8];
        // Filling with '#' makes any byte written at or past size show up in the check below.
        std::memset(buf, '#', sizeof buf);
        plat_edit_get_text(buf, c.size);
        EXPECT_STREQ(buf, c.want) << c.size;
        EXPECT_EQ(buf[c.size], '#') << c.size; // nothing written past the buffer
    }
}

} // namespace
