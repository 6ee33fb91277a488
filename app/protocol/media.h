// The media-player link. Stand-ins in hooks_stub.cpp until it lands.
#pragma once
#include <cstdint>

void media_init();
void media_tick();
void media_on_status(const uint8_t *frame, int len);
