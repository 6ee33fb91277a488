// What the channel editors and the channel overview tell the control
// surface. Stand-ins in app/protocol/hooks_stub.cpp until the screens land.
#pragma once

// The strip each editor shows; 0 when its page does not exist.
int edit_input_current_index();
int edit_output_current_index();
int edit_efx_current_index();
int edit_dca_current_index();
// The strip marked in the overview's bus-send selector; false for none.
bool sendsel_selected(int *type, int *index);
