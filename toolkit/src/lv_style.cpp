// Style records, local styles and the cascade: which value an object's part
// shows for a property in its current state.
#include "lv_private.h"

namespace {
enum : uint8_t { I = 1, L = 2, E = 4 };
struct PropInfo {
    lv_style_value_t def;
    uint8_t flags;
};
lv_style_value_t make_num(int32_t v) { return _lv_style_num(v); }
lv_style_value_t make_color(uint16_t raw)
{
    lv_color_t c;
    c.full = raw;
    return _lv_style_col(c);
}
lv_style_value_t make_ptr(const void *p) { return _lv_style_ptr(p); }
// The kind column of each table row picks the maker: MAKE_NUM, MAKE_COLOR or MAKE_PTR.
#define MAKE_NUM(D) make_num((int32_t)(D))
#define MAKE_COLOR(D) make_color((uint16_t)(D))
#define MAKE_PTR(D) make_ptr(D)
#define PROP_INFO_ROW(n, N, T, K, D, F) {MAKE_##K(D), (uint8_t)(F)},
// info() indexes this array by property id. The first row, for property 0, is a zero default with
// no flags, so the table's rows must follow it in id order.
const PropInfo prop_info[_LV_STYLE_NUM_BUILT_IN_PROPS] = {{make_num(0), 0}, LV_STYLE_PROP_TABLE(PROP_INFO_ROW)};
#undef PROP_INFO_ROW

// Ids at or above the built-in count get no info. Such properties are not inherited, affect
// nothing, and default to 0.
const PropInfo *info(lv_style_prop_t p) { return p < _LV_STYLE_NUM_BUILT_IN_PROPS ? &prop_info[p] : nullptr; }
bool style_refresh_enabled = true;
} // namespace

bool lv__style_prop_is_inherited(lv_style_prop_t p) { return info(p) && (info(p)->flags & I); }
// LV_STYLE_PROP_ANY counts as affecting layout, and likewise the extra draw size.
bool lv__style_prop_affects_layout(lv_style_prop_t p) { return p == LV_STYLE_PROP_ANY || (info(p) && (info(p)->flags & L)); }
bool lv__style_prop_affects_ext_draw(lv_style_prop_t p) { return p == LV_STYLE_PROP_ANY || (info(p) && (info(p)->flags & E)); }

lv_style_value_t lv_style_prop_get_default(lv_style_prop_t prop)
{
    const PropInfo *i = info(prop);
    return i ? i->def : make_num(0);
}

void lv_style_init(lv_style_t *style) { memset(style, 0, sizeof(*style)); }

void lv_style_reset(lv_style_t *style)
{
    lv_mem_free(style->entries);
    lv_style_init(style);
}

namespace {
// has is a 64-bit quick filter. Ids with the same low six bits share a bit, for example 5 and 69,
// so a set bit only means the property may be present. lv_style_remove_prop never clears it.
inline uint64_t prop_bit(lv_style_prop_t prop) { return 1ull << (prop & 63); }
} // namespace

// An existing entry is overwritten in place. A new property is appended, and the array grows to 4,
// 8, 16 and so on.
void lv_style_set_prop(lv_style_t *style, lv_style_prop_t prop, lv_style_value_t value)
{
    style->has |= prop_bit(prop);
    for (uint16_t i = 0; i < style->cnt; i++) {
        if (style->entries[i].prop == prop) {
            style->entries[i].value = value;
            return;
        }
    }
    if (style->cnt == style->cap) {
        uint16_t cap = style->cap ? (uint16_t)(style->cap * 2) : 4;
        auto *e = (lv_style_entry_t *)lv_mem_realloc(style->entries, cap * sizeof(lv_style_entry_t));
        // If the reallocation fails, the entries are left as they were and the value is not
        // stored.
        if (!e) return;
        style->entries = e;
        style->cap = cap;
    }
    style->entries[style->cnt++] = {prop, value};
}

lv_res_t lv_style_get_prop(const lv_style_t *style, lv_style_prop_t prop, lv_style_value_t *value)
{
    // Clear bit: no entry can match, so the scan is skipped.
    if (!(style->has & prop_bit(prop))) return LV_RES_INV;
    for (uint16_t i = 0; i < style->cnt; i++) {
        if (style->entries[i].prop == prop) {
            *value = style->entries[i].value;
            return LV_RES_OK;
        }
    }
    return LV_RES_INV;
}

