// Position, size, alignment and the layout pass (flex and grid included).
#include <climits>
#include <vector>

#include "lv_private.h"

namespace {
// Border width of the main part. Content area, child origin and content size subtract it once on
// each side.
lv_coord_t border_w(const lv_obj_t *o) { return lv_obj_get_style_border_width(o, LV_PART_MAIN); }

// Resolves a percentage against base, truncating, so 50% of 201 gives 100. Plain pixel values pass
// through unchanged.
lv_coord_t resolve_pct(lv_coord_t v, lv_coord_t base)
{
    return LV_COORD_IS_PCT(v) ? (lv_coord_t)((int32_t)base * LV_COORD_GET_PCT(v) / 100) : v;
}

// Top-left of the area children are placed in, in screen coordinates
// (scrolling included unless the child floats).
void child_origin(const lv_obj_t *parent, const lv_obj_t *child, int32_t *x, int32_t *y)
{
    lv_coord_t bw = border_w(parent);
    *x = parent->coords.x1 + bw + lv_obj_get_style_pad_left(parent, LV_PART_MAIN);
    *y = parent->coords.y1 + bw + lv_obj_get_style_pad_top(parent, LV_PART_MAIN);
    // Scroll is subtracted for a null child and for non-floating children. A floating child
    // therefore stays put while its parent scrolls, and queries with a null child get the scrolled
    // origin.
    if (!child || !lv_obj_has_flag(child, LV_OBJ_FLAG_FLOATING)) {
        *x -= lv_obj_get_scroll_x(parent);
        *y -= lv_obj_get_scroll_y(parent);
    }
}

// Hidden, ignore-layout and floating children are neither sized nor placed by flex or grid, and
// content tracks do not measure them.
bool is_layout_item(const lv_obj_t *c)
{
    return !lv_obj_has_flag_any(c, LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_IGNORE_LAYOUT | LV_OBJ_FLAG_FLOATING);
}

// Gives the width or height obj's styles ask for, in pixels. Size, min and max percentages resolve
// against the parent's content size, which is 0 without a parent. Max is applied before min, so
// min wins when min exceeds max, and the result is never negative. Example: parent content 300,
// width 50%, max 120 and min 140 give 150, then 120, then 140.
lv_coord_t calc_size(lv_obj_t *obj, bool width)
{
    lv_obj_t *p = obj->parent;
    lv_coord_t pbase = p ? (width ? lv_obj_get_content_width(p) : lv_obj_get_content_height(p)) : 0;
    lv_coord_t s = width ? lv_obj_get_style_width(obj, LV_PART_MAIN) : lv_obj_get_style_height(obj, LV_PART_MAIN);
    int32_t v;
    // A content-sized object measures its children and own content through lv__obj_content_size.
    if (s == LV_SIZE_CONTENT)
        v = lv__obj_content_size(obj, width);
    else
        v = resolve_pct(s, pbase);
    lv_coord_t mn = resolve_pct(
        width ? lv_obj_get_style_min_width(obj, LV_PART_MAIN) : lv_obj_get_style_min_height(obj, LV_PART_MAIN), pbase);
    lv_coord_t mx = resolve_pct(
        width ? lv_obj_get_style_max_width(obj, LV_PART_MAIN) : lv_obj_get_style_max_height(obj, LV_PART_MAIN), pbase);
    v = LV_MIN(v, (int32_t)mx);
    v = LV_MAX(v, (int32_t)mn);
    return (lv_coord_t)LV_MAX(v, 0);
}

// Gives obj a new size keeping its top-left corner; tells it and its parent.
// LV_RES_INV when a SIZE_CHANGED handler deleted the object.
lv_res_t set_size_px(lv_obj_t *obj, lv_coord_t w, lv_coord_t h)
{
    // An unchanged size sends no events and invalidates nothing.
    if (lv_obj_get_width(obj) == w && lv_obj_get_height(obj) == h) return LV_RES_OK;
    lv_area_t ori = obj->coords;
    // Invalidating before and after the change redraws both the old and the new area.
    lv_obj_invalidate(obj);
    obj->coords.x2 = (lv_coord_t)(obj->coords.x1 + w - 1);
    obj->coords.y2 = (lv_coord_t)(obj->coords.y1 + h - 1);
    lv_obj_invalidate(obj);
    // The parent is taken before the event, because obj cannot be read once a handler has deleted
    // it. On LV_RES_INV the parent gets no CHILD_CHANGED event.
    lv_obj_t *parent = obj->parent;
    if (lv_event_send(obj, LV_EVENT_SIZE_CHANGED, &ori) != LV_RES_OK) return LV_RES_INV;
    if (parent) lv_event_send(parent, LV_EVENT_CHILD_CHANGED, obj);
    return LV_RES_OK;
}

// A size with w_layout or h_layout set keeps its current value, because a flex grow or grid
// stretch gave it that size. Every other size is recomputed from the styles.
lv_res_t refr_size(lv_obj_t *obj)
{
    if (!obj->parent) return LV_RES_OK; // screens and layers keep the display's size
    lv_coord_t w = obj->w_layout ? lv_obj_get_width(obj) : calc_size(obj, true);
    lv_coord_t h = obj->h_layout ? lv_obj_get_height(obj) : calc_size(obj, false);
    return set_size_px(obj, w, h);
}

// A child deleted by its own SIZE_CHANGED handler ends this layout run; the
// container (if it still lives) is laid out again in the next round.
void layout_interrupted(lv_obj_t *cont)
{
    // The container itself may have been deleted by the same handler, so it is marked only while
    // still valid.
    if (lv_obj_is_valid(cont)) lv_obj_mark_layout_as_dirty(cont);
}

// Places obj at (x, y) of its parent's child area.
void place(lv_obj_t *obj, int32_t x, int32_t y)
{
    // Translation percentages are of obj's own size, not its parent's: translate_x 10% on a
    // 200-wide object shifts it by 20.
    x += resolve_pct(lv_obj_get_style_translate_x(obj, LV_PART_MAIN), lv_obj_get_width(obj));
    y += resolve_pct(lv_obj_get_style_translate_y(obj, LV_PART_MAIN), lv_obj_get_height(obj));
    int32_t ox, oy;
    child_origin(obj->parent, obj, &ox, &oy);
    // dx and dy are the shift from the current screen position. Children are moved by the same
    // amount so they keep their relative places.
    lv_coord_t dx = (lv_coord_t)(ox + x - obj->coords.x1), dy = (lv_coord_t)(oy + y - obj->coords.y1);
    // Without a move there is nothing to redraw.
    if (!dx && !dy) return;
    lv_obj_invalidate(obj);
    lv_area_move(&obj->coords, dx, dy);
    lv_obj_move_children_by(obj, dx, dy, false);
    lv_obj_invalidate(obj);
}

// Each size is halved on its own, as LVGL does: an odd child in an even
// parent sits half a pixel further right or down, not left or up.
int32_t mid(int32_t outer, int32_t inner) { return outer / 2 - inner / 2; }

// Adds the alignment offset to *x and *y, which already hold the style offsets, inside a pw x ph
// box measured from its top-left. Inner alignments keep obj inside the box. OUT_* alignments put
// it beside an edge, e.g. OUT_TOP_* subtracts obj's own height and OUT_RIGHT_* adds the box width.
// DEFAULT and TOP_LEFT add nothing. Example for CENTER: pw 100 and w 30 give 50 - 15 = 35.
void align_offset(lv_align_t align, int32_t pw, int32_t ph, int32_t w, int32_t h, int32_t *x, int32_t *y)
{
    switch (align) {
    case LV_ALIGN_TOP_MID:
        *x += mid(pw, w);
        break;
    case LV_ALIGN_TOP_RIGHT:
        *x += pw - w;
        break;
    case LV_ALIGN_BOTTOM_LEFT:
        *y += ph - h;
        break;
    case LV_ALIGN_BOTTOM_MID:
        *x += mid(pw, w);
        *y += ph - h;
        break;
    case LV_ALIGN_BOTTOM_RIGHT:
        *x += pw - w;
        *y += ph - h;
        break;
    case LV_ALIGN_LEFT_MID:
        *y += mid(ph, h);
        break;
    case LV_ALIGN_RIGHT_MID:
        *x += pw - w;
        *y += mid(ph, h);
        break;
    case LV_ALIGN_CENTER:
        *x += mid(pw, w);
        *y += mid(ph, h);
        break;
    case LV_ALIGN_OUT_TOP_LEFT:
        *y -= h;
        break;
    case LV_ALIGN_OUT_TOP_MID:
        *x += mid(pw, w);
        *y -= h;
        break;
    case LV_ALIGN_OUT_TOP_RIGHT:
        *x += pw - w;
        *y -= h;
        break;
    case LV_ALIGN_OUT_BOTTOM_LEFT:
        *y += ph;
        break;
    case LV_ALIGN_OUT_BOTTOM_MID:
        *x += mid(pw, w);
        *y += ph;
        break;
    case LV_ALIGN_OUT_BOTTOM_RIGHT:
        *x += pw - w;
        *y += ph;
        break;
    case LV_ALIGN_OUT_LEFT_TOP:
        *x -= w;
        break;
    case LV_ALIGN_OUT_LEFT_MID:
        *x -= w;
        *y += mid(ph, h);
        break;
    case LV_ALIGN_OUT_LEFT_BOTTOM:
        *x -= w;
        *y += ph - h;
        break;
    case LV_ALIGN_OUT_RIGHT_TOP:
        *x += pw;
        break;
    case LV_ALIGN_OUT_RIGHT_MID:
        *x += pw;
        *y += mid(ph, h);
        break;
    case LV_ALIGN_OUT_RIGHT_BOTTOM:
        *x += pw;
        *y += ph - h;
        break;
    default:
        break;
    }
}

void refr_pos(lv_obj_t *obj)
{
    lv_obj_t *p = obj->parent;
    // Layout-positioned children are placed by flex_update or grid_update instead, and screens
    // have no parent to align in.
    if (!p || lv_obj_is_layout_positioned(obj)) return;
    // The x, y and align of a child are relative to its parent's content area, so x and y
    // percentages use the content size.
    lv_coord_t pw = lv_obj_get_content_width(p), ph = lv_obj_get_content_height(p);
    int32_t x = resolve_pct(lv_obj_get_style_x(obj, LV_PART_MAIN), pw);
    int32_t y = resolve_pct(lv_obj_get_style_y(obj, LV_PART_MAIN), ph);
    align_offset(lv_obj_get_style_align(obj, LV_PART_MAIN), pw, ph, lv_obj_get_width(obj), lv_obj_get_height(obj), &x, &y);
    place(obj, x, y);
}

/*---------------- flex ----------------*/
struct FlexItem {
    // obj is the item; main is its size along the flow (width in a row) and cross its size across
    // it; grow is its flex-grow weight, 0 for a fixed item.
    lv_obj_t *obj;
    int32_t main, cross;
    uint8_t grow;
};

// overlap: a negative free space (content wider than the box) spreads as
// negative gaps, so the items overlap and the last one still ends at the
// far edge, as LVGL's flex does. Without it the spacing modes keep the gap.
void place_space(lv_flex_align_t place, int32_t free, int32_t n, int32_t *start, int32_t *gap, bool overlap)
{
    // A single item is centred by any of the spacing modes.
    if (n <= 1 && place >= LV_FLEX_ALIGN_SPACE_EVENLY) place = LV_FLEX_ALIGN_CENTER;
    // When overlap is false, a spacing mode with negative free space changes neither start nor
    // gap, so items begin at the start with the plain gap. A single item was already turned into
    // CENTER above, so n - 1 and n are never zero in the divisions below.
    if (place >= LV_FLEX_ALIGN_SPACE_EVENLY && free < 0 && !overlap) return;
    // C division truncates towards zero, for negative space too.
    switch (place) {
    case LV_FLEX_ALIGN_CENTER:
        *start += free / 2;
        break;
    case LV_FLEX_ALIGN_END:
        *start += free;
        break;
    // Example: free 60 with n 2 adds 20 to the gap and 20 to the start, leaving 20 after the last
    // item.
    case LV_FLEX_ALIGN_SPACE_EVENLY:
        *gap += free / (n + 1);
        *start += free / (n + 1);
        break;
    // Example: free 60 with n 3 adds 20 to the gap and 10 to the start, so each end gets half a
    // gap.
    case LV_FLEX_ALIGN_SPACE_AROUND:
        *gap += free / n;
        *start += free / n / 2;
        break;
    // Example: free 60 with n 4 adds 20 to the gap, and the start stays at 0.
    case LV_FLEX_ALIGN_SPACE_BETWEEN:
        *gap += free / (n - 1);
        break;
    default:
        break;
    }
}

// Runs in three passes. The first sizes each layout item from its styles and collects the items in
// flow order, reversed for REVERSE flows. The second splits the items into tracks. The third
// shares each track's free main space among its growing items and then places every item. A child
// deleted by its SIZE_CHANGED handler ends the whole pass through layout_interrupted.
void flex_update(lv_obj_t *cont)
{
    lv_flex_flow_t flow = lv_obj_get_style_flex_flow(cont, LV_PART_MAIN);
    bool row = !(flow & _LV_FLEX_COLUMN), wrap = flow & _LV_FLEX_WRAP, rev = flow & _LV_FLEX_REVERSE;
    lv_flex_align_t main_place = lv_obj_get_style_flex_main_place(cont, LV_PART_MAIN);
    lv_flex_align_t cross_place = lv_obj_get_style_flex_cross_place(cont, LV_PART_MAIN);
    lv_flex_align_t track_place = lv_obj_get_style_flex_track_place(cont, LV_PART_MAIN);
    // Gaps swap with the direction: in a row, pad_column separates items and pad_row separates
    // tracks.
    int32_t gap_main = row ? lv_obj_get_style_pad_column(cont, LV_PART_MAIN) : lv_obj_get_style_pad_row(cont, LV_PART_MAIN);
    int32_t gap_cross = row ? lv_obj_get_style_pad_row(cont, LV_PART_MAIN) : lv_obj_get_style_pad_column(cont, LV_PART_MAIN);
    // A content-sized main axis disables wrapping and leaves no free space for growing or
    // placement.
    bool main_content =
        (row ? lv_obj_get_style_width(cont, LV_PART_MAIN) : lv_obj_get_style_height(cont, LV_PART_MAIN)) == LV_SIZE_CONTENT;
    bool cross_content =
        (row ? lv_obj_get_style_height(cont, LV_PART_MAIN) : lv_obj_get_style_width(cont, LV_PART_MAIN)) == LV_SIZE_CONTENT;
    int32_t max_main = row ? lv_obj_get_content_width(cont) : lv_obj_get_content_height(cont);
    int32_t avail_cross = row ? lv_obj_get_content_height(cont) : lv_obj_get_content_width(cont);

    std::vector<FlexItem> items;
    uint32_t n = lv_obj_get_child_cnt(cont);
    for (uint32_t k = 0; k < n; k++) {
        lv_obj_t *c = lv_obj_get_child(cont, (int32_t)(rev ? n - 1 - k : k));
        if (!is_layout_item(c)) continue;
        uint8_t grow = lv_obj_get_style_flex_grow(c, LV_PART_MAIN);
        // Clearing the layout flags makes later refr_size calls read the styles again; the grow
        // pass sets them anew for growing items.
        c->w_layout = c->h_layout = 0;
        lv_coord_t w = calc_size(c, true), h = calc_size(c, false);
        // A growing item keeps its main size until the grow pass gives it the
        // new one: setting its own size first would change it twice a round
        // and the layout would never settle.
        if (grow) {
            if (row)
                w = lv_obj_get_width(c);
            else
                h = lv_obj_get_height(c);
        }
        if (set_size_px(c, w, h) != LV_RES_OK) return layout_interrupted(cont);
        // Main and cross are read back from the size actually applied.
        FlexItem it{c, row ? lv_obj_get_width(c) : lv_obj_get_height(c), row ? lv_obj_get_height(c) : lv_obj_get_width(c), grow};
        items.push_back(it);
    }
    // Split into tracks.
    struct Track {
        size_t first, last;
        int32_t fixed, grow, cross;
    };
    std::vector<Track> tracks;
    // Each track covers items [first, last). Growing items count as 0 main size, so they never
    // force a break. Breaks happen only after a track's first item, so an item longer than
    // max_main sits alone. Example: max 100, gap 10 and items 40, 40, 30 give 40, then 90; 90 + 10
    // + 30 = 130 exceeds 100, so 30 starts a second track.
    for (size_t i = 0; i < items.size();) {
        Track t{i, i, 0, 0, 0};
        int32_t used = 0;
        size_t j = i;
        for (; j < items.size(); j++) {
            int32_t sz = items[j].grow ? 0 : items[j].main;
            bool brk = j > i && (lv_obj_has_flag(items[j].obj, LV_OBJ_FLAG_FLEX_IN_NEW_TRACK) ||
                                 (wrap && !main_content && used + gap_main + sz > max_main));
            if (brk) break;
            used += (j > i ? gap_main : 0) + sz;
            t.grow += items[j].grow;
            t.cross = LV_MAX(t.cross, items[j].cross);
        }
        t.last = j;
        t.fixed = used;
        tracks.push_back(t);
        i = j;
    }
    // A lone track spans the parent when no track placement is asked for, so
    // that the cross placement alone aligns the items across the parent.
    if (tracks.size() == 1 && !cross_content && track_place == LV_FLEX_ALIGN_START) tracks[0].cross = avail_cross;
    int32_t total_cross = 0;
    // Total cross size is the sum of track cross sizes plus one gap between each pair of tracks.
    for (size_t t = 0; t < tracks.size(); t++) total_cross += tracks[t].cross + (t ? gap_cross : 0);
    int32_t cross_pos = 0, track_gap = gap_cross;
    // With a content-sized cross axis the tracks start at 0 with the plain gap.
    if (!cross_content) place_space(track_place, avail_cross - total_cross, (int32_t)tracks.size(), &cross_pos, &track_gap, true);

    for (Track &t : tracks) {
        // A content-sized main axis gives 0 free space, so growers get 0 before the min and max
        // clamp.
        int32_t free = (main_content ? t.fixed : max_main) - t.fixed;
        int32_t grow_left = t.grow, free_left = free;
        for (size_t i = t.first; i < t.last; i++) {
            FlexItem &it = items[i];
            if (!it.grow) continue;
            // Each grower takes its weight's share of what is still left, so the rounding
            // remainder falls to the last one. Example: free 100 with weights 1, 1, 1 gives 33,
            // then 67 * 1 / 2 = 33, then 34. Negative free space gives negative shares, which the
            // clamp lifts to min or 0.
            int32_t sz = grow_left ? free_left * it.grow / grow_left : 0;
            free_left -= sz;
            grow_left -= it.grow;
            // As in LVGL, a growing item still keeps its min and max size.
            const lv_coord_t mn = resolve_pct(row ? lv_obj_get_style_min_width(it.obj, LV_PART_MAIN)
                                                  : lv_obj_get_style_min_height(it.obj, LV_PART_MAIN),
                                              (lv_coord_t)max_main);
            const lv_coord_t mx = resolve_pct(row ? lv_obj_get_style_max_width(it.obj, LV_PART_MAIN)
                                                  : lv_obj_get_style_max_height(it.obj, LV_PART_MAIN),
                                              (lv_coord_t)max_main);
            it.main = LV_MAX(LV_MIN(LV_MAX(sz, (int32_t)mn), (int32_t)mx), 0);
            // The flag keeps refr_size from restoring the style size that the grow pass just
            // replaced.
            if (row)
                it.obj->w_layout = 1;
            else
                it.obj->h_layout = 1;
            lv_res_t r = row ? set_size_px(it.obj, (lv_coord_t)it.main, lv_obj_get_height(it.obj))
                             : set_size_px(it.obj, lv_obj_get_width(it.obj), (lv_coord_t)it.main);
            if (r != LV_RES_OK) return layout_interrupted(cont);
        }
        int32_t main_pos = 0, gap = gap_main;
        // Main placement applies only to tracks without growers; a track with growers starts at 0
        // with the plain gap.
        if (t.grow == 0) place_space(main_place, free, (int32_t)(t.last - t.first), &main_pos, &gap, true);
        for (size_t i = t.first; i < t.last; i++) {
            FlexItem &it = items[i];
            int32_t cross = cross_pos;
            // Cross placement is relative to the track's cross size, and START leaves the item at
            // the track's start. Because a lone track spans the parent, CENTER then centres the
            // items in the parent.
            if (cross_place == LV_FLEX_ALIGN_CENTER)
                cross += (t.cross - it.cross) / 2;
            else if (cross_place == LV_FLEX_ALIGN_END)
                cross += t.cross - it.cross;
            if (row)
                place(it.obj, main_pos, cross);
            else
                place(it.obj, cross, main_pos);
            main_pos += it.main + gap;
        }
        // The next track starts after this track's cross size and the track gap, which place_space
        // may have widened.
        cross_pos += t.cross + track_gap;
    }
}

/*---------------- grid ----------------*/
struct GridTracks {
    std::vector<int32_t> pos, size;
};

// Computes each column's or row's position and size from a template ending in
// LV_GRID_TEMPLATE_LAST. Fixed tracks keep their value. CONTENT tracks take the largest size of
// the single-span items whose cell starts there. FR tracks share what avail leaves after fixed
// tracks and gaps, by weight. Positions are offsets within the content area.
void grid_tracks(lv_obj_t *cont, const lv_coord_t *dsc, bool cols, int32_t avail, bool content_sized, int32_t gap,
                 lv_grid_align_t place, GridTracks *out)
{
    size_t n = 0;
    while (dsc[n] != LV_GRID_TEMPLATE_LAST) n++;
    out->size.assign(n, 0);
    out->pos.assign(n, 0);
    int32_t fixed = 0, fr = 0;
    for (size_t i = 0; i < n; i++) {
        lv_coord_t d = dsc[i];
        if (_LV_GRID_IS_FR(d)) {
            // The FR weight is the amount above LV_COORD_MAX - 100.
            fr += d - (LV_COORD_MAX - 100);
            continue;
        }
        if (d == LV_GRID_CONTENT) {
            int32_t m = 0;
            for (uint32_t k = 0; k < lv_obj_get_child_cnt(cont); k++) {
                lv_obj_t *c = lv_obj_get_child(cont, (int32_t)k);
                if (!is_layout_item(c)) continue;
                lv_coord_t p = cols ? lv_obj_get_style_grid_cell_column_pos(c, 0) : lv_obj_get_style_grid_cell_row_pos(c, 0);
                lv_coord_t s = cols ? lv_obj_get_style_grid_cell_column_span(c, 0) : lv_obj_get_style_grid_cell_row_span(c, 0);
                // Items spanning more than one track do not size a content track.
                if (p != (lv_coord_t)i || s != 1) continue;
                // calc_size measures width for columns and height for rows.
                m = LV_MAX(m, (int32_t)calc_size(c, cols));
            }
            out->size[i] = m;
        } else {
            out->size[i] = d;
        }
        fixed += out->size[i];
    }
    int32_t gaps = n ? gap * (int32_t)(n - 1) : 0;
    // A content-sized container leaves no free space, so FR tracks get 0. Negative free space is
    // clamped to 0 just below.
    int32_t free = content_sized ? 0 : avail - fixed - gaps;
    int32_t fr_left = fr, free_left = LV_MAX(free, 0);
    for (size_t i = 0; i < n; i++) {
        if (!_LV_GRID_IS_FR(dsc[i])) continue;
        int32_t w = dsc[i] - (LV_COORD_MAX - 100);
        // Uses the same remainder rule as flex grow: free 100 with weights 1 and 2 gives 33, then
        // 67 * 2 / 2 = 67.
        int32_t sz = fr_left ? free_left * w / fr_left : 0;
        free_left -= sz;
        fr_left -= w;
        out->size[i] = sz;
    }
    int32_t total = gaps;
    for (int32_t s : out->size) total += s;
    int32_t start = 0, g = gap;
    // STRETCH, START and unknown values fall to the default and are placed from the start.
    lv_flex_align_t as_flex = LV_FLEX_ALIGN_START;
    switch (place) {
    case LV_GRID_ALIGN_CENTER:
        as_flex = LV_FLEX_ALIGN_CENTER;
        break;
    case LV_GRID_ALIGN_END:
        as_flex = LV_FLEX_ALIGN_END;
        break;
    case LV_GRID_ALIGN_SPACE_EVENLY:
        as_flex = LV_FLEX_ALIGN_SPACE_EVENLY;
        break;
    case LV_GRID_ALIGN_SPACE_AROUND:
        as_flex = LV_FLEX_ALIGN_SPACE_AROUND;
        break;
    case LV_GRID_ALIGN_SPACE_BETWEEN:
        as_flex = LV_FLEX_ALIGN_SPACE_BETWEEN;
        break;
    default:
        break;
    }
    // Overlap is off, so overflowing content keeps the plain gap under spacing modes. Example:
    // avail 100, sizes 20 and 20, gap 0 and SPACE_BETWEEN give free 60, gap 60 and positions 0 and
    // 80.
    if (!content_sized) place_space(as_flex, avail - total, (int32_t)n, &start, &g, false);
    for (size_t i = 0; i < n; i++) {
        out->pos[i] = start;
        start += out->size[i] + g;
    }
}

void grid_update(lv_obj_t *cont)
{
    const lv_coord_t *cdsc = lv_obj_get_style_grid_column_dsc_array(cont, LV_PART_MAIN);
    const lv_coord_t *rdsc = lv_obj_get_style_grid_row_dsc_array(cont, LV_PART_MAIN);
    // Without both templates no child is sized or placed.
    if (!cdsc || !rdsc) return;
    GridTracks cols, rows;
    int32_t gc = lv_obj_get_style_pad_column(cont, 0), gr = lv_obj_get_style_pad_row(cont, 0);
    grid_tracks(cont, cdsc, true, lv_obj_get_content_width(cont), lv_obj_get_style_width(cont, 0) == LV_SIZE_CONTENT, gc,
                lv_obj_get_style_grid_column_align(cont, 0), &cols);
    grid_tracks(cont, rdsc, false, lv_obj_get_content_height(cont), lv_obj_get_style_height(cont, 0) == LV_SIZE_CONTENT, gr,
                lv_obj_get_style_grid_row_align(cont, 0), &rows);
    for (uint32_t k = 0; k < lv_obj_get_child_cnt(cont); k++) {
        lv_obj_t *c = lv_obj_get_child(cont, (int32_t)k);
        if (!is_layout_item(c)) continue;
        int32_t pos[2], sz[2];
        const GridTracks *tr[2] = {&cols, &rows};
        lv_coord_t p[2] = {lv_obj_get_style_grid_cell_column_pos(c, 0), lv_obj_get_style_grid_cell_row_pos(c, 0)};
        lv_coord_t s[2] = {lv_obj_get_style_grid_cell_column_span(c, 0), lv_obj_get_style_grid_cell_row_span(c, 0)};
        lv_grid_align_t al[2] = {lv_obj_get_style_grid_cell_x_align(c, 0), lv_obj_get_style_grid_cell_y_align(c, 0)};
        for (int a = 0; a < 2; a++) {
            size_t cnt = tr[a]->size.size();
            if (cnt == 0) {
                pos[a] = 0;
                sz[a] = 0;
                continue;
            }
            // Out-of-range positions clamp to the last track, and spans clamp to the grid's end.
            // Example: 3 columns with pos 5 and span 2 give first 2 and last min(4, 3) - 1 = 2. A
            // negative pos acts as 0, and a span of 0 acts as 1.
            size_t first = LV_MIN((size_t)LV_MAX(p[a], 0), cnt - 1);
            size_t last = LV_MIN(first + (size_t)LV_MAX(s[a], 1), cnt) - 1;
            pos[a] = tr[a]->pos[first];
            // The cell runs from the start of its first track to the end of its last, so gaps
            // between spanned tracks belong to it.
            sz[a] = tr[a]->pos[last] + tr[a]->size[last] - pos[a];
        }
        // Only STRETCH fills the cell; its flag makes refr_size keep the cell size later.
        c->w_layout = al[0] == LV_GRID_ALIGN_STRETCH;
        c->h_layout = al[1] == LV_GRID_ALIGN_STRETCH;
        lv_coord_t w = c->w_layout ? (lv_coord_t)sz[0] : calc_size(c, true);
        lv_coord_t h = c->h_layout ? (lv_coord_t)sz[1] : calc_size(c, false);
        if (set_size_px(c, w, h) != LV_RES_OK) return layout_interrupted(cont);
        int32_t xy[2] = {pos[0], pos[1]}, own[2] = {w, h};
        for (int a = 0; a < 2; a++) {
            // START and STRETCH leave the item at the cell's top-left. For CENTER, a cell of 100
            // with an item of 31 gives an offset of 34.
            if (al[a] == LV_GRID_ALIGN_CENTER)
                xy[a] += (sz[a] - own[a]) / 2;
            else if (al[a] == LV_GRID_ALIGN_END)
                xy[a] += sz[a] - own[a];
        }
        place(c, xy[0], xy[1]);
    }
}

// Works depth-first: children are updated before the object, so a content-sized object measures
// children that are already current. A marked object then gets its size, its position, its flex or
// grid pass and, if content-sized, a second size pass.
void layout_update_core(lv_obj_t *obj)
{
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) layout_update_core(obj->spec_attr->children[i]);
    if (!obj->layout_inv) return;
    // The mark is cleared before the work, so any mark set during it is seen by the next round.
    obj->layout_inv = 0;
    lv_obj_t *scr = lv_obj_get_screen(obj);
    if (refr_size(obj) != LV_RES_OK) {
        // The object stops here, and the screen mark makes lv_obj_update_layout run another round.
        scr->scr_layout_inv = 1; // the tree changed under this round
        return;
    }
    refr_pos(obj);
    // Without children there is no layout pass, no second size pass and no readjust step.
    if (lv_obj_get_child_cnt(obj) == 0) return;
    uint16_t layout = lv_obj_get_style_layout(obj, LV_PART_MAIN);
    if (layout == LV_LAYOUT_FLEX)
        flex_update(obj);
    else if (layout == LV_LAYOUT_GRID)
        grid_update(obj);
    // Sized to content: the children have only now moved to their places.
    if (layout && (lv_obj_get_style_width(obj, 0) == LV_SIZE_CONTENT || lv_obj_get_style_height(obj, 0) == LV_SIZE_CONTENT)) {
        lv_coord_t w = lv_obj_get_width(obj), h = lv_obj_get_height(obj);
        if (refr_size(obj) != LV_RES_OK) {
            scr->scr_layout_inv = 1;
            return;
        }
        // A changed size may change the parent's content size or flow, so the parent is marked for
        // the next round.
        if ((w != lv_obj_get_width(obj) || h != lv_obj_get_height(obj)) && obj->parent) lv_obj_mark_layout_as_dirty(obj->parent);
    }
    lv__obj_readjust_after_layout(obj);
    // Children sized from this object (percentages, stretch) follow at once,
    // so that deep trees settle in one round.
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++)
        if (obj->spec_attr->children[i]->layout_inv) layout_update_core(obj->spec_attr->children[i]);
}
} // namespace

