// The stdio-like file layer over the FAT reader.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat_file.h"
#include "test_fatfs_image.h"

namespace {

class plat_file_test : public fat_image_test {
public:
    std::string hundred = fat_pattern(100, 7);

    void SetUp() override
    {
        fat_image_test::SetUp();
        format("-F 12 -s 2");
        mkdir({"/font", "/font/sub.ttf"});
        put_in("/font", {{"readme", "no dot"}, {"notes.txt", "text"}, {"The Font.TTF", "font"}, {"second.ttf", "second"}});
        put("", "hundred.bin", hundred);
        load();
    }
};

// Every mode must come out as the table says: only "r" and "rb" open, since writing needs a
// writable disk and the rest are not modes.
TEST_F(plat_file_test, modes_open_for_reading_only)
{
    struct {
        const char *mode;
        bool opens;
    } cases[] = {
        {"r", true},
        {"rb", true},
        // Writing needs a writable disk.
        {"w", false},
        {"wb", false},
        {"a", false},
        {"r+", false},
        {"rb+", false},
        // Not a mode at all.
        {"x", false},
        {"", false},
        {"R", false},
    };
    for (auto &c : cases) {
        // Each case opens the file afresh from the fixture volume.
        plat_file_t *f = plat_file_open("hundred.bin", c.mode);
        EXPECT_EQ(f != nullptr, c.opens) << '"' << c.mode << '"';
        // Close is called even when open failed, so plat_file_close must accept nullptr.
        plat_file_close(f);
    }
    EXPECT_EQ(plat_file_open("missing.bin", "r"), nullptr);
    EXPECT_EQ(plat_file_open(nullptr, "r"), nullptr);
}

TEST_F(plat_file_test, drive_prefix_names_the_same_file)
{
    // All four spellings must reach the same file: the "0:" drive prefix and a leading slash are
    // optional, and letter case in the name does not matter.
    for (const char *path : {"hundred.bin", "0:hundred.bin", "0:/hundred.bin", "/HUNDRED.BIN"}) {
        plat_file_t *f = plat_file_open(path, "rb");
        ASSERT_NE(f, nullptr) << path;
        std::string buf(100, '\0');
        EXPECT_EQ(plat_file_read(buf.data(), 1, 100, f), 100u) << path;
        EXPECT_EQ(buf, hundred) << path;
        plat_file_close(f);
    }
}

// Reads count whole items the way fread does, while the position moves over every byte consumed.
// For {0, 30, 4}, 120 bytes are asked and 100 exist, so 3 items of 30 are counted and tell still
// ends at 100, with the last 10 bytes used up.
TEST_F(plat_file_test, read_counts_whole_items)
{
    struct {
        long start;
        size_t size, n, items;
        long end;
    } cases[] = {
        {0, 30, 4, 3, 100}, // the last item is cut short
        {0, 1, 100, 100, 100}, {0, 100, 1, 1, 100},          {0, 101, 1, 0, 100},
        {90, 4, 5, 2, 100},    {100, 1, 10, 0, 100},         {10, 0, 5, 0, 10}, // item size 0 reads nothing
        {10, 5, 0, 0, 10},     {0, SIZE_MAX / 2, 4, 0, 100},                    // size * n does not fit
    };
    for (auto &c : cases) {
        plat_file_t *f = plat_file_open("hundred.bin", "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(plat_file_seek(f, c.start, 0), c.start);
        std::string buf(120, '\0');
        EXPECT_EQ(plat_file_read(buf.data(), c.size, c.n, f), c.items) << c.size << " x " << c.n;
        EXPECT_EQ(plat_file_tell(f), c.end) << c.size << " x " << c.n;
        // The bytes from start to end must equal the file, including the tail of an item that was
        // cut short.
        EXPECT_EQ(buf.substr(0, size_t(c.end - c.start)), hundred.substr(size_t(c.start), size_t(c.end - c.start)));
        plat_file_close(f);
    }
}

// whence 0 counts from the start, 1 from the current position and 2 from the end. The result is
// the new position or -1. For example, {0, -10, 2} gives 100 - 10 = 90.
TEST_F(plat_file_test, seek_from_start_current_and_end)
{
    struct {
        long first;
        long offset;
        int whence;
        long result;
    } cases[] = {
        {0, -10, 2, 90},  {0, 0, 2, 100},  {0, 30, 0, 30},
        {40, 5, 1, 45},   {40, -40, 1, 0}, {40, 500, 0, 100}, // no further than the end of a read-only file
        {40, -1, 0, -1},                                      // before the start: refused, position kept
        {40, -41, 1, -1}, {40, 7, 3, 40},                     // unknown whence only reports
    };
    for (auto &c : cases) {
        plat_file_t *f = plat_file_open("hundred.bin", "r");
        ASSERT_NE(f, nullptr);
        plat_file_seek(f, c.first, 0);
        EXPECT_EQ(plat_file_seek(f, c.offset, c.whence), c.result) << c.offset << " from " << c.whence;
        // On a refused seek the position must stay where the first seek put it.
        long at = c.result < 0 ? c.first : c.result;
        EXPECT_EQ(plat_file_tell(f), at);
        char b = 0;
        // At 100 no byte is left to read, so the content check is skipped.
        if (at < 100) {
            EXPECT_EQ(plat_file_read(&b, 1, 1, f), 1u);
            EXPECT_EQ(b, hundred[size_t(at)]);
        }
        plat_file_close(f);
    }
}

// Extensions match whatever their case, and a directory named like a match is passed over. The
// output keeps the directory as written ("font" or "0:font") and adds one slash unless the
// directory already ends in one. "The Font.TTF" wins over "second.ttf" because it was written
// first.
TEST_F(plat_file_test, find_by_ext_takes_the_first_matching_file)
{
    struct {
        const char *dir, *ext;
        size_t room;
        const char *want;
    } cases[] = {
        {"0:font", ".ttf", 64, "0:font/The Font.TTF"}, // skips sub.ttf, a folder
        {"0:font", ".TTF", 64, "0:font/The Font.TTF"},
        {"0:font/", ".ttf", 64, "0:font/The Font.TTF"},
        {"font", ".txt", 64, "font/notes.txt"},
        {"0:font", ".png", 64, ""},
        {"0:nowhere", ".ttf", 64, ""},
        {"0:font", ".ttf", 19, ""}, // one byte short of the path and its NUL
        {"0:font", ".ttf", 20, "0:font/The Font.TTF"},
    };
    for (auto &c : cases) {
        // out starts filled with 'X', so a result missing its terminating NUL would show in the
        // comparison.
        std::string out(c.room, 'X');
        size_t n = plat_file_find_by_ext(c.dir, c.ext, out.data(), c.room);
        // The return is the length of the written path. When nothing matched or room was short, it
        // is 0 and out holds an empty string.
        EXPECT_EQ(n, std::strlen(c.want)) << c.dir << " " << c.ext << " " << c.room;
        EXPECT_STREQ(out.c_str(), c.want) << c.dir << " " << c.ext << " " << c.room;
    }
}

TEST_F(plat_file_test, font_hooks_give_the_bytes)
{
    size_t n = 0;
    // The caller frees the buffer with std::free, and its length comes back in n.
    uint8_t *all = plat_file_load("0:hundred.bin", &n);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(all), n), hundred);
    std::free(all);
    EXPECT_EQ(plat_file_load("0:missing", &n), nullptr);

    plat_file_t *f = plat_file_open("hundred.bin", "r");
    ASSERT_NE(f, nullptr);
    unsigned char buf[20];
    // With a nonzero count, the result is the number of bytes copied from offset: 95 + 20 runs
    // past 100, so the result is 5. With count 0, nothing is copied and the result is 0 for
    // offsets up to 100 and 1 beyond.
    struct {
        unsigned long offset, count, result;
        size_t from;
    } cases[] = {
        {95, 20, 5, 95}, {10, 20, 20, 10}, {0, 0, 0, 0}, {100, 0, 0, 0}, {101, 0, 1, 0}, {101, 5, 0, 0},
    };
    for (auto &c : cases) {
        EXPECT_EQ(plat_file_stream_read(f, c.offset, buf, c.count), c.result) << c.offset << " " << c.count;
        // Content is compared only when bytes were copied.
        if (c.count && c.result) {
            EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), c.result), hundred.substr(c.from, c.result));
        }
    }
    plat_file_close(f);
}

} // namespace