bool lv_style_remove_prop(lv_style_t *style, lv_style_prop_t prop)
{
    for (uint16_t i = 0; i < style->cnt; i++) {
        if (style->entries[i].prop == prop) {
            // The last entry moves into the hole, so entry order is not kept.
            style->entries[i] = style->entries[--style->cnt];
            return true;
        }
    }
    return false;
}

bool lv_style_is_empty(const lv_style_t *style) { return style->cnt == 0; }

void lv_style_set_size(lv_style_t *s, lv_coord_t v)
{
    lv_style_set_width(s, v);
    lv_style_set_height(s, v);
}
void lv_style_set_pad_hor(lv_style_t *s, lv_coord_t v)
{
    lv_style_set_pad_left(s, v);
    lv_style_set_pad_right(s, v);
}
void lv_style_set_pad_ver(lv_style_t *s, lv_coord_t v)
{
    lv_style_set_pad_top(s, v);
    lv_style_set_pad_bottom(s, v);
}
void lv_style_set_pad_all(lv_style_t *s, lv_coord_t v)
{
    lv_style_set_pad_hor(s, v);
    lv_style_set_pad_ver(s, v);
}
void lv_style_set_pad_gap(lv_style_t *s, lv_coord_t v)
{
    lv_style_set_pad_row(s, v);
    lv_style_set_pad_column(s, v);
}

void lv_obj_set_style_size(lv_obj_t *o, lv_coord_t v, lv_style_selector_t s)
{
    lv_obj_set_style_width(o, v, s);
    lv_obj_set_style_height(o, v, s);
}
void lv_obj_set_style_pad_hor(lv_obj_t *o, lv_coord_t v, lv_style_selector_t s)
{
    lv_obj_set_style_pad_left(o, v, s);
    lv_obj_set_style_pad_right(o, v, s);
}
void lv_obj_set_style_pad_ver(lv_obj_t *o, lv_coord_t v, lv_style_selector_t s)
{
    lv_obj_set_style_pad_top(o, v, s);
    lv_obj_set_style_pad_bottom(o, v, s);
}
void lv_obj_set_style_pad_all(lv_obj_t *o, lv_coord_t v, lv_style_selector_t s)
{
    lv_obj_set_style_pad_hor(o, v, s);
    lv_obj_set_style_pad_ver(o, v, s);
}
void lv_obj_set_style_pad_gap(lv_obj_t *o, lv_coord_t v, lv_style_selector_t s)
{
    lv_obj_set_style_pad_row(o, v, s);
    lv_obj_set_style_pad_column(o, v, s);
}

/*---------------- styles of objects ----------------*/
// obj->styles: local styles first, then added styles newest first. The first
// match with the highest state wins, so at equal state local beats added and
// later-added beats earlier.

void lv__obj_free_styles(lv_obj_t *obj)
{
    // Only local styles belong to the object, so only they are reset and deleted. Added styles
    // stay with whoever added them.
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        if (obj->styles[i].is_local) {
            lv_style_reset(obj->styles[i].style);
            delete obj->styles[i].style;
        }
    }
    lv_mem_free(obj->styles);
    obj->styles = nullptr;
    obj->style_cnt = 0;
}

