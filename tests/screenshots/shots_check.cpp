/*
 * Walks every shown object under a root, after layout and drawing, and reports as text lines the
 * labels whose text does not fit or is cut off and the buttons that show a scroll bar. shots_check
 * runs shots_faults on the active screen, the top layer and the system layer, and shots_faults
 * starts walk, which goes depth first and sends labels to check_label and buttons to check_button.
 * check_label asks check_letters about letters drawn as boxes, then text_area for where the text
 * lies, then climbs the parents, mapping that area through each one's transformation and stopping
 * at the first that clips it. Clipping by a box that shots_is_list calls a list is not reported.
 */
#include "shots_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/boxed_letters.h"
#include "widgets/button.h"
#include "widgets/listbox.h"

namespace {

// Makes the quoted form used in fault lines. Each newline becomes the two characters \n, and
// copying stops once the string, opening quote included, holds 60 characters. A 70-letter text
// gives the quote, 59 letters, then ... and the closing quote.
std::string quoted(const char *text)
{
    std::string s = "\"";
    for (const char *p = text; *p && s.size() < 60; ++p) s += *p == '\n' ? std::string("\\n") : std::string(1, *p);
    return s + (s.size() >= 60 ? "...\"" : "\"");
}

// LVGL area sizes count both end pixels, so x1 10 and x2 19 give a width of 10.
std::string box(const lv_area_t &a)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%dx%d at (%d,%d)", lv_area_get_width(&a), lv_area_get_height(&a), a.x1, a.y1);
    return buf;
}

// lv_obj_has_class matches the exact class only, so any further button subclass would have to be
// listed here too.
bool is_button(const lv_obj_t *o)
{
    return lv_obj_has_class(o, &lv_btn_class) || lv_obj_has_class(o, &button_class) || lv_obj_has_class(o, &flatbutton_class);
}

// The area as the object's transformation (turn and zoom round its pivot)
// draws it: turned titles stand upright in their narrow holders.
void transform(lv_obj_t *o, lv_area_t *a)
{
    int32_t angle = lv_obj_get_style_transform_angle(o, LV_PART_MAIN);
    int32_t zoom = lv_obj_get_style_transform_zoom(o, LV_PART_MAIN);
    // An angle that is a whole number of turns (3600 tenths of a degree) together with zoom 256
    // (LV_IMG_ZOOM_NONE) leaves the area unchanged.
    if (angle % 3600 == 0 && zoom == LV_IMG_ZOOM_NONE) return;
    // The pivot is an offset from the object's own top-left corner, not from the area being
    // mapped.
    double px = o->coords.x1 + lv_obj_get_style_transform_pivot_x(o, LV_PART_MAIN);
    double py = o->coords.y1 + lv_obj_get_style_transform_pivot_y(o, LV_PART_MAIN);
    // Angles are in tenths of a degree and zoom is in 256ths, so angle 900 and zoom 256 give r =
    // pi/2, c = 0 and sn = 1.
    double r = angle * M_PI / 1800.0, z = zoom / 256.0, c = std::cos(r) * z, sn = std::sin(r) * z;
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    // All four corners are mapped, with the right and bottom edges taken one past the last pixel
    // so that a w-wide area stays w wide; the bounding box of the mapped corners becomes the new
    // area.
    for (double x : {double(a->x1), a->x2 + 1.0})
        for (double y : {double(a->y1), a->y2 + 1.0}) {
            // This is a rotation about the pivot, scaled by the zoom. With the pivot at (0,0),
            // angle 900 and zoom 256, the corner (10,0) maps to (0,10).
            double tx = px + (x - px) * c - (y - py) * sn, ty = py + (x - px) * sn + (y - py) * c;
            x1 = std::min(x1, tx), y1 = std::min(y1, ty), x2 = std::max(x2, tx), y2 = std::max(y2, ty);
        }
    // Subtracting 1 undoes the one-past edges and returns to LVGL's inclusive coordinates.
    lv_area_set(a, (lv_coord_t)std::lround(x1), (lv_coord_t)std::lround(y1), (lv_coord_t)(std::lround(x2) - 1),
                (lv_coord_t)(std::lround(y2) - 1));
}

