// Dropdown: shows the selected option (or a fixed text) and an arrow; a
// release opens the option list on the top layer below it (above when there
// is no room), CHECKED while open. A release on an option selects it, closes
// the list and sends VALUE_CHANGED; a press elsewhere or ESC closes it.
#include <cmath>
#include <new>
#include <vector>

#include "lv_widgets_private.h"

namespace {
// Default options, held statically; the constructor marks them static_txt = 1.
constexpr const char *default_options = "Option 1\nOption 2\nOption 3";

lv_dropdown_t *as_dd(lv_obj_t *obj) { return lv__as<lv_dropdown_t>(obj, &lv_dropdown_class); }
const lv_dropdown_t *as_dd(const lv_obj_t *obj) { return lv__as<lv_dropdown_t>(obj, &lv_dropdown_class); }

// Options are separated by newlines, so the count is newlines + 1. The count stops growing at
// 0xFFFE so that it fits the uint16_t fields.
uint16_t count_options(const char *s)
{
    uint16_t n = 1;
    for (; *s; s++)
        if (*s == '\n' && n < 0xFFFE) n++;
    return n;
}

void free_options(lv_dropdown_t *dd)
{
    // Only options that set_options or add_option allocated are freed.
    if (!dd->static_txt) lv_mem_free(dd->options);
    dd->options = nullptr;
}

// Start and length of option i in the newline-joined text.
const char *option_at(const char *opts, uint32_t i, uint32_t *len)
{
    for (; i > 0 && *opts; opts++)
        if (*opts == '\n') i--;
    const char *end = strchr(opts, '\n');
    *len = end ? (uint32_t)(end - opts) : (uint32_t)strlen(opts);
    return opts;
}

// The list's first child is the label that list_constructor creates.
lv_obj_t *list_label(lv_obj_t *list) { return list ? lv_obj_get_child(list, 0) : nullptr; }

// Points the label at the options string without copying it, so this runs whenever dd->options
// changes.
void refresh_list_text(lv_dropdown_t *dd)
{
    lv_obj_t *label = list_label(dd->list);
    if (label) lv_label_set_text_static(label, dd->options ? dd->options : "");
}

lv_obj_t *make_list(lv_dropdown_t *dd);

// Builds the list lazily when there is none, for example after list_destructor cleared dd->list.
lv_obj_t *get_list(lv_dropdown_t *dd)
{
    if (!dd->list) make_list(dd);
    return dd->list;
}

/*---------------- the option list ----------------*/
struct Rows {
    lv_coord_t top; // screen y of option 0's text
    // Line height of the list's font.
    lv_coord_t font_h;
    // Line spacing of the list's text.
    lv_coord_t space;
};

Rows rows_of(lv_obj_t *list)
{
    lv_obj_t *label = list_label(list);
    const lv_font_t *font = lv_obj_get_style_text_font(list, LV_PART_MAIN);
    return {label ? label->coords.y1 : list->coords.y1, lv_font_get_line_height(font),
            lv_obj_get_style_text_line_space(list, LV_PART_MAIN)};
}

// Maps a screen y to an option index. Rows are font_h + space tall, and each has half the spacing
// above its text. For example, top 100, font 16 and space 4 give h 20, and y 129 gives (29 + 2) /
// 20 = 1. Points above the first row give 0, and points below the last row clamp to the last
// option. An empty list gives 0.
uint16_t option_at_y(lv_dropdown_t *dd, lv_coord_t y)
{
    if (dd->option_cnt == 0) return 0;
    Rows r = rows_of(dd->list);
    int32_t h = r.font_h + r.space;
    int32_t id = h > 0 ? (y - r.top + r.space / 2) / h : 0;
    if (y < r.top - r.space / 2) id = 0;
    return (uint16_t)LV_CLAMP(0, id, (int32_t)dd->option_cnt - 1);
}

// The band of row id across the list's width, from half a spacing above its text to half below.
// These are the same bands option_at_y uses, so the highlight and the hit test agree.
lv_area_t row_area(lv_obj_t *list, uint16_t id)
{
    Rows r = rows_of(list);
    lv_area_t a = list->coords;
    a.y1 = (lv_coord_t)(r.top + id * (r.font_h + r.space) - r.space / 2);
    a.y2 = (lv_coord_t)(a.y1 + r.font_h + r.space - 1);
    return a;
}

// The SELECTED part's descriptors as they are in state s (the list's own
// state is put back untouched, so nothing is invalidated while drawing).
template <typename F> void with_state(lv_obj_t *list, lv_state_t s, F f)
{
    lv_state_t old = list->state;
    list->state = s;
    f();
    list->state = old;
}

// Backgrounds for the selected option (CHECKED) and the pressed one (PRESSED), both styled from
// the SELECTED part. The pressed box is drawn second, so it covers the selected one on the same
// row.
void draw_boxes(lv_dropdown_t *dd, lv_draw_ctx_t *ctx)
{
    lv_obj_t *list = dd->list;
    auto box = [&](uint16_t id, lv_state_t s) {
        lv_area_t a = row_area(list, id);
        lv_draw_rect_dsc_t d;
        lv_draw_rect_dsc_init(&d);
        with_state(list, s, [&] { lv_obj_init_draw_rect_dsc(list, LV_PART_SELECTED, &d); });
        lv_draw_rect(ctx, &d, &a);
    };
    if (dd->selected_highlight && dd->option_cnt) box(dd->sel_opt_id, LV_STATE_CHECKED);
    // POS_LAST means nothing is pressed, and the count check drops an id beyond the current
    // options.
    if (dd->pr_opt_id != LV_DROPDOWN_POS_LAST && dd->pr_opt_id < dd->option_cnt) box(dd->pr_opt_id, LV_STATE_PRESSED);
}

// The highlighted options' text again, in the SELECTED part's text colour.
void draw_box_texts(lv_dropdown_t *dd, lv_draw_ctx_t *ctx)
{
    lv_obj_t *list = dd->list, *label = list_label(list);
    if (!label) return;
    auto text = [&](uint16_t id, lv_state_t s) {
        lv_area_t row = row_area(list, id), clip;
        // The whole label is drawn again, clipped to one row, so only that row's text takes the
        // new colour. Rows outside the clip area are skipped.
        if (!_lv_area_intersect(&clip, &row, ctx->clip_area)) return;
        lv_draw_label_dsc_t d;
        lv_draw_label_dsc_init(&d);
        with_state(list, s, [&] { lv_obj_init_draw_label_dsc(list, LV_PART_SELECTED, &d); });
        // Uses the list's own line spacing so these lines fall exactly on the label's.
        d.line_space = rows_of(list).space;
        const lv_area_t *old = ctx->clip_area;
        ctx->clip_area = &clip;
        lv_draw_label(ctx, &d, &label->coords, lv_label_get_text(label), nullptr);
        ctx->clip_area = old;
    };
    if (dd->selected_highlight && dd->option_cnt) text(dd->sel_opt_id, LV_STATE_CHECKED);
    if (dd->pr_opt_id != LV_DROPDOWN_POS_LAST && dd->pr_opt_id < dd->option_cnt) text(dd->pr_opt_id, LV_STATE_PRESSED);
}

// The dropdown a list belongs to, or null once dd_destructor has detached it.
lv_dropdown_t *owner(lv_obj_t *list)
{
    lv_obj_t *dd = reinterpret_cast<lv_dropdown_list_t *>(list)->dropdown;
    return dd ? reinterpret_cast<lv_dropdown_t *>(dd) : nullptr;
}

// Only pointer devices have a point. For keypads and encoders the caller keeps its current ids.
bool pointer_point(lv_point_t *p)
{
    lv_indev_t *indev = lv_indev_get_act();
    if (!indev || lv_indev_get_type(indev) != LV_INDEV_TYPE_POINTER) return false;
    lv_indev_get_point(indev, p);
    return true;
}

// A press that turned into scrolling neither highlights nor selects.
bool press_scrolled()
{
    lv_indev_t *indev = lv_indev_get_act();
    return indev && lv_indev_get_type(indev) == LV_INDEV_TYPE_POINTER && indev->proc.types.pointer.scrolled;
}

void list_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    lv_event_code_t code = lv_event_get_code(e);
    lv_obj_t *list = lv_event_get_target(e);
    // The highlight goes under the scrollbar and the post-drawn border.
    if (code != LV_EVENT_DRAW_POST && lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_dropdown_t *dd = owner(list);
    if (!dd) {
        // A detached list still gets the base post-drawing that was skipped above.
        if (code == LV_EVENT_DRAW_POST) lv_obj_event_base(cls, e);
        return;
    }
    lv_point_t p;
    switch (code) {
    case LV_EVENT_PRESSED:
    case LV_EVENT_PRESSING:
        if (!pointer_point(&p) || press_scrolled()) break;
        // While the press is held, the highlight follows the pointer.
        dd->pr_opt_id = option_at_y(dd, p.y);
        lv_obj_invalidate(list);
        break;
    case LV_EVENT_SCROLL_BEGIN:
    case LV_EVENT_PRESS_LOST:
        // Scrolling or losing the press drops the highlight.
        dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
        lv_obj_invalidate(list);
        break;
    case LV_EVENT_RELEASED: {
        if (press_scrolled()) {
            dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
            lv_obj_invalidate(list);
            break;
        }
        // Selects the row under the pointer. For other devices the current selection stands. orig
        // follows, so a later ESC does not undo it. VALUE_CHANGED is sent on every release here,
        // even for the option already selected.
        if (pointer_point(&p)) dd->sel_opt_id = option_at_y(dd, p.y);
        dd->sel_opt_id_orig = dd->sel_opt_id;
        lv_obj_t *obj = &dd->obj;
        lv_dropdown_close(obj);
        lv_obj_invalidate(obj);
        lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr);
        break;
    }
    case LV_EVENT_DRAW_MAIN:
        draw_boxes(dd, lv_event_get_draw_ctx(e));
        break;
    case LV_EVENT_DRAW_POST:
        draw_box_texts(dd, lv_event_get_draw_ctx(e));
        lv_obj_event_base(cls, e);
        break;
    default:
        break;
    }
}

