// The resource disk built into the program: its layout, checked by the real
// FAT tools, every file read back, the pictures, the font and the paths.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "diskio.h"
#include "ff.h"
#include "plat_file.h"
#include "resdisk.h"
#include "resdisk_data.h"
#include "resdisk_lvgl.h"
#include "test_fatfs_image.h"

namespace {

// Runs a shell command and returns everything it wrote to stdout, or an empty string if popen
// fails. The exit status is dropped, so callers append "echo rc=$?" when they need it.
std::string run_output(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Assembles n little-endian bytes, starting from the last one: {0x55, 0xAA} with n = 2 gives
// 0xAA55.
uint32_t le(const uint8_t *p, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
    return v;
}

class resdisk_test : public ::testing::Test {
public:
    // Every test mounts the built-in disk first, and a failed mount stops the test.
    void SetUp() override { ASSERT_EQ(resdisk_mount(), 0); }

    // The image as a file, and its partition alone.
    plat_tempdir tmp;
    // Writes the whole in-memory image to a temp file on each call so external FAT tools can read
    // it.
    std::string image_file()
    {
        std::string path = tmp.file("disk.img");
        plat_write_all(path, std::string(reinterpret_cast<char *>(resdisk_base()), resdisk_size()));
        return path;
    }
};

TEST_F(resdisk_test, partition_table_and_boot_sector_hold_the_fixed_layout)
{
    // 4194304 bytes are 8192 sectors of 512, the same count disk_ioctl reports further down.
    ASSERT_EQ(resdisk_size(), 4194304u);
    const uint8_t *d = resdisk_base();
    ASSERT_NE(d, nullptr);
    // Each row gives a byte offset, a width in bytes and the little-endian value expected there.
    // The first block lies in the partition table of sector 0, the second in the boot sector at
    // byte 512.
    struct {
        size_t offset;
        int size;
        uint32_t value;
    } fields[] = {
        // partition entry 1
        {446, 1, 0x00},
        {447, 3, 0x000200},
        {450, 1, 0x01},
        {451, 3, 0x3F1007},
        {454, 4, 1},
        {458, 4, 8191},
        {462, 4, 0},
        {478, 4, 0},
        {494, 4, 0},
        {510, 2, 0xAA55},
        // boot sector
        {512 + 0, 3, 0x903CEB},
        {512 + 11, 2, 512},
        {512 + 13, 1, 2},
        {512 + 14, 2, 1},
        {512 + 16, 1, 2},
        {512 + 17, 2, 512},
        {512 + 19, 2, 8191},
        {512 + 21, 1, 0xF8},
        {512 + 22, 2, 12},
        {512 + 24, 2, 16},
        {512 + 26, 2, 8},
        {512 + 28, 4, 1},
        {512 + 32, 4, 0},
        {512 + 36, 1, 0x80},
        {512 + 37, 1, 0},
        {512 + 38, 1, 0x29},
        {512 + 510, 2, 0xAA55},
    };
    for (auto &f : fields) EXPECT_EQ(le(d + f.offset, f.size), f.value) << "offset " << f.offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d) + 512 + 3, 8), "MSDOS5.0");
    // These 11 blank bytes at 512 + 43 form the empty label that the fsck test swaps out.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d) + 512 + 43, 11), std::string(11, ' '));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d) + 512 + 54, 8), "FAT12   ");
    // Both FAT copies agree and start with the media byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(d) + 2 * 512, 12 * 512),
              std::string(reinterpret_cast<const char *>(d) + 14 * 512, 12 * 512));
    // The first FAT copy starts at sector 2 and the second 12 sectors later, at 14, and the two
    // must be byte for byte equal. Read as three little-endian bytes, the start gives 0xFFFFF8,
    // with the media byte 0xF8 lowest.
    EXPECT_EQ(le(d + 2 * 512, 3), 0xFFFFF8u);
}

TEST_F(resdisk_test, fsck_finds_the_volume_sound)
{
    std::string disk = image_file();
    std::string part = tmp.file("part.img");
    std::string all = plat_read_all(disk);
    // fsck.fat takes an all-blank label for a damaged one; "NO NAME" is its
    // way of writing "no label". Everything else is checked as it is.
    std::string p = all.substr(512);
    p.replace(43, 11, "NO NAME    ");
    plat_write_all(part, p);
    // -n makes fsck.fat only check. The echoed rc= carries its exit status into the captured text,
    // since run_output discards it.
    std::string out = run_output(fat_env + "fsck.fat -n -v " + part + " 2>&1; echo rc=$?");
    EXPECT_NE(out.find("rc=0"), std::string::npos) << out;
}

