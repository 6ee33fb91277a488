// Off-screen drawing: a private display and a software draw context draw
// into RGB565 and RGB565+alpha images through the pixel writers, also from
// inside the main refresh; objects turned by their transform styles.
#include <vector>

#include "test_widget_support.h"

using namespace widget_test;

namespace {
// The program's way of drawing into an image: a private display of the
// image's size made current while drawing.
class Snapshot {
public:
    // Makes a display of the image's size whose pixels go through the generic per-pixel writer, in
    // RGB565 (2 bytes) or RGB565 plus an alpha byte (3 bytes), the layouts img_px reads. The draw
    // context's buffer, buffer area and clip area all point at the image and at this object's
    // area, so the object must live while drawing and px must outlive it.
    Snapshot(std::vector<uint8_t> &px, lv_coord_t w, lv_coord_t h, bool alpha)
    {
        lv_disp_drv_init(&drv);
        drv.hor_res = w;
        drv.ver_res = h;
        drv.screen_transp = alpha;
        lv_disp_drv_use_generic_set_px_cb(&drv, alpha ? LV_IMG_CF_TRUE_COLOR_ALPHA : LV_IMG_CF_TRUE_COLOR);
        disp.driver = &drv;
        lv_draw_sw_init_ctx(&drv, &ctx);
        area = {0, 0, (lv_coord_t)(w - 1), (lv_coord_t)(h - 1)};
        ctx.buf = px.data();
        ctx.buf_area = &area;
        ctx.clip_area = &area;
        // Saves the display now being refreshed and installs this one. The destructor puts the
        // saved one back, so a snapshot taken during the main refresh hands control back to the
        // main display.
        prev = _lv_refr_get_disp_refreshing();
        _lv_refr_set_disp_refreshing(&disp);
    }
    ~Snapshot()
    {
        _lv_refr_set_disp_refreshing(prev);
        lv_draw_sw_deinit_ctx(&drv, &ctx);
    }
    // Public so that callers pass it to the draw functions.
    lv_draw_ctx_t ctx{};

private:
    lv_disp_t disp{};
    lv_disp_drv_t drv{};
    lv_area_t area{};
    lv_disp_t *prev = nullptr;
};

// Draws a filled rectangle of a raw 16-bit colour. A non-zero radius rounds its corners.
void fill(lv_draw_ctx_t *ctx, lv_area_t a, uint16_t color, lv_opa_t opa, lv_coord_t radius = 0)
{
    lv_draw_rect_dsc_t d;
    lv_draw_rect_dsc_init(&d);
    d.bg_color.full = color;
    d.bg_opa = opa;
    d.radius = radius;
    lv_draw_rect(ctx, &d, &a);
}

struct Px {
    uint16_t c;
    uint8_t a;
};
// The byte index is (y × w + x) × bpp, and the colour is stored low byte first. For example, w 16
// at (15,9) without alpha gives (144 + 15) × 2 = 318. Images without alpha report an alpha of 255.
Px img_px(const std::vector<uint8_t> &img, lv_coord_t w, lv_coord_t x, lv_coord_t y, bool alpha)
{
    size_t bpp = alpha ? 3 : 2, i = ((size_t)y * w + x) * bpp;
    return {(uint16_t)(img[i] | img[i + 1] << 8), alpha ? img[i + 2] : (uint8_t)255};
}

class SnapshotTest : public WidgetTest {};

TEST_F(SnapshotTest, Rgb565ImageGetsTheRectangle)
{
    // Zeroed bytes are black.
    std::vector<uint8_t> img(16 * 10 * 2, 0);
    {
        Snapshot s(img, 16, 10, false);
        fill(&s.ctx, {2, 2, 7, 7}, 0xF800, LV_OPA_COVER);
        // Only columns 10 to 15 and rows 0 to 9 are inside the image, so the rest is dropped.
        fill(&s.ctx, {10, 0, 40, 20}, 0x07E0, LV_OPA_50); // clipped to the image
    }
    EXPECT_EQ(img_px(img, 16, 2, 2, false).c, 0xF800);
    EXPECT_EQ(img_px(img, 16, 7, 7, false).c, 0xF800);
    EXPECT_EQ(img_px(img, 16, 8, 7, false).c, 0x0000);
    EXPECT_EQ(img_px(img, 16, 1, 2, false).c, 0x0000);
    uint16_t half = img_px(img, 16, 15, 9, false).c;
    EXPECT_EQ(half & 0xF81F, 0) << "only green";
    // Green 0x07E0 at 50 % over black gives the 6-bit green field 63 × 0.5, about 32, with red and
    // blue left at zero.
    EXPECT_NEAR((half >> 5) & 0x3F, 32, 1) << "half of it over black";
}

TEST_F(SnapshotTest, AlphaImageKeepsCoverageInTheAlphaByte)
{
    const lv_coord_t w = 20, h = 20;
    std::vector<uint8_t> img((size_t)w * h * 3, 0);
    {
        Snapshot s(img, w, h, true);
        fill(&s.ctx, {0, 0, 9, 9}, 0xF800, LV_OPA_COVER);
        fill(&s.ctx, {10, 0, 19, 9}, 0x001F, LV_OPA_50);
        fill(&s.ctx, {0, 0, 9, 4}, 0x07E0, LV_OPA_50); // over the opaque red
        // A white rounded rectangle over x 0 to 15 and y 10 to 19, so point (19,15) lies outside
        // every shape.
        fill(&s.ctx, {0, 10, 15, 19}, 0xFFFF, LV_OPA_COVER, 10);
    }
    struct Case {
        const char *name;
        lv_coord_t x, y;
        uint16_t c;
        uint8_t a;
    } cases[] = {
        {"opaque", 5, 7, 0xF800, 255},
        {"half transparent on nothing keeps its colour", 15, 5, 0x001F, 127},
        {"outside every shape stays transparent", 19, 15, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Px p = img_px(img, w, c.x, c.y, true);
        EXPECT_EQ(p.c, c.c);
        EXPECT_NEAR(p.a, c.a, 1);
    }
    // Green at 50 % over opaque red keeps full alpha and mixes the colours: the 5-bit red 31
    // becomes about 16, and the 6-bit green becomes about 32.
    Px mixed = img_px(img, w, 5, 2, true);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_NEAR(mixed.c >> 11, 16, 1) << "half red";
    EXPECT_NEAR((mixed.c >> 5) & 0x3F, 32, 1) << "half green";
    // The rounded corner fades out in alpha only; the colour stays white.
    Px edge = img_px(img, w, 1, 11, true);
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
    EXPECT_EQ(edge.c, 0xFFFF);
}

TEST_F(SnapshotTest, NestsInsideTheMainRefresh)
{
    struct Job {
        std::vector<uint8_t> img = std::vector<uint8_t>(8 * 8 * 3, 0);
        lv_disp_t *refreshing_after = nullptr;
        int runs = 0;
    } job;
    lv_obj_t *obj = lv_obj_create(scr);
    lv_obj_set_style_bg_color(obj, lv_color_hex(0x0000FF), 0);
    // SIZE_CHANGED fires while the refresh lays out, so the snapshot is made while the main
    // display is the refreshing one.
    lv_obj_add_event_cb(
        obj,
        [](lv_event_t *e) {
            auto *j = static_cast<Job *>(lv_event_get_user_data(e));
            {
                Snapshot s(j->img, 8, 8, true);
                fill(&s.ctx, {0, 0, 7, 7}, 0xFFE0, LV_OPA_COVER);
            }
            j->refreshing_after = _lv_refr_get_disp_refreshing();
            j->runs++;
        },
        LV_EVENT_SIZE_CHANGED, &job);
    lv_obj_set_size(obj, 100, 60);
    lv_test_run(60, 10); // the refresh lays out (SIZE_CHANGED) and draws
    ASSERT_GT(job.runs, 0);
    // The snapshot's destructor restored the saved display, so after the nested drawing the
    // refreshing display is the main one again.
    EXPECT_EQ(job.refreshing_after, disp) << "the main display refreshes again";
    Px p = img_px(job.img, 8, 4, 4, true);
    EXPECT_EQ(p.c, 0xFFE0);
    EXPECT_EQ(p.a, 255);
    render("snapshot_host");
    EXPECT_TRUE(is_bluish(px_in(obj, 0.5f, 0.5f))) << "the screen still draws into its own frame";
}

TEST_F(SnapshotTest, TextIntoAnAlphaImage)
{
    const lv_coord_t w = 40, h = 20;
    std::vector<uint8_t> img((size_t)w * h * 3, 0);
    {
        Snapshot s(img, w, h, true);
        lv_draw_label_dsc_t d;
        lv_draw_label_dsc_init(&d);
        d.color = lv_color_white();
        lv_area_t a = {0, 0, (lv_coord_t)(w - 1), (lv_coord_t)(h - 1)};
        lv_draw_label(&s.ctx, &d, &a, "-12", nullptr);
    }
    // Counts glyph pixels with strong coverage (alpha 192 or more) and with partial coverage (1 to
    // 191). Any covered pixel must keep the pure white colour, so coverage shows only in alpha.
    int strong = 0, partial = 0;
    for (lv_coord_t y = 0; y < h; y++)
        for (lv_coord_t x = 0; x < w; x++) {
            Px p = img_px(img, w, x, y, true);
            strong += p.a >= 192;
            partial += p.a > 0 && p.a < 192;
            if (p.a) {
                EXPECT_EQ(p.c, 0xFFFF);
            }
        }
    EXPECT_GT(strong, 5);
    EXPECT_GT(partial, 5) << "antialiased glyph edges";
}

class TransformTest : public WidgetTest {
protected:
    // Unlike the image tests' check, this one tests green, not blue, to exclude other colours.
    bool red(lv_coord_t x, lv_coord_t y)
    {
        Rgb c = px(x, y);
        return c.r > 200 && c.g < 60;
    }
    // A red 80 × 20 rectangle at (100,100) with the theme's styles removed. Its middle is at
    // screen (140,110).
    lv_obj_t *bar()
    {
        lv_obj_t *o = lv_obj_create(scr);
        lv_obj_remove_style_all(o);
        lv_obj_set_style_bg_color(o, lv_color_hex(0xFF0000), 0);
        lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
        lv_obj_set_pos(o, 100, 100);
        lv_obj_set_size(o, 80, 20);
        return o;
    }
};

TEST_F(TransformTest, ObjectTurnsAboutItsPivotWithItsChildren)
{
    lv_obj_t *o = bar();
    lv_obj_t *child = lv_obj_create(o);
    lv_obj_remove_style_all(child);
    lv_obj_set_style_bg_color(child, lv_color_hex(0x0000FF), 0);
    lv_obj_set_style_bg_opa(child, LV_OPA_COVER, 0);
    lv_obj_set_size(child, 10, 20); // the bar's left end
    // The pivot (40,10) is the bar's middle. A quarter turn about it puts the bar over x 130 to
    // 149 and y 70 to 149, and the 10 px blue end over y 70 to 79.
    lv_obj_set_style_transform_pivot_x(o, 40, 0);
    lv_obj_set_style_transform_pivot_y(o, 10, 0);
    lv_obj_set_style_transform_angle(o, 900, 0);
    lv_test_run(50, 10);
    render("transform_90");
    // A quarter turn clockwise about the middle: upright, 20 wide and 80 tall,
    // its left end (the blue child) now on top.
    EXPECT_TRUE(red(140, 140));
    EXPECT_TRUE(red(131, 110));
    EXPECT_TRUE(is_bluish(px(140, 75)));
    EXPECT_TRUE(is_white(px(105, 110))) << "where the bar lay before";
    EXPECT_TRUE(is_white(px(160, 110)));
    // Back to no turn: the area it covered turned is redrawn too.
    lv_obj_set_style_transform_angle(o, 0, 0);
    lv_test_run(50, 10);
    render("transform_0");
    // These points are back to their unturned look: the old top is white, the bar's right part is
    // red, and the blue end is at the left.
    EXPECT_TRUE(is_white(px(140, 75)));
    EXPECT_TRUE(red(160, 110));
    EXPECT_TRUE(is_bluish(px(105, 110)));
}

TEST_F(TransformTest, RedrawOfAnAreaOnlyTheTurnedObjectReachesDrawsIt)
{
    // Upright after a quarter turn, the bar reaches above its own area; a
    // redraw of just that part must still find it.
    lv_obj_t *o = bar();
    lv_obj_set_style_transform_pivot_x(o, 40, 0);
    lv_obj_set_style_transform_pivot_y(o, 10, 0);
    lv_obj_set_style_transform_angle(o, 900, 0);
    lv_test_run(50, 10);
    ASSERT_TRUE(red(140, 75));
    // Writes straight into the frame, with rows indexed at a stride of 480 pixels. The black patch
    // lies outside the bar's own area, x 100 to 179 and y 100 to 119, but inside its turned area.
    lv_color_t *frame = lv_test_disp_get_frame(disp);
    for (lv_coord_t y = 70; y <= 80; y++)
        for (lv_coord_t x = 125; x <= 145; x++) frame[y * 480 + x] = lv_color_black();
    lv_area_t above = {125, 70, 145, 80};
    // Invalidates only the patch. Redrawing it must include the turned bar even though its
    // unturned area does not touch the patch.
    lv_obj_invalidate_area(scr, &above);
    lv_test_run(50, 10);
    EXPECT_TRUE(red(140, 75));
    // x 126 lies left of the turned bar's columns, 130 to 149, so the screen background is drawn
    // back there.
    EXPECT_TRUE(is_white(px(126, 71))) << "the screen is redrawn there too";
}

TEST_F(TransformTest, PickerPointerTurnsAboutAPointOfItsEdge)
{
    // Two borders turned 315 degrees about (16, 0): a pointer.
    lv_obj_t *p = lv_obj_create(scr);
    lv_obj_remove_style_all(p);
    lv_obj_set_size(p, 32, 32);
    lv_obj_set_pos(p, 200, 150);
    lv_obj_set_style_border_width(p, 4, 0);
    lv_obj_set_style_border_color(p, lv_color_hex(0xFF0000), 0);
    lv_obj_set_style_border_side(p, LV_BORDER_SIDE_TOP | LV_BORDER_SIDE_LEFT, 0);
    // The angle is given in tenths of a degree, so 3150 is 315 degrees. The pivot (16,0) is the
    // middle of the top edge.
    lv_obj_set_style_transform_angle(p, 3150, 0);
    lv_obj_set_style_transform_pivot_x(p, 16, 0);
    lv_obj_set_style_transform_pivot_y(p, 0, 0);
    lv_test_run(50, 10);
    render("transform_pointer");
    // Turned about the top edge, the left border rises above the area: "<".
    int reds_above = 0;
    // Counts red pixels in the 20 rows right above the object's top, y 130 to 149, across its 32
    // px width.
    for (lv_coord_t y = 130; y < 150; y++)
        for (lv_coord_t x = 200; x < 232; x++) reds_above += red(x, y);
    EXPECT_GT(reds_above, 20) << "the turned corner sticks out above the object's area";
    EXPECT_FALSE(red(230, 180)) << "the untouched corner area stays empty";
}
} // namespace
