/*
 * Draws a scrolling list of text rows itself instead of creating child objects, and moves it by
 * finger drag with an eased settle or momentum on release. Items are separately allocated records
 * in a growable pointer array. offset is 0 at rest at the top and negative when scrolled. Every
 * offset change goes through set_offset, which refreshes the first_index/first_y cache that draw
 * reads. A tap without a drag selects a row, sends VALUE_CHANGED and then calls the stored
 * callback.
 */
#include "widgets/listbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "widgets/palette.h"
#include "base/ui.h"
#include "widgets/widget.h"

namespace {

void update_cache(listbox_t *s)
{
    // With no items or no usable row height nothing can be drawn; first_index -1 makes draw return
    // early.
    if (s->count == 0 || s->item_h < 1) {
        s->first_index = -1;
        return;
    }
    // Item 0 is still at least partly in view, or pulled below the top, so it is the first row and
    // starts at offset.
    if (s->offset > -s->item_h) {
        s->first_index = 0;
        s->first_y = s->offset;
        return;
    }
    // Example: item_h 20 and offset -45 give i = 2 and first_y = -45 % 20 = -5, the remainder
    // keeping the offset's sign, so item 2 starts 5 px above the content top (-45 + 2 * 20). An
    // offset past the last item leaves first_index -1.
    int32_t i = -s->offset / s->item_h;
    s->first_index = i < s->count ? i : -1;
    s->first_y = s->offset % s->item_h;
}

void set_offset(lv_obj_t *obj, listbox_t *s, int32_t offset)
{
    s->offset = offset;
    update_cache(s);
    lv_obj_invalidate(obj);
}

// The lowest offset that keeps the last row's bottom at the view's bottom: visible_h 99, item_h 20
// and 10 items give 99 - 200 = -101. It is positive when the list is shorter than the view.
int32_t end_offset(const listbox_t *s) { return s->visible_h - s->item_h * s->count; }

void anim_to(void *var, int32_t v)
{
    auto *obj = static_cast<lv_obj_t *>(var);
    if (listbox_t *s = listbox_state(obj)) set_offset(obj, s, v);
}

// v is a per-frame step, not a position. It runs from the release speed down to 0, and each step
// is added to the offset and held between end_offset and 0, so the list coasts and stops at either
// end.
void anim_momentum(void *var, int32_t v)
{
    auto *obj = static_cast<lv_obj_t *>(var);
    listbox_t *s = listbox_state(obj);
    if (!s) return;
    set_offset(obj, s, std::max(std::min(s->offset + v, 0), end_offset(s)));
}

// The animation's variable is the object itself, which lets lv_anim_del(obj, nullptr) in the press
// handler, listbox_clear and the destructor cancel it.
void start_anim(lv_obj_t *obj, lv_anim_exec_xcb_t cb, int32_t from, int32_t to, uint32_t ms)
{
    lv_anim_t a;
    lv_anim_init(&a);
    lv_anim_set_var(&a, obj);
    lv_anim_set_exec_cb(&a, cb);
    lv_anim_set_values(&a, from, to);
    lv_anim_set_time(&a, ms);
    lv_anim_set_path_cb(&a, lv_anim_path_ease_out);
    lv_anim_start(&a);
}

void measure(lv_obj_t *obj, listbox_t *s)
{
    // Same figure as draw's content_h (y2 - y1 of the padded box), stored as int16_t, hence the
    // clamp.
    int32_t h =
        lv_obj_get_height(obj) - lv_obj_get_style_pad_top(obj, LV_PART_MAIN) - lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN) - 1;
    s->visible_h = static_cast<int16_t>(std::clamp<int32_t>(h, -32768, 32767));
    // A list scrolled while it had no height yet (hidden) keeps no more
    // scroll than its new height needs.
    if (s->offset < 0 && !s->dragging) set_offset(obj, s, std::max(s->offset, std::min(end_offset(s), int32_t{0})));
}