// Returns the size needed to hold obj's non-hidden, non-floating children or its own self size,
// whichever is larger, each with both paddings, plus twice the border. Start-aligned and
// layout-positioned children count by their far edge from the scrolled child origin. Other
// children count their size plus their absolute style offset. Example: pads 5 + 5, border 2, a
// child ending 80 past the origin and self width 0 give max(90, 10) + 4 = 94.
lv_coord_t lv__obj_content_size(lv_obj_t *obj, bool width)
{
    lv_coord_t bw = border_w(obj);
    lv_coord_t p1 = width ? lv_obj_get_style_pad_left(obj, 0) : lv_obj_get_style_pad_top(obj, 0);
    lv_coord_t p2 = width ? lv_obj_get_style_pad_right(obj, 0) : lv_obj_get_style_pad_bottom(obj, 0);
    int32_t self = (width ? lv_obj_get_self_width(obj) : lv_obj_get_self_height(obj)) + p1 + p2;
    // INT32_MIN marks that no child counted, and then only the self size is used.
    int32_t child = INT32_MIN;
    int32_t ox, oy;
    child_origin(obj, nullptr, &ox, &oy);
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        if (lv_obj_has_flag_any(c, LV_OBJ_FLAG_HIDDEN | LV_OBJ_FLAG_FLOATING)) continue;
        lv_align_t al = lv_obj_get_style_align(c, 0);
        bool start_aligned =
            width ? (al == LV_ALIGN_DEFAULT || al == LV_ALIGN_TOP_LEFT || al == LV_ALIGN_LEFT_MID || al == LV_ALIGN_BOTTOM_LEFT)
                  : (al == LV_ALIGN_DEFAULT || al == LV_ALIGN_TOP_LEFT || al == LV_ALIGN_TOP_MID || al == LV_ALIGN_TOP_RIGHT);
        int32_t ext;
        if (start_aligned || lv_obj_is_layout_positioned(c))
            ext = width ? c->coords.x2 - ox + 1 : c->coords.y2 - oy + 1;
        else
            ext = (width ? lv_obj_get_width(c) : lv_obj_get_height(c)) +
                  LV_ABS(width ? lv_obj_get_style_x(c, 0) : lv_obj_get_style_y(c, 0));
        child = LV_MAX(child, ext);
    }
    if (child != INT32_MIN) child += p1 + p2;
    return (lv_coord_t)(LV_MAX(child, self) + 2 * bw);
}

