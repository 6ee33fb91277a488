// The built-in logo: its PNG file is the image data; the toolkit's PNG decoder draws it.
#include <cstdint>

#include "resdisk_data.h"
#include "resdisk_lvgl.h"

lv_img_dsc_t res_logo_img = {
    {LV_IMG_CF_RAW_ALPHA, 0, 0, 0, 0},
    0,
    res_logo_png_begin,
};

void res_init_builtin_images(void)
{
    const uint8_t *png = res_logo_png_begin;
    res_logo_img.data_size = uint32_t(res_logo_png_end - res_logo_png_begin);
    if (res_logo_img.data_size < 24) return;
    auto be32 = [](const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    res_logo_img.header.w = be32(png + 16) & 0x7FF;
    res_logo_img.header.h = be32(png + 20) & 0x7FF;
}
