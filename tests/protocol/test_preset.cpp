// "preset.bin": real files in a fresh temporary folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "platform/fifo_guard.h"
#include "protocol/preset.h"

namespace {

// Reads the whole file as bytes; a missing file leaves the stream failed, the iterator range is
// empty and the result is an empty vector.
std::vector<uint8_t> read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Truncates and rewrites the file, creating it if absent; tests use it to plant damaged or foreign
// images before a sync.
void write_file(const std::string &path, const std::vector<uint8_t> &data)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
}

// Lists the folder's entries, skipping every name that starts with a dot, which drops "." and
// ".."; a folder that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    // The condition both guards a null DIR and ends the loop when readdir runs out of entries.
    while (dirent *e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

// Each test gets its own new folder and a preset.bin path inside it; block is the block size for
// the edition this program is built as.
class PresetFile : public ::testing::Test {
protected:
    std::string dir, path;
    size_t block = 0;
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so tmpl holds the created folder's name once
        // the call succeeds.
        char tmpl[] = "/tmp/preset_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/preset.bin";
        block = preset_block_size();
    }
    void TearDown() override
    {
        // Tests leave the folder read-only or sticky, so mode 0700 comes back first; only then can
        // the files be unlinked and the empty folder removed.
        chmod(dir.c_str(), 0700);
        for (const auto &n : entries(dir)) unlink((dir + "/" + n).c_str());
        rmdir(dir.c_str());
    }
    // Whole-file check made here, independent of the code under test.
    void expect_valid_file()
    {
        auto data = read_file(path);
        // A valid file is exactly PRESET_BLOCKS blocks, each block bytes long.
        ASSERT_EQ(data.size(), block * PRESET_BLOCKS);
        std::vector<uint16_t> img(g_edition.param_count);
        preset_build_defaults(img.data(), int(img.size()));
        for (int b = 0; b < PRESET_BLOCKS; ++b) {
            const uint8_t *p = data.data() + b * block;
            // Each block ends in a CRC-16/MODBUS over everything before it, low byte first: a crc
            // of 0x1234 is stored as 0x34, then 0x12.
            uint16_t crc = crc16_modbus(p, block - 2);
            EXPECT_EQ(p[block - 2], crc & 0xFF) << b;
            EXPECT_EQ(p[block - 1], crc >> 8) << b;
            // The default words sit little-endian from the block's start, so word i is bytes 2i
            // and 2i+1.
            for (size_t i = 0; i < img.size(); ++i)
                ASSERT_EQ(p[2 * i] | p[2 * i + 1] << 8, img[i]) << "block " << b << " word " << i;
            // Every byte between the last word and the check word must be zero.
            for (size_t i = 2 * img.size(); i < block - 2; ++i) ASSERT_EQ(p[i], 0) << "block " << b << " byte " << i;
        }
        EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"}); // no temporary left behind
    }
};

TEST_F(PresetFile, BlockSizeOfEveryEdition)
{
    const struct {
        const char *model;
        size_t size;
    } want[] = {{"SELVAN20E", 0x3000}, {"NEXOR16E", 0x3000}, {"NEXOR24E", 0x3000}, {"VX32-KTR", 0x4000}, {"NEXOR32", 0x4000}};
    for (const auto &w : want) EXPECT_EQ(preset_block_size_for(edition_index(w.model)), w.size) << w.model;
    // An edition index one past the last gives block size 0.
    EXPECT_EQ(preset_block_size_for(EDITION_COUNT), 0u);
    // The fixture's block follows the build: 0x4000 for a 32-channel edition, 0x3000 otherwise.
    EXPECT_EQ(block, edition_is_32ch() ? 0x4000u : 0x3000u);
}

TEST_F(PresetFile, MissingFileIsCreatedThenLeftAlone)
{
    // 1 means the file was written.
    EXPECT_EQ(preset_file_sync_path(path.c_str()), 1);
    expect_valid_file();
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // 0 means an intact file was left alone; the unchanged inode shows it was not replaced, the
    // unchanged modification time that it was not written.
    EXPECT_EQ(preset_file_sync_path(path.c_str()), 0);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
}