// Marks obj and its screen; a null obj is ignored. lv_obj_update_layout checks only the screen
// mark.
void lv_obj_mark_layout_as_dirty(lv_obj_t *obj)
{
    if (!obj) return;
    obj->layout_inv = 1;
    lv_obj_get_screen(obj)->scr_layout_inv = 1;
}

// Lays out obj's whole screen, not only obj, in rounds until no mark remains or 32 rounds have
// run. A tree still changing after 32 rounds is left until the next call.
void lv_obj_update_layout(const lv_obj_t *obj)
{
    lv_obj_t *scr = lv_obj_get_screen(obj);
    // Size changes ripple up and down; a few rounds settle any real tree.
    for (int round = 0; round < 32 && scr->scr_layout_inv; round++) {
        // The mark is cleared before the round, so marks made during it start another round.
        scr->scr_layout_inv = 0;
        layout_update_core(scr);
    }
}

void lv__obj_layout_run(lv_obj_t *scr)
{
    if (scr) lv_obj_update_layout(scr);
}

void lv__obj_style_changed(lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop)
{
    // Layout-relevant properties on the main part or on any part mark both obj and its parent,
    // whose content size or flow may depend on obj. Ext draw properties refresh the ext draw size
    // for any part.
    bool main = part == LV_PART_MAIN || part == LV_PART_ANY;
    if (main && lv__style_prop_affects_layout(prop)) {
        lv_obj_mark_layout_as_dirty(obj);
        if (obj->parent) lv_obj_mark_layout_as_dirty(obj->parent);
    }
    if (lv__style_prop_affects_ext_draw(prop)) lv_obj_refresh_ext_draw_size(obj);
    lv_event_send(obj, LV_EVENT_STYLE_CHANGED, nullptr);
}

