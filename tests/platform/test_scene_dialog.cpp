// Scene file dialogs through a stub file-dialog program, and the scrambling.
#include "plat.h"
#include "plat_tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Records what the import handler was given. on_import writes calls and text under m; the tests
// read them once the import is no longer busy, and ImportHandsOverTheUnscrambledText also takes
// the lock.
struct handed_over {
    std::mutex m;
    int calls = 0;
    // Keeping null apart from an empty string matters: ImportFailures expects "" for a file that
    // cannot be read and nullopt when the dialog program is missing.
    std::optional<std::string> text; // nullopt: null handed over
};
// on_import is a plain function pointer with no context argument, so it reaches the current
// fixture's record through this global. SetUp points it at got before installing the handler.
handed_over *sink;

// Counts every call and keeps only the last text. A null pointer is stored as nullopt, so the
// tests can tell "no dialog" from "wrong file".
void on_import(const char *text)
{
    std::lock_guard lock(sink->m);
    ++sink->calls;
    sink->text = text ? std::optional<std::string>(text) : std::nullopt;
}

// Takes its argument by value, so the caller's string is untouched. The scramble works in place
// over s.size() bytes, embedded NULs included, so the result always has the input's length.
std::string scrambled(std::string s)
{
    plat_scene_scramble(reinterpret_cast<uint8_t *>(s.data()), s.size());
    return s;
}

// Polls every 5 ms, at most 1000 times (about five seconds). It then checks cond once more, so the
// result reflects the state after the last sleep even when the loop ran out.
bool wait_until(auto cond)
{
    for (int i = 0; i < 1000 && !cond(); ++i) plat_sleep(5);
    return cond();
}

// The stub prints the content of "answer" and exits with the code in "code";
// it records its arguments one a line in "args"; while "hold" exists it waits.
struct SceneDialogTest : ::testing::Test {
    // Holds this test's settings file, the stub program and the stub's answer, code, args and hold
    // files.
    plat_tempdir dir;
    handed_over got;

    // Order matters here. The settings path is set first so that FILE_DIALOG is written into this
    // test's own file. The handler is installed only after sink points at got.
    void SetUp() override
    {
        plat_ini_set_path(dir.file("nativecfg.ini").c_str());
        // The space in the stub's name means every test fails unless the program's path is run as
        // one argument.
        std::string stub = dir.file("dialog stub");
        // printf '%s\n' "$@" writes each argument on a line of its own into args. The loop waits
        // while hold exists. The stub then prints answer and exits with the number read from code.
        plat_write_all(stub, "#!/bin/sh\nd='" + dir.path.string() +
                                 "'\nprintf '%s\\n' \"$@\" > \"$d/args\"\n"
                                 "while [ -e \"$d/hold\" ]; do sleep 0.01; done\n"
                                 "cat \"$d/answer\"\nexit $(cat \"$d/code\")\n");
        chmod(stub.c_str(), 0755);
        ASSERT_EQ(plat_ini_set("FILE_DIALOG", stub.c_str()), 0);
        // The default answer is a cancelled dialog: an empty path and exit code 1.
        answer("", 1);
        sink = &got;
        plat_scene_set_import_handler(on_import);
    }
    void TearDown() override
    {
        // hold is removed first so that a stub still waiting can finish. Otherwise the busy wait
        // below would run out.
        std::filesystem::remove(dir.file("hold"));
        // No dialog may still be running once the folder and got go away, because a late on_import
        // would write through sink into a dead fixture.
        wait_until([] { return !plat_scene_import_busy() && !plat_scene_export_busy(); });
        plat_scene_set_import_handler(nullptr);
        plat_ini_set_path(nullptr);
        // Reads and so clears any export outcome left over, so the next test's first poll starts
        // clean.
        plat_scene_export_poll();
    }
    void answer(const std::string &path, int code)
    {
        // The path gets a trailing newline, as a dialog prints it. The code is written as decimal
        // text because the stub reads it with exit $(cat code).
        plat_write_all(dir.file("answer"), path + "\n");
        plat_write_all(dir.file("code"), std::to_string(code));
    }
    // Returns the outcome the tests expect from plat_scene_export_poll: 1 when a file was written,
    // 0 when the dialog was cancelled, -1 on failure.
    int export_and_wait(const char *text)
    {
        EXPECT_EQ(plat_scene_export(text), 0);
        EXPECT_TRUE(wait_until([] { return !plat_scene_export_busy(); }));
        return plat_scene_export_poll();
    }
    void import_and_wait()
    {
        EXPECT_EQ(plat_scene_import(), 0);
        EXPECT_TRUE(wait_until([] { return !plat_scene_import_busy(); }));
    }
    std::vector<std::string> args()
    {
        std::vector<std::string> out;
        // The stub wrote one argument per line, so each line read back is one argument.
        std::stringstream s(plat_read_all(dir.file("args")));
        for (std::string line; std::getline(s, line);) out.push_back(line);
        return out;
    }
};