// Where the label's text lies, as the renderer lays it out; false (with a
// fault) when it does not fit the label's own box.
bool text_area(lv_obj_t *label, const char *text, lv_area_t *area, std::vector<std::string> &out)
{
    // The area starts as the content box, which is the label inside its padding; on success it is
    // narrowed to the measured text.
    lv_area_t content;
    lv_obj_get_content_coords(label, &content);
    *area = content;
    // The scrolling and dotted modes return early, so the area stays the whole content box.
    lv_label_long_mode_t mode = lv_label_get_long_mode(label);
    // Scrolling labels show what does not fit their own way.
    if (mode == LV_LABEL_LONG_SCROLL || mode == LV_LABEL_LONG_SCROLL_CIRCULAR) return true;
    // A dotted label hides the rest of a text that wraps to more lines than
    // it has.
    if (mode == LV_LABEL_LONG_DOT) {
        lv_point_t wrapped;
        // The text is measured wrapped to the content width, so only its height can overflow, and
        // the dots appear when the wrapped lines are taller than the box.
        lv_txt_get_size(&wrapped, text, lv_obj_get_style_text_font(label, LV_PART_MAIN),
                        lv_obj_get_style_text_letter_space(label, LV_PART_MAIN),
                        lv_obj_get_style_text_line_space(label, LV_PART_MAIN), lv_area_get_width(&content), LV_TEXT_FLAG_NONE);
        if (wrapped.y <= lv_area_get_height(&content)) return true;
        out.push_back("label " + quoted(text) + " box " + box(content) + ": ends in dots");
        return false;
    }
    // A label sized to its content is measured on unwrapped lines (LV_COORD_MAX width with the
    // expand flag); a label of fixed width is measured wrapped to its content width.
    bool expand = lv_obj_get_style_width(label, LV_PART_MAIN) == LV_SIZE_CONTENT;
    lv_point_t size;
    lv_txt_get_size(&size, text, lv_obj_get_style_text_font(label, LV_PART_MAIN),
                    lv_obj_get_style_text_letter_space(label, LV_PART_MAIN),
                    lv_obj_get_style_text_line_space(label, LV_PART_MAIN), expand ? LV_COORD_MAX : lv_area_get_width(&content),
                    expand ? LV_TEXT_FLAG_EXPAND : LV_TEXT_FLAG_NONE);
    lv_coord_t w = lv_area_get_width(&content), h = lv_area_get_height(&content);
    // A fault is reported when either dimension is larger than the box. In that case the area is
    // left as the content box and the caller stops.
    if (size.x > w || size.y > h) {
        char buf[48];
        std::snprintf(buf, sizeof buf, ": text %dx%d does not fit", size.x, size.y);
        out.push_back("label " + quoted(text) + " box " + box(content) + buf);
        return false;
    }
    lv_text_align_t align = lv_obj_get_style_text_align(label, LV_PART_MAIN);
    // The text's left edge moves by the free width according to the alignment. A 100-wide box
    // holding 60-wide centred text starts 20 pixels in; every alignment other than centre or right
    // stays at 0.
    lv_coord_t free = (lv_coord_t)(w - size.x);
    area->x1 = (lv_coord_t)(area->x1 + (align == LV_TEXT_ALIGN_CENTER ? free / 2 : align == LV_TEXT_ALIGN_RIGHT ? free : 0));
    // The top stays at the content box's top, and the right and bottom edges follow the measured
    // size.
    area->x2 = (lv_coord_t)(area->x1 + size.x - 1);
    area->y2 = (lv_coord_t)(area->y1 + size.y - 1);
    return true;
}

// Letters the UI font has that the label's font draws as the stand-in box.
void check_letters(lv_obj_t *label, const char *text, std::vector<std::string> &out)
{
    const std::string boxed = boxed_letters(lv_obj_get_style_text_font(label, LV_PART_MAIN), text);
    // The letters returned by boxed_letters are quoted into the fault as they are.
    if (!boxed.empty())
        out.push_back("label " + quoted(text) + " " + box(label->coords) + ": draws \"" + boxed +
                      "\" as boxes, the UI font has them");
}

