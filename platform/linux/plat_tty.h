// Serial line settings through Linux's termios2 calls, kept apart because
// their kernel header cannot share a file with <termios.h>.
#pragma once

#include <cstdint>

// Raw 8N1 at any baud rate, no flow control, no modem-line hang-up; both
// queues flushed. 0 on success, -1 on failure.
int plat_tty_setup(int fd, uint32_t baud);
// The output baud rate the line is set to; 0 on failure.
uint32_t plat_tty_baud(int fd);
