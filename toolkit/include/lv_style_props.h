// The one table of style properties. Each row:
//   ROW(setter name, PROP NAME, C type, value kind, default, flags)
// kind: NUM (integer), COLOR (raw RGB565 default), PTR (pointer).
// flags: I = inherited from the parent, L = changes the layout,
//        E = changes how far the object draws outside its area.
// Everything else (enum, setters, getters, defaults) is generated from it.
#define LV_STYLE_PROP_TABLE(ROW) \
    ROW(width, WIDTH, lv_coord_t, NUM, LV_SIZE_CONTENT, L) \
    ROW(min_width, MIN_WIDTH, lv_coord_t, NUM, 0, L) \
    ROW(max_width, MAX_WIDTH, lv_coord_t, NUM, LV_COORD_MAX, L) \
    ROW(height, HEIGHT, lv_coord_t, NUM, LV_SIZE_CONTENT, L) \
    ROW(min_height, MIN_HEIGHT, lv_coord_t, NUM, 0, L) \
    ROW(max_height, MAX_HEIGHT, lv_coord_t, NUM, LV_COORD_MAX, L) \
    ROW(x, X, lv_coord_t, NUM, 0, L) \
    ROW(y, Y, lv_coord_t, NUM, 0, L) \
    ROW(align, ALIGN, lv_align_t, NUM, LV_ALIGN_DEFAULT, L) \
    ROW(transform_width, TRANSFORM_WIDTH, lv_coord_t, NUM, 0, E) \
    ROW(transform_height, TRANSFORM_HEIGHT, lv_coord_t, NUM, 0, E) \
    ROW(translate_x, TRANSLATE_X, lv_coord_t, NUM, 0, L) \
    ROW(translate_y, TRANSLATE_Y, lv_coord_t, NUM, 0, L) \
    ROW(transform_zoom, TRANSFORM_ZOOM, lv_coord_t, NUM, 256, E) \
    ROW(transform_angle, TRANSFORM_ANGLE, lv_coord_t, NUM, 0, E) \
    ROW(transform_pivot_x, TRANSFORM_PIVOT_X, lv_coord_t, NUM, 0, E) \
    ROW(transform_pivot_y, TRANSFORM_PIVOT_Y, lv_coord_t, NUM, 0, E) \
    ROW(pad_top, PAD_TOP, lv_coord_t, NUM, 0, L) \
    ROW(pad_bottom, PAD_BOTTOM, lv_coord_t, NUM, 0, L) \
    ROW(pad_left, PAD_LEFT, lv_coord_t, NUM, 0, L) \
    ROW(pad_right, PAD_RIGHT, lv_coord_t, NUM, 0, L) \
    ROW(pad_row, PAD_ROW, lv_coord_t, NUM, 0, L) \
    ROW(pad_column, PAD_COLUMN, lv_coord_t, NUM, 0, L) \
    ROW(bg_color, BG_COLOR, lv_color_t, COLOR, 0xFFFF, 0) \
    ROW(bg_opa, BG_OPA, lv_opa_t, NUM, LV_OPA_TRANSP, 0) \
    ROW(bg_grad_color, BG_GRAD_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(bg_grad_dir, BG_GRAD_DIR, lv_grad_dir_t, NUM, LV_GRAD_DIR_NONE, 0) \
    ROW(bg_main_stop, BG_MAIN_STOP, lv_coord_t, NUM, 0, 0) \
    ROW(bg_grad_stop, BG_GRAD_STOP, lv_coord_t, NUM, 255, 0) \
    ROW(bg_grad, BG_GRAD, const lv_grad_dsc_t *, PTR, NULL, 0) \
    ROW(bg_dither_mode, BG_DITHER_MODE, lv_dither_mode_t, NUM, 0, 0) \
    ROW(bg_img_src, BG_IMG_SRC, const void *, PTR, NULL, E) \
    ROW(bg_img_opa, BG_IMG_OPA, lv_opa_t, NUM, LV_OPA_COVER, 0) \
    ROW(bg_img_recolor, BG_IMG_RECOLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(bg_img_recolor_opa, BG_IMG_RECOLOR_OPA, lv_opa_t, NUM, LV_OPA_TRANSP, 0) \
    ROW(bg_img_tiled, BG_IMG_TILED, bool, NUM, 0, 0) \
    ROW(border_color, BORDER_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(border_opa, BORDER_OPA, lv_opa_t, NUM, LV_OPA_COVER, 0) \
    ROW(border_width, BORDER_WIDTH, lv_coord_t, NUM, 0, L) \
    ROW(border_side, BORDER_SIDE, lv_border_side_t, NUM, LV_BORDER_SIDE_FULL, 0) \
    ROW(border_post, BORDER_POST, bool, NUM, 0, 0) \
    ROW(outline_width, OUTLINE_WIDTH, lv_coord_t, NUM, 0, E) \
    ROW(outline_color, OUTLINE_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(outline_opa, OUTLINE_OPA, lv_opa_t, NUM, LV_OPA_COVER, E) \
    ROW(outline_pad, OUTLINE_PAD, lv_coord_t, NUM, 0, E) \
    ROW(shadow_width, SHADOW_WIDTH, lv_coord_t, NUM, 0, E) \
    ROW(shadow_ofs_x, SHADOW_OFS_X, lv_coord_t, NUM, 0, E) \
    ROW(shadow_ofs_y, SHADOW_OFS_Y, lv_coord_t, NUM, 0, E) \
    ROW(shadow_spread, SHADOW_SPREAD, lv_coord_t, NUM, 0, E) \
    ROW(shadow_color, SHADOW_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(shadow_opa, SHADOW_OPA, lv_opa_t, NUM, LV_OPA_COVER, E) \
    ROW(img_opa, IMG_OPA, lv_opa_t, NUM, LV_OPA_COVER, 0) \
    ROW(img_recolor, IMG_RECOLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(img_recolor_opa, IMG_RECOLOR_OPA, lv_opa_t, NUM, LV_OPA_TRANSP, 0) \
    ROW(line_width, LINE_WIDTH, lv_coord_t, NUM, 0, E) \
    ROW(line_dash_width, LINE_DASH_WIDTH, lv_coord_t, NUM, 0, 0) \
    ROW(line_dash_gap, LINE_DASH_GAP, lv_coord_t, NUM, 0, 0) \
    ROW(line_rounded, LINE_ROUNDED, bool, NUM, 0, 0) \
    ROW(line_color, LINE_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(line_opa, LINE_OPA, lv_opa_t, NUM, LV_OPA_COVER, 0) \
    ROW(arc_width, ARC_WIDTH, lv_coord_t, NUM, 0, E) \
    ROW(arc_rounded, ARC_ROUNDED, bool, NUM, 0, 0) \
    ROW(arc_color, ARC_COLOR, lv_color_t, COLOR, 0x0000, 0) \
    ROW(arc_opa, ARC_OPA, lv_opa_t, NUM, LV_OPA_COVER, 0) \
    ROW(arc_img_src, ARC_IMG_SRC, const void *, PTR, NULL, 0) \
    ROW(text_color, TEXT_COLOR, lv_color_t, COLOR, 0x0000, I) \
    ROW(text_opa, TEXT_OPA, lv_opa_t, NUM, LV_OPA_COVER, I) \
    ROW(text_font, TEXT_FONT, const lv_font_t *, PTR, LV_FONT_DEFAULT, I | L) \
    ROW(text_letter_space, TEXT_LETTER_SPACE, lv_coord_t, NUM, 0, I | L) \
    ROW(text_line_space, TEXT_LINE_SPACE, lv_coord_t, NUM, 0, I | L) \
    ROW(text_decor, TEXT_DECOR, lv_text_decor_t, NUM, 0, I) \
    ROW(text_align, TEXT_ALIGN, lv_text_align_t, NUM, LV_TEXT_ALIGN_AUTO, I | L) \
    ROW(radius, RADIUS, lv_coord_t, NUM, 0, 0) \
    ROW(clip_corner, CLIP_CORNER, bool, NUM, 0, 0) \
    ROW(opa, OPA, lv_opa_t, NUM, LV_OPA_COVER, I) \
    ROW(color_filter_dsc, COLOR_FILTER_DSC, const lv_color_filter_dsc_t *, PTR, NULL, 0) \
    ROW(color_filter_opa, COLOR_FILTER_OPA, lv_opa_t, NUM, LV_OPA_TRANSP, 0) \
    ROW(anim_time, ANIM_TIME, uint32_t, NUM, 0, 0) \
    ROW(anim_speed, ANIM_SPEED, uint32_t, NUM, 0, 0) \
    ROW(blend_mode, BLEND_MODE, lv_blend_mode_t, NUM, 0, 0) \
    ROW(layout, LAYOUT, uint16_t, NUM, 0, L) \
    ROW(base_dir, BASE_DIR, lv_base_dir_t, NUM, LV_BASE_DIR_LTR, I | L) \
    ROW(flex_flow, FLEX_FLOW, lv_flex_flow_t, NUM, LV_FLEX_FLOW_ROW, L) \
    ROW(flex_main_place, FLEX_MAIN_PLACE, lv_flex_align_t, NUM, LV_FLEX_ALIGN_START, L) \
    ROW(flex_cross_place, FLEX_CROSS_PLACE, lv_flex_align_t, NUM, LV_FLEX_ALIGN_START, L) \
    ROW(flex_track_place, FLEX_TRACK_PLACE, lv_flex_align_t, NUM, LV_FLEX_ALIGN_START, L) \
    ROW(flex_grow, FLEX_GROW, uint8_t, NUM, 0, L) \
    ROW(grid_row_dsc_array, GRID_ROW_DSC_ARRAY, const lv_coord_t *, PTR, NULL, L) \
    ROW(grid_column_dsc_array, GRID_COLUMN_DSC_ARRAY, const lv_coord_t *, PTR, NULL, L) \
    ROW(grid_row_align, GRID_ROW_ALIGN, lv_grid_align_t, NUM, LV_GRID_ALIGN_START, L) \
    ROW(grid_column_align, GRID_COLUMN_ALIGN, lv_grid_align_t, NUM, LV_GRID_ALIGN_START, L) \
    ROW(grid_cell_column_pos, GRID_CELL_COLUMN_POS, lv_coord_t, NUM, 0, L) \
    ROW(grid_cell_column_span, GRID_CELL_COLUMN_SPAN, lv_coord_t, NUM, 1, L) \
    ROW(grid_cell_x_align, GRID_CELL_X_ALIGN, lv_grid_align_t, NUM, LV_GRID_ALIGN_START, L) \
    ROW(grid_cell_row_pos, GRID_CELL_ROW_POS, lv_coord_t, NUM, 0, L) \
    ROW(grid_cell_row_span, GRID_CELL_ROW_SPAN, lv_coord_t, NUM, 1, L) \
    ROW(grid_cell_y_align, GRID_CELL_Y_ALIGN, lv_grid_align_t, NUM, LV_GRID_ALIGN_START, L)
