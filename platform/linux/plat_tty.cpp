/*
 * Puts a serial descriptor into raw mode at any numeric baud rate through termios2 and BOTHER, and
 * reads back the output rate it holds.
 */
#include "plat_tty.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

int plat_tty_setup(int fd, uint32_t baud)
{
    struct termios2 t {};
    if (baud == 0 || ioctl(fd, TCGETS2, &t) != 0) return -1;
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    // With both zero, read returns at once with whatever is queued, which suits the reader's poll
    // loop.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (ioctl(fd, TCSETS2, &t) != 0) return -1;
    ioctl(fd, TCFLSH, TCIOFLUSH);
    return 0;
}

uint32_t plat_tty_baud(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}
