// The part of start-up that depends on the resource disk: mounting it, making
// the UI fonts at the start-up sizes from its font file, and drawing the first
// frame of a 1280 x 800 screen with a label in each of those fonts (Latin,
// Chinese, Greek and Cyrillic). Each iteration starts from nothing: the
// toolkit, FreeType and the faces are taken down again after the frame.
//  - StartupFontsFirstFrame: wall time from the mount to the first frame.
//  - FontFileLoad: reading the font file off the disk alone.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/fonts.h"
#include "lvgl.h"
#include "plat_file.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"

namespace {

constexpr int kStartupSizes[] = {10, 12, 14, 16, 24, 32, 20, 22};

void startup_to_first_frame()
{
    resdisk_mount();
    lv_init();
    lv_disp_t *disp = lv_test_disp_create(1280, 800);
    resdisk_lvfs_init();
    app_freetype_start();
    app_fonts_init();
    lv_coord_t y = 0;
    for (int size : kStartupSizes) {
        lv_obj_t *l = lv_label_create(lv_scr_act());
        lv_obj_set_style_text_font(l, app_font_get(size, false), 0);
        lv_label_set_text(l, "CH1 AUX2 \xE6\xB7\xB1\xE5\xB1\x82\xE7\x9B\xAE\xE5\xBD\x95 "
                             "\xCE\xA6\xCF\x89\xCE\xBD\xCE\xAE \xD0\x97\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C");
        lv_obj_set_pos(l, 0, y);
        y = static_cast<lv_coord_t>(y + size * 2);
    }
    lv_refr_now(disp);
    app_fonts_release();
    lv_deinit();
}

void BM_StartupFontsFirstFrame(benchmark::State &state)
{
    for (auto _ : state) startup_to_first_frame();
}
BENCHMARK(BM_StartupFontsFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FontFileLoad(benchmark::State &state)
{
    resdisk_mount();
    size_t size = 0;
    for (auto _ : state) {
        uint8_t *data = plat_file_load(res_font_path(), &size);
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
    state.counters["font_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_FontFileLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
