// Pixel checks of the software renderer on small frames.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/plat_tempdir.h"
#include "toolkit_fixture.h"

namespace {
// Packs a 24-bit RGB hex value into the 16-bit colour the frame stores, for comparing against
// px(...).full.
uint16_t c565(uint32_t hex) { return lv_color_hex(hex).full; }
// Red channel of a 16-bit colour, 0..31.
int red(lv_color_t c) { return c.ch.red; }

// Each test starts a 64x48 display with a black screen background, so any nonzero pixel was drawn
// by the test.
struct RenderTest : ToolkitTest {
    void SetUp() override
    {
        start(64, 48);
        lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    }
    // A rectangle drawn straight into the frame through a draw handler.
    lv_obj_t *canvas()
    {
        lv_obj_t *o = plain(lv_scr_act(), 0, 0, 64, 48);
        lv_obj_clear_flag(o, LV_OBJ_FLAG_CLICKABLE);
        return o;
    }
};
} // namespace

TEST_F(RenderTest, VerticalGradientHitsBothEndColoursExactly)
{
    lv_obj_t *o = plain(lv_scr_act(), 4, 4, 20, 30);
    lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(o, lv_color_t{.full = 0x5AEB}, 0);
    lv_obj_set_style_bg_grad_color(o, lv_color_t{.full = 0x3186}, 0);
    lv_obj_set_style_bg_grad_dir(o, LV_GRAD_DIR_VER, 0);
    refresh();
    // The first row (y = 4) gets the start colour and the last row (4 + 30 - 1 = 33) the end
    // colour, both exactly.
    EXPECT_EQ(px(10, 4).full, 0x5AEB);
    EXPECT_EQ(px(10, 33).full, 0x3186);
    // Row 18 is about halfway down, so its green must lie strictly between the two ends' green.
    lv_color_t mid = px(10, 18);
    EXPECT_LT(mid.ch.green, lv_color_t{.full = 0x5AEB}.ch.green);
    EXPECT_GT(mid.ch.green, lv_color_t{.full = 0x3186}.ch.green);
    // x = 3 is one column left of the object, which starts at x = 4.
    EXPECT_EQ(px(3, 10).full, 0x0000) << "nothing outside the object";
}

TEST_F(RenderTest, RoundedCornersAreAntialiasedAndBordersDrawn)
{
    lv_obj_t *o = plain(lv_scr_act(), 10, 10, 40, 30);
    lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(o, lv_color_hex(0xFF0000), 0);
    lv_obj_set_style_radius(o, 8, 0);
    lv_obj_set_style_border_width(o, 2, 0);
    lv_obj_set_style_border_color(o, lv_color_hex(0x0000FF), 0);
    refresh();
    // The object's top-left corner (10,10) lies outside the radius-8 arc, so it keeps the black
    // background.
    EXPECT_EQ(px(10, 10).full, 0x0000) << "the corner pixel lies outside the rounding";
    // Column 30 is clear of both corners, so rows 10 and 11 are the 2-pixel top border and row 12
    // is fill.
    EXPECT_EQ(px(30, 10).full, c565(0x0000FF)) << "top border";
    EXPECT_EQ(px(30, 11).full, c565(0x0000FF));
    EXPECT_EQ(px(30, 12).full, c565(0xFF0000)) << "fill inside the border";
    // The right edge is x = 10 + 40 - 1 = 49, on the border; y = 25 is clear of the rounding.
    EXPECT_EQ(px(49, 25).full, c565(0x0000FF)) << "right border";
    // Along the rounded edge some pixel is only partly covered.
    bool partial = false;
    // Row 11 over the first six columns crosses the top-left arc; a blue channel strictly between
    // 0 and 31 means partial coverage.
    for (int x = 10; x < 16; x++) {
        lv_color_t c = px((lv_coord_t)x, 11);
        partial |= c.ch.blue > 0 && c.ch.blue < 31;
    }
    EXPECT_TRUE(partial);
}

