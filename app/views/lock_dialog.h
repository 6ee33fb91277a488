// Password, lock and factory-reset dialogs. Stand-ins in
// app/protocol/hooks_stub.cpp until the dialogs land.
#pragma once

void lock_dialog_show(bool lock, bool force);
void lock_dialog_hide();
// The panel-lock flag the lock dialog keeps.
bool lock_dialog_panel_locked();
void passwd_dialog_close();
void reset_dialog_close();
