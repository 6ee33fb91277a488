// The splash's picture, clip and fade, shared by every system's splash window.
#include "plat.h"

#include "lvgl.h"
#include "resdisk_data.h"

bool plat_splash_inside(int w, int h, int x, int y)
{
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // The corner ellipse's centre nearest the pixel; pixels between the
    // corners are always inside.
    const double r = static_cast<int>(plat_splash_corner) / 2.0;
    const double px = x + 0.5, py = y + 0.5;
    const double cx = px < r ? r : px > w - r ? w - r : px;
    const double cy = py < r ? r : py > h - r ? h - r : py;
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
}

bool plat_splash_picture(std::vector<uint32_t> *argb, int *w, int *h)
{
    unsigned char *rgba = nullptr;
    unsigned pw = 0, ph = 0;
    if (lodepng_decode32(&rgba, &pw, &ph, res_logo_png_begin, static_cast<size_t>(res_logo_png_end - res_logo_png_begin)) != 0 ||
        !rgba || pw == 0 || ph == 0 || pw > 4096 || ph > 4096) {
        lv_mem_free(rgba);
        return false;
    }
    *w = static_cast<int>(pw);
    *h = static_cast<int>(ph);
    argb->assign(static_cast<size_t>(pw) * ph, 0);
    for (int y = 0; y < *h; ++y)
        for (int x = 0; x < *w; ++x) {
            if (!plat_splash_inside(*w, *h, x, y)) continue;
            const unsigned char *p = rgba + (static_cast<size_t>(y) * pw + static_cast<size_t>(x)) * 4;
            // Shown on black: the picture's own transparency is blended in.
            const uint32_t a = p[3];
            (*argb)[static_cast<size_t>(y) * pw + static_cast<size_t>(x)] =
                0xFF000000u | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    lv_mem_free(rgba);
    return true;
}

uint8_t plat_splash_alpha(uint32_t elapsed_ms)
{
    if (elapsed_ms >= plat_splash_fade_ms) return 255;
    return static_cast<uint8_t>(elapsed_ms * 255u / plat_splash_fade_ms);
}