void lv_obj_set_pos(lv_obj_t *obj, lv_coord_t x, lv_coord_t y)
{
    lv_obj_set_x(obj, x);
    lv_obj_set_y(obj, y);
}
// Position and size setters only store styles; coords change when the layout runs.
void lv_obj_set_x(lv_obj_t *obj, lv_coord_t x) { lv_obj_set_style_x(obj, x, 0); }
void lv_obj_set_y(lv_obj_t *obj, lv_coord_t y) { lv_obj_set_style_y(obj, y, 0); }
void lv_obj_set_size(lv_obj_t *obj, lv_coord_t w, lv_coord_t h)
{
    lv_obj_set_width(obj, w);
    lv_obj_set_height(obj, h);
}
void lv_obj_set_width(lv_obj_t *obj, lv_coord_t w) { lv_obj_set_style_width(obj, w, 0); }
void lv_obj_set_height(lv_obj_t *obj, lv_coord_t h) { lv_obj_set_style_height(obj, h, 0); }
// Converts a content width to the full width by adding both paddings and twice the border: 100 +
// 10 + 10 + 2 * 2 = 124.
void lv_obj_set_content_width(lv_obj_t *obj, lv_coord_t w)
{
    lv_obj_set_width(
        obj, (lv_coord_t)(w + lv_obj_get_style_pad_left(obj, 0) + lv_obj_get_style_pad_right(obj, 0) + 2 * border_w(obj)));
}
void lv_obj_set_content_height(lv_obj_t *obj, lv_coord_t h)
{
    lv_obj_set_height(
        obj, (lv_coord_t)(h + lv_obj_get_style_pad_top(obj, 0) + lv_obj_get_style_pad_bottom(obj, 0) + 2 * border_w(obj)));
}
void lv_obj_set_layout(lv_obj_t *obj, uint32_t layout) { lv_obj_set_style_layout(obj, (uint16_t)layout, 0); }
void lv_obj_set_align(lv_obj_t *obj, lv_align_t align) { lv_obj_set_style_align(obj, align, 0); }

