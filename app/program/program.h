// The top of the program: wires every layer's reports to the layers above
// it, once, before the application starts.
#pragma once

// Registers every callback record; the entry and test fixtures call it
// before app_init (calling it again changes nothing).
void program_wire(void);

// The application's start once the main window is open: app_init, the
// start pages, app_init_finish. APP_RUN, or the exit code.
int program_app_start(int argc, char **argv);

// Each layer's share of the wiring.
void program_wire_protocol(void);
void program_wire_shell(void);
