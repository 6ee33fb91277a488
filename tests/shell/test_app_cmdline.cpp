/*
 * Drives the two command-line passes with argv built as main receives it, and checks what each
 * pass returns, which globals it sets and what the second pass prints. Every row first runs the
 * first pass and confirms it left the print and bar flags alone. It then runs the second pass
 * under captured standard output. The fixture points TMPDIR at a temporary folder of its own for
 * "-mkdef" and puts the earlier value back afterwards, so later tests see the environment
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/plat_tempdir.h"
#include "shell/app.h"
#include "protocol/preset.h"
#include "protocol/edition.h"

namespace {

// A first_rc marking rows whose first pass is skipped; it must differ from every return code a row
// expects.
constexpr int SKIP_FIRST = -100;

// One case: first_rc and second_rc are the two passes' expected results, and tx, rx and bar are
// the flags expected after the second pass.
struct Row {
    std::vector<std::string> args; // after the program name
    int first_rc, second_rc;
    bool tx, rx, bar;
    const char *printed; // by the second pass
};

class AppCmdline : public ::testing::Test {
protected:
    // "-mkdef" writes into the temporary folder: one of the test's own.
    void SetUp() override
    {
        // Zeroes the flags the second pass sets, so no earlier test's values leak in.
        reset();
        // TMPDIR is saved before it is overwritten, since setenv changes the environment of the
        // whole process.
        const char *old = std::getenv("TMPDIR");
        had_tmpdir = old != nullptr;
        if (old) saved_tmpdir = old;
        ASSERT_FALSE(tmp.path.empty());
        setenv("TMPDIR", tmp.path.c_str(), 1);
    }
    void TearDown() override
    {
        reset();
        if (had_tmpdir)
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    static void reset()
    {
        debug_options.print_tx = 0;
        debug_options.print_rx = 0;
        app_navbar_enabled = false;
    }
    // argv as main gets it, with the program name first.
    static std::vector<char *> argv_of(std::vector<std::string> &args)
    {
        // The strings are borrowed through data(), so args must outlive the returned vector; the
        // trailing null mirrors argv[argc].
        std::vector<char *> v{const_cast<char *>("ui")};
        for (std::string &a : args) v.push_back(a.data());
        v.push_back(nullptr);
        return v;
    }
    plat_tempdir tmp;
    bool had_tmpdir = false;
    std::string saved_tmpdir;
};

} // namespace

TEST_F(AppCmdline, OptionsTakeEffectInTheirPass)
{
    const Row rows[] = {
        {{}, APP_RUN, APP_RUN, false, false, false, ""},
        {{"-ps", "1", "-pr", "0"}, APP_RUN, APP_RUN, true, false, false, ""},
        {{"-pr", "7"}, APP_RUN, APP_RUN, false, true, false, ""},
        {{"-ps", "-1"}, APP_RUN, APP_RUN, true, false, false, ""}, // a number, not an option
        {{"-gbar", "1"}, APP_RUN, APP_RUN, false, false, true, ""},
        {{"-gbar", "0"}, APP_RUN, APP_RUN, false, false, false, ""},
        {{"-gbar"}, APP_RUN, APP_RUN, false, false, false, ""},      // missing number is 0
        {{"-gbar", "x"}, APP_RUN, APP_RUN, false, false, false, ""}, // no digits read as 0
        {{"-gbar", "99999999999"}, APP_RUN, APP_RUN, false, false, true, ""},
        {{"-ps", "-x"}, APP_RUN, APP_RUN, false, false, false, ""}, // -x is -ps's number
        {{"-log6951", "3", "plain", "-ps", "1"}, APP_RUN, APP_RUN, true, false, false, ""},
        // "-wdc" (waits for the local service) is first-pass only: the second
        // pass takes it silently.
        {{"-wdc"}, SKIP_FIRST, APP_RUN, false, false, false, ""},
        {{"-x"}, APP_RUN, 1, false, false, false, "unknow parameter '-x'!\n"},
        {{"-ps", "1", "-bogus", "-pr", "1"}, APP_RUN, 1, true, false, false, "unknow parameter '-bogus'!\n"},
        {{"-"}, APP_RUN, 1, false, false, false, "unknow parameter '-'!\n"},
        {{"-PS", "1"}, APP_RUN, 1, false, false, false, "unknow parameter '-PS'!\n"},
        {{"-mkdef"}, 0, APP_RUN, false, false, false, ""},
        {{"-gbar", "1", "-mkdef"}, 0, APP_RUN, false, false, true, ""},
        {{"-ps", "-mkdef"}, APP_RUN, APP_RUN, false, false, false, ""}, // consumed as a number
    };
    for (const Row &r : rows) {
        // A copy, because argv_of needs strings it can hand out as char pointers and the row is
        // const.
        std::vector<std::string> args = r.args;
        std::string trace;
        for (const std::string &a : args) trace += a + " ";
        SCOPED_TRACE(trace);
        reset();
        std::vector<char *> argv = argv_of(args);
        // argc leaves out the trailing null: for {"-ps", "1"} argv holds four pointers and argc is
        // 3.
        int argc = static_cast<int>(argv.size()) - 1;

        if (r.first_rc != SKIP_FIRST) {
            EXPECT_EQ(app_cmdline_first_pass(argc, argv.data()), r.first_rc);
        }
        // The first pass leaves the second pass's options alone.
        EXPECT_FALSE(debug_options.print_tx);
        EXPECT_FALSE(app_navbar_enabled);

        testing::internal::CaptureStdout();
        int rc = app_cmdline_second_pass(argc, argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, r.second_rc);
        EXPECT_EQ(out, r.printed);
        EXPECT_EQ(debug_options.print_tx != 0, r.tx);
        EXPECT_EQ(debug_options.print_rx != 0, r.rx);
        EXPECT_EQ(app_navbar_enabled, r.bar);
    }
}

TEST_F(AppCmdline, LaterOptionOverridesEarlierOne)
{
    // -ps 1 then -ps 0 leaves tx off, and -gbar 0 then -gbar 2 leaves the bar on because 2 is
    // nonzero. argc counts the program name: eight words plus one gives 9.
    std::vector<std::string> args{"-ps", "1", "-ps", "0", "-gbar", "0", "-gbar", "2"};
    std::vector<char *> argv = argv_of(args);
    EXPECT_EQ(app_cmdline_second_pass(static_cast<int>(args.size()) + 1, argv.data()), APP_RUN);
    EXPECT_FALSE(debug_options.print_tx);
    EXPECT_TRUE(app_navbar_enabled);
}

TEST_F(AppCmdline, MakeDefaultsWritesThePresetFileAndEnds)
{
    std::vector<std::string> args{"-mkdef"};
    std::vector<char *> argv = argv_of(args);
    // Here the first pass returns 0 instead of the run code, after writing preset.bin of
    // PRESET_BLOCKS blocks into TMPDIR.
    EXPECT_EQ(app_cmdline_first_pass(2, argv.data()), 0);
    struct stat st {};
    ASSERT_EQ(stat(tmp.file("preset.bin").c_str(), &st), 0);
    EXPECT_EQ(static_cast<size_t>(st.st_size), PRESET_BLOCKS * preset_block_size());
}

TEST_F(AppCmdline, MakeDefaultsReportsAFolderItCannotWrite)
{
    // Three TMPDIR values the write must fail on: a folder with mode 0555, a path that does not
    // exist, and a plain file.
    const std::string locked = tmp.file("locked"), file = tmp.file("file");
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    std::FILE *f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    const struct {
        std::string tmpdir;
        bool needs_unprivileged; // root writes into a read-only folder anyway
    } rows[] = {
        {locked, true}, {tmp.file("missing"), false}, {file, false}, // not a folder
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.tmpdir);
        // Root ignores the mode bits, so the read-only row is skipped when running as root.
        if (r.needs_unprivileged && geteuid() == 0) continue;
        setenv("TMPDIR", r.tmpdir.c_str(), 1);
        std::vector<std::string> args{"-mkdef"};
        std::vector<char *> argv = argv_of(args);
        testing::internal::CaptureStderr();
        const int rc = app_cmdline_first_pass(2, argv.data());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_NE(err.find("preset.bin"), std::string::npos) << err;
        struct stat st {};
        // Besides exit code 1 and a message naming the file, nothing may be left at the path.
        EXPECT_NE(stat((r.tmpdir + "/preset.bin").c_str(), &st), 0);
    }
}
