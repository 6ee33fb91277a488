// A protocol engine linked over real UDP (or TCP) to a console simulator on
// 127.0.0.1, with a main loop the test drives pass by pass.
#pragma once
#include <functional>
#include <memory>

#include "console_sim.h"

class link_fixture {
public:
    // kind: the link type to run (UDP or TCP).
    explicit link_fixture(uint32_t kind = 2);
    ~link_fixture();

    console_sim &sim() { return *sim_; }
    // One main-loop pass: the protocol pass, then, like the main loop's wait
    // on its wake semaphore, a wait of at most 20 ms that ends when the
    // console has sent something.
    void pass();
    // Runs passes until pred holds; false after timeout_ms.
    bool run_until(const std::function<bool()> &pred, int timeout_ms = 3000);
    // Runs passes for about ms milliseconds; frames sent meanwhile have
    // reached the simulator when it returns.
    void run_for(int ms);

private:
    std::unique_ptr<console_sim> sim_;
    uint32_t kind_;
    uint64_t seen_ = 0;
};