TEST_F(RenderTest, CircleRadiusAndOpacityBlend)
{
    lv_obj_t *o = plain(lv_scr_act(), 0, 0, 21, 21);
    lv_obj_set_style_bg_opa(o, LV_OPA_50, 0);
    lv_obj_set_style_bg_color(o, lv_color_white(), 0);
    // LV_RADIUS_CIRCLE on a 21x21 box gives a circle centred on (10,10).
    lv_obj_set_style_radius(o, LV_RADIUS_CIRCLE, 0);
    refresh();
    lv_color_t centre = px(10, 10);
    // White's red of 31 at 50% over black's 0 gives about 15.5, hence 16 give or take 1.
    EXPECT_NEAR(red(centre), 16, 1) << "half white over black";
    // (0,0) and (1,1) lie outside the circle's arc, so they stay black.
    EXPECT_EQ(px(0, 0).full, 0);
    EXPECT_EQ(px(1, 1).full, 0);
}

TEST_F(RenderTest, TextIsDrawnInsideItsMeasuredBox)
{
    lv_obj_t *l = lv_label_create(lv_scr_act());
    lv_label_set_text(l, "L8");
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_obj_set_pos(l, 5, 6);
    refresh();
    lv_point_t sz;
    // Measured with no letter or line spacing and no width limit, so the box is one line high and
    // as wide as the text.
    lv_txt_get_size(&sz, "L8", LV_FONT_DEFAULT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    ASSERT_GT(sz.x, 4);
    EXPECT_EQ(sz.y, LV_FONT_DEFAULT->line_height);
    int inside = 0, outside = 0;
    // Counts lit pixels inside and outside that box placed at the label's position (5,6); any lit
    // pixel outside fails.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            bool lit = px((lv_coord_t)x, (lv_coord_t)y).full != 0;
            bool in = x >= 5 && x < 5 + sz.x && y >= 6 && y < 6 + sz.y;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    // The "L" stem is in the left part of the box, full white somewhere.
    bool stem = false;
    // Columns 6 and 7 sit one and two pixels into the box; one fully white pixel there in any row
    // passes.
    for (int y = 6; y < 6 + sz.y; y++) stem |= px(6, (lv_coord_t)y).full == 0xFFFF || px(7, (lv_coord_t)y).full == 0xFFFF;
    EXPECT_TRUE(stem);
}

TEST_F(RenderTest, CenteredAndRightAlignedLinesAndBreaks)
{
    lv_point_t two;
    // Line spacing 2 between two lines: two line heights plus one gap of 2.
    lv_txt_get_size(&two, "A\nB", LV_FONT_DEFAULT, 0, 2, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    EXPECT_EQ(two.y, 2 * LV_FONT_DEFAULT->line_height + 2);
    lv_point_t wrapped;
    // A maximal width of 30 forces the three words onto more than one line.
    lv_txt_get_size(&wrapped, "aaa bbb ccc", LV_FONT_DEFAULT, 0, 0, 30, LV_TEXT_FLAG_NONE);
    EXPECT_GT(wrapped.y, LV_FONT_DEFAULT->line_height) << "wraps at the width";
    EXPECT_LE(wrapped.x, 30);
    lv_obj_t *l = lv_label_create(lv_scr_act());
    lv_label_set_text(l, "i");
    // The label spans the full 64 pixels, so right alignment puts the narrow "i" near x = 63; the
    // leftmost lit pixel must be past 54.
    lv_obj_set_width(l, 64);
    lv_obj_set_style_text_color(l, lv_color_white(), 0);
    lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_RIGHT, 0);
    refresh();
    int first_lit = 64;
    // The label isn't moved, so it starts at the top; the first 20 rows are scanned for its
    // leftmost lit column.
    for (int x = 0; x < 64; x++)
        for (int y = 0; y < 20; y++)
            if (px((lv_coord_t)x, (lv_coord_t)y).full) first_lit = std::min(first_lit, x);
    EXPECT_GT(first_lit, 54);
}

TEST_F(RenderTest, SymbolsRenderUnderAnyFont)
{
    lv_font_glyph_dsc_t g;
    // Symbol code points are looked up in each Montserrat size; a true return means the font has
    // that glyph.
    EXPECT_TRUE(lv_font_get_glyph_dsc(&lv_font_montserrat_12, &g, 0xF00C, 0)); // OK
    EXPECT_TRUE(lv_font_get_glyph_dsc(&lv_font_montserrat_16, &g, 0xF078, 0)); // DOWN
    // g now describes the last glyph found, so a nonzero box width shows it has pixels.
    EXPECT_GT(g.box_w, 0);
    EXPECT_FALSE(lv_font_get_glyph_dsc(&lv_font_montserrat_14, &g, 0x4E2D, 0)) << "no Chinese in Montserrat";
}

namespace {
// Shared between the test and draw_probe through the event's user data: the clip of the latest
// draw and whether the handler ran.
struct DrawProbe {
    lv_area_t clip;
    bool called = false;
};
// Runs during the object's main draw: records the clip, draws a dashed white line along row 40,
// then writes one green pixel at screen (2,2) straight into the buffer.
void draw_probe(lv_event_t *e)
{
    auto *p = static_cast<DrawProbe *>(lv_event_get_user_data(e));
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    p->clip = *ctx->clip_area;
    p->called = true;
    lv_draw_line_dsc_t d;
    lv_draw_line_dsc_init(&d);
    d.color = lv_color_white();
    // Dash 4 and gap 5 make a period of 9 pixels, so columns 0..8 hold exactly 4 lit pixels.
    d.dash_width = 4;
    d.dash_gap = 5;
    lv_point_t a = {0, 40}, b = {63, 40};
    lv_draw_line(ctx, &d, &a, &b);
    // Raw pixels straight into the buffer.
    auto *buf = static_cast<lv_color_t *>(ctx->buf);
    // The buffer holds buf_area row by row, so screen (x,y) is index (y - y1) * width + (x - x1);
    // with a full-frame buffer at the origin, (2,2) is 2 * 64 + 2 = 130.
    lv_coord_t stride = lv_area_get_width(ctx->buf_area);
    buf[(2 - ctx->buf_area->y1) * stride + (2 - ctx->buf_area->x1)].full = 0x07E0;
}
} // namespace

TEST_F(RenderTest, DrawHandlersGetTheClippedContextAndRefreshRedrawsOnlyInvalidAreas)
{
    lv_obj_t *o = canvas();
    DrawProbe probe;
    // The probe lives on the test's stack and must outlive every refresh that calls the handler.
    lv_obj_add_event_cb(o, draw_probe, LV_EVENT_DRAW_MAIN, &probe);
    refresh();
    ASSERT_TRUE(probe.called);
    EXPECT_EQ(px(2, 2).full, 0x07E0);
    int on = 0;
    for (int x = 0; x < 9; x++) on += px((lv_coord_t)x, 40).full == 0xFFFF;
    EXPECT_EQ(on, 4) << "one dash and one gap in 9 pixels";
    EXPECT_EQ(px(4, 40).full, 0) << "the gap";
    probe.called = false;
    // Invalidating x 30..39, y 30..35 limits the next redraw to that 10x6 area.
    lv_area_t part = {30, 30, 39, 35};
    lv_obj_invalidate_area(o, &part);
    refresh();
    ASSERT_TRUE(probe.called);
    EXPECT_EQ(probe.clip.x1, 30);
    EXPECT_EQ(probe.clip.y2, 35);
    // 10 * 6 = 60 pixels refreshed, matching the invalidated area.
    EXPECT_EQ(disp->last_refr_px, 60u);
    probe.called = false;
    // Nothing was invalidated since the last refresh, so the handler must not run.
    refresh();
    EXPECT_FALSE(probe.called) << "nothing invalid, nothing drawn";
}

TEST_F(RenderTest, ClipCornerMasksChildrenAndLineMaskLimitsFills)
{
    lv_obj_t *o = plain(lv_scr_act(), 0, 0, 40, 40);
    lv_obj_set_style_radius(o, 20, 0);
    // With clip_corner the parent's rounded corners also cut its children; radius 20 on a 40x40
    // box makes a circle.
    lv_obj_set_style_clip_corner(o, true, 0);
    lv_obj_t *child = plain(o, 0, 0, 40, 40);
    lv_obj_set_style_bg_opa(child, LV_OPA_COVER, 0);
    lv_obj_set_style_bg_color(child, lv_color_white(), 0);
    refresh();
    EXPECT_EQ(px(1, 1).full, 0) << "the child is cut at the rounded corner";
    EXPECT_EQ(px(20, 20).full, 0xFFFF);

    lv_draw_mask_line_param_t m;
    // A mask line along y = 10 across the full width, keeping the side below it.
    lv_draw_mask_line_points_init(&m, 0, 10, 63, 10, LV_DRAW_MASK_LINE_SIDE_BOTTOM);
    // A mask added here applies to every draw until removed; removing it by id and freeing its
    // param after the draw keeps it out of later tests.
    int16_t id = lv_draw_mask_add(&m, nullptr);
    std::vector<lv_color_t> buf(64 * 48);
    lv_area_t all = {0, 0, 63, 47};
    // A bare context with the full 64x48 buffer as both buffer area and clip, so drawing skips the
    // display.
    lv_draw_ctx_t ctx{buf.data(), &all, &all, nullptr};
    lv_draw_rect_dsc_t r;
    lv_draw_rect_dsc_init(&r);
    r.bg_color = lv_color_white();
    lv_draw_rect(&ctx, &r, &all);
    lv_draw_mask_free_param(lv_draw_mask_remove_id(id));
    // Row 5 is above the mask line, so it stays 0; row 20 is below it and gets the white fill.
    EXPECT_EQ(buf[5 * 64 + 5].full, 0) << "above the line stays empty";
    EXPECT_EQ(buf[20 * 64 + 5].full, 0xFFFF) << "below the line is filled";
}

namespace {
// A 4x2 picture: left half red, right half blue, bottom-right transparent.
lv_img_dsc_t two_colour_img(std::vector<uint8_t> *store)
{
    // Three bytes per pixel: the 16-bit colour low byte first, then high byte, then alpha.
    store->clear();
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) {
            uint16_t c = x < 2 ? 0xF800 : 0x001F;
            store->push_back((uint8_t)c);
            store->push_back((uint8_t)(c >> 8));
            store->push_back(y == 1 && x == 3 ? 0 : 255);
        }
    lv_img_dsc_t d{};
    d.header.cf = LV_IMG_CF_TRUE_COLOR_ALPHA;
    d.header.w = 4;
    d.header.h = 2;
    d.data_size = (uint32_t)store->size();
    // The descriptor points into store, so store must outlive every draw of the picture.
    d.data = store->data();
    return d;
}
} // namespace