// mtools copies the whole tree out; every file equals what the reader gives,
// and the reader's own listing names the same files.
TEST_F(resdisk_test, every_file_reads_back_as_mtools_reads_it)
{
    std::string disk = image_file();
    std::filesystem::path out = tmp.path / "out";
    std::filesystem::create_directory(out);
    // "@@512" makes mtools start reading at the partition's first byte, and -s copies
    // subdirectories too.
    std::string cmd = fat_env + "mcopy -s -n -i " + disk + "@@512 '::*' " + out.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::set<std::string> mtools_files;
    for (auto &e : std::filesystem::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        std::string path = std::filesystem::relative(e.path(), out).string();
        mtools_files.insert(path);
        // Each exported file must equal what the FAT reader returns for the same path on drive 0.
        EXPECT_TRUE(fat_file("0:" + path) == plat_read_all(e.path().string())) << path;
    }
    ASSERT_GT(mtools_files.size(), 50u); // the pictures and the font: not an empty copy

    // The reader's walk of the tree, with the names mtools shows.
    std::set<std::string> ours;
    std::vector<std::string> dirs = {""};
    static FILINFO info;
    // Depth-first walk using an explicit stack: each directory found is pushed and listed later,
    // and files are recorded by their path from the root, the same form the mtools export
    // produces.
    while (!dirs.empty()) {
        std::string dir = dirs.back();
        dirs.pop_back();
        DIR d;
        ASSERT_EQ(f_opendir(&d, ("0:/" + dir).c_str()), FR_OK) << dir;
        // An empty fname ends a directory's listing, and so does any read error.
        while (f_readdir(&d, &info) == FR_OK && info.fname[0]) {
            std::string p = dir.empty() ? info.fname : dir + "/" + info.fname;
            if (info.fattrib & AM_DIR)
                dirs.push_back(p);
            else
                ours.insert(p);
        }
        f_closedir(&d);
    }
    EXPECT_EQ(ours, mtools_files);
}

