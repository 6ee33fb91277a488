// "nativecfg.ini" as a person may leave it: every key the program reads is
// looked up, then one is written and must read back, and a key outside the
// file must stay missing.
//
// Opening files is slow here, so the reader's fopen of the settings file is
// linked to this target's own (-Wl,--wrap=fopen), which serves the input from
// memory; the write check then runs on a real file in the working directory
// (the fuzz scripts run the targets inside their output folder).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "plat.h"

extern "C" FILE *__real_fopen(const char *path, const char *mode);

namespace {

std::string path;
const uint8_t *input; // served instead of the file while set
size_t input_len;

} // namespace

extern "C" FILE *__wrap_fopen(const char *name, const char *mode)
{
    if (!input || path != name || mode[0] != 'r') return __real_fopen(name, mode);
    if (input_len == 0) return __real_fopen("/dev/null", mode);
    return fmemopen(const_cast<uint8_t *>(input), input_len, "rb");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    if (path.empty()) {
        path = "fuzz_nativecfg_" + std::to_string(getpid()) + ".ini";
        plat_ini_set_path(path.c_str());
        atexit([] { unlink(path.c_str()); });
    }
    input = data;
    input_len = len;

    char buf[64];
    plat_ini_get("DEBUG", buf, sizeof buf);
    FUZZ_REQUIRE(strlen(buf) < sizeof buf);
    plat_ini_get("FILE_DIALOG", buf, 2);
    FUZZ_REQUIRE(strlen(buf) < 2);
    int n = plat_ini_get_lang(buf, sizeof buf);
    FUZZ_REQUIRE(n > 0 ? n == static_cast<int>(strlen(buf)) : strcmp(buf, "en") == 0);
    plat_ini_get_in("serial", "COM8", buf, sizeof buf);
    plat_ini_get_in("", "", buf, 1);
    FUZZ_REQUIRE(buf[0] == 0);

    // A change must never be lost: what was written reads back, whatever the
    // file held before. Writing syncs the disk, so only every 256th run takes
    // this path (the first one too, so that a saved input replays it); the
    // reading above is what runs hot.
    static unsigned runs;
    if (runs++ % 256 == 0) {
        int set = plat_ini_set_lang("zh-cn"); // reads the input, writes the real file
        input = nullptr;
        if (set == 0) {
            FUZZ_REQUIRE(plat_ini_get_lang(buf, sizeof buf) == 5 && strcmp(buf, "zh-cn") == 0);
            if (plat_ini_set_in("serial", "COM3", "/dev/ttyUSB1") == 0) {
                FUZZ_REQUIRE(plat_ini_get_in("serial", "COM3", buf, sizeof buf) && strcmp(buf, "/dev/ttyUSB1") == 0);
                FUZZ_REQUIRE(plat_ini_get_lang(buf, sizeof buf) == 5 && strcmp(buf, "zh-cn") == 0);
            }
        }
    }
    input = nullptr;
    return 0;
}
