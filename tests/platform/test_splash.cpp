// The start-up splash: its fade, its window, and that runs without a display
// skip it.
#include "plat.h"

#include "lvgl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

TEST(Splash, FadesInOverOneSecondThenStaysOpaque)
{
    const struct {
        uint32_t elapsed;
        uint8_t alpha;
    } rows[] = {{0, 0}, {3, 0}, {4, 1}, {500, 127}, {999, 254}, {1000, 255}, {2999, 255}, {70000, 255}};
    for (const auto &r : rows) EXPECT_EQ(plat_splash_alpha(r.elapsed), r.alpha) << r.elapsed << " ms";
}

TEST(Splash, SkippedWithoutADisplay)
{
    const char *old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    for (const char *driver : {"dummy", "offscreen"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_VIDEODRIVER", driver, 1);
        const Uint32 video_before = SDL_WasInit(SDL_INIT_VIDEO);
        EXPECT_EQ(plat_splash_show(), 0);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), video_before);
    }
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(Splash, ClipRoundsTheCornersOnly)
{
    const int w = 140, h = 36;
    const struct {
        int x, y;
        bool inside;
    } rows[] = {
        {0, 0, false},        {w - 1, 0, false}, {0, h - 1, false},    {w - 1, h - 1, false}, // the four corners
        {1, 1, false},        {2, 2, true},      {w - 3, h - 3, true},                        // along the arc
        {6, 0, true},         {0, 6, true},      {w - 1, h / 2, true},                        // edges past the arc
        {w / 2, h / 2, true}, {-1, 5, false},    {w, 5, false},
    };
    for (const auto &r : rows) EXPECT_EQ(plat_splash_inside(w, h, r.x, r.y), r.inside) << r.x << "," << r.y;
}

// The window shows the picture at its own size; only the clipped corners differ.
TEST(Splash, PictureFillsTheWindowInsideTheClip)
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(plat_splash_picture(&px, &w, &h));
    ASSERT_EQ(px.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(w, 140); // the logo's own size
    EXPECT_EQ(h, 36);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] >> 24;
            ASSERT_EQ(alpha, plat_splash_inside(w, h, x, y) ? 0xFFu : 0u) << x << "," << y;
        }
    if (const char *out = std::getenv("UI_TEST_PNG_DIR")) {
        std::vector<lv_color_t> shown;
        for (uint32_t p : px) shown.push_back(lv_color_hex(p & 0xFFFFFF));
        lv_test_write_png((std::string(out) + "/splash.png").c_str(), shown.data(), static_cast<lv_coord_t>(w),
                          static_cast<lv_coord_t>(h), static_cast<lv_coord_t>(w));
    }
}

// The whole splash on SDL's offscreen driver: it opens, runs its time and
// leaves nothing of itself behind.
TEST(Splash, RunsItsCourseAndCloses)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(plat_splash_run(), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(SDL_GetWindowFromID(1), nullptr);
    unsetenv("SDL_VIDEODRIVER");
}

// Ctrl+C or SIGTERM while the splash shows ends it at once with the quit
// answer, so that the program ends instead of opening its main window.
TEST(Splash, AQuitRequestClosesIt)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // SDL catches only a signal left at its default: under nohup or in a
        // background shell SIGINT comes ignored.
        const auto inherited = signal(sig, SIG_DFL);
        std::thread sender([sig] {
            // SDL turns the signal into its quit event once the splash has
            // set up its window system.
            for (int i = 0; i < 500 && !SDL_WasInit(SDL_INIT_VIDEO); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(getpid(), sig);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(plat_splash_run(), plat_splash_quit);
        const auto took = std::chrono::steady_clock::now() - start;
        sender.join();
        EXPECT_LT(took, std::chrono::milliseconds(plat_splash_fade_ms + plat_splash_hold_ms));
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        signal(sig, inherited);
    }
    unsetenv("SDL_VIDEODRIVER");
}

} // namespace
