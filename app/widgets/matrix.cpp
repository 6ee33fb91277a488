/*
 * Draws a routing grid of rows labelled REC1, REC2 and so on and numbered columns, with a dot at
 * each routed crossing, and lets a tap set a route. route holds one entry per line of the smaller
 * side: with rows <= cols route[row] is a column, otherwise route[col] is a row, so each line on
 * that side carries at most one route. layout turns size, padding and label widths into the row_y
 * and col_x positions that draw and the touch lookup share.
 */
#include "widgets/matrix.h"

#include <algorithm>
#include <cstdio>

#include "widgets/palette.h"

namespace {

lv_coord_t text_width(lv_obj_t *obj, const char *text)
{
    lv_point_t size;
    // LV_COORD_MAX as the width limit measures the label on one line without wrapping.
    lv_txt_get_size(&size, text, lv_obj_get_style_text_font(obj, LV_PART_MAIN), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    return size.x;
}

lv_coord_t line_height(lv_obj_t *obj) { return lv_font_get_line_height(lv_obj_get_style_text_font(obj, LV_PART_MAIN)); }

void identity(matrix_t *m)
{
    // Entry i routes to line i, so with 8 rows and 16 columns the dots fall on the diagonal.
    // Entries beyond the other side's count are skipped when drawing.
    for (int i = 0; i < MATRIX_MAX_COLS; ++i) m->route[i] = static_cast<uint8_t>(i);
}

void layout(lv_obj_t *obj)
{
    matrix_t *m = matrix_state(obj);
    lv_coord_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
    lv_coord_t b = lv_obj_get_style_border_width(obj, LV_PART_MAIN), lh = line_height(obj);
    m->widest_row_label = 0;
    // All MATRIX_MAX_ROWS labels are measured, not only the rows in use.
    for (int i = 0; i < MATRIX_MAX_ROWS; ++i)
        m->widest_row_label = std::max(m->widest_row_label, static_cast<int16_t>(text_width(obj, m->row_label[i])));
    // Leaves room left of the grid for the right-aligned row labels plus gap_x.
    m->grid_left = static_cast<int16_t>(lv_obj_get_style_pad_left(obj, LV_PART_MAIN) + b + m->widest_row_label + m->gap_x);
    // Leaves one text line plus gap_y above the first row for the column labels.
    m->grid_top = static_cast<int16_t>(b + lv_obj_get_style_pad_top(obj, LV_PART_MAIN) + lh + m->gap_y);
    // Half the last column's label width stays free on the right because that label is centred on
    // its line. Half a line stays free at the bottom for the last row's centred label.
    m->grid_right = static_cast<int16_t>(w - b - 1 - lv_obj_get_style_pad_right(obj, LV_PART_MAIN) -
                                         text_width(obj, m->col_label[m->cols - 1]) / 2);
    m->grid_bottom = static_cast<int16_t>(h - b - 1 - lh / 2 - lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN));
    // rows - 1 is at least 1 because matrix_set_size accepts only rows >= 2. grid_top 20,
    // grid_bottom 90 and 8 rows give a step of 10 and rows at 20, 30 ... 90. The last row is set
    // to grid_bottom directly, so float truncation cannot leave it short.
    float rstep = static_cast<float>(m->grid_bottom - m->grid_top) / static_cast<float>(m->rows - 1);
    for (int i = 0; i < m->rows; ++i)
        m->row_y[i] = static_cast<int16_t>(i == m->rows - 1 ? m->grid_bottom : static_cast<int32_t>(i * rstep + m->grid_top));
    float cstep = static_cast<float>(m->grid_right - m->grid_left) / static_cast<float>(m->cols - 1);
    for (int i = 0; i < m->cols; ++i)
        m->col_x[i] = static_cast<int16_t>(i == m->cols - 1 ? m->grid_right : static_cast<int32_t>(cstep * i + m->grid_left));
    lv_obj_invalidate(obj);
}

// The first entry whose band around it holds v.
int32_t find(const int16_t *pos, int32_t n, int32_t v)
{
    // Spacing comes from the first two entries, assuming even spacing. Each band runs from pos -
    // d/2 to pos - d/2 + d, so neighbours share a border pixel and the first one wins: with 20, 30
    // and v = 25, entry 0 is returned. A point outside every band gives -1.
    int32_t d = pos[1] - pos[0];
    for (int32_t i = 0; i < n; ++i) {
        int32_t lo = pos[i] - d / 2;
        if (v >= lo && v <= lo + d) return i;
    }
    return -1;
}

void pointer(lv_obj_t *obj, int32_t *row, int32_t *col)
{
    matrix_t *m = matrix_state(obj);
    lv_point_t p = {0, 0};
    // row_y and col_x are relative to the object's top-left, so the pointer is converted before
    // the lookup.
    if (lv_indev_t *in = lv_indev_get_act()) lv_indev_get_point(in, &p);
    *row = find(m->row_y, m->rows, p.y - obj->coords.y1);
    *col = find(m->col_x, m->cols, p.x - obj->coords.x1);
}

void draw(lv_event_t *e, lv_obj_t *obj)
{
    matrix_t *m = matrix_state(obj);
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    lv_coord_t ox = obj->coords.x1, oy = obj->coords.y1, lh = line_height(obj);
    lv_draw_line_dsc_t line, sel;
    lv_draw_line_dsc_init(&line);
    lv_obj_init_draw_line_dsc(obj, LV_PART_MAIN, &line);
    line.width = 1;
    // sel copies line's settings and takes only the selected part's colour.
    sel = line;
    sel.color = lv_obj_get_style_line_color(obj, LV_PART_SELECTED);
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &ld);
    // Pressed lines use the selected colour. The first and last lines are solid; inner ones are
    // dashed 4 px on, 6 px off.
    auto styled = [&](bool pressed, bool edge) {
        lv_draw_line_dsc_t d = pressed ? sel : line;
        d.dash_width = edge ? 0 : 4;
        d.dash_gap = edge ? 0 : 6;
        return d;
    };
    for (int32_t r = 0; r < m->rows; ++r) {
        lv_draw_line_dsc_t d = styled(r == m->pressed_row, r == 0 || r == m->rows - 1);
        lv_point_t a = {static_cast<lv_coord_t>(ox + m->col_x[0]), static_cast<lv_coord_t>(oy + m->row_y[r])};
        lv_point_t b = {static_cast<lv_coord_t>(ox + m->col_x[m->cols - 1]), a.y};
        lv_draw_line(ctx, &d, &a, &b);
        ld.align = LV_TEXT_ALIGN_RIGHT;
        // The row label box ends gap_x + 1 px left of the grid, is widest_row_label wide, and is
        // centred on the row's line.
        lv_coord_t x2 = static_cast<lv_coord_t>(a.x - m->gap_x - 1);
        lv_area_t la = {static_cast<lv_coord_t>(x2 - m->widest_row_label), static_cast<lv_coord_t>(a.y - lh / 2), x2,
                        static_cast<lv_coord_t>(a.y - lh / 2 + lh - 1)};
        lv_draw_label(ctx, &ld, &la, m->row_label[r], nullptr);
    }
    for (int32_t c = 0; c < m->cols; ++c) {
        bool last = c == m->cols - 1;
        lv_draw_line_dsc_t d = styled(c == m->pressed_col, c == 0 || last);
        lv_point_t a = {static_cast<lv_coord_t>(ox + m->col_x[c]), static_cast<lv_coord_t>(oy + m->row_y[0])};
        // The last column line reaches one pixel further down than the others.
        lv_point_t b = {a.x, static_cast<lv_coord_t>(oy + m->row_y[m->rows - 1] + (last ? 1 : 0))};
        lv_draw_line(ctx, &d, &a, &b);
        lv_coord_t tw = text_width(obj, m->col_label[c]);
        lv_coord_t y2 = static_cast<lv_coord_t>(a.y - m->gap_y - 1);
        // Column labels are centred on their line, with their bottom gap_y + 1 px above the first
        // row.
        lv_area_t la = {static_cast<lv_coord_t>(a.x - tw / 2), static_cast<lv_coord_t>(y2 - lh + 1),
                        static_cast<lv_coord_t>(a.x - tw / 2 + tw), y2};
        ld.align = LV_TEXT_ALIGN_LEFT;
        lv_draw_label(ctx, &ld, &la, m->col_label[c], nullptr);
    }
    lv_draw_rect_dsc_t dot;
    lv_draw_rect_dsc_init(&dot);
    lv_obj_init_draw_rect_dsc(obj, LV_PART_INDICATOR, &dot);
    // by_row picks the same stored side as matrix_set_route, so i walks that side and other is the
    // crossing line.
    bool by_row = m->rows <= m->cols;
    int32_t n = by_row ? m->rows : m->cols;
    for (int32_t i = 0; i < n; ++i) {
        int32_t other = m->route[i];
        if (other == MATRIX_NO_ROUTE || other >= (by_row ? m->cols : m->rows)) continue;
        int32_t r = by_row ? i : other, c = by_row ? other : i;
        lv_coord_t cx = static_cast<lv_coord_t>(ox + m->col_x[c]), cy = static_cast<lv_coord_t>(oy + m->row_y[r]);
        // A square one text line high, centred on the crossing and drawn with the indicator part's
        // round style: lh 14 gives cx - 7 .. cx + 6.
        lv_area_t a = {static_cast<lv_coord_t>(cx - lh / 2), static_cast<lv_coord_t>(cy - lh / 2),
                       static_cast<lv_coord_t>(cx - lh / 2 + lh - 1), static_cast<lv_coord_t>(cy - lh / 2 + lh - 1)};
        lv_draw_rect(ctx, &dot, &a);
    }
}

