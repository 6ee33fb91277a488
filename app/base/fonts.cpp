/*
 * Makes and caches FreeType fonts from the resource disk's font file, one per bold flag and pixel
 * size, on first request. Out-of-range sizes and failed loads get the theme's normal font, or the
 * built-in default when the theme has none. app_freetype_start starts the library once, and
 * app_fonts_release destroys every cached font and then the library, emptying the table.
 */
#include "base/fonts.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "resdisk.h"

namespace {

// Fonts by bold flag and size 1..64.
std::array<std::array<const lv_font_t *, 65>, 2> g_fonts{};
bool g_freetype_started;

} // namespace

const lv_font_t *app_font_get(int size, bool bold)
{
    const lv_font_t *fallback = lv_theme_get_font_normal(lv_scr_act());
    if (!fallback) fallback = LV_FONT_DEFAULT;
    if (size < 1 || size > 64) return fallback;
    // A reference into the cache, so the font made below stays for later calls.
    const lv_font_t *&slot = g_fonts[bold ? 1 : 0][static_cast<size_t>(size)];
    if (!slot) {
        lv_ft_info_t info{};
        info.name = res_font_path();
        info.weight = static_cast<uint16_t>(size);
        info.style = bold ? FT_FONT_STYLE_BOLD : FT_FONT_STYLE_NORMAL;
        if (!lv_ft_font_init(&info) || !info.font) return fallback;
        slot = info.font;
    }
    return slot;
}

void app_freetype_start(void)
{
    if (!g_freetype_started) g_freetype_started = lv_freetype_init(64, 1, 0);
}

void app_fonts_release(void)
{
    for (auto &by_size : g_fonts)
        for (const lv_font_t *&f : by_size) {
            if (f) lv_ft_font_destroy(const_cast<lv_font_t *>(f));
            f = nullptr;
        }
    if (g_freetype_started) lv_freetype_destroy();
    g_freetype_started = false;
}

void app_fonts_init(void)
{
    for (int size : {10, 12, 14, 16, 24, 32, 20, 22}) app_font_get(size, false);
}
