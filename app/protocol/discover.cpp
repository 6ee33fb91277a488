/*
 * Finds consoles of this edition on the local networks. A broadcast address is worked out for each
 * usable adapter, the fixed identify frame is sent to each address from one UDP socket, and
 * replies are read until one wait passes with nothing or the overall limit runs out. Each reply is
 * checked against the edition's device code and type, and is kept only once per source address.
 * The wait, the limit and the port are globals that a scan reads each time it runs.
 */
#include "protocol/discover.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "protocol/edition.h"
#include "protocol/frame.h"
#include "protocol/kv_reader.h"
#include "protocol/proto.h"
#include "plat.h"
#include "plat_net.h"
#include "base/utf8.h"

uint16_t discover_port = 8086;
uint32_t discover_wait_ms = 200;
uint32_t discover_limit_ms = 3000;

namespace {

// Sent byte for byte as it stands to every broadcast address.
constexpr uint8_t k_identify[] = {0x80, 0x04, PROTO_CMD_IDENTIFY, 0x00, 0x25, 0x68};
// Offset of the console name in a reply. The name runs to the end of the framed bytes.
constexpr size_t k_name_offset = 8;

// A timeout and an error both count as not readable.
bool wait_readable(int fd, uint32_t ms) { return plat_net_wait(fd, static_cast<int>(ms), false) > 0; }

// Dotted text of an address in network byte order.
void addr_text(uint32_t addr, char *out, size_t size)
{
    // The bytes are read in memory order. For an address in network byte order, this is the dotted
    // order.
    const auto *b = reinterpret_cast<const uint8_t *>(&addr);
    std::snprintf(out, size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

// VMware's host-only and NAT adapters: described so on Windows, named
// vmnet1, vmnet8 ... on Linux.
bool is_vmware_host_adapter(const char *description)
{
    return std::strstr(description, "VMware") || std::strncmp(description, "vmnet", 5) == 0;
}

} // namespace

int discover_broadcast_addrs(uint32_t *out, int max)
{
    plat_adapter_t adapters[DISCOVER_MAX_ADAPTERS];
    int n = plat_adapter_list(adapters, DISCOVER_MAX_ADAPTERS);
    if (n < 0) return -1;
    int count = 0;
    // Stops once out holds max addresses, even when more adapters remain.
    for (int i = 0; i < n && count < max; ++i) {
        const plat_adapter_t &a = adapters[i];
        if (a.addr == 0 || is_vmware_host_adapter(a.description)) continue;
        // An adapter without a mask is taken as a /24 network.
        uint32_t mask = a.netmask ? a.netmask : plat_net_addr(0xFFFFFF00u);
        out[count++] = a.addr | ~mask;
    }
    return count;
}

bool discover_parse_reply(const uint8_t *buf, size_t len, uint32_t src, discover_entry_t *entry)
{
    if (!proto_frame_check(buf, len)) return false;
    const size_t flen = buf[1]; // bytes before the check word
    // At least 7 framed bytes are needed so that the code word at 4 and 5 and the type byte at 6
    // exist.
    if (flen < 7 || buf[2] != PROTO_CMD_IDENTIFY) return false;
    const uint16_t code = wire_get16(buf + 4);
    const uint8_t type = buf[6];
    // The edition's code and type are stored as text and parsed to numbers before the compare.
    if (code != parse_uint(g_edition.device_code_text) || type != parse_uint(g_edition.device_type_text)) return false;
    *entry = {};
    entry->addr = src;
    // A frame of 8 bytes or fewer gives an empty name.
    const size_t n = flen > k_name_offset ? flen - k_name_offset : 0;
    utf8_copy(entry->name, sizeof entry->name, reinterpret_cast<const char *>(buf + k_name_offset), n);
    if (std::strcmp(entry->name, "unnamed") == 0) {
        std::snprintf(entry->name, sizeof entry->name, "%s", g_edition.model_name);
    }
    return true;
}

int discover_scan_run(discover_entry_t *out, int max)
{
    uint32_t targets[DISCOVER_MAX_ADAPTERS];
    // A result of -1 sends nothing, but the socket is still opened and the wait still runs.
    int ntargets = discover_broadcast_addrs(targets, DISCOVER_MAX_ADAPTERS);
    int fd = plat_net_udp();
    if (fd < 0) return 0;
    if (plat_net_allow_broadcast(fd) != 0) log_print(LOG_WARN, "discover: broadcast not allowed on the socket");
    for (int i = 0; i < ntargets; ++i) {
        char text[16];
        addr_text(targets[i], text, sizeof text);
        log_print(LOG_INFO, "discover %s", text);
        if (plat_net_sendto(fd, k_identify, sizeof k_identify, targets[i], discover_port) != 0)
            log_print(LOG_WARN, "discover: identify request to %s not sent", text);
    }

    // Answers are collected until one wait passes in silence, but never for
    // longer than the limit, so a sender that keeps sending cannot hold the
    // interface.
    const uint32_t start = plat_tick_ms();
    // The first sleep counts against the limit, because start was taken before it.
    plat_sleep(discover_wait_ms);
    int count = 0;
    while (plat_tick_ms() - start < discover_limit_ms) {
        // Each wait is the shorter of the quiet wait and what is left of the limit.
        uint32_t left = discover_limit_ms - (plat_tick_ms() - start);
        if (!wait_readable(fd, left < discover_wait_ms ? left : discover_wait_ms)) break;
        uint8_t buf[256];
        uint32_t from = 0;
        uint16_t from_port = 0;
        long got = plat_net_recvfrom(fd, buf, sizeof buf, &from, &from_port);
        // A datagram longer than the buffer was cut and is no reply.
        if (got <= 0 || got > static_cast<long>(sizeof buf)) continue;
        discover_entry_t e;
        // Once max entries are stored, datagrams are still read, which empties the socket, but
        // they are dropped.
        if (count >= max || !discover_parse_reply(buf, static_cast<size_t>(got), from, &e)) continue;
        bool known = false;
        // A repeat answer from the same source address is skipped, and the first answer stays.
        for (int i = 0; i < count && !known; ++i) known = out[i].addr == e.addr;
        if (!known) out[count++] = e;
    }
    plat_net_close(fd);
    return count;
}

bool link_ipv4_text_valid(const char *text)
{
    if (!text || !*text) return false;
    int parts = 0;
    const char *p = text;
    for (;;) {
        int digits = 0;
        unsigned value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<unsigned>(*p - '0');
            if (++digits > 3) return false;
            ++p;
        }
        if (digits == 0 || value > 255) return false;
        ++parts;
        if (*p == '\0') return parts == 4;
        if (*p != '.' || parts == 4) return false;
        ++p;
    }
}
