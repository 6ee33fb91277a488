// Routing matrix of the record routing page: rows (record tracks) against
// columns (sources), a dot per connection. A tap connects in place; the page
// reads the routes back when the user applies them.
#pragma once

#include <cstdint>

#include "lvgl.h"
#include "widgets/widget.h"

enum { MATRIX_MAX_ROWS = 32, MATRIX_MAX_COLS = 34, MATRIX_NO_ROUTE = 255 };

struct matrix_t {
    lv_obj_t obj;
    int32_t rows;
    int16_t row_y[MATRIX_MAX_ROWS];
    char row_label[MATRIX_MAX_ROWS][8];
    int32_t cols;
    int16_t col_x[MATRIX_MAX_COLS];
    char col_label[MATRIX_MAX_COLS][8];
    // Indexed by the smaller side: the entry of the larger side it takes.
    uint8_t route[MATRIX_MAX_COLS];
    int16_t widest_row_label, gap_x, gap_y;
    int16_t grid_left, grid_top, grid_right, grid_bottom;
    int32_t pressed_row, pressed_col;
};

extern const lv_obj_class_t matrix_class;
// The matrix's record; debug builds stop on another object.
matrix_t *matrix_state(const lv_obj_t *obj, widget_at_t at = widget_at_t::current());

lv_obj_t *matrix_create(lv_obj_t *parent);
// False (nothing changed) unless 2 <= rows <= 32 and 2 <= columns <= 34;
// resets the labels and sets the identity routing.
bool matrix_set_size(lv_obj_t *matrix, int32_t rows, int32_t cols);
void matrix_set_col_label(lv_obj_t *matrix, int32_t col, const char *text);
// (-1, -1): the identity routing again.
void matrix_set_route(lv_obj_t *matrix, int32_t row, int32_t col);
// Takes the row's route away (whichever side the routes are kept by).
void matrix_clear_row(lv_obj_t *matrix, int32_t row);
void matrix_size(lv_obj_t *matrix, int32_t *rows, int32_t *cols);
int32_t matrix_col_of_row(lv_obj_t *matrix, int32_t row);
int32_t matrix_row_of_col(lv_obj_t *matrix, int32_t col);

void matrix_theme_cb(lv_theme_t *theme, lv_obj_t *obj);
