/*
 * Hooks link_send_tap so each frame the link sends is copied into one shared list, which take()
 * hands out and empties.
 */
#include "tx_trace.h"

#include <utility>

#include "protocol/link.h"

namespace {

std::vector<frame_bytes> captured;

void tap(const uint8_t *data, size_t len) { captured.emplace_back(data, data + len); }

} // namespace

tx_trace::tx_trace()
{
    captured.clear();
    link_send_tap = tap;
}

tx_trace::~tx_trace() { link_send_tap = nullptr; }

std::vector<frame_bytes> tx_trace::take() { return std::exchange(captured, {}); }

std::vector<uint16_t> frame_words(const frame_bytes &f)
{
    std::vector<uint16_t> w;
    // Byte 1 bounds the words: with f[1] = 7, bytes 3..6 give two words.
    for (size_t i = 3; i + 1 < f[1]; i += 2) w.push_back(static_cast<uint16_t>(f[i] << 8 | f[i + 1]));
    return w;
}
