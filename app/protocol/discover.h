// Console discovery: the identify request to the broadcast address of every
// network adapter and the answers of consoles of this edition's model.
// Main thread; a scan blocks while it waits for answers.
#pragma once

#include <cstddef>
#include <cstdint>

struct discover_entry_t {
    uint32_t addr; // network byte order: the reply's source address
    char name[32]; // NUL-terminated
};

constexpr int DISCOVER_MAX_ENTRIES = 256;
constexpr int DISCOVER_MAX_ADAPTERS = 16;

// Port the request goes to (8086) and the waits of a scan; tests change them.
extern uint16_t discover_port;
extern uint32_t discover_wait_ms;  // silence that ends a scan (200)
extern uint32_t discover_limit_ms; // bound on one whole scan

// Broadcast address of each adapter (network byte order): its address with
// the host part of its netmask set. VMware's host adapters (described as
// VMware, or named vmnet*) and adapters without an address are skipped. The count, or -1 when the adapter list
// cannot be read.
int discover_broadcast_addrs(uint32_t *out, int max);

// Reads one reply datagram of len bytes from src into entry: true when it is
// an identify answer of this edition's device code and type. A name that
// reads "unnamed" becomes the model name.
bool discover_parse_reply(const uint8_t *buf, size_t len, uint32_t src, discover_entry_t *entry);

// Sends the identify request to every broadcast address and collects the
// answers (each address once) into out; the count.
int discover_scan_run(discover_entry_t *out, int max);

// A dotted IPv4 address: exactly four decimal parts of 0..255 and nothing
// after them.
bool link_ipv4_text_valid(const char *text);
