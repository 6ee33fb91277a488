// The text box's one-line rule, the same on both systems.
#include "plat.h"

size_t plat_edit_one_line(char *utf8)
{
    if (!utf8) return 0;
    const auto *r = reinterpret_cast<const unsigned char *>(utf8);
    char *w = utf8;
    while (*r) {
        size_t brk = 0; // bytes of a line break at r
        if (r[0] == '\r')
            brk = r[1] == '\n' ? 2 : 1;
        else if (r[0] == '\n' || r[0] == '\v' || r[0] == '\f')
            brk = 1;
        else if (r[0] == 0xC2 && r[1] == 0x85) // NEL
            brk = 2;
        else if (r[0] == 0xE2 && r[1] == 0x80 && (r[2] == 0xA8 || r[2] == 0xA9)) // LS, PS
            brk = 3;
        if (brk) {
            *w++ = ' ';
            r += brk;
        } else {
            *w++ = static_cast<char>(*r++);
        }
    }
    *w = '\0';
    return static_cast<size_t>(w - utf8);
}
