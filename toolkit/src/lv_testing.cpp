// For tests and reviews: a display in memory, input devices driven step by
// step and PNG dumps of frames.
#include <png.h>

#include <memory>
#include <vector>

#include "lv_private.h"

namespace {
// Owns the driver, draw buffer and full-screen frame of one test display. Each one is kept on the
// heap so that the driver pointer handed to LVGL stays valid when test_disps grows.
struct TestDisp {
    lv_disp_drv_t drv;
    lv_disp_draw_buf_t db;
    std::vector<lv_color_t> frame;
};
// data holds what the next read reports; the setters below change it.
struct TestIndev {
    lv_indev_drv_t drv;
    lv_indev_data_t data;
};
std::vector<std::unique_ptr<TestDisp>> test_disps;
std::vector<std::unique_ptr<TestIndev>> test_indevs;

// In direct mode the pixels are already in the frame, so flushing only signals that it is done.
void flush_cb(lv_disp_drv_t *drv, const lv_area_t *, lv_color_t *) { lv_disp_flush_ready(drv); }

void read_cb(lv_indev_drv_t *drv, lv_indev_data_t *data)
{
    auto *t = static_cast<TestIndev *>(drv->user_data);
    *data = t->data;
    // Point, key and state persist between reads, so a press stays held until a setter changes it.
    t->data.enc_diff = 0; // each step is reported once
}

// Finds the test display whose driver is d's driver. It returns null for displays not made by
// lv_test_disp_create.
TestDisp *test_disp_of(lv_disp_t *d)
{
    for (auto &t : test_disps)
        if (&t->drv == d->driver) return t.get();
    return nullptr;
}
} // namespace

void lv__testing_deinit()
{
    test_disps.clear();
    test_indevs.clear();
}

lv_disp_t *lv_test_disp_create(lv_coord_t w, lv_coord_t h)
{
    auto t = std::make_unique<TestDisp>();
    // The frame starts black and is the single draw buffer, holding w * h pixels, for direct mode.
    t->frame.assign((size_t)w * h, lv_color_black());
    lv_disp_draw_buf_init(&t->db, t->frame.data(), nullptr, (uint32_t)w * h);
    lv_disp_drv_init(&t->drv);
    t->drv.hor_res = w;
    t->drv.ver_res = h;
    t->drv.draw_buf = &t->db;
    t->drv.direct_mode = 1;
    t->drv.flush_cb = flush_cb;
    t->drv.user_data = t.get();
    TestDisp *raw = t.get();
    test_disps.push_back(std::move(t));
    lv_disp_t *d = lv_disp_drv_register(&raw->drv);
    lv_disp_set_default(d);
    return d;
}

lv_color_t *lv_test_disp_get_frame(lv_disp_t *d)
{
    TestDisp *t = test_disp_of(d);
    return t ? t->frame.data() : nullptr;
}

lv_color_t lv_test_disp_get_px(lv_disp_t *d, lv_coord_t x, lv_coord_t y)
{
    TestDisp *t = test_disp_of(d);
    // Out-of-range coordinates and unknown displays return black, which looks the same as a black
    // pixel.
    if (!t || x < 0 || y < 0 || x >= d->driver->hor_res || y >= d->driver->ver_res) return lv_color_black();
    return t->frame[(size_t)y * d->driver->hor_res + x];
}

// Stride is counted in pixels. Each pixel becomes three bytes, red, green and blue, taken from
// bits 16 to 23, 8 to 15 and 0 to 7 of lv_color_to32. It returns 0 on success and -1 otherwise.
int lv_test_write_png(const char *path, const lv_color_t *px, lv_coord_t w, lv_coord_t h, lv_coord_t stride)
{
    if (!path || !px || w <= 0 || h <= 0) return -1;
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (lv_coord_t y = 0; y < h; y++) {
        for (lv_coord_t x = 0; x < w; x++) {
            uint32_t c = lv_color_to32(px[(size_t)y * stride + x]);
            uint8_t *o = &rgb[((size_t)y * w + x) * 3];
            o[0] = (uint8_t)(c >> 16);
            o[1] = (uint8_t)(c >> 8);
            o[2] = (uint8_t)c;
        }
    }
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)w;
    img.height = (png_uint_32)h;
    img.format = PNG_FORMAT_RGB;
    // The libpng simplified API; a row stride of 0 means the rows are packed at width * 3 bytes.
    return png_image_write_to_file(&img, path, 0, rgb.data(), 0, nullptr) ? 0 : -1;
}

int lv_test_disp_write_png(lv_disp_t *d, const char *path)
{
    TestDisp *t = test_disp_of(d);
    if (!t) return -1;
    return lv_test_write_png(path, t->frame.data(), d->driver->hor_res, d->driver->ver_res, d->driver->hor_res);
}

lv_indev_t *lv_test_indev_create(lv_indev_type_t type)
{
    auto t = std::make_unique<TestIndev>();
    lv_indev_drv_init(&t->drv);
    t->drv.type = type;
    t->drv.read_cb = read_cb;
    t->drv.user_data = t.get();
    memset(&t->data, 0, sizeof(t->data));
    TestIndev *raw = t.get();
    test_indevs.push_back(std::move(t));
    return lv_indev_drv_register(&raw->drv);
}

void lv_test_indev_set_point(lv_indev_t *i, lv_coord_t x, lv_coord_t y, bool pressed)
{
    auto *t = static_cast<TestIndev *>(i->driver->user_data);
    t->data.point = {x, y};
    t->data.state = pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void lv_test_indev_set_key(lv_indev_t *i, uint32_t key, bool pressed)
{
    auto *t = static_cast<TestIndev *>(i->driver->user_data);
    t->data.key = key;
    t->data.state = pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void lv_test_indev_set_enc(lv_indev_t *i, int16_t diff, bool pressed)
{
    auto *t = static_cast<TestIndev *>(i->driver->user_data);
    t->data.enc_diff = diff;
    t->data.state = pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void lv_test_indev_read(lv_indev_t *i)
{
    // Runs one read pass now instead of waiting for the read timer's period.
    if (i->driver->read_timer) lv_indev_read_timer_cb(i->driver->read_timer);
}

void lv_test_run(uint32_t ms, uint32_t step)
{
    if (step == 0) step = 1;
    // Time advances step by step, with a shorter last step: ms 25 with step 10 gives 10, 10, then
    // 5, each followed by one timer pass. An ms of 0 runs nothing.
    for (uint32_t t = 0; t < ms; t += step) {
        lv_tick_inc(LV_MIN(step, ms - t));
        lv_timer_handler();
    }
}
