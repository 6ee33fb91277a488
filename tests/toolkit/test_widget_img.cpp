// Image: sources from a descriptor, a file on a registered drive (PNG) or a
// symbol, changed at run time; size known from the header before drawing;
// rotation and zoom about a pivot; recolour.
#include <cstdio>
#include <string>

#include "test_widget_support.h"

using namespace widget_test;

namespace {
// A drive 'T' over the real files of the test's working folder.
void *fs_open(lv_fs_drv_t *, const char *path, lv_fs_mode_t) { return fopen(path, "rb"); }
lv_fs_res_t fs_close(lv_fs_drv_t *, void *f)
{
    fclose(static_cast<FILE *>(f));
    return LV_FS_RES_OK;
}
lv_fs_res_t fs_read(lv_fs_drv_t *, void *f, void *buf, uint32_t n, uint32_t *br)
{
    *br = (uint32_t)fread(buf, 1, n, static_cast<FILE *>(f));
    return LV_FS_RES_OK;
}
lv_fs_res_t fs_seek(lv_fs_drv_t *, void *f, uint32_t pos, lv_fs_whence_t w)
{
    int wh = w == LV_FS_SEEK_SET ? SEEK_SET : w == LV_FS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return fseek(static_cast<FILE *>(f), (long)pos, wh) == 0 ? LV_FS_RES_OK : LV_FS_RES_FS_ERR;
}
lv_fs_res_t fs_tell(lv_fs_drv_t *, void *f, uint32_t *pos)
{
    *pos = (uint32_t)ftell(static_cast<FILE *>(f));
    return LV_FS_RES_OK;
}

class ImgTest : public WidgetTest {
protected:
    lv_fs_drv_t drv{};
    // An 8 x 4 picture: left half red, right half blue.
    uint16_t px565[32];
    lv_img_dsc_t dsc{};
    void SetUp() override
    {
        WidgetTest::SetUp();
        lv_fs_drv_init(&drv);
        drv.letter = 'T';
        drv.open_cb = fs_open;
        drv.close_cb = fs_close;
        drv.read_cb = fs_read;
        drv.seek_cb = fs_seek;
        drv.tell_cb = fs_tell;
        lv_fs_drv_register(&drv);
        lv_png_init();
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 8; x++) px565[y * 8 + x] = x < 4 ? 0xF800 : 0x001F;
        dsc.header.cf = LV_IMG_CF_TRUE_COLOR;
        dsc.header.w = 8;
        dsc.header.h = 4;
        dsc.data_size = sizeof(px565);
        dsc.data = reinterpret_cast<const uint8_t *>(px565);
        lv_obj_set_style_bg_color(scr, lv_color_white(), 0);
    }
    lv_obj_t *make(const void *src)
    {
        lv_obj_t *img = lv_img_create(scr);
        lv_img_set_src(img, src);
        lv_obj_set_pos(img, 100, 100);
        lv_obj_update_layout(scr);
        return img;
    }
    bool red(lv_coord_t x, lv_coord_t y)
    {
        Rgb c = px(x, y);
        return c.r > 200 && c.b < 60;
    }
    bool blue(lv_coord_t x, lv_coord_t y)
    {
        Rgb c = px(x, y);
        return c.b > 200 && c.r < 60;
    }
};

TEST_F(ImgTest, SourcesGiveTheirSizeBeforeDrawing)
{
    // The same picture as a PNG file on the drive.
    std::vector<lv_color_t> cols(32);
    for (int i = 0; i < 32; i++) cols[i].full = px565[i];
    ASSERT_EQ(lv_test_write_png("img_file.png", cols.data(), 8, 4, 8), 0);
    char path[64] = "T:img_file.png";
    struct Case {
        const char *name;
        const void *src;
        lv_img_src_t type;
        lv_coord_t w, h;
    } cases[] = {
        {"descriptor", &dsc, LV_IMG_SRC_VARIABLE, 8, 4},
        {"file", path, LV_IMG_SRC_FILE, 8, 4},
        {"missing file shows nothing", "T:nothing.png", LV_IMG_SRC_FILE, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *img = make(c.src);
        EXPECT_EQ(lv_img_src_get_type(c.src), c.type);
        EXPECT_EQ(lv_obj_get_width(img), c.w);
        EXPECT_EQ(lv_obj_get_height(img), c.h);
        render("img_src");
        if (c.w) {
            EXPECT_TRUE(red(101, 101));
            EXPECT_TRUE(blue(106, 102));
        }
        lv_obj_del(img);
    }
    // The path is copied: the caller may reuse its buffer.
    lv_obj_t *img = make(path);
    strcpy(path, "T:other.png");
    EXPECT_STREQ(static_cast<const char *>(lv_img_get_src(img)), "T:img_file.png");
    // A symbol takes the size of its glyph in the font.
    lv_img_set_src(img, LV_SYMBOL_OK);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_height(img), lv_font_get_line_height(LV_FONT_DEFAULT));
    EXPECT_GT(lv_obj_get_width(img), 4);
    EXPECT_FALSE(lv_obj_has_flag(img, LV_OBJ_FLAG_CLICKABLE));
}

