# Each edition is one tiny object library that selects the edition record;
# everything else is compiled once into ui_core and shared by all editions.
function(ui_edition_target_name edition out)
  string(REPLACE "-" "_" id "${edition}")
  set(${out} "ui_edition_${id}" PARENT_SCOPE)
endfunction()

function(ui_edition_suffix edition out)
  string(REPLACE "-" "_" id "${edition}")
  set(${out} "${id}" PARENT_SCOPE)
endfunction()

# The edition list as C++ sees it: protocol/edition_names.h under dir,
# UI_EDITION_NAME_LIST naming every edition of UI_EDITIONS in order.
function(ui_edition_names_header dir)
  list(TRANSFORM UI_EDITIONS PREPEND "\"" OUTPUT_VARIABLE quoted)
  list(TRANSFORM quoted APPEND "\"")
  list(JOIN quoted ", " names)
  file(CONFIGURE OUTPUT ${dir}/protocol/edition_names.h
    CONTENT "// Made by the build from UI_EDITIONS (CMakeLists.txt).\n#pragma once\n#define UI_EDITION_NAME_LIST ${names}\n")
endfunction()
