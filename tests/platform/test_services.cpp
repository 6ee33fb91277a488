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
#include <vector>

namespace {

TEST(PlatSem, TimeOutReturnsZeroAfterTheWait)
{
    plat_sem_t sem = plat_sem_create();
    uint32_t start = plat_tick_ms();
    // 0 means the wait timed out; a post taken shows up as -1 (see EveryPostIsKept).
    EXPECT_EQ(plat_sem_wait(sem, 20), 0);
    // The unsigned difference stays right across a wrap of the tick. 19 rather than 20 allows for
    // the tick's millisecond rounding.
    EXPECT_GE(plat_tick_ms() - start, 19u);
    plat_sem_destroy(sem);
}

TEST(PlatSem, NullSemaphoreSleepsAndTimesOut)
{
    // Posting to a null semaphore is accepted without effect, and waiting on one just sleeps for
    // the time-out.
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
    // Each row sets TMPDIR to this value, or unsets it when null, and passes size as the buffer
    // length.
    const char *tmpdir; // null: unset
    size_t size;
    const char *want;
};

TEST(PlatTempDir, FolderEndsInASlashAndFitsTheBuffer)
{
    // TMPDIR is used only when it is absolute and not empty, with trailing slashes cut to one.
    // "/var/tmp/" needs 10 bytes with its NUL, so size 10 fits and size 9 gives "" and a length of
    // 0.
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
    // A copy is taken because setenv may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    for (const temp_case &c : cases) {
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        char buf[64];
        // buf has 64 bytes, but the call is told only c.size of them, to check that the result is
        // cut to that limit.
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
    // The old content is longer than "new", so a leftover tail would show if the write did not
    // truncate.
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
    // A missing folder, a null path and null data each fail with -1, and the file keeps the 1 MiB
    // content from the last successful write.
    EXPECT_EQ(plat_write_whole(missing.c_str(), "x", 1), -1);
    EXPECT_EQ(plat_write_whole(nullptr, "x", 1), -1);
    EXPECT_EQ(plat_write_whole(path.c_str(), nullptr, 1), -1);
    EXPECT_EQ(plat_read_all(path), std::string(1 << 20, 'z'));
}

// A file written again keeps its mode, a new one follows the umask as any
// file the user makes, and a symbolic link in its place stays a link: the
// file it leads to gets the new content.
TEST(PlatWriteWhole, KeepsTheModeAndTheLinkOfWhatWasThere)
{
    struct link_t {
        const char *at, *to; // to: "/..." within the row's folder
    };
    // An existing file keeps its own mode whatever the umask: 0640 stays 0640 under 077. A new
    // file gets 0666 less the umask: 027 gives 0640, 022 gives 0644. Through links, the final
    // target gets the content and the mode, while every link stays as it was.
    const struct {
        const char *what;
        mode_t umask;
        int before; // the file's mode, -1: no file yet
        const char *file;
        std::vector<link_t> links; // made in order; the write goes to the first
        mode_t want;
    } rows[] = {
        {"a private file", 022, 0600, "app/nativecfg.ini", {}, 0600},
        {"a file its group reads", 077, 0640, "app/scene.json", {}, 0640},
        {"a new file, umask 027", 027, -1, "app/scene.json", {}, 0640},
        {"a new file, umask 022", 022, -1, "app/scene.json", {}, 0644},
        {"a relative link", 022, 0600, "shared/real.ini", {{"app/nativecfg.ini", "../shared/real.ini"}}, 0600},
        {"an absolute link", 022, 0640, "shared/real.ini", {{"app/nativecfg.ini", "/shared/real.ini"}}, 0640},
        {"a link to a link",
         022,
         0600,
         "shared/real.ini",
         {{"app/nativecfg.ini", "../shared/hop.ini"}, {"shared/hop.ini", "real.ini"}},
         0600},
        {"a link to no file yet", 027, -1, "shared/real.ini", {{"app/nativecfg.ini", "../shared/real.ini"}}, 0640},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        plat_tempdir dir;
        ASSERT_TRUE(std::filesystem::create_directory(dir.path / "app"));
        ASSERT_TRUE(std::filesystem::create_directory(dir.path / "shared"));
        const std::string file = dir.file(r.file);
        if (r.before >= 0) {
            plat_write_all(file, "old");
            ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(r.before)), 0);
        }
        for (const link_t &l : r.links) {
            // Targets that start with '/' are placed under the row's own folder, so an absolute
            // link never leaves it.
            const std::string to = l.to[0] == '/' ? dir.path.string() + l.to : l.to;
            ASSERT_EQ(symlink(to.c_str(), dir.file(l.at).c_str()), 0);
        }
        // The write goes through the first link when there is one, otherwise straight to the file.
        const std::string path = r.links.empty() ? file : dir.file(r.links[0].at);
        // umask is process-wide, so it is set only around the call and then restored.
        const mode_t mask = umask(r.umask);
        const int rc = plat_write_whole(path.c_str(), "new", 3);
        umask(mask);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(plat_read_all(file), "new");
        struct stat st;
        // lstat, not stat: if the path had been turned into a link, it would not count as a
        // regular file.
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, r.want) << std::oct << (st.st_mode & 07777);
        for (const link_t &l : r.links) {
            const std::string to = l.to[0] == '/' ? dir.path.string() + l.to : l.to;
            std::error_code ec;
            // With an error_code, a path that is not a link yields an empty result that fails the
            // comparison instead of throwing.
            EXPECT_EQ(std::filesystem::read_symlink(dir.file(l.at), ec).string(), to) << l.at;
            EXPECT_EQ(plat_read_all(dir.file(l.at)), "new") << l.at;
        }
        // Nothing but the file and the links is left.
        size_t entries = 0;
        for (const char *sub : {"app", "shared"})
            for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path / sub)) ++entries;
        // One entry for the file plus one for each link: any temporary file left in either folder
        // would raise the count.
        EXPECT_EQ(entries, 1 + r.links.size());
    }
}

TEST(PlatReadWhole, ReadsUpToItsLimitOrNothing)
{
    plat_tempdir dir;
    std::string path = dir.file("playlist.json");
    const std::string big(40000, 'q'); // more than one read
    plat_write_all(path, big);
    // out starts with content, to show that each call replaces it rather than appending.
    std::string out = "stale";
    ASSERT_EQ(plat_read_whole(path.c_str(), big.size(), &out), 0);
    EXPECT_EQ(out, big);
    // A limit one byte short of the size gives -2 and an empty out, not the first 39999 bytes.
    EXPECT_EQ(plat_read_whole(path.c_str(), big.size() - 1, &out), -2);
    EXPECT_TRUE(out.empty()) << "too large: nothing, not a part";
    plat_write_all(path, "");
    EXPECT_EQ(plat_read_whole(path.c_str(), 10, &out), 0);
    EXPECT_TRUE(out.empty());
    out = "stale";
    EXPECT_EQ(plat_read_whole(dir.file("missing").c_str(), 10, &out), -1);
    EXPECT_TRUE(out.empty());
    // A missing path gives -1 and a folder gives -3.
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
    // The read must come back with -3, as for a folder, instead of waiting for a writer on the
    // FIFO.
    ASSERT_TRUE(returns_despite_fifo(path, [&] { rc = plat_read_whole(path.c_str(), 10, &out); }));
    EXPECT_EQ(rc, -3);
    EXPECT_TRUE(out.empty());
    // The write refuses with -1, and the FIFO is still there afterwards.
    EXPECT_EQ(plat_write_whole(path.c_str(), "x", 1), -1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const auto &e : std::filesystem::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "preset.bin");
}

} // namespace
