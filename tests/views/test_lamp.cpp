// The lamp page of the 32-channel editions: its switch and brightness slider
// write the lamp's two words; console values move them without writing.
#include <algorithm>
#include <functional>
#include <vector>

#include "protocol/edition.h"
#include "widgets/palette.h"
#include "views_fixture.h"

namespace {

// The switch writes k_on as 0 or 1 and the slider writes k_level over 0..15, as the tests below
// check. Both ids are fixed here, so they are not read from the edition.
constexpr uint16_t k_on = 5198, k_level = 5199;

class Lamp : public ViewsTest {
protected:
    lv_obj_t *page = nullptr;
    lv_obj_t *sw = nullptr, *slider = nullptr;

    void SetUp() override
    {
        ViewsTest::SetUp();
        // Editions whose lamp_brightness_id is zero skip every test here before any page is built.
        if (!g_edition.lamp_brightness_id) GTEST_SKIP() << "no lamp in this edition";
        // The page alone on the shown path, as the settings page would hold it.
        static const view_id_t id = VIEW_LAMP;
        // A host with a single container that holds only VIEW_LAMP. Once it is made the root,
        // view_show builds the page inside that slot.
        lv_obj_t *host = view_host_create(scr);
        lv_obj_set_size(host, 1000, 600);
        lv_obj_t *cont = view_container_create(host, &id, 1);
        lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
        view_host_set_slots(host, &cont, 1);
        view_set_root(host);
        page = view_show(id, VIEW_NO_ARG);
        ASSERT_NE(page, nullptr);
        // find returns the first match in depth-first order, so the page is taken to hold one
        // switch and one slider. The asserts stop the fixture if either is absent.
        sw = find(page, &lv_switch_class);
        slider = find(page, &lv_slider_class);
        ASSERT_NE(sw, nullptr);
        ASSERT_NE(slider, nullptr);
        refresh();
    }
    // The object itself is checked before its children, and nullptr comes back when nothing in the
    // subtree has the class.
    static lv_obj_t *find(lv_obj_t *obj, const lv_obj_class_t *cls)
    {
        if (lv_obj_check_type(obj, cls)) return obj;
        for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i)
            if (lv_obj_t *f = find(lv_obj_get_child(obj, static_cast<int32_t>(i)), cls)) return f;
        return nullptr;
    }
};

} // namespace

TEST_F(Lamp, ConsoleValuesMoveTheControlsAndWriteNothing)
{
    // Values arriving from the console must move the controls without marking a write. Otherwise
    // the page would echo the console's own value back to it.
    console_sets(k_level, 11);
    console_sets(k_on, 1);
    EXPECT_EQ(lv_slider_get_value(slider), 11);
    EXPECT_TRUE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    EXPECT_FALSE(param_write_marked(k_level));
    EXPECT_FALSE(param_write_marked(k_on));
    console_sets(k_on, 0);
    EXPECT_FALSE(lv_obj_has_state(sw, LV_STATE_CHECKED));
    EXPECT_FALSE(param_write_marked(k_on));
}

TEST_F(Lamp, SwitchAndSliderWriteTheLampWords)
{
    // Each click flips the checked state, and the word follows it: 1, then 0.
    click(sw);
    EXPECT_EQ(param_get(k_on), 1);
    EXPECT_TRUE(param_write_marked(k_on));
    click(sw);
    EXPECT_EQ(param_get(k_on), 0);

    // The slider runs over the brightness range 0..15, end to end.
    refresh();
    lv_area_t a;
    lv_obj_get_coords(slider, &a);
    // The drag runs along the slider's vertical middle, from 12 px inside its left end to 20 px
    // past its right end. Overshooting makes the value clamp at the top of the range, 15.
    lv_coord_t y = static_cast<lv_coord_t>((a.y1 + a.y2) / 2);
    drag({static_cast<lv_coord_t>(a.x1 + 12), y}, {static_cast<lv_coord_t>(a.x2 + 20), y});
    EXPECT_EQ(param_get(k_level), 15);
    EXPECT_TRUE(param_write_marked(k_level));
    // The return drag starts at the right end, where the knob now sits. It ends 20 px before the
    // left end, so the value clamps at 0.
    drag({a.x2, y}, {static_cast<lv_coord_t>(a.x1 - 20), y});
    EXPECT_EQ(param_get(k_level), 0);
}

TEST_F(Lamp, EnteringShowsTheStoredValues)
{
    param_set_local(k_level, 7);
    param_set_local(k_on, 1);
    // param_set_local changes the store without any console event. Only on_enter can bring these
    // values into the controls.
    lamp_view.on_enter(page);
    EXPECT_EQ(lv_slider_get_value(slider), 7);
    EXPECT_TRUE(lv_obj_has_state(sw, LV_STATE_CHECKED));
}

// On the settings page's dark background the texts ("LAMP" and the range's
// ends) stand out: each shows pixels far brighter than the page.
TEST_F(Lamp, TextsAreReadableOnTheSettingsPage)
{
    // The page and every ancestor get the settings background, fully opaque, so nothing but that
    // colour lies behind a label.
    for (lv_obj_t *o = page; o; o = lv_obj_get_parent(o)) {
        lv_obj_set_style_bg_color(o, ui_rgb565(pal::setting_bg), 0);
        lv_obj_set_style_bg_opa(o, LV_OPA_COVER, 0);
    }
    refresh();
    const uint8_t dark = lv_color_brightness(ui_rgb565(pal::setting_bg));
    std::vector<lv_obj_t *> labels;
    std::function<void(lv_obj_t *)> walk = [&](lv_obj_t *o) {
        if (lv_obj_check_type(o, &lv_label_class)) labels.push_back(o);
        for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) walk(lv_obj_get_child(o, static_cast<int32_t>(i)));
    };
    walk(page);
    // Exactly three labels are expected. Any other count fails before the pixel scan.
    ASSERT_EQ(labels.size(), 3u);
    for (lv_obj_t *l : labels) {
        SCOPED_TRACE(lv_label_get_text(l));
        lv_area_t a;
        lv_obj_get_coords(l, &a);
        uint8_t brightest = 0;
        // Every pixel in the label's box is scanned, so a single bright glyph pixel is enough to
        // pass.
        for (lv_coord_t y = a.y1; y <= a.y2; ++y)
            for (lv_coord_t x = a.x1; x <= a.x2; ++x) brightest = std::max(brightest, lv_color_brightness(px(x, y)));
        // dark is promoted to int, so dark + 128 cannot wrap around a uint8_t.
        EXPECT_GE(static_cast<int>(brightest), dark + 128);
    }
}
