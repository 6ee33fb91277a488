// The program started as a user starts it, with the display its environment
// names: one that cannot be opened ends it at once with a message, none at
// all lets it run headless.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/plat_tempdir.h"

namespace {

struct display_case_t {
    const char *name;
    std::vector<std::string> env;     // besides HOME, PATH, TMPDIR
    bool ends;                        // ends by itself with an error
    std::vector<std::string> message; // parts of stderr when it ends
};

void PrintTo(const display_case_t &c, std::ostream *os) { *os << c.name; }

// The headless program searches every adapter for consoles: only loopback
// may be up where it runs.
bool loopback_only()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool only = true;
    for (ifaddrs *a = list; a; a = a->ifa_next)
        if ((a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) only = false;
    freeifaddrs(list);
    return only;
}

// The environment: the working folder and temporary folder in dir, unless
// extra names another.
std::vector<std::string> program_env(const std::vector<std::string> &extra, const plat_tempdir &dir)
{
    std::vector<std::string> base = {"HOME=" + dir.path.string(), "TMPDIR=" + dir.path.string(), "PATH=/usr/bin:/bin"};
    // A sanitizer build keeps its settings.
    for (const char *keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *v = std::getenv(keep)) base.push_back(std::string(keep) + "=" + v);
    std::vector<std::string> env;
    for (const std::string &e : base) {
        const std::string name = e.substr(0, e.find('=') + 1);
        bool replaced = false;
        for (const std::string &x : extra) replaced = replaced || x.rfind(name, 0) == 0;
        if (!replaced) env.push_back(e);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// On an X server the window system's libraries (D-Bus) keep what they
// allocate to the end; leaks are looked for in the headless runs.
std::string without_leak_check()
{
    const char *v = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (v && *v ? std::string(v) + ":" : "") + "detect_leaks=0";
}

// The window system's libraries are loaded even when the display cannot be
// opened: what D-Bus keeps is not counted as a leak of the program's.
std::string dbus_leaks_allowed(const plat_tempdir &dir)
{
    const std::string file = dir.file("lsan.supp");
    if (FILE *f = std::fopen(file.c_str(), "w")) {
        std::fputs("leak:libdbus-1.so\n", f);
        std::fclose(f);
    }
    const char *v = std::getenv("LSAN_OPTIONS");
    return std::string("LSAN_OPTIONS=") + (v && *v ? std::string(v) + ":" : "") + "suppressions=" + file;
}

// Starts the program in dir; its standard output and error go to
// dir/stdout and dir/stderr.
pid_t start_program(const std::vector<std::string> &env, const plat_tempdir &dir)
{
    std::vector<char *> envp;
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    const std::string err = dir.file("stderr");
    const std::string std_out = dir.file("stdout");
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(std_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || fd < 0 || dup2(out, 1) < 0 || dup2(fd, 2) < 0 || chdir(dir.path.c_str()) != 0) _exit(127);
        // As a user starts it, whatever this test inherited (nohup, a
        // background shell ignore SIGINT).
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        char *argv[] = {const_cast<char *>(UI_PROGRAM), nullptr};
        execve(UI_PROGRAM, argv, envp.data());
        _exit(127);
    }
    return pid;
}

// The exit status once the program ended, or -1 while it still runs after ms.
int wait_exit(pid_t pid, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

class DisplayChoice : public ::testing::TestWithParam<display_case_t> {};

TEST_P(DisplayChoice, OpensNamedDisplayOrEndsWithMessage)
{
    const display_case_t &c = GetParam();
    ASSERT_TRUE(loopback_only()) << "run in a network namespace of its own";
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::string> env = c.env;
    env.push_back(dbus_leaks_allowed(dir));
    pid_t pid = start_program(program_env(env, dir), dir);
    ASSERT_GT(pid, 0);
    // Ending takes well under a second (a sanitizer's report at the end can
    // take several on a busy machine); a headless program is still running
    // after three.
    int rc = wait_exit(pid, c.ends ? 15000 : 3000);
    if (rc < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const std::string err = plat_read_all(dir.file("stderr"));
    if (c.ends) {
        EXPECT_EQ(rc, 255) << err;
        for (const std::string &part : c.message) EXPECT_NE(err.find(part), std::string::npos) << part << " in " << err;
    } else {
        EXPECT_EQ(rc, -1) << err;
    }
}

// No display server listens on these names inside the test's own network
// namespace; nothing else on the machine is touched.
INSTANTIATE_TEST_SUITE_P(
    Program, DisplayChoice,
    ::testing::Values(display_case_t{"X11WithoutServer", {"DISPLAY=:4086"}, true, {"cannot open the display (DISPLAY=:4086"}},
                      display_case_t{"WaylandWithoutServer",
                                     {"WAYLAND_DISPLAY=ui-test-none", "XDG_RUNTIME_DIR=/nonexistent"},
                                     true,
                                     {"cannot open the display (WAYLAND_DISPLAY=ui-test-none"}},
                      display_case_t{"BothWithoutServer",
                                     {"DISPLAY=:4086", "WAYLAND_DISPLAY=ui-test-none", "XDG_RUNTIME_DIR=/nonexistent"},
                                     true,
                                     {"cannot open the display (DISPLAY=:4086", "WAYLAND_DISPLAY=ui-test-none"}},
                      display_case_t{"EmptyDisplayIsNone", {"DISPLAY="}, false, {}},
                      display_case_t{"NoDisplayRunsHeadless", {}, false, {}}),
    [](const ::testing::TestParamInfo<display_case_t> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- start-up

// A private X server: Xvfb in the test's own network namespace, reached
// only through its abstract socket, on a display number of its choosing.
struct xvfb_server {
    pid_t pid = -1;
    std::string display; // ":n"; empty when it could not be started
    xvfb_server(const plat_tempdir &dir, const std::vector<std::string> &options)
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string log = dir.file("xvfb.log"), fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-nolisten", "unix", "-nolock", "-screen", "0", "1280x800x24"};
        args.insert(args.end(), options.begin(), options.end());
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
            std::vector<char *> argv;
            for (std::string &a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        // The number comes once the server takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
    ~xvfb_server()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// Waits until every part shows in the program's standard output or error:
// false when it ended first or ms passed.
bool wait_output(pid_t pid, const plat_tempdir &dir, const std::vector<std::string> &parts, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        const std::string all = plat_read_all(dir.file("stdout")) + plat_read_all(dir.file("stderr"));
        bool found = true;
        for (const std::string &p : parts) found = found && all.find(p) != std::string::npos;
        if (found) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Printed once the main window is open and the application starts.
constexpr const char *main_window_up = "local device:";

void end_program(pid_t pid, int sig, int *rc)
{
    kill(pid, sig);
    *rc = wait_exit(pid, 15000);
    if (*rc < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// An X server resets when its last client leaves, dropping a connection made
// meanwhile. Here it ends instead (-terminate), so a start-up that leaves it
// without a client between the display probe, the splash and the main
// window fails every time, not one start in eight.
TEST(StartUp, MainWindowOpensOnAServerThatResets)
{
    ASSERT_TRUE(loopback_only()) << "run in a network namespace of its own";
    plat_tempdir dir;
    xvfb_server x(dir, {"-terminate"});
    if (x.display.empty()) GTEST_SKIP() << "Xvfb cannot be started (package xvfb)";
    pid_t pid = start_program(program_env({"DISPLAY=" + x.display, without_leak_check()}, dir), dir);
    ASSERT_GT(pid, 0);
    const bool up = wait_output(pid, dir, {main_window_up}, 60000);
    EXPECT_TRUE(up) << plat_read_all(dir.file("stderr"));
    EXPECT_TRUE(x.running()) << "the server was left without a client";
    int rc = 0;
    end_program(pid, SIGTERM, &rc);
    EXPECT_EQ(rc, 0) << plat_read_all(dir.file("stderr"));
}

// Some window is mapped: the splash, the program's first.
bool window_shown(Display *d)
{
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned n = 0;
    bool shown = false;
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !shown; ++i) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable;
        }
        if (children) XFree(children);
    }
    return shown;
}

// Ctrl+C or SIGTERM while the splash shows ends the program with 0 before
// its main window opens.
TEST(StartUp, QuitDuringTheSplashEndsTheProgram)
{
    ASSERT_TRUE(loopback_only()) << "run in a network namespace of its own";
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        plat_tempdir dir;
        xvfb_server x(dir, {"-noreset"});
        if (x.display.empty()) GTEST_SKIP() << "Xvfb cannot be started (package xvfb)";
        Display *d = XOpenDisplay(x.display.c_str());
        ASSERT_NE(d, nullptr);
        pid_t pid = start_program(program_env({"DISPLAY=" + x.display, without_leak_check()}, dir), dir);
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool splash = false;
        while (!(splash = window_shown(d)) && std::chrono::steady_clock::now() < end && waitpid(pid, nullptr, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XCloseDisplay(d);
        EXPECT_TRUE(splash) << plat_read_all(dir.file("stderr"));
        kill(pid, sig);
        int rc = wait_exit(pid, 2500); // the splash alone stays 3 s
        if (rc < 0) end_program(pid, SIGKILL, &rc);
        EXPECT_EQ(rc, 0) << plat_read_all(dir.file("stderr"));
        EXPECT_EQ((plat_read_all(dir.file("stdout")) + plat_read_all(dir.file("stderr"))).find(main_window_up),
                  std::string::npos);
    }
}

// Start-up with the preset file's folder missing or made read-only by the
// user, with FIFOs where the preset file and the settings file belong, and
// with a settings file that cannot be read: it goes on to the main window and
// says what it could not read or write. No settings file at all is the first
// start: nothing to say. Run through the namespace script, as root of a user
// namespace, the program may still write nothing the user cannot.
struct file_case_t {
    const char *name;
    std::vector<std::string> fifos;  // made in the working (and temporary) folder
    const char *tmp_sub;             // the temporary folder, under the working one; "" for the same
    std::vector<std::string> said;   // on standard error; %s: the preset file's path
    bool looped_settings = false;    // "nativecfg.ini" a link to itself: unreadable even for root
    std::vector<std::string> unsaid; // never on standard error
    mode_t tmp_mode = 0;             // the temporary folder made with this mode; 0: not made
};

void PrintTo(const file_case_t &c, std::ostream *os) { *os << c.name; }

class StartUpFiles : public ::testing::TestWithParam<file_case_t> {};

TEST_P(StartUpFiles, GoesOnAndSaysWhatItCouldNotWrite)
{
    const file_case_t &c = GetParam();
    ASSERT_TRUE(loopback_only()) << "run in a network namespace of its own";
    plat_tempdir dir;
    for (const std::string &f : c.fifos) ASSERT_EQ(mkfifo(dir.file(f).c_str(), 0600), 0) << f;
    if (c.looped_settings) {
        ASSERT_EQ(symlink("nativecfg.ini", dir.file("nativecfg.ini").c_str()), 0);
    }
    const std::string tmp = *c.tmp_sub ? dir.file(c.tmp_sub) : dir.path.string();
    if (c.tmp_mode) {
        ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
        ASSERT_EQ(chmod(tmp.c_str(), c.tmp_mode), 0);
    }
    pid_t pid = start_program(program_env({"TMPDIR=" + tmp}, dir), dir);
    ASSERT_GT(pid, 0);
    std::vector<std::string> said = c.said;
    for (std::string &text : said) {
        if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, tmp + "/preset.bin");
    }
    said.push_back(main_window_up);
    EXPECT_TRUE(wait_output(pid, dir, said, 60000)) << plat_read_all(dir.file("stderr"));
    int rc = 0;
    end_program(pid, SIGTERM, &rc);
    if (c.tmp_mode) chmod(tmp.c_str(), 0700); // whatever was written there goes with the test's folder
    const std::string err = plat_read_all(dir.file("stderr"));
    EXPECT_EQ(rc, 0) << err;
    for (const std::string &part : c.unsaid) EXPECT_EQ(err.find(part), std::string::npos) << part << " in " << err;
    for (const std::string &f : c.fifos) {
        struct stat st;
        EXPECT_TRUE(stat(dir.file(f).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << f << " was replaced";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, StartUpFiles,
    ::testing::Values(
        file_case_t{"NoSettingsFile", {}, "", {}, false, {"settings:", "nativecfg.ini"}},
        file_case_t{"TemporaryFolderMissing",
                    {},
                    "none",
                    {"preset file: cannot write %s: No such file or directory"},
                    false,
                    {"settings:"}},
        file_case_t{
            "TemporaryFolderReadOnly", {}, "ro", {"preset file: cannot write %s: Permission denied"}, false, {"settings:"}, 0555},
        file_case_t{"Fifos",
                    {"preset.bin", "nativecfg.ini"},
                    "",
                    {"preset file: %s is not a regular file; left as it is",
                     "settings: nativecfg.ini is not a regular file; the defaults are used"}},
        file_case_t{"SettingsUnreadable",
                    {},
                    "",
                    {"settings: nativecfg.ini cannot be read: Too many levels of symbolic links; the defaults are used"},
                    true}),
    [](const ::testing::TestParamInfo<file_case_t> &i) { return std::string(i.param.name); });

} // namespace