// The list starts hidden and outside its screen's layout. It gets the label child that list_label
// fetches.
void list_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLL_ON_FOCUS | LV_OBJ_FLAG_CLICK_FOCUSABLE);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_HIDDEN);
    lv_label_create(obj);
}

void list_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    // The list lives on the dropdown's screen: it may go before its dropdown.
    if (lv_dropdown_t *dd = owner(obj)) dd->list = nullptr;
}
} // namespace

// Zero default size; place_list sizes the list each time it opens.
const lv_obj_class_t lv_dropdownlist_class = {
    &lv_obj_class,
    list_constructor,
    list_destructor,
    nullptr,
    list_event,
    0,
    0,
    LV_OBJ_CLASS_EDITABLE_INHERIT,
    LV_OBJ_CLASS_GROUP_DEF_INHERIT,
    sizeof(lv_dropdown_list_t),
};

namespace {
lv_obj_t *make_list(lv_dropdown_t *dd)
{
    // The list is created on the dropdown's screen, not as the dropdown's child.
    lv_obj_t *list = lv_obj_class_create_obj(&lv_dropdownlist_class, lv_obj_get_screen(&dd->obj));
    if (!list) return nullptr;
    // Set before lv_obj_class_init_obj, which runs list_constructor, so owner() already finds the
    // dropdown during initialisation.
    reinterpret_cast<lv_dropdown_list_t *>(list)->dropdown = &dd->obj;
    lv_obj_class_init_obj(list);
    dd->list = list;
    refresh_list_text(dd);
    return list;
}

/*---------------- the dropdown ----------------*/
bool in_subtree(const lv_obj_t *root, const lv_obj_t *o)
{
    for (; o; o = o->parent)
        if (o == root) return true;
    return false;
}

// While the list is open: a press anywhere but on the dropdown or its list
// closes it. A press held is seen as it is; one that came and went between
// two looks (press and release in one input read) is seen by what the
// pointer last pressed, against what it had pressed when last looked at.
struct seen_t {
    // One pointer device and what it showed at the last look: the object it last pressed and when
    // that press began.
    lv_indev_t *indev;
    lv_obj_t *last_obj;
    uint32_t pr_timestamp;
};
// Data behind the watch timer: the dropdown, and one seen_t per pointer device met so far.
struct watch_t {
    lv_dropdown_t *dd;
    std::vector<seen_t> seen;
};

// A device seen for the first time records its present state, so a press from before the watch
// began does not count as new.
seen_t *seen_of(watch_t *w, lv_indev_t *i)
{
    for (seen_t &s : w->seen)
        if (s.indev == i) return &s;
    w->seen.push_back({i, i->proc.types.pointer.last_obj, i->proc.pr_timestamp});
    return &w->seen.back();
}

// Snapshot taken when the list opens, so the press that opened it does not close it on the first
// tick.
void look_at_pointers(watch_t *w)
{
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (lv_indev_get_type(i) == LV_INDEV_TYPE_POINTER) seen_of(w, i);
}

void watch_cb(lv_timer_t *t)
{
    auto *w = static_cast<watch_t *>(t->user_data);
    lv_dropdown_t *dd = w->dd;
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i)) {
        if (lv_indev_get_type(i) != LV_INDEV_TYPE_POINTER) continue;
        const auto &pt = i->proc.types.pointer;
        seen_t *s = seen_of(w, i);
        lv_obj_t *o = nullptr;
        // A held press counts by the object under it now, or by the object it is scrolling.
        if (i->proc.state == LV_INDEV_STATE_PRESSED) {
            o = pt.act_obj ? pt.act_obj : pt.scroll_obj;
        } else if (pt.last_obj != s->last_obj || i->proc.pr_timestamp != s->pr_timestamp) {
            o = pt.last_obj; // null: what it pressed is gone, or it pressed nothing
        }
        // The snapshot is updated whether or not the list closes.
        s->last_obj = pt.last_obj;
        s->pr_timestamp = i->proc.pr_timestamp;
        // A press on neither the dropdown nor its list closes the list. The return is needed
        // because lv_dropdown_close deletes this timer and frees w.
        if (o && !in_subtree(&dd->obj, o) && !in_subtree(dd->list, o)) {
            lv_dropdown_close(&dd->obj);
            return;
        }
    }
}

