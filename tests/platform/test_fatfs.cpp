// The FAT reader against volumes made by mkfs.fat and mtools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "test_fatfs_image.h"

namespace {

// One parameter set: the mkfs.fat options and the cluster size in bytes that they give with
// 512-byte sectors, so "-s 2" pairs with 1024. The tests work out every sector and cluster edge
// from cluster_bytes, so it has to agree with the -s value.
struct format_case {
    const char *opts;
    unsigned cluster_bytes;
};

class fatfs_formats : public fat_image_test, public ::testing::WithParamInterface<format_case> {};

// Sizes around sector and cluster edges, and one spanning many clusters.
std::set<size_t> edge_sizes(unsigned cluster)
{
    // The std::set drops repeats. With 1024-byte clusters this gives ten sizes: 0, 1, 511, 512,
    // 513, 1023, 1024, 1025, 3079 and 300000. With 512-byte clusters, 511, 512 and 513 come up
    // twice, so only seven sizes remain, with 1543 as the spread-out size.
    return {0, 1, 511, 512, 513, cluster - 1, cluster, cluster + 1, 3 * cluster + 7, 300000};
}

TEST_P(fatfs_formats, files_read_back_whole_in_pieces_and_after_seeks)
{
    format(GetParam().opts);
    mkdir({"/dir"});
    std::vector<std::pair<std::string, std::string>> files;
    // Each size gets its own seed, so no two files share content, and data read from the wrong
    // file cannot match by chance.
    unsigned seed = 1;
    for (size_t n : edge_sizes(GetParam().cluster_bytes))
        files.push_back({"f" + std::to_string(n) + ".bin", fat_pattern(n, seed++)});
    // All files go in with one mcopy, in the set's ascending order. load() then copies the image
    // into the drive and mounts it.
    put_in("/dir", files);
    load();

    for (auto &[name, data] : files) {
        std::string path = "/dir/" + name;
        SCOPED_TRACE(path);
        FRESULT r;
        // read_whole asks for f_size bytes in a single f_read. r holds the open's result or the
        // read's result, so FR_OK here covers both calls.
        EXPECT_TRUE(read_whole(path.c_str(), &r) == data);
        EXPECT_EQ(r, FR_OK);

        // Odd chunks cross sector and cluster edges at every phase.
        for (UINT chunk : {7u, 512u, 1000u, 4096u}) {
            FIL f;
            ASSERT_EQ(f_open(&f, path.c_str(), FA_READ), FR_OK);
            std::string got;
            std::vector<char> buf(chunk);
            UINT br;
            // The loop ends on the first short read. When the size is an exact multiple of the
            // chunk, the last pass reads 0 bytes. For a 512-byte file read in chunks of 512, that
            // is one pass of 512 bytes, then one of 0.
            do {
                ASSERT_EQ(f_read(&f, buf.data(), chunk, &br), FR_OK);
                got.append(buf.data(), br);
            } while (br == chunk);
            EXPECT_TRUE(got == data) << "chunk " << chunk << ": " << got.size() << " bytes";
            // Reaching a short read must also leave the file pointer at the end.
            EXPECT_TRUE(f_eof(&f));
            f_close(&f);
        }

        // Backwards and forwards seeks, each followed by a read.
        FIL f;
        ASSERT_EQ(f_open(&f, path.c_str(), FA_READ), FR_OK);
        // The positions are the middle, the start, three bytes before the end (clamped to 0 for
        // files under 3 bytes, so nothing underflows), a third of the way in, and the end itself.
        // For the empty file every position is 0.
        for (size_t at :
             {data.size() / 2, size_t(0), data.size() - std::min<size_t>(data.size(), 3), data.size() / 3, data.size()}) {
            ASSERT_EQ(f_lseek(&f, FSIZE_t(at)), FR_OK);
            char buf[700];
            UINT br;
            ASSERT_EQ(f_read(&f, buf, sizeof buf, &br), FR_OK);
            // substr stops at the end of data, so comparing against br bytes checks the count and
            // the content together. At the end position both are empty.
            EXPECT_TRUE(std::string(buf, br) == data.substr(at, sizeof buf)) << "at " << at;
        }
        f_close(&f);
    }
}

TEST_P(fatfs_formats, fragmented_file_follows_its_chain)
{
    format(GetParam().opts);
    unsigned cl = GetParam().cluster_bytes;
    put_in("", {{"a.bin", fat_pattern(cl, 1)},
                {"b.bin", fat_pattern(2 * cl, 2)},
                {"c.bin", fat_pattern(cl, 3)},
                {"e.bin", fat_pattern(cl, 4)}});
    // Deleting b.bin and e.bin leaves free clusters between a.bin and c.bin, and again after
    // c.bin.
    del("/b.bin");
    del("/e.bin");
    // Fills the two-cluster hole left by b.bin, then goes on after c.bin.
    std::string big = fat_pattern(6 * cl + 100, 5);
    // 6 * cl + 100 bytes need seven clusters, one more than six whole ones.
    put("", "big.bin", big);
    load();
    EXPECT_TRUE(read_whole("/big.bin") == big);
    // An unchanged c.bin shows that reading big.bin's chain never strayed into c.bin's clusters.
    EXPECT_EQ(read_whole("/c.bin"), fat_pattern(cl, 3));
}

TEST_P(fatfs_formats, reads_of_several_sectors_from_any_sector_follow_the_chain)
{
    format(GetParam().opts);
    // Sectors per cluster, taking 512-byte sectors: 2048 / 512 = 4.
    const unsigned cl = GetParam().cluster_bytes, spc = cl / 512;
    put_in("", {{"a.bin", fat_pattern(cl, 1)},
                {"b.bin", fat_pattern(2 * cl, 2)},
                {"c.bin", fat_pattern(cl, 3)},
                {"e.bin", fat_pattern(cl, 4)}});
    del("/b.bin");
    del("/e.bin");
    std::string big = fat_pattern(6 * cl + 100, 5);
    put("", "big.bin", big);
    load();
    // The fixture holds only while the file really jumps between clusters.
    std::vector<unsigned> chain = chain_of("BIG     BIN");
    ASSERT_EQ(chain.size(), 7u);
    bool jumps = false;
    // jumps turns true if any link is not simply the next cluster number.
    for (size_t i = 1; i < chain.size(); i++) jumps |= chain[i] != chain[i - 1] + 1;
    ASSERT_TRUE(jumps);

    FIL f;
    ASSERT_EQ(f_open(&f, "big.bin", FA_READ), FR_OK);
    // Reads start at every sector of the first clusters, so that a run of
    // whole sectors begins inside a cluster and crosses into the next one.
    for (unsigned first = 0; first < 3 * spc; first++)
        for (unsigned sectors : {2u, spc, spc + 1, 3 * spc + 1}) {
            SCOPED_TRACE("sector " + std::to_string(first) + ", " + std::to_string(sectors) + " sectors");
            // With spc = 4, first runs from 0 to 11 and sectors takes the values 2, 4, 5 and 13.
            // The furthest end is (11 + 13) * 512 = 12288 bytes, which is within the file's 12388.
            // In general the end is at most 6 * spc * 512 = 6 * cl, so every read can be complete,
            // and the next check asks for that.
            std::string buf(sectors * 512, '\0');
            UINT br = 0;
            // first starts over for each sector count, so these seeks also go backwards across
            // clusters.
            ASSERT_EQ(f_lseek(&f, first * 512), FR_OK);
            ASSERT_EQ(f_read(&f, buf.data(), UINT(buf.size()), &br), FR_OK);
            ASSERT_EQ(br, buf.size());
            EXPECT_TRUE(buf == big.substr(first * 512, buf.size()));
        }
    f_close(&f);
}

// The empty prefix and the index-based names make the tests show up as case0 to case3.
INSTANTIATE_TEST_SUITE_P(, fatfs_formats,
                         ::testing::Values(format_case{"-F 12 -s 2", 1024}, format_case{"-F 12 -s 4", 2048},
                                           format_case{"-F 12 -s 8", 4096}, format_case{"-F 16 -s 1", 512}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

using fatfs_names = fat_image_test;

TEST_F(fatfs_names, lookup_ignores_case_and_takes_long_and_short_names)
{
    format("-F 12 -s 2");
    // mmd makes the folders in the listed order, so /Fonts exists before its subfolder.
    mkdir({"/Fonts", "/Fonts/Deeper Folder"});
    put_in("/Fonts", {{"A very long file name, longer than 26 chars.ttf", "long"},
                      {"UPPER.TXT", "upper"},
                      {"lower.txt", "lower"},
                      {"混音台.txt", "chinese"}});
    put("/Fonts/Deeper Folder", "x.png", "deep");
    load();

    // Every path must reach the file, whatever its case, a "0:" drive prefix, backslashes, doubled
    // slashes, the 8.3 alias or non-ASCII characters.
    struct {
        const char *path;
        const char *data;
    } cases[] = {
        {"Fonts/A very long file name, longer than 26 chars.ttf", "long"},
        {"0:/FONTS/a VERY long FILE name, longer than 26 CHARS.TTF", "long"},
        {"/fonts/averyl~1.ttf", "long"}, // the 8.3 alias mtools gave it
        {"fonts\\deeper folder\\X.PNG", "deep"},
        {"//fonts//deeper folder//x.png", "deep"},
        {"fonts/upper.txt", "upper"},
        {"FONTS/LOWER.TXT", "lower"},
        {"fonts/混音台.txt", "chinese"},
    };
    for (auto &c : cases) {
        FRESULT r;
        EXPECT_EQ(read_whole(c.path, &r), c.data) << c.path;
        EXPECT_EQ(r, FR_OK) << c.path;
    }
}

TEST_F(fatfs_names, failures_name_their_cause)
{
    format("-F 12 -s 2");
    mkdir({"/dir"});
    put("/dir", "file.txt", "x");
    load();

    // Opening a folder as a file gives FR_NO_FILE, and ".." is refused as a name. Only drive 0 is
    // accepted. Any mode that writes or creates is turned away as write-protected.
    struct {
        const char *path;
        BYTE mode;
        FRESULT want;
    } cases[] = {
        {"dir/missing.txt", FA_READ, FR_NO_FILE},
        {"missing/file.txt", FA_READ, FR_NO_PATH},
        {"dir/file.txt/more", FA_READ, FR_NO_PATH},
        {"dir", FA_READ, FR_NO_FILE},
        {"", FA_READ, FR_INVALID_NAME},
        {"dir/../dir/file.txt", FA_READ, FR_INVALID_NAME},
        {"1:dir/file.txt", FA_READ, FR_INVALID_DRIVE},
        {"C:dir/file.txt", FA_READ, FR_INVALID_DRIVE},
        {"dir/file.txt", FA_READ | FA_WRITE, FR_WRITE_PROTECTED},
        {"dir/new.txt", FA_CREATE_ALWAYS | FA_WRITE, FR_WRITE_PROTECTED},
        {"dir/file.txt", FA_OPEN_APPEND | FA_WRITE, FR_WRITE_PROTECTED},
    };
    for (auto &c : cases) {
        FIL f;
        EXPECT_EQ(f_open(&f, c.path, c.mode), c.want) << c.path;
        // A failed open leaves an object that every call refuses.
        UINT br = 1;
        char b;
        EXPECT_EQ(f_read(&f, &b, 1, &br), FR_INVALID_OBJECT) << c.path;
        EXPECT_EQ(br, 0u);
    }
    DIR d;
    // A path whose last part is a file is not a folder.
    EXPECT_EQ(f_opendir(&d, "dir/file.txt"), FR_NO_PATH);
    EXPECT_EQ(f_opendir(&d, "nothing"), FR_NO_PATH);
    FILINFO info;
    EXPECT_EQ(f_stat("dir/nothing", &info), FR_NO_FILE);
}

TEST_F(fatfs_names, directory_lists_items_in_order_without_dots_or_deleted_ones)
{
    format("-F 12 -s 2");
    mkdir({"/d", "/d/Sub Dir"});
    // Enough entries to spill the directory over several clusters.
    std::vector<std::string> names;
    // A name such as "item number 10.dat" has 18 characters. That needs two long-name entries plus
    // an 8.3 entry: 40 × 3 = 120 entries, or 3840 bytes. That is more than three 1024-byte
    // clusters.
    for (int i = 0; i < 40; i++) names.push_back("item number " + std::to_string(i) + ".dat");
    std::vector<std::pair<std::string, std::string>> files;
    // Each file holds its own name, so the check on fsize below compares it with strlen(fname).
    for (auto &n : names) files.push_back({n, n});
    put_in("/d", files);
    del("/d/item number 3.dat");
    load();

    std::set<std::string> want(names.begin(), names.end());
    want.erase("item number 3.dat");
    DIR d;
    ASSERT_EQ(f_opendir(&d, "0:d"), FR_OK);
    FILINFO info;
    std::set<std::string> got;
    bool saw_dir = false;
    for (;;) {
        ASSERT_EQ(f_readdir(&d, &info), FR_OK);
        // An empty fname marks the end of the listing.
        if (!info.fname[0]) break;
        // Any directory other than "Sub Dir", such as "." or "..", fails this comparison.
        if (info.fattrib & AM_DIR) {
            EXPECT_STREQ(info.fname, "Sub Dir");
            saw_dir = true;
            continue;
        }
        EXPECT_EQ(info.fsize, std::strlen(info.fname)) << info.fname;
        got.insert(info.fname);
    }
    EXPECT_TRUE(saw_dir);
    EXPECT_EQ(got, want);
    // The end stays the end; a null record starts over.
    ASSERT_EQ(f_readdir(&d, &info), FR_OK);
    EXPECT_EQ(info.fname[0], 0);
    // A null record rewinds the directory. The first entry is then "Sub Dir" again, since it was
    // made before the files.
    ASSERT_EQ(f_readdir(&d, nullptr), FR_OK);
    ASSERT_EQ(f_readdir(&d, &info), FR_OK);
    EXPECT_STREQ(info.fname, "Sub Dir");
    EXPECT_EQ(f_closedir(&d), FR_OK);
    // After f_closedir the same DIR is refused.
    EXPECT_EQ(f_readdir(&d, &info), FR_INVALID_OBJECT);
}

TEST_F(fatfs_names, a_long_name_whose_checksum_fails_is_not_taken)
{
    format("-F 12 -s 2");
    put("", "Long File Name.txt", "data");
    load();
    // mtools gave the file the alias LONGFI~1, the name root_entry matches as raw padded bytes.
    uint8_t *entry = root_entry("LONGFI~1TXT");
    ASSERT_NE(entry, nullptr);
    // Byte 13 of a long-name entry is its checksum of the 8.3 name. Flipping bits in it makes the
    // part disagree with the entry that follows.
    entry[-32 + 13] ^= 0x5A; // the long-name part just before the 8.3 entry
    // Mounts again, so the lookups start from the edited image.
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    FILINFO info;
    EXPECT_EQ(f_stat("Long File Name.txt", &info), FR_NO_FILE);
    ASSERT_EQ(f_stat("longfi~1.txt", &info), FR_OK);
    // With the long name rejected, the entry shows only its short name, in the stored upper case.
    EXPECT_STREQ(info.fname, "LONGFI~1.TXT");
    EXPECT_EQ(info.fsize, 4u);
}

TEST_F(fatfs_names, an_orphan_long_name_is_not_attached_to_the_next_short_entry)
{
    // The root holds the two long-name parts of the file, then its 8.3 entry.
    using slots = std::vector<std::vector<uint8_t>>;
    struct {
        const char *what;
        // The function gets the three sound slots and returns the sequence of entries written at
        // the start of the root.
        slots (*arrange)(const slots &); // from {part 2, part 1, 8.3 entry}
        bool attached;
    } cases[] = {
        {"untouched", [](const slots &s) { return s; }, true},
        {"deleted entry before the 8.3 entry",
         [](const slots &s) {
             slots o = s;
             // Puts a copy of the 8.3 entry between the parts and the real 8.3 entry, then marks
             // the copy deleted with 0xE5 as its first byte.
             o.insert(o.begin() + 2, s[2]);
             o[2][0] = 0xE5;
             return o;
         },
         false},
        {"first part deleted",
         [](const slots &s) {
             slots o = s;
             o[0][0] = 0xE5;
             return o;
         },
         false},
        {"last part missing",
         [](const slots &s) {
             // Keeps part 2 and drops part 1, the part stored next to the 8.3 entry.
             return slots{s[0], s[2]};
         },
         false},
        {"first part missing",
         [](const slots &s) {
             // Keeps part 1 and drops part 2, the part stored first.
             return slots{s[1], s[2]};
         },
         false},
        {"every part's checksum not the 8.3 entry's",
         [](const slots &s) {
             slots o = s;
             // Both parts change in the same way, so they agree with each other but not with the
             // 8.3 entry.
             o[0][13] ^= 0x5A;
             o[1][13] ^= 0x5A;
             return o;
         },
         false},
        {"parts out of order",
         [](const slots &s) {
             return slots{s[1], s[0], s[2]};
         },
         false},
        {"volume label between",
         [](const slots &s) {
             // A volume-label entry: an 11-character name with attribute 0x08 at byte 11.
             std::vector<uint8_t> label(32, 0);
             std::memcpy(label.data(), "LABEL      ", 11);
             label[11] = 0x08;
             return slots{s[0], s[1], label, s[2]};
         },
         false},
    };
    // 22 characters at 13 per long-name entry need two parts.
    const char *name = "A Longer File Name.txt"; // two long-name parts
    format("-F 12 -s 2");
    put("", name, "data");
    load();
    // The 8.3 entry is the first one that is neither a long-name part nor a label.
    uint8_t *b = disk();
    // These are little-endian boot-sector fields: reserved sectors at 14, FAT copies at 16 and
    // sectors per FAT at 22. The root directory follows the FATs, taking 512-byte sectors.
    size_t reserved = b[14] | b[15] << 8, fats = b[16], fat_size = b[22] | b[23] << 8;
    uint8_t *dir = b + (reserved + fats * fat_size) * 512;
    int first = 0;
    while ((dir[32 * first + 11] & 0x3F) == 0x0F || (dir[32 * first + 11] & 0x08)) first++;
    // The low six attribute bits equal to 0x0F mark a long-name part, and bit 0x08 marks a label.
    // The two slots skipped confirm the expected layout of two parts, then the 8.3 entry.
    ASSERT_EQ(first, 2);
    const std::string alias(reinterpret_cast<char *>(dir + 64), 8);
    ASSERT_EQ(alias.substr(0, 7), "ALONGE~");
    slots sound;
    for (int i = 0; i < 3; i++) sound.emplace_back(dir + 32 * i, dir + 32 * i + 32);
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the first eight slots, 256 bytes, so nothing from the previous case remains. A
        // zero first byte ends the directory.
        std::memset(dir, 0, 32 * 8);
        slots s = c.arrange(sound);
        for (size_t i = 0; i < s.size(); i++) std::memcpy(dir + 32 * i, s[i].data(), 32);
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
        FILINFO info;
        EXPECT_EQ(f_stat(name, &info), c.attached ? FR_OK : FR_NO_FILE);
        DIR d;
        ASSERT_EQ(f_opendir(&d, "/"), FR_OK);
        std::vector<std::string> listed;
        while (f_readdir(&d, &info) == FR_OK && info.fname[0]) listed.push_back(info.fname);
        f_closedir(&d);
        // Without the long name, the listing shows the 8-character alias and its extension.
        EXPECT_EQ(listed, std::vector<std::string>{c.attached ? name : alias.substr(0, 8) + ".TXT"});
        // In every arrangement the file stays readable through its alias.
        EXPECT_EQ(read_whole((alias.substr(0, 8) + ".txt").c_str()), "data");
    }
}

TEST_F(fatfs_names, short_names_show_the_case_their_entry_marks)
{
    struct {
        const char *sfn;
        // In byte 12, bit 0x08 marks the base name as lower case and bit 0x10 the extension. 0xE7
        // has both clear.
        uint8_t flags; // the entry's reserved byte
        const char *shown;
    } cases[] = {
        {"ABC     TXT", 0x00, "ABC.TXT"}, {"DEF     TXT", 0x08, "def.TXT"}, {"GHI     TXT", 0x10, "GHI.txt"},
        {"JKL     TXT", 0x18, "jkl.txt"}, {"README     ", 0x08, "readme"},  {"X1_Y    Z9 ", 0x18, "x1_y.z9"},
        {"MNO     TXT", 0xE7, "MNO.TXT"}, // other bits mean nothing here
    };
    format("-F 12 -s 2");
    std::vector<std::pair<std::string, std::string>> files;
    for (auto &c : cases) {
        // Turns the padded 8.3 form into a name for mcopy. "X1_Y    Z9 " becomes "X1_Y.Z9", and
        // "README     " becomes "README" with no dot. Each file holds the name it should show.
        std::string n(c.sfn, 8), e(c.sfn + 8, 3);
        n.erase(n.find_last_not_of(' ') + 1);
        e.erase(e.find_last_not_of(' ') + 1);
        files.push_back({e.empty() ? n : n + "." + e, c.shown});
    }
    put_in("", files);
    load();
    for (auto &c : cases) {
        uint8_t *entry = root_entry(c.sfn);
        ASSERT_NE(entry, nullptr) << c.sfn;
        // The case bytes are patched after load(), so the drive is mounted again below.
        entry[12] = c.flags;
    }
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    // Built from the listing, which maps each shown name to its altname.
    std::map<std::string, std::string> listed; // shown name -> 8.3 name
    DIR d;
    FILINFO info;
    ASSERT_EQ(f_opendir(&d, "/"), FR_OK);
    while (f_readdir(&d, &info) == FR_OK && info.fname[0]) listed[info.fname] = info.altname;
    f_closedir(&d);
    for (auto &c : cases) {
        SCOPED_TRACE(c.shown);
        std::string upper = c.shown;
        for (char &ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        ASSERT_EQ(listed.count(c.shown), 1u);
        EXPECT_EQ(listed[c.shown], upper);
        // A lookup by the upper-case name still reports the case marked in the entry.
        ASSERT_EQ(f_stat(upper.c_str(), &info), FR_OK);
        EXPECT_STREQ(info.fname, c.shown);
        EXPECT_EQ(read_whole(c.shown), c.shown);
    }
    // Equal counts mean no extra entries were listed and no two entries showed the same name.
    EXPECT_EQ(listed.size(), std::size(cases));
}

using fatfs_damage = fat_image_test;

TEST_F(fatfs_damage, broken_chains_and_entries_give_errors_not_wild_reads)
{
    struct {
        const char *what;
        void (*harm)(fat_image_test &t, uint8_t *entry);
        // Each case gives the result expected from f_open and, if the open succeeds, from a
        // 4096-byte read. The cases set the link from cluster 2 to 1, link it to 0xFF0 beyond the
        // volume, or end the chain at cluster 3 after 2048 of the 4096 bytes.
        FRESULT open, read;
    } cases[] = {
        {"chain points at cluster 1", [](fat_image_test &t, uint8_t *) { t.set_fat12(2, 1); }, FR_OK, FR_INT_ERR},
        {"chain points past the volume", [](fat_image_test &t, uint8_t *) { t.set_fat12(2, 0xFF0); }, FR_OK, FR_INT_ERR},
        {"chain ends before the size", [](fat_image_test &t, uint8_t *) { t.set_fat12(3, 0xFFF); }, FR_OK, FR_INT_ERR},
        {"first cluster out of range",
         [](fat_image_test &, uint8_t *e) {
             // Bytes 26 and 27 hold the first cluster. 0x7FFF is far past the volume's clusters,
             // and the open catches it.
             e[26] = 0xFF;
             // The next case sets byte 31, the top byte of the 32-bit size, to 0x40. That turns
             // 0x00001000 into 0x40001000, beyond the 2.5 MB volume.
             e[27] = 0x7F;
         },
         FR_INT_ERR, FR_OK},
        {"size beyond the volume", [](fat_image_test &, uint8_t *e) { e[31] = 0x40; }, FR_INT_ERR, FR_OK},
    };
    format("-F 12 -s 2");
    put("", "file.bin", fat_pattern(4 * 1024, 9)); // clusters 2..5
    load();
    // A copy of the whole drive, restored before each case so only one change applies at a time.
    std::vector<uint8_t> sound(disk(), disk() + resdisk_size());
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(disk(), sound.data(), sound.size());
        uint8_t *entry = root_entry("FILE    BIN");
        ASSERT_NE(entry, nullptr);
        c.harm(*this, entry);
        ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
        FIL f;
        ASSERT_EQ(f_open(&f, "file.bin", FA_READ), c.open);
        // Cases that fail at open have no read to check.
        if (c.open != FR_OK) continue;
        std::string buf(4 * 1024, '\0');
        UINT br;
        EXPECT_EQ(f_read(&f, buf.data(), UINT(buf.size()), &br), c.read);
    }
}

TEST_F(fatfs_damage, a_directory_chain_that_loops_ends_the_listing)
{
    format("-F 12 -s 2");
    mkdir({"/d"});
    put("/d", "a.txt", "a");
    load();
    // The directory's only cluster is 2; make it point at itself.
    set_fat12(2, 2);
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    FIL f;
    EXPECT_EQ(f_open(&f, "d/missing.txt", FA_READ), FR_NO_FILE);
    EXPECT_EQ(read_whole("d/a.txt"), "a");
}

TEST_F(fatfs_damage, volumes_it_cannot_read_are_refused)
{
    struct {
        const char *what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"no boot signature", 510, 0},
        {"1024-byte sectors", 12, 4},
        {"no sectors per cluster", 13, 0},
        {"three sectors per cluster", 13, 3},
        {"no FAT copies", 16, 0},
        {"no root directory", 17, 0},
        {"no FAT", 22, 0},
    };
    format("-F 12 -s 2");
    load();
    std::vector<uint8_t> sound(disk(), disk() + resdisk_size());
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(disk(), sound.data(), sound.size());
        disk()[c.offset] = c.value;
        // The root-entry count and sectors-per-FAT fields are 16 bits wide, so the high byte is
        // cleared too. Otherwise the value the format chose could remain non-zero.
        if (c.offset == 17) disk()[18] = 0;
        if (c.offset == 22) disk()[23] = 0;
        EXPECT_EQ(f_mount(&fs, "0:", 1), FR_NO_FILESYSTEM);
        FIL f;
        // An open after the failed mount reports the same cause.
        EXPECT_EQ(f_open(&f, "x", FA_READ), FR_NO_FILESYSTEM);
    }
}