TEST_F(PresetFile, DamagedOrForeignFilesAreRewritten)
{
    ASSERT_EQ(preset_file_sync_path(path.c_str()), 1);
    // good is the reference image every damage starts from and every rewrite must restore.
    const auto good = read_file(path);
    struct damage_t {
        const char *what;
        std::vector<uint8_t> (*make)(std::vector<uint8_t>, size_t block);
    };
    const damage_t damages[] = {
        {"first byte",
         [](std::vector<uint8_t> d, size_t) {
             d[0] ^= 1;
             return d;
         }},
        {"check word",
         [](std::vector<uint8_t> d, size_t b) {
             d[b - 2] ^= 0x80;
             return d;
         }},
        {"padding of block 7",
         [](std::vector<uint8_t> d, size_t b) {
             // Offset b - 10 in block 7 is eight bytes before its check word, inside the zero
             // padding.
             d[7 * b + b - 10] = 1;
             return d;
         }},
        {"last byte",
         [](std::vector<uint8_t> d, size_t) {
             d.back() ^= 0xFF;
             return d;
         }},
        {"block 15 from another edition's words",
         [](std::vector<uint8_t> d, size_t b) {
             // Flips bits in both bytes of word 2 of block 15.
             d[15 * b + 4] ^= 0x10;
             d[15 * b + 5] ^= 0x01;
             return d;
         }},
        {"one byte short",
         [](std::vector<uint8_t> d, size_t) {
             d.pop_back();
             return d;
         }},
        {"one byte long",
         [](std::vector<uint8_t> d, size_t) {
             d.push_back(0);
             return d;
         }},
        {"fifteen blocks",
         [](std::vector<uint8_t> d, size_t b) {
             // Fifteen whole blocks: each may be valid, but the file is too short.
             d.resize(15 * b);
             return d;
         }},
        {"empty", [](std::vector<uint8_t>, size_t) { return std::vector<uint8_t>(); }},
        {"zeros", [](std::vector<uint8_t> d, size_t) { return std::vector<uint8_t>(d.size(), 0); }},
    };
    for (const auto &dmg : damages) {
        SCOPED_TRACE(dmg.what);
        // Each case must be rewritten (1) to exactly the good image, and a second sync must then
        // find nothing to do (0).
        write_file(path, dmg.make(good, block));
        EXPECT_EQ(preset_file_sync_path(path.c_str()), 1);
        EXPECT_EQ(read_file(path), good);
        EXPECT_EQ(preset_file_sync_path(path.c_str()), 0);
    }
    expect_valid_file();
}

TEST_F(PresetFile, UnwritableFolderLeavesNothingAndReports)
{
    const std::string missing = dir + "/no/such/folder/preset.bin";
    std::string note;
    // The note gives the path, the system's error text and what to do.
    EXPECT_EQ(preset_file_sync_path(missing.c_str(), &note), -1);
    EXPECT_EQ(note, "cannot write " + missing +
                        ": No such file or directory; start the program with TMPDIR naming a folder you can write");
    // Root ignores the folder's mode, so the read-only folder only refuses other users.
    if (geteuid() != 0) { // root writes anyway
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
        EXPECT_EQ(preset_file_sync_path(path.c_str()), -1);
        // Mode is restored right away, so the emptiness check below can list the folder.
        chmod(dir.c_str(), 0700);
    }
    // Failed writes leave no file, temporary or final, in the folder.
    EXPECT_TRUE(entries(dir).empty());
    // Empty and null paths are both refused with -1.
    EXPECT_EQ(preset_file_sync_path(""), -1);
    EXPECT_EQ(preset_file_sync_path(nullptr), -1);
}

// Root without CAP_FOWNER, in a folder shared like /tmp (sticky, another
// user's): another user's file there cannot be replaced, as for anyone else.
struct without_fowner {
    // Version 3 header; pid 0 names the calling thread.
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 carries two data words, for capabilities 0–31 and 32–63.
    __user_cap_data_struct caps[2]{};
    bool dropped = false;
    without_fowner()
    {
        if (syscall(SYS_capget, &head, caps) != 0) return;
        __user_cap_data_struct less[2] = {caps[0], caps[1]};
        // Picks the word and bit of CAP_FOWNER; a capability numbered 35 would be word 1, bit 3.
        less[CAP_FOWNER / 32].effective &= ~(1u << (CAP_FOWNER % 32));
        // Only the effective set is lowered and the permitted set is kept, so the destructor can
        // raise it again.
        dropped = syscall(SYS_capset, &head, less) == 0; // this thread only
    }
    ~without_fowner()
    {
        // The saved sets go back only when the drop succeeded.
        if (dropped) syscall(SYS_capset, &head, caps);
    }
};

