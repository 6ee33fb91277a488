// Captures the frames handed to the link, with no transport needed.
#pragma once
#include <cstdint>
#include <vector>

using frame_bytes = std::vector<uint8_t>;

class tx_trace {
public:
    tx_trace(); // starts capturing; one capture at a time
    ~tx_trace();
    // Frames sent since the last call (or since the start).
    std::vector<frame_bytes> take();
};

// Big-endian words of a frame's payload.
std::vector<uint16_t> frame_words(const frame_bytes &f);
