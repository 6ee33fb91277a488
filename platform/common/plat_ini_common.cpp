// The settings calls both layers answer alike, over their own
// plat_ini_get_in and plat_ini_set_in.
#include "plat.h"
#include "plat_common.h"

#include <cstdio>
#include <cstring>

// A name is usable only when it is non-null, non-empty, free of '=', '[', ']' and line breaks, and
// holds at least one character other than space or tab; so "a=b" and "  " both fail.
bool plat_ini_valid_name(const char *s)
{
    if (!s || !*s || std::strpbrk(s, "=[]\r\n")) return false;
    for (const char *c = s; *c; ++c)
        if (*c != ' ' && *c != '\t') return true;
    return false;
}

bool plat_ini_get(const char *key, char *buf, size_t size) { return plat_ini_get_in("app", key, buf, size); }

int plat_ini_set(const char *key, const char *value) { return plat_ini_set_in("app", key, value); }

// Returns the stored value's length, or 0 with "en" written into buf when LANG is unset; a stored
// empty value also returns 0.
int plat_ini_get_lang(char *buf, size_t size)
{
    if (plat_ini_get("LANG", buf, size)) return static_cast<int>(std::strlen(buf));
    if (buf && size > 0) std::snprintf(buf, size, "%s", "en");
    return 0;
}

int plat_ini_set_lang(const char *value) { return plat_ini_set("LANG", value); }