TEST_F(resdisk_test, pictures_are_rgba_pngs_of_their_size)
{
    struct {
        const char *path;
        uint32_t w, h;
    } pictures[] = {
        {"res/assets/arrow/img_arrow_down.png", 54, 100},
        {"res/assets/arrow/img_arrow_up.png", 54, 100},
        {"res/common/img_back.png", 36, 26},
        {"res/common/img_fullscreen.png", 40, 40},
        {"res/common/img_offline.png", 58, 40},
        {"res/common/img_online.png", 58, 40},
        {"res/common/img_slider_normal.png", 48, 64},
        {"res/common/img_slider_small.png", 32, 42},
        {"res/common/img_slider_smallest.png", 20, 26},
        {"res/common/img_edit.png", 32, 32},
        {"res/common/img_prev_page.png", 32, 32},
        {"res/common/img_close.png", 32, 32},
        {"res/common/img_next_page.png", 32, 32},
        {"res/common/img_switch.png", 20, 20},
        {"res/common/img_phase_negative.png", 24, 24},
        {"res/common/img_phase_positive.png", 24, 24},
        {"res/common/img_arrow_right.png", 48, 42},
        {"res/common/img_arrow_right_disable.png", 48, 42},
        {"res/media/img_disc_body.png", 240, 240},
        {"res/media/img_disc_mask.png", 234, 234},
        {"res/media/img_disc_tonearm.png", 102, 200},
        {"res/media/img_usb_music.png", 32, 32},
        {"res/media/img_usb_music_small.png", 18, 18},
        {"res/media/img_record_small.png", 18, 18},
        {"res/media/png_icon_leave_folder.png", 52, 52},
        {"res/media/png_icon_pagedown.png", 52, 52},
        {"res/media/png_icon_pageup.png", 52, 52},
        {"res/media/png_icon_refresh.png", 52, 52},
        {"res/media/png_icon_next_song.png", 120, 120},
        {"res/media/png_icon_pause.png", 120, 120},
        {"res/media/png_icon_play.png", 120, 120},
        {"res/media/png_icon_prev_song.png", 120, 120},
        {"res/media/png_icon_repeat_all.png", 78, 66},
        {"res/media/png_icon_repeat_one.png", 78, 66},
        {"res/media/img_bluetooth.png", 192, 192},
        {"res/media/img_coaxial.png", 192, 192},
        {"res/media/img_optical.png", 192, 192},
        {"res/png_icon_back.png", 160, 64},
        {"res/png_pc_conn.png", 116, 116},
        {"res/setting/png_icon_copy.png", 32, 32},
        {"res/setting/png_icon_group.png", 32, 32},
        {"res/setting/png_icon_lang.png", 32, 32},
        {"res/setting/png_icon_mode.png", 32, 32},
        {"res/setting/png_icon_record.png", 32, 32},
        {"res/setting/png_icon_setting.png", 32, 32},
        {"res/setting/png_icon_monitor.png", 32, 32},
        {"res/setting/png_icon_network.png", 32, 32},
        {"res/setting/png_icon_lock_scene_key.png", 32, 32},
        {"res/setting/png_icon_paste.png", 32, 32},
        {"res/setting/png_icon_ok.png", 48, 48},
        {"res/setting/png_icon_wifi_conn.png", 32, 27},
        {"res/setting/png_icon_wifi_disconn.png", 32, 29},
    };
    for (auto &p : pictures) {
        std::string png = fat_file(res_path(p.path));
        // 26 bytes cover the signature, the IHDR chunk header and the fields up to the colour type
        // at byte 25, the last one read below.
        ASSERT_GE(png.size(), 26u) << p.path;
        auto *b = reinterpret_cast<const uint8_t *>(png.data());
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << p.path;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << p.path;
        // PNG stores width and height big-endian, unlike the FAT fields, in bytes 16..19 and
        // 20..23.
        uint32_t w = uint32_t(b[16]) << 24 | b[17] << 16 | b[18] << 8 | b[19];
        uint32_t h = uint32_t(b[20]) << 24 | b[21] << 16 | b[22] << 8 | b[23];
        EXPECT_EQ(w, p.w) << p.path;
        EXPECT_EQ(h, p.h) << p.path;
        EXPECT_EQ(b[24], 8) << p.path << ": bit depth";
        // Bit depth 8 with colour type 6 means 8 bits per channel with alpha.
        EXPECT_EQ(b[25], 6) << p.path << ": colour type RGBA";
    }

    // Only the two named ones are plain 8.3 names; the others carry long names.
    FILINFO info;
    ASSERT_EQ(f_stat("0:res/common/img_back.png", &info), FR_OK);
    // A file without a long name reports its short name in upper case, whatever case res_path was
    // given.
    EXPECT_STREQ(info.fname, "IMG_BACK.PNG");
    ASSERT_EQ(f_stat("0:res/common/img_edit.png", &info), FR_OK);
    EXPECT_STREQ(info.fname, "IMG_EDIT.PNG");
    ASSERT_EQ(f_stat("0:res/common/img_close.png", &info), FR_OK);
    EXPECT_STREQ(info.fname, "img_close.png");
}

