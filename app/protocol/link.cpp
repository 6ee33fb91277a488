/*
 * Carries console bytes over one transport picked by link_config.link_type: a serial port, UDP to
 * the chosen console, TCP to the local service on loopback, or none. UDP datagrams arrive on a
 * receive thread and serial chunks through the port's callback; both land whole in a ring that
 * link_poll_rx drains into the caller's FIFO on the UI thread, while TCP is read straight into the
 * FIFO by the same poll. A full ring or a changed socket drop count raises a loss flag that
 * link_rx_take_loss reads and clears. link_open sets up a transport; link_close takes down the one
 * it opened.
 */
#include "protocol/link.h"

#include <algorithm>
#include <cstdio>

#include "base/log.h"
#include "base/ui_thread.h"
#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"
#include "plat_net.h"
#include "plat.h"
#include "protocol/proto_ui.h"
#include "protocol/ring.h"

// 0 means no console is chosen: link_udp_send sends nothing and every datagram counts as foreign.
std::atomic<uint32_t> link_console_addr{0};
uint16_t link_console_port = LINK_CONSOLE_PORT;
uint16_t link_service_tcp_port = LINK_SERVICE_TCP_PORT;
uint16_t link_probe_port = LINK_PROBE_PORT;
bool link_online;
bool local_device;
uint32_t link_last_read_tick;
std::atomic<uint32_t> link_rx_dropped{0};
std::atomic<uint32_t> link_rx_foreign{0};
std::atomic<uint32_t> link_rx_heard{0};
// When set, it sees every frame link_send passes on, before the transport sends it.
void (*link_send_tap)(const uint8_t *data, size_t len);

