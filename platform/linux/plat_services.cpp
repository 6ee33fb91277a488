// Threads, the wake semaphore, time and the temporary folder on POSIX.
#include "plat.h"
#include "plat_posix.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

struct plat_thread_s {
    pthread_t tid;
    plat_thread_fn fn;
    void *arg;
};

static void *plat_thread_entry(void *p)
{
    auto *rec = static_cast<plat_thread_s *>(p);
    return rec->fn(rec->arg);
}

int plat_thread_start(plat_thread_t *thread, const void *, plat_thread_fn fn, void *arg)
{
    if (thread) *thread = nullptr;
    if (!thread || !fn) return -1;
    auto *rec = new (std::nothrow) plat_thread_s{{}, fn, arg};
    if (!rec) return -1;
    if (pthread_create(&rec->tid, nullptr, plat_thread_entry, rec) != 0) {
        delete rec;
        return -1;
    }
    *thread = rec;
    return 0;
}

int plat_thread_join(plat_thread_t thread, void **result)
{
    if (!thread || pthread_equal(thread->tid, pthread_self())) return -1;
    void *res = nullptr;
    if (pthread_join(thread->tid, &res) != 0) return -1;
    delete thread;
    if (result) *result = res;
    return 0;
}

struct plat_sem_s {
    std::mutex m;
    std::condition_variable cv;
    uint32_t count = 0;
};

static constexpr uint32_t sem_max_count = 65536;

plat_sem_t plat_sem_create() { return new (std::nothrow) plat_sem_s; }

void plat_sem_destroy(plat_sem_t sem) { delete sem; }

void plat_sem_post(plat_sem_t sem)
{
    if (!sem) return;
    {
        std::lock_guard lock(sem->m);
        if (sem->count < sem_max_count) ++sem->count;
    }
    sem->cv.notify_one();
}

int plat_sem_wait(plat_sem_t sem, uint32_t ms)
{
    if (!sem) {
        plat_sleep(ms);
        return 0;
    }
    std::unique_lock lock(sem->m);
    if (!sem->cv.wait_for(lock, std::chrono::milliseconds(ms), [sem] { return sem->count > 0; })) return 0;
    --sem->count;
    return -1;
}

void plat_sleep(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

static std::atomic<uint32_t> tick_skipped{0};

bool plat_path_exists(const char *path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}

// A user namespace shows an owner it does not map as the overflow user
// (65534, "nobody" to the password file): someone this namespace cannot name.
static bool unmapped_owner(uid_t uid)
{
    unsigned long overflow = 0;
    if (FILE *f = std::fopen("/proc/sys/kernel/overflowuid", "re")) {
        if (std::fscanf(f, "%lu", &overflow) != 1) overflow = 0;
        std::fclose(f);
    }
    if (overflow == 0 || uid != overflow) return false;
    FILE *f = std::fopen("/proc/self/uid_map", "re");
    if (!f) return false;
    unsigned long inside = 0, outside = 0, count = 0;
    bool mapped = false;
    while (!mapped && std::fscanf(f, "%lu %lu %lu", &inside, &outside, &count) == 3)
        mapped = uid >= inside && uid - inside < count;
    std::fclose(f);
    return !mapped;
}

int plat_file_owner(const char *path, std::string *name)
{
    struct stat st;
    if (!path || !name || stat(path, &st) != 0) return -1;
    if (st.st_uid == geteuid()) return 0;
    if (unmapped_owner(st.st_uid)) {
        name->clear();
        return 1;
    }
    passwd pw, *found = nullptr;
    char buf[1024];
    if (getpwuid_r(st.st_uid, &pw, buf, sizeof buf, &found) == 0 && found)
        *name = found->pw_name;
    else
        *name = "uid " + std::to_string(st.st_uid);
    return 1;
}

uint32_t plat_tick_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u) +
           tick_skipped.load(std::memory_order_relaxed);
}

void plat_tick_skip(uint32_t ms) { tick_skipped.fetch_add(ms, std::memory_order_relaxed); }

size_t plat_temp_dir(char *buf, size_t size)
{
    if (!buf || size == 0) return 0;
    const char *dir = std::getenv("TMPDIR");
    if (!dir || dir[0] != '/') dir = "/tmp";
    size_t len = std::strlen(dir);
    while (len > 1 && dir[len - 1] == '/') --len;
    size_t need = len + (dir[len - 1] == '/' ? 0 : 1);
    if (need + 1 > size) {
        buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, dir, len);
    buf[len] = '/';
    buf[need] = '\0';
    return need;
}

int plat_open_regular(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -2;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int plat_read_whole(const char *path, size_t max, std::string *out)
{
    if (!out) return -1;
    out->clear();
    if (!path) return -1;
    int fd = plat_open_regular(path);
    if (fd == -2) return -3;
    FILE *f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) close(fd);
        return -1;
    }
    char buf[16384];
    int rc = 0;
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f);
        if (n > max - out->size()) {
            rc = -2;
            break;
        }
        out->append(buf, n);
        if (n < sizeof buf) {
            if (std::ferror(f)) rc = -1;
            break;
        }
    }
    std::fclose(f);
    if (rc != 0) out->clear();
    return rc;
}

namespace {

// Where a write to path lands: the file a symbolic link at path leads to,
// through links to links (a relative one from the link's own folder), so
// that the link stays a link. False for a loop.
bool link_target(const char *path, std::string *target, struct stat *st, bool *exists)
{
    *target = path;
    for (int hops = 0; hops < 40; hops++) {
        if (lstat(target->c_str(), st) != 0) {
            *exists = false;
            return true;
        }
        if (!S_ISLNK(st->st_mode)) {
            *exists = true;
            return true;
        }
        char to[PATH_MAX];
        ssize_t n = readlink(target->c_str(), to, sizeof to);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to) return false;
        std::string next(to, static_cast<size_t>(n));
        const size_t slash = target->rfind('/');
        if (next[0] != '/' && slash != std::string::npos) next.insert(0, *target, 0, slash + 1);
        *target = std::move(next);
    }
    return false;
}

// A file of its own beside target, made with mode (less the umask).
int open_temp_beside(const std::string &target, mode_t mode, std::string *tmp)
{
    static std::atomic<uint32_t> serial{0};
    for (int tries = 0; tries < 100; tries++) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".%ld-%x-%lx", static_cast<long>(getpid()),
                      serial.fetch_add(1, std::memory_order_relaxed), static_cast<unsigned long>(ts.tv_nsec));
        *tmp = target + suffix;
        int fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

int plat_write_whole(const char *path, const void *data, size_t len)
{
    if (!path || (!data && len > 0)) return -1;
    std::string target;
    struct stat st;
    bool exists = false;
    if (!link_target(path, &target, &st, &exists)) return -1;
    if (exists && !S_ISREG(st.st_mode)) return -1; // a folder, FIFO or device there stays
    // A file that is there keeps its mode (a private one is not readable by
    // others even while it is written); a new one follows the umask as any
    // other the user makes.
    std::string tmp;
    int fd = open_temp_beside(target, exists ? 0600 : 0666, &tmp);
    if (fd < 0) return -1;
    const auto *p = static_cast<const uint8_t *>(data);
    size_t done = 0;
    while (done < len) {
        ssize_t n = write(fd, p + done, len - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == len;
    if (ok && exists) {
        // The group as well, where this user may give it (the owner is
        // left: a copy given away could not be removed again after a
        // failed rename in a shared folder).
        (void)!fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        ok = fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) {
        unlink(tmp.c_str());
        return -1;
    }
    return 0;
}