TEST_F(RenderTest, ImagesWithAlphaRecolourAndRotation)
{
    std::vector<uint8_t> store;
    lv_img_dsc_t dsc = two_colour_img(&store);
    lv_obj_t *img = lv_img_create(lv_scr_act());
    lv_img_set_src(img, &dsc);
    lv_obj_set_pos(img, 10, 10);
    // Updating the layout now sizes the object from its picture before any refresh.
    lv_obj_update_layout(img);
    EXPECT_EQ(lv_obj_get_width(img), 4);
    refresh();
    // Left half red at (10,10), right half blue at (13,10); (13,11) is the transparent pixel, so
    // the black shows through.
    EXPECT_EQ(px(10, 10).full, 0xF800);
    EXPECT_EQ(px(13, 10).full, 0x001F);
    EXPECT_EQ(px(13, 11).full, 0x0000) << "transparent pixel shows the background";

    // Full-opacity white recolour replaces the colour of each opaque pixel.
    lv_obj_set_style_img_recolor(img, lv_color_white(), 0);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_COVER, 0);
    refresh();
    EXPECT_EQ(px(10, 10).full, 0xFFFF);
    lv_obj_set_style_img_recolor_opa(img, LV_OPA_TRANSP, 0);

    // A quarter turn about the top-left pixel's corner: the picture now hangs left and down.
    lv_draw_img_dsc_t d;
    lv_draw_img_dsc_init(&d);
    // The angle is in tenths of a degree, so 900 is a quarter turn; pivot (0,0) turns about the
    // picture's top-left corner.
    d.angle = 900;
    d.pivot = {0, 0};
    d.antialias = 0;
    std::vector<lv_color_t> buf(64 * 48);
    lv_area_t all = {0, 0, 63, 47};
    lv_draw_ctx_t ctx{buf.data(), &all, &all, nullptr};
    lv_area_t at = {30, 20, 33, 21};
    // Drawn straight into a bare buffer, apart from the display and the image object.
    lv_draw_img(&ctx, &d, &at, &dsc);
    // Source (x, y) lands at (30 - 1 - y, 20 + x).
    EXPECT_EQ(buf[20 * 64 + 29].full, 0xF800);
    EXPECT_EQ(buf[23 * 64 + 29].full, 0x001F);
    EXPECT_EQ(buf[23 * 64 + 28].full, 0x0000);
    EXPECT_EQ(buf[20 * 64 + 31].full, 0x0000) << "nothing left at the unrotated place";
}

