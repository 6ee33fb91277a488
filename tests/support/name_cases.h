// Names as a console may send them, longer than a name's 31 bytes or not
// whole UTF-8, and what the interface keeps of each: whole characters only.
#pragma once

#include <string>
#include <vector>

struct name_case_t {
    const char *what;
    std::string sent;
    std::string kept;
};

inline const std::vector<name_case_t> &name_cases()
{
    static const std::vector<name_case_t> cases = {
        {"two-byte character across the cut", std::string(30, 'a') + "\xC3\xA9zz", std::string(30, 'a')},
        {"three-byte character across the cut", std::string(29, 'b') + "\xE4\xB8\xAD", std::string(29, 'b')},
        {"four-byte character across the cut", std::string(28, 'c') + "\xF0\x9F\x8E\xB5", std::string(28, 'c')},
        {"four-byte character ending at the cut", std::string(27, 'd') + "\xF0\x9F\x8E\xB5",
         std::string(27, 'd') + "\xF0\x9F\x8E\xB5"},
        {"plain text of 31 bytes", std::string(31, 'e'), std::string(31, 'e')},
        {"plain text of 40 bytes", std::string(40, 'f'), std::string(31, 'f')},
        {"cut inside a character by the console", std::string(30, 'g') + "\xC3", std::string(30, 'g')},
        // a stray continuation, a sequence cut short, an overlong form, a
        // surrogate and a byte no character starts with
        {"broken bytes inside", "h\x80i\xE4\xB8j\xC0\xAFk\xED\xA0\x80l\xF8m", "hijklm"},
    };
    return cases;
}