void matrix_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&matrix_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    matrix_t *m = matrix_state(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_SIZE_CHANGED:
        layout(obj);
        break;
    case LV_EVENT_DRAW_MAIN:
        draw(e, obj);
        break;
    case LV_EVENT_PRESSED:
        // The pressed row and column stay highlighted until release or press loss.
        pointer(obj, &m->pressed_row, &m->pressed_col);
        lv_obj_invalidate(obj);
        break;
    case LV_EVENT_SHORT_CLICKED:
    case LV_EVENT_CLICKED: {
        int32_t r, c;
        pointer(obj, &r, &c);
        // Both codes set the route under the pointer. Setting the same route again leaves the same
        // state, and taps outside the grid do nothing.
        if (r >= 0 && c >= 0) matrix_set_route(obj, r, c);
        break;
    }
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        m->pressed_row = m->pressed_col = -1;
        lv_obj_invalidate(obj);
        break;
    default:
        break;
    }
}

} // namespace

const lv_obj_class_t matrix_class = {
    .base_class = &lv_obj_class,
    .user_data = WIDGET_CLASS_NAME("matrix"),
    .event_cb = matrix_event_cb,
    .width_def = 480,
    .height_def = 320,
    .instance_size = sizeof(matrix_t),
};

matrix_t *matrix_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<matrix_t>(obj, &matrix_class, at); }