TEST_F(fatfs_damage, objects_of_an_earlier_mount_are_refused)
{
    format("-F 12 -s 2");
    put("", "a.txt", "abc");
    load();
    FIL f;
    ASSERT_EQ(f_open(&f, "a.txt", FA_READ), FR_OK);
    // Mounting the same FATFS again makes objects opened before it stale, for both read and close.
    ASSERT_EQ(f_mount(&fs, "0:", 1), FR_OK);
    char b[3];
    UINT br;
    EXPECT_EQ(f_read(&f, b, 3, &br), FR_INVALID_OBJECT);
    EXPECT_EQ(f_close(&f), FR_INVALID_OBJECT);
    ASSERT_EQ(f_mount(nullptr, "0:", 0), FR_OK);
    // After unmounting, an open finds no work area.
    EXPECT_EQ(f_open(&f, "a.txt", FA_READ), FR_NOT_ENABLED);
}

TEST_F(fatfs_damage, seeking_past_the_end_stops_at_the_end)
{
    format("-F 12 -s 2");
    put("", "a.txt", "abcdef");
    load();
    FIL f;
    ASSERT_EQ(f_open(&f, "a.txt", FA_READ), FR_OK);
    // A seek past the 6-byte file stops at 6. br starts at 9 so the read at the end is seen to set
    // it to 0.
    EXPECT_EQ(f_lseek(&f, 100), FR_OK);
    EXPECT_EQ(f_tell(&f), 6u);
    UINT br = 9;
    char b[4];
    EXPECT_EQ(f_read(&f, b, 4, &br), FR_OK);
    EXPECT_EQ(br, 0u);
}

} // namespace