// Alignment and offsets are stored as styles, and refr_pos applies them through align_offset.
void lv_obj_align(lv_obj_t *obj, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs)
{
    lv_obj_set_style_align(obj, align, 0);
    lv_obj_set_pos(obj, x_ofs, y_ofs);
}

// Computes obj's place next to base once, after both layouts are current, and stores it as
// TOP_LEFT x and y. Later moves of base therefore do not carry obj along. A null base means the
// parent, and an obj without a parent is left alone.
void lv_obj_align_to(lv_obj_t *obj, const lv_obj_t *base, lv_align_t align, lv_coord_t x_ofs, lv_coord_t y_ofs)
{
    if (!obj->parent) return;
    if (!base) base = obj->parent;
    lv_obj_update_layout(obj);
    lv_obj_update_layout(base);
    int32_t ox, oy;
    child_origin(obj->parent, obj, &ox, &oy);
    // Expresses base's top-left in the frame of obj's parent's child area, so align_offset can use
    // base's size as the box.
    int32_t x = base->coords.x1 - ox, y = base->coords.y1 - oy;
    align_offset(align, lv_obj_get_width(base), lv_obj_get_height(base), lv_obj_get_width(obj), lv_obj_get_height(obj), &x, &y);
    lv_obj_set_style_align(obj, LV_ALIGN_TOP_LEFT, 0);
    lv_obj_set_pos(obj, (lv_coord_t)(x + x_ofs), (lv_coord_t)(y + y_ofs));
}

