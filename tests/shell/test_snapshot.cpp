// Drawing an object tree into an image in memory, away from the screen.
#include <gtest/gtest.h>

#include "base/ui.h"
#include "shell_test.h"

namespace {

class Snapshot : public ShellTest {
protected:
    // A 40 x 30 red panel at the screen's top-left holding a 10 x 10 blue
    // square at (20, 10).
    void SetUp() override
    {
        // Base setup first, since the objects are created on its active screen.
        ShellTest::SetUp();
        panel_ = lv_obj_create(lv_scr_act());
        ui_style_box(panel_, 40, 30, 0, LV_OPA_COVER, 0xF800, 0, 0);
        lv_obj_set_pos(panel_, 0, 0);
        lv_obj_t *square = lv_obj_create(panel_);
        ui_style_box(square, 10, 10, 0, LV_OPA_COVER, 0x001F, 0, 0);
        lv_obj_set_pos(square, 20, 10);
        // Layout resolved now so the redraw uses the set sizes and positions.
        lv_obj_update_layout(panel_);
    }
    lv_obj_t *panel_ = nullptr;
};

struct Pixel {
    uint16_t color;
    uint8_t alpha;
};

// Reads one pixel: RGB565 stored low byte first, 2 bytes per pixel, or 3 with the alpha byte after
// the colour; without alpha the pixel counts as opaque. In a 50-wide image with alpha, (20, 10)
// starts at byte (10 * 50 + 20) * 3 = 1560.
Pixel pixel_at(const lv_img_dsc_t *img, int x, int y)
{
    const bool alpha = img->header.cf == LV_IMG_CF_TRUE_COLOR_ALPHA;
    const uint8_t *p = img->data + (static_cast<size_t>(y) * img->header.w + x) * (alpha ? 3 : 2);
    return {static_cast<uint16_t>(p[0] | p[1] << 8), alpha ? p[2] : static_cast<uint8_t>(255)};
}

TEST_F(Snapshot, ObjectTreeIsDrawnIntoTheImage)
{
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "with alpha" : "RGB565");
        lv_img_dsc_t *img = ui_img_buf_create(50, 40, alpha);
        ASSERT_NE(img, nullptr);
        // The display being refreshed is noted so the check after rendering shows the snapshot put
        // it back.
        lv_disp_t *shown = _lv_refr_get_disp_refreshing();
        lv_draw_ctx_t *ctx = ui_snapshot_create(img);
        ASSERT_NE(ctx, nullptr);
        EXPECT_EQ(ui_snapshot_create(img), nullptr) << "one drawing at a time";
        lv_obj_redraw(ctx, panel_);
        ui_snapshot_render(ctx);
        EXPECT_EQ(_lv_refr_get_disp_refreshing(), shown);

        const struct {
            int x, y;
            uint16_t color;
            uint8_t alpha;
        } rows[] = {
            {0, 0, 0xF800, 255},   {39, 29, 0xF800, 255}, {20, 10, 0x001F, 255},
            {29, 19, 0x001F, 255}, {30, 19, 0xF800, 255}, {45, 35, 0x0000, 0}, // outside the panel
        };
        // (30, 19) lies just right of the square, back on red; (45, 35) was never drawn and keeps
        // colour 0, with alpha 0 checked only when the image has alpha.
        for (const auto &r : rows) {
            Pixel p = pixel_at(img, r.x, r.y);
            EXPECT_EQ(p.color, r.color) << r.x << "," << r.y;
            if (alpha) {
                EXPECT_EQ(p.alpha, r.alpha) << r.x << "," << r.y;
            }
        }
        ui_img_buf_free(img);
    }
}

TEST_F(Snapshot, DrawingCanFollowAnotherAndScreenStillDraws)
{
    lv_img_dsc_t *img = ui_img_buf_create(8, 8, false);
    lv_draw_ctx_t *ctx = ui_snapshot_create(img);
    ASSERT_NE(ctx, nullptr);
    ui_snapshot_render(ctx);
    // Once a drawing is rendered, a new one can be created on the same image.
    ctx = ui_snapshot_create(img);
    ASSERT_NE(ctx, nullptr);
    ui_snapshot_render(ctx);
    // A null image gives no context.
    EXPECT_EQ(ui_snapshot_create(nullptr), nullptr);
    ui_img_buf_free(img);

    // The screen's own refresh is untouched by what was drawn off-screen.
    shell_test_run(50);
    // (25, 15) lies in the blue square, here on the screen itself.
    EXPECT_EQ(lv_test_disp_get_px(disp_, 25, 15).full, 0x001F);
}

} // namespace