TEST_F(PresetFile, AnotherUsersFileIsNamedWithWhatToDo)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving the file another owner needs root";
    const uid_t other = 1;
    const passwd *pw = getpwuid(other);
    // Falls back to "uid 1" when the password file has no entry for that id.
    const std::string owner = pw ? pw->pw_name : "uid " + std::to_string(other);
    std::ofstream(path, std::ios::binary) << "not a preset";
    ASSERT_EQ(chown(path.c_str(), other, other), 0);
    ASSERT_EQ(chown(dir.c_str(), other, other), 0);
    // Folder owned by another user and sticky, as /tmp is: only the file's owner, the folder's
    // owner or a holder of CAP_FOWNER may replace the file, so root without it gets "Operation not
    // permitted".
    ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
    std::string note;
    {
        // The inner scope ends the guard, restoring the capability, before the note is checked.
        without_fowner guard;
        ASSERT_TRUE(guard.dropped);
        EXPECT_EQ(preset_file_sync_path(path.c_str(), &note), -1);
    }
    EXPECT_EQ(note, "cannot write " + path + ": Operation not permitted; it belongs to " + owner + ": remove it (as " + owner +
                        " or root), or start the program with TMPDIR naming a folder of your own");
    // The other user's file stays, and no temporary is left beside it.
    EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"});
}

// This process (a child, single-threaded) alone in a user namespace of its
// own where only root is mapped, to root.
bool in_namespace_of_root_alone()
{
    // unshare(CLONE_NEWUSER) fails in a multithreaded process, which is why this runs in a forked
    // child.
    if (unshare(CLONE_NEWUSER) != 0) return false;
    auto put = [](const char *file, const char *text) {
        const int fd = open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && write(fd, text, std::strlen(text)) == static_cast<ssize_t>(std::strlen(text));
        if (fd >= 0) close(fd);
        return ok;
    };
    // Maps only id 0 inside to id 0 outside, so the file's owner, id 1, has no mapping; setgroups
    // is written before gid_map, as the kernel requires for that map.
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 0 1") && put("/proc/self/gid_map", "0 0 1");
}

// In a user namespace (as the run command starts the program) an owner the
// namespace does not map shows as the overflow user, 65534, whom the
// password file calls "nobody": the note names no one it cannot tell.
TEST_F(PresetFile, AnOwnerTheNamespaceDoesNotMapIsAnotherUser)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving the file another owner needs root";
    std::ofstream(path, std::ios::binary) << "not a preset";
    ASSERT_EQ(chown(path.c_str(), 1, 1), 0);
    ASSERT_EQ(chown(dir.c_str(), 1, 1), 0);
    ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Forking keeps the namespace change out of the test process itself.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::string note = "no user namespace";
        // If no namespace can be made, the note keeps its marker text and the parent skips.
        if (in_namespace_of_root_alone()) preset_file_sync_path(path.c_str(), &note);
        const bool sent = write(fds[1], note.data(), note.size()) == static_cast<ssize_t>(note.size());
        // _exit leaves the child without running the test framework's exit handlers.
        _exit(sent ? 0 : 1);
    }
    // The parent closes its write end; otherwise read would never see end of file once the child
    // exits.
    close(fds[1]);
    std::string note;
    char buf[512];
    // Reads until end of file, collecting the child's whole note across short reads.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) note.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (note == "no user namespace") GTEST_SKIP() << "no user namespace can be made here";
    EXPECT_EQ(note, "cannot write " + path +
                        ": Operation not permitted; it belongs to another user: remove it (as that user or root), or start the "
                        "program with TMPDIR naming a folder of your own");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"});
}

// This thread acting as another user (the effective user only, so root
// comes back at the end).
struct as_user {
    bool switched = false;
    // -1 keeps the real and saved ids; the saved id stays 0, which lets the destructor return to
    // root. The raw system call changes this thread alone, whereas the library wrapper would
    // change every thread.
    explicit as_user(uid_t uid) { switched = syscall(SYS_setresuid, -1, uid, -1) == 0; }
    ~as_user()
    {
        if (switched) syscall(SYS_setresuid, -1, 0, -1);
    }
};

