// Areas, colours, the palette, memory, linked lists and small maths.
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "lvgl.h"

// Writes the corners as given, with no reordering, so an area with x2 < x1 or y2 < y1 can be built
// here and then counts as empty in lv_area_get_size and _lv_area_intersect.
void lv_area_set(lv_area_t *a, lv_coord_t x1, lv_coord_t y1, lv_coord_t x2, lv_coord_t y2)
{
    a->x1 = x1;
    a->y1 = y1;
    a->x2 = x2;
    a->y2 = y2;
}

void lv_area_copy(lv_area_t *dst, const lv_area_t *src) { *dst = *src; }

// Both corners are inclusive, so x1 = 10 and x2 = 19 is 10 pixels wide. An inverted area gives 0
// instead of a wrapped unsigned product.
uint32_t lv_area_get_size(const lv_area_t *a)
{
    if (a->x2 < a->x1 || a->y2 < a->y1) return 0;
    return (uint32_t)(a->x2 - a->x1 + 1) * (uint32_t)(a->y2 - a->y1 + 1);
}

// The overlap takes the larger top-left and the smaller bottom-right. It is written to res even
// when empty. For example, 0..9 and 20..29 give 20..9, and the call returns false.
bool _lv_area_intersect(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2)
{
    lv_area_t r = {LV_MAX(a1->x1, a2->x1), LV_MAX(a1->y1, a2->y1), LV_MIN(a1->x2, a2->x2), LV_MIN(a1->y2, a2->y2)};
    *res = r;
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

// Gives the smallest box holding both areas, including any gap between them. For example, 0..9 and
// 20..29 join to 0..29.
void _lv_area_join(lv_area_t *res, const lv_area_t *a1, const lv_area_t *a2)
{
    lv_area_t r = {LV_MIN(a1->x1, a2->x1), LV_MIN(a1->y1, a2->y1), LV_MAX(a1->x2, a2->x2), LV_MAX(a1->y2, a2->y2)};
    *res = r;
}

// Points outside the box fail first. With a radius, the point is clamped into the inner rectangle
// shrunk by r, and it must lie within r of that clamped point.
bool _lv_area_is_point_on(const lv_area_t *a, const lv_point_t *p, lv_coord_t radius)
{
    if (p->x < a->x1 || p->x > a->x2 || p->y < a->y1 || p->y > a->y2) return false;
    if (radius <= 0) return true;
    // The radius is capped at half the shorter side, so opposite corners cannot overlap. For a
    // 100x50 area, a radius of 40 becomes 25.
    int32_t r = LV_MIN((int32_t)radius, LV_MIN(lv_area_get_width(a), lv_area_get_height(a)) / 2);
    // Only the corner squares need the circle test.
    int32_t cx = p->x < a->x1 + r ? a->x1 + r : (p->x > a->x2 - r ? a->x2 - r : p->x);
    // Example: area 0..99 by 0..49 with r = 20. Point (2,2) clamps to (20,20), and 18² + 18² = 648
    // > 400, so it is off. Point (10,10) gives 200 ≤ 400, so it is on.
    int32_t cy = p->y < a->y1 + r ? a->y1 + r : (p->y > a->y2 - r ? a->y2 - r : p->y);
    int32_t dx = p->x - cx, dy = p->y - cy;
    return dx * dx + dy * dy <= r * r;
}

bool _lv_area_is_on(const lv_area_t *a1, const lv_area_t *a2)
{
    // Edges are inclusive, so areas that share only a border row or column count as overlapping.
    return a1->x1 <= a2->x2 && a1->x2 >= a2->x1 && a1->y1 <= a2->y2 && a1->y2 >= a2->y1;
}

bool _lv_area_is_in(const lv_area_t *in, const lv_area_t *holder, lv_coord_t radius)
{
    return in->x1 >= holder->x1 && in->y1 >= holder->y1 && in->x2 <= holder->x2 && in->y2 <= holder->y2;
}

// Grows each side by the extra amount, so the width grows by twice w_extra. Negative values shrink
// the area, and the casts wrap on lv_coord_t overflow.
void lv_area_increase(lv_area_t *a, lv_coord_t w_extra, lv_coord_t h_extra)
{
    a->x1 = (lv_coord_t)(a->x1 - w_extra);
    a->x2 = (lv_coord_t)(a->x2 + w_extra);
    a->y1 = (lv_coord_t)(a->y1 - h_extra);
    a->y2 = (lv_coord_t)(a->y2 + h_extra);
}

void lv_area_move(lv_area_t *a, lv_coord_t dx, lv_coord_t dy)
{
    a->x1 += dx;
    a->x2 += dx;
    a->y1 += dy;
    a->y2 += dy;
}

void lv_color_filter_dsc_init(lv_color_filter_dsc_t *dsc, lv_color_filter_cb_t cb)
{
    dsc->filter_cb = cb;
    dsc->user_data = nullptr;
}

// mix weights c1 out of 255 and c2 gets the rest. Multiplying by 0x8081 and shifting right by 23
// divides by about 255, and the +128 rounds. Example: red 255 and 0 with mix 128 give 32768, which
// becomes 128. mix 255 gives c1 and mix 0 gives c2.
lv_color_t lv_color_mix(lv_color_t c1, lv_color_t c2, uint8_t mix)
{
    auto ch = [mix](uint32_t a, uint32_t b) { return (uint16_t)(((a * mix + b * (255u - mix) + 128u) * 0x8081u) >> 23); };
    lv_color_t r;
    r.ch.red = ch(c1.ch.red, c2.ch.red);
    r.ch.green = ch(c1.ch.green, c2.ch.green);
    r.ch.blue = ch(c1.ch.blue, c2.ch.blue);
    return r;
}

// lvl is how much black is mixed in, so 0 leaves the colour unchanged.
lv_color_t lv_color_darken(lv_color_t c, lv_opa_t lvl) { return lv_color_mix(lv_color_black(), c, lvl); }
lv_color_t lv_color_lighten(lv_color_t c, lv_opa_t lvl) { return lv_color_mix(lv_color_white(), c, lvl); }
// Below LV_OPA_50 it darkens, and above it lightens, by twice the distance from LV_OPA_50.
// LV_OPA_50 itself returns the colour unchanged.
lv_color_t lv_color_change_lightness(lv_color_t c, lv_opa_t lvl)
{
    return lvl < LV_OPA_50 ? lv_color_darken(c, (lv_opa_t)((LV_OPA_50 - lvl) * 2))
                           : lv_color_lighten(c, (lv_opa_t)((lvl - LV_OPA_50) * 2));
}

namespace {
// Per palette entry: main, lighten 1..5, darken 1..4 (0xRRGGBB).
const uint32_t palette[_LV_PALETTE_LAST][10] = {
    {0xF44336, 0xEF5350, 0xE57373, 0xEF9A9A, 0xFFCDD2, 0xFFEBEE, 0xE53935, 0xD32F2F, 0xC62828, 0xB71C1C},
    {0xE91E63, 0xEC407A, 0xF06292, 0xF48FB1, 0xF8BBD0, 0xFCE4EC, 0xD81B60, 0xC2185B, 0xAD1457, 0x880E4F},
    {0x9C27B0, 0xAB47BC, 0xBA68C8, 0xCE93D8, 0xE1BEE7, 0xF3E5F5, 0x8E24AA, 0x7B1FA2, 0x6A1B9A, 0x4A148C},
    {0x673AB7, 0x7E57C2, 0x9575CD, 0xB39DDB, 0xD1C4E9, 0xEDE7F6, 0x5E35B1, 0x512DA8, 0x4527A0, 0x311B92},
    {0x3F51B5, 0x5C6BC0, 0x7986CB, 0x9FA8DA, 0xC5CAE9, 0xE8EAF6, 0x3949AB, 0x303F9F, 0x283593, 0x1A237E},
    {0x2196F3, 0x42A5F5, 0x64B5F6, 0x90CAF9, 0xBBDEFB, 0xE3F2FD, 0x1E88E5, 0x1976D2, 0x1565C0, 0x0D47A1},
    {0x03A9F4, 0x29B6F6, 0x4FC3F7, 0x81D4FA, 0xB3E5FC, 0xE1F5FE, 0x039BE5, 0x0288D1, 0x0277BD, 0x01579B},
    {0x00BCD4, 0x26C6DA, 0x4DD0E1, 0x80DEEA, 0xB2EBF2, 0xE0F7FA, 0x00ACC1, 0x0097A7, 0x00838F, 0x006064},
    {0x009688, 0x26A69A, 0x4DB6AC, 0x80CBC4, 0xB2DFDB, 0xE0F2F1, 0x00897B, 0x00796B, 0x00695C, 0x004D40},
    {0x4CAF50, 0x66BB6A, 0x81C784, 0xA5D6A7, 0xC8E6C9, 0xE8F5E9, 0x43A047, 0x388E3C, 0x2E7D32, 0x1B5E20},
    {0x8BC34A, 0x9CCC65, 0xAED581, 0xC5E1A5, 0xDCEDC8, 0xF1F8E9, 0x7CB342, 0x689F38, 0x558B2F, 0x33691E},
    {0xCDDC39, 0xD4E157, 0xDCE775, 0xE6EE9C, 0xF0F4C3, 0xF9FBE7, 0xC0CA33, 0xAFB42B, 0x9E9D24, 0x827717},
    {0xFFEB3B, 0xFFEE58, 0xFFF176, 0xFFF59D, 0xFFF9C4, 0xFFFDE7, 0xFDD835, 0xFBC02D, 0xF9A825, 0xF57F17},
    {0xFFC107, 0xFFCA28, 0xFFD54F, 0xFFE082, 0xFFECB3, 0xFFF8E1, 0xFFB300, 0xFFA000, 0xFF8F00, 0xFF6F00},
    {0xFF9800, 0xFFA726, 0xFFB74D, 0xFFCC80, 0xFFE0B2, 0xFFF3E0, 0xFB8C00, 0xF57C00, 0xEF6C00, 0xE65100},
    {0xFF5722, 0xFF7043, 0xFF8A65, 0xFFAB91, 0xFFCCBC, 0xFBE9E7, 0xF4511E, 0xE64A19, 0xD84315, 0xBF360C},
    {0x795548, 0x8D6E63, 0xA1887F, 0xBCAAA4, 0xD7CCC8, 0xEFEBE9, 0x6D4C41, 0x5D4037, 0x4E342E, 0x3E2723},
    {0x607D8B, 0x78909C, 0x90A4AE, 0xB0BEC5, 0xCFD8DC, 0xECEFF1, 0x546E7A, 0x455A64, 0x37474F, 0x263238},
    {0x9E9E9E, 0xBDBDBD, 0xE0E0E0, 0xEEEEEE, 0xF5F5F5, 0xFAFAFA, 0x757575, 0x616161, 0x424242, 0x212121},
};
// col is not range-checked here. The three public getters below clamp it into 0..9 before calling.
// An unknown palette gives black.
lv_color_t palette_at(lv_palette_t p, unsigned col)
{
    if (p >= _LV_PALETTE_LAST) return lv_color_black();
    return lv_color_hex(palette[p][col]);
}
} // namespace

lv_color_t lv_palette_main(lv_palette_t p) { return palette_at(p, 0); }
// Any lvl is clamped to 1..5, so 0 acts as 1 and 9 acts as 5.
lv_color_t lv_palette_lighten(lv_palette_t p, uint8_t lvl) { return palette_at(p, LV_CLAMP(1, lvl, 5)); }
// Darken levels sit after the five lighten entries: lvl 1..4, clamped, maps to columns 6..9.
lv_color_t lv_palette_darken(lv_palette_t p, uint8_t lvl) { return palette_at(p, 5 + LV_CLAMP(1, lvl, 4)); }

namespace {
// What the toolkit's allocations hold now, and the peak (the system's block
// sizes, which may round up what was asked for).
#ifdef _WIN32
// The C runtime's name for the size of an allocated block.
inline size_t malloc_usable_size(void *p) { return _msize(p); }
#endif
// Byte totals are 64-bit and atomic so frees from other threads and later peaks do not race. They
// are clamped only when reported.
std::atomic<int64_t> mem_used, mem_peak;
std::atomic<int32_t> mem_blocks;

// Counts the block's usable size, not the requested size, so the same size is subtracted on free.
// The compare-exchange loop raises the peak only while the new total is above the stored peak,
// retrying if another thread changed it.
void mem_count(void *p, bool add)
{
    if (!p) return;
    auto n = (int64_t)malloc_usable_size(p);
    if (!add) {
        mem_used -= n;
        mem_blocks--;
        return;
    }
    int64_t now = mem_used += n;
    mem_blocks++;
    int64_t peak = mem_peak.load();
    while (now > peak && !mem_peak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

// A request for 0 bytes asks for 1, so a success is a distinct, countable pointer and never a null
// that could be mistaken for failure.
void *lv_mem_alloc(size_t size)
{
    void *p = std::malloc(size ? size : 1);
    mem_count(p, true);
    return p;
}
// The block is counted out before free, because its usable size cannot be read afterwards. Null is
// ignored by both calls.
void lv_mem_free(void *p)
{
    mem_count(p, false);
    std::free(p);
}
// The old size is read before realloc, since p may be moved or freed by it. The counts change only
// on success, so a failed call leaves both the block and the statistics as they were.
void *lv_mem_realloc(void *p, size_t size)
{
    auto old = (int64_t)(p ? malloc_usable_size(p) : 0);
    void *q = std::realloc(p, size ? size : 1);
    if (!q) return nullptr; // p stays as it was
    if (p) {
        mem_used -= old;
        mem_blocks--;
    }
    mem_count(q, true);
    return q;
}

void lv_mem_monitor(lv_mem_monitor_t *mon)
{
    if (!mon) return;
    // Fields with no counterpart here stay zero.
    memset(mon, 0, sizeof(*mon));
    // Blocks freed here that came from elsewhere may push the counts below 0.
    int64_t used = LV_CLAMP((int64_t)0, mem_used.load(), (int64_t)UINT32_MAX);
    mon->total_size = (uint32_t)used;
    mon->used_cnt = (uint32_t)LV_MAX(mem_blocks.load(), 0);
    mon->max_used = (uint32_t)LV_CLAMP((int64_t)0, mem_peak.load(), (int64_t)UINT32_MAX);
    // Only a flag rather than a ratio: 100 while anything is counted as allocated, otherwise 0.
    mon->used_pct = used ? 100 : 0;
}

int lv_vsnprintf(char *buffer, size_t count, const char *format, va_list va) { return vsnprintf(buffer, count, format, va); }
int lv_snprintf(char *buffer, size_t count, const char *format, ...)
{
    va_list va;
    va_start(va, format);
    int n = vsnprintf(buffer, count, format, va);
    va_end(va);
    return n;
}

namespace {
// One global sink. With none registered, both log functions return before formatting anything.
lv_log_print_g_cb_t log_cb;
} // namespace

void lv_log_register_print_cb(lv_log_print_g_cb_t print_cb) { log_cb = print_cb; }

// Text longer than the buffer is cut to 511 characters by vsnprintf.
void lv_log(const char *format, ...)
{
    if (!log_cb) return;
    char buf[512];
    va_list va;
    va_start(va, format);
    vsnprintf(buf, sizeof(buf), format, va);
    va_end(va);
    log_cb(buf);
}

void _lv_log_add(lv_log_level_t level, const char *file, int line, const char *func, const char *format, ...)
{
    // The level indexes names[], so anything outside TRACE..NONE-1 is dropped rather than read out
    // of range.
    if (!log_cb || level < LV_LOG_LEVEL_TRACE || level >= LV_LOG_LEVEL_NONE) return;
    static const char *const names[] = {"Trace", "Info", "Warn", "Error", "User"};
    char msg[384];
    va_list va;
    va_start(va, format);
    vsnprintf(msg, sizeof(msg), format, va);
    va_end(va);
    // Only the file's own name, as LVGL prints it.
    const char *base = file ? file : "";
    for (const char *p = base; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    char buf[512];
    // The tick in milliseconds prints as seconds and a three-digit fraction. For example, 12345
    // prints as 12.345.
    snprintf(buf, sizeof(buf), "[%s]\t(%" PRIu32 ".%03" PRIu32 ")\t %s: %s \t(in %s line #%d)\n", names[level],
             lv_tick_get() / 1000, lv_tick_get() % 1000, func ? func : "", msg, base, line);
    log_cb(buf);
}

// A node is [payload n_size bytes][prev][next].
namespace {
// Each link is found by offset and returned as a reference, so callers can both read and assign
// the neighbour pointer in place.
lv_ll_node_t *&ll_prev(const lv_ll_t *ll, const void *n) { return *(lv_ll_node_t **)((uint8_t *)n + ll->n_size); }
lv_ll_node_t *&ll_next(const lv_ll_t *ll, const void *n)
{
    return *(lv_ll_node_t **)((uint8_t *)n + ll->n_size + sizeof(void *));
}
} // namespace

void _lv_ll_init(lv_ll_t *ll, uint32_t node_size)
{
    ll->head = ll->tail = nullptr;
    // The payload size is rounded up to a multiple of 8 so the link pointers that follow it are
    // aligned. For example, 13 becomes 16.
    ll->n_size = (node_size + 7u) & ~7u;
}

// Allocates the payload plus both links and returns the payload start. The node is linked at the
// front, and it is also the tail when the list was empty.
void *_lv_ll_ins_head(lv_ll_t *ll)
{
    auto *n = (lv_ll_node_t *)lv_mem_alloc(ll->n_size + 2 * sizeof(void *));
    if (!n) return nullptr;
    ll_prev(ll, n) = nullptr;
    ll_next(ll, n) = ll->head;
    if (ll->head) ll_prev(ll, ll->head) = n;
    ll->head = n;
    if (!ll->tail) ll->tail = n;
    return n;
}

// Mirror of head insertion. The first node inserted becomes both head and tail.
void *_lv_ll_ins_tail(lv_ll_t *ll)
{
    auto *n = (lv_ll_node_t *)lv_mem_alloc(ll->n_size + 2 * sizeof(void *));
    if (!n) return nullptr;
    ll_next(ll, n) = nullptr;
    ll_prev(ll, n) = ll->tail;
    if (ll->tail) ll_next(ll, ll->tail) = n;
    ll->tail = n;
    if (!ll->head) ll->head = n;
    return n;
}

// Only unlinks: the node's memory stays with the caller, who frees it with lv_mem_free. Its own
// prev and next fields are left unchanged.
void _lv_ll_remove(lv_ll_t *ll, void *node)
{
    if (!node) return;
    lv_ll_node_t *p = ll_prev(ll, node), *n = ll_next(ll, node);
    if (p)
        ll_next(ll, p) = n;
    else
        ll->head = n;
    if (n)
        ll_prev(ll, n) = p;
    else
        ll->tail = p;
}

// Reads each next link before freeing the node that holds it. Head and tail are reset so the list
// can be reused.
void _lv_ll_clear(lv_ll_t *ll)
{
    void *i = ll->head;
    while (i) {
        void *next = ll_next(ll, i);
        lv_mem_free(i);
        i = next;
    }
    ll->head = ll->tail = nullptr;
}

void *_lv_ll_get_head(const lv_ll_t *ll) { return ll ? ll->head : nullptr; }
void *_lv_ll_get_tail(const lv_ll_t *ll) { return ll ? ll->tail : nullptr; }
void *_lv_ll_get_next(const lv_ll_t *ll, const void *n) { return n ? ll_next(ll, n) : nullptr; }
void *_lv_ll_get_prev(const lv_ll_t *ll, const void *n) { return n ? ll_prev(ll, n) : nullptr; }
// Walks the whole list, so the cost grows with its length.
uint32_t _lv_ll_get_len(const lv_ll_t *ll)
{
    uint32_t c = 0;
    for (void *i = ll->head; i; i = ll_next(ll, i)) c++;
    return c;
}

int16_t lv_trigo_sin(int16_t angle)
{
    // C's % keeps the sign, so negative angles are moved into 0..359. For example, -90 becomes
    // 270.
    int32_t a = angle % 360;
    if (a < 0) a += 360;
    return (int16_t)std::lround(std::sin(a * M_PI / 180.0) * LV_TRIGO_SIN_MAX);
}

// t runs from 0 to 1024, and the four weights add up to 1024³ = 2^30, hence the shift. t = 0
// returns u0 and t = 1024 returns u3. 64-bit sums keep the cubes from overflowing.
uint32_t lv_bezier3(uint32_t t, uint32_t u0, uint32_t u1, uint32_t u2, uint32_t u3)
{
    uint64_t rt = 1024 - t;
    uint64_t v = rt * rt * rt * u0 + 3 * rt * rt * t * u1 + 3 * rt * t * t * u2 + (uint64_t)t * t * t * u3;
    return (uint32_t)(v >> 30);
}

// Inputs at or beyond either end give that end's output. Ranges may run backwards. Example: x = 2
// with input 10..0 mapped to 0..100 gives (2-10)·100/(0-10) = 80.
int32_t lv_map(int32_t x, int32_t min_in, int32_t max_in, int32_t min_out, int32_t max_out)
{
    if (max_in >= min_in && x >= max_in) return max_out;
    if (max_in >= min_in && x <= min_in) return min_out;
    if (max_in <= min_in && x <= max_in) return max_out;
    if (max_in <= min_in && x >= min_in) return min_out;
    return (int32_t)((int64_t)(x - min_in) * (max_out - min_out) / (max_in - min_in) + min_out);
}
