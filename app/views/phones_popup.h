// Headphone-level popup. Stand-ins in app/protocol/hooks_stub.cpp until the
// popup lands.
#pragma once

void phones_popup_show();
void phones_popup_hide();
void phones_popup_set_pinned(bool on);
bool phones_popup_pinned();
