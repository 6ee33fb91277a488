// The debug options window (Win32). 1 confirmed (the serial port, baud rate
// and switches are written), 0 cancelled or closed, -1 when it cannot be made.
#pragma once

int plat_debug_dialog_run();
