// A scene file's text as the import hands it over (cut at the first NUL),
// read into the transfer buffers. A refused file leaves them untouched; an
// accepted one has its names terminated, its check word right, and reads
// back the same once exported again.
#include <cstdint>
#include <cstring>
#include <string>

#include "protocol/edition.h"
#include "fuzz_check.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "shell/scene_file.h"

namespace {

bool terminated(const char *s, size_t size) { return memchr(s, 0, size) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    static scene_xfer_t out, sentinel, again;
    std::string text(reinterpret_cast<const char *>(data), strnlen(reinterpret_cast<const char *>(data), len));
    memset(&sentinel, 0xA5, sizeof sentinel);
    out = sentinel;
    scene_file_status_t st = scene_file_read(text.c_str(), g_edition, &out);
    FUZZ_REQUIRE(*scene_file_message(st) != 0 || st == SCENE_FILE_OK);
    if (st != SCENE_FILE_OK) {
        FUZZ_REQUIRE(memcmp(&out, &sentinel, sizeof out) == 0);
        return 0;
    }
    const int count = g_edition.param_count;
    FUZZ_REQUIRE(out.words[count - 1] == scene_check_word(out.words, count));
    FUZZ_REQUIRE(terminated(out.name, sizeof out.name));
    for (const auto &line : out.lines) FUZZ_REQUIRE(terminated(line, sizeof line));

    std::string file = scene_file_build(&out, 1, g_edition);
    FUZZ_REQUIRE(!file.empty());
    FUZZ_REQUIRE(scene_file_read(file.c_str(), g_edition, &again) == SCENE_FILE_OK);
    FUZZ_REQUIRE(memcmp(out.words, again.words, sizeof(uint16_t) * static_cast<size_t>(count)) == 0);
    FUZZ_REQUIRE(strcmp(out.name, again.name) == 0);
    for (int i = 0; i < PARAM_STRIP_NAMES; i++) FUZZ_REQUIRE(strcmp(out.lines[i], again.lines[i]) == 0);
    return 0;
}
