// Configuration texts as a console sends them: every pair read out with
// several buffer sizes, lookups of the keys the program asks for, and
// parse_uint over each value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "protocol/kv_reader.h"

namespace {

const char *const kKeys[] = {"CMD", "RESULT", "DEVNAME", "FW_VER", "SCENEKEYLOCK", "LAYER", "ETH_IP", ""};

// Buffers exactly max bytes long on the heap, so that a write past them is seen.
void read_all(const char *text, size_t len, size_t keymax, size_t valmax)
{
    kv_reader_t *r = kv_open(text, len);
    if (!r) {
        FUZZ_REQUIRE(len == 0);
        return;
    }
    char *key = static_cast<char *>(malloc(keymax));
    char *value = static_cast<char *>(malloc(valmax));
    int pairs = 0;
    while (kv_next(r, key, keymax, value, valmax)) {
        FUZZ_REQUIRE(strlen(key) < keymax && strlen(value) < valmax);
        FUZZ_REQUIRE(memchr(key, '\n', strlen(key)) == nullptr && memchr(value, '\n', strlen(value)) == nullptr);
        FUZZ_REQUIRE(strchr(key, '=') == nullptr);
        parse_uint(value);
        FUZZ_REQUIRE(++pairs <= static_cast<int>(len));
    }
    for (const char *k : kKeys) {
        const char *saved = r->cursor;
        int found = kv_find(r, k, value, valmax);
        FUZZ_REQUIRE(r->cursor == saved);
        FUZZ_REQUIRE(strlen(value) < valmax);
        if (!found) FUZZ_REQUIRE(value[0] == 0);
    }
    free(key);
    free(value);
    kv_close(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    // On the wire the text has no terminating NUL: hand over an exact copy.
    char *text = static_cast<char *>(malloc(len ? len : 1));
    memcpy(text, data, len);
    read_all(text, len, 64, 64);
    read_all(text, len, 32, 4);
    read_all(text, len, 1, 1);
    free(text);
    std::string s(reinterpret_cast<const char *>(data), len);
    parse_uint(s.c_str());
    return 0;
}
