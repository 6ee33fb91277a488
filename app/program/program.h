// The top of the program: wires every layer's reports to the layers above
// it, once, before the application starts.
#pragma once

// Registers every callback record; the entry and test fixtures call it
// before app_init (calling it again changes nothing).
void program_wire(void);

// Each layer's share of the wiring.
void program_wire_protocol(void);
void program_wire_shell(void);