WIDGET_THEME_CB(matrix)

lv_obj_t *matrix_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&matrix_class, parent, matrix_theme_cb);
    if (!obj) return nullptr;
    matrix_t *m = matrix_state(obj);
    lv_obj_set_style_pad_all(obj, 6, 0);
    lv_obj_set_style_radius(obj, 4, 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_TRANSP, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    lv_obj_set_style_text_font(obj, &lv_font_montserrat_12, 0);
    lv_obj_set_style_text_color(obj, ui_rgb565(pal::white), 0);
    lv_obj_set_style_line_color(obj, ui_rgb565(pal::matrix_line), 0);
    lv_obj_set_style_radius(obj, LV_RADIUS_CIRCLE, LV_PART_INDICATOR);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, LV_PART_INDICATOR);
    lv_obj_set_style_bg_color(obj, ui_rgb565(pal::matrix_dot), LV_PART_INDICATOR);
    lv_obj_set_style_border_width(obj, 1, LV_PART_INDICATOR);
    lv_obj_set_style_border_color(obj, lv_palette_main(LV_PALETTE_BLUE), LV_PART_INDICATOR);
    lv_obj_set_style_border_opa(obj, LV_OPA_70, LV_PART_INDICATOR);
    lv_obj_set_style_line_color(obj, ui_rgb565(pal::matrix_selected), LV_PART_SELECTED);
    m->gap_x = 8;
    m->gap_y = 6;
    m->pressed_row = m->pressed_col = -1;
    // Also resets labels and identity routes and runs layout.
    matrix_set_size(obj, 8, 16);
    return obj;
}