// lost: the press was taken away (by a lock, say): the list settles, no row
// is tapped.
void released(lv_obj_t *obj, listbox_t *s, bool lost)
{
    if (!s->dragging) {
        if (lost) return;
        lv_point_t p = {0, 0};
        if (lv_indev_t *in = lv_indev_get_act()) lv_indev_get_point(in, &p);
        int32_t y = p.y - (obj->coords.y1 + lv_obj_get_style_pad_top(obj, LV_PART_MAIN));
        // Row = (y - offset) / item_h, with y measured from the content top: offset -45, item_h 20
        // and a tap 10 px down give 55 / 20 = row 2. Taps above item 0 or below the last row
        // select nothing.
        if (s->item_h >= 1 && y >= s->offset && (y - s->offset) / s->item_h < s->count) {
            int32_t index = (y - s->offset) / s->item_h;
            s->selected = index;
            lv_obj_invalidate(obj);
            listbox_item_t *item = s->items[index];
            // If a VALUE_CHANGED handler deletes the list, lv_event_send returns non-OK and the
            // callback is skipped.
            if (lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr) != LV_RES_OK) return;
            if (s->cb) s->cb(obj, index, item);
        }
        return;
    }
    int32_t total = s->item_h * s->count;
    // Pulled below the top, the list snaps back to 0 in 200 ms. A list that fits the view returns
    // to 0 in 500 ms. A taller list still filling the view coasts for 1000 ms from the last move.
    // One dragged past its end eases to end_offset: visible_h 99, total 200 and offset -150 leave
    // 50 px filled, so it goes to -101. An offset of exactly 0 starts nothing.
    if (s->offset > 0)
        start_anim(obj, anim_to, s->offset, 0, 200);
    else if (s->offset < 0 && total <= s->visible_h)
        start_anim(obj, anim_to, s->offset, 0, 500);
    else if (s->offset < 0 && s->offset + total >= s->visible_h)
        start_anim(obj, anim_momentum, s->last_move, 0, 1000);
    else if (s->offset < 0)
        start_anim(obj, anim_to, s->offset, end_offset(s), 200);
    s->dragging = 0;
    s->drag_dist = s->drag_threshold = 0;
}

void pressing(lv_obj_t *obj, listbox_t *s)
{
    lv_indev_t *in = lv_indev_get_act();
    // An empty list never enters dragging, so its release is handled as a tap that finds no row.
    if (!in || s->count == 0) return;
    int32_t sum = in->proc.types.pointer.scroll_sum.y;
    if (!s->dragging) {
        int32_t limit = in->driver ? in->driver->scroll_limit : 10;
        // Dragging starts only once the pointer's total movement since the press reaches the
        // driver's scroll limit (10 without a driver), in either direction.
        if (sum >= limit)
            s->drag_threshold = limit;
        else if (sum <= -limit)
            s->drag_threshold = -limit;
        else
            return;
        s->dragging = 1;
    }
    // The threshold is subtracted so the list does not jump by the limit: limit 10 and sum 14 move
    // the list 4 px from press_offset.
    s->drag_dist = sum - s->drag_threshold;
    // The latest per-event movement becomes the first momentum step in released.
    s->last_move = in->proc.types.pointer.vect.y;
    set_offset(obj, s, s->press_offset + s->drag_dist);
}

