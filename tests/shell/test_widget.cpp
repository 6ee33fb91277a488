/*
 * Tests for the widget layer, each run on a fresh container under the active screen that SetUp
 * makes and TearDown deletes, so whatever a test creates goes with it. They check that creating a
 * button leaves the theme's apply callback as it found it and gives every button one shared class
 * style. They also check that the theme's card padding follows the display width, when a button's
 * label is made or hidden, the colours each scheme gives the pressed and checked states, and that
 * the callback carrier passes on its code and user pointer.
 */
#include <gtest/gtest.h>

#include "widgets/button.h"
#include "widgets/widget.h"
#include "shell_test.h"

namespace {

class Widgets : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        parent_ = lv_obj_create(lv_scr_act());
    }
    void TearDown() override
    {
        // Deleting the container first removes every widget a test hung under it, before the base
        // fixture tears down what it set up.
        lv_obj_del(parent_);
        ShellTest::TearDown();
    }
    lv_obj_t *parent_ = nullptr;
};

// Compares style pointers, so only the very same style object attached to obj counts; an equal
// copy does not.
bool has_style(const lv_obj_t *obj, const lv_style_t *style)
{
    for (uint32_t i = 0; i < obj->style_cnt; ++i)
        if (obj->styles[i].style == style) return true;
    return false;
}

} // namespace

TEST_F(Widgets, CreationSwapsTheThemeOnlyWhileTheObjectIsMade)
{
    lv_theme_t *th = lv_theme_get_from_obj(parent_);
    ASSERT_NE(th, nullptr);
    // Kept so the check after creation can show that the callback is put back once the button
    // exists.
    lv_theme_apply_cb_t own = th->apply_cb;
    lv_obj_t *b = button_create(parent_);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(button_is(b));
    EXPECT_EQ(th->apply_cb, own);
    // A plain object made next gets the theme's ordinary look, not the class's.
    lv_obj_t *plain = lv_obj_create(parent_);
    lv_obj_t *b2 = button_create(parent_);
    ASSERT_GT(b->style_cnt, 0u);
    // Taken as the last style in the list, the one the class added after the theme's own.
    const lv_style_t *class_card = b->styles[b->style_cnt - 1].style;
    // Pointer identity: the second button carries the same style object, not a second one built
    // for it.
    EXPECT_TRUE(has_style(b2, class_card)); // built once, shared by the class
    EXPECT_FALSE(has_style(plain, class_card));
    EXPECT_FALSE(button_is(plain));
}

TEST_F(Widgets, ThemeLookFollowsTheDisplaySizeClass)
{
    struct Row {
        lv_coord_t width;
        lv_coord_t pad_dp; // before scaling by the display's DPI
    };
    // 719 and 720 sit either side of the size-class boundary, so the padding steps from 20 to 24
    // exactly there.
    const Row rows[] = {{320, 16}, {719, 20}, {720, 24}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.width);
        lv_disp_t *disp = lv_test_disp_create(r.width, 200);
        lv_disp_set_default(disp);
        lv_obj_t *obj = lv_obj_create(lv_scr_act());
        widget_theme_t styles{};
        widget_theme_apply(&styles, obj);
        lv_coord_t dpi = lv_disp_get_dpi(disp);
        // Rounds dp to pixels the way the theme is expected to: with dpi 130 and 16 dp, (2080 +
        // 80) / 160 = 13.
        lv_coord_t want = static_cast<lv_coord_t>((r.pad_dp * dpi + 80) / 160);
        lv_style_value_t v{};
        ASSERT_EQ(lv_style_get_prop(&styles.card, LV_STYLE_PAD_LEFT, &v), LV_RES_OK);
        EXPECT_EQ(v.num, want);
        lv_obj_del(obj);
        // The styles are a local rebuilt on every row, so their property storage is reset before
        // the next row builds them again.
        lv_style_reset(&styles.card);
        lv_style_reset(&styles.scrollbar);
        lv_style_reset(&styles.scrolled);
        lv_disp_remove(disp);
    }
    // Each row made its own display the default, so the fixture's display is put back for
    // TearDown.
    lv_disp_set_default(disp_);
}