void stop_watch(lv_dropdown_t *dd)
{
    // user_data is freed first, then the timer, and dd->watch is nulled so a second call does
    // nothing.
    if (!dd->watch) return;
    delete static_cast<watch_t *>(dd->watch->user_data);
    lv_timer_del(dd->watch);
    dd->watch = nullptr;
}

void start_watch(lv_dropdown_t *dd)
{
    if (dd->watch) return;
    auto *w = new (std::nothrow) watch_t{dd, {}};
    if (!w) return;
    look_at_pointers(w);
    // A period of 0 runs the check on each timer pass. If the timer cannot be made, the list stays
    // open without closing on outside presses.
    dd->watch = lv_timer_create(watch_cb, 0, w);
    if (!dd->watch) delete w;
}

void dd_constructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *dd = reinterpret_cast<lv_dropdown_t *>(obj);
    dd->list = nullptr;
    dd->text = nullptr;
    dd->symbol = LV_SYMBOL_DOWN;
    dd->options = const_cast<char *>(default_options);
    dd->static_txt = 1;
    dd->option_cnt = count_options(default_options);
    dd->sel_opt_id = dd->sel_opt_id_orig = 0;
    dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
    dd->dir = LV_DIR_BOTTOM;
    dd->selected_highlight = 1;
    dd->watch = nullptr;
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_SCROLL_CHAIN);
    lv_obj_add_flag(obj, LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLL_ON_FOCUS);
    // The list is built at once, hidden, on the dropdown's screen.
    make_list(dd);
}

void dd_destructor(const lv_obj_class_t *, lv_obj_t *obj)
{
    auto *dd = reinterpret_cast<lv_dropdown_t *>(obj);
    stop_watch(dd);
    if (lv_obj_t *list = dd->list) {
        // Detached before deletion so list_destructor finds no owner and does not write into this
        // dropdown.
        dd->list = nullptr;
        reinterpret_cast<lv_dropdown_list_t *>(list)->dropdown = nullptr;
        lv_obj_del(list);
    }
    free_options(dd);
}

