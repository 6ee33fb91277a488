// Label: texts (copied, static, formatted), size from content, alignment and
// the long modes (wrap, dot, scroll, circular scroll, clip).
#include "test_widget_support.h"

using namespace widget_test;

namespace {
// At the 90 px widths used below this text does not fit on one line, so every long mode has work
// to do. Wrapped, it takes three lines.
constexpr const char *long_text = "Conference room microphone";

class LabelTest : public WidgetTest {
protected:
    // Bounding box of the dark pixels found. It starts inverted, x1/y1 at the maximum and x2/y2 at
    // -1, so the first pixel found sets all four edges. any() is true once some pixel was found,
    // because screen coordinates are never negative.
    struct Ink {
        lv_coord_t x1 = LV_COORD_MAX, y1 = LV_COORD_MAX, x2 = -1, y2 = -1;
        bool any() const { return x2 >= 0; }
    };
    // Where the dark text pixels are, inside area a.
    Ink ink(lv_area_t a)
    {
        Ink k;
        for (lv_coord_t y = a.y1; y <= a.y2; y++)
            for (lv_coord_t x = a.x1; x <= a.x2; x++)
                if (px(x, y).r < 160) {
                    k.x1 = LV_MIN(k.x1, x);
                    k.x2 = LV_MAX(k.x2, x);
                    k.y1 = LV_MIN(k.y1, y);
                    k.y2 = LV_MAX(k.y2, y);
                }
        return k;
    }
    lv_coord_t line_h() { return lv_font_get_line_height(LV_FONT_DEFAULT); }
    // Sets the long mode before the text and size, then positions the label at (40,40). The screen
    // is laid out before returning, so the label's coords are final.
    lv_obj_t *make(lv_label_long_mode_t mode, lv_coord_t w, lv_coord_t h, const char *txt = long_text)
    {
        lv_obj_t *l = lv_label_create(scr);
        lv_label_set_long_mode(l, mode);
        lv_label_set_text(l, txt);
        lv_obj_set_size(l, w, h);
        lv_obj_set_pos(l, 40, 40);
        lv_obj_update_layout(scr);
        return l;
    }
};

TEST_F(LabelTest, TextsAndSizeFromContent)
{
    lv_obj_t *l = lv_label_create(scr);
    EXPECT_FALSE(lv_obj_has_flag(l, LV_OBJ_FLAG_CLICKABLE));
    char buf[8] = "Mic 1";
    lv_label_set_text(l, buf);
    // The label copied buf, so overwriting buf does not change the label's text.
    strcpy(buf, "XXXX");
    EXPECT_STREQ(lv_label_get_text(l), "Mic 1");
    lv_label_set_text_fmt(l, "%d dB", -12);
    EXPECT_STREQ(lv_label_get_text(l), "-12 dB");
    static const char fixed[] = "L\nR";
    lv_label_set_text_static(l, fixed);
    // A static text is kept by pointer: the label returns the very same address. fixed must
    // therefore outlive the label, which is why it is static.
    EXPECT_EQ(lv_label_get_text(l), fixed);
    lv_obj_update_layout(scr);
    EXPECT_EQ(lv_obj_get_height(l), 2 * line_h()) << "a newline breaks the line";
    lv_label_set_text(l, "888");
    lv_obj_update_layout(scr);
    lv_point_t sz;
    // A maximum width of LV_COORD_MAX with zero letter and line spacing gives the unwrapped
    // single-line size. A content-sized label must match it.
    lv_txt_get_size(&sz, "888", LV_FONT_DEFAULT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    EXPECT_EQ(lv_obj_get_width(l), sz.x);
    EXPECT_EQ(lv_obj_get_height(l), line_h());
}

TEST_F(LabelTest, AlignmentPlacesTheTextInAWideLabel)
{
    struct Case {
        lv_text_align_t align;
        float at; // where the text's middle lies, as a fraction of the label
    } cases[] = {{LV_TEXT_ALIGN_LEFT, 0.15f}, {LV_TEXT_ALIGN_CENTER, 0.5f}, {LV_TEXT_ALIGN_RIGHT, 0.85f}};
    for (const Case &c : cases) {
        lv_obj_t *l = make(LV_LABEL_LONG_WRAP, 300, LV_SIZE_CONTENT, "Mute");
        lv_obj_set_style_text_align(l, c.align, 0);
        render("label_align");
        Ink k = ink(l->coords);
        ASSERT_TRUE(k.any());
        // The middle of the ink as a fraction of the label width. For example, ink centred at x
        // 190 in a label at x1 40 with width 300 gives (190-40)/300 = 0.5.
        float mid = ((k.x1 + k.x2) / 2.0f - l->coords.x1) / lv_obj_get_width(l);
        EXPECT_NEAR(mid, c.at, 0.12f) << (int)c.align;
        lv_obj_del(l);
    }
}

TEST_F(LabelTest, LongModesKeepTheTextInsideTheLabel)
{
    struct Case {
        const char *name;
        lv_label_long_mode_t mode;
        lv_coord_t h; // set height (or content)
        int lines;    // the height the label ends with, in lines
    } cases[] = {
        {"wrap grows to every line", LV_LABEL_LONG_WRAP, LV_SIZE_CONTENT, 3},
        {"clip keeps its height", LV_LABEL_LONG_CLIP, 1, 1},
        {"dot keeps its height", LV_LABEL_LONG_DOT, 1, 1},
        {"scroll keeps one line", LV_LABEL_LONG_SCROLL, LV_SIZE_CONTENT, 1},
        {"circular keeps one line", LV_LABEL_LONG_SCROLL_CIRCULAR, LV_SIZE_CONTENT, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An h of 1 is a marker for "exactly one line height". Any other value, here
        // LV_SIZE_CONTENT, is passed on unchanged.
        lv_obj_t *l = make(c.mode, 90, c.h == 1 ? line_h() : c.h);
        EXPECT_EQ(lv_obj_get_height(l), c.lines * line_h());
        render("label_long");
        // The searched area is far larger than the label. Ink drawn outside the label is therefore
        // found, and would fail the bounds checks below.
        lv_area_t around = {0, 0, 300, 200};
        Ink k = ink(around);
        ASSERT_TRUE(k.any());
        EXPECT_GE(k.x1, l->coords.x1);
        EXPECT_LE(k.x2, l->coords.x2);
        EXPECT_GE(k.y1, l->coords.y1);
        EXPECT_LE(k.y2, l->coords.y2);
        lv_obj_del(l);
    }
}

TEST_F(LabelTest, DotEndsTheLastLineWithDots)
{
    lv_obj_t *dot = make(LV_LABEL_LONG_DOT, 120, line_h());
    render("label_dot");
    Ink k = ink(dot->coords);
    ASSERT_TRUE(k.any());
    // The last few columns of ink are dots: low in the line, nothing above.
    lv_area_t tail = {(lv_coord_t)(k.x2 - 8), dot->coords.y1, k.x2, dot->coords.y2};
    Ink t = ink(tail);
    EXPECT_GT(t.y1, dot->coords.y1 + line_h() / 2);
    // A text that fits shows no dots.
    lv_label_set_text(dot, "Mic");
    render("label_dot_short");
    Ink s = ink(dot->coords);
    // "Mic" fits the 120 px label, so its last 4 ink columns hold a full letter, which reaches the
    // upper half of the line.
    lv_area_t tail2 = {(lv_coord_t)(s.x2 - 3), dot->coords.y1, s.x2, dot->coords.y2};
    EXPECT_LT(ink(tail2).y1, dot->coords.y1 + line_h() / 2);
}

// The label's pixels, to compare frames.
std::vector<uint16_t> pixels(lv_disp_t *disp, lv_obj_t *obj)
{
    std::vector<uint16_t> v;
    for (lv_coord_t y = obj->coords.y1; y <= obj->coords.y2; y++)
        for (lv_coord_t x = obj->coords.x1; x <= obj->coords.x2; x++) v.push_back(lv_test_disp_get_px(disp, x, y).full);
    return v;
}

TEST_F(LabelTest, ScrollModesMoveTheTextOverTime)
{
    struct Case {
        const char *name;
        lv_label_long_mode_t mode;
        const char *text;
        bool moves;
    } cases[] = {
        {"scroll", LV_LABEL_LONG_SCROLL, long_text, true},
        {"circular", LV_LABEL_LONG_SCROLL_CIRCULAR, long_text, true},
        {"a short text stays", LV_LABEL_LONG_SCROLL_CIRCULAR, "Mic", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *l = make(c.mode, 90, LV_SIZE_CONTENT, c.text);
        render("label_scroll");
        auto before = pixels(disp, l);
        // Lets 700 ms pass in 20 ms steps, so a running scroll animation moves the text before the
        // second render.
        lv_test_run(700, 20);
        render("label_scrolled");
        EXPECT_EQ(pixels(disp, l) != before, c.moves);
        lv_obj_del(l);
    }
}

// A scrolling text wider than its label starts at the left edge, its first
// letter whole, whatever its alignment; one that fits keeps its alignment.
TEST_F(LabelTest, AScrollingTextTooWideStartsAtTheLeftEdge)
{
    struct Case {
        const char *name;
        lv_label_long_mode_t mode;
        lv_text_align_t align;
        const char *text;
        bool as_left; // drawn as the same label aligned left
    } cases[] = {
        {"scroll, centred", LV_LABEL_LONG_SCROLL, LV_TEXT_ALIGN_CENTER, long_text, true},
        {"circular, centred", LV_LABEL_LONG_SCROLL_CIRCULAR, LV_TEXT_ALIGN_CENTER, long_text, true},
        {"circular, right", LV_LABEL_LONG_SCROLL_CIRCULAR, LV_TEXT_ALIGN_RIGHT, long_text, true},
        {"a text that fits stays centred", LV_LABEL_LONG_SCROLL_CIRCULAR, LV_TEXT_ALIGN_CENTER, "Mic", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        lv_obj_t *l = make(c.mode, 90, LV_SIZE_CONTENT, c.text);
        // First draws the label left-aligned as the reference frame.
        lv_obj_set_style_text_align(l, LV_TEXT_ALIGN_LEFT, 0);
        render("label_scroll_left");
        const auto left = pixels(disp, l);
        EXPECT_LE(ink(l->coords).x1, l->coords.x1 + 2) << "the first letter starts at the edge";
        lv_obj_set_style_text_align(l, c.align, 0);
        render("label_scroll_aligned");
        // A text that is too wide must draw exactly like the left-aligned reference. "Mic" fits,
        // so when centred it must look different.
        EXPECT_EQ(pixels(disp, l) == left, c.as_left);
        lv_obj_del(l);
    }
}
} // namespace
