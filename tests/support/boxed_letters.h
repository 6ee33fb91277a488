// The letters of a text that a font draws as the stand-in box although the
// UI font has them: a user's name shown in a font without its script.
#pragma once

#include <cstdint>
#include <string>

#include "base/fonts.h"
#include "lvgl.h"

inline std::string boxed_letters(const lv_font_t *font, const char *text)
{
    const lv_font_t *ui = app_font_get(16, false);
    std::string out;
    for (uint32_t i = 0; text[i];) {
        const uint32_t start = i, letter = _lv_txt_encoded_next(text, &i);
        lv_font_glyph_dsc_t g;
        if (!lv_font_get_glyph_dsc(ui, &g, letter, 0) || g.is_placeholder) continue;
        if (!lv_font_get_glyph_dsc(font, &g, letter, 0) || g.is_placeholder) out.append(text + start, i - start);
    }
    return out;
}