namespace {
void insert_style(lv_obj_t *obj, uint32_t at, lv_style_t *style, lv_style_selector_t selector, bool local)
{
    // The list stops at 63 entries; further styles are ignored without notice.
    if (obj->style_cnt >= 63) return;
    auto *s = (_lv_obj_style_t *)lv_mem_realloc(obj->styles, (obj->style_cnt + 1) * sizeof(_lv_obj_style_t));
    if (!s) return;
    obj->styles = s;
    // The entries from at onward move up one slot to make room at index at.
    memmove(&s[at + 1], &s[at], (obj->style_cnt - at) * sizeof(_lv_obj_style_t));
    s[at].style = style;
    // Only the low 24 bits of the selector are stored, and local_style compares against the same
    // bits.
    s[at].selector = selector & 0xFFFFFF;
    s[at].is_local = local;
    s[at].is_trans = 0;
    obj->style_cnt++;
}

// A local style matches only on the exact selector. A new one goes in at index 0, ahead of every
// other entry.
lv_style_t *local_style(lv_obj_t *obj, lv_style_selector_t selector, bool create)
{
    for (uint32_t i = 0; i < obj->style_cnt; i++)
        if (obj->styles[i].is_local && obj->styles[i].selector == (selector & 0xFFFFFF)) return obj->styles[i].style;
    if (!create) return nullptr;
    auto *st = new lv_style_t;
    lv_style_init(st);
    insert_style(obj, 0, st, selector, true);
    return st;
}

// Looks the property up on one object for one part; false when no style sets it.
bool find_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop, lv_style_value_t *out)
{
    // A style applies only if every state bit it needs is set on the object. Among those that
    // apply, the highest state value wins. A style with state 0 can match because best starts at
    // -1. The strict comparison keeps the earlier entry at equal state. For example, with a plain
    // style and a PRESSED style that both set the property, a pressed object shows the PRESSED
    // value, while a released one skips that style.
    int32_t best = -1;
    for (uint32_t i = 0; i < obj->style_cnt; i++) {
        const _lv_obj_style_t *s = &obj->styles[i];
        if (lv_obj_style_get_selector_part(s->selector) != part) continue;
        lv_state_t st = lv_obj_style_get_selector_state(s->selector);
        if (st & ~obj->state) continue;
        if ((int32_t)st <= best) continue;
        lv_style_value_t v;
        if (lv_style_get_prop(s->style, prop, &v) == LV_RES_OK) {
            best = st;
            *out = v;
        }
    }
    return best >= 0;
}
} // namespace

void lv_obj_add_style(lv_obj_t *obj, lv_style_t *style, lv_style_selector_t selector)
{
    // The new style goes after the local and transition entries and before earlier added styles,
    // so it is found first among the added ones.
    uint32_t at = 0;
    while (at < obj->style_cnt && (obj->styles[at].is_local || obj->styles[at].is_trans)) at++;
    insert_style(obj, at, style, selector, false);
    lv_obj_refresh_style(obj, lv_obj_style_get_selector_part(selector), LV_STYLE_PROP_ANY);
}

void lv_obj_remove_style(lv_obj_t *obj, lv_style_t *style, lv_style_selector_t selector)
{
    lv_state_t state = lv_obj_style_get_selector_state(selector);
    lv_part_t part = lv_obj_style_get_selector_part(selector);
    bool removed = false;
    // After a removal i stays put, because the next entry has moved into slot i.
    for (uint32_t i = 0; i < obj->style_cnt;) {
        _lv_obj_style_t *s = &obj->styles[i];
        // LV_STATE_ANY, LV_PART_ANY and a null style each match everything in their own field.
        bool match = (state == LV_STATE_ANY || lv_obj_style_get_selector_state(s->selector) == state) &&
                     (part == LV_PART_ANY || lv_obj_style_get_selector_part(s->selector) == part) &&
                     (style == nullptr || s->style == style);
        if (!match) {
            i++;
            continue;
        }
        if (s->is_local) {
            lv_style_reset(s->style);
            delete s->style;
        }
        memmove(s, s + 1, (obj->style_cnt - i - 1) * sizeof(_lv_obj_style_t));
        obj->style_cnt--;
        removed = true;
    }
    // The refresh uses the selector's part, which may be LV_PART_ANY.
    if (removed) lv_obj_refresh_style(obj, part, LV_STYLE_PROP_ANY);
}

void lv_obj_set_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t value, lv_style_selector_t selector)
{
    lv_style_t *st = local_style(obj, selector, true);
    lv_style_value_t old;
    // The stored value is compared byte for byte. An unchanged value skips the refresh, although
    // the local style is still created if it did not exist.
    if (lv_style_get_prop(st, prop, &old) == LV_RES_OK && memcmp(&old, &value, sizeof(value)) == 0) return;
    lv_style_set_prop(st, prop, value);
    lv_obj_refresh_style(obj, lv_obj_style_get_selector_part(selector), prop);
}

lv_res_t lv_obj_get_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_value_t *value, lv_style_selector_t selector)
{
    // Getting or removing a local property never creates a local style.
    lv_style_t *st = local_style(obj, selector, false);
    return st ? lv_style_get_prop(st, prop, value) : (lv_res_t)LV_RES_INV;
}

bool lv_obj_remove_local_style_prop(lv_obj_t *obj, lv_style_prop_t prop, lv_style_selector_t selector)
{
    lv_style_t *st = local_style(obj, selector, false);
    if (!st || !lv_style_remove_prop(st, prop)) return false;
    lv_obj_refresh_style(obj, lv_obj_style_get_selector_part(selector), prop);
    return true;
}

