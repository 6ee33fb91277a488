#include "link_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <set>
#include <thread>

#include "base/ui_thread.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "plat.h"
#include "plat_net.h"
#include "program/program.h"
#include "protocol/proto.h"

link_fixture::link_fixture(uint32_t kind) : sim_(std::make_unique<console_sim>(g_edition)), kind_(kind)
{
    debug_options = {};
    ui_thread_set();
    link_config.link_type = kind;
    link_config.heartbeat_enabled = 1;
    if (kind == LINK_KIND_TCP) {
        sim_->start_tcp();
        link_service_tcp_port = sim_->tcp_port();
    } else {
        sim_->start_udp();
        link_console_port = sim_->udp_port();
    }
    link_console_addr = sim_loopback();
    program_wire();
    proto_init();
    std::set<int> before = udp_sockets();
    link_open();
    heard_ = link_rx_heard.load();
    for (int fd : udp_sockets())
        if (!before.count(fd)) link_sock_ = fd;
    sockaddr_in a{};
    socklen_t alen = sizeof a;
    if (link_sock_ >= 0 && getsockname(link_sock_, reinterpret_cast<sockaddr *>(&a), &alen) == 0) link_port_ = ntohs(a.sin_port);
    sock_drops_ = plat_net_rx_drops(link_sock_);
}

link_fixture::~link_fixture()
{
    // A model check may have stopped the link; close what was opened.
    link_config.link_type = kind_;
    link_close();
    link_console_addr = 0;
    link_console_port = LINK_CONSOLE_PORT;
    link_service_tcp_port = LINK_SERVICE_TCP_PORT;
    link_config.link_type = LINK_KIND_UDP;
    link_config.heartbeat_enabled = 1;
    debug_options = {};
}

bool link_fixture::settle(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Over UDP each datagram the console sent to the link's socket is
        // either taken by the receive thread, which counts it, or dropped
        // by the system; answers sent elsewhere (a probe's) are not waited
        // for. Over TCP the pass reads the socket itself. The counts are
        // never moved on by a wait that ran out: an answer still on its
        // way would be forgotten, and later waits would end before theirs.
        const uint64_t sent = sim_->datagrams_to(link_port_) - datagrams_;
        const uint64_t got = (link_rx_heard.load(std::memory_order_acquire) - heard_) +
                             static_cast<uint32_t>(plat_net_rx_drops(link_sock_) - sock_drops_);
        const bool arrived = kind_ == LINK_KIND_TCP || link_port_ == 0 || got >= sent;
        if (arrived && sim_->idle()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

std::set<int> link_fixture::udp_sockets()
{
    std::set<int> found;
    for (int fd = 0; fd < 1024; fd++) {
        int type = 0;
        socklen_t tlen = sizeof type;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &tlen) == 0 && type == SOCK_DGRAM) found.insert(fd);
    }
    return found;
}

bool link_fixture::pass()
{
    const uint64_t received = sim_->received_count(), sent = sim_->sent_count();
    proto_poll();
    // A console too slow to settle counts as one still busy.
    const bool moved = !settle(20) || sim_->received_count() != received || sim_->sent_count() != sent;
    if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return moved;
}

bool link_fixture::run_until(const std::function<bool()> &pred, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        pass();
    }
    return true;
}

bool link_fixture::run_until_skipping(const std::function<bool()> &pred, uint32_t program_ms, uint32_t skip_ms)
{
    const uint32_t start = plat_tick_ms();
    while (!pred()) {
        if (plat_tick_ms() - start >= program_ms) return false;
        pass();
        plat_tick_skip(skip_ms);
    }
    return true;
}

void link_fixture::run_for(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) pass();
    // Frames still on their way reach the simulator's log before we return.
    settle(200);
}

bool link_fixture::drain(int timeout_ms)
{
    const param_store_t &s = param_store;
    auto left = [&] {
        return s.writes_pending || s.reads_pending || s.surface.pending || s.scene_name_reads.pending ||
               s.scene_name_writes.pending || s.strip_name_reads.pending || s.strip_name_writes.pending;
    };
    // What the console sent before this has arrived; then passes until two
    // in a row found nothing pending and moved nothing (so every answer that
    // came has been handled, even one that a loaded machine held back).
    settle(200);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (int quiet = 0;;) {
        quiet = !pass() && !left() ? quiet + 1 : 0;
        if (quiet == 2) return true;
        if (std::chrono::steady_clock::now() > end) break;
    }
    settle(200);
    return false;
}

int link_fixture::udp_socket()
{
    const uint16_t port = sim_->peer_port();
    for (int fd = 0; port != 0 && fd < 1024; fd++) {
        int type = 0;
        socklen_t tlen = sizeof type;
        sockaddr_in a{};
        socklen_t alen = sizeof a;
        if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &tlen) == 0 && type == SOCK_DGRAM &&
            getsockname(fd, reinterpret_cast<sockaddr *>(&a), &alen) == 0 && a.sin_family == AF_INET && ntohs(a.sin_port) == port)
            return fd;
    }
    return -1;
}