void check_label(lv_obj_t *label, std::vector<std::string> &out)
{
    const char *text = lv_label_get_text(label);
    lv_area_t area;
    // A null or empty text is never checked.
    if (!text || !*text) return;
    // The letters are checked first, because text_area may stop the rest of the check.
    check_letters(label, text, out);
    // A text that does not fit has already been reported, so clipping is not checked for it.
    if (!text_area(label, text, &area, out)) return;
    // Each object clips what it holds, unless it lets it overflow.
    transform(label, &area);
    // The loop's step applies an ancestor's transformation only after that ancestor has been
    // tested, since each object's coords are its untransformed area.
    for (lv_obj_t *a = lv_obj_get_parent(label); a; transform(a, &area), a = lv_obj_get_parent(a)) {
        // An ancestor that lets content overflow, or that wholly holds the area, is passed over;
        // the first one that clips the area decides the result.
        if (lv_obj_has_flag(a, LV_OBJ_FLAG_OVERFLOW_VISIBLE) || _lv_area_is_in(&area, &a->coords, 0)) continue;
        lv_area_t seen;
        // No overlap means the text is out of that ancestor's view, and a list clips what it
        // scrolls. Both cases end the check without a fault.
        if (!_lv_area_intersect(&seen, &area, &a->coords) || shots_is_list(a)) return; // out of sight or scrolled
        const char *what = is_button(a) ? "its button" : a == lv_obj_get_parent(label) ? "its parent" : "an ancestor";
        out.push_back("label " + quoted(text) + " text " + box(area) + ": cut by " + what + " " + box(a->coords));
        return;
    }
}

// Returns the text of the first direct child that is exactly a label, or an empty string when
// there is none. Deeper labels are not searched.
const char *button_label(const lv_obj_t *button)
{
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(button); ++i) {
        lv_obj_t *c = lv_obj_get_child(button, static_cast<int32_t>(i));
        if (lv_obj_check_type(c, &lv_label_class)) return lv_label_get_text(c);
    }
    return "";
}

void check_button(lv_obj_t *button, std::vector<std::string> &out)
{
    lv_area_t hor, ver;
    // Both areas have no pixels when no bar is drawn, so any area with pixels counts as a shown
    // scroll bar.
    lv_obj_get_scrollbar_area(button, &hor, &ver);
    if (lv_area_get_size(&hor) || lv_area_get_size(&ver))
        out.push_back("button " + quoted(button_label(button)) + " " + box(button->coords) + ": shows a scroll bar");
}

void walk(lv_obj_t *obj, std::vector<std::string> &out)
{
    // A hidden object's whole subtree is skipped, children included.
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return;
    if (lv_obj_check_type(obj, &lv_label_class)) check_label(obj, out);
    if (is_button(obj)) check_button(obj, out);
    // A parent is checked before its children, in child order, so faults come out in that order.
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); ++i) walk(lv_obj_get_child(obj, static_cast<int32_t>(i)), out);
}

} // namespace

bool shots_is_list(lv_obj_t *o)
{
    // An object whose class is exactly one of the list widgets counts as a list before any layout
    // test.
    for (const lv_obj_class_t *c : {&listbox_class, &lv_list_class, &lv_dropdownlist_class})
        if (lv_obj_check_type(o, c)) return true;
    // Otherwise only a scrollable flex box can count as a list.
    if (!lv_obj_has_flag(o, LV_OBJ_FLAG_SCROLLABLE) || lv_obj_get_style_layout(o, LV_PART_MAIN) != LV_LAYOUT_FLEX) return false;
    const lv_flex_flow_t flow = lv_obj_get_style_flex_flow(o, LV_PART_MAIN);
    // A wrapping flex box places items on several lines, so out-of-view items prove nothing there
    // and it never counts.
    if (flow & _LV_FLEX_WRAP) return false;
    const bool column = flow & _LV_FLEX_COLUMN;
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(o); ++i) {
        const lv_obj_t *c = lv_obj_get_child(o, static_cast<int32_t>(i));
        if (lv_obj_has_flag(c, LV_OBJ_FLAG_HIDDEN)) continue;
        // Items are compared along the flow only. In a column with y1 100 and y2 300, an item
        // spanning 310 to 350 lies wholly past the end and makes the box a list.
        const bool out = column ? c->coords.y1 > o->coords.y2 || c->coords.y2 < o->coords.y1
                                : c->coords.x1 > o->coords.x2 || c->coords.x2 < o->coords.x1;
        if (out) return true;
    }
    return false;
}

std::vector<std::string> shots_faults(lv_obj_t *root)
{
    std::vector<std::string> out;
    walk(root, out);
    return out;
}

int shots_check(const char *picture)
{
    int n = 0;
    // Widgets on the top and system layers lie outside the active screen's tree, so they are
    // walked as separate roots.
    for (lv_obj_t *root : {lv_scr_act(), lv_layer_top(), lv_layer_sys()})
        for (const std::string &f : shots_faults(root)) {
            std::fprintf(stderr, "%s: %s\n", picture, f.c_str());
            ++n;
        }
    return n;
}
