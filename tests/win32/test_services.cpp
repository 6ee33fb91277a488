// The wake semaphore's time-out, the temporary folder and whole-file writes
// on Windows (threads and the semaphore's counting:
// tests/platform/test_services_shared.cpp, compiled in here too).
#include "plat.h"
#include "win_tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(Win32Sem, TheWaitIsBounded)
{
    plat_sem_t s = plat_sem_create();
    ASSERT_NE(s, nullptr);
    uint32_t t0 = plat_tick_ms();
    EXPECT_EQ(plat_sem_wait(s, 50), 0);
    EXPECT_GE(plat_tick_ms() - t0, 40u);
    plat_sem_destroy(s);

    plat_sem_post(nullptr); // nothing happens
    EXPECT_EQ(plat_sem_wait(nullptr, 10), 0);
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