void draw(lv_event_t *e, lv_obj_t *obj, listbox_t *s)
{
    lv_draw_ctx_t *ctx = lv_event_get_draw_ctx(e);
    lv_area_t box = {static_cast<lv_coord_t>(obj->coords.x1 + lv_obj_get_style_pad_left(obj, LV_PART_MAIN)),
                     static_cast<lv_coord_t>(obj->coords.y1 + lv_obj_get_style_pad_top(obj, LV_PART_MAIN)),
                     static_cast<lv_coord_t>(obj->coords.x2 + 1 - lv_obj_get_style_pad_right(obj, LV_PART_MAIN)),
                     static_cast<lv_coord_t>(obj->coords.y2 - lv_obj_get_style_pad_bottom(obj, LV_PART_MAIN))};
    int32_t content_h = box.y2 - box.y1;
    // Nothing to draw without a context, content height, row height or visible row.
    if (!ctx || content_h < 0 || s->item_h < 1 || s->first_index < 0) return;
    lv_area_t clip;
    if (!_lv_area_intersect(&clip, &box, ctx->clip_area)) return;
    const lv_area_t *saved = ctx->clip_area;
    // Clipping to the padded content box keeps partly scrolled rows off the padding. The old clip
    // is restored at the end because the context is shared with the rest of the frame.
    ctx->clip_area = &clip;
    // Rows needed to cover content_h from first_y, rounded up. The loop runs one past it and
    // relies on the clip and the count check: content_h 99, first_y -5 and item_h 20 give (99 + 5
    // + 19) / 20 = 6, so rows 0..6 are tried.
    int32_t rows = (content_h - s->first_y + s->item_h - 1) / s->item_h;
    lv_draw_rect_dsc_t sep, sel;
    lv_draw_rect_dsc_init(&sep);
    sep.bg_color = lv_palette_main(LV_PALETTE_GREY);
    sep.bg_opa = LV_OPA_40;
    lv_draw_rect_dsc_init(&sel);
    sel.bg_color = ui_rgb565(pal::list_selected);
    sel.bg_opa = LV_OPA_COVER;
    lv_draw_label_dsc_t ld;
    lv_draw_label_dsc_init(&ld);
    lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &ld);
    lv_draw_img_dsc_t id;
    lv_draw_img_dsc_init(&id);
    for (int32_t row = 0; row <= rows; ++row) {
        int32_t index = s->first_index + row;
        if (index >= s->count) break;
        int32_t y1 = box.y1 + s->first_y + row * s->item_h;
        lv_area_t item = {box.x1, static_cast<lv_coord_t>(y1), box.x2, static_cast<lv_coord_t>(y1 + s->item_h - 1)};
        // A one-pixel separator on each row's last line, except under the last item.
        if (index + 1 < s->count) {
            lv_area_t line = {item.x1, item.y2, item.x2, item.y2};
            lv_draw_rect(ctx, &sep, &line);
        }
        if (index == s->selected) {
            lv_area_t a = item;
            // The selection fill stops above the separator, and on the first row it also leaves
            // the top pixel.
            a.y2 = static_cast<lv_coord_t>(a.y2 - 1);
            if (index == 0) a.y1 = static_cast<lv_coord_t>(a.y1 + 1);
            lv_draw_rect(ctx, &sel, &a);
        }
        lv_area_t text = item;
        text.x1 = static_cast<lv_coord_t>(text.x1 + 4);
        if (s->icon) {
            int32_t iw = s->icon->header.w, ih = s->icon->header.h;
            // The icon is centred in the row: item_h 20 and a 16 px icon put its top at y1 + 2.
            // The text then starts 8 px after the icon.
            lv_area_t ia = {text.x1, static_cast<lv_coord_t>(y1 + (s->item_h - ih) / 2),
                            static_cast<lv_coord_t>(text.x1 + iw - 1),
                            static_cast<lv_coord_t>(y1 + (s->item_h - ih) / 2 + ih - 1)};
            lv_draw_img(ctx, &id, &ia, s->icon);
            text.x1 = static_cast<lv_coord_t>(text.x1 + iw + 8);
        }
        // Both field sizes include a terminator, so the buffer holds the two strings joined.
        char line[sizeof(listbox_item_t::text) + sizeof(listbox_item_t::second)];
        std::snprintf(line, sizeof line, "%s%s", s->items[index]->text, s->items[index]->second);
        ui_draw_label_vcenter(ctx, &ld, &text, line, nullptr);
    }
    ctx->clip_area = saved;
}

void free_items(listbox_t *s)
{
    // Only the records are freed; the pointer array and cap stay for the next listbox_add.
    for (int32_t i = 0; i < s->count; ++i) lv_mem_free(s->items[i]);
    s->count = 0;
}