TEST_F(resdisk_test, block_device_checks_its_ranges)
{
    // Two sectors, the largest count any case reads.
    static uint8_t buf[2 * 512];
    // Sectors run 0..8191, and a request must end within them: 8190 + 2 passes, 8191 + 2 fails.
    // 0xFFFFFFFF + 2 would wrap to 1 in 32-bit arithmetic and must still be refused. Drive 1 does
    // not exist.
    struct {
        BYTE drive;
        LBA_t sector;
        UINT count;
        DRESULT want;
    } cases[] = {
        {0, 0, 1, RES_OK},        {0, 8191, 1, RES_OK},           {0, 8190, 2, RES_OK},  {0, 8192, 1, RES_PARERR},
        {0, 8191, 2, RES_PARERR}, {0, 0xFFFFFFFF, 2, RES_PARERR}, {1, 0, 1, RES_PARERR},
    };
    for (auto &c : cases) {
        EXPECT_EQ(disk_read(c.drive, buf, c.sector, c.count), c.want) << c.sector << "+" << c.count;
        if (c.want == RES_OK) {
            // On success the buffer must equal the image from sector * 512 for count whole
            // sectors.
            EXPECT_EQ(std::memcmp(buf, resdisk_base() + size_t(c.sector) * 512, c.count * 512), 0);
        }
        // Writing back what was read changes nothing but takes the same checks.
        EXPECT_EQ(disk_write(c.drive, buf, c.sector, c.count), c.want);
    }
    DWORD count = 0;
    WORD size = 0;
    DWORD block = 0;
    EXPECT_EQ(disk_ioctl(0, CTRL_SYNC, nullptr), RES_OK);
    EXPECT_EQ(disk_ioctl(0, GET_SECTOR_COUNT, &count), RES_OK);
    EXPECT_EQ(count, 8192u);
    EXPECT_EQ(disk_ioctl(0, GET_SECTOR_SIZE, &size), RES_OK);
    EXPECT_EQ(size, 512u);
    EXPECT_EQ(disk_ioctl(0, GET_BLOCK_SIZE, &block), RES_OK);
    EXPECT_EQ(block, 1u);
    // An unhandled command number is refused, as is any command for drive 1.
    EXPECT_EQ(disk_ioctl(0, 4, &block), RES_PARERR);
    EXPECT_EQ(disk_ioctl(1, GET_SECTOR_COUNT, &count), RES_PARERR);
    // 0 means ready, and drive 1 reports STA_NOINIT.
    EXPECT_EQ(disk_initialize(0), 0);
    EXPECT_EQ(disk_initialize(1), STA_NOINIT);
    EXPECT_EQ(disk_status(0), 0);
}

TEST_F(resdisk_test, paths_share_one_buffer_and_find_the_font)
{
    // res_path prefixes "0:" and writes into one shared buffer. Each call therefore overwrites the
    // text an earlier pointer shows, and a caller must copy a path before calling again.
    const char *first = res_path("res/common/img_edit.png");
    EXPECT_STREQ(first, "0:res/common/img_edit.png");
    const char *second = res_path("res/media/png_icon_play.png");
    EXPECT_STREQ(first, "0:res/media/png_icon_play.png");
    EXPECT_EQ(first, second);

    // res_font_path returns that same shared buffer.
    const char *font = res_font_path();
    EXPECT_EQ(font, first);
    std::string name = font;
    // rfind from position 0 tests only for the prefix.
    ASSERT_EQ(name.rfind("0:font/", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".ttf");
    // More than 10000 bytes rules out an empty or nearly empty font file.
    EXPECT_GT(fat_file(name).size(), 10000u);
}

// Printable ASCII and every character the program's texts use have a glyph.
TEST_F(resdisk_test, font_covers_every_text_of_the_program)
{
    // The tool's charset command prints one hex code point per line for the characters found in
    // the app's .cpp and .h files.
    std::string codes = run_output(std::string(UI_SYSTEM_PYTHON) + " " + UI_RESDISK_TOOL + " charset $(find " + UI_APP_DIR +
                                   " -name '*.cpp' -o -name '*.h')");
    std::set<unsigned long> chars;
    std::istringstream in(codes);
    for (std::string line; std::getline(in, line);) chars.insert(std::stoul(line, nullptr, 16));
    // Requiring all of 0x20..0x7E means a tool that printed nothing fails here instead of passing
    // the glyph loop with no characters.
    for (unsigned long c = 0x20; c < 0x7F; c++) ASSERT_TRUE(chars.count(c)) << "the character set lacks ASCII " << c;

    size_t size = 0;
    uint8_t *data = plat_file_load(res_font_path(), &size);
    ASSERT_NE(data, nullptr);
    FT_Library lib;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    // FreeType reads the face straight from data, so data is freed only after FT_Done_Face.
    ASSERT_EQ(FT_New_Memory_Face(lib, data, FT_Long(size), 0, &face), 0);
    // A pixel size is set so that FT_LOAD_RENDER can produce bitmaps.
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 20), 0);
    for (unsigned long c : chars) {
        // Index 0 means the font has no glyph for c.
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        EXPECT_NE(glyph, 0u) << "no glyph for U+" << std::hex << c;
        if (glyph) {
            EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_RENDER), 0) << std::hex << c;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    std::free(data);
}

