// Flex and grid placement, percentages, content sizes and SIZE_CHANGED.
#include <vector>

#include "toolkit_fixture.h"

namespace {
// An expected or requested rectangle, with position and size.
struct Box {
    lv_coord_t x, y, w, h;
};

struct FlexCase {
    const char *what;
    lv_flex_flow_t flow;
    lv_flex_align_t main, cross;
    std::vector<Box> children; // requested w,h (x,y ignored); grow in x when w < 0
    std::vector<Box> expected; // x,y relative to the content box, w,h
    // Defaults to start, so cases with only six fields leave the track placement at the start.
    lv_flex_align_t track = LV_FLEX_ALIGN_START;
};

// Every default style is removed, so only the values set here apply. A padding of 5 on each side
// makes the content box w-10 by h-10, and the gaps are 4 between columns and 2 between rows.
lv_obj_t *container(lv_obj_t *parent, lv_coord_t w, lv_coord_t h)
{
    lv_obj_t *c = lv_obj_create(parent);
    lv_obj_remove_style_all(c);
    lv_obj_set_size(c, w, h);
    lv_obj_set_style_pad_all(c, 5, 0);
    lv_obj_set_style_pad_column(c, 4, 0);
    lv_obj_set_style_pad_row(c, 2, 0);
    return c;
}
} // namespace

// Runs PlacesChildren once for each FlexCase listed below.
class Flex : public ToolkitTest, public ::testing::WithParamInterface<FlexCase> {};

TEST_P(Flex, PlacesChildren)
{
    const FlexCase &c = GetParam();
    // The content box is 100 x 50. In "row end, cross center", the widths 20 and 30 plus a gap of
    // 4 take 54, leaving 46 free. The first child is placed at x 46 and the second at 46+20+4 =
    // 70. Centring on the cross axis gives y (50-10)/2 = 20 for the first and 15 for the second.
    lv_obj_t *cont = container(lv_scr_act(), 110, 60);
    lv_obj_set_flex_flow(cont, c.flow);
    // In the row cases, the free space is what is left after the children and the column gaps. In
    // "space evenly", 100-40-4 = 56 is split into three parts of 18, giving x 18 and 18+20+4+18 =
    // 60. In "space around", 56 is split per item into two parts of 28, with half (14) at each
    // end, giving 14 and 66.
    lv_obj_set_flex_align(cont, c.main, c.cross, c.track);
    std::vector<lv_obj_t *> kids;
    for (const Box &b : c.children) {
        lv_obj_t *k = lv_obj_create(cont);
        lv_obj_remove_style_all(k);
        // A negative requested width is taken as a grow factor of -w, on a base width of 1. In
        // "grow 1 and 2", the 100-22-2*4 = 70 left over is shared 1:2 as 23 and 47. That puts the
        // growers at x 26 and 53.
        if (b.w < 0) {
            lv_obj_set_size(k, 1, b.h);
            lv_obj_set_flex_grow(k, (uint8_t)-b.w);
        } else {
            lv_obj_set_size(k, b.w, b.h);
        }
        kids.push_back(k);
    }
    // Runs flex placement so that the positions and sizes read below are final.
    lv_obj_update_layout(cont);
    for (size_t i = 0; i < kids.size(); i++) {
        SCOPED_TRACE(std::string(c.what) + " child " + std::to_string(i));
        // The x and y values compared here are relative to the container's content box, which is
        // how the expected boxes are given.
        EXPECT_EQ(lv_obj_get_x(kids[i]), c.expected[i].x);
        EXPECT_EQ(lv_obj_get_y(kids[i]), c.expected[i].y);
        EXPECT_EQ(lv_obj_get_width(kids[i]), c.expected[i].w);
        EXPECT_EQ(lv_obj_get_height(kids[i]), c.expected[i].h);
    }
}