// Seen by a user who is not root: a file of root's is named with root
// alone as the one who can remove it; the user's own file that cannot be
// replaced names no owner at all.
TEST_F(PresetFile, TheNoteNamesAnOwnerOnlyForAnotherUsersFile)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving files owners and acting as another user needs root";
    const uid_t user = 65534;
    struct {
        const char *what;
        uid_t file_owner, dir_owner;
        mode_t dir_mode;
        std::string tail; // of the note, after "cannot write <path>: "
    } cases[] = {
        {"root's file in a shared folder", 0, 0, 01777,
         "Operation not permitted; it belongs to root: remove it (as root), or start the program with TMPDIR naming a folder of "
         "your own"},
        {"the user's own file in a folder the user cannot write", user, user, 0555,
         "Permission denied; start the program with TMPDIR naming a folder you can write"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same folder mode before the next owner and mode are applied.
        chmod(dir.c_str(), 0700);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a preset";
        // Case one: root owns file and sticky folder, so the user may not replace the file. Case
        // two: the user owns both, but mode 0555 denies writing the folder.
        ASSERT_EQ(chown(path.c_str(), c.file_owner, c.file_owner), 0);
        ASSERT_EQ(chown(dir.c_str(), c.dir_owner, c.dir_owner), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.dir_mode), 0);
        std::string note;
        int rc = 0;
        {
            as_user guard(user);
            ASSERT_TRUE(guard.switched);
            // Called as the user; the guard's scope returns to root before the checks.
            rc = preset_file_sync_path(path.c_str(), &note);
        }
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(note, "cannot write " + path + ": " + c.tail);
        EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"});
    }
}

TEST_F(PresetFile, AFolderInTheWayIsNotReplaced)
{
    // A folder stands where the file would go.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(preset_file_sync_path(path.c_str()), -1);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"});
    // TearDown only unlinks files, so this folder is removed here.
    rmdir(path.c_str());
}

// Editions started in turn on one machine share the file: each leaves the
// other's intact file alone (and says so) instead of rewriting it at every
// start; "-mkdef" (claim) still writes this edition's.
TEST_F(PresetFile, AFileOfTwoEditionsNamesBoth)
{
    const int n16 = edition_index("NEXOR16E"), n24 = edition_index("NEXOR24E");
    const int self = edition_index(g_edition.model_name);
    // Runs only when this build's block size equals that of the 24-channel edition and the build
    // is neither of the two editions that share defaults.
    if (self == n16 || self == n24 || preset_block_size() != preset_block_size_for(n24))
        GTEST_SKIP() << "for a 24-channel build of neither";
    const size_t size = preset_block_size_for(n24);
    std::vector<uint8_t> one(size), theirs;
    // One block of another edition's defaults, repeated for every block of the file.
    preset_make_block(n24, one.data());
    for (int b = 0; b < PRESET_BLOCKS; ++b) theirs.insert(theirs.end(), one.begin(), one.end());
    write_file(path, theirs);
    std::string note;
    // 2 means the file was left as another edition's.
    EXPECT_EQ(preset_file_sync_path(path.c_str(), &note), 2);
    EXPECT_EQ(note, path + " holds the defaults of NEXOR16E and NEXOR24E; left as it is");
}