namespace {
// The first call, with a null buffer, only asks libpng for the size; the second writes into a
// buffer of that size and the vector is trimmed to the bytes written.
std::vector<uint8_t> encode_png(uint32_t w, uint32_t h, const std::vector<uint8_t> &rgba)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = w;
    img.height = h;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// A driver on letter 'T' over host files.
void *t_open(lv_fs_drv_t *, const char *path, lv_fs_mode_t) { return std::fopen(path, "rb"); }
lv_fs_res_t t_close(lv_fs_drv_t *, void *f)
{
    std::fclose((FILE *)f);
    return LV_FS_RES_OK;
}
// Reports the bytes actually read in *br; a short read at end of file still returns OK.
lv_fs_res_t t_read(lv_fs_drv_t *, void *f, void *buf, uint32_t n, uint32_t *br)
{
    *br = (uint32_t)std::fread(buf, 1, n, (FILE *)f);
    return LV_FS_RES_OK;
}
} // namespace

TEST_F(RenderTest, PngPicturesFromFilesAndMemory)
{
    // RGBA row by row: opaque red, blue at alpha 128, opaque green, and a fully transparent pixel.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128, 0, 255, 0, 255, 0, 0, 0, 0};
    std::vector<uint8_t> png = encode_png(2, 2, rgba);
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string path = dir.file("tk_pic.png");
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    // Static, since the driver stays registered after the test returns.
    static lv_fs_drv_t drv;
    lv_fs_drv_init(&drv);
    drv.letter = 'T';
    drv.open_cb = t_open;
    drv.close_cb = t_close;
    drv.read_cb = t_read;
    lv_fs_drv_register(&drv);
    // "T:" picks the driver by its letter; the rest is the host path handed to fopen.
    std::string src = "T:" + path;

    lv_img_header_t h;
    ASSERT_EQ(lv_img_decoder_get_info(src.c_str(), &h), LV_RES_OK);
    EXPECT_EQ(h.w, 2u);
    EXPECT_EQ(h.h, 2u);
    // A missing file fails and leaves the header width at 0.
    EXPECT_EQ(lv_img_decoder_get_info("T:/no/such.png", &h), LV_RES_INV);
    EXPECT_EQ(h.w, 0u);

    lv_obj_t *img = lv_img_create(lv_scr_act());
    std::string copy = src;
    lv_img_set_src(img, copy.c_str());
    // Overwriting the string after setting the source shows the image keeps its own copy of the
    // path.
    copy.assign(copy.size(), 'x'); // the path was copied
    lv_obj_set_pos(img, 0, 0);
    refresh();
    EXPECT_EQ(px(0, 0).full, 0xF800);
    EXPECT_EQ(red(px(1, 0)), 0);
    // Blue's 31 at alpha 128 over black gives about 15.5.
    EXPECT_NEAR(px(1, 0).ch.blue, 16, 1) << "half-transparent blue over black";
    EXPECT_EQ(px(0, 1).full, 0x07E0);

    lv_img_dsc_t mem{};
    // RAW_ALPHA with the whole PNG file as data, so the decoder works on the encoded bytes.
    mem.header.cf = LV_IMG_CF_RAW_ALPHA;
    mem.header.w = 2;
    mem.header.h = 2;
    mem.data_size = (uint32_t)png.size();
    mem.data = png.data();
    lv_img_set_src(img, &mem);
    lv_obj_set_pos(img, 10, 10);
    refresh();
    EXPECT_EQ(px(10, 10).full, 0xF800);
    EXPECT_EQ(px(10, 11).full, 0x07E0);

    unsigned char *out = nullptr;
    unsigned w = 0, hh = 0;
    // Four bytes per pixel, so out[7] is the second pixel's alpha, 128.
    ASSERT_EQ(lodepng_decode32(&out, &w, &hh, png.data(), png.size()), 0u);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(out[7], 128);
    lv_mem_free(out);
    // Only the first 30 bytes of the file: decoding must fail and leave out null.
    std::vector<uint8_t> broken(png.begin(), png.begin() + 30);
    EXPECT_NE(lodepng_decode32(&out, &w, &hh, broken.data(), broken.size()), 0u);
    EXPECT_EQ(out, nullptr);
}