// The content box is 100 x 50; column gap 4, row gap 2.
INSTANTIATE_TEST_SUITE_P(Flows, Flex,
                         ::testing::Values(FlexCase{"row start",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{0, 0, 20, 10}, {24, 0, 30, 20}}},
                                           FlexCase{"row end, cross center",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_END,
                                                    LV_FLEX_ALIGN_CENTER,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{46, 20, 20, 10}, {70, 15, 30, 20}}},
                                           FlexCase{"row center",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_CENTER,
                                                    LV_FLEX_ALIGN_END,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{23, 40, 20, 10}, {47, 30, 30, 20}}},
                                           FlexCase{"space between",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_SPACE_BETWEEN,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 20, 10}, {0, 0, 20, 10}},
                                                    {{0, 0, 20, 10}, {40, 0, 20, 10}, {80, 0, 20, 10}}},
                                           FlexCase{"space evenly",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_SPACE_EVENLY,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 20, 10}},
                                                    {{18, 0, 20, 10}, {60, 0, 20, 10}}},
                                           FlexCase{"space around",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_SPACE_AROUND,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 20, 10}},
                                                    {{14, 0, 20, 10}, {66, 0, 20, 10}}},
                                           FlexCase{"grow 1 and 2",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 22, 10}, {0, 0, -1, 10}, {0, 0, -2, 10}},
                                                    {{0, 0, 22, 10}, {26, 0, 23, 10}, {53, 0, 47, 10}}},
                                           FlexCase{"column",
                                                    LV_FLEX_FLOW_COLUMN,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_CENTER,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{40, 0, 20, 10}, {35, 12, 30, 20}}},
                                           FlexCase{"column reverse",
                                                    LV_FLEX_FLOW_COLUMN_REVERSE,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{0, 22, 20, 10}, {0, 0, 30, 20}}},
                                           FlexCase{"row wrap",
                                                    LV_FLEX_FLOW_ROW_WRAP,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 40, 10}, {0, 0, 40, 15}, {0, 0, 40, 10}},
                                                    {{0, 0, 40, 10}, {44, 0, 40, 15}, {0, 17, 40, 10}}},
                                           // One track: the cross placement aligns across the parent, the
                                           // track placement moves the track, wrapping or not.
                                           FlexCase{"column wrap, one track, cross center",
                                                    LV_FLEX_FLOW_COLUMN_WRAP,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_CENTER,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{40, 0, 20, 10}, {35, 12, 30, 20}}},
                                           FlexCase{"column, track center",
                                                    LV_FLEX_FLOW_COLUMN,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{35, 0, 20, 10}, {35, 12, 30, 20}},
                                                    LV_FLEX_ALIGN_CENTER},
                                           FlexCase{"row, track end",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_START,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{0, 30, 20, 10}, {24, 30, 30, 20}},
                                                    LV_FLEX_ALIGN_END},
                                           FlexCase{"row, track and cross center",
                                                    LV_FLEX_FLOW_ROW,
                                                    LV_FLEX_ALIGN_START,
                                                    LV_FLEX_ALIGN_CENTER,
                                                    {{0, 0, 20, 10}, {0, 0, 30, 20}},
                                                    {{0, 20, 20, 10}, {24, 15, 30, 20}},
                                                    LV_FLEX_ALIGN_CENTER}));

// Items wider than the row: as LVGL 8.3.11 places them, the negative free
// space (269 - 391 = -122) becomes negative gaps, divided as C divides (towards
// zero), so the items overlap. Given as start..end along the main axis.
TEST_F(ToolkitTest, FlexItemsLongerThanTheRowOverlapAsInLvgl)
{
    // Worked with the free space of -122 and the division rounding towards zero. For space around,
    // -122/3 = -40 per item, with half (-20) before the first item, giving -20..27, then 27-40 =
    // -13..284, then 244..291. For space evenly, -122/4 = -30 before each item, giving -30..17 and
    // so on. For center, -122/2 = -61 starts the row.
    struct {
        const char *what;
        lv_flex_align_t place;
        int32_t span[3][2];
    } const cases[] = {
        {"start", LV_FLEX_ALIGN_START, {{0, 47}, {47, 344}, {344, 391}}},
        {"space between", LV_FLEX_ALIGN_SPACE_BETWEEN, {{0, 47}, {-14, 283}, {222, 269}}},
        {"space around", LV_FLEX_ALIGN_SPACE_AROUND, {{-20, 27}, {-13, 284}, {244, 291}}},
        {"space evenly", LV_FLEX_ALIGN_SPACE_EVENLY, {{-30, 17}, {-13, 284}, {254, 301}}},
        {"center", LV_FLEX_ALIGN_CENTER, {{-61, -14}, {-14, 283}, {283, 330}}},
        {"end", LV_FLEX_ALIGN_END, {{-122, -75}, {-75, 222}, {222, 269}}},
    };
    // The item lengths add up to 391, which is 122 more than the 269 available.
    const lv_coord_t sizes[] = {47, 297, 47};
    // The same cases run along each main axis, with the sizes placed on the width for rows and on
    // the height for columns. The other axis is fixed at 20 inside 40.
    for (bool row : {true, false}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(row ? "row " : "column ") + c.what);
            lv_obj_t *cont = plain(lv_scr_act(), 0, 0, row ? 269 : 40, row ? 40 : 269);
            lv_obj_set_flex_flow(cont, row ? LV_FLEX_FLOW_ROW : LV_FLEX_FLOW_COLUMN);
            lv_obj_set_flex_align(cont, c.place, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START);
            lv_obj_t *k[3];
            for (int i = 0; i < 3; i++) k[i] = plain(cont, 0, 0, row ? sizes[i] : 20, row ? 20 : sizes[i]);
            lv_obj_update_layout(cont);
            for (int i = 0; i < 3; i++) {
                const lv_coord_t at = row ? lv_obj_get_x(k[i]) : lv_obj_get_y(k[i]);
                const lv_coord_t len = row ? lv_obj_get_width(k[i]) : lv_obj_get_height(k[i]);
                EXPECT_EQ(at, c.span[i][0]) << "item " << i;
                EXPECT_EQ(at + len, c.span[i][1]) << "item " << i;
            }
            // Deleted after each case, so the next container starts on an empty screen.
            lv_obj_del(cont);
        }
    }
}