// True only for a layout item whose parent uses a layout; refr_pos then ignores its x, y and
// align.
bool lv_obj_is_layout_positioned(const lv_obj_t *obj)
{
    if (!obj->parent || !is_layout_item(obj)) return false;
    return lv_obj_get_style_layout(obj->parent, LV_PART_MAIN) != LV_LAYOUT_NONE;
}

void lv_obj_get_coords(const lv_obj_t *obj, lv_area_t *coords) { *coords = obj->coords; }

lv_coord_t lv_obj_get_x(const lv_obj_t *obj)
{
    // A screen reports its screen coordinate. Otherwise x is relative to the parent's scrolled
    // child origin, floating children included.
    if (!obj->parent) return obj->coords.x1;
    int32_t ox, oy;
    child_origin(obj->parent, nullptr, &ox, &oy);
    return (lv_coord_t)(obj->coords.x1 - ox);
}
lv_coord_t lv_obj_get_y(const lv_obj_t *obj)
{
    if (!obj->parent) return obj->coords.y1;
    int32_t ox, oy;
    child_origin(obj->parent, nullptr, &ox, &oy);
    return (lv_coord_t)(obj->coords.y1 - oy);
}
// The coords are inclusive, so x plus width is one past the last column.
lv_coord_t lv_obj_get_x2(const lv_obj_t *obj) { return (lv_coord_t)(lv_obj_get_x(obj) + lv_obj_get_width(obj)); }
lv_coord_t lv_obj_get_y2(const lv_obj_t *obj) { return (lv_coord_t)(lv_obj_get_y(obj) + lv_obj_get_height(obj)); }
// Returns the style offset, not the computed position.
lv_coord_t lv_obj_get_x_aligned(const lv_obj_t *obj) { return lv_obj_get_style_x(obj, 0); }
lv_coord_t lv_obj_get_y_aligned(const lv_obj_t *obj) { return lv_obj_get_style_y(obj, 0); }
lv_coord_t lv_obj_get_width(const lv_obj_t *obj) { return lv_area_get_width(&obj->coords); }
lv_coord_t lv_obj_get_height(const lv_obj_t *obj) { return lv_area_get_height(&obj->coords); }

