// Serial port with overlapped I/O: one reader thread per open port waits for
// received characters and hands them to the callback; writes wait at most
// plat_serial_write_timeout_ms. The reader never closes the port itself: it
// marks a vanished device and ends, and plat_serial_close joins it.
#include "plat.h"
#include "plat_common.h"
#include "plat_win32.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <new>

// Each kind of overlapped operation has its own OVERLAPPED and manual-reset event. The reader's
// comm-event wait and read can then be in flight on the one handle while another thread writes.
struct plat_serial_s {
    HANDLE port = INVALID_HANDLE_VALUE;
    HANDLE read_event = nullptr, write_event = nullptr, wait_event = nullptr;
    OVERLAPPED read_ov{}, write_ov{}, wait_ov{};
    std::atomic<bool> running{false}; // cleared by close; the reader stops
    std::atomic<bool> alive{true};    // cleared by the reader when the device vanishes
    // Atomic so the callback can be swapped while the reader runs; when it is null, received bytes
    // are read and dropped.
    std::atomic<plat_serial_rx_fn> rx{nullptr};
    plat_thread_t reader = nullptr;
    // Touched only by drain on the reader thread; its size is the largest chunk handed to the
    // callback.
    uint8_t buf[256];
};

// Bounds how long the reader takes to notice close, and how long it backs off after an unexpected
// wait error.
static constexpr DWORD reader_poll_ms = 100;

// Only names that plat_serial_com_number accepts are turned into paths, with the device-namespace
// prefix added. For "COM3" that gives \\.\COM3, 8 characters, so size must be at least 9; a
// truncated result returns -1.
int plat_serial_device_path(const char *name, char *buf, size_t size)
{
    if (!buf || size == 0 || plat_serial_com_number(name) < 0) return -1;
    int len = std::snprintf(buf, size, "\\\\.\\%s", name);
    return len > 0 && static_cast<size_t>(len) < size ? 0 : -1;
}

// Closes whatever open got to create, so it serves both a half-finished open and a close. The
// reader must already have ended, since it uses these handles.
static void release(plat_serial_t *p)
{
    for (HANDLE *h : {&p->read_event, &p->write_event, &p->wait_event})
        if (*h) CloseHandle(*h);
    if (p->port != INVALID_HANDLE_VALUE) CloseHandle(p->port);
    delete p;
}

// Reads what the receive queue holds, in chunks of at most 256 bytes.
static bool drain(plat_serial_t *p)
{
    // Returns false only when ClearCommError fails, which the reader takes as a lost device; a
    // failed or empty read just ends this drain with true.
    for (;;) {
        DWORD errors = 0;
        COMSTAT st{};
        if (!ClearCommError(p->port, &errors, &st)) return false;
        if (st.cbInQue == 0) return true;
        // With 600 bytes queued, the loop reads 256, 256 and then 88.
        DWORD want = st.cbInQue < sizeof p->buf ? st.cbInQue : sizeof p->buf, got = 0;
        // The event is reset before the read starts, so the wait below cannot see the signal left
        // by an earlier completion.
        ResetEvent(p->read_event);
        if (!ReadFile(p->port, p->buf, want, &got, &p->read_ov)) {
            if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(p->port, &p->read_ov, &got, TRUE)) return true;
        }
        if (got == 0) return true;
        // The callback runs on the reader thread, and buf is overwritten by the next chunk, so the
        // bytes are valid only during the call.
        if (plat_serial_rx_fn fn = p->rx.load(std::memory_order_acquire)) fn(p, p->buf, got);
    }
}

