// The test command (scripts/test.sh) and its ThreadSanitizer step
// (scripts/tsan.sh) in a tree of their own, with stand-ins for the steps and
// for cmake and ctest: what the last lines name, what a step left running,
// how a test's skip code counts; and the clean-up of the end-to-end script
// user_cache.sh with stand-ins for the X server and the other user. Nothing
// is built or tested for real.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat_tempdir.h"

namespace {

void write_script(const std::string &path, const std::string &body)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    plat_write_all(path, "#!/bin/bash\n" + body);
    chmod(path.c_str(), 0755);
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Runs cmd with stdout and stderr into out; the exit code.
int run(const std::string &cmd, const std::string &out)
{
    const int status = std::system((cmd + " >" + out + " 2>&1 </dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool running(pid_t pid)
{
    if (kill(pid, 0) != 0) return false;
    // A killed one not yet reaped by whoever took it in is no longer running.
    const std::string stat = plat_read_all("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(") ");
    return end != std::string::npos && stat.compare(end + 2, 1, "Z") != 0;
}

std::string case_name(const char *text)
{
    std::string n;
    bool word = true;
    for (const char *p = text; *p; p++) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        if (isalnum(ch)) n += static_cast<char>(word ? toupper(ch) : ch);
        word = !isalnum(ch);
    }
    return n;
}

// ---------------------------------------------------------------- test.sh

struct command_case {
    const char *name;
    const char *ctest; // the stand-in ctest's body
    const char *tsan;  // the stand-in tsan.sh's body
    int exit_code;
    std::vector<std::string> end;          // the last lines from "test: FAILED:" or "test: all passed" on, in any order
    std::vector<std::string> not_ok;       // the step table's lines other than ok, as "NAME OUTCOME"
    int left = 0;                          // processes left running (their pids in $STUB_PIDS)
    bool python = true;                    // python3 there to make the run a subreaper
    const char *env = "";                  // more of the run's environment
    const char *ls = nullptr;              // a stand-in ls's body
    std::vector<std::string> skipped = {}; // the lines under "test: skipped, with the reasons:"
};

void PrintTo(const command_case &c, std::ostream *os) { *os << c.name; }

// A stand-in ctest that fails as the real tests do when they reach the
// user's display (or the session bus it brings).
const char *const k_display_ctest =
    "if [ -n \"${DISPLAY+x}${WAYLAND_DISPLAY+x}${XAUTHORITY+x}${DBUS_SESSION_BUS_ADDRESS+x}\" ]; then\n"
    "  echo 'The following tests FAILED:'\n"
    "  printf '\\t 31 - Program.Splash (Subprocess aborted)\\n'\n"
    "  exit 8\n"
    "fi\n";

// A stand-in ctest that writes its results where it is asked to (as JUnit):
// a GoogleTest skip, a skip code's and a test that ran.
const char *const k_skipping_ctest =
    "for a; do [ \"${p:-}\" != --output-junit ] || j=$a; p=$a; done\n"
    "mkdir -p \"$(dirname \"$j\")\"\n"
    "cat >\"$j\" <<'X'\n"
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"(empty)\" tests=\"3\">\n"
    "<testcase name=\"SELVAN20E.Link.AsAnotherUser\" status=\"notrun\">"
    "<skipped message=\"SKIP_REGULAR_EXPRESSION_MATCHED\"/><system-out>[ RUN      ] Link.AsAnotherUser\n"
    "/tree/tests/t.cpp:12: Skipped\nneeds root to run as another user\n\n[  SKIPPED ] Link.AsAnotherUser (0 ms)\n"
    "</system-out></testcase>\n"
    "<testcase name=\"Program.Display\" status=\"notrun\"><skipped message=\"SKIP_RETURN_CODE=77\"/>"
    "<system-out>starting\nskipped: the kernel has no veth\n</system-out></testcase>\n"
    "<testcase name=\"Link.Runs\" status=\"run\"><system-out>[  SKIPPED ] not this</system-out></testcase>\n"
    "</testsuite>\n"
    "X\n"
    "echo '100% tests passed, 0 tests failed out of 3'\n";

const command_case k_command_cases[] = {
    {"every step passes", "exit 0\n", "exit 0\n", 0, {"test: all passed"}, {}},
    // The slowest tests' list, 30 lines of many, cuts no pipe short.
    {"a long list of the slowest tests fails nothing",
     "mkdir -p Testing/Temporary\nseq 200000 | sed 's/.*/t& 1 &/' >Testing/Temporary/CTestCostData.txt\nexit 0\n",
     "exit 0\n",
     0,
     {"test: all passed"},
     {}},
    {"the failed tests of every step are named at the end",
     "echo 'The following tests FAILED:'\n"
     "printf '\\t 12 - SELVAN20E.LinkSim.ChangeIsSentAndAcknowledged (Failed)\\n\\t 40 - Program.Display (Timeout)\\n'\n"
     "echo 'Errors while running CTest'\n"
     "exit 8\n",
     "echo 'tsan:   2.0 s  test_link_sim  FAILED (1)'\n"
     "echo 'tsan: failures or races in: test_link_sim, Program.AnotherUserWritesItsOwnCaches'\n"
     "exit 1\n",
     1,
     {"test: FAILED: tests tsan", "  tests: SELVAN20E.LinkSim.ChangeIsSentAndAcknowledged (Failed)",
      "  tests: Program.Display (Timeout)", "  tsan: test_link_sim", "  tsan: Program.AnotherUserWritesItsOwnCaches"},
     {"tests FAILED (8)", "tsan FAILED (1)"}},
    {"a failed step whose output names nothing points to it",
     "exit 0\n",
     "echo 'cmake: no compiler'\nexit 2\n",
     1,
     {"test: FAILED: tsan", "  tsan: (see its output above)"},
     {"tsan FAILED (2)"}},
    // The temporary folder's look fails: it cannot tell the folder empty.
    {"a failed command inside a step fails it",
     "exit 0\n",
     "exit 0\n",
     1,
     {"test: FAILED: tmp-clean", "  tmp-clean: (see its output above)"},
     {"tmp-clean FAILED (2)"},
     0,
     true,
     "",
     "echo \"ls: cannot open directory '${*: -1}': Permission denied\" >&2\nexit 2\n"},
    {"processes a passing step left running are named ended and fail it",
     "exit 0\n",
     // One with the run's mark, one that dropped its whole environment and
     // was orphaned.
     "sleep 600 >/dev/null 2>&1 &\n"
     "echo $! >>\"$STUB_PIDS\"\n"
     "(env -i sleep 601 >/dev/null 2>&1 & echo $! >>\"$STUB_PIDS\")\n"
     "exit 0\n",
     1,
     {"test: FAILED: tsan", "  tsan: left running: sleep 600", "  tsan: left running: sleep 601"},
     {"tsan ok, left processes running"},
     2},
    {"without python3 the run's mark still finds what was left",
     "exit 0\n",
     "sleep 600 >/dev/null 2>&1 &\necho $! >>\"$STUB_PIDS\"\nexit 0\n",
     1,
     {"test: FAILED: tsan", "  tsan: left running: sleep 600"},
     {"tsan ok, left processes running"},
     1,
     false},
    // The terminal's display, as on a desktop, and one that is not there.
    {"the tests do not see the user's display",
     k_display_ctest,
     "exit 0\n",
     0,
     {"test: all passed"},
     {},
     0,
     true,
     "DISPLAY=:0 WAYLAND_DISPLAY=wayland-0 XAUTHORITY=/nonexistent/.Xauthority "
     "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"},
    {"the tests do not see a display that is not there",
     k_display_ctest,
     "exit 0\n",
     0,
     {"test: all passed"},
     {},
     0,
     true,
     "DISPLAY=:48"},
    {"skipped tests are named with their reasons",
     k_skipping_ctest,
     "echo 'tsan: 1 skipped: Program.Display'\necho 'tsan: skipped Program.Display: skipped: no veth'\nexit 0\n",
     0,
     {"test: all passed"},
     {},
     0,
     true,
     "",
     nullptr,
     {"tests: SELVAN20E.Link.AsAnotherUser: needs root to run as another user",
      "tests: Program.Display: skipped: the kernel has no veth", "tsan: Program.Display: skipped: no veth"}},
    // CTest, as the real one: without --no-tests=error no test is a pass.
    {"a build without tests fails the tests step",
     "echo 'No tests were found!!!'\ncase \" $* \" in *' --no-tests=error '*) exit 8 ;; esac\nexit 0\n",
     "exit 0\n",
     1,
     {"test: FAILED: tests", "  tests: (see its output above)"},
     {"tests FAILED (8)"}},
    // A test program's leftovers named by the test launcher.
    {"what a test left running is named with the test",
     "echo 'ui-test-launcher: test_link_sim --gtest_filter=LinkSim.Burst left running: sleep 600'\n"
     "echo 'The following tests FAILED:'\n"
     "printf '\\t 12 - SELVAN20E.LinkSim.Burst (Failed)\\n'\n"
     "exit 8\n",
     "exit 0\n",
     1,
     {"test: FAILED: tests", "  tests: SELVAN20E.LinkSim.Burst (Failed)",
      "  tests: test_link_sim --gtest_filter=LinkSim.Burst left running: sleep 600"},
     {"tests FAILED (8)"}},
};

// The command in a tree of its own; its steps stand-ins that pass.
class CommandTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path.empty());
        const auto scripts = dir_.path / "tree/scripts";
        std::filesystem::create_directories(scripts);
        std::filesystem::copy_file(UI_TEST_SCRIPT, scripts / "test.sh");
        write_script((scripts / "build.sh").string(), "mkdir -p \"$1\"\n");
        for (const char *step : {"setup.sh", "fuzz-smoke.sh", "format.sh"}) write_script((scripts / step).string(), "exit 0\n");
        write_script((scripts / "tsan.sh").string(), "exit 0\n");
        write_script(dir_.file("stubs/ctest"), "exit 0\n");
        std::filesystem::create_directories(dir_.path / "tmp");
    }
    // The command line that runs the tree's test.sh with the stand-ins first
    // on PATH and env (VAR=VALUE...) besides.
    std::string command(const std::string &env) const
    {
        return "env PATH=" + dir_.file("stubs") + ":\"$PATH\" UI_WINDOWS=0 JOBS=1 TMPDIR=" + dir_.file("tmp") +
               " STUB_PIDS=" + dir_.file("pids") + " " + env + " bash " + dir_.file("tree/scripts/test.sh");
    }
    plat_tempdir dir_;
};

