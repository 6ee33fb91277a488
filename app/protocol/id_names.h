// Enumerator names of the protocol ids, read from the numbering's header,
// for the named write trace only.
#pragma once
#include <cstdint>

bool app_id_names_load(const char *path);
const char *app_id_name(uint16_t id); // "ID_UNDEF" when unknown
