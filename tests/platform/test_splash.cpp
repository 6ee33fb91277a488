// The start-up splash: its fade, its window, and that runs without a display
// skip it.
#include "plat.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Splash, FadesInOverOneSecondThenStaysOpaque)
{
    const struct {
        uint32_t elapsed;
        uint8_t alpha;
    } rows[] = {{0, 0}, {3, 0}, {4, 1}, {500, 127}, {999, 254}, {1000, 255}, {2999, 255}, {70000, 255}};
    for (const auto &r : rows)
        EXPECT_EQ(plat_splash_alpha(r.elapsed), r.alpha) << r.elapsed << " ms";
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

} // namespace
