// Debug builds stop at a widget function handed an object of another class,
// naming the function (a release build ignores such calls).
#include <functional>
#include <ostream>

#include "test_widget_support.h"

using namespace widget_test;

namespace {
// name must appear in the output of the dying call; call runs one widget function on the object it
// is given.
struct Misuse {
    const char *name; // what the message names
    std::function<void(lv_obj_t *)> call;
};

// Googletest uses this to print a parameter by its function name instead of its raw bytes.
void PrintTo(const Misuse &m, std::ostream *os) { *os << m.name; }

class ClassCheckTest : public WidgetTest, public ::testing::WithParamInterface<Misuse> {};
} // namespace

// Each function must stop the process with its own name when given a plain object, a button or a
// null pointer.
TEST_P(ClassCheckTest, WrongObjectStopsWithTheFunctionsName)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is in debug builds only";
#else
    lv_obj_t *plain = lv_obj_create(scr);
    lv_obj_t *btn = lv_btn_create(scr);
    const Misuse &m = GetParam();
    // EXPECT_DEATH runs the call in a child process and matches name as a regular expression
    // against its output; names of letters and underscores match literally.
    EXPECT_DEATH(m.call(plain), m.name);
    EXPECT_DEATH(m.call(btn), m.name);
    EXPECT_DEATH(m.call(nullptr), m.name);
#endif
}

// The name generator turns each function name into the test's name suffix; these are unique, valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, ClassCheckTest,
    ::testing::Values(Misuse{"lv_label_set_text", [](lv_obj_t *o) { lv_label_set_text(o, "x"); }},
                      Misuse{"lv_label_set_long_mode", [](lv_obj_t *o) { lv_label_set_long_mode(o, LV_LABEL_LONG_DOT); }},
                      Misuse{"lv_bar_set_value", [](lv_obj_t *o) { lv_bar_set_value(o, 3, LV_ANIM_OFF); }},
                      // The slider's setters are the bar's.
                      Misuse{"lv_bar_set_range", [](lv_obj_t *o) { lv_slider_set_range(o, 0, 9); }},
                      Misuse{"lv_arc_set_value", [](lv_obj_t *o) { lv_arc_set_value(o, 3); }},
                      Misuse{"lv_img_set_src", [](lv_obj_t *o) { lv_img_set_src(o, LV_SYMBOL_OK); }},
                      Misuse{"lv_img_set_zoom", [](lv_obj_t *o) { lv_img_set_zoom(o, 300); }},
                      Misuse{"lv_dropdown_set_options", [](lv_obj_t *o) { lv_dropdown_set_options(o, "a\nb"); }},
                      Misuse{"lv_dropdown_set_selected", [](lv_obj_t *o) { lv_dropdown_set_selected(o, 1); }},
                      Misuse{"lv_checkbox_set_text", [](lv_obj_t *o) { lv_checkbox_set_text(o, "x"); }},
                      Misuse{"lv_line_set_points", [](lv_obj_t *o) { lv_line_set_points(o, nullptr, 0); }},
                      Misuse{"lv_list_add_btn", [](lv_obj_t *o) { lv_list_add_btn(o, nullptr, "x"); }}),
    [](const ::testing::TestParamInfo<Misuse> &i) { return std::string(i.param.name); });

// Derived classes pass: a slider is a bar.
TEST_F(WidgetTest, SubclassesPassTheCheck)
{
    // A slider given to a bar function must not stop, and the value set through the bar API must
    // read back.
    lv_obj_t *s = lv_slider_create(scr);
    lv_bar_set_value(s, 40, LV_ANIM_OFF);
    EXPECT_EQ(lv_bar_get_value(s), 40);
}