TEST_F(RenderTest, FrameDumpWritesAPng)
{
    refresh();
    plat_tempdir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string path = dir.file("tk_frame.png");
    // 0 means written; the file is then read back with libpng to check it has the frame's 64x48
    // size.
    ASSERT_EQ(lv_test_disp_write_png(disp, path.c_str()), 0);
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
    EXPECT_EQ(img.width, 64u);
    EXPECT_EQ(img.height, 48u);
    png_image_free(&img);
    // An unwritable path gives -1.
    EXPECT_EQ(lv_test_disp_write_png(disp, "/nonexistent-dir/x.png"), -1);
}

TEST(Footprint, APlainObjectCostsAFewHundredBytes)
{
    lv_init();
    lv_test_disp_create(64, 48);
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    // Counts the object itself, its style array and its special attributes when it has them.
    size_t bytes = sizeof(lv_obj_t) + o->style_cnt * sizeof(_lv_obj_style_t);
    if (o->spec_attr) bytes += sizeof(*o->spec_attr);
    EXPECT_LT(bytes, 400u);
    lv_deinit();
}

TEST_F(RenderTest, ReusedDescriptorWithNewPngBytesDecodesTheNewPicture)
{
    // One descriptor is reused with new bytes; each open must decode the bytes it now points to,
    // not an earlier picture.
    std::vector<uint8_t> red = encode_png(1, 1, {255, 0, 0, 255});
    std::vector<uint8_t> green = encode_png(1, 1, {0, 255, 0, 255});
    lv_img_dsc_t dsc{};
    dsc.header.cf = LV_IMG_CF_RAW_ALPHA;
    dsc.header.w = 1;
    dsc.header.h = 1;
    for (auto *png : {&red, &green}) {
        dsc.data = png->data();
        dsc.data_size = (uint32_t)png->size();
        lv_img_decoder_dsc_t d;
        ASSERT_EQ(lv_img_decoder_open(&d, &dsc, lv_color_black(), 0), LV_RES_OK);
        // The first two decoded bytes form the 16-bit colour, low byte first; pure red gives
        // 0xF800 and pure green 0x07E0.
        uint16_t c = (uint16_t)(d.img_data[0] | d.img_data[1] << 8);
        EXPECT_EQ(c, png == &red ? 0xF800 : 0x07E0);
        // Each open is closed before the descriptor's data changes.
        lv_img_decoder_close(&d);
    }
}

