// System settings page. Stand-ins in app/protocol/hooks_stub.cpp until the
// page lands.
#pragma once

void set_sys_set_devname(const char *name);
void set_sys_set_fw_ver(const char *version);
