// The toolkit reaches the resource disk through drive letter '0'.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lvgl.h"
#include "plat_file.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "test_fatfs_image.h"

namespace {

class resdisk_lvfs : public ::testing::Test {
public:
    // The disk is mounted before the toolkit driver for drive '0' is registered.
    void SetUp() override
    {
        ASSERT_EQ(resdisk_mount(), 0);
        resdisk_lvfs_init();
    }
};

TEST_F(resdisk_lvfs, pictures_read_in_chunks_and_after_seeks)
{
    const char *path = res_path("res/media/img_disc_body.png");
    std::string want = fat_file(path);
    ASSERT_GT(want.size(), 1000u);

    lv_fs_file_t f;
    ASSERT_EQ(lv_fs_open(&f, path, LV_FS_MODE_RD), LV_FS_RES_OK);
    std::string got;
    char buf[333];
    uint32_t br;
    // Reads 333 bytes at a time until a read returns fewer. A file whose size is a multiple of 333
    // ends with a read of 0.
    do {
        ASSERT_EQ(lv_fs_read(&f, buf, sizeof buf, &br), LV_FS_RES_OK);
        got.append(buf, br);
    } while (br == sizeof buf);
    EXPECT_EQ(got, want);

    // Traced: SET 100 and a read leave 108, and CUR +50 gives 158. After the next read at 166, CUR
    // -20 gives 146. Negative offsets travel as wrapped uint32_t values.
    struct {
        uint32_t pos;
        lv_fs_whence_t whence;
        uint32_t at;
    } seeks[] = {
        {100, LV_FS_SEEK_SET, 100},
        {50, LV_FS_SEEK_CUR, 158}, // each read moves on by 8
        {uint32_t(-20), LV_FS_SEEK_CUR, 146},
        {uint32_t(-16), LV_FS_SEEK_END, uint32_t(want.size() - 16)},
    };
    for (auto &s : seeks) {
        ASSERT_EQ(lv_fs_seek(&f, s.pos, s.whence), LV_FS_RES_OK);
        uint32_t at = 0;
        ASSERT_EQ(lv_fs_tell(&f, &at), LV_FS_RES_OK);
        EXPECT_EQ(at, s.at);
        ASSERT_EQ(lv_fs_read(&f, buf, 8, &br), LV_FS_RES_OK);
        EXPECT_EQ(std::string(buf, br), want.substr(s.at, 8));
    }
    // Beyond the end of a read-only file is the end.
    EXPECT_EQ(lv_fs_seek(&f, 0xFFFFFFFFu, LV_FS_SEEK_SET), LV_FS_RES_OK);
    // The seek clamps to the file size, and a read there succeeds with 0 bytes.
    uint32_t at = 0;
    EXPECT_EQ(lv_fs_tell(&f, &at), LV_FS_RES_OK);
    EXPECT_EQ(at, want.size());
    EXPECT_EQ(lv_fs_read(&f, buf, 8, &br), LV_FS_RES_OK);
    EXPECT_EQ(br, 0u);
    EXPECT_EQ(lv_fs_close(&f), LV_FS_RES_OK);
}

TEST_F(resdisk_lvfs, missing_files_and_writing_are_refused)
{
    lv_fs_file_t f;
    EXPECT_NE(lv_fs_open(&f, "0:res/common/nothing.png", LV_FS_MODE_RD), LV_FS_RES_OK);
    // Write mode is refused even when read is asked for as well.
    EXPECT_NE(lv_fs_open(&f, "0:res/common/img_edit.png", LV_FS_MODE_WR), LV_FS_RES_OK);
    EXPECT_NE(lv_fs_open(&f, "0:res/common/img_edit.png", lv_fs_mode_t(LV_FS_MODE_WR | LV_FS_MODE_RD)), LV_FS_RES_OK);
    lv_fs_dir_t d;
    EXPECT_NE(lv_fs_dir_open(&d, "0:nowhere"), LV_FS_RES_OK);
}

TEST_F(resdisk_lvfs, listing_marks_directories_with_a_slash)
{
    lv_fs_dir_t d;
    ASSERT_EQ(lv_fs_dir_open(&d, "0:res"), LV_FS_RES_OK);
    std::set<std::string> names;
    char fn[256];
    for (;;) {
        ASSERT_EQ(lv_fs_dir_read(&d, fn), LV_FS_RES_OK);
        // An empty name ends the listing.
        if (!fn[0]) break;
        names.insert(fn);
    }
    EXPECT_EQ(lv_fs_dir_close(&d), LV_FS_RES_OK);
    // Directories come back prefixed with "/" and in upper case, while files keep their stored
    // names.
    std::set<std::string> want = {"/ASSETS", "/COMMON", "/MEDIA", "/SETTING", "png_icon_back.png", "png_pc_conn.png"};
    EXPECT_EQ(names, want);
}

// The toolkit's FreeType fonts read the UI font through the driver, never a host path.
TEST_F(resdisk_lvfs, ui_font_opens_through_drive_0)
{
    ASSERT_TRUE(lv_freetype_init(64, 1, 0));
    lv_ft_info_t info{};
    info.name = res_font_path();
    info.weight = 20;
    // The "0:" name from res_font_path is opened through the registered driver.
    ASSERT_TRUE(lv_ft_font_init(&info));
    lv_font_glyph_dsc_t g{};
    // A glyph for 'A' with a positive advance shows the font data was really read.
    EXPECT_TRUE(lv_font_get_glyph_dsc(info.font, &g, 'A', 0));
    EXPECT_GT(g.adv_w, 0);
    lv_ft_font_destroy(info.font);

    lv_ft_info_t missing{};
    missing.name = "0:font/missing.ttf";
    missing.weight = 20;
    // A missing file makes font init fail instead of yielding a font.
    EXPECT_FALSE(lv_ft_font_init(&missing));
}

} // namespace