namespace {
// A drawing whose clip starts inside a line of text: the part of the line
// inside the clip is drawn as a whole draw of the same text draws it.
struct ClipCase {
    // Used as the instance's test name and printed by PrintTo.
    const char *name;
    // Builds the scene; the label whose line the later draw cuts.
    lv_obj_t *(*build)(lv_obj_t *scr);
    // Makes the later draw happen; returns how far the label moved up, and
    // in shown the screen area that must look as it did, moved as much.
    lv_coord_t (*change)(lv_obj_t *label, lv_area_t *shown);
};

// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const ClipCase &c, std::ostream *os) { *os << c.name; }

// Line height of the font the label's main part uses.
lv_coord_t line_height(lv_obj_t *label) { return lv_obj_get_style_text_font(label, LV_PART_MAIN)->line_height; }

const ClipCase k_clip_cases[] = {
    {"PartialRedrawFromInsideTheSecondLine",
     [](lv_obj_t *scr) {
         lv_obj_t *l = lv_label_create(scr);
         lv_label_set_text(l, "Kick\nDrum");
         lv_obj_set_style_text_color(l, lv_color_white(), 0);
         lv_obj_set_pos(l, 4, 4);
         return l;
     },
     [](lv_obj_t *l, lv_area_t *shown) -> lv_coord_t {
         *shown = {0, static_cast<lv_coord_t>(l->coords.y1 + line_height(l) * 3 / 2),
                   static_cast<lv_coord_t>(lv_disp_get_hor_res(nullptr) - 1),
                   static_cast<lv_coord_t>(lv_disp_get_ver_res(nullptr) - 1)};
         // The invalidated band starts 1.5 lines below the label's top, halfway into its second
         // line, and runs to the screen's bottom right; nothing moves, so dy is 0.
         lv_obj_invalidate_area(lv_scr_act(), shown);
         return 0;
     }},
    {"ListRowHalfScrolledOutAtTheTop",
     [](lv_obj_t *scr) {
         lv_obj_t *list = lv_list_create(scr);
         lv_obj_set_size(list, 200, 120);
         lv_obj_set_pos(list, 10, 60);
         lv_obj_set_style_border_width(list, 0, 0);
         char text[16];
         for (int i = 0; i < 8; i++) {
             std::snprintf(text, sizeof text, "Network %d", i);
             lv_list_add_btn(list, nullptr, text);
         }
         lv_obj_update_layout(scr);
         // The layout must be computed first so the coordinates are valid; the third button's
         // first child is taken as the label.
         return lv_obj_get_child(lv_obj_get_child(list, 2), 0);
     },
     [](lv_obj_t *l, lv_area_t *shown) -> lv_coord_t {
         lv_obj_t *list = lv_obj_get_parent(lv_obj_get_parent(l));
         // Scrolling by the label's offset from the list top plus half a line leaves its line half
         // above the list's top edge.
         const lv_coord_t dy = static_cast<lv_coord_t>(l->coords.y1 - list->coords.y1 + line_height(l) / 2);
         lv_obj_scroll_to_y(list, dy, LV_ANIM_OFF);
         lv_point_t sz;
         lv_txt_get_size(&sz, lv_label_get_text(l), lv_obj_get_style_text_font(l, LV_PART_MAIN), 0, 0, LV_COORD_MAX,
                         LV_TEXT_FLAG_NONE);
         *shown = {l->coords.x1, list->coords.y1, static_cast<lv_coord_t>(l->coords.x1 + sz.x - 1), l->coords.y2};
         // The shown area runs from the list's top edge to the label's bottom, as wide as the
         // text.
         return dy;
     }},
};

// A fixture run once per ClipCase; frame copies the display's pixels as 16-bit values so two
// refreshes can be compared.
class ClippedText : public ToolkitTest, public ::testing::WithParamInterface<ClipCase> {
protected:
    // The frame's pixels, row by row.
    std::vector<uint16_t> frame()
    {
        const lv_color_t *f = lv_test_disp_get_frame(disp);
        std::vector<uint16_t> out(static_cast<size_t>(lv_disp_get_hor_res(disp) * lv_disp_get_ver_res(disp)));
        for (size_t i = 0; i < out.size(); i++) out[i] = f[i].full;
        return out;
    }
    // Index of (x,y) in a frame() copy.
    size_t at(lv_coord_t x, lv_coord_t y) { return static_cast<size_t>(y * lv_disp_get_hor_res(disp) + x); }
};
} // namespace

