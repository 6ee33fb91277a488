/*
 * Walks a text it does not copy, line by line with a cursor, giving each key=value pair with
 * spaces trimmed; the reader holds pointers into that text, so the text must outlive it. kv_find
 * rescans from the start and puts the cursor back, and the last two functions check and parse
 * single values.
 */
#include "protocol/kv_reader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

kv_reader_t *kv_open(const char *text, size_t len)
{
    if (!text || len == 0) return nullptr;
    auto *r = new (std::nothrow) kv_reader_t{text, text + len, text};
    return r;
}

void kv_close(kv_reader_t *r) { delete r; }

namespace {

// Copies [from, to) as a C string only when it fits with its NUL; n must be below max, so max 0
// refuses everything.
bool copy_out(const char *from, const char *to, char *dst, size_t max)
{
    size_t n = static_cast<size_t>(to - from);
    if (n >= max) return false;
    memcpy(dst, from, n);
    dst[n] = 0;
    return true;
}

} // namespace

int kv_next(kv_reader_t *r, char *key, size_t keymax, char *value, size_t valmax)
{
    while (r->cursor < r->end) {
        const char *line = r->cursor;
        const char *lf = static_cast<const char *>(memchr(line, '\n', r->end - line));
        const char *line_end = lf ? lf : r->end;
        // The cursor passes the line before it is judged, so a skipped line is never read again.
        r->cursor = lf ? lf + 1 : r->end;

        const char *p = line;
        while (p < line_end && *p == ' ') p++;
        // Only spaces are trimmed, not tabs; a blank line, one starting with NUL or one without
        // '=' is skipped.
        if (p == line_end || *p == 0) continue;
        const char *eq = static_cast<const char *>(memchr(p, '=', line_end - p));
        if (!eq) continue;
        const char *kend = eq;
        while (kend > p && kend[-1] == ' ') kend--;
        if (!copy_out(p, kend, key, keymax)) continue;

        const char *v = eq + 1;
        while (v < line_end && *v == ' ') v++;
        const char *vend = v;
        // The value ends at the first CR or NUL, trailing spaces dropped: "  name = Foo \r" gives
        // key name and value Foo; a value starting with CR or NUL is empty.
        if (v < line_end && *v != 0 && *v != '\r') {
            const char *cr = static_cast<const char *>(memchr(v, '\r', line_end - v));
            vend = cr ? cr : line_end;
            const char *nul = static_cast<const char *>(memchr(v, 0, vend - v));
            if (nul) vend = nul;
            while (vend > v && vend[-1] == ' ') vend--;
        }
        if (!copy_out(v, vend, value, valmax)) continue;
        return 1;
    }
    return 0;
}

int kv_find(kv_reader_t *r, const char *key, char *value, size_t valmax)
{
    const char *saved = r->cursor;
    r->cursor = r->begin;
    // Keys of 32 characters or more skip their lines in kv_next, so they are never found; the
    // first matching line wins.
    char k[32];
    int found = 0;
    if (valmax) value[0] = 0;
    while (kv_next(r, k, sizeof k, value, valmax)) {
        if (strcmp(k, key) == 0) {
            found = 1;
            break;
        }
    }
    if (!found && valmax) value[0] = 0;
    r->cursor = saved;
    return found;
}

bool kv_value_ok(const char *value)
{
    if (!value) return false;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(value); *p; ++p)
        if (*p < 0x20 || *p == 0x7F) return false;
    return true;
}

uint32_t parse_uint(const char *text)
{
    if (!text) return 0;
    while (isspace(static_cast<unsigned char>(*text))) text++;
    if (*text == 0) return 0;
    // Example: "12" is decimal 12, "1A" and "0x1A" are hex 26, and "12 " is 0, since the trailing
    // space sends it to the hex check.
    bool decimal = true;
    for (const char *p = text; *p; p++)
        if (!isdigit(static_cast<unsigned char>(*p))) decimal = false;
    const char *digits = text;
    int base = 10;
    if (!decimal) {
        base = 16;
        if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits += 2;
        if (*digits == 0) return 0;
        for (const char *p = digits; *p; p++)
            if (!isxdigit(static_cast<unsigned char>(*p))) return 0;
    }
    uint64_t v = 0;
    for (const char *p = digits; *p; p++) {
        int d = isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (tolower(static_cast<unsigned char>(*p)) - 'a' + 10);
        v = v * base + d;
        // v is 64-bit, so a value past 32 bits is caught before it can wrap.
        if (v > 0xFFFFFFFFu) return 0;
    }
    return static_cast<uint32_t>(v);
}
