// Network and Wi-Fi page: what the protocol engine tells it.
#pragma once

void network_on_config(const char *key, const char *value);
void network_on_ssid_list(const char *names, int count);
void network_show_saved();