// Draws the arrow at the content box's right edge, or its left when dir is LEFT, centred on the
// object's height. It then narrows content so the text stays clear.
void draw_symbol(lv_dropdown_t *dd, lv_draw_ctx_t *ctx, lv_area_t *content)
{
    lv_obj_t *obj = &dd->obj;
    // A null symbol hides the arrow and leaves the content box whole.
    if (!dd->symbol) return;
    // The INDICATOR's transform angle, reduced to under 3600 and turned about the symbol's centre.
    int16_t angle = (int16_t)(lv_obj_get_style_transform_angle(obj, LV_PART_INDICATOR) % 3600);
    bool left = dd->dir == LV_DIR_LEFT;
    lv_area_t a;
    if (lv_img_src_get_type(dd->symbol) == LV_IMG_SRC_SYMBOL) {
        lv_draw_label_dsc_t d;
        lv_draw_label_dsc_init(&d);
        lv_obj_init_draw_label_dsc(obj, LV_PART_INDICATOR, &d);
        lv_point_t sz;
        lv_txt_get_size(&sz, static_cast<const char *>(dd->symbol), d.font, d.letter_space, d.line_space, LV_COORD_MAX,
                        LV_TEXT_FLAG_NONE);
        a.x1 = left ? content->x1 : (lv_coord_t)(content->x2 - sz.x + 1);
        a.x2 = (lv_coord_t)(a.x1 + sz.x - 1);
        a.y1 = (lv_coord_t)(obj->coords.y1 + (lv_obj_get_height(obj) - sz.y) / 2);
        a.y2 = (lv_coord_t)(a.y1 + sz.y - 1);
        lv__draw_text_rotated(ctx, &d, &a, static_cast<const char *>(dd->symbol), angle);
    } else {
        lv_img_header_t h;
        if (lv_img_decoder_get_info(dd->symbol, &h) != LV_RES_OK) return;
        lv_draw_img_dsc_t d;
        lv_draw_img_dsc_init(&d);
        lv_obj_init_draw_img_dsc(obj, LV_PART_INDICATOR, &d);
        d.angle = angle;
        // Pivot at the image's centre so it turns in place.
        d.pivot = {(lv_coord_t)(h.w / 2), (lv_coord_t)(h.h / 2)};
        a.x1 = left ? content->x1 : (lv_coord_t)(content->x2 - h.w + 1);
        a.x2 = (lv_coord_t)(a.x1 + h.w - 1);
        a.y1 = (lv_coord_t)(obj->coords.y1 + (lv_obj_get_height(obj) - (lv_coord_t)h.h) / 2);
        a.y2 = (lv_coord_t)(a.y1 + h.h - 1);
        lv_draw_img(ctx, &d, &a, dd->symbol);
    }
    // The text keeps clear of the arrow.
    if (left)
        content->x1 = (lv_coord_t)(a.x2 + 1 + lv_obj_get_style_pad_column(obj, LV_PART_MAIN));
    else
        content->x2 = (lv_coord_t)(a.x1 - 1 - lv_obj_get_style_pad_column(obj, LV_PART_MAIN));
}

