// What the link calls in the application shell (start-up, view manager).
// Stand-ins in hooks_stub.cpp until the shell provides them.
#pragma once
#include <cstdint>

void app_wake(void);
const char *app_id_name(uint16_t id);
void view_notify_param(uint16_t id);
void view_notify_meter(uint16_t id);
