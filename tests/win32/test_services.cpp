// Threads, the wake semaphore, time, the temporary folder and whole-file
// writes on Windows.
#include "plat.h"
#include "win_tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void *double_it(void *arg) { return reinterpret_cast<void *>(reinterpret_cast<intptr_t>(arg) * 2); }

TEST(Win32Thread, JoinWaitsAndGivesEachThreadsResult)
{
    std::vector<plat_thread_t> threads(8);
    for (size_t i = 0; i < threads.size(); ++i)
        ASSERT_EQ(plat_thread_start(&threads[i], nullptr, double_it, reinterpret_cast<void *>(i + 1)), 0);
    for (size_t i = 0; i < threads.size(); ++i) {
        void *res = nullptr;
        ASSERT_EQ(plat_thread_join(threads[i], &res), 0);
        EXPECT_EQ(reinterpret_cast<intptr_t>(res), static_cast<intptr_t>(2 * (i + 1)));
    }

    static std::atomic<bool> done;
    done = false;
    plat_thread_t t = nullptr;
    ASSERT_EQ(plat_thread_start(
                  &t, nullptr,
                  [](void *) -> void * {
                      plat_sleep(100);
                      done = true;
                      return nullptr;
                  },
                  nullptr),
              0);
    ASSERT_EQ(plat_thread_join(t, nullptr), 0);
    EXPECT_TRUE(done.load());
}

TEST(Win32Thread, BadArgumentsFail)
{
    plat_thread_t t = reinterpret_cast<plat_thread_t>(1);
    EXPECT_EQ(plat_thread_start(&t, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(plat_thread_join(nullptr, nullptr), -1);
}

TEST(Win32Sem, PostsAreKeptAndTheWaitIsBounded)
{
    plat_sem_t s = plat_sem_create();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i) plat_sem_post(s);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plat_sem_wait(s, 0), -1) << i;
    uint32_t t0 = plat_tick_ms();
    EXPECT_EQ(plat_sem_wait(s, 50), 0);
    EXPECT_GE(plat_tick_ms() - t0, 40u);

    // A post from another thread ends a long wait.
    plat_thread_t t = nullptr;
    ASSERT_EQ(plat_thread_start(
                  &t, nullptr,
                  [](void *arg) -> void * {
                      plat_sleep(30);
                      plat_sem_post(static_cast<plat_sem_t>(arg));
                      return nullptr;
                  },
                  s),
              0);
    EXPECT_EQ(plat_sem_wait(s, 10000), -1);
    plat_thread_join(t, nullptr);
    plat_sem_destroy(s);

    plat_sem_post(nullptr); // nothing happens
    EXPECT_EQ(plat_sem_wait(nullptr, 10), 0);
}

TEST(Win32Sem, CountStopsAt65536)
{
    plat_sem_t s = plat_sem_create();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 65536 + 10; ++i) plat_sem_post(s);
    int taken = 0;
    while (plat_sem_wait(s, 0) == -1) ++taken;
    EXPECT_EQ(taken, 65536);
    plat_sem_destroy(s);
}

TEST(Win32TempDir, EndsInASeparatorAndFitsTheBuffer)
{
    char buf[512];
    size_t n = plat_temp_dir(buf, sizeof buf);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, std::strlen(buf));
    EXPECT_TRUE(buf[n - 1] == '\\' || buf[n - 1] == '/');
    EXPECT_TRUE(std::filesystem::is_directory(buf));
    char small[2] = "x";
    EXPECT_EQ(plat_temp_dir(small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

TEST(Win32WriteWhole, ReplacesTheFileOrLeavesItAlone)
{
    win_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string f = dir.file("preset.bin");
    win_write(f, "old contents");
    ASSERT_EQ(plat_write_whole(f.c_str(), "new", 3), 0);
    EXPECT_EQ(win_read_all(f), "new");

    // A folder where the file should be: refused, and nothing left beside it.
    std::string d = dir.file("taken");
    std::filesystem::create_directory(d);
    EXPECT_EQ(plat_write_whole(d.c_str(), "x", 1), -1);
    EXPECT_TRUE(std::filesystem::is_directory(d));
    size_t entries = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path)) entries += e.path().filename() != "" ? 1 : 0;
    EXPECT_EQ(entries, 2u);

    EXPECT_EQ(plat_write_whole(dir.file("no-such-folder/x").c_str(), "x", 1), -1);
    EXPECT_EQ(plat_write_whole(nullptr, "x", 1), -1);
    // Names are UTF-8.
    std::string u = dir.file("场景.scn");
    ASSERT_EQ(plat_write_whole(u.c_str(), "abc", 3), 0);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(u)));
}

} // namespace
