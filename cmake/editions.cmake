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
