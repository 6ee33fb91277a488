#include "program/program.h"

void program_wire(void)
{
    program_wire_protocol();
    program_wire_shell();
}
