// What the protocol engine shows or calls on screen: the shown views' slots,
// toasts and the notice that covers the screen after the model check.
#pragma once
#include <cstdint>

bool proto_view_shown();
void proto_view_param(uint16_t id, uint16_t value, uint8_t from_console);
void proto_view_name(uint8_t pos, const char *text);
void proto_view_scene_name(uint8_t n, const char *text);
// Shows an already translated text; colours are RGB565.
void proto_toast(const char *text, uint16_t colour, uint32_t duration_ms);
void proto_model_notice_show();
