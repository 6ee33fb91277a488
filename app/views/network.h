// Network and Wi-Fi page. Stand-ins in app/protocol/hooks_stub.cpp until the
// page lands.
#pragma once

void network_on_config(const char *key, const char *value);
void network_on_ssid_list(const char *names, int count);
void network_show_saved();
