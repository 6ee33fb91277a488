// A protocol engine linked over real UDP (or TCP) to a console simulator on
// 127.0.0.1, with a main loop the test drives pass by pass.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "console_sim.h"

class link_fixture {
public:
    // kind: the link type to run (UDP or TCP).
    explicit link_fixture(uint32_t kind = 2);
    ~link_fixture();

    console_sim &sim() { return *sim_; }
    // One main-loop pass: the protocol pass, then, like the main loop's wait
    // on its wake semaphore, a wait of at most 20 ms that ends once the
    // console has handled what it was sent and its answers have arrived. A
    // pass that had nothing in flight only yields for a millisecond. True
    // when the console received or sent something meanwhile, or did not
    // settle in time.
    bool pass();
    // Runs passes until pred holds; false after timeout_ms.
    bool run_until(const std::function<bool()> &pred, int timeout_ms = 3000);
    // As run_until, but each pass also moves the program's clock on by
    // skip_ms, so its time-outs come due without the wait; false after
    // program_ms of the program's time.
    bool run_until_skipping(const std::function<bool()> &pred, uint32_t program_ms, uint32_t skip_ms = 50);
    // Runs passes for about ms milliseconds; frames sent meanwhile have
    // reached the simulator when it returns.
    void run_for(int ms);
    // Runs passes until nothing is left to send or answer (every write
    // acknowledged or given up, no read or name request outstanding, every
    // answer handled) or until timeout_ms; true when nothing is left.
    bool drain(int timeout_ms = 3000);
    // Waits at most ms until the console has handled all it was sent and
    // what it answered has arrived; true when so.
    bool settle(int ms = 20);
    // The link's UDP socket, found by the port the console last heard it
    // from; -1 before the console heard anything.
    int udp_socket();

private:
    static std::set<int> udp_sockets();

    std::unique_ptr<console_sim> sim_;
    uint32_t kind_;
    int link_sock_ = -1;      // the UDP socket link_open made
    uint16_t link_port_ = 0;  // its port
    uint64_t datagrams_ = 0;  // the console's datagrams to it at the start
    uint32_t heard_ = 0;      // the receive thread's count then
    uint32_t sock_drops_ = 0; // and the socket's drops
};