TEST_F(ImgTest, RotationAndZoomAboutThePivot)
{
    struct Case {
        const char *name;
        int16_t angle;
        uint16_t zoom;
        lv_point_t pivot;
        lv_point_t red_at, blue_at; // screen points that must show these colours
    } cases[] = {
        {"as it is", 0, 256, {4, 2}, {101, 101}, {106, 102}},
        {"half a turn about the centre", 1800, 256, {4, 2}, {106, 102}, {101, 101}},
        {"quarter turn: red on top", 900, 256, {4, 2}, {104, 99}, {104, 104}},
        {"double size about the top-left", 0, 512, {0, 0}, {106, 106}, {110, 102}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *img = make(&dsc);
        lv_img_set_pivot(img, c.pivot.x, c.pivot.y);
        lv_img_set_angle(img, c.angle);
        lv_img_set_zoom(img, c.zoom);
        render("img_transform");
        EXPECT_TRUE(red(c.red_at.x, c.red_at.y));
        EXPECT_TRUE(blue(c.blue_at.x, c.blue_at.y));
        EXPECT_EQ(lv_obj_get_width(img), 8) << "the layout size stays the picture's";
        lv_obj_del(img);
    }
}

TEST_F(ImgTest, RecolourWithOpacity)
{
    lv_obj_t *img = make(&dsc);
    lv_obj_set_style_img_recolor(img, lv_color_hex(0x00FF00), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
    render("img_recolor");
    Rgb full = px(101, 101);
    EXPECT_GT(full.g, 200);
    EXPECT_LT(full.r, 40);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_50, 0);
    render("img_recolor_half");
    Rgb half = px(101, 101);
    EXPECT_NEAR(half.r, 128, 20);
    EXPECT_NEAR(half.g, 128, 20);
}
} // namespace

// An object larger than its picture repeats it; the offset shifts the
// pattern (wrapping round); padding keeps the tiles inside the content box.
TEST_F(ImgTest, LargerObjectsRepeatThePicture)
{
    struct Case {
        const char *what;
        lv_coord_t ofs_x, pad;
        // Pixels relative to the object's corner: red, blue or white (outside the tiles).
        struct {
            lv_coord_t x, y;
            char c;
        } at[4];
    } cases[] = {
        {"plain tiling", 0, 0, {{1, 1, 'r'}, {5, 1, 'b'}, {9, 5, 'r'}, {21, 9, 'b'}}},
        {"offset by 2", 2, 0, {{0, 0, 'b'}, {2, 0, 'r'}, {6, 0, 'b'}, {10, 5, 'r'}}},
        {"negative offset wraps", -4, 0, {{0, 0, 'b'}, {4, 0, 'r'}, {8, 6, 'b'}, {12, 6, 'r'}}},
        {"padding leaves a frame", 0, 3, {{1, 1, 'w'}, {3, 3, 'r'}, {7, 3, 'b'}, {22, 9, 'w'}}},
    };
    for (const Case &c : cases) {
        lv_obj_t *img = make(&dsc);
        lv_obj_set_size(img, 24, 12);
        lv_obj_set_style_pad_all(img, c.pad, 0);
        lv_img_set_offset_x(img, c.ofs_x);
        lv_obj_update_layout(scr);
        render("img_tiled");
        for (const auto &p : c.at) {
            lv_coord_t x = (lv_coord_t)(img->coords.x1 + p.x), y = (lv_coord_t)(img->coords.y1 + p.y);
            char got = red(x, y) ? 'r' : blue(x, y) ? 'b' : is_white(px(x, y)) ? 'w' : '?';
            EXPECT_EQ(got, p.c) << c.what << " at " << p.x << "," << p.y;
        }
        lv_obj_del(img);
    }
}

// A background picture repeats over the whole box when tiled, and sits
// once in the middle otherwise (here a bar's).
TEST_F(ImgTest, TiledBackgroundPictureFillsTheBox)
{
    lv_obj_t *bar = lv_bar_create(scr);
    lv_obj_remove_style_all(bar);
    lv_obj_set_size(bar, 40, 12);
    lv_obj_set_pos(bar, 100, 100);
    lv_obj_set_style_bg_img_src(bar, &dsc, 0);
    lv_obj_update_layout(scr);
    render("bar_bg_centred");
    EXPECT_TRUE(is_white(px(101, 101))) << "one picture in the middle";
    EXPECT_TRUE(red(117, 105));
    lv_obj_set_style_bg_img_tiled(bar, true, 0);
    render("bar_bg_tiled");
    for (lv_coord_t x : {0, 8, 16, 24, 32})
        for (lv_coord_t y : {0, 4, 8}) {
            EXPECT_TRUE(red((lv_coord_t)(100 + x + 1), (lv_coord_t)(100 + y + 1))) << x << "," << y;
            EXPECT_TRUE(blue((lv_coord_t)(100 + x + 6), (lv_coord_t)(100 + y + 2))) << x << "," << y;
        }
    EXPECT_TRUE(is_white(px(140, 105))) << "nothing past the box";
}