TEST_P(ClippedText, TheVisiblePartOfALineStartingAboveTheClipIsDrawn)
{
    lv_obj_set_style_bg_color(lv_scr_act(), lv_color_black(), 0);
    lv_obj_t *label = GetParam().build(lv_scr_act());
    refresh();
    // Snapshot of the whole draw before the change.
    const std::vector<uint16_t> whole = frame();
    const lv_coord_t top = label->coords.y1;
    lv_area_t shown;
    const lv_coord_t dy = GetParam().change(label, &shown);
    refresh();
    // The label must have moved up by exactly dy.
    ASSERT_EQ(label->coords.y1, top - dy);
    ASSERT_GT(shown.y1, label->coords.y1) << "the clip starts inside a line";
    ASSERT_LT(shown.y1, label->coords.y2);
    // The text reaches into the area, else nothing is shown by the check.
    bool text = false;
    // Guards against an empty check: some pixel of the old frame in the area, shifted by dy, must
    // differ from the background row just above the label (top - 1).
    for (lv_coord_t y = shown.y1; y <= std::min(shown.y2, label->coords.y2); y++)
        for (lv_coord_t x = std::max(shown.x1, label->coords.x1); x <= shown.x2; x++)
            text |= whole[at(x, y + dy)] != whole[at(x, top - 1)];
    ASSERT_TRUE(text);
    const std::vector<uint16_t> now = frame();
    // Each pixel of shown must now equal the old frame's pixel dy rows lower, where it sat before
    // moving.
    for (lv_coord_t y = shown.y1; y <= shown.y2; y++)
        for (lv_coord_t x = shown.x1; x <= shown.x2; x++)
            ASSERT_EQ(now[at(x, y)], whole[at(x, y + dy)]) << "at " << x << "," << y;
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Toolkit, ClippedText, ::testing::ValuesIn(k_clip_cases),
                         [](const ::testing::TestParamInfo<ClipCase> &i) { return std::string(i.param.name); });
