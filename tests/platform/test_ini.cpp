// The settings file "nativecfg.ini".
#include "plat.h"
#include "fifo_guard.h"
#include "plat_tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

struct IniTest : ::testing::Test {
    plat_tempdir dir;
    std::string path = dir.file("nativecfg.ini");
    void SetUp() override { plat_ini_set_path(path.c_str()); }
    void TearDown() override { plat_ini_set_path(nullptr); }
};

TEST_F(IniTest, MissingFileReadsAsDefaults)
{
    char buf[16] = "junk";
    EXPECT_EQ(plat_ini_get_lang(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "en");
    EXPECT_FALSE(plat_ini_get("DEBUG", buf, sizeof buf));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniTest, SetLanguageCreatesTheFile)
{
    ASSERT_EQ(plat_ini_set_lang("zh-cn"), 0);
    EXPECT_EQ(plat_read_all(path), "[app]\nLANG=zh-cn\n");
    char buf[16];
    EXPECT_EQ(plat_ini_get_lang(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "zh-cn");
}

struct get_case {
    const char *file;
    const char *key;
    size_t size;
    bool found;
    const char *want;
};

TEST_F(IniTest, ReadRules)
{
    const get_case cases[] = {
        {"[app]\nDEBUG=yes\n", "DEBUG", 16, true, "yes"},
        {"[APP]\ndebug=yes\n", "Debug", 16, true, "yes"},          // names ignore case
        {"[ app ]\n  DEBUG =  yes  \n", "DEBUG", 16, true, "yes"}, // blanks around names and values
        {"[app]\r\nDEBUG=yes\r\n", "DEBUG", 16, true, "yes"},      // CRLF lines
        {"[app]\nDEBUG=\"a b\"\n", "DEBUG", 16, true, "a b"},      // quotes dropped
        {"[other]\nDEBUG=yes\n", "DEBUG", 16, false, ""},          // another section
        {"DEBUG=yes\n[app]\n", "DEBUG", 16, false, ""},            // before any section
        {"[app]\n;DEBUG=yes\n", "DEBUG", 16, false, ""},           // comment
        {"[app]\nDEBUG=\n", "DEBUG", 16, false, ""},               // empty value
        {"[app]\nDEBUG=one\nDEBUG=two\n", "DEBUG", 16, true, "one"},
        {"[app]\nLANG=zh-cn\n", "LANG", 3, true, "zh"},  // cut to the buffer
        {"[app]\nA=1\nDEBUG=x", "DEBUG", 16, true, "x"}, // no final newline
        // A second section of the same name is ignored, as the desktop does.
        {"[app]\nA=1\n[b]\n[app]\nDEBUG=x", "DEBUG", 16, false, ""},
        {"[app]\nDEBUG=one\n[APP]\nDEBUG=two\n", "DEBUG", 16, true, "one"},
        {"[x]\n[app]\nA=1\n[app]\nDEBUG=yes\n", "DEBUG", 16, false, ""},
        {"[app]\nno equals sign\nDEBUG=yes\n", "DEBUG", 16, true, "yes"},
    };
    for (const get_case &c : cases) {
        plat_write_all(path, c.file);
        char buf[16];
        EXPECT_EQ(plat_ini_get(c.key, buf, c.size), c.found) << c.file;
        EXPECT_STREQ(buf, c.want) << c.file;
    }
}

TEST_F(IniTest, EnclosingQuotesOfEitherKindAreDropped)
{
    const get_case cases[] = {
        {"[app]\nDEBUG='a b'\n", "DEBUG", 16, true, "a b"},
        {"[app]\nDEBUG=  'a b'  \n", "DEBUG", 16, true, "a b"},
        {"[app]\nDEBUG='a b'\r\n", "DEBUG", 16, true, "a b"},
        {"[app]\nDEBUG=\"'a'\"\n", "DEBUG", 16, true, "'a'"}, // only the outer pair
        {"[app]\nDEBUG='\"a\"'\n", "DEBUG", 16, true, "\"a\""},
        {"[app]\nDEBUG='a b\"\n", "DEBUG", 16, true, "'a b\""}, // unlike quotes stay
        {"[app]\nDEBUG='\n", "DEBUG", 16, true, "'"},           // a lone quote stays
        {"[app]\nDEBUG=''\n", "DEBUG", 16, false, ""},          // empty once unquoted
        {"[app]\nLANG='zh-cn'\n", "LANG", 3, true, "zh"},
    };
    for (const get_case &c : cases) {
        plat_write_all(path, c.file);
        char buf[16];
        EXPECT_EQ(plat_ini_get(c.key, buf, c.size), c.found) << c.file;
        EXPECT_STREQ(buf, c.want) << c.file;
    }
}

TEST_F(IniTest, LanguageFallsBackWhenEmpty)
{
    using namespace std::string_literals;
    // A NUL byte in the file ends the value where it stands.
    for (const std::string &file : {"[app]\nLANG=\n"s, "[app]\nLANG=\0zh-cn\n"s}) {
        plat_write_all(path, file);
        char buf[8];
        EXPECT_EQ(plat_ini_get_lang(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "en");
        EXPECT_FALSE(plat_ini_get("LANG", buf, sizeof buf));
    }
}

struct set_case {
    const char *before;
    const char *section;
    const char *key;
    const char *value;
    const char *after;
};

TEST_F(IniTest, WriteRules)
{
    const set_case cases[] = {
        // replaced in place, other lines and sections kept
        {"; mine\n[app]\nDEBUG=yes\nlang=en\n[x]\nLANG=keep\n", "app", "LANG", "zh-cn",
         "; mine\n[app]\nDEBUG=yes\nLANG=zh-cn\n[x]\nLANG=keep\n"},
        // added after the section's last entry
        {"[app]\nDEBUG=yes\n\n[x]\nA=1\n", "app", "LANG", "en", "[app]\nDEBUG=yes\nLANG=en\n\n[x]\nA=1\n"},
        // section added at the end
        {"[x]\nA=1\n", "app", "LANG", "en", "[x]\nA=1\n[app]\nLANG=en\n"},
        // CRLF files stay CRLF
        {"[app]\r\nDEBUG=yes\r\n", "app", "LANG", "en", "[app]\r\nDEBUG=yes\r\nLANG=en\r\n"},
        // section names ignore case
        {"[APP]\nLANG=en\n", "app", "LANG", "zh-cn", "[APP]\nLANG=zh-cn\n"},
        {"", "serial", "COM8", "/dev/ttyUSB0", "[serial]\nCOM8=/dev/ttyUSB0\n"},
        // a second section of the same name: the write goes to the first
        {"[app]\nA=1\n[x]\n[app]\nLANG=en\n", "app", "LANG", "zh-cn", "[app]\nA=1\nLANG=zh-cn\n[x]\n[app]\nLANG=en\n"},
        {"[app]\nLANG=en\n[app]\nLANG=en\n", "app", "LANG", "zh-cn", "[app]\nLANG=zh-cn\n[app]\nLANG=en\n"},
    };
    for (const set_case &c : cases) {
        plat_write_all(path, c.before);
        ASSERT_EQ(plat_ini_set_in(c.section, c.key, c.value), 0) << c.before;
        EXPECT_EQ(plat_read_all(path), c.after) << c.before;
    }
}

TEST_F(IniTest, RefusesTextThatWouldAddLines)
{
    const char *before = "[app]\nLANG=en\n";
    plat_write_all(path, before);
    const struct {
        const char *key, *value;
    } bad[] = {{"LANG", "en\nDEBUG=yes"}, {"LANG", "en\r"}, {"DE=BUG", "x"}, {"[app]", "x"}, {"", "x"}, {"  ", "x"}};
    for (const auto &b : bad) {
        EXPECT_EQ(plat_ini_set(b.key, b.value), -1) << b.key;
        EXPECT_EQ(plat_read_all(path), before);
    }
    char buf[8];
    EXPECT_FALSE(plat_ini_get("DEBUG", buf, sizeof buf));
}

TEST_F(IniTest, FailedWriteLeavesNothingBehind)
{
    std::string missing = dir.file("no/such/folder/nativecfg.ini");
    plat_ini_set_path(missing.c_str());
    EXPECT_EQ(plat_ini_set_lang("zh-cn"), -1);

    // A successful write leaves only the file itself in its folder.
    plat_ini_set_path(path.c_str());
    ASSERT_EQ(plat_ini_set_lang("en"), 0);
    ASSERT_EQ(plat_ini_set("DEBUG", "no"), 0);
    int entries = 0;
    for (const auto &e : std::filesystem::directory_iterator(dir.path)) entries += e.path().filename() == "nativecfg.ini" ? 0 : 1;
    EXPECT_EQ(entries, 0);
}

TEST_F(IniTest, AFifoReadsAsMissingAndStays)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    char lang[13] = "";
    int n = -1;
    ASSERT_TRUE(returns_despite_fifo(path, [&] { n = plat_ini_get_lang(lang, sizeof lang); }));
    EXPECT_EQ(n, 0);
    EXPECT_STREQ(lang, "en");
    EXPECT_EQ(plat_ini_set_lang("zh-cn"), -1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A value that could not be saved holds for the run, until it is saved:
// then the file's value is the one read, not the one held. Another key
// still held stays held.
TEST_F(IniTest, AValueSavedAfterAFailedSaveIsTheOneRead)
{
    const struct {
        const char *what;
        std::function<void(const std::string &)> block, unblock; // of the row's file
    } rows[] = {
        {"its folder not there yet", [](const std::string &) {},
         [](const std::string &f) { ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::path(f).parent_path())); }},
        {"a FIFO in its place",
         [](const std::string &f) {
             ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::path(f).parent_path()));
             ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
         },
         [](const std::string &f) { ASSERT_TRUE(std::filesystem::remove(f)); }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        plat_tempdir row;
        const std::string file = row.file("later/nativecfg.ini");
        plat_ini_set_path(file.c_str());
        r.block(file);
        EXPECT_EQ(plat_ini_set_lang("zh-cn"), -1);
        EXPECT_EQ(plat_ini_set("DEBUG", "yes"), -1);
        char lang[8] = "";
        EXPECT_EQ(plat_ini_get_lang(lang, sizeof lang), 5);
        EXPECT_STREQ(lang, "zh-cn"); // held
        r.unblock(file);
        ASSERT_EQ(plat_ini_set_lang("de"), 0);
        EXPECT_EQ(plat_read_all(file), "[app]\nLANG=de\n");
        EXPECT_EQ(plat_ini_get_lang(lang, sizeof lang), 2);
        EXPECT_STREQ(lang, "de");
        char debug[8] = "";
        EXPECT_TRUE(plat_ini_get("DEBUG", debug, sizeof debug));
        EXPECT_STREQ(debug, "yes") << "not saved: still held";
    }
}

// This thread acting as another user (the effective user only, so root
// comes back at the end).
struct as_user {
    bool switched = false;
    explicit as_user(uid_t uid) { switched = syscall(SYS_setresuid, -1, uid, -1) == 0; }
    ~as_user()
    {
        if (switched) syscall(SYS_setresuid, -1, 0, -1);
    }
};

// A settings file that is there but cannot be read is never written over:
// what it holds is not known. The change holds for this run, unsaved.
TEST_F(IniTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const std::string kept = "[app]\nFILE_DIALOG=kdialog\n[serial]\nCOM8=/dev/ttyUSB0\n";
    const struct {
        const char *what;
        std::function<void()> make;
        bool as_other_user; // read and written by another user than the file's (root: 65534)
    } cases[] = {
        // unreadable for root as for anyone
        {"a link to itself", [&] { ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); }, false},
        {"another user's file of mode 600",
         [&] {
             plat_write_all(path, kept);
             ASSERT_EQ(chmod(path.c_str(), geteuid() == 0 ? 0600 : 0), 0);
             ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0); // the other user may replace it
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        c.make();
        struct stat before;
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        int rc = 0;
        char lang[8] = "";
        {
            as_user guard(geteuid() == 0 && c.as_other_user ? 65534 : geteuid());
            ASSERT_TRUE(guard.switched);
            ASSERT_TRUE(plat_ini_unreadable(nullptr));
            rc = plat_ini_set_lang("zh-cn");
            plat_ini_get_lang(lang, sizeof lang);
        }
        chmod(dir.path.c_str(), 0700);
        EXPECT_EQ(rc, -1);
        EXPECT_STREQ(lang, "zh-cn"); // for this run
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        if (c.as_other_user) {
            chmod(path.c_str(), 0600);
            EXPECT_EQ(plat_read_all(path), kept);
        }
        int others = 0;
        for (const auto &e : std::filesystem::directory_iterator(dir.path))
            others += e.path().filename() == "nativecfg.ini" ? 0 : 1;
        EXPECT_EQ(others, 0);
        plat_ini_set_path(path.c_str()); // forgets what was held
    }
}

} // namespace
