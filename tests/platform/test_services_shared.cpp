// Threads and the wake semaphore, checked alike on both systems: the Windows
// tests compile this file too. Timings stay in each system's own file (the
// Windows clock is coarser).
#include "plat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// Carries an integer through the void pointer and returns it doubled.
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
    // Static because a lambda without captures is needed to convert to the thread's function
    // pointer, and atomic because the thread writes it.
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
    // The handle starts non-null, which shows that a failed start clears it.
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
    // Here -1 means a post was taken. Three posts allow exactly three takes, and then the wait
    // times out with 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plat_sem_wait(sem, 0), -1) << i;
    EXPECT_EQ(plat_sem_wait(sem, 0), 0);
    plat_sem_destroy(sem);
}

TEST(PlatSem, CountStopsAt65536)
{
    plat_sem_t sem = plat_sem_create();
    ASSERT_NE(sem, nullptr);
    // Posts past 65536 are dropped: 65546 posts allow 65536 takes.
    for (int i = 0; i < 65536 + 10; ++i) plat_sem_post(sem);
    int taken = 0;
    while (plat_sem_wait(sem, 0) == -1) ++taken;
    EXPECT_EQ(taken, 65536);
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
    // The post has already been taken; joining makes sure the thread is gone before the semaphore
    // is destroyed.
    plat_thread_join(t, nullptr);
    plat_sem_destroy(sem);
}

} // namespace
