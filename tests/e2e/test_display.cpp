// The program started as a user starts it, with the display its environment
// names: one that cannot be opened ends it at once with a message, none at
// all lets it run headless.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Environment of the case, the working folder and temporary folder in dir.
std::vector<std::string> case_env(const display_case_t &c, const plat_tempdir &dir)
{
    std::vector<std::string> env = {"HOME=" + dir.path.string(), "TMPDIR=" + dir.path.string(), "PATH=/usr/bin:/bin"};
    // A sanitizer build keeps its settings.
    for (const char *keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char *v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
    env.insert(env.end(), c.env.begin(), c.env.end());
    return env;
}

// Starts the program in dir; its standard error goes to dir/stderr.
pid_t start_program(const std::vector<std::string> &env, const plat_tempdir &dir)
{
    std::vector<char *> envp;
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    const std::string err = dir.file("stderr");
    pid_t pid = fork();
    if (pid == 0) {
        int out = open("/dev/null", O_WRONLY);
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || fd < 0 || dup2(out, 1) < 0 || dup2(fd, 2) < 0 || chdir(dir.path.c_str()) != 0) _exit(127);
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
    pid_t pid = start_program(case_env(c, dir), dir);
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
        EXPECT_GT(rc, 0) << err;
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

} // namespace