// Users' names may use any letter of these blocks: the disk's font has every
// one of them that the source font has.
TEST_F(resdisk_test, font_covers_the_scripts_of_users_names)
{
    static const struct {
        const char *block;
        unsigned long first, last;
    } blocks[] = {
        {"ASCII", 0x20, 0x7E},
        {"Latin-1 Supplement, Latin Extended-A and -B", 0xA0, 0x24F},
        {"Greek", 0x370, 0x3FF},
        {"Cyrillic", 0x400, 0x4FF},
        {"General Punctuation", 0x2000, 0x206F},
        {"CJK Symbols and Punctuation", 0x3000, 0x303F},
        {"CJK Unified Ideographs", 0x4E00, 0x9FFF},
        {"Halfwidth and Fullwidth Forms", 0xFF00, 0xFFEF},
    };
    size_t size = 0;
    uint8_t *data = plat_file_load(res_font_path(), &size);
    ASSERT_NE(data, nullptr);
    FT_Library lib;
    FT_Face disk, source;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Memory_Face(lib, data, FT_Long(size), 0, &disk), 0);
    // The disk's font is compared with this source font, opened from its host path.
    ASSERT_EQ(FT_New_Face(lib, UI_FONT_SOURCE, 0, &source), 0);
    for (auto &b : blocks) {
        // held counts the code points the source font has in the block, and lost counts those of
        // them the disk font lacks.
        size_t held = 0, lost = 0;
        unsigned long first_lost = 0;
        for (unsigned long c = b.first; c <= b.last; c++) {
            if (!FT_Get_Char_Index(source, c)) continue;
            held++;
            if (FT_Get_Char_Index(disk, c)) continue;
            // lost++ yields 0 only the first time, so first_lost keeps the lowest missing code
            // point.
            if (!lost++) first_lost = c;
        }
        // Requiring held > 0 stops a block the source never covers from passing with nothing
        // checked.
        EXPECT_GT(held, 0u) << b.block;
        EXPECT_EQ(lost, 0u) << b.block << ": " << lost << " of " << held << " missing, the first U+" << std::hex << first_lost;
    }
    FT_Done_Face(source);
    FT_Done_Face(disk);
    FT_Done_FreeType(lib);
    std::free(data);
}

// The character set comes from what string literals hold, in every spelling.
TEST(resdisk_charset, string_literals_in_every_spelling_count_and_nothing_else)
{
    plat_tempdir tmp;
    std::string src = tmp.file("texts.cpp");
    // Comments must contribute nothing. The literals come in plain, u8, escaped and raw forms, and
    // neither digit separators nor an escaped quote in a char literal may open a string.
    plat_write_all(src, "// 注释 comments do not count\n"
                        "/* 块 nor block comments */\n"
                        "const char *a = \"频道\";\n"
                        "const char *b = u8\"静音 \\\"引号\\\" 后\";\n"
                        "const char *c = \"\\u589e\\U00005f3a\";\n"
                        "const char *d = \"\\xe2\\x88\\x9e\";\n"
                        "const char *e = R\"x(原始\"字)x\";\n"
                        "int f = 1'000'000; char g = '\\'';\n"
                        "const char *h = \"°\";\n"
                        "const char *ok = \"\\xEF\\x80\\x8C\";  // a toolkit symbol\n");
    std::string out = run_output(std::string(UI_SYSTEM_PYTHON) + " " + UI_RESDISK_TOOL + " charset " + src);
    std::set<unsigned long> got;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (std::stoul(line, nullptr, 16) >= 0x80) got.insert(std::stoul(line, nullptr, 16));
    std::set<unsigned long> want = {0x9891, 0x9053, 0x9759, 0x97F3, 0x5F15, 0x53F7, 0x540E,
                                    0x589E, 0x5F3A, 0x221E, 0x539F, 0x59CB, 0x5B57, 0xB0};
    EXPECT_EQ(got, want);
}

TEST(resdisk_logo, built_in_logo_takes_its_size_from_its_png)
{
    // data must point at the embedded bytes themselves, not a copy, and the width and height come
    // from the PNG's own header.
    res_init_builtin_images();
    EXPECT_EQ(res_logo_img.data, res_logo_png_begin);
    EXPECT_EQ(res_logo_img.data_size, uint32_t(res_logo_png_end - res_logo_png_begin));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(res_logo_img.data), 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(res_logo_img.header.w, 140u);
    EXPECT_EQ(res_logo_img.header.h, 36u);
    EXPECT_EQ(res_logo_img.header.cf, LV_IMG_CF_RAW_ALPHA);
}

} // namespace