TEST_F(Widgets, ButtonLabelIsMadeByTheFirstTextAndHiddenByAnEmptyOne)
{
    lv_obj_t *b = button_create(parent_);
    auto *rec = button_state(b);
    // A fresh button given empty text makes no label at all.
    button_set_text(b, "");
    EXPECT_EQ(rec->label, nullptr);
    EXPECT_EQ(button_text(b), nullptr);
    button_set_text(b, "MUTE");
    ASSERT_NE(rec->label, nullptr);
    EXPECT_STREQ(button_text(b), "MUTE");
    // Once a label exists, empty text hides it rather than deleting it, so rec->label stays valid.
    button_set_text(b, "");
    EXPECT_TRUE(lv_obj_has_flag(rec->label, LV_OBJ_FLAG_HIDDEN));
    button_set_text_fmt(b, "CH%d", 12);
    EXPECT_FALSE(lv_obj_has_flag(rec->label, LV_OBJ_FLAG_HIDDEN));
    EXPECT_STREQ(button_text(b), "CH12");
    // Unlike button_set_text with "", a format that yields nothing neither hides the label nor
    // changes its text.
    button_set_text_fmt(b, "%s", ""); // yields nothing: unchanged
    EXPECT_STREQ(button_text(b), "CH12");
}

TEST_F(Widgets, SchemesColourThePressedAndCheckedStates)
{
    struct Row {
        int scheme;
        uint16_t button_bg, button_grad, flat_bg;
        int32_t flat_border; // -1: left as it was
    };
    // Schemes 0 and 99 expect the same colours, so a number with no scheme of its own falls back
    // to the default look.
    const Row rows[] = {
        {1, 0xE002, 0x7800, 0xE002, -1},     {2, 0xF4C0, 0x6A40, 0xF4C0, -1},      {3, 0x156C, 0x0286, 0x156C, -1},
        {4, 0x2567, 0x0300, 0x2567, -1},     {5, 0x34DF, 0x020F, 0x12E3, 0x1E26},  {7, 0x34DF, 0x020F, 0xE505, 0xFEE5},
        {0, 0x34DF, 0x020F, 0x34DF, 0x061E}, {99, 0x34DF, 0x020F, 0x34DF, 0x061E},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.scheme);
        lv_obj_t *b = button_create(parent_);
        lv_obj_t *f = flatbutton_create(parent_);
        button_set_scheme(b, r.scheme);
        flatbutton_set_scheme(f, r.scheme);
        // Both states must carry the same local colours.
        for (lv_state_t st : {LV_STATE_PRESSED, LV_STATE_CHECKED}) {
            lv_style_value_t v{};
            ASSERT_EQ(lv_obj_get_local_style_prop(b, LV_STYLE_BG_COLOR, &v, st), LV_RES_OK);
            EXPECT_EQ(v.color.full, r.button_bg);
            ASSERT_EQ(lv_obj_get_local_style_prop(b, LV_STYLE_BG_GRAD_COLOR, &v, st), LV_RES_OK);
            EXPECT_EQ(v.color.full, r.button_grad);
            ASSERT_EQ(lv_obj_get_local_style_prop(f, LV_STYLE_BG_COLOR, &v, st), LV_RES_OK);
            EXPECT_EQ(v.color.full, r.flat_bg);
            // Rows with -1 skip the border, because that scheme leaves the border property as it
            // was.
            if (r.flat_border >= 0) {
                ASSERT_EQ(lv_obj_get_local_style_prop(f, LV_STYLE_BORDER_COLOR, &v, st), LV_RES_OK);
                EXPECT_EQ(v.color.full, r.flat_border);
            }
        }
    }
}

TEST_F(Widgets, CallbackCarriesCodeAndUser)
{
    // A class derived from the callback carrier, as the strips are.
    static const lv_obj_class_t cls = {
        .base_class = &widget_cb_class,
        .width_def = 10,
        .height_def = 10,
        .instance_size = sizeof(widget_cb_head_t),
    };
    // Creation and init are separate LVGL calls; the object is usable only after
    // lv_obj_class_init_obj runs.
    lv_obj_t *w = lv_obj_class_create_obj(&cls, parent_);
    lv_obj_class_init_obj(w);
    // Reporting before any callback is set must not crash and reaches nothing.
    widget_report(w, 3); // no callback yet: dropped
    // Static so the captureless lambda below can reach them and still convert to a plain function
    // pointer.
    static int got_code;
    static void *got_user;
    got_code = -1;
    int user = 0;
    widget_set_callback(
        w, [](lv_obj_t *, uint8_t code, void *u) { got_code = code, got_user = u; }, &user);
    widget_report(w, 5);
    EXPECT_EQ(got_code, 5);
    EXPECT_EQ(got_user, &user);
}
