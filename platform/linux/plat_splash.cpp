// The start-up splash: the built-in logo in a borderless window centred on
// the screen, fading in and then staying a moment, gone before the main
// window opens.
#include "plat.h"

#include "lvgl.h"
#include "resdisk_data.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int splash_w = 480, splash_h = 200, logo_scale = 2;

// Without a real display there is nobody to show it to.
bool headless(const char *driver)
{
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

struct logo_t {
    unsigned char *rgba = nullptr;
    unsigned w = 0, h = 0;
    ~logo_t() { lv_mem_free(rgba); }
};

int run_window(const logo_t &logo)
{
    // A still picture needs no GL, whose libraries keep what they allocate.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window *win = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, splash_w, splash_h,
                                       SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!win)
        return -1;
    SDL_Surface *pic = SDL_CreateRGBSurfaceWithFormatFrom(logo.rgba, static_cast<int>(logo.w),
                                                          static_cast<int>(logo.h), 32, static_cast<int>(logo.w) * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
    int rc = pic ? 1 : -1;
    const int lw = static_cast<int>(logo.w) * logo_scale, lh = static_cast<int>(logo.h) * logo_scale;
    SDL_Rect dst{(splash_w - lw) / 2, (splash_h - lh) / 2, lw, lh};
    const uint32_t start = SDL_GetTicks();
    for (uint32_t elapsed = 0; rc > 0 && elapsed < plat_splash_fade_ms + plat_splash_hold_ms;
         elapsed = SDL_GetTicks() - start) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetWindowOpacity(win, plat_splash_alpha(elapsed) / 255.0f); // unsupported: shown opaque
        SDL_Surface *screen = SDL_GetWindowSurface(win);
        if (!screen || SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x10, 0x40, 0x48)) != 0 ||
            SDL_BlitScaled(pic, nullptr, screen, &dst) != 0 || SDL_UpdateWindowSurface(win) != 0)
            rc = -1;
        SDL_Delay(16);
    }
    SDL_FreeSurface(pic);
    SDL_DestroyWindow(win);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return rc;
}

} // namespace

uint8_t plat_splash_alpha(uint32_t elapsed_ms)
{
    if (elapsed_ms >= plat_splash_fade_ms)
        return 255;
    return static_cast<uint8_t>(elapsed_ms * 255u / plat_splash_fade_ms);
}

int plat_splash_run()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return -1;
    logo_t logo;
    int rc = -1;
    if (lodepng_decode32(&logo.rgba, &logo.w, &logo.h, res_logo_png_begin,
                         static_cast<size_t>(res_logo_png_end - res_logo_png_begin)) != 0 ||
        !logo.rgba)
        std::fprintf(stderr, "splash: the logo cannot be loaded\n");
    else if ((rc = run_window(logo)) < 0)
        std::fprintf(stderr, "splash: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

int plat_splash_show()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 0;
    const bool skip = headless(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return skip ? 0 : plat_splash_run();
}
