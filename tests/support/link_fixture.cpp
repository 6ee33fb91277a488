#include "link_fixture.h"

#include <chrono>
#include <thread>

#include "edition.h"
#include "link.h"
#include "proto.h"

link_fixture::link_fixture(uint32_t kind) : sim_(std::make_unique<console_sim>(g_edition)), kind_(kind)
{
    debug_options = {};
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
    proto_init();
    link_open();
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

void link_fixture::pass()
{
    proto_poll();
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (sim_->sent_count() == seen_ && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    if (sim_->sent_count() != seen_) {
        seen_ = sim_->sent_count();
        std::this_thread::sleep_for(std::chrono::microseconds(100)); // let it arrive
    }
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

void link_fixture::run_for(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) pass();
    // Frames still on their way reach the simulator's log before we return.
    size_t heard = sim_->frames().size();
    for (int quiet = 0, waited = 0; quiet < 5 && waited < 200; waited++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        size_t now = sim_->frames().size();
        quiet = now == heard ? quiet + 1 : 0;
        heard = now;
    }
}