void draw_main(lv_dropdown_t *dd, lv_draw_ctx_t *ctx)
{
    lv_obj_t *obj = &dd->obj;
    lv_area_t content;
    lv_obj_get_content_coords(obj, &content);
    draw_symbol(dd, ctx, &content);

    // Without a fixed text the selected option is shown, cut to 127 bytes by this buffer.
    char buf[128];
    const char *txt = dd->text;
    if (!txt) {
        lv_dropdown_get_selected_str(obj, buf, sizeof(buf));
        txt = buf;
    }
    lv_draw_label_dsc_t d;
    lv_draw_label_dsc_init(&d);
    lv_obj_init_draw_label_dsc(obj, LV_PART_MAIN, &d);
    lv_point_t sz;
    lv_txt_get_size(&sz, txt, d.font, d.letter_space, d.line_space, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    lv_area_t a = content;
    a.y1 = (lv_coord_t)(obj->coords.y1 + (lv_obj_get_height(obj) - sz.y) / 2);
    a.y2 = (lv_coord_t)(a.y1 + sz.y - 1);
    lv_area_t clip;
    // The text is clipped to the content box that draw_symbol left, so long text does not run
    // under the arrow.
    if (!_lv_area_intersect(&clip, &content, ctx->clip_area)) return;
    const lv_area_t *old = ctx->clip_area;
    ctx->clip_area = &clip;
    lv_draw_label(ctx, &d, &a, txt, nullptr);
    ctx->clip_area = old;
}

// Puts the list beside the dropdown on the side that has room and shows the
// selected option.
void place_list(lv_dropdown_t *dd)
{
    lv_obj_t *obj = &dd->obj, *list = dd->list;
    lv_obj_t *layer = lv_obj_get_parent(list);
    // Layout is updated first so the dropdown's coords are current.
    lv_obj_update_layout(obj);
    lv_coord_t w = lv_obj_get_width(obj);
    lv_obj_set_width(list, w);
    // Content height tells how tall the list wants to be before it is fitted to the room.
    lv_obj_set_height(list, LV_SIZE_CONTENT);
    lv_obj_update_layout(list);
    lv_coord_t h = lv_obj_get_height(list);
    lv_area_t scr;
    lv_obj_get_coords(layer, &scr);
    lv_area_t c = obj->coords;
    lv_coord_t below = (lv_coord_t)(scr.y2 - c.y2), above = (lv_coord_t)(c.y1 - scr.y1);
    lv_coord_t x = (lv_coord_t)(c.x1 - scr.x1), y;
    lv_dir_t dir = dd->dir;
    // Flips only when the preferred side is too short and the other side has more room. For
    // example, a 120-high list with 80 below and 300 above opens upward.
    if (dir == LV_DIR_BOTTOM && h > below && above > below)
        dir = LV_DIR_TOP;
    else if (dir == LV_DIR_TOP && h > above && below > above)
        dir = LV_DIR_BOTTOM;
    if (dir == LV_DIR_TOP) {
        // Height is capped to the room available on that side, and the list scrolls for the rest.
        h = LV_MIN(h, above);
        y = (lv_coord_t)(c.y1 - scr.y1 - h);
    } else if (dir == LV_DIR_BOTTOM) {
        h = LV_MIN(h, below);
        y = (lv_coord_t)(c.y2 + 1 - scr.y1);
    } else {
        h = LV_MIN(h, lv_area_get_height(&scr));
        // Left or right: the top lines up with the dropdown but is pulled up to stay on the layer.
        y = (lv_coord_t)LV_MIN(c.y1 - scr.y1, lv_area_get_height(&scr) - h);
        x = dir == LV_DIR_LEFT ? (lv_coord_t)(c.x1 - scr.x1 - w) : (lv_coord_t)(c.x2 + 1 - scr.x1);
    }
    lv_obj_set_height(list, h);
    // Positions count from the screen's content box (padding, scrolling):
    // place by what a position gives.
    lv_obj_set_pos(list, 0, 0);
    lv_obj_update_layout(list);
    // Subtracts the offset that (0,0) produced, so the list lands at x, y whatever the layer's
    // padding or scroll.
    lv_obj_set_pos(list, (lv_coord_t)(x - (list->coords.x1 - scr.x1)), (lv_coord_t)(y - (list->coords.y1 - scr.y1)));
    lv_obj_update_layout(list);
    Rows r = rows_of(list);
    lv_coord_t row_h = (lv_coord_t)(r.font_h + r.space);
    lv_coord_t view = lv_obj_get_content_height(list);
    // Scrolls the selected row to the middle of the view. For example, row 20, view 100 and
    // selection 5 give 100 - 40 = 60. Rows near the top give negative targets, which clamp to 0.
    lv_coord_t target = (lv_coord_t)(dd->sel_opt_id * row_h - (view - row_h) / 2);
    lv_obj_scroll_to_y(list, LV_MAX(target, (lv_coord_t)0), LV_ANIM_OFF);
}

void step_selection(lv_dropdown_t *dd, int step)
{
    lv_obj_t *obj = &dd->obj;
    // The first key opens the list. Later keys move within bounds without wrapping, and the list
    // is placed again so the selection scrolls into view.
    if (!lv_dropdown_is_open(obj)) {
        lv_dropdown_open(obj);
        return;
    }
    int32_t id = dd->sel_opt_id + step;
    if (id < 0 || id >= dd->option_cnt) return;
    dd->sel_opt_id = (uint16_t)id;
    place_list(dd);
    lv_obj_invalidate(dd->list);
}

// Keys and the encoder confirm the option chosen while the list was open.
lv_res_t confirm(lv_dropdown_t *dd)
{
    lv_obj_t *obj = &dd->obj;
    // VALUE_CHANGED is sent only when the choice differs from the one held when the list opened.
    // The send's result is returned so the caller can stop.
    bool changed = dd->sel_opt_id != dd->sel_opt_id_orig;
    dd->sel_opt_id_orig = dd->sel_opt_id;
    lv_dropdown_close(obj);
    lv_obj_invalidate(obj);
    return changed ? lv_event_send(obj, LV_EVENT_VALUE_CHANGED, nullptr) : (lv_res_t)LV_RES_OK;
}

// ESC: the list closes and the selection goes back to what it was.
void cancel(lv_dropdown_t *dd)
{
    if (!lv_dropdown_is_open(&dd->obj)) return;
    // Restores the selection from before opening, then closes.
    dd->sel_opt_id = dd->sel_opt_id_orig;
    lv_dropdown_close(&dd->obj);
}

// Whether an encoder drives obj now: the active device, or with none
// active (the program switching editing) an encoder on obj's group.
bool encoder_drives(lv_obj_t *obj)
{
    lv_indev_t *act = lv_indev_get_act();
    // The device that is active now decides. The group's encoders are checked only when no device
    // is active.
    if (act) return lv_indev_get_type(act) == LV_INDEV_TYPE_ENCODER;
    lv_group_t *g = lv_obj_get_group(obj);
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (lv_indev_get_type(i) == LV_INDEV_TYPE_ENCODER && i->group == g) return true;
    return false;
}

void dd_event(const lv_obj_class_t *cls, lv_event_t *e)
{
    // The dropdown reacts only when the base handler returns OK.
    if (lv_obj_event_base(cls, e) != LV_RES_OK) return;
    lv_obj_t *obj = lv_event_get_target(e);
    auto *dd = reinterpret_cast<lv_dropdown_t *>(obj);
    switch (lv_event_get_code(e)) {
    case LV_EVENT_FOCUSED:
        // With an encoder, editing is the open list.
        if (encoder_drives(obj)) {
            if (lv_group_get_editing(lv_obj_get_group(obj))) {
                lv_dropdown_open(obj);
            } else {
                // Leaving edit mode on an encoder reverts to the original selection.
                cancel(dd);
            }
        }
        break;
    case LV_EVENT_DEFOCUSED:
    case LV_EVENT_LEAVE:
        // Losing focus or leaving closes the list without confirming.
        lv_dropdown_close(obj);
        break;
    case LV_EVENT_RELEASED: {
        lv_indev_t *indev = lv_indev_get_act();
        lv_indev_type_t t = indev ? lv_indev_get_type(indev) : LV_INDEV_TYPE_NONE;
        // A pointer press that scrolled is not a click.
        if (t == LV_INDEV_TYPE_POINTER && press_scrolled()) break;
        if (!lv_dropdown_is_open(obj)) {
            lv_dropdown_open(obj);
        } else {
            // When the VALUE_CHANGED send does not return OK, nothing more is done here.
            if (confirm(dd) != LV_RES_OK) break;
            // An encoder's confirm also leaves edit mode for the group.
            if (t == LV_INDEV_TYPE_ENCODER) lv_group_set_editing(lv_obj_get_group(obj), false);
        }
        break;
    }
    case LV_EVENT_KEY:
        switch (lv_event_get_key(e)) {
        case LV_KEY_RIGHT:
        case LV_KEY_DOWN:
            step_selection(dd, 1);
            break;
        case LV_KEY_LEFT:
        case LV_KEY_UP:
            step_selection(dd, -1);
            break;
        case LV_KEY_ESC:
            cancel(dd);
            break;
        default:
            break;
        }
        break;
    case LV_EVENT_CANCEL: // a keypad's ESC
        cancel(dd);
        break;
    case LV_EVENT_GET_SELF_SIZE: {
        auto *p = static_cast<lv_point_t *>(lv_event_get_param(e));
        const lv_font_t *font = lv_obj_get_style_text_font(obj, LV_PART_MAIN);
        // Height is at least one MAIN font line. Width comes from the class's default.
        p->y = LV_MAX(p->y, lv_font_get_line_height(font));
        break;
    }
    case LV_EVENT_DRAW_MAIN:
        draw_main(dd, lv_event_get_draw_ctx(e));
        break;
    default:
        break;
    }
}

void options_changed(lv_dropdown_t *dd)
{
    // For example, "A\nB" counts 2, "" counts 1 because options is not null, and null counts 0.
    dd->option_cnt = dd->options && dd->options[0] ? count_options(dd->options) : (dd->options ? 1 : 0);
    // Any change of options resets the selection and the press, repoints the label, and places an
    // open list again.
    dd->sel_opt_id = dd->sel_opt_id_orig = 0;
    dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
    refresh_list_text(dd);
    if (lv_dropdown_is_open(&dd->obj)) place_list(dd);
    lv_obj_invalidate(&dd->obj);
}
} // namespace