// The result goes negative when paddings and border exceed the width.
lv_coord_t lv_obj_get_content_width(const lv_obj_t *obj)
{
    return (lv_coord_t)(lv_obj_get_width(obj) - lv_obj_get_style_pad_left(obj, 0) - lv_obj_get_style_pad_right(obj, 0) -
                        2 * border_w(obj));
}
lv_coord_t lv_obj_get_content_height(const lv_obj_t *obj)
{
    return (lv_coord_t)(lv_obj_get_height(obj) - lv_obj_get_style_pad_top(obj, 0) - lv_obj_get_style_pad_bottom(obj, 0) -
                        2 * border_w(obj));
}
void lv_obj_get_content_coords(const lv_obj_t *obj, lv_area_t *a)
{
    lv_coord_t bw = border_w(obj);
    a->x1 = (lv_coord_t)(obj->coords.x1 + bw + lv_obj_get_style_pad_left(obj, 0));
    a->y1 = (lv_coord_t)(obj->coords.y1 + bw + lv_obj_get_style_pad_top(obj, 0));
    a->x2 = (lv_coord_t)(obj->coords.x2 - bw - lv_obj_get_style_pad_right(obj, 0));
    a->y2 = (lv_coord_t)(obj->coords.y2 - bw - lv_obj_get_style_pad_bottom(obj, 0));
}

lv_coord_t lv_obj_get_self_width(const lv_obj_t *obj)
{
    // Starts from a zeroed point and returns whatever GET_SELF_SIZE handlers write into it, or 0
    // without a handler.
    lv_point_t p = {0, 0};
    lv_event_send(const_cast<lv_obj_t *>(obj), LV_EVENT_GET_SELF_SIZE, &p);
    return p.x;
}
lv_coord_t lv_obj_get_self_height(const lv_obj_t *obj)
{
    lv_point_t p = {0, 0};
    lv_event_send(const_cast<lv_obj_t *>(obj), LV_EVENT_GET_SELF_SIZE, &p);
    return p.y;
}

bool lv_obj_refresh_self_size(lv_obj_t *obj)
{
    // Only a content-sized object needs relayout when its own content changes; the return tells
    // whether it was marked.
    if (lv_obj_get_style_width(obj, 0) != LV_SIZE_CONTENT && lv_obj_get_style_height(obj, 0) != LV_SIZE_CONTENT) return false;
    lv_obj_mark_layout_as_dirty(obj);
    return true;
}

void lv_obj_refr_pos(lv_obj_t *obj) { refr_pos(obj); }

void lv_obj_move_to(lv_obj_t *obj, lv_coord_t x, lv_coord_t y)
{
    // Places obj at (x, y) of the parent's child area plus translation, without touching styles,
    // so a later refr_pos from the styles overrides it.
    if (obj->parent) place(obj, x, y);
}

// Moves every descendant's coords, with no invalidation. ignore_floating applies only to direct
// children, and deeper levels always move.
void lv_obj_move_children_by(lv_obj_t *obj, lv_coord_t dx, lv_coord_t dy, bool ignore_floating)
{
    for (uint32_t i = 0; i < lv_obj_get_child_cnt(obj); i++) {
        lv_obj_t *c = obj->spec_attr->children[i];
        if (ignore_floating && lv_obj_has_flag(c, LV_OBJ_FLAG_FLOATING)) continue;
        lv_area_move(&c->coords, dx, dy);
        lv_obj_move_children_by(c, dx, dy, false);
    }
}

/*---------------- visibility, invalidation, hit areas ----------------*/
bool lv_obj_area_is_visible(const lv_obj_t *obj, lv_area_t *area)
{
    // Clips *area in place, first to the object's coords widened by its ext draw size, then to
    // each ancestor's coords. Ancestors with OVERFLOW_VISIBLE do not clip. Returns false as soon
    // as an object is hidden or the area becomes empty, and *area may be partly clipped by then.
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_HIDDEN)) return false;
    lv_area_t ext = obj->coords;
    lv_coord_t e = _lv_obj_get_ext_draw_size(obj);
    ext.x1 -= e;
    ext.y1 -= e;
    ext.x2 += e;
    ext.y2 += e;
    if (!_lv_area_intersect(area, area, &ext)) return false;
    for (const lv_obj_t *p = obj->parent; p; p = p->parent) {
        if (lv_obj_has_flag(p, LV_OBJ_FLAG_HIDDEN)) return false;
        // A hidden ancestor fails even when its overflow is visible, because that check comes
        // first.
        if (lv_obj_has_flag(p, LV_OBJ_FLAG_OVERFLOW_VISIBLE)) continue;
        lv_area_t pa = p->coords;
        lv_coord_t pe = _lv_obj_get_ext_draw_size(p);
        (void)pe;
        if (!_lv_area_intersect(area, area, &pa)) return false;
    }
    return true;
}

bool lv_obj_is_visible(const lv_obj_t *obj)
{
    // Tests the whole drawn area, ext draw size included.
    lv_area_t a = obj->coords;
    lv_coord_t e = _lv_obj_get_ext_draw_size(obj);
    a.x1 -= e;
    a.y1 -= e;
    a.x2 += e;
    a.y2 += e;
    return lv_obj_area_is_visible(obj, &a);
}