TEST_F(PresetFile, AnotherEditionsFileIsLeftToIt)
{
    const int self = edition_index(g_edition.model_name);
    std::vector<uint8_t> mine(preset_block_size_for(self));
    // mine is one block of this edition's defaults, compared to each other edition's block.
    preset_make_block(self, mine.data());
    for (int e = 0; e < EDITION_COUNT; ++e) {
        if (e == self) continue;
        SCOPED_TRACE(edition_records[e].model_name);
        const size_t size = preset_block_size_for(e);
        std::vector<uint8_t> one(size), theirs;
        preset_make_block(e, one.data());
        for (int b = 0; b < PRESET_BLOCKS; ++b) theirs.insert(theirs.end(), one.begin(), one.end());
        write_file(path, theirs);
        std::string note;
        // Identical blocks mean the file is valid for this edition too, so it counts as intact (0)
        // and stays unchanged.
        if (one == mine) { // an edition with the same defaults: the file is this one's too
            EXPECT_EQ(preset_file_sync_path(path.c_str(), &note), 0);
            EXPECT_EQ(read_file(path), theirs);
            continue;
        }
        EXPECT_EQ(preset_file_sync_path(path.c_str(), &note), 2);
        EXPECT_EQ(read_file(path), theirs);
        EXPECT_NE(note.find(path), std::string::npos) << note;
        // Every edition whose defaults the file holds is named, and no
        // other: NEXOR16E and NEXOR24E share theirs.
        for (int k = 0; k < EDITION_COUNT; ++k) {
            if (k == self) continue;
            std::vector<uint8_t> other(preset_block_size_for(k));
            preset_make_block(k, other.data());
            EXPECT_EQ(note.find(edition_records[k].model_name) != std::string::npos, other == one)
                << edition_records[k].model_name << ": " << note;
        }

        // One flipped bit in the middle of block 0 makes the file no edition's, so it is rewritten
        // with this edition's defaults.
        theirs[size / 2] ^= 1; // damaged, it belongs to nobody
        write_file(path, theirs);
        EXPECT_EQ(preset_file_sync_path(path.c_str(), &note), 1);
        expect_valid_file();

        // The bit is flipped back, making the foreign file intact again; the third argument true
        // claims it, so it is rewritten anyway and no note is given.
        theirs[size / 2] ^= 1;
        write_file(path, theirs);
        EXPECT_EQ(preset_file_sync_path(path.c_str(), &note, true), 1);
        EXPECT_TRUE(note.empty()) << note;
        expect_valid_file();
    }
}

// A FIFO (or any file that is not a regular one) of that name is neither
// waited on nor replaced, and the note says why nothing was written.
TEST_F(PresetFile, AFifoIsNeitherReadNorReplaced)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::string note;
    int rc = 0;
    // The sync runs through returns_despite_fifo, which must report true before rc and the note
    // are checked.
    ASSERT_TRUE(returns_despite_fifo(path, [&] { rc = preset_file_sync_path(path.c_str(), &note); }));
    EXPECT_EQ(rc, -1);
    EXPECT_NE(note.find(path + " is not a regular file"), std::string::npos) << note;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The FIFO is still there, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(dir), std::vector<std::string>{"preset.bin"});
}

TEST_F(PresetFile, SyncByNameUsesTheTemporaryFolder)
{
    const char *old = getenv("TMPDIR");
    // Copied, because the pointer getenv returned may not survive setenv.
    std::string saved = old ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
    // The bare name is placed in the TMPDIR folder, which here is the fixture's folder, so the
    // file lands at path.
    preset_file_sync("preset.bin");
    // TMPDIR is put back as it was, or removed if it was unset, before any check can end the test.
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    expect_valid_file();
}

TEST_F(PresetFile, BufferChecksAndBlockLoad)
{
    ASSERT_EQ(preset_file_sync_path(path.c_str()), 1);
    auto data = read_file(path);
    EXPECT_TRUE(preset_file_image_ok(data.data(), data.size()));
    // One byte short, a null buffer, or one flipped bit in block 3 each make the whole image fail.
    EXPECT_FALSE(preset_file_image_ok(data.data(), data.size() - 1));
    EXPECT_FALSE(preset_file_image_ok(nullptr, data.size()));
    std::vector<uint8_t> bad = data;
    bad[3 * block + 17] ^= 4;
    EXPECT_FALSE(preset_file_image_ok(bad.data(), bad.size()));

    const int count = g_edition.param_count;
    std::vector<uint16_t> words(count, 0x5555), img(count);
    preset_build_defaults(img.data(), count);
    // Loading a good block fills every word with the defaults and returns 0.
    EXPECT_EQ(preset_block_load(data.data(), block, words.data(), count), 0);
    EXPECT_EQ(words, img);

    std::vector<uint16_t> kept(count, 0x5555);
    // A damaged block or a wrong block length returns -1 and leaves the destination untouched.
    EXPECT_EQ(preset_block_load(bad.data() + 3 * block, block, kept.data(), count), -1);
    EXPECT_EQ(preset_block_load(data.data(), block - 1, kept.data(), count), -1);
    EXPECT_EQ(kept, std::vector<uint16_t>(count, 0x5555));
    // a longer destination is filled only up to the store's words
    std::vector<uint16_t> wide(count + 4, 0x5555);
    // With a destination four words longer, the word just past the store's count keeps its 0x5555.
    EXPECT_EQ(preset_block_load(data.data(), block, wide.data(), count + 4), 0);
    EXPECT_EQ(wide[count], 0x5555);
}

} // namespace
