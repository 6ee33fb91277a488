/*
 * Converts text between UTF-8 and UTF-16 in two calls: the first measures the length including the
 * terminator, the second fills a buffer of that size, and the terminator is then cut off. A null
 * or empty input, or a failed measurement, gives an empty string.
 */
#include "plat_win32.h"

#include <windows.h>

std::wstring plat_wide(const char *utf8)
{
    if (!utf8 || !*utf8) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (n <= 0) return {};
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w.data(), n);
    // For "ab", n is 3, so 2 characters are kept.
    w.resize(static_cast<size_t>(n - 1));
    return w;
}

std::string plat_utf8(const wchar_t *wide)
{
    if (!wide || !*wide) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n - 1));
    return s;
}
