// The wake semaphore's timings, time, the temporary folder and whole files
// (threads and the semaphore's counting: test_services_shared.cpp).
#include "plat.h"
#include "fifo_guard.h"
#include "plat_tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <cstdlib>
#include <string>

namespace {

TEST(PlatSem, TimeOutReturnsZeroAfterTheWait)
{
    plat_sem_t sem = plat_sem_create();
    uint32_t start = plat_tick_ms();
    EXPECT_EQ(plat_sem_wait(sem, 20), 0);
    EXPECT_GE(plat_tick_ms() - start, 19u);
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
    EXPECT_EQ(plat_read_whole(dir.path.c_str(), 10, &out), -3) << "a folder";
    EXPECT_EQ(plat_read_whole(nullptr, 10, &out), -1);
}

// A FIFO named like the file (in a shared temporary folder anyone can make
// one) is never waited on and never replaced.
TEST(PlatWholeFiles, AFifoIsNeitherWaitedOnNorReplaced)
{
    plat_tempdir dir;
    const std::string path = dir.file("preset.bin");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string out = "stale";
    int rc = 0;
    ASSERT_TRUE(returns_despite_fifo(path, [&] { rc = plat_read_whole(path.c_str(), 10, &out); }));
    EXPECT_EQ(rc, -3);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(plat_write_whole(path.c_str(), "x", 1), -1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const auto &e : std::filesystem::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "preset.bin");
}

} // namespace
