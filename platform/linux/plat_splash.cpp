// The start-up splash: the built-in logo in a borderless window of its size
// with rounded corners, centred on the screen, fading in and then staying a
// moment, gone before the main window opens.
#include "plat.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Without a real display there is nobody to show it to.
bool headless(const char *driver)
{
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

int run_window(const std::vector<uint32_t> &px, int w, int h)
{
    // A still picture needs no GL, whose libraries keep what they allocate.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface *pic =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(px.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
    // Where the window system can, the corners outside the clip are cut away;
    // elsewhere they show black.
    SDL_Window *win = SDL_CreateShapedWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<unsigned>(w),
                                             static_cast<unsigned>(h), flags);
    if (win && pic) {
        SDL_WindowShapeMode mode{};
        mode.mode = ShapeModeBinarizeAlpha;
        mode.parameters.binarizationCutoff = 1;
        if (SDL_SetWindowShape(win, pic, &mode) != 0) {
            SDL_DestroyWindow(win);
            win = nullptr;
        }
    }
    if (!win) win = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        SDL_FreeSurface(pic);
        return -1;
    }
    int rc = pic ? 1 : -1;
    const uint32_t start = SDL_GetTicks();
    for (uint32_t elapsed = 0; rc == 1 && elapsed < plat_splash_fade_ms + plat_splash_hold_ms; elapsed = SDL_GetTicks() - start) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) rc = plat_splash_quit; // Ctrl+C or SIGTERM: the program ends
        if (rc != 1) break;
        SDL_SetWindowOpacity(win, plat_splash_alpha(elapsed) / 255.0f); // unsupported: shown opaque
        SDL_Surface *screen = SDL_GetWindowSurface(win);
        if (!screen || SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0)) != 0 ||
            SDL_BlitSurface(pic, nullptr, screen, nullptr) != 0 || SDL_UpdateWindowSurface(win) != 0)
            rc = -1;
        SDL_Delay(16);
    }
    SDL_FreeSurface(pic);
    SDL_DestroyWindow(win);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return rc;
}

} // namespace

int plat_splash_run()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
    std::vector<uint32_t> px;
    int w = 0, h = 0, rc = -1;
    if (!plat_splash_picture(&px, &w, &h))
        std::fprintf(stderr, "splash: the logo cannot be loaded\n");
    else if ((rc = run_window(px, w, h)) < 0)
        std::fprintf(stderr, "splash: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

int plat_splash_show()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    const bool skip = headless(SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return skip ? 0 : plat_splash_run();
}