void listbox_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    listbox_t *s = listbox_state(obj);
    s->selected = -1;
    s->first_index = -1;
}

void listbox_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    listbox_t *s = listbox_state(obj);
    // Animations that use the object as their variable are removed before the items are freed.
    lv_anim_del(obj, nullptr);
    free_items(s);
    lv_mem_free(s->items);
}

void listbox_event_cb(const lv_obj_class_t *, lv_event_t *e)
{
    if (lv_obj_event_base(&listbox_class, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_current_target(e);
    // Events bubbled up from children are ignored.
    if (lv_event_get_target(e) != obj) return;
    listbox_t *s = listbox_state(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_SIZE_CHANGED:
        measure(obj, s);
        break;
    case LV_EVENT_DRAW_MAIN:
        draw(e, obj, s);
        break;
    case LV_EVENT_PRESSED:
        lv_anim_del(obj, nullptr); // a finger stops the list
        s->dragging = 0;
        s->drag_dist = s->drag_threshold = 0;
        // The drag is measured from the offset at the press.
        s->press_offset = s->offset;
        break;
    case LV_EVENT_PRESSING:
        pressing(obj, s);
        break;
    case LV_EVENT_RELEASED:
    case LV_EVENT_PRESS_LOST:
        released(obj, s, lv_event_get_code(e) == LV_EVENT_PRESS_LOST);
        break;
    default:
        break;
    }
}

} // namespace

const lv_obj_class_t listbox_class = {
    .base_class = &lv_obj_class,
    .constructor_cb = listbox_constructor,
    .destructor_cb = listbox_destructor,
    .user_data = WIDGET_CLASS_NAME("listbox"),
    .event_cb = listbox_event_cb,
    .instance_size = sizeof(listbox_t),
};

WIDGET_THEME_CB(listbox)

listbox_t *listbox_state(const lv_obj_t *obj, widget_at_t at) { return widget_state<listbox_t>(obj, &listbox_class, at); }

lv_obj_t *listbox_create(lv_obj_t *parent)
{
    lv_obj_t *obj = widget_create(&listbox_class, parent, listbox_theme_cb);
    if (!obj) return nullptr;
    listbox_t *s = listbox_state(obj);
    // Rows default to one line of the list's font; measure then sets visible_h.
    s->item_h = static_cast<int16_t>(lv_font_get_line_height(lv_obj_get_style_text_font(obj, LV_PART_MAIN)));
    measure(obj, s);
    return obj;
}

void listbox_set_callback(lv_obj_t *list, listbox_cb_t fn)
{
    if (listbox_t *s = listbox_state(list)) s->cb = fn;
}

int32_t listbox_add(lv_obj_t *list, int32_t index, const char *text, void *user)
{
    listbox_t *s = listbox_state(list);
    if (!s) return -1;
    if (s->count == s->cap) {
        // Capacity doubles from 16. A failed realloc leaves the old array and all items intact and
        // returns -1.
        int32_t cap = s->cap ? s->cap * 2 : 16;
        auto **grown =
            static_cast<listbox_item_t **>(lv_mem_realloc(s->items, sizeof(listbox_item_t *) * static_cast<size_t>(cap)));
        if (!grown) return -1;
        s->items = grown;
        s->cap = cap;
    }
    auto *item = static_cast<listbox_item_t *>(lv_mem_alloc(sizeof(listbox_item_t)));
    if (!item) return -1;
    std::memset(item, 0, sizeof *item);
    std::snprintf(item->text, sizeof item->text, "%s", text ? text : "");
    item->user = user;
    // Any index outside 0..count-1 appends, and then the memmove shifts zero pointers.
    if (index < 0 || index >= s->count) index = s->count;
    std::memmove(s->items + index + 1, s->items + index, sizeof(listbox_item_t *) * static_cast<size_t>(s->count - index));
    s->items[index] = item;
    s->count++;
    // With count 3 and selected 2, inserting at 1 moves the selection to 3.
    if (s->selected >= index) s->selected++; // the selection stays on its item
    if (s->count == 1) s->offset = 0;
    update_cache(s);
    lv_obj_invalidate(list);
    return index;
}

listbox_item_t *listbox_item(lv_obj_t *list, int32_t index)
{
    listbox_t *s = listbox_state(list);
    if (!s || index < 0 || index >= s->count) return nullptr;
    return s->items[index];
}

listbox_item_t *listbox_next(lv_obj_t *list, const listbox_item_t *item)
{
    listbox_t *s = listbox_state(list);
    if (!s || !item) return nullptr;
    // A linear scan by pointer; the last item or a pointer not in the list gives nullptr.
    for (int32_t i = 0; i + 1 < s->count; ++i)
        if (s->items[i] == item) return s->items[i + 1];
    return nullptr;
}

void listbox_set_item_height(lv_obj_t *list, int16_t h)
{
    if (listbox_t *s = listbox_state(list)) {
        // A height below 1 makes update_cache and draw show nothing.
        s->item_h = h;
        update_cache(s);
        lv_obj_invalidate(list);
    }
}

void listbox_clear(lv_obj_t *list)
{
    listbox_t *s = listbox_state(list);
    if (!s) return;
    lv_anim_del(list, nullptr);
    free_items(s);
    // The array's capacity is kept. VALUE_CHANGED reports the dropped selection, but the item
    // callback is not called.
    s->selected = -1;
    s->offset = 0;
    s->first_index = -1;
    lv_obj_invalidate(list);
    lv_event_send(list, LV_EVENT_VALUE_CHANGED, nullptr);
}

void listbox_select(lv_obj_t *list, int32_t index)
{
    listbox_t *s = listbox_state(list);
    if (!s || index < 0 || index >= s->count) return;
    s->selected = index;
    lv_obj_invalidate(list);
    // Sends VALUE_CHANGED but neither calls the item callback nor scrolls to the row.
    lv_event_send(list, LV_EVENT_VALUE_CHANGED, nullptr);
}

void listbox_scroll_to(lv_obj_t *list, int32_t index)
{
    listbox_t *s = listbox_state(list);
    if (!s || index < 0 || index >= s->count) return;
    int32_t y = index * s->item_h;
    // Nothing moves when the item straddles the content top or its top lies inside the view, even
    // if its bottom is cut off.
    if ((y + s->offset < 0 && 0 < y + s->offset + s->item_h) || (y + s->offset >= 0 && y + s->offset < s->visible_h)) return;
    int32_t offset = -y;
    // Putting the item at the top must not leave space below: visible_h 99, item_h 20, 10 items
    // and index 8 give -160, which fills only 40 px, so end_offset -101 is used.
    if (offset + s->item_h * s->count < s->visible_h) offset = end_offset(s);
    set_offset(list, s, offset);
}

void listbox_page_up(lv_obj_t *list)
{
    listbox_t *s = listbox_state(list);
    if (!s) return;
    bool taller = s->item_h * s->count > s->visible_h;
    // Moves one view height toward 0 without animation; a list that fits the view is reset to 0.
    set_offset(list, s, taller ? std::min(s->offset + s->visible_h, 0) : 0);
}

void listbox_page_down(lv_obj_t *list)
{
    listbox_t *s = listbox_state(list);
    if (!s) return;
    bool taller = s->item_h * s->count > s->visible_h;
    // Moves one view height down, stopping at end_offset.
    set_offset(list, s, taller ? std::max(s->offset - s->visible_h, end_offset(s)) : 0);
}

int32_t listbox_count(lv_obj_t *list)
{
    listbox_t *s = listbox_state(list);
    return s ? s->count : 0;
}

int32_t listbox_selected(lv_obj_t *list)
{
    listbox_t *s = listbox_state(list);
    return s ? s->selected : -1;
}
