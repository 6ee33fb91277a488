// What the shell and the widgets report upward, and who hears it.
#include "program/program.h"

void program_wire_shell(void) {}