bool matrix_set_size(lv_obj_t *matrix, int32_t rows, int32_t cols)
{
    // Out-of-range sizes return false and change nothing.
    if (rows < 2 || rows > MATRIX_MAX_ROWS || cols < 2 || cols > MATRIX_MAX_COLS) return false;
    matrix_t *m = matrix_state(matrix);
    m->rows = rows;
    m->cols = cols;
    // Labels are reset for every possible row and column, not only those in use, along with the
    // routes and the pressed state.
    for (int i = 0; i < MATRIX_MAX_ROWS; ++i) std::snprintf(m->row_label[i], sizeof m->row_label[i], "REC%d", i + 1);
    for (int i = 0; i < MATRIX_MAX_COLS; ++i) std::snprintf(m->col_label[i], sizeof m->col_label[i], "%d", i + 1);
    identity(m);
    m->pressed_row = m->pressed_col = -1;
    layout(matrix); // the rows and columns spread over the grid at once
    return true;
}

void matrix_set_col_label(lv_obj_t *matrix, int32_t col, const char *text)
{
    matrix_t *m = matrix_state(matrix);
    if (col < 0 || col >= m->cols || !text) return;
    std::snprintf(m->col_label[col], sizeof m->col_label[col], "%s", text);
    // Only redraws. grid_right depends on the last column's label width and keeps its value until
    // the next layout.
    lv_obj_invalidate(matrix);
}

void matrix_set_route(lv_obj_t *matrix, int32_t row, int32_t col)
{
    matrix_t *m = matrix_state(matrix);
    // (-1, -1) restores the identity routes.
    if (row == -1 && col == -1) {
        identity(m);
    } else {
        if (row < 0 || row >= m->rows || col < 0 || col >= m->cols) return;
        // The route is stored on the smaller side and replaces that line's previous route. Several
        // stored lines may point at the same crossing line.
        if (m->rows <= m->cols)
            m->route[row] = static_cast<uint8_t>(col);
        else
            m->route[col] = static_cast<uint8_t>(row);
    }
    lv_obj_invalidate(matrix);
}

void matrix_size(lv_obj_t *matrix, int32_t *rows, int32_t *cols)
{
    matrix_t *m = matrix_state(matrix);
    if (rows) *rows = m->rows;
    if (cols) *cols = m->cols;
}

void matrix_clear_row(lv_obj_t *matrix, int32_t row)
{
    matrix_t *m = matrix_state(matrix);
    if (row < 0 || row >= m->rows) return;
    // When rows are the stored side, the row's entry is cleared; otherwise every column routed to
    // this row is cleared.
    if (m->rows <= m->cols) {
        m->route[row] = MATRIX_NO_ROUTE;
    } else {
        for (int32_t c = 0; c < m->cols; ++c)
            if (m->route[c] == row) m->route[c] = MATRIX_NO_ROUTE;
    }
    lv_obj_invalidate(matrix);
}

int32_t matrix_col_of_row(lv_obj_t *matrix, int32_t row)
{
    matrix_t *m = matrix_state(matrix);
    if (row < 0 || row >= m->rows) return -1;
    // A direct lookup when rows are stored; an entry not below cols, such as an identity entry
    // past the last column, reads as -1. Otherwise the first column routed to the row is returned.
    if (m->rows <= m->cols) return m->route[row] < m->cols ? m->route[row] : -1;
    for (int32_t c = 0; c < m->cols; ++c)
        if (m->route[c] == row) return c;
    return -1;
}

int32_t matrix_row_of_col(lv_obj_t *matrix, int32_t col)
{
    matrix_t *m = matrix_state(matrix);
    if (col < 0 || col >= m->cols) return -1;
    // Mirrors matrix_col_of_row with rows and columns swapped.
    if (m->rows > m->cols) return m->route[col] < m->rows ? m->route[col] : -1;
    for (int32_t r = 0; r < m->rows; ++r)
        if (m->route[r] == col) return r;
    return -1;
}