void lv_obj_invalidate_area(const lv_obj_t *obj, const lv_area_t *area)
{
    lv_disp_t *disp = lv_obj_get_disp(obj);
    if (!disp) return;
    lv_obj_t *scr = lv_obj_get_screen(obj);
    // Only objects on the display's active screen, top layer or system layer mark areas. The copy
    // keeps the caller's area from being clipped.
    if (scr != disp->act_scr && scr != disp->top_layer && scr != disp->sys_layer) return;
    lv_area_t a = *area;
    if (lv_obj_area_is_visible(obj, &a)) _lv_inv_area(disp, &a);
}

void lv_obj_invalidate(const lv_obj_t *obj)
{
    // Skips a null object and coords with x2 before x1.
    if (!obj || obj->coords.x2 < obj->coords.x1) return;
    lv_area_t a = obj->coords;
    lv_coord_t e = _lv_obj_get_ext_draw_size(obj);
    a.x1 -= e;
    a.y1 -= e;
    a.x2 += e;
    a.y2 += e;
    lv_obj_invalidate_area(obj, &a);
}

void lv_obj_set_ext_click_area(lv_obj_t *obj, lv_coord_t size)
{
    // The extra click pad lives in spec_attr, which is allocated on demand.
    lv_obj_allocate_spec_attr(obj);
    obj->spec_attr->ext_click_pad = size;
}

void lv_obj_get_click_area(const lv_obj_t *obj, lv_area_t *area)
{
    *area = obj->coords;
    // The click area is coords widened by the pad on each side, or just coords without spec_attr.
    lv_coord_t e = obj->spec_attr ? obj->spec_attr->ext_click_pad : 0;
    area->x1 -= e;
    area->y1 -= e;
    area->x2 += e;
    area->y2 += e;
}

bool lv_obj_hit_test(lv_obj_t *obj, const lv_point_t *point)
{
    lv_area_t a;
    lv_obj_get_click_area(obj, &a);
    // A point outside the click area is rejected before the ADV_HITTEST event, so a handler can
    // only narrow the result; info.res starts true.
    if (!_lv_area_is_point_on(&a, point, 0)) return false;
    if (lv_obj_has_flag(obj, LV_OBJ_FLAG_ADV_HITTEST)) {
        lv_hit_test_info_t info{const_cast<lv_point_t *>(point), true};
        lv_event_send(obj, LV_EVENT_HIT_TEST, &info);
        return info.res;
    }
    return true;
}

void lv_obj_refresh_ext_draw_size(lv_obj_t *obj)
{
    // Asks the object for its extension through REFR_EXT_DRAW_SIZE, starting from 0. An unchanged
    // value does nothing. Otherwise the old extended area is redrawn, the value is stored, and the
    // new area is redrawn. spec_attr is allocated only for a nonzero value or when it already
    // exists; zero reads the same either way.
    lv_coord_t s = 0;
    lv_event_send(obj, LV_EVENT_REFR_EXT_DRAW_SIZE, &s);
    if (s == _lv_obj_get_ext_draw_size(obj)) return;
    lv_obj_invalidate(obj);
    if (s || obj->spec_attr) {
        lv_obj_allocate_spec_attr(obj);
        obj->spec_attr->ext_draw_size = s;
    }
    lv_obj_invalidate(obj);
}

// An object without spec_attr draws no extension.
lv_coord_t _lv_obj_get_ext_draw_size(const lv_obj_t *obj) { return obj->spec_attr ? obj->spec_attr->ext_draw_size : 0; }

/*---------------- flex and grid setters ----------------*/
void lv_obj_set_flex_flow(lv_obj_t *obj, lv_flex_flow_t flow)
{
    // Setting a flow also switches the layout to flex.
    lv_obj_set_style_flex_flow(obj, flow, 0);
    lv_obj_set_style_layout(obj, LV_LAYOUT_FLEX, 0);
}
void lv_obj_set_flex_align(lv_obj_t *obj, lv_flex_align_t m, lv_flex_align_t c, lv_flex_align_t t)
{
    lv_obj_set_style_flex_main_place(obj, m, 0);
    lv_obj_set_style_flex_cross_place(obj, c, 0);
    lv_obj_set_style_flex_track_place(obj, t, 0);
}
void lv_obj_set_flex_grow(lv_obj_t *obj, uint8_t grow)
{
    lv_obj_set_style_flex_grow(obj, grow, 0);
    // The parent is marked because grow changes how the parent shares its space.
    if (obj->parent) lv_obj_mark_layout_as_dirty(obj->parent);
}
void lv_style_set_flex_align_all(lv_style_t *s, lv_flex_align_t m, lv_flex_align_t c, lv_flex_align_t t)
{
    lv_style_set_flex_main_place(s, m);
    lv_style_set_flex_cross_place(s, c);
    lv_style_set_flex_track_place(s, t);
}
// Both arrays must end with LV_GRID_TEMPLATE_LAST, which grid_tracks scans for, and grid_update
// needs both.
void lv_obj_set_grid_dsc_array(lv_obj_t *obj, const lv_coord_t col_dsc[], const lv_coord_t row_dsc[])
{
    lv_obj_set_style_grid_column_dsc_array(obj, col_dsc, 0);
    lv_obj_set_style_grid_row_dsc_array(obj, row_dsc, 0);
    lv_obj_set_style_layout(obj, LV_LAYOUT_GRID, 0);
    lv_obj_mark_layout_as_dirty(obj); // the arrays' contents may have changed in place
}
void lv_obj_set_grid_align(lv_obj_t *obj, lv_grid_align_t column_align, lv_grid_align_t row_align)
{
    lv_obj_set_style_grid_column_align(obj, column_align, 0);
    lv_obj_set_style_grid_row_align(obj, row_align, 0);
}
void lv_obj_set_grid_cell(lv_obj_t *obj, lv_grid_align_t x_align, uint8_t col_pos, uint8_t col_span, lv_grid_align_t y_align,
                          uint8_t row_pos, uint8_t row_span)
{
    // Positions and spans are stored as given; grid_update clamps them to the grid, and the parent
    // is marked to apply them.
    lv_obj_set_style_grid_cell_column_pos(obj, col_pos, 0);
    lv_obj_set_style_grid_cell_row_pos(obj, row_pos, 0);
    lv_obj_set_style_grid_cell_x_align(obj, x_align, 0);
    lv_obj_set_style_grid_cell_column_span(obj, col_span, 0);
    lv_obj_set_style_grid_cell_row_span(obj, row_span, 0);
    lv_obj_set_style_grid_cell_y_align(obj, y_align, 0);
    if (obj->parent) lv_obj_mark_layout_as_dirty(obj->parent);
}