TEST(SceneScramble, SameOperationBothWaysWithA128BytePeriod)
{
    // Scrambling zeros shows the value that each position adds.
    std::vector<uint8_t> zeros(300, 0);
    plat_scene_scramble(zeros.data(), zeros.size());
    // The pattern repeats every 128 bytes: byte 200, for example, must equal byte 72.
    for (size_t i = 0; i < zeros.size(); ++i) ASSERT_EQ(zeros[i], zeros[i % 128]) << i;
    // The table changes text: a scene file is not readable as plain text.
    int changed = 0;
    // Counts how many of the 128 positions change a zero byte.
    for (size_t i = 0; i < 128; ++i) changed += zeros[i] != 0;
    EXPECT_GT(changed, 100);

    std::string text = "{\"code\":\"0xE001\",\"type\":\"0x2D\"}";
    std::string once = scrambled(text);
    EXPECT_NE(once, text);
    EXPECT_EQ(once.size(), text.size());
    // Scrambling twice gives back the original, so one call serves both export and import.
    EXPECT_EQ(scrambled(once), text);
}

TEST_F(SceneDialogTest, ExportWritesTheScrambledTextAndReportsIt)
{
    std::string target = dir.file("show.scn");
    answer(target, 0);
    // 1: the dialog was answered and the file was written.
    EXPECT_EQ(export_and_wait("{\"scenes\":[]}"), 1);
    EXPECT_EQ(plat_read_all(target), scrambled("{\"scenes\":[]}"));
    std::vector<std::string> a = args();
    // Only the presence of each argument is checked, not their order.
    for (const char *want : {"--file-selection", "--save", "--confirm-overwrite", "--file-filter=SCN Files (*.scn) | *.scn",
                             "--file-filter=All Files (*.*) | *"})
        EXPECT_NE(std::find(a.begin(), a.end(), want), a.end()) << want;
    EXPECT_EQ(plat_scene_export_poll(), 0); // reading clears the outcome
}

TEST_F(SceneDialogTest, ExportAddsTheDefaultExtension)
{
    // A chosen name without an extension is written with ".scn" added.
    answer(dir.file("show"), 0);
    EXPECT_EQ(export_and_wait("x"), 1);
    EXPECT_EQ(plat_read_all(dir.file("show.scn")), scrambled("x"));

    // An existing "name.scn" the user did not choose is not replaced.
    answer(dir.file("show"), 0);
    // Now show.scn exists and was not the name chosen, so this export goes to "show" exactly as
    // given, and show.scn keeps "x".
    EXPECT_EQ(export_and_wait("y"), 1);
    EXPECT_EQ(plat_read_all(dir.file("show.scn")), scrambled("x"));
    EXPECT_EQ(plat_read_all(dir.file("show")), scrambled("y"));
}

TEST_F(SceneDialogTest, FileNamesAreNeverRunThroughAShell)
{
    // The name holds a space, ';', a $( ) substitution and both kinds of quote. If any shell
    // parsed it, the export would write elsewhere or create "pwned".
    std::string target = dir.file("a b;touch pwned;$(touch pwned2)'\".scn");
    answer(target, 0);
    EXPECT_EQ(export_and_wait("z"), 1);
    EXPECT_EQ(plat_read_all(target), scrambled("z"));
    // Both the current directory and the test folder are checked, since a shell could run in
    // either.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
}