namespace {

// Set on the first failed ring put of a chunk and when the socket's drop count changes; cleared by
// link_open and by link_rx_take_loss.
std::atomic<bool> rx_lost{false}; // see link_rx_take_loss

struct link_udp_t {
    int sock = -1;
    uint8_t *rx_buffer = nullptr;
    int rx_size = 0;
    uint32_t drops_seen = 0; // the socket's drop count at the last look
    // Filled by the receive thread, drained only by link_pump_rx on the UI thread.
    ring_t ring;
    uint8_t ring_storage[LINK_RING_SIZE];
    plat_thread_t thread = nullptr;
    std::atomic<bool> running{false};
};

enum tcp_state_t { TCP_IDLE = 0, TCP_CONNECTING = 1, TCP_CONNECTED = 2 };

struct link_tcp_t {
    tcp_state_t state = TCP_IDLE;
    uint32_t tick = 0;
    int sock = -1;
    uint8_t *rx_buffer = nullptr;
    int rx_size = 0;
};

struct link_serial_t {
    plat_serial_t *port = nullptr;
    std::atomic<bool> running{true}; // cleared first on close: a reader waiting for room gives up
    ring_t ring;
    uint8_t ring_storage[LINK_RING_SIZE];
};

link_udp_t *udp;
link_tcp_t *tcp;
link_serial_t *serial;

// A datagram or serial chunk goes into the ring whole or not at all. A main
// loop that is behind gets time to make room; meanwhile what follows waits
// in the socket or the port, which may overflow: a full ring counts as a
// loss either way.
void ring_take(ring_t *ring, const uint8_t *data, size_t len, const std::atomic<bool> *running)
{
    // Each retry wakes the main loop and sleeps 1 ms, so a chunk waits about LINK_RX_WAIT_MS ms,
    // or less once running is cleared, before it counts as dropped; only the first failure raises
    // the loss flag.
    for (int waited = 0; !ring_put_all(ring, data, static_cast<int32_t>(len)); waited++) {
        if (waited == 0) rx_lost.store(true, std::memory_order_release);
        if (waited >= LINK_RX_WAIT_MS || (running && !running->load(std::memory_order_acquire))) {
            link_rx_dropped.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        proto_report(proto_shell_hooks().wake);
        plat_sleep(1);
    }
    // The wake after the loop comes on success too, so the main loop learns of new bytes.
    proto_report(proto_shell_hooks().wake);
}

// ---------------------------------------------------------------- UDP

void *link_udp_rx_thread(void *arg)
{
    auto *u = static_cast<link_udp_t *>(arg);
    while (u->running.load(std::memory_order_acquire)) {
        // The 10 ms timeout lets the thread see running cleared soon after link_udp_close.
        int ready = plat_net_wait(u->sock, 10, false);
        if (ready < 0) plat_sleep(10); // a failing wait must not spin
        if (ready <= 0) continue;
        uint32_t from = 0;
        uint16_t port = 0;
        long n = plat_net_recvfrom(u->sock, u->rx_buffer, u->rx_size, &from, &port);
        if (n <= 0) continue;
        // Only the chosen console may talk to us.
        uint32_t console = link_console_addr.load(std::memory_order_acquire);
        // Datagrams from any other sender, or all of them while no console is chosen, count as
        // foreign; a length beyond the buffer counts as dropped and is not stored.
        if (console == 0 || from != console)
            link_rx_foreign.fetch_add(1, std::memory_order_relaxed);
        else if (n > u->rx_size)
            link_rx_dropped.fetch_add(1, std::memory_order_relaxed);
        else
            ring_take(&u->ring, u->rx_buffer, static_cast<size_t>(n), &u->running);
        // Counts every datagram received, foreign and dropped ones included.
        link_rx_heard.fetch_add(1, std::memory_order_release);
    }
    return nullptr;
}

void link_udp_open()
{
    udp = new link_udp_t;
    udp->sock = plat_net_udp();
    // On failure udp stays allocated with sock -1, so link_is_open is true while sends and polls
    // do nothing.
    if (udp->sock < 0) {
        log_print(LOG_ERROR, "link: no UDP socket");
        return;
    }
    // Bound at once (any port), so the receive thread waits on a real socket.
    if (plat_net_bind(udp->sock, 0, 0) != 0) log_print(LOG_WARN, "link: bind of the console socket failed");
    // Small datagrams cost the kernel far more than their size: room for a
    // burst while the receive thread waits for the main loop.
    if (plat_net_set_rcvbuf(udp->sock, 1 << 20) != 0) log_print(LOG_WARN, "link: receive buffer not enlarged");
    udp->rx_buffer = new uint8_t[LINK_RX_BUFFER];
    udp->rx_size = LINK_RX_BUFFER;
    ring_init(&udp->ring, udp->ring_storage, LINK_RING_SIZE);
    udp->running = true;
    // Without a thread, running is cleared and thread nulled, so link_udp_close skips the join.
    if (plat_thread_start(&udp->thread, nullptr, link_udp_rx_thread, udp) != 0) {
        log_print(LOG_ERROR, "link: receive thread not started");
        udp->running = false;
        udp->thread = nullptr;
    }
}

void link_udp_send(const uint8_t *data, size_t len)
{
    uint32_t console = link_console_addr.load(std::memory_order_acquire);
    if (!udp || udp->sock < 0 || console == 0) return;
    plat_net_sendto(udp->sock, data, len, console, link_console_port);
}

int link_udp_poll_rx(fifo_t *fifo)
{
    if (!udp || udp->sock < 0) return 0;
    uint32_t drops = plat_net_rx_drops(udp->sock);
    // Any change of the socket's count, not its size, raises the loss flag.
    if (drops != udp->drops_seen) {
        udp->drops_seen = drops;
        rx_lost.store(true, std::memory_order_release);
    }
    return link_pump_rx(fifo, &udp->ring);
}

void link_udp_close()
{
    if (!udp) return;
    // running is cleared before the join, so the thread leaves its next 10 ms wait or its ring
    // wait.
    udp->running = false;
    if (udp->thread) plat_thread_join(udp->thread, nullptr);
    plat_net_close(udp->sock);
    delete[] udp->rx_buffer;
    delete udp;
    udp = nullptr;
}

// ---------------------------------------------------------------- TCP

void tcp_drop(link_tcp_t *t, uint32_t now)
{
    // tick marks the drop, so the idle state tries again 5000 ms later.
    plat_net_close(t->sock);
    t->sock = -1;
    t->state = TCP_IDLE;
    t->tick = now;
}

void link_tcp_connect()
{
    link_tcp_t *t = tcp;
    uint32_t now = plat_tick_ms();
    // A socket left from an earlier try is closed first, so only one exists at a time.
    if (t->sock >= 0) tcp_drop(t, now);
    t->sock = plat_net_tcp_nonblocking();
    t->tick = now;
    if (t->sock < 0) {
        t->state = TCP_IDLE;
        return;
    }
    int r = plat_net_connect(t->sock, plat_net_loopback(), link_service_tcp_port);
    // Here 1 counts as connected at once, any other value from 0 up as still connecting, and a
    // negative one drops to idle.
    if (r < 0)
        tcp_drop(t, now);
    else
        t->state = r == 1 ? TCP_CONNECTED : TCP_CONNECTING;
}

void link_tcp_open()
{
    tcp = new link_tcp_t;
    tcp->rx_buffer = new uint8_t[LINK_RX_BUFFER];
    tcp->rx_size = LINK_RX_BUFFER;
    link_tcp_connect();
}

int link_tcp_poll_rx(fifo_t *fifo)
{
    link_tcp_t *t = tcp;
    if (!t) return 0;
    uint32_t now = plat_tick_ms();
    switch (t->state) {
    case TCP_CONNECTED: {
        // Read no more than the FIFO can take; the rest waits in the socket.
        int room = std::min(fifo_free(fifo), t->rx_size);
        if (room <= 0 || plat_net_wait(t->sock, 0, false) <= 0) return 0;
        long n = plat_net_recv(t->sock, t->rx_buffer, static_cast<size_t>(room));
        // A recv of 0 or less drops the socket to idle, to be retried 5000 ms later.
        if (n <= 0) {
            tcp_drop(t, now);
            return 0;
        }
        fifo_write(fifo, t->rx_buffer, static_cast<int32_t>(n));
        // TCP bytes do not pass through link_pump_rx, so the receive trace is printed here.
        if (debug_options.print_rx) link_trace_hex("R: ", t->rx_buffer, static_cast<size_t>(n));
        return static_cast<int>(n);
    }
    case TCP_CONNECTING:
        // Unsigned ticks keep now - tick right across a wrap of the millisecond counter. A connect
        // still pending after 2000 ms is started again; one that turns writable is connected
        // unless the socket reports an error.
        if (now - t->tick > 2000) {
            link_tcp_connect();
        } else if (plat_net_wait(t->sock, 0, true) > 0) {
            if (plat_net_error(t->sock) != 0) {
                tcp_drop(t, now);
            } else {
                t->state = TCP_CONNECTED;
                t->tick = now;
            }
        }
        return 0;
    default:
        if (now - t->tick > 5000) link_tcp_connect();
        return 0;
    }
}

void link_tcp_send(const uint8_t *data, size_t len)
{
    // Sends whenever a socket exists, also while it is still connecting.
    if (tcp && tcp->sock >= 0) plat_net_send(tcp->sock, data, len);
}

void link_tcp_close()
{
    if (!tcp) return;
    plat_net_close(tcp->sock);
    delete[] tcp->rx_buffer;
    delete tcp;
    tcp = nullptr;
}

// ---------------------------------------------------------------- serial

void link_serial_on_rx(plat_serial_t *port, const uint8_t *data, size_t len)
{
    // Does nothing while serial is null.
    if (serial) ring_take(&serial->ring, data, len, &serial->running);
}

void link_serial_open()
{
    serial = new link_serial_t;
    ring_init(&serial->ring, serial->ring_storage, LINK_RING_SIZE);
    // Port name and baud come from link_config; a failed open leaves serial allocated with a null
    // port, so sends and polls do nothing.
    serial->port = plat_serial_open(link_config.serial_port, link_config.baud);
    if (serial->port) {
        plat_serial_set_rx_callback(serial->port, link_serial_on_rx);
        log_print(LOG_INFO, "open serial port '%s' success!", link_config.serial_port);
    } else {
        log_print(LOG_ERROR, "open serial port '%s' fail", link_config.serial_port);
    }
}

int link_serial_poll_rx(fifo_t *fifo) { return serial && serial->port ? link_pump_rx(fifo, &serial->ring) : 0; }

void link_serial_send(const uint8_t *data, size_t len)
{
    if (serial && serial->port) plat_serial_write(serial->port, data, len);
}

void link_serial_close()
{
    if (!serial) return;
    serial->running = false;
    plat_serial_close(serial->port);
    delete serial;
    serial = nullptr;
}

int link_nop(fifo_t *) { return 0; }

// ---------------------------------------------------------------- transports

struct link_ops_t {
    void (*open)();
    void (*send)(const uint8_t *, size_t);
    int (*poll_rx)(fifo_t *);
    void (*close)();
};

void nop_open() {}
void nop_send(const uint8_t *, size_t) {}

// Indexed by kind - 1, so the rows must follow link_kind_t: serial 1, UDP 2, TCP 3, none 4; the
// none row uses nop_open as its close.
const link_ops_t LINK_OPS[] = {
    {.open = link_serial_open, .send = link_serial_send, .poll_rx = link_serial_poll_rx, .close = link_serial_close},
    {.open = link_udp_open, .send = link_udp_send, .poll_rx = link_udp_poll_rx, .close = link_udp_close},
    {.open = link_tcp_open, .send = link_tcp_send, .poll_rx = link_tcp_poll_rx, .close = link_tcp_close},
    {.open = nop_open, .send = nop_send, .poll_rx = link_nop, .close = nop_open},
};

// The transport of the configured kind; null for a stopped or unknown kind.
const link_ops_t *link_ops()
{
    uint32_t kind = link_config.link_type;
    // LINK_KIND_STOPPED (5) and any value outside 1..4 give null.
    return kind >= LINK_KIND_SERIAL && kind <= LINK_KIND_NONE ? &LINK_OPS[kind - 1] : nullptr;
}

// One UDP socket on 127.0.0.1 at the probe port; -1 when it cannot be had.
int probe_socket()
{
    int s = plat_net_udp();
    if (s < 0) return -1;
    if (plat_net_bind(s, plat_net_loopback(), link_probe_port) != 0) {
        log_print(LOG_WARN, "link: bind of the probe socket to port %u failed", link_probe_port);
        plat_net_close(s);
        return -1;
    }
    return s;
}

// Sends the probe and waits up to ms for a valid frame.
bool probe_once(int s, int ms)
{
    // Sent from the probe port on loopback to the console port; the reply must fit 16 bytes and
    // pass the frame check.
    plat_net_sendto(s, PROTO_PROBE_FRAME, sizeof PROTO_PROBE_FRAME, plat_net_loopback(), link_console_port);
    if (plat_net_wait(s, ms, false) <= 0) return false;
    uint8_t reply[16];
    uint32_t from = 0;
    uint16_t port = 0;
    long n = plat_net_recvfrom(s, reply, sizeof reply, &from, &port);
    return n > 0 && n <= static_cast<long>(sizeof reply) && proto_frame_check(reply, static_cast<size_t>(n));
}

// The transport link_open opened; closed by link_close even after the kind
// has changed.
const link_ops_t *open_ops;

} // namespace

void link_open()
{
    // Whatever the last link_open opened is closed first, even when the kind has changed since.
    link_close();
    rx_lost = false;
    if (const link_ops_t *ops = link_ops()) {
        ops->open();
        open_ops = ops;
    }
}

void link_send(const uint8_t *data, size_t len)
{
    // Goes by the kind at call time; each transport's send checks its own state, so after a kind
    // change since link_open the transport sends nothing.
    if (const link_ops_t *ops = link_ops()) {
        if (link_send_tap) link_send_tap(data, len);
        ops->send(data, len);
        if (debug_options.print_tx) link_trace_hex("S: ", data, len);
    }
}

int link_poll_rx(fifo_t *fifo)
{
    ui_thread_check(__func__); // the rings' one consumer
    const link_ops_t *ops = link_ops();
    // A null fifo gives 0.
    return ops && fifo ? ops->poll_rx(fifo) : 0;
}

void link_close()
{
    if (open_ops) open_ops->close();
    open_ops = nullptr;
}

// True while any transport's state exists, even one whose socket or port failed to open.
bool link_is_open() { return udp || tcp || serial; }

bool link_rx_take_loss() { return rx_lost.exchange(false, std::memory_order_acq_rel); }

int link_pump_rx(fifo_t *fifo, ring_t *ring)
{
    // One static buffer, so calls must not overlap.
    static uint8_t staging[LINK_PUMP_MAX];
    // Never more than the FIFO can take: what stays in the ring comes next pass.
    int n = std::min({ring_count(ring), static_cast<int32_t>(LINK_PUMP_MAX), fifo_free(fifo)});
    for (int i = 0; i < n; i++) ring_get(ring, &staging[i]);
    if (n <= 0) return 0;
    if (debug_options.print_rx) link_trace_hex("R: ", staging, static_cast<size_t>(n));
    // n never exceeds the FIFO's free room, so this write never refuses or overwrites: with 100
    // bytes free and 300 in the ring, 100 move now and the rest on later passes, LINK_PUMP_MAX
    // allowing.
    fifo_write(fifo, staging, n);
    return n;
}

void link_trace_hex(const char *prefix, const uint8_t *data, size_t len)
{
    printf("%s", prefix);
    for (size_t i = 0; i < len; i++) printf("%02X", data[i]);
    printf(" ts: %u\n", plat_tick_ms());
}

bool link_probe_local()
{
    int s = probe_socket();
    if (s < 0) return false;
    bool ok = false;
    // Up to three probes of 100 ms each; false when the probe port cannot be bound or no valid
    // reply came.
    for (int i = 0; i < 3 && !ok; i++) ok = probe_once(s, 100);
    plat_net_close(s);
    return ok;
}

bool link_wait_datacenter()
{
    int s = probe_socket();
    if (s < 0) return false;
    // Blocks until three valid replies have come, at least 200 ms apart; failed probes are retried
    // without limit, so false comes only when the socket cannot be had.
    for (int answers = 0; answers < 3;) {
        if (probe_once(s, 200)) {
            answers++;
            plat_sleep(200);
        }
    }
    plat_net_close(s);
    return true;
}