const lv_obj_class_t lv_dropdown_class = {
    &lv_obj_class,
    dd_constructor,
    dd_destructor,
    nullptr,
    dd_event,
    LV_DPI_DEF,
    LV_SIZE_CONTENT,
    LV_OBJ_CLASS_EDITABLE_TRUE,
    LV_OBJ_CLASS_GROUP_DEF_TRUE,
    sizeof(lv_dropdown_t),
};

lv_obj_t *lv_dropdown_create(lv_obj_t *parent) { return lv__widget_create(&lv_dropdown_class, parent); }

void lv_dropdown_set_text(lv_obj_t *obj, const char *txt)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd || dd->text == txt) return;
    // The pointer is stored, not copied. null returns to showing the selected option.
    dd->text = txt;
    lv_obj_invalidate(obj);
}

void lv_dropdown_set_options(lv_obj_t *obj, const char *options)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd) return;
    if (!options) options = "";
    size_t n = strlen(options) + 1;
    auto *copy = static_cast<char *>(lv_mem_alloc(n));
    // The string is copied with its terminator. The old options are freed only after the copy
    // succeeds.
    if (!copy) return; // keep the old options rather than show none
    memcpy(copy, options, n);
    free_options(dd);
    dd->options = copy;
    dd->static_txt = 0;
    options_changed(dd);
}

void lv_dropdown_set_options_static(lv_obj_t *obj, const char *options)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd) return;
    free_options(dd);
    // The caller's string is used in place and must outlive its use by this dropdown.
    dd->options = const_cast<char *>(options ? options : "");
    dd->static_txt = 1;
    options_changed(dd);
}

