// The media player's folder tree of the USB disk and its cache file
// "playlist.json": {"folders":[{"c":"0","n":folder,"files":[{"c":id,"n":name}]}]}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t PLAYLIST_FILE_NAME_MAX = 99;   // bytes, NUL not counted
constexpr size_t PLAYLIST_FOLDER_NAME_MAX = 63; // what the list keeps
// More files than the console can count is no cache of a disk.
constexpr size_t PLAYLIST_FILES_MAX = 65535;
constexpr size_t PLAYLIST_TEXT_MAX = 32u << 20;

struct playlist_file_t {
    uint32_t id;
    char name[PLAYLIST_FILE_NAME_MAX + 1];
};

struct playlist_folder_t {
    char name[PLAYLIST_FOLDER_NAME_MAX + 1];
    std::vector<playlist_file_t> files;
};

playlist_file_t playlist_file(uint32_t id, const char *name);

// Reads a cache text. Anything damaged (not JSON, a wrong type, an id that
// is not an unsigned 32-bit decimal, too many files) refuses the whole
// text: false and *out empty.
bool playlist_parse(const char *text, size_t len, std::vector<playlist_folder_t> *out);
// The cache text of the folders in order; empty when it cannot be made.
std::string playlist_print(const std::vector<const playlist_folder_t *> &folders);
size_t playlist_count_files(const std::vector<playlist_folder_t> &folders);
