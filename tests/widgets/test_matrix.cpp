/*
 * Tests of the routing matrix: which sizes it accepts, how taps and calls set routes, how clearing
 * a row removes its route, and what a press marks and draws. make builds a 900x600 matrix and
 * applies a size that must be accepted. cross turns a row and column into a screen point through
 * the col_x and row_y positions the widget computes. With no more rows than columns each row names
 * its column; with more rows than columns each column names its row, so the same tap is stored
 * from the smaller side.
 */
#include "widgets/matrix.h"
#include "widget_fixture.h"

namespace {

class Matrix : public WidgetTest {
protected:
    lv_obj_t *m = nullptr;
    void make(int rows, int cols)
    {
        m = matrix_create(scr);
        lv_obj_set_pos(m, 50, 50);
        lv_obj_set_size(m, 900, 600);
        // An ASSERT in a void helper only leaves the helper, not the test.
        ASSERT_TRUE(matrix_set_size(m, rows, cols));
        refresh();
    }
    matrix_t *rec() { return matrix_state(m); }
    lv_point_t cross(int row, int col)
    {
        return {static_cast<lv_coord_t>(m->coords.x1 + rec()->col_x[col]),
                static_cast<lv_coord_t>(m->coords.y1 + rec()->row_y[row])};
    }
    void tap(lv_point_t p)
    {
        touch(p.x, p.y, true);
        touch(p.x, p.y, false);
    }
};

} // namespace

TEST_F(Matrix, SizesOutsideTheLimitsAreRefused)
{
    make(8, 16);
    struct Case {
        int rows, cols;
        bool ok;
    };
    // From these cases, 1 row, 1 column, 33 rows or 35 columns are refused, while 2x2, 32x34 and
    // 16x18 are accepted.
    const Case cases[] = {{1, 16, false}, {8, 35, false}, {33, 4, false}, {2, 1, false},
                          {2, 2, true},   {32, 34, true}, {16, 18, true}};
    for (const Case &c : cases) {
        int32_t r0, c0;
        matrix_size(m, &r0, &c0);
        EXPECT_EQ(matrix_set_size(m, c.rows, c.cols), c.ok) << c.rows << "x" << c.cols;
        int32_t r, col;
        matrix_size(m, &r, &col);
        // A refused size leaves the previous size in place.
        EXPECT_EQ(r, c.ok ? c.rows : r0);
        EXPECT_EQ(col, c.ok ? c.cols : c0);
    }
    // Rows and columns spread over the grid, the last ones on its edges.
    EXPECT_EQ(rec()->row_y[15], rec()->grid_bottom);
    EXPECT_EQ(rec()->col_x[17], rec()->grid_right);
    EXPECT_EQ(rec()->col_x[0], rec()->grid_left);
}

TEST_F(Matrix, TapsConnectByTheSmallerSide)
{
    make(16, 18);
    tap(cross(3, 10));
    EXPECT_EQ(matrix_col_of_row(m, 3), 10);
    EXPECT_EQ(matrix_row_of_col(m, 10), 3);
    // Column 3 lost row 3 to column 10 and now has no row.
    EXPECT_EQ(matrix_row_of_col(m, 3), -1); // row 3 left column 3
    // Column 17 has no row: identity only covers rows 0 to 15.
    EXPECT_EQ(matrix_row_of_col(m, 17), -1);
    tap(cross(3, 10)); // again: no change
    EXPECT_EQ(matrix_col_of_row(m, 3), 10);
    // -1, -1 puts every row back on its own column.
    matrix_set_route(m, -1, -1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix_col_of_row(m, i), i);
    // A row, column or row of -1 out of range leaves the identity routes as they are.
    matrix_set_route(m, 40, 2);
    matrix_set_route(m, 2, 18);
    matrix_set_route(m, -1, 5);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix_col_of_row(m, i), i);
    for (int i : {-1, 16, 100}) EXPECT_EQ(matrix_col_of_row(m, i), -1) << i;
    // More rows than columns: each column names its row.
    ASSERT_TRUE(matrix_set_size(m, 20, 4));
    refresh();
    tap(cross(15, 2));
    EXPECT_EQ(matrix_row_of_col(m, 2), 15);
    EXPECT_EQ(matrix_col_of_row(m, 15), 2);
    EXPECT_EQ(matrix_col_of_row(m, 2), -1);
    tap(cross(15, 1)); // two columns may take the same row
    EXPECT_EQ(matrix_row_of_col(m, 1), 15);
    // Columns 1 and 2 both name row 15; the lower column is reported.
    EXPECT_EQ(matrix_col_of_row(m, 15), 1); // the first one
}

// A row cleared has no route on either side; out-of-range rows are ignored.
TEST_F(Matrix, ClearingARowTakesItsRouteAway)
{
    struct Case {
        int rows, cols;
    };
    for (const Case &c : {Case{16, 18}, Case{32, 30}}) {
        SCOPED_TRACE(c.rows);
        make(c.rows, c.cols);
        matrix_set_route(m, 5, 1); // a second column on row 5 where rows > columns
        matrix_clear_row(m, 5);
        EXPECT_EQ(matrix_col_of_row(m, 5), -1);
        EXPECT_EQ(matrix_row_of_col(m, 5), -1);
        // Row 1 still names column 1 when rows are the smaller side; when columns are, column 1
        // named row 5 and now has nothing.
        EXPECT_EQ(matrix_row_of_col(m, 1), c.rows > c.cols ? -1 : 1);
        // Row -1 and the row count itself are out of range and change nothing.
        for (int r : {-1, c.rows}) matrix_clear_row(m, r);
        EXPECT_EQ(matrix_col_of_row(m, 6), 6);
        lv_obj_del(m);
    }
}

TEST_F(Matrix, PressMarksRowAndColumnAndDrawsDots)
{
    make(8, 16);
    lv_point_t p = cross(2, 5);
    touch(p.x, p.y, true);
    EXPECT_EQ(rec()->pressed_row, 2);
    EXPECT_EQ(rec()->pressed_col, 5);
    refresh();
    // The scan starts 8 px right of the cross and runs 10 px, so a gap in the dashed line cannot
    // hide the colour.
    lv_point_t q = cross(2, 9); // along the pressed row: selected colour (or dash gap)
    bool seen = false;
    for (int dx = 0; dx < 10; ++dx) seen = seen || px(static_cast<lv_coord_t>(q.x + dx + 8), q.y).full == 0xFFE0;
    EXPECT_TRUE(seen);
    touch(p.x, p.y, false);
    EXPECT_EQ(rec()->pressed_row, -1);
    refresh();
    lv_point_t d = cross(4, 4); // identity: a dot on (4, 4)
    EXPECT_EQ(px(d.x, d.y).full, 0xF800);
    EXPECT_NE(px(cross(4, 5).x, cross(4, 5).y).full, 0xF800);
    matrix_set_col_label(m, 3, "LONGLABEL");
    // Labels are cut to 7 characters.
    EXPECT_STREQ(rec()->col_label[3], "LONGLAB");
    matrix_set_col_label(m, 16, "X"); // no such column
    // Column 16 does not exist in 16 columns; its label keeps the default, one more than its
    // index.
    EXPECT_STREQ(rec()->col_label[16], "17");
}