void lv_dropdown_add_option(lv_obj_t *obj, const char *option, uint32_t pos)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd || !option) return;
    const char *old = dd->options ? dd->options : "";
    // Builds a new string. option goes in front of option pos with a newline after it, or after a
    // newline at the end when pos is at or past the count. For example, "A\nB" with "X" at pos 1
    // gives "A\nX\nB", and at pos 5 gives "A\nB\nX".
    bool empty = dd->option_cnt == 0;
    uint32_t at_len;
    size_t at;
    if (empty)
        at = 0;
    else if (pos >= dd->option_cnt)
        at = strlen(old);
    else
        at = (size_t)(option_at(old, pos, &at_len) - old);
    size_t olen = strlen(old), nlen = strlen(option);
    // The extra 2 bytes are one newline and the terminator.
    auto *s = static_cast<char *>(lv_mem_alloc(olen + nlen + 2));
    if (!s) return;
    size_t w = 0;
    memcpy(s, old, at);
    w = at;
    if (!empty && pos >= dd->option_cnt) s[w++] = '\n';
    memcpy(s + w, option, nlen);
    w += nlen;
    if (!empty && pos < dd->option_cnt) s[w++] = '\n';
    memcpy(s + w, old + at, olen - at + 1);
    // The selection is saved because options_changed resets it to 0.
    uint16_t sel = dd->sel_opt_id;
    free_options(dd);
    dd->options = s;
    dd->static_txt = 0;
    options_changed(dd);
    // An option inserted before the selection keeps the same one selected.
    if (!empty && pos <= sel) sel++;
    // Clamped to the new last index, and orig follows.
    dd->sel_opt_id = dd->sel_opt_id_orig = (uint16_t)LV_MIN(sel, dd->option_cnt - 1);
}

void lv_dropdown_clear_options(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd) return;
    free_options(dd);
    dd->options = const_cast<char *>("");
    dd->static_txt = 1;
    options_changed(dd);
    // options_changed counts "" as one option, so the count is set to 0 afterwards to mean none.
    dd->option_cnt = 0;
}

void lv_dropdown_set_selected(lv_obj_t *obj, uint16_t sel_opt)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    // Does nothing with no options. Otherwise the index is clamped to the last option and becomes
    // the original too. No VALUE_CHANGED is sent.
    if (!dd || dd->option_cnt == 0) return;
    dd->sel_opt_id = dd->sel_opt_id_orig = LV_MIN(sel_opt, (uint16_t)(dd->option_cnt - 1));
    if (dd->list) lv_obj_invalidate(dd->list);
    lv_obj_invalidate(obj);
}

void lv_dropdown_set_dir(lv_obj_t *obj, lv_dir_t dir)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    if (lv_dropdown_t *dd = as_dd(obj)) {
        dd->dir = dir;
        lv_obj_invalidate(obj);
    }
}

void lv_dropdown_set_symbol(lv_obj_t *obj, const void *symbol)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    if (lv_dropdown_t *dd = as_dd(obj)) {
        // The pointer is stored as given. null hides the arrow.
        dd->symbol = symbol;
        lv_obj_invalidate(obj);
    }
}

void lv_dropdown_set_selected_highlight(lv_obj_t *obj, bool en)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    if (lv_dropdown_t *dd = as_dd(obj)) {
        dd->selected_highlight = en;
        if (dd->list) lv_obj_invalidate(dd->list);
    }
}

lv_obj_t *lv_dropdown_get_list(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    // May build the list if there is none.
    return dd ? get_list(dd) : nullptr;
}

const char *lv_dropdown_get_text(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    return dd ? dd->text : nullptr;
}

const char *lv_dropdown_get_options(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    const lv_dropdown_t *dd = as_dd(obj);
    return dd && dd->options ? dd->options : "";
}

uint16_t lv_dropdown_get_selected(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    const lv_dropdown_t *dd = as_dd(obj);
    return dd ? dd->sel_opt_id : 0;
}

uint16_t lv_dropdown_get_option_cnt(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    const lv_dropdown_t *dd = as_dd(obj);
    return dd ? dd->option_cnt : 0;
}

void lv_dropdown_get_selected_str(const lv_obj_t *obj, char *buf, uint32_t buf_size)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    // Copies at most buf_size - 1 bytes and always terminates. For example, buf_size 4 and "Option
    // 2" gives "Opt".
    if (!buf || buf_size == 0) return;
    buf[0] = '\0';
    const lv_dropdown_t *dd = as_dd(obj);
    if (!dd || !dd->options || dd->option_cnt == 0) return;
    uint32_t len;
    const char *s = option_at(dd->options, dd->sel_opt_id, &len);
    len = LV_MIN(len, buf_size - 1);
    memcpy(buf, s, len);
    buf[len] = '\0';
}

int32_t lv_dropdown_get_option_index(lv_obj_t *obj, const char *option)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd || !option || !dd->options) return -1;
    size_t want = strlen(option);
    // A match needs equal length and bytes, so "Opt" does not match "Option 1". The first match
    // wins, and -1 means not found.
    for (uint16_t i = 0; i < dd->option_cnt; i++) {
        uint32_t len;
        const char *s = option_at(dd->options, i, &len);
        if (len == want && memcmp(s, option, len) == 0) return i;
    }
    return -1;
}

const char *lv_dropdown_get_symbol(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    return dd ? static_cast<const char *>(dd->symbol) : nullptr;
}

bool lv_dropdown_get_selected_highlight(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    return dd && dd->selected_highlight;
}

lv_dir_t lv_dropdown_get_dir(const lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    const lv_dropdown_t *dd = as_dd(obj);
    return dd ? dd->dir : (lv_dir_t)LV_DIR_BOTTOM;
}

void lv_dropdown_open(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd || !get_list(dd)) return;
    lv_obj_t *list = dd->list;
    // The dropdown may have moved to another screen since.
    if (lv_obj_get_parent(list) != lv_obj_get_screen(obj)) lv_obj_set_parent(list, lv_obj_get_screen(obj));
    // Opening starts with no press highlight.
    dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
    lv_obj_add_state(obj, LV_STATE_CHECKED);
    lv_obj_clear_flag(list, LV_OBJ_FLAG_HIDDEN);
    // Raised above the screen's other children so the list covers them.
    lv_obj_move_foreground(list);
    place_list(dd);
    lv_obj_invalidate(list);
    start_watch(dd);
    // READY is sent after the list is shown, placed and watched.
    lv_event_send(obj, LV_EVENT_READY, nullptr);
}

