// Serial port: "COMn" mapped to a tty device, a reader thread handing
// received bytes to a callback, bounded blocking writes.
#include "plat.h"
#include "plat_common.h"
#include "plat_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

// Shared by the caller's thread and the reader thread; only the atomics are written by both.
struct plat_serial_s {
    int fd = -1;
    std::atomic<bool> running{false}; // cleared by close; the reader stops
    std::atomic<bool> alive{true};    // cleared by the reader when the device vanishes
    std::atomic<plat_serial_rx_fn> rx{nullptr};
    plat_thread_t reader = nullptr;
    // Filled by each read and passed to the callback, so the next read overwrites what the
    // callback was given.
    uint8_t buf[256];
};

// This bounds how long close waits for the reader to notice running has been cleared.
static constexpr int reader_poll_ms = 100;

int plat_serial_device_path(const char *name, char *buf, size_t size)
{
    int n = plat_serial_com_number(name);
    if (n < 0 || !buf || size == 0) return -1;
    // A setting in the "serial" section for this name wins; otherwise the port numbered 3 maps to
    // /dev/ttyS2.
    if (plat_ini_get_in("serial", name, buf, size)) return 0;
    int len = std::snprintf(buf, size, "/dev/ttyS%d", n - 1);
    // Output cut short by a small buffer fails rather than naming another device.
    return len > 0 && static_cast<size_t>(len) < size ? 0 : -1;
}

static void *plat_serial_reader(void *arg)
{
    auto *port = static_cast<plat_serial_t *>(arg);
    while (port->running.load(std::memory_order_acquire)) {
        pollfd p{port->fd, POLLIN, 0};
        int r = poll(&p, 1, reader_poll_ms);
        if (r < 0 && errno == EINTR) continue;
        // A hang-up is not tested here: the read that follows returns 0 or EIO and ends the loop.
        if (r < 0 || (p.revents & (POLLERR | POLLNVAL))) {
            break;
        }
        if (r == 0) continue;
        ssize_t n = read(port->fd, port->buf, sizeof port->buf);
        if (n > 0) {
            if (plat_serial_rx_fn fn = port->rx.load(std::memory_order_acquire)) fn(port, port->buf, static_cast<size_t>(n));
            continue;
        }
        // EAGAIN is expected, because the descriptor was opened non-blocking.
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        break; // end of file, EIO or a hang-up: the device is gone
    }
    // Only a reader that stopped on its own marks the port dead; one stopped by close leaves alive
    // set.
    if (port->running.load(std::memory_order_acquire)) port->alive.store(false, std::memory_order_release);
    return nullptr;
}

plat_serial_t *plat_serial_open(const char *name, uint32_t baud)
{
    char path[256];
    if (plat_serial_device_path(name, path, sizeof path) != 0) return nullptr;
    // O_NONBLOCK keeps open from waiting on the modem lines and lets reads and writes return at
    // once.
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Exclusive, as the port is not shared with other programs.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || plat_tty_setup(fd, baud) != 0) {
        close(fd);
        return nullptr;
    }
    auto *port = new (std::nothrow) plat_serial_t;
    if (!port) {
        close(fd);
        return nullptr;
    }
    port->fd = fd;
    // This is set before the thread starts, so its loop does not exit on the first check.
    port->running.store(true);
    if (plat_thread_start(&port->reader, nullptr, plat_serial_reader, port) != 0) {
        close(fd);
        delete port;
        return nullptr;
    }
    return port;
}

void plat_serial_set_rx_callback(plat_serial_t *port, plat_serial_rx_fn fn)
{
    if (port) port->rx.store(fn, std::memory_order_release);
}

int plat_serial_alive(const plat_serial_t *port) { return port && port->alive.load(std::memory_order_acquire) ? 1 : 0; }

int plat_serial_write(plat_serial_t *port, const uint8_t *data, size_t len)
{
    if (!plat_serial_alive(port)) return -1;
    // Null data with a length reports a failed write, not a dead port.
    if (len > 0 && !data) return 0;
    uint32_t start = plat_tick_ms();
    size_t done = 0;
    while (done < len) {
        ssize_t n = write(port->fd, data + done, len - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return 0;
        // Unsigned subtraction stays correct when the millisecond tick wraps.
        uint32_t spent = plat_tick_ms() - start;
        if (spent >= plat_serial_write_timeout_ms) return 0; // a stalled adapter: give up rather than hang the main loop
        pollfd p{port->fd, POLLOUT, 0};
        // The wait uses only the time left; a timed-out poll loops back to the spent check.
        if (poll(&p, 1, static_cast<int>(plat_serial_write_timeout_ms - spent)) < 0 && errno != EINTR) return 0;
    }
    return 1;
}

void plat_serial_close(plat_serial_t *port)
{
    if (!port) return;
    // The reader is stopped and joined before the descriptor is closed, so it never polls a closed
    // or reused descriptor.
    port->running.store(false, std::memory_order_release);
    plat_thread_join(port->reader, nullptr);
    close(port->fd);
    delete port;
}
