// Renders every registered picture headless: screenshots OUTDIR [NAME...]
// writes them as PNG files; screenshots --check [NAME...] writes nothing and
// fails when a picture shows a label that does not fit or a button with a
// scroll bar.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "program/program.h"
#include "shell/app.h"
#include "resdisk.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "shots_check.h"

namespace {

std::vector<shot_t> &shots()
{
    static std::vector<shot_t> list;
    return list;
}

bool wanted(const char *name, int n, char **names)
{
    if (n == 0) return true;
    for (int i = 0; i < n; ++i)
        if (std::strcmp(names[i], name) == 0) return true;
    return false;
}

// Saves the target's area (with the shot's margin) of the drawn screen.
int write_picture(const char *dir, const shot_t &s, lv_obj_t *target, lv_disp_t *disp)
{
    lv_area_t a = {0, 0, 1279, 799};
    if (target) {
        lv_obj_get_coords(target, &a);
        a.x1 = static_cast<lv_coord_t>(LV_MAX(0, a.x1 - s.margin));
        a.y1 = static_cast<lv_coord_t>(LV_MAX(0, a.y1 - s.margin));
        a.x2 = static_cast<lv_coord_t>(LV_MIN(1279, a.x2 + s.margin));
        a.y2 = static_cast<lv_coord_t>(LV_MIN(799, a.y2 + s.margin));
    }
    std::string path = std::string(dir) + "/" + s.name + ".png";
    const lv_color_t *frame = lv_test_disp_get_frame(disp);
    int rc = lv_test_write_png(path.c_str(), frame + a.y1 * 1280 + a.x1, static_cast<lv_coord_t>(a.x2 - a.x1 + 1),
                               static_cast<lv_coord_t>(a.y2 - a.y1 + 1), 1280);
    std::printf("%s %s\n", rc == 0 ? "wrote" : "FAILED", path.c_str());
    return rc;
}

} // namespace

void shots_add(const shot_t &shot) { shots().push_back(shot); }

lv_obj_t *shots_row(lv_obj_t *screen)
{
    lv_obj_t *row = lv_obj_create(screen);
    lv_obj_remove_style_all(row);
    lv_obj_set_size(row, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_pos(row, 16, 16);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_all(row, 12, 0);
    lv_obj_set_style_pad_gap(row, 16, 0);
    return row;
}

lv_obj_t *shots_cell(lv_obj_t *row, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *c = lv_obj_create(row);
    lv_obj_remove_style_all(c);
    lv_obj_set_size(c, w, h);
    lv_obj_clear_flag(c, LV_OBJ_FLAG_SCROLLABLE);
    return c;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [NAME...] | --check [K/N] [NAME...]\n", argv[0]);
        return 2;
    }
    bool check = std::strcmp(argv[1], "--check") == 0;
    if (resdisk_mount() != 0) {
        std::fprintf(stderr, "resource disk not mounted\n");
        return 1;
    }
    // --check K/N checks every Nth picture from the Kth, so that CTest can
    // run the pieces side by side.
    int part = 0, parts = 1, first_name = 2;
    if (check && argc > 2 && std::sscanf(argv[2], "%d/%d", &part, &parts) == 2 && parts > 0) first_name = 3;
    int failed = 0, checked = 0, index = -1;
    for (const shot_t &s : shots()) {
        if (!wanted(s.name, argc - first_name, argv + first_name)) continue;
        if (++index % parts != part) continue;
        lv_init();
        lv_disp_t *disp = lv_test_disp_create(1280, 800);
        resdisk_lvfs_init();
        app_freetype_start();
        lv_obj_t *scr = lv_scr_act();
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0); // as start-up sets it
        program_wire();
        lv_obj_t *target = s.build(scr);
        lv_test_run(100, 10);
        lv_refr_now(disp);
        if (check) {
            failed += shots_check(s.name);
            ++checked;
        } else {
            failed += write_picture(argv[1], s, target, disp) != 0;
        }
        app_fonts_release();
        lv_deinit();
    }
    if (check) std::printf("%d pictures checked, %d faults\n", checked, failed);
    return failed ? 1 : 0;
}
