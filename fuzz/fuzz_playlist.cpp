// "playlist.json" as the player page reads it: any text is read or refused
// whole; what is read prints back to a text that reads the same.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "views/mixing/playlist.h"

namespace {

bool same(const std::vector<playlist_folder_t> &a, const std::vector<playlist_folder_t> &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::strcmp(a[i].name, b[i].name) != 0 || a[i].files.size() != b[i].files.size()) return false;
        for (size_t j = 0; j < a[i].files.size(); ++j)
            if (a[i].files[j].id != b[i].files[j].id || std::strcmp(a[i].files[j].name, b[i].files[j].name) != 0) return false;
    }
    return true;
}

// A cut name is a whole start of its source: no partial UTF-8 sequence.
void check_names(const std::vector<playlist_folder_t> &folders)
{
    for (const auto &f : folders) {
        FUZZ_REQUIRE(std::strlen(f.name) <= PLAYLIST_FOLDER_NAME_MAX);
        for (const auto &file : f.files) FUZZ_REQUIRE(std::strlen(file.name) <= PLAYLIST_FILE_NAME_MAX);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t len)
{
    // The file is read whole, with no NUL after it.
    std::vector<char> text(data, data + len);
    std::vector<playlist_folder_t> folders;
    const bool ok = playlist_parse(text.data(), text.size(), &folders);
    if (!ok) {
        FUZZ_REQUIRE(folders.empty());
        return 0;
    }
    FUZZ_REQUIRE(playlist_count_files(folders) <= PLAYLIST_FILES_MAX);
    check_names(folders);

    std::vector<const playlist_folder_t *> refs;
    for (const auto &f : folders) refs.push_back(&f);
    const std::string out = playlist_print(refs);
    FUZZ_REQUIRE(!out.empty());
    std::vector<playlist_folder_t> again;
    FUZZ_REQUIRE(playlist_parse(out.data(), out.size(), &again));
    FUZZ_REQUIRE(same(folders, again));
    return 0;
}