lv_style_value_t lv_obj_get_style_prop(const lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop)
{
    // A property that is not inherited is looked up only on this object and part. An inherited one
    // falls back first to the MAIN part of the same object, then to the MAIN part of each
    // ancestor.
    bool inherit = lv__style_prop_is_inherited(prop);
    const lv_obj_t *o = obj;
    lv_style_value_t v;
    while (o) {
        if (find_prop(o, part, prop, &v)) return v;
        if (!inherit) break;
        if (part != LV_PART_MAIN) {
            part = LV_PART_MAIN;
            continue;
        }
        o = o->parent;
    }
    // For an inherited property, part has become LV_PART_MAIN by the time the loop ends. The class
    // chain's first nonzero default size is used, and 0 if there is none.
    if ((prop == LV_STYLE_WIDTH || prop == LV_STYLE_HEIGHT) && part == LV_PART_MAIN) {
        // The class's default size stands in for an unset size.
        for (const lv_obj_class_t *c = obj->class_p; c; c = c->base_class) {
            lv_coord_t d = prop == LV_STYLE_WIDTH ? c->width_def : c->height_def;
            if (d != 0) return make_num(d);
        }
        return make_num(0);
    }
    return lv_style_prop_get_default(prop);
}

lv_opa_t lv_obj_get_style_opa_recursive(const lv_obj_t *obj, lv_part_t part)
{
    // Opacity multiplies down the chain of parents: the object's own part first, then each
    // parent's MAIN part. For example, 128 on the object and 128 on its parent gives 255 * 128 /
    // 255 = 128, then 128 * 128 / 255 = 64.
    uint32_t opa = 255;
    for (const lv_obj_t *o = obj; o; o = o->parent, part = LV_PART_MAIN) {
        lv_style_value_t v;
        if (find_prop(o, part, LV_STYLE_OPA, &v)) opa = opa * (uint32_t)v.num / 255;
    }
    return (lv_opa_t)opa;
}

lv_text_align_t lv_obj_calculate_style_text_align(const lv_obj_t *obj, lv_part_t part, const char *txt)
{
    lv_text_align_t a = lv_obj_get_style_text_align(obj, part);
    // LV_TEXT_ALIGN_AUTO always resolves to left alignment.
    return a == LV_TEXT_ALIGN_AUTO ? (lv_text_align_t)LV_TEXT_ALIGN_LEFT : a;
}

void lv_obj_enable_style_refresh(bool en) { style_refresh_enabled = en; }

namespace {
// Depth-first over every descendant. Each one gets STYLE_CHANGED and an invalidation, and is
// marked for layout when the property affects layout.
void refresh_children(lv_obj_t *obj, lv_style_prop_t prop)
{
    uint32_t n = lv_obj_get_child_cnt(obj);
    for (uint32_t i = 0; i < n; i++) {
        lv_obj_t *c = lv_obj_get_child(obj, (int32_t)i);
        lv_event_send(c, LV_EVENT_STYLE_CHANGED, nullptr);
        if (lv__style_prop_affects_layout(prop)) lv_obj_mark_layout_as_dirty(c);
        lv_obj_invalidate(c);
        refresh_children(c, prop);
    }
}
} // namespace

void lv_obj_refresh_style(lv_obj_t *obj, lv_part_t part, lv_style_prop_t prop)
{
    if (!style_refresh_enabled || !obj) return;
    // Invalidating both before and after the change redraws the area the object covered before and
    // the one it covers after.
    lv_obj_invalidate(obj);
    lv__obj_style_changed(obj, part, prop);
    // Only LV_STYLE_PROP_ANY or an inherited property is passed on to descendants.
    if (prop == LV_STYLE_PROP_ANY || lv__style_prop_is_inherited(prop)) refresh_children(obj, prop);
    lv_obj_invalidate(obj);
}

void lv_obj_report_style_change(lv_style_t *style);

lv_style_value_t _lv_obj_style_apply_color_filter(const lv_obj_t *obj, uint32_t part, lv_style_value_t v)
{
    if (!obj) return v;
    const lv_color_filter_dsc_t *f = lv_obj_get_style_color_filter_dsc(obj, part);
    if (!f || !f->filter_cb) return v;
    lv_opa_t opa = lv_obj_get_style_color_filter_opa(obj, part);
    // A filter opacity of 0 leaves the value unchanged.
    if (opa) v.color = f->filter_cb(f, v.color, opa);
    return v;
}
