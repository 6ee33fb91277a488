// Serial port names as the settings and the console pages give them.
#include "plat_common.h"

#include <cstdlib>
#include <cstring>

int plat_serial_com_number(const char *name)
{
    if (!name || std::strncmp(name, "COM", 3) != 0) return -1;
    const char *digits = name + 3;
    size_t nd = std::strspn(digits, "0123456789");
    if (nd == 0 || nd > 3 || digits[nd] != '\0' || digits[0] == '0') return -1;
    int n = std::atoi(digits);
    return n > 255 ? -1 : n;
}