TEST_F(ToolkitTest, FlexSkipsHiddenAndIgnoredAndStartsNewTracks)
{
    // The content box is 100 x 50, with a column gap of 4 and a row gap of 2.
    lv_obj_t *cont = container(lv_scr_act(), 110, 60);
    lv_obj_set_flex_flow(cont, LV_FLEX_FLOW_ROW_WRAP);
    lv_obj_t *k[4];
    for (auto &o : k) {
        o = plain(cont, 0, 0, 10, 10);
    }
    // A hidden child takes no place in the row, so k[0] stays at 0 and k[3] is not pushed along.
    lv_obj_add_flag(k[1], LV_OBJ_FLAG_HIDDEN);
    // An ignored child keeps the position given to it, (70, 30), instead of being placed by the
    // flex.
    lv_obj_add_flag(k[2], LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_set_pos(k[2], 70, 30);
    // Starts a second track: x returns to 0, and y is the first track's height of 10 plus the row
    // gap of 2, giving 12.
    lv_obj_add_flag(k[3], LV_OBJ_FLAG_FLEX_IN_NEW_TRACK);
    lv_obj_update_layout(cont);
    EXPECT_EQ(lv_obj_get_x(k[0]), 0);
    EXPECT_EQ(lv_obj_get_x(k[2]), 70);
    EXPECT_EQ(lv_obj_get_y(k[2]), 30);
    EXPECT_EQ(lv_obj_get_x(k[3]), 0);
    EXPECT_EQ(lv_obj_get_y(k[3]), 12);
    // Once shown, k[1] takes its place after k[0], at 10+4 = 14.
    lv_obj_clear_flag(k[1], LV_OBJ_FLAG_HIDDEN); // showing relayouts
    lv_obj_update_layout(cont);
    EXPECT_EQ(lv_obj_get_x(k[1]), 14);
}

TEST_F(ToolkitTest, GridTracksSpansAndAlignment)
{
    // The columns are a fixed 30, a content column sized by its widest item (b, at 16), and two
    // fractional columns. The rows are one fraction and a fixed 20.
    static const lv_coord_t cols[] = {30, LV_GRID_CONTENT, LV_GRID_FR(1), LV_GRID_FR(2), LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t rows[] = {LV_GRID_FR(1), 20, LV_GRID_TEMPLATE_LAST};
    lv_obj_t *g = container(lv_scr_act(), 210, 80); // content 200 x 70
    lv_obj_set_grid_dsc_array(g, cols, rows);
    // Each item's own size matters only where its alignment does not stretch it.
    lv_obj_t *a = plain(g, 0, 0, 10, 10), *b = plain(g, 0, 0, 16, 10), *c = plain(g, 0, 0, 10, 10), *d = plain(g, 0, 0, 10, 6);
    lv_obj_set_grid_cell(a, LV_GRID_ALIGN_STRETCH, 0, 1, LV_GRID_ALIGN_STRETCH, 0, 1);
    lv_obj_set_grid_cell(b, LV_GRID_ALIGN_START, 1, 1, LV_GRID_ALIGN_END, 0, 1);
    lv_obj_set_grid_cell(c, LV_GRID_ALIGN_STRETCH, 2, 2, LV_GRID_ALIGN_START, 1, 1);
    lv_obj_set_grid_cell(d, LV_GRID_ALIGN_CENTER, 3, 1, LV_GRID_ALIGN_CENTER, 1, 1);
    lv_obj_update_layout(g);
    // Columns: 30, 16 (content), then 200-30-16-3*4 = 142 shared 1:2 -> 47, 95. Rows: 70-20-2 = 48, 20.
    struct {
        lv_obj_t *o;
        Box b;
    } want[] = {{a, {0, 0, 30, 48}}, {b, {34, 38, 16, 10}}, {c, {54, 50, 146, 10}}, {d, {147, 57, 10, 6}}};
    // As a trace, d sits in the fourth column, which starts at 30+4+16+4+47+4 = 105 and is 95
    // wide. Centring 10 in it gives 105+(95-10)/2 = 147. Row 1 starts at 48+2 = 50, and centring 6
    // in 20 gives 57. c spans two columns, 47+4+95 = 146, starting at 54.
    for (auto &w : want) {
        EXPECT_EQ(lv_obj_get_x(w.o), w.b.x);
        EXPECT_EQ(lv_obj_get_y(w.o), w.b.y);
        EXPECT_EQ(lv_obj_get_width(w.o), w.b.w);
        EXPECT_EQ(lv_obj_get_height(w.o), w.b.h);
    }
    // Moving a to column 1, row 1 places it at that cell's start, (34, 50), after the next layout.
    lv_obj_set_grid_cell(a, LV_GRID_ALIGN_START, 1, 1, LV_GRID_ALIGN_START, 1, 1); // re-placed at run time
    lv_obj_update_layout(g);
    EXPECT_EQ(lv_obj_get_x(a), 34);
    EXPECT_EQ(lv_obj_get_y(a), 50);
}

TEST_F(ToolkitTest, PercentAndContentSizesAndAlignment)
{
    lv_obj_t *p = container(lv_scr_act(), 210, 110); // content 200 x 100
    lv_obj_set_style_border_width(p, 3, 0);          // content 194 x 94
    // The percentages are taken of the 194 x 94 content box, giving 97 x 94.
    lv_obj_t *half = plain(p, 0, 0, LV_PCT(50), LV_PCT(100));
    lv_obj_t *fit = lv_obj_create(p);
    lv_obj_remove_style_all(fit);
    // A content size covers the child's far edge plus the padding: 2+5+20+2 = 29 wide and 2+6+10+2
    // = 20 high.
    lv_obj_set_size(fit, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(fit, 2, 0);
    plain(fit, 5, 6, 20, 10);
    // Aligned to the bottom-right corner of the content box, then moved 1 px left by the offset.
    lv_obj_align(fit, LV_ALIGN_BOTTOM_RIGHT, -1, 0);
    lv_obj_t *minmax = plain(p, 0, 0, 10, 300);
    // The minimum width outranks the set width of 10, and the maximum height caps the set 300.
    lv_obj_set_style_min_width(minmax, 64, 0);
    lv_obj_set_style_max_height(minmax, 52, 0);
    lv_obj_update_layout(p);
    EXPECT_EQ(lv_obj_get_width(half), 97);
    EXPECT_EQ(lv_obj_get_height(half), 94);
    EXPECT_EQ(lv_obj_get_width(fit), 2 + 5 + 20 + 2);
    EXPECT_EQ(lv_obj_get_height(fit), 2 + 6 + 10 + 2);
    EXPECT_EQ(lv_obj_get_x(fit), 194 - 29 - 1);
    EXPECT_EQ(lv_obj_get_y(fit), 94 - 20);
    EXPECT_EQ(lv_obj_get_width(minmax), 64);
    EXPECT_EQ(lv_obj_get_height(minmax), 52);
    lv_area_t c;
    lv_obj_get_coords(half, &c);
    // Absolute coordinates: the container's left edge is at 0 and the content starts after 5 of
    // padding and 3 of border.
    EXPECT_EQ(c.x1, 5 + 3);
    lv_obj_t *lbl = lv_label_create(p);
    lv_label_set_text(lbl, "888");
    lv_obj_update_layout(lbl);
    lv_point_t sz;
    // Measures the text with the default font, no letter or line spacing and no wrapping limit.
    // The label's size must equal the result.
    lv_txt_get_size(&sz, "888", LV_FONT_DEFAULT, 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    EXPECT_EQ(lv_obj_get_width(lbl), sz.x);
    EXPECT_EQ(lv_obj_get_height(lbl), sz.y);
    EXPECT_GT(sz.x, 0);
}

struct AlignCase {
    const char *what;
    lv_align_t align;
    lv_coord_t pw, ph, w, h; // parent's content box (or the base), child
    lv_coord_t x, y;         // expected, relative to the content box (or the base)
};

// Lets googletest print a case by its description in failure messages.
void PrintTo(const AlignCase &c, std::ostream *os) { *os << c.what; }

class Align : public ToolkitTest, public ::testing::WithParamInterface<AlignCase> {};

// Aligned in the parent's content box (5 px padding round it) and to a
// sibling base at (40, 30) with offsets (3, -2).
TEST_P(Align, InParentAndToBase)
{
    // As a trace, "center, odd in even" gives 100/2 - 21/2 = 50-10 = 40 and 50/2 - 11/2 = 25-5 =
    // 20. "Center, even wider than odd" gives 11/2 - 14/2 = -2 and 11/2 - 16/2 = -3. "Bottom mid"
    // gives y 50-11 = 39.
    const AlignCase &c = GetParam();
    SCOPED_TRACE(c.what);
    // The outside alignments place the child beyond the parent's edges, so only the inner ones are
    // also checked inside a parent.
    if (c.align < LV_ALIGN_OUT_TOP_LEFT) {
        // The extra 10 matches the container's padding of 5 on each side, so the content box is
        // exactly pw x ph.
        lv_obj_t *p = container(lv_scr_act(), (lv_coord_t)(c.pw + 10), (lv_coord_t)(c.ph + 10));
        lv_obj_t *k = plain(p, 0, 0, c.w, c.h);
        lv_obj_align(k, c.align, 0, 0);
        lv_obj_update_layout(p);
        EXPECT_EQ(lv_obj_get_x(k), c.x);
        EXPECT_EQ(lv_obj_get_y(k), c.y);
    }
    // The base is as large as the content box above, so the same expected offsets apply, moved by
    // the base's origin and the (3, -2) offset.
    lv_obj_t *base = plain(lv_scr_act(), 40, 30, c.pw, c.ph);
    lv_obj_t *k = plain(lv_scr_act(), 0, 0, c.w, c.h);
    lv_obj_align_to(k, base, c.align, 3, -2);
    lv_obj_update_layout(k);
    EXPECT_EQ(lv_obj_get_x(k), 40 + c.x + 3);
    EXPECT_EQ(lv_obj_get_y(k), 30 + c.y - 2);
}

// Every size is halved on its own (w/2 - c/2), so the parity of parent and
// child decides the pixel: an odd child in an even parent lands right of or
// below the exact middle.
INSTANTIATE_TEST_SUITE_P(Parities, Align,
                         ::testing::Values(AlignCase{"center, even in even", LV_ALIGN_CENTER, 100, 50, 20, 10, 40, 20},
                                           AlignCase{"center, odd in even", LV_ALIGN_CENTER, 100, 50, 21, 11, 40, 20},
                                           AlignCase{"center, even in odd", LV_ALIGN_CENTER, 101, 51, 20, 10, 40, 20},
                                           AlignCase{"center, odd in odd", LV_ALIGN_CENTER, 101, 51, 21, 11, 40, 20},
                                           AlignCase{"center, odd wider than even", LV_ALIGN_CENTER, 10, 10, 13, 15, -1, -2},
                                           AlignCase{"center, even wider than odd", LV_ALIGN_CENTER, 11, 11, 14, 16, -2, -3},
                                           AlignCase{"top mid", LV_ALIGN_TOP_MID, 100, 50, 21, 11, 40, 0},
                                           AlignCase{"bottom mid", LV_ALIGN_BOTTOM_MID, 100, 50, 21, 11, 40, 39},
                                           AlignCase{"left mid", LV_ALIGN_LEFT_MID, 100, 50, 21, 11, 0, 20},
                                           AlignCase{"right mid", LV_ALIGN_RIGHT_MID, 100, 50, 21, 11, 79, 20},
                                           AlignCase{"out top mid", LV_ALIGN_OUT_TOP_MID, 100, 50, 21, 11, 40, -11},
                                           AlignCase{"out bottom mid", LV_ALIGN_OUT_BOTTOM_MID, 100, 50, 21, 11, 40, 50},
                                           AlignCase{"out left mid", LV_ALIGN_OUT_LEFT_MID, 100, 50, 21, 11, -21, 20},
                                           AlignCase{"out right mid", LV_ALIGN_OUT_RIGHT_MID, 100, 50, 21, 11, 100, 20}));

TEST_F(ToolkitTest, SizeChangedFiresOnFirstLayoutAndOnEveryChange)
{
    // Static so that the lambda can count without a capture, which lets it convert to a plain
    // event callback.
    static int changes = 0;
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_add_event_cb(
        o, [](lv_event_t *) { changes++; }, LV_EVENT_SIZE_CHANGED, nullptr);
    lv_obj_set_size(o, 50, 40);
    // The first layout gives the object its size, which counts as one change.
    lv_obj_update_layout(o);
    EXPECT_EQ(changes, 1);
    // A second layout with nothing changed sends no further event.
    lv_obj_update_layout(o);
    EXPECT_EQ(changes, 1);
    // Only marks the width as changed. The layout, and with it the second event, happens during
    // the refresh.
    lv_obj_set_width(o, 60);
    refresh(); // the refresh lays out first
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(lv_obj_get_width(o), 60);
}

TEST_F(ToolkitTest, GetSelfSizeFeedsContentSize)
{
    lv_obj_t *o = lv_obj_create(lv_scr_act());
    lv_obj_remove_style_all(o);
    lv_obj_set_size(o, 96, LV_SIZE_CONTENT);
    // Answers the self-size query with a height of 27. With no padding and no children, the
    // content height becomes 27.
    lv_obj_add_event_cb(
        o, [](lv_event_t *e) { static_cast<lv_point_t *>(lv_event_get_param(e))->y = 27; }, LV_EVENT_GET_SELF_SIZE, nullptr);
    // Makes the object ask for its self size again, so the callback added above takes effect at
    // the next layout.
    lv_obj_refresh_self_size(o);
    lv_obj_update_layout(o);
    EXPECT_EQ(lv_obj_get_height(o), 27);
}

TEST_F(ToolkitTest, ReparentingMovesTheSubtreeAndRelayoutsBoth)
{
    lv_obj_t *a = container(lv_scr_act(), 100, 100);
    lv_obj_t *b = container(lv_scr_act(), 100, 100);
    // b's content box starts at x 155, after its 5 of padding.
    lv_obj_set_pos(b, 150, 0);
    lv_obj_set_flex_flow(a, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_flow(b, LV_FLEX_FLOW_ROW);
    lv_obj_t *x = plain(a, 0, 0, 20, 20), *y = plain(a, 0, 0, 20, 20);
    lv_obj_t *inner = plain(x, 2, 2, 5, 5);
    lv_obj_update_layout(a);
    // y follows x: 20 wide plus a gap of 4.
    EXPECT_EQ(lv_obj_get_x(y), 24);
    lv_obj_set_parent(x, b);
    // Lays out from the screen so that both the old parent and the new one are placed again.
    lv_obj_update_layout(lv_scr_act());
    // With x gone, y moves up to the start of a's row.
    EXPECT_EQ(lv_obj_get_x(y), 0);
    EXPECT_EQ(lv_obj_get_parent(x), b);
    EXPECT_EQ(x->coords.x1, 155);
    // The child moves with x and keeps its offset of 2.
    EXPECT_EQ(inner->coords.x1, 157);
    lv_obj_move_to_index(y, 0);
    EXPECT_EQ(lv_obj_get_index(y), 0u);
    // Index -1 counts from the end, and x is b's only child.
    EXPECT_EQ(lv_obj_get_child(b, -1), x);
}

TEST_F(ToolkitTest, DeepPercentChainsSettleInOneUpdate)
{
    lv_obj_t *p = lv_scr_act();
    std::vector<lv_obj_t *> chain;
    // Each level is 100% of its parent's content box, with a padding of 1 on each side, so each
    // level is 2 smaller than the one above it.
    for (int depth = 0; depth < 40; depth++) {
        lv_obj_t *o = lv_obj_create(p);
        lv_obj_remove_style_all(o);
        lv_obj_set_size(o, LV_PCT(100), LV_PCT(100));
        lv_obj_set_style_pad_all(o, 1, 0);
        chain.push_back(o);
        p = o;
    }
    lv_obj_update_layout(lv_scr_act());
    // The first object fills the 320 x 240 screen and each of the 39 levels below it loses 2, so
    // 320-78 = 242.
    EXPECT_EQ(lv_obj_get_width(chain.back()), 320 - 2 * 39);
    EXPECT_EQ(lv_obj_get_height(chain.back()), 240 - 2 * 39);
}

TEST_F(ToolkitTest, ObjectsDeletingThemselvesOnSizeChangedLeaveTheLayoutSound)
{
    // Deletes the object that received the event, during the layout pass that is sending it.
    auto self_delete = [](lv_event_t *e) { lv_obj_del(lv_event_get_target(e)); };
    lv_obj_t *row = container(lv_scr_act(), 200, 50);
    lv_obj_set_flex_flow(row, LV_FLEX_FLOW_ROW);
    lv_obj_t *a = plain(row, 0, 0, 20, 20);
    lv_obj_t *doomed = plain(row, 0, 0, 20, 20);
    // Growing makes doomed change size when the row is widened, which triggers its self-deletion.
    lv_obj_set_flex_grow(doomed, 1);
    lv_obj_t *c = plain(row, 0, 0, 20, 20);
    lv_obj_t *loose = plain(lv_scr_act(), 0, 0, 10, 10);
    lv_obj_update_layout(row);
    lv_obj_add_event_cb(doomed, self_delete, LV_EVENT_SIZE_CHANGED, nullptr);
    lv_obj_add_event_cb(loose, self_delete, LV_EVENT_SIZE_CHANGED, nullptr);
    lv_obj_set_width(row, 300); // the grown child changes size and goes
    // An object outside the row also changes size, and so also deletes itself during the same
    // update.
    lv_obj_set_width(loose, 30);
    lv_obj_update_layout(lv_scr_act());
    // a and c remain, and c closes up to a's width of 20 plus the gap of 4.
    EXPECT_EQ(lv_obj_get_child_cnt(row), 2u);
    EXPECT_EQ(lv_obj_get_x(a), 0);
    EXPECT_EQ(lv_obj_get_x(c), 24) << "the row closes up";
    // loose is gone, leaving the row as the screen's only child.
    EXPECT_EQ(lv_obj_get_child_cnt(lv_scr_act()), 1u);
    // A full refresh runs over the tree that is left after both deletions.
    refresh();
}

// A content-sized flex container takes the size of its children as placed,
// however many there are and however deep they nest.
TEST_F(ToolkitTest, ContentSizedFlexCoversEveryChild)
{
    for (lv_flex_flow_t flow : {LV_FLEX_FLOW_ROW, LV_FLEX_FLOW_COLUMN}) {
        // Both sizes follow the content, around a padding of 5 with gaps of 4 and 2.
        lv_obj_t *c = container(lv_scr_act(), LV_SIZE_CONTENT, LV_SIZE_CONTENT);
        lv_obj_set_flex_flow(c, flow);
        for (int i = 0; i < 4; ++i) {
            lv_obj_t *cell = plain(c, 0, 0, 30, 20);
            // The inner child fills its cell by percentage, so it adds nothing beyond the cell's
            // 30 x 20.
            plain(cell, 0, 0, lv_pct(100), lv_pct(100));
        }
        lv_obj_update_layout(c);
        bool row = flow == LV_FLEX_FLOW_ROW;
        // Row: 5+120+12+5 = 142 wide and 30 high. Column: 40 wide and 5+80+6+5 = 96 high.
        EXPECT_EQ(lv_obj_get_width(c), row ? 5 + 4 * 30 + 3 * 4 + 5 : 5 + 30 + 5);
        EXPECT_EQ(lv_obj_get_height(c), row ? 5 + 20 + 5 : 5 + 4 * 20 + 3 * 2 + 5);
        lv_obj_del(c);
    }
}

namespace {
// Counted by a plain function because it is registered as an event callback.
int size_events;
void count_size(lv_event_t *) { ++size_events; }
} // namespace

// A growing item gets its size once: a layout run that changes nothing
// sends it no SIZE_CHANGED, and the layout settles in one update.
TEST_F(ToolkitTest, GrowingItemsSettle)
{
    for (lv_flex_flow_t flow : {LV_FLEX_FLOW_ROW, LV_FLEX_FLOW_COLUMN}) {
        lv_obj_t *c = container(lv_scr_act(), 200, 100);
        lv_obj_set_flex_flow(c, flow);
        plain(c, 0, 0, 30, 20);
        lv_obj_t *g = plain(c, 0, 0, 30, 20);
        lv_obj_set_flex_grow(g, 1);
        lv_obj_update_layout(c);
        bool row = flow == LV_FLEX_FLOW_ROW;
        // Row: the 190 content width, less the fixed 30 and a gap of 4, leaves 156. Column:
        // 90-20-2 = 68.
        EXPECT_EQ(row ? lv_obj_get_width(g) : lv_obj_get_height(g), row ? 190 - 30 - 4 : 90 - 20 - 2);
        // Registered only after the first layout, so the size the item got there is not counted.
        lv_obj_add_event_cb(g, count_size, LV_EVENT_SIZE_CHANGED, nullptr);
        size_events = 0;
        // Forces another layout run with the same inputs. Nothing moves, so no size event may be
        // sent.
        lv_obj_mark_layout_as_dirty(c);
        lv_obj_update_layout(c);
        EXPECT_EQ(size_events, 0);
        // The screen's layout-invalid flag is clear after a single update, so no further run is
        // pending.
        EXPECT_FALSE(lv_scr_act()->scr_layout_inv);
        lv_obj_del(c);
    }
}

// A growing item keeps its min and max size, as in LVGL: too little room
// leaves it at its minimum (the row then overflows), too much at its maximum.
TEST_F(ToolkitTest, GrowingItemsKeepTheirMinAndMaxSize)
{
    lv_obj_t *c = container(lv_scr_act(), 110, 60); // content 100 wide, gap 4
    lv_obj_set_flex_flow(c, LV_FLEX_FLOW_ROW);
    std::vector<lv_obj_t *> kids;
    for (int i = 0; i < 3; ++i) {
        // Each item has a base width of 1 and grows. A minimum of 40 for each needs 3*40+2*4 =
        // 128, which is more than 100.
        lv_obj_t *k = plain(c, 0, 0, 1, 20);
        lv_obj_set_flex_grow(k, 1);
        lv_obj_set_style_min_width(k, 40, 0);
        kids.push_back(k);
    }
    lv_obj_update_layout(c);
    for (lv_obj_t *k : kids) EXPECT_EQ(lv_obj_get_width(k), 40);
    // The third item starts after two widths of 40 and two gaps of 4, which overflows the 100
    // content width.
    EXPECT_EQ(lv_obj_get_x(kids[2]), 88);
    for (lv_obj_t *k : kids) {
        lv_obj_set_style_min_width(k, 0, 0);
        // With no minimum, each would grow to about 30. The maximum caps it at 20, leaving room
        // unused.
        lv_obj_set_style_max_width(k, 20, 0);
    }
    lv_obj_update_layout(c);
    for (lv_obj_t *k : kids) EXPECT_EQ(lv_obj_get_width(k), 20);
}

// A flex container that a parent's grow pass widens places its own children
// again in the new width.
TEST_F(ToolkitTest, AWidenedFlexItemPlacesItsChildrenAgain)
{
    lv_obj_t *c = container(lv_scr_act(), 210, 60); // content 200 wide
    lv_obj_set_flex_flow(c, LV_FLEX_FLOW_ROW);
    lv_obj_t *g = plain(c, 0, 0, 40, 40);
    // Grows from its base of 40 to fill the whole content width of 200, as the only item.
    lv_obj_set_flex_grow(g, 1);
    lv_obj_set_flex_flow(g, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(g, LV_FLEX_ALIGN_SPACE_BETWEEN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START);
    lv_obj_t *a = plain(g, 0, 0, 10, 10), *b = plain(g, 0, 0, 10, 10);
    lv_obj_update_layout(c);
    EXPECT_EQ(lv_obj_get_width(g), 200);
    EXPECT_EQ(lv_obj_get_x(a), 0);
    // After widening, space between puts b at the far end, 200-10 = 190, measured in the new
    // width.
    EXPECT_EQ(lv_obj_get_x(b), 190);
}
