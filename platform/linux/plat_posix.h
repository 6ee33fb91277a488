// POSIX helpers shared by the Linux layer's files.
#pragma once

// Opens path for reading, close-on-exec, without ever blocking (a FIFO of
// that name has no writer to wait for). The descriptor, in blocking mode;
// -1 when path cannot be opened, -2 when it is not a regular file.
int plat_open_regular(const char *path);
