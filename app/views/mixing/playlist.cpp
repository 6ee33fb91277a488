/*
 * Reads and writes the player's cache text with cJSON. playlist_parse walks the "folders" array
 * and hands each folder to parse_folder, which checks every file entry and parses its "c" text
 * through parse_id. A running file count is shared across all folders, so one limit bounds the
 * whole tree. Any failure empties the output, so a caller never gets half a tree. playlist_print
 * builds the same shape from a list of folder pointers and gives an empty string when any cJSON
 * call fails.
 */
#include "views/mixing/playlist.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/utf8.h"

namespace {

using json_ptr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// "%u" text of a u32 and nothing else: the ids are the console's own.
bool parse_id(const char *s, uint32_t *id)
{
    // A missing or empty text is no id.
    if (!s || !*s) return false;
    uint64_t v = 0;
    for (const char *p = s; *p; ++p) {
        // At most ten digits are taken, so v can never overflow uint64_t. Signs, spaces and any
        // other character refuse the text.
        if (*p < '0' || *p > '9' || p - s >= 10) return false;
        v = v * 10 + static_cast<uint64_t>(*p - '0');
    }
    // Ten digits can still be too large: "4294967295" is kept, "4294967296" refused.
    if (v > UINT32_MAX) return false;
    *id = static_cast<uint32_t>(v);
    return true;
}

// Appends one checked folder to *out. *files is the running count over every folder, raised once
// per file, so the caller's limit spans the whole text.
bool parse_folder(const cJSON *f, std::vector<playlist_folder_t> *out, size_t *files)
{
    const cJSON *c = cJSON_GetObjectItemCaseSensitive(f, "c");
    const cJSON *n = cJSON_GetObjectItemCaseSensitive(f, "n");
    const cJSON *list = cJSON_GetObjectItemCaseSensitive(f, "files");
    // The folder's "c" must be a string, though its value is never used.
    if (!cJSON_IsObject(f) || !cJSON_IsString(c) || !cJSON_IsString(n) || !cJSON_IsArray(list)) return false;
    playlist_folder_t folder{};
    // The name goes through utf8_copy with the fixed array's size.
    utf8_copy(folder.name, sizeof folder.name, n->valuestring);
    const cJSON *e = nullptr;
    cJSON_ArrayForEach(e, list)
    {
        const cJSON *fc = cJSON_GetObjectItemCaseSensitive(e, "c");
        const cJSON *fn = cJSON_GetObjectItemCaseSensitive(e, "n");
        uint32_t id = 0;
        if (!cJSON_IsObject(e) || !cJSON_IsString(fn) || !cJSON_IsString(fc) || !parse_id(fc->valuestring, &id)) return false;
        // The count rises before the push, so the 65536th file anywhere in the text refuses it.
        if (++*files > PLAYLIST_FILES_MAX) return false;
        folder.files.push_back(playlist_file(id, fn->valuestring));
    }
    // Only a folder whose every file parsed is kept.
    out->push_back(std::move(folder));
    return true;
}

} // namespace

playlist_file_t playlist_file(uint32_t id, const char *name)
{
    playlist_file_t f{};
    f.id = id;
    utf8_copy(f.name, sizeof f.name, name);
    return f;
}

bool playlist_parse(const char *text, size_t len, std::vector<playlist_folder_t> *out)
{
    out->clear();
    // Null, empty or over-PLAYLIST_TEXT_MAX text is refused before any parsing.
    if (!text || len == 0 || len > PLAYLIST_TEXT_MAX) return false;
    json_ptr root(cJSON_ParseWithLength(text, len), cJSON_Delete);
    const cJSON *folders = cJSON_GetObjectItemCaseSensitive(root.get(), "folders");
    if (!cJSON_IsObject(root.get()) || !cJSON_IsArray(folders)) return false;
    size_t files = 0;
    const cJSON *f = nullptr;
    cJSON_ArrayForEach(f, folders)
    {
        // The folder count is capped at PLAYLIST_FILES_MAX as well, so empty folders cannot grow
        // the vector without bound.
        if (out->size() >= PLAYLIST_FILES_MAX || !parse_folder(f, out, &files)) {
            out->clear();
            return false;
        }
    }
    return true;
}

// Each folder's "c" is written as "0". Each file's id is written as decimal text, the form
// parse_id reads back.
std::string playlist_print(const std::vector<const playlist_folder_t *> &folders)
{
    json_ptr root(cJSON_CreateObject(), cJSON_Delete);
    cJSON *list = cJSON_AddArrayToObject(root.get(), "folders");
    if (!list) return {};
    for (const playlist_folder_t *folder : folders) {
        cJSON *f = cJSON_CreateObject();
        // Once added, the object belongs to root and goes with it. Only a failed add needs its own
        // delete.
        if (!f || !cJSON_AddItemToArray(list, f)) {
            cJSON_Delete(f);
            return {};
        }
        cJSON *files = nullptr;
        if (!cJSON_AddStringToObject(f, "c", "0") || !cJSON_AddStringToObject(f, "n", folder->name) ||
            !(files = cJSON_AddArrayToObject(f, "files")))
            return {};
        for (const playlist_file_t &file : folder->files) {
            // 12 bytes hold the ten digits of the largest u32 plus the terminator.
            char id[12];
            std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(file.id));
            cJSON *e = cJSON_CreateObject();
            if (!e || !cJSON_AddItemToArray(files, e)) {
                cJSON_Delete(e);
                return {};
            }
            if (!cJSON_AddStringToObject(e, "c", id) || !cJSON_AddStringToObject(e, "n", file.name)) return {};
        }
    }
    // The printed text comes from cJSON's allocator and goes back through cJSON_free.
    std::unique_ptr<char, decltype(&cJSON_free)> text(cJSON_PrintUnformatted(root.get()), cJSON_free);
    return text ? std::string(text.get()) : std::string();
}

// Sum of every folder's file count; an empty list gives 0.
size_t playlist_count_files(const std::vector<playlist_folder_t> &folders)
{
    size_t n = 0;
    for (const auto &f : folders) n += f.files.size();
    return n;
}
