// Calls that meet a FIFO where a file belongs must not wait for a writer.
#pragma once

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// Runs fn, which meets the FIFO at path; false when it still waits after a
// few seconds (it is then let go by opening the FIFO for writing).
template <class Fn> bool returns_despite_fifo(const std::string &path, Fn fn)
{
    auto run = std::async(std::launch::async, fn);
    if (run.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd); // its reader then reads the end of the data
    run.wait();
    return false;
}
