/*
 * Tests the translation packs and lookup of base/i18n. Each pack lists English with no table
 * first, then a Chinese table whose keys match the reference list here, and every translation
 * keeps its printf conversions. i18n_init selects a pack and makes its first language current;
 * i18n_set_locale switches among that pack's languages, and i18n_get_text looks up the current
 * one. Lookup state lasts between calls, so the fixture reloads the 24-channel pack before each
 * test, and the tests show that a refused init or locale change keeps the earlier state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/i18n.h"

namespace {

// The keys of the 24-channel Chinese table, in their order, written out
// independently of the table under test.
const char *const k_keys_24ch[] = {
    "Local Scene",
    "Edit",
    "Solo",
    "Mute",
    "SOLO",
    "MUTE",
    "Are you sure to turn on the phantom power?",
    "NO",
    "YES",
    "EDIT",
    "OFF",
    "LINK L&R",
    "ON",
    "Device List:",
    "Refresh",
    "Connect",
    "Demo",
    "OUTPUT",
    "INPUT",
    "IN1",
    "BYPASS",
    "RESET",
    "PARAM",
    "PARAMETERS",
    "FADER",
    "SENDS ON FADERS",
    "STEREO",
    "GAIN",
    "DELAY",
    "PAN",
    "Input channel selection",
    "COMPRESSOR",
    "THRESHOLD",
    "RATIO",
    "ATTACK",
    "RELEASE",
    "PHASE",
    "HP",
    "LP",
    "LOW",
    "L MID",
    "H MID",
    "HIGH",
    "FREQ",
    "FILTER",
    "SLOPE",
    "MUTE GROUP",
    "COPY",
    "PASTE",
    "SELECT",
    "VOL",
    "Phone: %s",
    "Back",
    "Pg Up",
    "Pg Dn",
    "Player",
    "Recorder",
    "Bluetooth",
    "USB Audio",
    "Optical",
    "Coax",
    "Ready",
    "start",
    "Disconnected",
    "The multimedia player is currently being used by another client.",
    "stop",
    "Connected",
    "Password length must not exceed 8 bytes.",
    "Password cannot contain spaces.",
    "Passwords do not match. Please try again.",
    "Change Password",
    "Current Password:",
    "New Password:",
    "Confirm Password:",
    "Cancel",
    "Password:",
    "Lock",
    "Unlock",
    "Factory reset in progress...\nPlease wait for a few seconds.(%u)",
    "Restore Factory Settings?",
    "Factory reset in progress...\nPlease wait a moment.",
    "OK",
    "CANCEL",
    "COPY FINISHED!",
    "COPYING...",
    "INPUT CHANNELS",
    "SOURCE",
    "TARGET",
    "OUTPUT CHANNELS",
    "VOL:",
    "ALL MUTED",
    "UNMUTE",
    "Password must be at least 8 characters!",
    "Configuration saved!\nTake effect after reboot!",
    "LAN",
    "Obtain an IP address automatically",
    "IP address:",
    "Subnet mask:",
    "Gateway:",
    "DNS:",
    "Wireless LAN",
    "SSID:",
    "Warning:\n    If you set incorrect network parameters, you will not be able to connect to "
    "this device.\n    However, you can reset the network parameters to default by holding "
    "down the reset button on the device until the LED flashes rapidly.",
    "I got it!",
    "ALL ON",
    "ALL OFF",
    "ERROR! Channel multiplexing not supported.",
    "ERROR!",
    "Recording settings are active!",
    "APPLY",
    "RECOVER",
    "CALL SUCCESS!",
    "CALL FAIL!",
    "SAVE SUCCESS!",
    "SAVE FAIL!",
    "CALLING SCENE %d...",
    "SAVING TO SCENE %d...",
    "Please select a scene!",
    "EXPORT SCENE SUCCESS!",
    "EXPORT SCENE FAIL!",
    "IMPORT SCENE SUCCESS!",
    "IMPORT SCENE FAIL!",
    "IMPORT TO SCENE %d...",
    "IMPORT FAIL!",
    "WRONG SCENE FILE!",
    "WRONG DEVICE CODE!",
    "EXPORT FROM SCENE %d...",
    "RENAME",
    "CALL",
    "SAVE",
    "IMPORT",
    "EXPORT",
    "NETWORK",
    "LOCK",
    "PASSWORD...",
    "HEADPHONE MONITORING SETTINGS",
    "LANGUAGE",
    "DEVICE NAME:",
    "FIRMWARE:",
    "UNDEF",
    "SYSTEM",
    "SCENE",
    "PHANTOM GROUP",
    "SIGNAL",
    "Setting",
    "COPY DONE!",
    "Stereo copying is unsupported!",
    "BUTTER\nWORTH",
    "BESSEL",
    "LINKWITZ\n-RILEY",
    "REVERB HALL",
    "REVERB ROOM",
    "REVERB PLATE",
    "REVERB VOCAL1",
    "REVERB VOCAL2",
    "VOCAL ECHO1",
    "VOCAL ECHO2",
    "DELAY1",
    "DELAY2",
    "MOD.DELAY",
    "REVERB GATE",
    "PITCH CHANGE",
    "CHORUS",
    "PHASER",
    "FLANGE",
    "TREMOLO",
    "EARLY REF.",
    "GATE REVERB",
    "VOCAL DOUBLER",
    "SYMPHONIC",
    "DISTORTION",
    "TAP DELAY",
    "REVERB PREDELAY",
    "ECHO DELAY",
    "SLOPE",
    "FREQUENCY",
    "REVERB DELAY",
    "REVERB DURATION",
    "ECHO REPEAT",
    "DEPTH",
    "REVERB RATIO",
    "CHANGE PASSWORD SUCCESS!",
    "CHANGE PASSWORD FAIL!",
    "Factory settings restored successfully!\nThe device will restart automatically.",
    "CLEAR",
    "DCA GROUP",
    "DIGI",
    "EFFECT\nTYPES",
    "PARAM1",
    "PARAM2",
    "TAP",
    "Q",
    "Name:%s",
    "GATE",
    "COMP",
    "DECAY",
    "HOLD",
    "LINK",
    "MEDIA",
    "RECORD",
    "PHONES",
    "VERSION",
    "WHITE NOISE",
    "PINK NOISE",
    "SINE WAVE",
    "Frequency\n%s",
    "Volume\n%s",
    "HI-Z",
    "LOCK MIX1-6",
    "INPUT CHANNEL MAPPING",
    "OUTPUT CHANNEL MAPPING",
    "HARDWARE CHANNEL",
    "LOGICAL CHANNEL",
    "GRAPHIC EQUALIZER",
    "Line breaks and control characters are not allowed.",
    "Device name is too long.",
    "No answer from the console. Factory reset not confirmed.",
    "Cannot open the file chooser: %s is not installed.",
};
// The 32-channel Chinese table is the 24-channel keys followed by these four, in this order.
const char *const k_keys_32ch_extra[] = {"LAMP", "SELECT RTA COLOR", "SELECT CHANNEL COLOR", "COLOR"};

// Walks the null-terminated pack and compares locales exactly, case included; answers null when
// none match.
const i18n_lang_t *find_lang(const i18n_lang_t *const *pack, const char *locale)
{
    for (; *pack; ++pack)
        if (std::string((*pack)->locale) == locale) return *pack;
    return nullptr;
}

// A table ends at the entry whose key is null; a null table gives an empty list.
std::vector<std::string> keys_of(const i18n_phrase_t *p)
{
    std::vector<std::string> out;
    for (; p && p->key; ++p) out.emplace_back(p->key);
    return out;
}

// The printf conversions of a text, in order ("%%" is no conversion).
std::vector<std::string> placeholders(const std::string &s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        size_t j = i + 1;
        while (j < s.size() && std::string("-+ #0123456789.lhz").find(s[j]) != std::string::npos) ++j;
        if (j < s.size() && s[j] != '%') out.push_back(s.substr(i, j - i + 1));
        // Jumps to the conversion letter, which the loop's increment then steps past, so "%%" is
        // not read as two percent signs.
        i = j;
    }
    return out;
}

struct PackCase {
    const char *name;
    const i18n_lang_t *const *pack;
    std::vector<std::string> keys;
};

std::vector<PackCase> pack_cases()
{
    std::vector<std::string> k24(std::begin(k_keys_24ch), std::end(k_keys_24ch));
    std::vector<std::string> k32 = k24;
    k32.insert(k32.end(), std::begin(k_keys_32ch_extra), std::end(k_keys_32ch_extra));
    // The 32-channel list is the 24-channel list with the extra keys appended.
    return {{"24ch", i18n_pack_24ch, k24}, {"32ch", i18n_pack_32ch, k32}};
}

class I18n : public ::testing::Test {
protected:
    // Every test starts on the 24-channel pack with its first language current, whatever an
    // earlier test switched to.
    void SetUp() override { ASSERT_EQ(i18n_init(i18n_pack_24ch), 0); }
};

} // namespace

TEST_F(I18n, PacksListEnglishFirstThenChineseWithTheKeysInOrder)
{
    for (const PackCase &c : pack_cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pack[0], nullptr);
        EXPECT_STREQ(c.pack[0]->locale, "en");
        // English carries no table; its lookups answer with the key.
        EXPECT_EQ(c.pack[0]->phrases, nullptr);
        const i18n_lang_t *zh = find_lang(c.pack, "zh-cn");
        ASSERT_NE(zh, nullptr);
        EXPECT_EQ(keys_of(zh->phrases), c.keys);
        // Each pack holds exactly two languages, with the terminator at index 2.
        EXPECT_EQ(c.pack[2], nullptr);
    }
    // Guards the reference list itself, so a key dropped from it is caught.
    EXPECT_EQ(std::size(k_keys_24ch), 218u); // the reference list itself is complete
}

TEST_F(I18n, EveryTranslationIsNonEmptyAndKeepsItsPlaceholdersInOrder)
{
    for (const PackCase &c : pack_cases()) {
        const i18n_lang_t *zh = find_lang(c.pack, "zh-cn");
        ASSERT_NE(zh, nullptr);
        for (const i18n_phrase_t *p = zh->phrases; p->key; ++p) {
            SCOPED_TRACE(p->key);
            ASSERT_NE(p->text, nullptr);
            EXPECT_STRNE(p->text, "");
            // A text equal to its key would be an entry left untranslated.
            EXPECT_STRNE(p->text, p->key);
            // Conversions must match in kind and order so the same snprintf arguments fit:
            // "Name:%s" and "通道名:%s" both give {"%s"}.
            EXPECT_EQ(placeholders(p->text), placeholders(p->key));
        }
    }
}

TEST_F(I18n, LookupFollowsTheCurrentLanguage)
{
    struct Row {
        const char *locale;
        const char *key;
        const char *want; // null: the key itself
    };
    const Row rows[] = {
        {"en", "Solo", nullptr},
        {"en", "Device List:", nullptr},
        {"zh-cn", "Solo", "监听"},
        {"zh-cn", "SOLO", "监听"},
        {"zh-cn", "solo", nullptr}, // case matters
        {"zh-cn", "Local Scene", "本地场景模式"},
        {"zh-cn", "LINK L&R", "联调(L&R)"},
        {"zh-cn", "BUTTER\nWORTH", "巴特沃斯"},
        {"zh-cn", "Name:%s", "通道名:%s"},
        {"zh-cn", "Factory reset in progress...\nPlease wait for a few seconds.(%u)", "正在恢复出厂设置.\n请稍候...(%u)"},
        {"zh-cn", "SLOPE", "斜率"},
        {"zh-cn", "Please select background color", nullptr}, // not in the table
        {"zh-cn", "LAMP", nullptr},                           // 32-channel text only
        {"zh-cn", "", nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.locale) + " " + r.key);
        ASSERT_EQ(i18n_set_locale(r.locale), 0);
        const char *got = i18n_get_text(r.key);
        // When no translation applies, the key's own pointer comes back, which EXPECT_EQ checks as
        // a pointer, not a copy.
        if (r.want)
            EXPECT_STREQ(got, r.want);
        else
            EXPECT_EQ(got, r.key);
    }
}

TEST_F(I18n, ThirtyTwoChannelPackTranslatesItsExtraTexts)
{
    // Loads another pack mid-test; the fixture's choice holds only until this call.
    ASSERT_EQ(i18n_init(i18n_pack_32ch), 0);
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    EXPECT_STREQ(i18n_get_text("LAMP"), "照明灯");
    EXPECT_STREQ(i18n_get_text("SELECT CHANNEL COLOR"), "请选择通道颜色");
    // Keys shared with the 24-channel list are translated in this pack too.
    EXPECT_STREQ(i18n_get_text("Solo"), "监听");
}

TEST_F(I18n, UnknownOrMiscasedLocaleLeavesTheLanguageAsItWas)
{
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    for (const char *bad : {"zh-CN", "ZH-CN", "zh", "", "de"}) {
        SCOPED_TRACE(bad);
        // Matching is exact and case-sensitive; a refused locale returns -1 and leaves Chinese
        // current.
        EXPECT_EQ(i18n_set_locale(bad), -1);
        EXPECT_STREQ(i18n_locale(), "zh-cn");
        EXPECT_STREQ(i18n_get_text("Mute"), "静音");
    }
    EXPECT_EQ(i18n_set_locale(nullptr), -1);
}

TEST_F(I18n, InitRefusesAMissingOrEmptyPackAndKeepsTheOldOne)
{
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    // An array holding only the terminator counts as an empty pack.
    const i18n_lang_t *const empty[] = {nullptr};
    EXPECT_EQ(i18n_init(nullptr), -1);
    EXPECT_EQ(i18n_init(empty), -1);
    EXPECT_STREQ(i18n_get_text("Mute"), "静音");
    ASSERT_EQ(i18n_init(i18n_pack_24ch), 0);
    // A successful init resets the locale to the pack's first language.
    EXPECT_STREQ(i18n_locale(), "en"); // init makes the first language current
}

TEST_F(I18n, TranslatedFormatTakesTheArguments)
{
    ASSERT_EQ(i18n_set_locale("zh-cn"), 0);
    char buf[64];
    // The translated format takes the same argument as the English key.
    std::snprintf(buf, sizeof buf, i18n_get_text("CALLING SCENE %d..."), 7);
    EXPECT_STREQ(buf, "调用场景7...");
    std::snprintf(buf, sizeof buf, i18n_get_text("Frequency\n%s"), "1.0kHz");
    EXPECT_STREQ(buf, "频率\n1.0kHz");
}

// A language without a table of its own falls back to the first language's
// table; here the first language carries one.
TEST_F(I18n, LanguageWithoutTableFallsBackToTheFirstLanguage)
{
    // Solo has a null text, which lookup treats as no translation.
    static const i18n_phrase_t base[] = {{"Mute", "base-mute"}, {"Solo", nullptr}, {nullptr, nullptr}};
    static const i18n_lang_t first = {"xx", base};
    // A language with no table of its own looks texts up in the first language's table.
    static const i18n_lang_t bare = {"yy", nullptr};
    static const i18n_lang_t *const pack[] = {&first, &bare, nullptr};
    ASSERT_EQ(i18n_init(pack), 0);
    ASSERT_EQ(i18n_set_locale("yy"), 0);
    EXPECT_STREQ(i18n_get_text("Mute"), "base-mute");
    const char *solo = "Solo"; // a null translation counts as none
    EXPECT_EQ(i18n_get_text(solo), solo);
}