void lv_dropdown_close(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    if (!dd) return;
    // Read before hiding so CANCEL is sent only when the list was open. stop_watch and the state
    // reset run either way.
    bool was_open = lv_dropdown_is_open(obj);
    stop_watch(dd);
    lv_obj_clear_state(obj, LV_STATE_CHECKED);
    dd->pr_opt_id = LV_DROPDOWN_POS_LAST;
    if (dd->list) lv_obj_add_flag(dd->list, LV_OBJ_FLAG_HIDDEN);
    if (was_open) lv_event_send(obj, LV_EVENT_CANCEL, nullptr);
}

bool lv_dropdown_is_open(lv_obj_t *obj)
{
    LV__ASSERT_OBJ(obj, &lv_dropdown_class);
    lv_dropdown_t *dd = as_dd(obj);
    // Open means a list exists and is not hidden.
    return dd && dd->list && !lv_obj_has_flag(dd->list, LV_OBJ_FLAG_HIDDEN);
}

/*---------------- a text turned about its centre ----------------*/
void lv__draw_text_rotated(lv_draw_ctx_t *ctx, const lv_draw_label_dsc_t *dsc, const lv_area_t *area, const char *txt,
                           int16_t angle)
{
    // An unturned text goes straight to lv_draw_label.
    if (angle == 0) {
        lv_draw_label(ctx, dsc, area, txt, nullptr);
        return;
    }
    // Coverage of the glyphs, unturned, one byte a pixel.
    const lv_font_t *font = dsc->font;
    lv_coord_t w = lv_area_get_width(area), h = lv_area_get_height(area);
    if (!font || w <= 0 || h <= 0) return;
    // One coverage byte per pixel of area, laid out unturned.
    std::vector<uint8_t> cov((size_t)w * h, 0);
    int32_t pen = 0;
    for (uint32_t i = 0; txt[i];) {
        uint32_t letter = _lv_txt_encoded_next(txt, &i);
        uint32_t j = i;
        // The following letter is looked up too, for kerning.
        uint32_t next = txt[j] ? _lv_txt_encoded_next(txt, &j) : 0;
        lv_font_glyph_dsc_t g;
        // Letters with neither a glyph nor a placeholder are skipped and do not advance the pen.
        if (!lv_font_get_glyph_dsc(font, &g, letter, next) && !g.is_placeholder) continue;
        const uint8_t *bmp = g.box_w && g.box_h ? lv__glyph_opa(&g, lv_font_get_glyph_bitmap(g.resolved_font, letter)) : nullptr;
        int32_t gx = pen + g.ofs_x;
        // The glyph's top row within the line box, measured down from the top using the baseline,
        // box height and offset.
        int32_t gy = font->line_height - font->base_line - g.box_h - g.ofs_y;
        for (int32_t y = 0; bmp && y < g.box_h; y++)
            for (int32_t x = 0; x < g.box_w; x++) {
                int32_t cx = gx + x, cy = gy + y;
                // Pixels outside area are dropped. Where glyphs overlap, the stronger coverage is
                // kept.
                if (cx >= 0 && cx < w && cy >= 0 && cy < h)
                    cov[(size_t)cy * w + cx] = LV_MAX(cov[(size_t)cy * w + cx], bmp[(size_t)y * g.box_w + x]);
            }
        pen += g.adv_w + dsc->letter_space;
    }
    // Each target pixel samples the unturned coverage.
    double rad = angle * M_PI / 1800.0, cs = std::cos(rad), sn = std::sin(rad);
    // The box's centre in source pixels.
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    // Radius of the circle the box turns within, so an output square of side 2r + 1 covers any
    // angle. For example, a 30x10 box gives sqrt(1000) / 2 ≈ 15.8, so r is 16 and rows are 33
    // pixels.
    lv_coord_t r = (lv_coord_t)std::ceil(std::sqrt((double)w * w + (double)h * h) / 2.0);
    lv_coord_t ox = (lv_coord_t)(area->x1 + cx), oy = (lv_coord_t)(area->y1 + cy);
    std::vector<lv_opa_t> row((size_t)(2 * r + 1));
    for (lv_coord_t ty = (lv_coord_t)-r; ty <= r; ty++) {
        bool any = false;
        for (lv_coord_t tx = (lv_coord_t)-r; tx <= r; tx++) {
            // Offsets are taken from the true centre, which lies on a half pixel for even sizes.
            double dx = tx - (cx - std::floor(cx)), dy = ty - (cy - std::floor(cy));
            // Inverse turn: each target pixel takes the nearest source pixel that lands on it, so
            // the output has no holes.
            long sx = std::lround(cx + dx * cs + dy * sn), sy = std::lround(cy - dx * sn + dy * cs);
            lv_opa_t v = sx >= 0 && sx < w && sy >= 0 && sy < h ? cov[(size_t)sy * w + sx] : 0;
            row[(size_t)(tx + r)] = v;
            any |= v != 0;
        }
        // Rows with no coverage are not blended.
        if (any)
            lv__blend_span(ctx, (lv_coord_t)(ox - r), (lv_coord_t)(oy + ty), (lv_coord_t)(2 * r + 1), dsc->color, dsc->opa,
                           row.data());
    }
}