class TestCommand : public CommandTree, public ::testing::WithParamInterface<command_case> {};

// The step table's lines (between "test: steps on" and "test: N s in all")
// that are not ok, as "NAME OUTCOME".
std::vector<std::string> steps_not_ok(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string &l : lines) {
        if (l.rfind("test: steps on ", 0) == 0) {
            in = true;
            continue;
        }
        if (!in || l.rfind("  ", 0) != 0) {
            in = false;
            continue;
        }
        std::istringstream words(l);
        std::string name, secs, unit, outcome;
        words >> name >> secs >> unit;
        std::getline(words >> std::ws, outcome);
        if (outcome != "ok") out.push_back(name + " " + outcome);
    }
    return out;
}

} // namespace

TEST_P(TestCommand, NamesWhatFailedAndWhatWasLeftRunning)
{
    const command_case &c = GetParam();
    write_script(dir_.file("stubs/ctest"), c.ctest);
    write_script(dir_.file("tree/scripts/tsan.sh"), c.tsan);
    if (!c.python) write_script(dir_.file("stubs/python3"), "shift 2\nexec bash \"$@\"\n");
    if (c.ls) write_script(dir_.file("stubs/ls"), c.ls);
    EXPECT_EQ(run(command(c.env), dir_.file("out")), c.exit_code);
    const std::string out = plat_read_all(dir_.file("out"));
    std::vector<std::string> lines = lines_of(out), end;
    auto from = std::find_if(lines.begin(), lines.end(),
                             [](const std::string &l) { return l.rfind("test: FAILED:", 0) == 0 || l == "test: all passed"; });
    end.assign(from, lines.end());
    std::vector<std::string> want = c.end;
    std::sort(end.begin(), end.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(end, want) << out;
    EXPECT_EQ(steps_not_ok(lines), c.not_ok) << out;
    std::vector<std::string> skipped;
    auto head = std::find(lines.begin(), lines.end(), "test: skipped, with the reasons:");
    for (auto l = head == lines.end() ? head : head + 1; l != lines.end() && l->rfind("  ", 0) == 0; ++l)
        skipped.push_back(l->substr(2));
    EXPECT_EQ(skipped, c.skipped) << out;
    EXPECT_EQ(out.find("write error"), std::string::npos) << out;

    const std::vector<std::string> pids = lines_of(plat_read_all(dir_.file("pids")));
    EXPECT_EQ(pids.size(), static_cast<size_t>(c.left));
    for (const std::string &p : pids) {
        const pid_t pid = static_cast<pid_t>(std::stoi(p));
        EXPECT_FALSE(running(pid)) << "still running: " << p;
        if (running(pid)) kill(pid, SIGKILL);
    }
    // Its temporary folder goes with it.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path / "tmp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestCommand, ::testing::ValuesIn(k_command_cases),
                         [](const ::testing::TestParamInfo<command_case> &i) { return case_name(i.param.name); });

// A process left running ends; its number goes to a process that is not
// the run's before the run kills what it found. A pid namespace of its own
// (a user namespace makes the test root there) hands out the number again.
TEST_F(CommandTree, DoesNotKillAProcessThatTookTheNumberOfOneLeftRunning)
{
    ASSERT_EQ(std::system("unshare --user --map-root-user --pid --fork --mount-proc true"), 0)
        << "user and pid namespaces are needed";
    // The step leaves a process behind.
    write_script(dir_.file("tree/scripts/tsan.sh"), "/bin/sleep 600 >/dev/null 2>&1 &\necho $! >\"$STUB_DIR/left\"\nexit 0\n");
    // At the run's last look before its kill, the one left ends and a
    // stranger takes its number.
    write_script(dir_.file("stubs/sleep"), "if [ \"$1\" = 0.2 ]; then\n"
                                           "  n=$(($(cat \"$STUB_DIR/sleeps\" 2>/dev/null || echo 0) + 1))\n"
                                           "  echo $n >\"$STUB_DIR/sleeps\"\n"
                                           "  if [ $n = 10 ]; then\n"
                                           "    p=$(cat \"$STUB_DIR/left\")\n"
                                           "    kill -KILL $p\n"
                                           "    while [ -e /proc/$p ]; do /bin/sleep 0.01; done\n"
                                           "    echo $p >\"$STUB_DIR/ask\"\n"
                                           "    read -r _ <\"$STUB_DIR/taken\"\n"
                                           "  fi\n"
                                           "fi\n"
                                           "exec /bin/sleep \"$@\"\n");
    // The stranger: started outside the run, without its mark. Between the
    // number asked for and taken nothing else in the namespace starts (the
    // run waits on fifos).
    write_script(dir_.file("ns.sh"), "d=$STUB_DIR\n"
                                     "mkfifo \"$d/ask\" \"$d/taken\"\n"
                                     "(read -r p <\"$d/ask\"\n"
                                     " echo $((p - 1)) >/proc/sys/kernel/ns_last_pid\n"
                                     " env -i /bin/sleep 602 &\n"
                                     " echo $! >\"$d/stranger\"\n"
                                     " echo >\"$d/taken\"\n"
                                     " wait) &\n"
                                     "bash -c \"$1\" >\"$d/out\" 2>&1\n"
                                     "[ \"$(cat \"$d/stranger\")\" = \"$(cat \"$d/left\")\" ] && echo same >\"$d/number\"\n"
                                     "kill -0 \"$(cat \"$d/stranger\")\" && echo alive >\"$d/result\"\n"
                                     "true\n");
    const std::string cmd = "unshare --user --map-root-user --pid --fork --mount-proc env STUB_DIR=" + dir_.path.string() +
                            " bash " + dir_.file("ns.sh") + " '" + command("") + "'";
    run(cmd, dir_.file("ns-out"));
    const std::string out = plat_read_all(dir_.file("out")) + plat_read_all(dir_.file("ns-out"));
    ASSERT_EQ(plat_read_all(dir_.file("number")), "same\n") << "the stranger did not take the number\n" << out;
    EXPECT_EQ(plat_read_all(dir_.file("result")), "alive\n") << out;
}

// A TERM sent to the run alone (not to its whole group, as Ctrl+C is) ends
// the step at work and the run at once, not when the step is through.
TEST_F(CommandTree, ATermSentToTheRunAloneEndsItsStep)
{
    write_script(dir_.file("tree/scripts/tsan.sh"), "echo $$ >>\"$STUB_PIDS\"\n: >\"$STUB_DIR/started\"\nsleep 600 &\nwait\n");
    const std::string cmd = "exec " + command("STUB_DIR=" + dir_.path.string()) + " >" + dir_.file("out") + " 2>&1 </dev/null";
    const pid_t run_pid = fork();
    ASSERT_GE(run_pid, 0);
    if (run_pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    // Bounds a hang only: the step starts at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(dir_.path / "started") && std::chrono::steady_clock::now() < deadline) usleep(10000);
    ASSERT_TRUE(std::filesystem::exists(dir_.path / "started")) << plat_read_all(dir_.file("out"));
    kill(run_pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(run_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) usleep(10000);
    if (done == 0) {
        kill(run_pid, SIGKILL);
        waitpid(run_pid, &status, 0);
    }
    EXPECT_NE(done, 0) << "the run did not end at the TERM\n" << plat_read_all(dir_.file("out"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    for (const std::string &p : lines_of(plat_read_all(dir_.file("pids")))) {
        const pid_t pid = static_cast<pid_t>(std::stoi(p));
        EXPECT_FALSE(running(pid)) << "the step still runs: " << p;
        if (running(pid)) kill(pid, SIGKILL);
    }
}

// ---------------------------------------------------------------- tsan.sh

namespace {

struct tsan_case {
    const char *name;
    const char *command; // a test's shell command
    int skip_code;       // its SKIP_RETURN_CODE; 0 for none
    int exit_code;       // tsan.sh's
    std::vector<std::string> said;
};

void PrintTo(const tsan_case &c, std::ostream *os) { *os << c.name; }

const tsan_case k_tsan_cases[] = {
    {"the skip code is a skip",
     "echo 'skipped: needs root to run as another user'; exit 77",
     77,
     0,
     {"Other.Test  skipped: skipped: needs root to run as another user", "tsan: 1 skipped: Other.Test", "passed"}},
    {"the skip code without the property fails",
     "exit 77",
     0,
     1,
     {"Other.Test  FAILED (77)", "tsan: failures or races in: Other.Test"}},
    {"another code than the skip code fails",
     "echo race; exit 66",
     77,
     1,
     {"Other.Test  FAILED (66)", "race", "tsan: failures or races in: Other.Test"}},
    // A report from a process the test started reaches its output, not its
    // exit code.
    {"a race with exit 0 fails",
     "echo 'WARNING: ThreadSanitizer: data race (pid=7)'; exit 0",
     0,
     1,
     {"Other.Test  FAILED (0, a sanitizer's report)", "tsan: failures or races in: Other.Test (sanitizer report)"}},
    {"any sanitizer's report with exit 0 fails",
     "echo '==7==ERROR: AddressSanitizer: heap-use-after-free'; exit 0",
     0,
     1,
     {"tsan: failures or races in: Other.Test (sanitizer report)"}},
    {"undefined behaviour with exit 0 fails",
     "echo 'sim.cpp:3:5: runtime error: signed integer overflow'; exit 0",
     0,
     1,
     {"tsan: failures or races in: Other.Test (sanitizer report)"}},
    {"a report with the skip code fails",
     "echo 'WARNING: ThreadSanitizer: data race (pid=7)'; exit 77",
     77,
     1,
     {"tsan: failures or races in: Other.Test (sanitizer report)"}},
};

class TsanScript : public ::testing::TestWithParam<tsan_case> {
protected:
    plat_tempdir dir_;
};

} // namespace

TEST_P(TsanScript, CountsATestsSkipCodeAsASkip)
{
    const tsan_case &c = GetParam();
    ASSERT_FALSE(dir_.path.empty());
    std::filesystem::create_directories(dir_.path / "stubs");
    std::filesystem::create_directories(dir_.path / "build");
    write_script(dir_.file("stubs/cmake"), "exit 0\n");
    // Two tests: one that passes, and the case's.
    std::string props = c.skip_code ? ", {\"name\": \"SKIP_RETURN_CODE\", \"value\": " + std::to_string(c.skip_code) + "}" : "";
    std::string json = "{\"tests\": ["
                       "{\"name\": \"Passing.Test\", \"command\": [\"true\"], \"properties\": []},"
                       "{\"name\": \"Other.Test\", \"command\": [\"sh\", \"-c\", \"" +
                       std::string(c.command) + "\"], \"properties\": [{\"name\": \"TIMEOUT\", \"value\": 60}" + props + "]}]}";
    plat_write_all(dir_.file("tests.json"), json);
    write_script(dir_.file("stubs/ctest"), "cat " + dir_.file("tests.json") + "\n");
    const std::string cmd =
        "env PATH=" + dir_.file("stubs") + ":\"$PATH\" JOBS=2 TSAN_BUILD_DIR=" + dir_.file("build") + " bash " + UI_TSAN_SCRIPT;
    EXPECT_EQ(run(cmd, dir_.file("out")), c.exit_code);
    const std::string out = plat_read_all(dir_.file("out"));
    for (const std::string &part : c.said) EXPECT_NE(out.find(part), std::string::npos) << part << " in " << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, TsanScript, ::testing::ValuesIn(k_tsan_cases),
                         [](const ::testing::TestParamInfo<tsan_case> &i) { return case_name(i.param.name); });

// A build that registered no test, and one whose every test skipped, ran
// nothing: neither passes.
TEST(TsanNoTests, ARunWithoutATestFails)
{
    for (const char *tests : {"", "{\"name\": \"Skips\", \"command\": [\"sh\", \"-c\", \"exit 77\"], \"properties\": "
                                  "[{\"name\": \"SKIP_RETURN_CODE\", \"value\": 77}]}"}) {
        plat_tempdir dir;
        ASSERT_FALSE(dir.path.empty());
        std::filesystem::create_directories(dir.path / "build");
        write_script(dir.file("stubs/cmake"), "exit 0\n");
        plat_write_all(dir.file("tests.json"), std::string("{\"tests\": [") + tests + "]}");
        write_script(dir.file("stubs/ctest"), "cat " + dir.file("tests.json") + "\n");
        const std::string cmd =
            "env PATH=" + dir.file("stubs") + ":\"$PATH\" JOBS=2 TSAN_BUILD_DIR=" + dir.file("build") + " bash " + UI_TSAN_SCRIPT;
        EXPECT_EQ(run(cmd, dir.file("out")), 1) << tests;
        const std::string out = plat_read_all(dir.file("out"));
        EXPECT_NE(out.find("tsan: FAILED: no test ran"), std::string::npos) << out;
    }
}

namespace {

// A test program's cases, as CTest discovered them, run under a stand-in
// test launcher by a stand-in program that prints as GoogleTest does.
struct tsan_run_case {
    const char *name;
    const char *program;            // the stand-in program's body
    std::vector<std::string> cases; // its cases (SELVAN20E.<case> to CTest); none: one test of its own, 3-s timeout
    int exit_code;                  // tsan.sh's
    std::vector<std::string> said;
    int timeout = 0; // each case's TIMEOUT; 0: none
};

void PrintTo(const tsan_run_case &c, std::ostream *os) { *os << c.name; }

const tsan_run_case k_tsan_run_cases[] = {
    {"every failed case is named",
     "printf '[ RUN      ] Link.A\\n[  FAILED  ] Link.A (1 ms)\\n[ RUN      ] Link.B\\n[       OK ] Link.B (0 ms)\\n'\n"
     "printf '[ RUN      ] Link.C\\n[  FAILED  ] Link.C (1 ms)\\n[  FAILED  ] 2 tests, listed below:\\n'\n"
     "printf '[  FAILED  ] Link.A\\n[  FAILED  ] Link.C\\n'\nexit 1\n",
     {"Link.A", "Link.B", "Link.C"},
     1,
     {"tsan: failures or races in: SELVAN20E.Link.A, SELVAN20E.Link.C\n", "prog  FAILED (1)"}},
    {"a race is named by the case it came in",
     "printf '[ RUN      ] Link.A\\n[       OK ] Link.A (1 ms)\\n[ RUN      ] Link.B\\n'\n"
     "printf 'WARNING: ThreadSanitizer: data race (pid=1)\\n[       OK ] Link.B (0 ms)\\n'\nexit 66\n",
     {"Link.A", "Link.B"},
     1,
     {"tsan: failures or races in: SELVAN20E.Link.B (race)\n"}},
    {"a crash is named by the case it ended",
     "printf '[ RUN      ] Link.A\\n[       OK ] Link.A (1 ms)\\n[ RUN      ] Link.B\\n'\nexit 134\n",
     {"Link.A", "Link.B"},
     1,
     {"tsan: failures or races in: SELVAN20E.Link.B (ended the run)\n"}},
    {"skipped cases are not counted as passed",
     "printf '[ RUN      ] Link.A\\n[       OK ] Link.A (1 ms)\\n[ RUN      ] Link.B\\n[  SKIPPED ] Link.B (0 ms)\\n'\n"
     "printf '[  SKIPPED ] 1 test, listed below:\\n[  SKIPPED ] Link.B\\n'\nexit 0\n",
     {"Link.A", "Link.B", "Link.C"},
     0,
     {"tsan: 1 skipped: SELVAN20E.Link.B\n", "tsan: 1 tests in 1 runs passed, 1 skipped\n"}},
    {"a skipped case is named with its reason",
     "printf '[ RUN      ] Link.A\\n[       OK ] Link.A (1 ms)\\n[ RUN      ] Link.B\\n/t/t.cpp:9: Skipped\\n'\n"
     "printf 'needs root\\n\\n[  SKIPPED ] Link.B (0 ms)\\n'\nexit 0\n",
     {"Link.A", "Link.B"},
     0,
     {"tsan: skipped SELVAN20E.Link.B: needs root\n"}},
    {"each skipped case is named with its own reason",
     "printf '[ RUN      ] Link.A\\n/t/t.cpp:9: Skipped\\nneeds root\\n\\n[  SKIPPED ] Link.A (0 ms)\\n'\n"
     "printf '[ RUN      ] Link.B\\nconnected\\n[       OK ] Link.B (1 ms)\\n'\n"
     "printf '[ RUN      ] Link.C\\n/t/t.cpp:20: Skipped\\nno veth\\n\\n[  SKIPPED ] Link.C (0 ms)\\n'\nexit 0\n",
     {"Link.A", "Link.B", "Link.C"},
     0,
     {"tsan: skipped SELVAN20E.Link.A: needs root\n", "tsan: skipped SELVAN20E.Link.C: no veth\n"}},
    // As GoogleTest answers GTEST_FILTER=-* (the run drops CTest's filters).
    {"a run in which no case ran fails",
     "printf '[==========] Running 0 tests from 0 test suites.\\n[==========] 0 tests from 0 test suites ran. (0 ms total)\\n'\n"
     "printf '[  PASSED  ] 0 tests.\\n'\nexit 0\n",
     {"Link.A", "Link.B"},
     1,
     {"tsan: FAILED: no test ran"}},
    // Exit 0: the report came from a process the case started.
    {"a race in a run that ended 0 is named by its case",
     "printf '[ RUN      ] Link.A\\nWARNING: ThreadSanitizer: data race (pid=1)\\n[       OK ] Link.A (1 ms)\\n'\n"
     "printf '[ RUN      ] Link.B\\n[       OK ] Link.B (0 ms)\\n'\nexit 0\n",
     {"Link.A", "Link.B"},
     1,
     {"tsan: failures or races in: SELVAN20E.Link.A (race)\n"}},
    // Its child keeps the output open past the timeout.
    {"a run that timed out is named with the case it was in",
     "echo '[ RUN      ] Link.Slow'\nsleep 600 &\necho $! >\"$STUB_PIDS\"\nwait\n",
     {},
     1,
     {"tsan: failures or races in: Other.Test (timed out in Link.Slow)\n"}},
    {"a case that hangs is ended at its own time limit",
     "printf '[ RUN      ] Link.A\\n[       OK ] Link.A (1 ms)\\n[ RUN      ] Link.Slow\\n'\n"
     "sleep 600 &\necho $! >\"$STUB_PIDS\"\nwait\n",
     {"Link.A", "Link.Slow"},
     1,
     {"tsan: failures or races in: prog (timed out in SELVAN20E.Link.Slow)\n"},
     3},
};

class TsanRun : public ::testing::TestWithParam<tsan_run_case> {
protected:
    plat_tempdir dir_;
};

} // namespace

TEST_P(TsanRun, NamesEachFailedTestAndCountsSkipsApart)
{
    const tsan_run_case &c = GetParam();
    ASSERT_FALSE(dir_.path.empty());
    write_script(dir_.file("stubs/cmake"), "exit 0\n");
    write_script(dir_.file("bin/ui-test-launcher"), "exec \"$@\"\n");
    write_script(dir_.file("bin/prog"), c.program);
    std::filesystem::create_directories(dir_.path / "build");
    const std::string head = "\"" + dir_.file("bin/ui-test-launcher") + "\", \"" + dir_.file("bin/prog") + "\"";
    std::string json = "{\"tests\": [";
    for (const std::string &k : c.cases)
        json += std::string(&k == &c.cases.front() ? "" : ",") + "{\"name\": \"SELVAN20E." + k + "\", \"command\": [" + head +
                ", \"--gtest_filter=" + k + "\", \"--gtest_also_run_disabled_tests\"], \"properties\": [" +
                (c.timeout ? "{\"name\": \"TIMEOUT\", \"value\": " + std::to_string(c.timeout) + "}" : "") + "]}";
    if (c.cases.empty())
        json +=
            "{\"name\": \"Other.Test\", \"command\": [" + head + "], \"properties\": [{\"name\": \"TIMEOUT\", \"value\": 3}]}";
    plat_write_all(dir_.file("tests.json"), json + "]}");
    write_script(dir_.file("stubs/ctest"), "cat " + dir_.file("tests.json") + "\n");
    // A hang is ended.
    const std::string cmd = "env PATH=" + dir_.file("stubs") + ":\"$PATH\" JOBS=2 STUB_PIDS=" + dir_.file("pids") +
                            " TSAN_BUILD_DIR=" + dir_.file("build") + " timeout -s KILL 120 bash " + UI_TSAN_SCRIPT;
    EXPECT_EQ(run(cmd, dir_.file("out")), c.exit_code);
    const std::string out = plat_read_all(dir_.file("out"));
    for (const std::string &part : c.said) EXPECT_NE(out.find(part), std::string::npos) << part << " in " << out;
    // A run that timed out is ended with all it started.
    for (const std::string &p : lines_of(plat_read_all(dir_.file("pids")))) {
        const pid_t pid = static_cast<pid_t>(std::stoi(p));
        EXPECT_FALSE(running(pid)) << "still running: " << p;
        if (running(pid)) kill(pid, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TsanRun, ::testing::ValuesIn(k_tsan_run_cases),
                         [](const ::testing::TestParamInfo<tsan_run_case> &i) { return case_name(i.param.name); });

// ---------------------------------------------------------------- user_cache.sh

namespace {

struct user_cache_case {
    const char *name;
    const char *xvfb;    // the stand-in X server's body; null: none on PATH
    const char *timeout; // the stand-in timeout's (the program's run)
    int exit_code;
};

void PrintTo(const user_cache_case &c, std::ostream *os) { *os << c.name; }

// Says its display, notes its number and runs on until ended.
const char *const k_xvfb = "echo 99 >&3\nexec 3>&-\necho $$ >>\"$STUB_PIDS\"\nexec sleep 600\n";

const user_cache_case k_user_cache_cases[] = {
    {"without Xvfb it is skipped", nullptr, "exit 124\n", 77},
    {"it passes and ends its X server", k_xvfb, "exit 124\n", 0},
    {"its X server already gone it still cleans up", "echo 99 >&3\nexit 0\n", "sleep 0.5\nexit 124\n", 0},
    {"ended by TERM it cleans up", k_xvfb, "echo $$ >>\"$STUB_PIDS\"\nkill -TERM $PPID\nexec sleep 30\n", 143},
};

class UserCacheScript : public ::testing::TestWithParam<user_cache_case> {
protected:
    plat_tempdir dir_;
};

} // namespace

// Run as root in a user namespace of its own, with stand-ins for the X
// server, the other user (setpriv, chown), the program's run (timeout) and
// the namespace script; otherwise only the system's tools it needs.
TEST_P(UserCacheScript, CleansUpHoweverItEnds)
{
    const user_cache_case &c = GetParam();
    ASSERT_FALSE(dir_.path.empty());
    ASSERT_EQ(std::system("unshare --user --map-root-user true"), 0) << "user namespaces are needed";
    std::filesystem::create_directories(dir_.path / "tree/tests/e2e");
    std::filesystem::copy_file(UI_USER_CACHE_SCRIPT, dir_.path / "tree/tests/e2e/user_cache.sh");
    write_script(dir_.file("tree/scripts/netns.sh"), "exec \"$@\"\n");
    write_script(dir_.file("ui"), "exit 0\n");
    std::filesystem::create_directories(dir_.path / "tools");
    for (const char *tool : {"bash", "realpath", "dirname", "id", "stat", "mktemp", "chmod", "rm", "mkdir", "cp", "env", "test",
                             "head", "seq", "sleep", "grep", "cat"}) {
        std::string real;
        for (const char *d : {"/usr/bin/", "/bin/"})
            if (real.empty() && access((std::string(d) + tool).c_str(), X_OK) == 0) real = std::string(d) + tool;
        ASSERT_FALSE(real.empty()) << tool;
        std::filesystem::create_symlink(real, dir_.path / "tools" / tool);
    }
    write_script(dir_.file("stubs/setpriv"), "while [ \"${1#--}\" != \"$1\" ]; do shift; done\nexec \"$@\"\n");
    write_script(dir_.file("stubs/chown"), "exit 0\n");
    write_script(dir_.file("stubs/timeout"), c.timeout);
    if (c.xvfb) write_script(dir_.file("stubs/Xvfb"), c.xvfb);
    std::filesystem::create_directories(dir_.path / "tmp");
    chmod(dir_.file("tmp").c_str(), 0700);
    const std::string cmd = "unshare --user --map-root-user env -i PATH=" + dir_.file("stubs") + ":" + dir_.file("tools") +
                            " TMPDIR=" + dir_.file("tmp") + " STUB_PIDS=" + dir_.file("pids") + " bash " +
                            dir_.file("tree/tests/e2e/user_cache.sh") + " " + dir_.file("ui");
    EXPECT_EQ(run(cmd, dir_.file("out")), c.exit_code) << plat_read_all(dir_.file("out"));
    // The temporary folder as it was: its mode, and nothing in it.
    struct stat st {};
    ASSERT_EQ(stat(dir_.file("tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << plat_read_all(dir_.file("out"));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path / "tmp")) << plat_read_all(dir_.file("out"));
    for (const std::string &p : lines_of(plat_read_all(dir_.file("pids")))) {
        const pid_t pid = static_cast<pid_t>(std::stoi(p));
        EXPECT_FALSE(running(pid)) << "still running: " << p;
        if (running(pid)) kill(pid, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UserCacheScript, ::testing::ValuesIn(k_user_cache_cases),
                         [](const ::testing::TestParamInfo<user_cache_case> &i) { return case_name(i.param.name); });

// ---------------------------------------------------------------- the test launcher

// Real CTest runs tests under the launcher: one whose child keeps the output
// open and one that cleared its environment and left its family end the
// test at once, named and failed; one killed as the test ends, a skip and a
// signal are the test's own.
TEST(TestLauncher, NamesKillsAndFailsWhatATestLeftRunning)
{
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string l = std::string("\"") + UI_LAUNCHER + "\"";
    plat_write_all(dir.file("CTestTestfile.cmake"),
                   "add_test(Leaves " + l + " sh -c \"sleep 600 & echo $! >>'" + dir.file("pids") + "'\")\n" + "add_test(Hides " +
                       l + " sh -c \"(env -i setsid sleep 601 </dev/null & echo $! >>'" + dir.file("pids") + "')\")\n" +
                       "add_test(EndsItsOwn " + l + " sh -c \"sleep 602 & kill $!\")\n" + "add_test(Skips " + l +
                       " sh -c \"exit 77\")\n" + "add_test(Crashes " + l + " sh -c \"kill -SEGV $$\")\n" +
                       "set_tests_properties(Leaves Hides PROPERTIES TIMEOUT 100)\n" +
                       "set_tests_properties(Skips PROPERTIES SKIP_RETURN_CODE 77)\n");
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run("cd " + dir.path.string() + " && ctest -j5 --output-on-failure", dir.file("out")), 8);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
    const std::string out = plat_read_all(dir.file("out"));
    for (const char *part : {"left running: sleep 600", "left running: sleep 601", "- Leaves (Failed)", "- Hides (Failed)",
                             "- Crashes (SEGFAULT)", "- Skips (Skipped)"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in " << out;
    EXPECT_EQ(out.find("EndsItsOwn (Failed)"), std::string::npos) << out;
    for (const std::string &p : lines_of(plat_read_all(dir.file("pids")))) {
        const pid_t pid = static_cast<pid_t>(std::stoi(p));
        EXPECT_FALSE(running(pid)) << "still running: " << p;
        if (running(pid)) kill(pid, SIGKILL);
    }
}

// ---------------------------------------------------------------- netns.sh

namespace {

struct netns_case {
    const char *name;
    const char *sim;     // the stand-in console simulator's body, after its start line
    std::string command; // what runs beside it
    int exit_code;       // netns.sh's
    const char *said;    // in its output; null: no complaint of netns.sh's
};

void PrintTo(const netns_case &c, std::ostream *os) { *os << c.name; }

// The command's end once the simulator has ended (its process gone or not
// yet reaped).
const std::string k_after_the_simulator =
    "p=$(cat \"$STUB_PID\"); while [ -e /proc/$p ] && ! grep -q \"^[0-9]* ([^)]*) Z\" /proc/$p/stat; do sleep 0.05; done";

// The stand-in answers TERM as the simulator does: it ends with 0 (after
// what the case has it say).
const netns_case k_netns_cases[] = {
    {"asked to stop it passes", "trap 'kill $!; exit 0' TERM\nsleep 600 & wait\n", "true", 0, nullptr},
    {"ended by the TERM itself it passes", "exec sleep 600\n", "true", 0, nullptr},
    {"the command's own failure is kept", "trap 'kill $!; exit 0' TERM\nsleep 600 & wait\n", "exit 5", 5, nullptr},
    {"its race report fails the command",
     "trap 'kill $!; echo \"WARNING: ThreadSanitizer: data race (pid=3)\"; exit 0' TERM\nsleep 600 & wait\n", "true", 1,
     "netns: the console simulator reported a fault"},
    {"its undefined behaviour fails the command",
     "echo 'sim.cpp:4:2: runtime error: shift exponent 40'\ntrap 'kill $!; exit 0' TERM\nsleep 600 & wait\n", "true", 1,
     "netns: the console simulator reported a fault"},
    {"its failed end fails the command", "trap 'kill $!; exit 23' TERM\nsleep 600 & wait\n", "true", 1,
     "netns: the console simulator ended with 23"},
    // The command, if it starts, ends once the simulator has.
    {"its crash before the end fails the command", "kill -ABRT $$\n", k_after_the_simulator, 1,
     "netns: the console simulator ended with 134"},
    // Started, it ends once the command tells it to.
    {"an end of its own while the command runs fails the command",
     "while [ ! -e \"$STUB_PID.go\" ]; do sleep 0.05; done\nexit 0\n", ": >\"$STUB_PID.go\"; " + k_after_the_simulator, 1,
     "netns: the console simulator ended with 0 before it was asked to stop"},
    {"one that ignores the TERM is killed and fails the command", "trap \"\" TERM\nexec sleep 600\n", "true", 1,
     "netns: the console simulator did not end within 10 s of being asked to stop (killed)"},
    // The user's own file and folder, made read-only; the user may still
    // change their mode.
    {"the command cannot write what the user made read-only", "trap 'kill $!; exit 0' TERM\nsleep 600 & wait\n",
     "cd \"$(dirname \"$STUB_PID\")\" && mkdir ro && echo kept >ro/f && chmod 444 ro/f && chmod 555 ro || exit 9\n"
     "(echo new >ro/f) 2>/dev/null; f=$?\n(echo new >ro/n) 2>/dev/null; n=$?\nchmod 755 ro\n"
     "[ $f != 0 ] && [ $n != 0 ] && [ \"$(cat ro/f)\" = kept ]",
     0, nullptr},
    // A TERM to the whole group, as timeout sends (or a terminal's Ctrl+C,
    // which the real simulator hears too): the command ends after the
    // simulator.
    {"a TERM that ends it with the command is no fault", "trap 'kill $!; exit 0' TERM\nsleep 600 & wait\n",
     "trap \"\" TERM\nkill -TERM 0\n" + k_after_the_simulator, 130, nullptr},
};

class NetnsScript : public ::testing::TestWithParam<netns_case> {
protected:
    plat_tempdir dir_;
};

} // namespace

// The namespace script with a stand-in simulator behind the real virtual
// adapter pair (a user namespace makes the test root there). It leaves the
// simulator running in no case; a hang is ended (timeout makes a process
// group of its own, the whole group a row's command may signal).
TEST_P(NetnsScript, FailsOnTheSimulatorsFaults)
{
    const netns_case &c = GetParam();
    ASSERT_FALSE(dir_.path.empty());
    if (std::system("unshare --user --map-root-user --net true") != 0) GTEST_SKIP() << "user namespaces are needed";
    write_script(dir_.file("sim"), std::string("echo $$ >\"$STUB_PID\"\necho 'console-sim: answering'\n") + c.sim);
    plat_write_all(dir_.file("command"), c.command);
    const std::string cmd = "env STUB_PID=" + dir_.file("sim-pid") + " timeout -s KILL 120 bash " + std::string(UI_NETNS_SCRIPT) +
                            " -s " + dir_.file("sim") + " sh " + dir_.file("command");
    EXPECT_EQ(run(cmd, dir_.file("out")), c.exit_code) << plat_read_all(dir_.file("out"));
    const std::string out = plat_read_all(dir_.file("out"));
    if (c.said) {
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    } else {
        EXPECT_EQ(out.find("netns: "), std::string::npos) << out;
    }
    const std::string sim = plat_read_all(dir_.file("sim-pid"));
    if (!sim.empty()) {
        const pid_t pid = static_cast<pid_t>(std::stoi(sim));
        EXPECT_FALSE(running(pid)) << "the simulator still runs";
        if (running(pid)) kill(pid, SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetnsScript, ::testing::ValuesIn(k_netns_cases),
                         [](const ::testing::TestParamInfo<netns_case> &i) { return case_name(i.param.name); });

// ---------------------------------------------------------------- format.sh

namespace {

struct format_case {
    const char *name;
    bool repo;       // the tree is a git work tree
    const char *git; // a stand-in git's body; null: the real one
    int exit_code;
    const char *said; // in its output; null: nothing asked
};

void PrintTo(const format_case &c, std::ostream *os) { *os << c.name; }

const format_case k_format_cases[] = {
    {"it checks a work tree's files", true, nullptr, 0, nullptr},
    {"a tree without git fails", false, nullptr, 2, "format: cannot list the tree's files"},
    {"git failing fails", true, "exit 1\n", 2, "format: cannot list the tree's files"},
    {"git listing nothing fails", true, "exit 0\n", 2, "format: git lists no C or C++ file"},
};

class FormatScript : public ::testing::TestWithParam<format_case> {
protected:
    plat_tempdir dir_;
};

} // namespace

// The layout check in a tree of its own with a stand-in clang-format 14
// that finds every file laid out as it should be.
TEST_P(FormatScript, FailsWhenItCannotListTheFiles)
{
    const format_case &c = GetParam();
    ASSERT_FALSE(dir_.path.empty());
    const auto tree = dir_.path / "tree";
    std::filesystem::create_directories(tree / "scripts");
    std::filesystem::copy_file(UI_FORMAT_SCRIPT, tree / "scripts/format.sh");
    plat_write_all(dir_.file("tree/a.cpp"), "int a;\n");
    write_script(dir_.file("stubs/clang-format"),
                 "if [ \"$1\" = --version ]; then echo 'clang-format version 14.0.6'; else cat \"${*: -1}\"; fi\n");
    if (c.repo) {
        ASSERT_EQ(run("git init -q " + tree.string(), dir_.file("git-out")), 0) << plat_read_all(dir_.file("git-out"));
    }
    if (c.git) write_script(dir_.file("stubs/git"), c.git);
    // Outside any work tree git finds, whatever folder holds the test's own.
    const std::string cmd = "env PATH=" + dir_.file("stubs") + ":\"$PATH\" GIT_CEILING_DIRECTORIES=" + dir_.path.string() +
                            " bash " + dir_.file("tree/scripts/format.sh") + " --check";
    EXPECT_EQ(run(cmd, dir_.file("out")), c.exit_code) << plat_read_all(dir_.file("out"));
    if (c.said) {
        EXPECT_NE(plat_read_all(dir_.file("out")).find(c.said), std::string::npos) << plat_read_all(dir_.file("out"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatScript, ::testing::ValuesIn(k_format_cases),
                         [](const ::testing::TestParamInfo<format_case> &i) { return case_name(i.param.name); });

// ---------------------------------------------------------------- test discovery

// CTest learns a test program's cases as the tree's programs are listed
// (tests/discover_tests.cmake, through the test launcher), once, as each is
// built: the tests' run lists none again. A program whose listing takes
// longer than CTest's default limit for it, as a large one's start does on a
// busy machine, is still listed and run: a small project of its own,
// configured, built and tested.
TEST(TestDiscovery, ListsAProgramOnceAsItIsBuiltHoweverSlow)
{
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string build = dir.file("build");
    ASSERT_EQ(run("cmake -S " + std::string(UI_SLOW_LISTING_DIR) + " -B " + build + " -DUI_LAUNCHER=" + UI_LAUNCHER +
                      " -DUI_DISCOVER_TESTS=" + UI_DISCOVER_TESTS,
                  dir.file("configure")),
              0)
        << plat_read_all(dir.file("configure"));
    EXPECT_EQ(run("cmake --build " + build, dir.file("build-out")), 0) << plat_read_all(dir.file("build-out"));
    EXPECT_EQ(plat_read_all(dir.file("build/listings")), "listed\n") << "not listed as it was built";
    EXPECT_EQ(run("cd " + build + " && ctest --no-tests=error", dir.file("out")), 0) << plat_read_all(dir.file("out"));
    const std::string out = plat_read_all(dir.file("out"));
    EXPECT_NE(out.find("Slow.Listed ..."), std::string::npos) << out;
    EXPECT_NE(out.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << out;
    EXPECT_EQ(plat_read_all(dir.file("build/listings")), "listed\n") << "listed again as the tests ran";
}
