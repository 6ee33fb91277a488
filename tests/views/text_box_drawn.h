// The text box as the window driver draws it on the system layer.
#pragma once

#include <string>
#include <vector>

#include "lvgl.h"
#include "windrv.h"

// "" when the box is drawn as one line with its caret bar in sight; else
// what is wrong.
inline std::string text_box_drawn_fault()
{
    windrv_edit_sync();
    std::vector<lv_obj_t *> labels;
    std::vector<lv_obj_t *> todo = {lv_layer_sys()};
    while (!todo.empty()) {
        lv_obj_t *o = todo.back();
        todo.pop_back();
        if (lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN)) continue;
        if (lv_obj_check_type(o, &lv_label_class)) labels.push_back(o);
        for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) todo.push_back(lv_obj_get_child(o, static_cast<int32_t>(i)));
    }
    if (labels.size() != 1) return std::to_string(labels.size()) + " labels drawn for the box";
    lv_obj_t *label = labels[0];
    lv_obj_update_layout(label);
    const std::string text = lv_label_get_text(label);
    const lv_font_t *font = lv_obj_get_style_text_font(label, LV_PART_MAIN);
    if (text.find_first_of("\r\n") != std::string::npos || lv_obj_get_height(label) > lv_font_get_line_height(font))
        return "\"" + text + "\" takes more than one line";
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return "no caret in \"" + text + "\"";
    // What the box shows: its content area, as drawing clips the label.
    lv_area_t shown = {0, 0, LV_COORD_MAX, LV_COORD_MAX};
    for (lv_obj_t *p = lv_obj_get_parent(label); p && p != lv_layer_sys(); p = lv_obj_get_parent(p)) {
        lv_area_t c;
        lv_obj_get_content_coords(p, &c);
        if (!_lv_area_intersect(&shown, &shown, &c)) return "the box shows nothing";
    }
    const auto x = [&](size_t bytes) {
        return label->coords.x1 + lv_txt_get_width(text.c_str(), static_cast<uint32_t>(bytes), font, 0, LV_TEXT_FLAG_NONE);
    };
    if (x(bar) < shown.x1 || x(bar + 1) - 1 > shown.x2) return "the caret in \"" + text + "\" is out of sight";
    return "";
}
