// Functions the start-up calls that other components provide. Those not
// built yet have stand-ins in hooks_stub_shell.cpp; each moves to its own
// component's header when that component lands.
#pragma once

#include <cstdint>

// Preset file and local data service.
void preset_file_sync(const char *name);
bool link_wait_datacenter(void);

// Media link.
void media_set_log_level(int level);
