// What any host on the network may answer a console search with, and the
// console address a person types. The first input byte picks the reader:
// bit 0 clear, the rest is one reply datagram; set, the rest is the typed
// address text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "protocol/discover.h"
#include "protocol/edition.h"
#include "fuzz_check.h"

namespace {

// Four decimal parts of one to three digits, each 0..255, and nothing else.
bool ipv4_expected(const std::string &t)
{
    int parts = 0;
    size_t i = 0;
    for (;;) {
        size_t start = i;
        unsigned v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 4) v = v * 10 + (t[i++] - '0');
        size_t digits = i - start;
        if (digits == 0 || digits > 3 || v > 255) return false;
        if (++parts == 4) return i == t.size();
        if (i == t.size() || t[i] != '.') return false;
        ++i;
    }
}

void check_reply(const uint8_t *data, size_t len)
{
    // Exactly the datagram's length on the heap, so that reading past it is seen.
    auto *buf = static_cast<uint8_t *>(malloc(len ? len : 1));
    if (len) memcpy(buf, data, len);
    discover_entry_t e;
    memset(&e, 0xA5, sizeof e);
    const uint32_t src = 0x1401A8C0;
    if (discover_parse_reply(buf, len, src, &e)) {
        FUZZ_REQUIRE(len >= 9u && buf[1] >= 7 && size_t{buf[1]} + 2 <= len);
        FUZZ_REQUIRE(e.addr == src);
        FUZZ_REQUIRE(memchr(e.name, 0, sizeof e.name) != nullptr);
        // The name is the bytes after the header up to the check word, cut
        // at the first NUL and at 31 bytes; "unnamed" becomes the model.
        size_t n = buf[1] > 8 ? buf[1] - 8 : 0;
        std::string sent(reinterpret_cast<const char *>(buf + 8), n < 31 ? n : 31);
        sent = sent.c_str();
        FUZZ_REQUIRE(std::string(e.name) == (sent == "unnamed" ? std::string(g_edition.model_name) : sent));
    }
    free(buf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    if (len == 0) return 0;
    if (data[0] & 1) {
        std::string text(reinterpret_cast<const char *>(data + 1), len - 1);
        text = text.c_str(); // the text ends at its first NUL, as typed text does
        FUZZ_REQUIRE(link_ipv4_text_valid(text.c_str()) == ipv4_expected(text));
    } else {
        check_reply(data + 1, len - 1);
    }
    return 0;
}
