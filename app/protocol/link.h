// The console link: one transport chosen by the build settings block's link
// type, with open, send, receive-poll and close, plus the local-service
// probe. Main thread, except the receive threads.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct fifo_t;
struct ring_t;

constexpr uint16_t LINK_CONSOLE_PORT = 8086;
constexpr uint16_t LINK_SERVICE_TCP_PORT = 8087;
constexpr uint16_t LINK_PROBE_PORT = 1080;
// The ring holds about 350 ms of a flood of 20,000 console changes a second,
// so a main loop busy drawing loses none of them.
constexpr int LINK_RING_SIZE = 65536;
constexpr int LINK_RX_BUFFER = 1024;
constexpr int LINK_PUMP_MAX = 4096;
// How long a receive thread waits for room in a full ring before it drops
// what it holds (the socket or port keeps what comes meanwhile).
constexpr int LINK_RX_WAIT_MS = 200;

// The selected console, network byte order; 0 = none (demo: nothing sent).
// Written by the device list on the main thread, read by the receive thread.
extern std::atomic<uint32_t> link_console_addr;
// The console's UDP port and the local service's ports (host byte order);
// fixed in the program, changed only by tests.
extern uint16_t link_console_port;
extern uint16_t link_service_tcp_port;
extern uint16_t link_probe_port;

// Online state: set by every read reply, cleared once no read reply came
// for LINK_ONLINE_TIMEOUT_MS; written by the protocol engine alone
// (proto_link_heard, proto_link_watch, proto_link_forget).
constexpr uint32_t LINK_ONLINE_TIMEOUT_MS = 5100;
extern bool link_online;
extern uint32_t link_last_read_tick;

// Datagrams dropped whole because they were larger than the receive buffer,
// found the ring full for LINK_RX_WAIT_MS, or came from another sender than
// the console.
extern std::atomic<uint32_t> link_rx_dropped;
extern std::atomic<uint32_t> link_rx_foreign;
// Datagrams the UDP receive thread has dealt with (taken, dropped or
// foreign): a test knows from it that what a console sent has arrived.
extern std::atomic<uint32_t> link_rx_heard;

// Whether received bytes may have been lost since the last call: a datagram
// or serial chunk found the ring full, or the system dropped datagrams at
// the socket. The protocol pass then reads the console again.
bool link_rx_take_loss();

// Sees every frame handed to a transport, sent or not (diagnostics, tests).
extern void (*link_send_tap)(const uint8_t *data, size_t len);

// Opens the transport of the configured kind (closing one still open).
void link_open();
void link_send(const uint8_t *data, size_t len);
int link_poll_rx(fifo_t *fifo);
// Closes the transport that link_open opened, whatever the kind is now (the
// model check stops the link by changing it), and joins its thread.
void link_close();
int link_pump_rx(fifo_t *fifo, ring_t *ring);
void link_trace_hex(const char *prefix, const uint8_t *data, size_t len);

// Whether an open transport exists (tests).
bool link_is_open();

bool link_probe_local();
// The console runs on this machine (link_probe_local at start-up).
extern bool local_device;
bool link_wait_datacenter();
