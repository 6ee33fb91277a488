// "nativecfg.ini" through the profile functions.
#include "plat.h"
#include "win_tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test gets a fresh temporary folder and points the profile functions at nativecfg.ini inside
// it; the path is reset with null afterwards.
struct Win32Ini : ::testing::Test {
    win_tempdir dir;
    std::string path = dir.file("nativecfg.ini");
    void SetUp() override { plat_ini_set_path(path.c_str()); }
    void TearDown() override { plat_ini_set_path(nullptr); }
};

TEST_F(Win32Ini, MissingFileReadsAsDefaultsAndLanguageWriteCreatesIt)
{
    // Prefilled so the test can see that a failed read empties the buffer.
    char buf[13] = "junk";
    EXPECT_FALSE(plat_ini_get("DEBUG", buf, sizeof buf));
    EXPECT_STREQ(buf, "");
    // Returns the value's length: 0 when it falls back to "en", 5 for "zh-cn".
    EXPECT_EQ(plat_ini_get_lang(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "en");

    ASSERT_EQ(plat_ini_set_lang("zh-cn"), 0);
    std::string text = win_read_all(path);
    EXPECT_NE(text.find("[app]"), std::string::npos) << text;
    EXPECT_NE(text.find("LANG=zh-cn"), std::string::npos) << text;
    EXPECT_EQ(plat_ini_get_lang(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "zh-cn");
}

TEST_F(Win32Ini, ReadsOtherSectionsAndKeepsTheirEntriesOnWrite)
{
    // A CRLF file with another section ahead of [app], keys in mixed case and a quoted value.
    win_write(path, "[serial]\r\nCOM8=x\r\n[app]\r\nDEBUG=yes\r\nlang=\"en\"\r\n");
    char buf[13];
    EXPECT_TRUE(plat_ini_get("debug", buf, sizeof buf)); // names without regard to case
    EXPECT_STREQ(buf, "yes");
    EXPECT_TRUE(plat_ini_get("LANG", buf, sizeof buf));
    EXPECT_STREQ(buf, "en"); // quotes dropped
    ASSERT_EQ(plat_ini_set_lang("zh-cn"), 0);
    EXPECT_TRUE(plat_ini_get_in("serial", "COM8", buf, sizeof buf));
    EXPECT_STREQ(buf, "x");
    EXPECT_TRUE(plat_ini_get("DEBUG", buf, sizeof buf));
    EXPECT_STREQ(buf, "yes");
    // Nothing is left beside the file.
    size_t entries = 0;
    // Counts regular files, so a temporary or backup copy left by the write would show.
    for (auto &e : std::filesystem::directory_iterator(dir.path)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u);
}

TEST_F(Win32Ini, RefusesTextThatWouldAddLinesAndFailsWithoutAFolder)
{
    // A value holding CR LF, a key holding '=' and a bracketed section name are each refused with
    // -1, and the file is never created.
    EXPECT_EQ(plat_ini_set("LANG", "en\r\nDEBUG=yes"), -1);
    EXPECT_EQ(plat_ini_set("A=B", "x"), -1);
    EXPECT_EQ(plat_ini_set_in("[x]", "k", "v"), -1);
    EXPECT_FALSE(std::filesystem::exists(path));

    // A write into a folder that does not exist fails with -1.
    plat_ini_set_path(dir.file("missing/nativecfg.ini").c_str());
    EXPECT_EQ(plat_ini_set_lang("zh-cn"), -1);
}

} // namespace