TEST_F(SceneDialogTest, ExportOutcomes)
{
    const struct {
        const char *name;
        std::string path;
        int code;
        int outcome;
    } cases[] = {
        {"cancelled", "", 1, 0},
        {"folder missing", dir.file("gone/x.scn"), 0, -1},
        {"program failed", dir.file("x.scn"), 5, -1},
    };
    for (const auto &c : cases) {
        answer(c.path, c.code);
        EXPECT_EQ(export_and_wait("text"), c.outcome) << c.name;
        EXPECT_FALSE(std::filesystem::exists(dir.file("x.scn"))) << c.name;
    }
    // A program that does not exist gives -1 like a failing one.
    ASSERT_EQ(plat_ini_set("FILE_DIALOG", dir.file("no-such-program").c_str()), 0);
    EXPECT_EQ(export_and_wait("text"), -1);
    // A null text is refused at once with -1; no dialog is started.
    EXPECT_EQ(plat_scene_export(nullptr), -1);
}

TEST_F(SceneDialogTest, ImportHandsOverTheUnscrambledText)
{
    const struct {
        const char *name;
        std::string file;
        std::string want;
    } cases[] = {
        {"scene", scrambled("{\"code\":\"0xE001\"}"), "{\"code\":\"0xE001\"}"},
        {"empty file", "", ""},
        {"NUL inside", scrambled(std::string("ab\0cd", 5)), "ab"},
        {"largest accepted", scrambled(std::string(plat_scene_file_max, 'q')), std::string(plat_scene_file_max, 'q')},
        {"too large", scrambled(std::string(plat_scene_file_max + 1, 'q')), ""},
    };
    for (const auto &c : cases) {
        plat_write_all(dir.file("in.scn"), c.file);
        answer(dir.file("in.scn"), 0);
        // The count is reset for each row so that exactly one call per import can be checked.
        got.calls = 0;
        import_and_wait();
        std::lock_guard lock(got.m);
        EXPECT_EQ(got.calls, 1) << c.name;
        ASSERT_TRUE(got.text.has_value()) << c.name;
        EXPECT_EQ(*got.text, c.want) << c.name;
    }
    // args now holds the last import's arguments: an open dialog without --save, with
    // --file-selection first.
    std::vector<std::string> a = args();
    EXPECT_EQ(std::find(a.begin(), a.end(), "--save"), a.end());
    EXPECT_EQ(a.at(0), "--file-selection");
}

TEST_F(SceneDialogTest, ImportFailures)
{
    // Cancelled: nothing handed over.
    answer("", 1);
    import_and_wait();
    // A cancelled import calls the handler not at all.
    EXPECT_EQ(got.calls, 0);

    // A chosen file that cannot be read, or a folder: reported as a wrong file.
    for (std::string path : {dir.file("missing.scn"), dir.path.string()}) {
        answer(path, 0);
        got.calls = 0;
        import_and_wait();
        EXPECT_EQ(got.calls, 1) << path;
        // A missing file or a folder gives one call with an empty string.
        EXPECT_EQ(got.text, std::optional<std::string>("")) << path;
    }

    // No dialog program: null, as when the dialogs cannot be started.
    ASSERT_EQ(plat_ini_set("FILE_DIALOG", dir.file("no-such-program").c_str()), 0);
    got.calls = 0;
    import_and_wait();
    EXPECT_EQ(got.calls, 1);
    // A missing dialog program gives one call with a null text.
    EXPECT_FALSE(got.text.has_value());
}

TEST_F(SceneDialogTest, OneImportAtATime)
{
    // While hold exists the stub waits, which keeps this import busy long enough to try a second
    // one.
    plat_write_all(dir.file("hold"), "");
    plat_write_all(dir.file("in.scn"), scrambled("first"));
    answer(dir.file("in.scn"), 0);
    ASSERT_EQ(plat_scene_import(), 0);
    EXPECT_TRUE(plat_scene_import_busy());
    // A second import while the first is running is refused with -1 and does not call the handler.
    EXPECT_EQ(plat_scene_import(), -1);
    std::filesystem::remove(dir.file("hold"));
    ASSERT_TRUE(wait_until([] { return !plat_scene_import_busy(); }));
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.text, std::optional<std::string>("first"));
    // Once the first import has handed over its text, a new import is accepted and makes the
    // second call.
    import_and_wait(); // free again once the first has handed over
    EXPECT_EQ(got.calls, 2);
}

} // namespace