static void *plat_serial_reader(void *arg)
{
    auto *p = static_cast<plat_serial_t *>(arg);
    SetCommMask(p->port, EV_RXCHAR);
    // Anything queued before the reader started is discarded.
    PurgeComm(p->port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    bool waiting = false; // a comm-event wait is outstanding
    while (p->running.load(std::memory_order_acquire)) {
        DWORD mask = 0;
        if (!waiting) {
            ResetEvent(p->wait_event);
            // An immediate completion means characters have arrived, so the queue is drained
            // without waiting on the event.
            if (WaitCommEvent(p->port, &mask, &p->wait_ov)) {
                if (!drain(p)) break;
                continue;
            }
            DWORD err = GetLastError();
            if (err == ERROR_ACCESS_DENIED || err == ERROR_INVALID_HANDLE || err == ERROR_BAD_COMMAND ||
                err == ERROR_DEVICE_NOT_CONNECTED || err == ERROR_OPERATION_ABORTED)
                break; // the device is gone
            // Other errors clear the port's error state, drop pending input, back off
            // reader_poll_ms and retry.
            if (err != ERROR_IO_PENDING) {
                DWORD errors = 0;
                ClearCommError(p->port, &errors, nullptr);
                PurgeComm(p->port, PURGE_RXABORT | PURGE_RXCLEAR);
                Sleep(reader_poll_ms);
                continue;
            }
            waiting = true;
        }
        // Bounded, so that the running flag is looked at every 100 ms.
        if (WaitForSingleObject(p->wait_event, reader_poll_ms) != WAIT_OBJECT_0) continue;
        DWORD n = 0;
        if (!GetOverlappedResult(p->port, &p->wait_ov, &n, FALSE)) {
            DWORD err = GetLastError();
            // ERROR_IO_INCOMPLETE means the wait is still pending, so it stays outstanding.
            if (err == ERROR_IO_INCOMPLETE) continue;
            waiting = false;
            if (err == ERROR_ACCESS_DENIED || err == ERROR_INVALID_HANDLE || err == ERROR_DEVICE_NOT_CONNECTED) break;
            continue;
        }
        waiting = false;
        if (!drain(p)) break;
    }
    // A wait still pending is cancelled and waited out before returning, because wait_ov belongs
    // to the kernel until then and release closes its event.
    if (waiting) {
        CancelIo(p->port);
        DWORD n = 0;
        GetOverlappedResult(p->port, &p->wait_ov, &n, TRUE);
    }
    // alive is cleared only when the loop ended with running still set, meaning the device failed.
    // A stop asked for by close leaves it set.
    if (p->running.load(std::memory_order_acquire)) p->alive.store(false, std::memory_order_release);
    return nullptr;
}

// Opens the port exclusively for overlapped I/O, sets 8 data bits, no parity, one stop bit and no
// flow control, then starts the reader. On any failure everything created is released and null is
// returned.
plat_serial_t *plat_serial_open(const char *name, uint32_t baud)
{
    char path[64];
    if (plat_serial_device_path(name, path, sizeof path) != 0) return nullptr;
    auto *p = new (std::nothrow) plat_serial_t;
    if (!p) return nullptr;
    p->port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    p->read_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    p->write_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    p->wait_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starting from GetCommState keeps the driver's values for every field not set below.
    bool ok = p->port != INVALID_HANDLE_VALUE && p->read_event && p->write_event && p->wait_event && GetCommState(p->port, &dcb);
    if (ok) {
        dcb.BaudRate = baud;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        ok = SetCommState(p->port, &dcb);
    }
    if (ok) {
        p->read_ov.hEvent = p->read_event;
        p->write_ov.hEvent = p->write_event;
        p->wait_ov.hEvent = p->wait_event;
        // running must be true before the thread starts, or the reader's loop would end at once.
        p->running.store(true);
        ok = plat_thread_start(&p->reader, nullptr, plat_serial_reader, p) == 0;
    }
    if (!ok) {
        release(p);
        return nullptr;
    }
    return p;
}

void plat_serial_set_rx_callback(plat_serial_t *port, plat_serial_rx_fn fn)
{
    if (port) port->rx.store(fn, std::memory_order_release);
}

// Reports 0 for a null port and after the reader has seen the device vanish.
int plat_serial_alive(const plat_serial_t *port) { return port && port->alive.load(std::memory_order_acquire) ? 1 : 0; }

// Returns -1 for a dead port, 1 when every byte was written (or len is 0), and 0 on any failure or
// timeout. len must fit WriteFile's DWORD count.
int plat_serial_write(plat_serial_t *port, const uint8_t *data, size_t len)
{
    if (!plat_serial_alive(port)) return -1;
    if (len == 0) return 1;
    if (!data || len > 0xFFFFFFFFu) return 0;
    DWORD wrote = 0;
    ResetEvent(port->write_event);
    if (WriteFile(port->port, data, static_cast<DWORD>(len), &wrote, &port->write_ov)) return wrote == len ? 1 : 0;
    if (GetLastError() != ERROR_IO_PENDING) return 0;
    // A stalled adapter: give up rather than hang the main loop.
    if (WaitForSingleObject(port->write_event, plat_serial_write_timeout_ms) != WAIT_OBJECT_0) {
        // After a timeout the write is cancelled and its end waited for, since write_ov and data
        // must stay valid until the kernel lets go of them.
        CancelIoEx(port->port, &port->write_ov);
        GetOverlappedResult(port->port, &port->write_ov, &wrote, TRUE);
        return 0;
    }
    return GetOverlappedResult(port->port, &port->write_ov, &wrote, FALSE) && wrote == len ? 1 : 0;
}

// The reader notices the cleared flag within about reader_poll_ms, or after a drain in progress
// ends. The callback can still run until the join returns, and only then are the handles freed.
void plat_serial_close(plat_serial_t *port)
{
    if (!port) return;
    port->running.store(false, std::memory_order_release);
    plat_thread_join(port->reader, nullptr);
    release(port);
}
