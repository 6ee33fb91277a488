/*
 * Checks UTF-8 one character at a time with char_len, so utf8_copy keeps only whole valid
 * characters and never cuts one at the end of dst.
 */
#include "base/utf8.h"

#include <cstring>

namespace {

// Bytes of the valid character at s (n bytes left), 0 when none starts there.
size_t char_len(const unsigned char *s, size_t n)
{
    const unsigned c = s[0];
    if (c < 0x80) return 1;
    size_t len;
    unsigned lo = 0x80, hi = 0xBF; // the second byte's range
    // C0 and C1 would only start overlong two-byte forms, and F5 and above start nothing valid, so
    // they fall to the else branch.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        else if (c == 0xED)
            hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90; // overlong
        else if (c == 0xF4)
            hi = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    // Only the second byte has a narrowed range: E0 80 80 fails because 0x80 is below 0xA0.
    if (n < len || s[1] < lo || s[1] > hi) return 0;
    for (size_t i = 2; i < len; ++i)
        if ((s[i] & 0xC0) != 0x80) return 0;
    return len;
}

} // namespace

size_t utf8_copy(char *dst, size_t size, const char *src, size_t len)
{
    if (!dst || size == 0) return 0;
    size_t o = 0;
    if (src) {
        const auto *s = reinterpret_cast<const unsigned char *>(src);
        len = strnlen(src, len);
        for (size_t i = 0; i < len;) {
            const size_t n = char_len(s + i, len - i);
            // An invalid lead byte is skipped alone, and the scan resumes at the next byte.
            if (!n) {
                ++i;
                continue;
            }
            // Room left is size - 1 - o, keeping a byte for the NUL: with size 4 and o = 2 a
            // three-byte character does not fit and copying stops.
            if (n > size - 1 - o) break;
            memcpy(dst + o, s + i, n);
            o += n;
            i += n;
        }
    }
    dst[o] = 0;
    return o;
}

void utf8_one_line(char *s)
{
    if (!s) return;
    // Bytes at 0x80 and above stay, so multi-byte characters pass unchanged.
    for (; *s; ++s)
        if (static_cast<unsigned char>(*s) < 0x20 || *s == 0x7F) *s = ' ';
}
