// Threads, the wake semaphore, time and the temporary folder.
#include "plat.h"
#include "plat_tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void *double_it(void *arg) { return reinterpret_cast<void *>(reinterpret_cast<intptr_t>(arg) * 2); }

TEST(PlatThread, JoinGivesEachThreadsResult)
{
    std::vector<plat_thread_t> threads(8);
    for (size_t i = 0; i < threads.size(); ++i)
        ASSERT_EQ(plat_thread_start(&threads[i], nullptr, double_it, reinterpret_cast<void *>(i + 1)), 0);
    for (size_t i = 0; i < threads.size(); ++i) {
        void *res = nullptr;
        ASSERT_EQ(plat_thread_join(threads[i], &res), 0);
        EXPECT_EQ(reinterpret_cast<intptr_t>(res), static_cast<intptr_t>(2 * (i + 1)));
    }
}

TEST(PlatThread, JoinWaitsForTheThreadToEnd)
{
    static std::atomic<bool> finished;
    finished = false;
    plat_thread_t t;
    ASSERT_EQ(plat_thread_start(
                  &t, nullptr,
                  [](void *) -> void * {
                      plat_sleep(50);
                      finished = true;
                      return nullptr;
                  },
                  nullptr),
              0);
    ASSERT_EQ(plat_thread_join(t, nullptr), 0);
    EXPECT_TRUE(finished);
}

TEST(PlatThread, BadArgumentsFail)
{
    plat_thread_t t = reinterpret_cast<plat_thread_t>(1);
    EXPECT_EQ(plat_thread_start(&t, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(plat_thread_join(nullptr, nullptr), -1);
}

TEST(PlatSem, EveryPostIsKept)
{
    plat_sem_t sem = plat_sem_create();
    ASSERT_NE(sem, nullptr);
    for (int i = 0; i < 3; ++i) plat_sem_post(sem);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plat_sem_wait(sem, 0), -1) << i;
    EXPECT_EQ(plat_sem_wait(sem, 0), 0);
    plat_sem_destroy(sem);
}

TEST(PlatSem, CountStopsAt65536)
{
    plat_sem_t sem = plat_sem_create();
    for (int i = 0; i < 65536 + 10; ++i) plat_sem_post(sem);
    int taken = 0;
    while (plat_sem_wait(sem, 0) == -1) ++taken;
    EXPECT_EQ(taken, 65536);
    plat_sem_destroy(sem);
}

TEST(PlatSem, TimeOutReturnsZeroAfterTheWait)
{
    plat_sem_t sem = plat_sem_create();
    uint32_t start = plat_tick_ms();
    EXPECT_EQ(plat_sem_wait(sem, 20), 0);
    EXPECT_GE(plat_tick_ms() - start, 19u);
    plat_sem_destroy(sem);
}

TEST(PlatSem, PostFromAnotherThreadEndsTheWait)
{
    plat_sem_t sem = plat_sem_create();
    plat_thread_t t;
    ASSERT_EQ(plat_thread_start(
                  &t, nullptr,
                  [](void *s) -> void * {
                      plat_sleep(20);
                      plat_sem_post(static_cast<plat_sem_t>(s));
                      return nullptr;
                  },
                  sem),
              0);
    // A generous limit: the wait must end by the post, not by the time-out.
    EXPECT_EQ(plat_sem_wait(sem, 60000), -1);
    plat_thread_join(t, nullptr);
    plat_sem_destroy(sem);
}

TEST(PlatSem, NullSemaphoreSleepsAndTimesOut)
{
    plat_sem_post(nullptr);
    uint32_t start = plat_tick_ms();
    EXPECT_EQ(plat_sem_wait(nullptr, 15), 0);
    EXPECT_GE(plat_tick_ms() - start, 14u);
}

TEST(PlatTime, SleepAdvancesTheTick)
{
    uint32_t start = plat_tick_ms();
    plat_sleep(30);
    EXPECT_GE(plat_tick_ms() - start, 29u);
}

struct temp_case {
    const char *tmpdir; // null: unset
    size_t size;
    const char *want;
};

TEST(PlatTempDir, FolderEndsInASlashAndFitsTheBuffer)
{
    const temp_case cases[] = {
        {nullptr, 64, "/tmp/"},
        {"/var/tmp", 64, "/var/tmp/"},
        {"/var/tmp//", 64, "/var/tmp/"},
        {"relative/dir", 64, "/tmp/"},
        {"", 64, "/tmp/"},
        {"/var/tmp", 10, "/var/tmp/"},
        {"/var/tmp", 9, ""}, // no room for the NUL
    };
    const char *saved = std::getenv("TMPDIR");
    std::string keep = saved ? saved : "";
    for (const temp_case &c : cases) {
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        char buf[64];
        size_t n = plat_temp_dir(buf, c.size);
        EXPECT_STREQ(buf, c.want) << (c.tmpdir ? c.tmpdir : "(unset)") << " size " << c.size;
        EXPECT_EQ(n, std::string(c.want).size());
    }
    if (saved)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(PlatWriteWhole, ReplacesTheFileOrLeavesItAlone)
{
    plat_tempdir dir;
    std::string path = dir.file("playlist.json");
    plat_write_all(path, "old content that is longer");
    const struct {
        std::string data;
    } cases[] = {{"new"}, {""}, {std::string(1 << 20, 'z')}};
    for (const auto &c : cases) {
        ASSERT_EQ(plat_write_whole(path.c_str(), c.data.data(), c.data.size()), 0);
        EXPECT_EQ(plat_read_all(path), c.data);
    }
    // Nothing but the file itself is left in the folder.
    for (const auto &e : std::filesystem::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "playlist.json");

    std::string missing = dir.file("gone/playlist.json");
    EXPECT_EQ(plat_write_whole(missing.c_str(), "x", 1), -1);
    EXPECT_EQ(plat_write_whole(nullptr, "x", 1), -1);
    EXPECT_EQ(plat_write_whole(path.c_str(), nullptr, 1), -1);
    EXPECT_EQ(plat_read_all(path), std::string(1 << 20, 'z'));
}

TEST(PlatReadWhole, ReadsUpToItsLimitOrNothing)
{
    plat_tempdir dir;
    std::string path = dir.file("playlist.json");
    const std::string big(40000, 'q'); // more than one read
    plat_write_all(path, big);
    std::string out = "stale";
    ASSERT_EQ(plat_read_whole(path.c_str(), big.size(), &out), 0);
    EXPECT_EQ(out, big);
    EXPECT_EQ(plat_read_whole(path.c_str(), big.size() - 1, &out), -2);
    EXPECT_TRUE(out.empty()) << "too large: nothing, not a part";
    plat_write_all(path, "");
    EXPECT_EQ(plat_read_whole(path.c_str(), 10, &out), 0);
    EXPECT_TRUE(out.empty());
    out = "stale";
    EXPECT_EQ(plat_read_whole(dir.file("missing").c_str(), 10, &out), -1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(plat_read_whole(dir.path.c_str(), 10, &out), -1) << "a folder";
    EXPECT_EQ(plat_read_whole(nullptr, 10, &out), -1);
}

} // namespace
