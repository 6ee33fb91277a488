// What the protocol layer reports upward, and who hears it.
#include "program/program.h"

void program_wire_protocol(void) {}
