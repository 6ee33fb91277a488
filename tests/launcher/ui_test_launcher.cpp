// ui-test-launcher COMMAND...: runs one test as CTest starts it and, once
// the test's own process has ended, looks for what it left running: every
// process carrying this launch's mark (UI_TEST_LAUNCH in its environment)
// or orphaned to the launcher. Those are named with the test, killed, and
// fail it. CTest waits for a test's output to close, so a child that keeps
// it open would otherwise hold the test up until its timeout and pass.
// The test's own outcome passes through: its exit code, or its signal.
#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

pid_t g_child = 0;

void forward(int sig)
{
    if (g_child > 0) kill(g_child, sig);
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The process is this launch's: a child of the launcher (orphans come to
// it) or carrying its mark. One on its way out (a zombie) no longer runs.
bool ours(pid_t pid, const std::string &mark)
{
    if (pid == getpid()) return false;
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(") ");
    if (end == std::string::npos || stat.size() < end + 3 || stat[end + 2] == 'Z' || stat[end + 2] == 'X') return false;
    if (std::atoi(stat.c_str() + end + 4) == getpid()) return true;
    const std::string env = read_file("/proc/" + std::to_string(pid) + "/environ");
    for (size_t at = 0; at < env.size();) {
        const size_t zero = env.find('\0', at);
        const size_t len = (zero == std::string::npos ? env.size() : zero) - at;
        if (env.compare(at, len, mark) == 0) return true;
        at += len + 1;
    }
    return false;
}

std::vector<pid_t> left_running(const std::string &mark)
{
    std::vector<pid_t> out;
    DIR *d = opendir("/proc");
    if (!d) return out;
    while (const dirent *e = readdir(d)) {
        char *end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        if (*end == '\0' && pid > 0 && ours(static_cast<pid_t>(pid), mark)) out.push_back(static_cast<pid_t>(pid));
    }
    closedir(d);
    return out;
}

void reap()
{
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void pause_ms(long ms)
{
    const timespec t{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

std::string command_line(pid_t pid)
{
    std::string cmd = read_file("/proc/" + std::to_string(pid) + "/cmdline");
    while (!cmd.empty() && cmd.back() == '\0') cmd.pop_back();
    for (char &c : cmd)
        if (c == '\0') c = ' ';
    return cmd;
}

// The test as its command names it: the program's file name and its
// arguments (a discovered case's filter names the case).
std::string test_name(char **argv)
{
    const char *slash = std::strrchr(argv[0], '/');
    std::string name = slash ? slash + 1 : argv[0];
    for (char **a = argv + 1; *a; a++)
        if (std::strcmp(*a, "--gtest_also_run_disabled_tests") != 0) name += std::string(" ") + *a;
    return name;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui-test-launcher COMMAND...\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string value = std::to_string(getpid()) + ":" + std::to_string(now.tv_sec) + std::to_string(now.tv_nsec);
    setenv("UI_TEST_LAUNCH", value.c_str(), 1);
    const std::string mark = "UI_TEST_LAUNCH=" + value;
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);

    struct sigaction sa {};
    sa.sa_handler = forward;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
    g_child = fork();
    if (g_child < 0) {
        std::perror("ui-test-launcher: fork");
        return 1;
    }
    if (g_child == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "ui-test-launcher: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(g_child, &status, 0) < 0 && errno == EINTR) {
    }

    // A moment (2 s) for those on their way out (killed, not yet ended).
    std::vector<pid_t> left;
    timespec t0{}, t{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (;;) {
        reap();
        left = left_running(mark);
        clock_gettime(CLOCK_MONOTONIC, &t);
        if (left.empty() || t.tv_sec - t0.tv_sec >= 2) break;
        pause_ms(20);
    }
    int named = 0;
    for (pid_t pid : left) {
        // Looked at again right before the kill: its number may have gone
        // to a process that is not this test's meanwhile.
        const std::string cmd = command_line(pid);
        if (!ours(pid, mark)) continue;
        std::fprintf(stderr, "ui-test-launcher: %s left running: %s\n", test_name(argv + 1).c_str(), cmd.c_str());
        kill(pid, SIGKILL);
        named++;
    }
    for (int i = 0; named && i < 50 && !left_running(mark).empty(); i++) {
        reap();
        pause_ms(20);
    }
    std::fflush(stderr);

    if (WIFSIGNALED(status)) {
        if (named) return 128 + WTERMSIG(status);
        // As the test ended, so that CTest names the signal.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    const int rc = WEXITSTATUS(status);
    if (named) return rc == 0 || rc == 77 ? 1 : rc;
    return rc;
}
