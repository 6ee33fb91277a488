# The built-in Montserrat fonts, made the way LVGL 8.3 makes its own: lv_font_conv
# turns Montserrat Medium plus the FontAwesome 5 symbol glyphs into bitmap
# fonts in LVGL's text format, compiled into the library (no font file is read
# at run time). The npm packages are installed by scripts/setup.d/toolkit.sh.
find_program(UI_NODE node REQUIRED)
set(_npm ${CMAKE_CURRENT_SOURCE_DIR}/node_modules)
set(_conv ${_npm}/lv_font_conv/lv_font_conv.js)
set(_text ${_npm}/@fontsource/montserrat/files/montserrat-latin-500-normal.woff)
# Montserrat's own infinity sign (not in its latin subset): faders label
# their lowest mark "-∞".
set(_text_all ${_npm}/@fontsource/montserrat/files/montserrat-all-500-normal.woff)
set(_fa ${_npm}/@fortawesome/fontawesome-free/webfonts)
foreach(f ${_conv} ${_text} ${_text_all} ${_fa}/fa-solid-900.woff ${_fa}/fa-brands-400.woff)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} is missing: run scripts/setup.sh")
  endif()
endforeach()

# The LV_SYMBOL_* code points, by the FontAwesome font that has them. Where
# Solid and Regular both have one, LVGL's symbols are the solid ones.
set(_solid 0xF001,0xF008,0xF00B,0xF00C,0xF00D,0xF011,0xF013,0xF015,0xF019,0xF01C,0xF021,0xF026,0xF027,0xF028,
           0xF03E,0xF043,0xF048,0xF04B,0xF04C,0xF04D,0xF051,0xF052,0xF053,0xF054,0xF067,0xF068,0xF06E,0xF070,
           0xF071,0xF074,0xF077,0xF078,0xF079,0xF07B,0xF093,0xF095,0xF0C4,0xF0C5,0xF0C7,0xF0C9,0xF0E0,0xF0E7,
           0xF0EA,0xF0F3,0xF11C,0xF124,0xF15B,0xF1EB,0xF240,0xF241,0xF242,0xF243,0xF244,0xF2ED,0xF304,0xF55A,
           0xF7C2)
string(REPLACE ";" "" _solid "${_solid}")
set(_brands 0xF287,0xF293)
# FontAwesome 5 Free has no glyph at NEW_LINE's code point (0xF8A2): its
# "level-down-alt" arrow stands there.
set(_new_line 0xF3BE=>0xF8A2)

set(TOOLKIT_MONTSERRAT_SIZES 8 10 12 14 16 18 20 22 24)
set(_out ${CMAKE_CURRENT_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${_out})
set(_generated)
foreach(px ${TOOLKIT_MONTSERRAT_SIZES})
  set(c ${_out}/lv_font_montserrat_${px}.c)
  add_custom_command(OUTPUT ${c}
    COMMAND ${UI_NODE} ${_conv} --bpp 4 --size ${px} --no-compress --no-prefilter --format lvgl --lv-include lvgl.h
            --font ${_text} -r 0x20-0x7F,0xB0,0x2022
            --font ${_text_all} -r 0x221E
            --font ${_fa}/fa-solid-900.woff -r ${_solid} -r ${_new_line}
            --font ${_fa}/fa-brands-400.woff -r ${_brands}
            -o ${c}
    DEPENDS ${_conv} ${_text} ${_text_all} ${_fa}/fa-solid-900.woff ${_fa}/fa-brands-400.woff ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Built-in font Montserrat ${px}"
    VERBATIM)
  list(APPEND _generated ${c})
endforeach()
# Our headers are C++; the generated tables compile as C++ just as well.
set_source_files_properties(${_generated} PROPERTIES LANGUAGE CXX)
target_sources(toolkit PRIVATE ${_generated})
