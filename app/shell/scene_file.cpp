/*
 * Converts one console scene between its transfer buffer and a JSON text. Building recomputes the
 * last word as a CRC check word and packs every parameter word into 8-character hex records. It
 * then wraps the records with the edition's code and type texts, a device magic, the scene name,
 * the stored strip names and a CRC over the record text. Reading checks the same keys in turn: it
 * parses the text, matches code and type as numbers and verifies both CRCs. It then decodes the
 * records into a zeroed heap copy, which reaches *out only if every record decodes.
 */
#include "shell/scene_file.h"

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "base/utf8.h"

namespace {

// Records are packed without separators, so record i starts at offset 8*i; index 5 with value
// 0x1234 is "00051234".
constexpr int record_chars = 8;        // "%04X%04X": index, value
constexpr size_t device_text_max = 15; // code and type texts together

using json_ptr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The CRC covers exactly n bytes with no terminator; it serves both the device magic and the data
// magic.
uint16_t crc_of(const char *s, size_t n) { return crc16_modbus(reinterpret_cast<const uint8_t *>(s), n); }

// Hexadecimal digits (an optional "0x" first) up to the first other
// character.
uint32_t hex_text(const char *s)
{
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
    uint32_t v = 0;
    for (; *s; ++s) {
        int d;
        if (*s >= '0' && *s <= '9')
            d = *s - '0';
        else if (*s >= 'a' && *s <= 'f')
            d = *s - 'a' + 10;
        else if (*s >= 'A' && *s <= 'F')
            d = *s - 'A' + 10;
        else
            break;
        // Once six digits have been read, v exceeds 0xFFFFF; "1234567" gives 0x123456 after six
        // digits, and the seventh pins it at 0xFFFFFFFF.
        v = v > 0xFFFFFu ? 0xFFFFFFFFu : v * 16 + static_cast<uint32_t>(d); // saturates, never matches
    }
    return v;
}

// 0 for anything that is not a string (no model has code or type 0).
uint32_t hex_of(const cJSON *item)
{
    const char *s = cJSON_GetStringValue(item);
    return s ? hex_text(s) : 0;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads exactly four characters and stops at the first non-hex one, so a NUL inside a short tail
// fails instead of being read past.
bool hex4(const char *s, uint16_t *out)
{
    uint16_t v = 0;
    for (int i = 0; i < 4; ++i) {
        int d = hex_digit(s[i]);
        if (d < 0) return false;
        // Most significant digit first: "00FF" gives 0x00FF.
        v = static_cast<uint16_t>(v << 4 | d);
    }
    *out = v;
    return true;
}

bool number_equals(const cJSON *item, uint16_t value)
{
    // Compares the JSON number's double exactly, so a string "1234" or a number 1234.5 never
    // matches.
    return cJSON_IsNumber(item) && item->valuedouble == static_cast<double>(value);
}

// s may fill all 32 bytes without a NUL.
std::string name_text(const char (&s)[PARAM_NAME_SIZE])
{
    char name[PARAM_NAME_SIZE];
    utf8_copy(name, sizeof name, s, sizeof s);
    return name;
}

} // namespace

const char *scene_file_message(scene_file_status_t status)
{
    switch (status) {
    case SCENE_FILE_OK:
        return "";
    case SCENE_FILE_NOT_SCENE:
        return "WRONG SCENE FILE!";
    case SCENE_FILE_WRONG_DEVICE:
        return "WRONG DEVICE CODE!";
    case SCENE_FILE_BAD:
        // SCENE_FILE_BAD and any value not listed fall through to the generic failure text.
        break;
    }
    return "IMPORT FAIL!";
}

uint16_t scene_check_word(const uint16_t *words, int count)
{
    // The buffer holds every word of scene_xfer_t as two bytes, so count must not exceed that word
    // count.
    uint8_t bytes[2 * (sizeof scene_xfer_t::words / sizeof(uint16_t))];
    int n = 0;
    // The condition stops before the last word, which holds the check itself; with count 3, words
    // 0 and 1 give the bytes lo, hi, lo, hi.
    for (int i = 0; i + 1 < count; ++i) {
        bytes[n++] = static_cast<uint8_t>(words[i]);
        bytes[n++] = static_cast<uint8_t>(words[i] >> 8);
    }
    return crc16_modbus(bytes, static_cast<size_t>(n));
}

uint16_t scene_device_magic(const edition_config_t &edition)
{
    // The texts are joined without a separator, so code "AB" with type "C" hashes the same as "A"
    // with "BC".
    std::string s = std::string(edition.device_code_text) + edition.device_type_text;
    return crc_of(s.data(), s.size());
}

std::string scene_file_build(scene_xfer_t *x, int num, const edition_config_t &edition)
{
    const int count = edition.param_count;
    // The last word is overwritten before encoding, so the file always carries a check word that
    // fits the words written.
    x->words[count - 1] = scene_check_word(x->words, count);

    // The string is preallocated to count*8 characters, and each record is copied without the NUL
    // that snprintf puts in rec.
    std::string data(static_cast<size_t>(count) * record_chars, '\0');
    for (int i = 0; i < count; ++i) {
        char rec[record_chars + 1];
        snprintf(rec, sizeof rec, "%04X%04X", static_cast<unsigned>(i), static_cast<unsigned>(x->words[i]));
        memcpy(&data[static_cast<size_t>(i) * record_chars], rec, record_chars);
    }

    json_ptr root(cJSON_CreateObject(), cJSON_Delete);
    if (!root) return "";
    cJSON *r = root.get();
    cJSON *scenes = nullptr, *scene = nullptr, *text = nullptr;
    // The chain stops at the first failed allocation. Each scene is attached to scenes right after
    // it is created, so deleting root frees everything built so far.
    bool ok =
        cJSON_AddStringToObject(r, "code", edition.device_code_text) &&
        cJSON_AddStringToObject(r, "type", edition.device_type_text) &&
        cJSON_AddNumberToObject(r, "magic", scene_device_magic(edition)) && (scenes = cJSON_AddArrayToObject(r, "scenes")) &&
        (scene = cJSON_CreateObject()) && cJSON_AddItemToArray(scenes, scene) && cJSON_AddNumberToObject(scene, "num", num) &&
        cJSON_AddStringToObject(scene, "name", name_text(x->name).c_str()) && (text = cJSON_AddArrayToObject(scene, "text"));
    for (int i = 0; ok && i < PARAM_STRIP_NAMES; ++i) {
        cJSON *line = cJSON_CreateString(name_text(x->lines[i]).c_str());
        ok = line && cJSON_AddItemToArray(text, line);
    }
    ok = ok && cJSON_AddStringToObject(scene, "data", data.c_str()) &&
         cJSON_AddNumberToObject(scene, "magic", crc_of(data.data(), data.size()));
    if (!ok) return "";
    // cJSON allocates the printed text, so it is freed once copied into the std::string.
    char *out = cJSON_PrintUnformatted(r);
    if (!out) return "";
    std::string s(out);
    cJSON_free(out);
    return s;
}

scene_file_status_t scene_file_read(const char *text, const edition_config_t &edition, scene_xfer_t *out)
{
    // A null text is treated like one that fails to parse.
    json_ptr root(text ? cJSON_Parse(text) : nullptr, cJSON_Delete);
    if (!root) return SCENE_FILE_NOT_SCENE;
    const cJSON *r = root.get();
    const cJSON *code = cJSON_GetObjectItemCaseSensitive(r, "code");
    const cJSON *type = cJSON_GetObjectItemCaseSensitive(r, "type");
    const cJSON *magic = cJSON_GetObjectItemCaseSensitive(r, "magic");
    const cJSON *scenes = cJSON_GetObjectItemCaseSensitive(r, "scenes");
    // A missing top-level key counts as BAD, not NOT_SCENE.
    if (!code || !type || !magic || !scenes) return SCENE_FILE_BAD;

    // The comparison is numeric, so "0x1A" and "1a" match; a non-string reads as 0.
    if (hex_of(code) != hex_text(edition.device_code_text) || hex_of(type) != hex_text(edition.device_type_text))
        return SCENE_FILE_WRONG_DEVICE;

    // Both are strings here: a missing or empty one reads as 0, which no model has.
    const char *code_text = cJSON_GetStringValue(code), *type_text = cJSON_GetStringValue(type);
    if (!code_text || !type_text) return SCENE_FILE_WRONG_DEVICE;
    std::string device = std::string(code_text) + type_text;
    // The magic is checked against the file's own code and type texts. Joined texts longer than
    // device_text_max are rejected before the CRC is computed.
    if (device.size() > device_text_max || !number_equals(magic, crc_of(device.data(), device.size()))) return SCENE_FILE_BAD;

    // Only the first scene is read. A non-array or an empty array yields null here, which the
    // check below reports as BAD.
    const cJSON *scene = cJSON_IsArray(scenes) ? cJSON_GetArrayItem(scenes, 0) : nullptr;
    const cJSON *name = scene ? cJSON_GetObjectItemCaseSensitive(scene, "name") : nullptr;
    const cJSON *lines = scene ? cJSON_GetObjectItemCaseSensitive(scene, "text") : nullptr;
    const cJSON *data = scene ? cJSON_GetObjectItemCaseSensitive(scene, "data") : nullptr;
    const cJSON *dmagic = scene ? cJSON_GetObjectItemCaseSensitive(scene, "magic") : nullptr;
    if (!name || !lines || !data || !dmagic) return SCENE_FILE_BAD;
    // An all-zero scene from a file that lost its data would wipe the console's scene.
    const char *d = cJSON_GetStringValue(data);
    if (!d) return SCENE_FILE_NOT_SCENE;
    size_t dlen = strlen(d);
    if (!number_equals(dmagic, crc_of(d, dlen))) return SCENE_FILE_BAD;

    // The copy is zeroed first, so words, names and lines the file omits stay 0 or empty, and a
    // failing record leaves *out untouched.
    auto x = std::make_unique<scene_xfer_t>();
    memset(x.get(), 0, sizeof *x);
    if (const char *s = cJSON_GetStringValue(name)) utf8_copy(x->name, sizeof x->name, s);
    if (cJSON_IsArray(lines)) {
        int i = 0;
        // Lines beyond PARAM_STRIP_NAMES are ignored, and a non-string line leaves its slot empty.
        for (const cJSON *line = lines->child; line && i < PARAM_STRIP_NAMES; line = line->next, ++i)
            if (const char *s = cJSON_GetStringValue(line)) utf8_copy(x->lines[i], sizeof x->lines[i], s);
    }
    const int count = edition.param_count;
    // A tail shorter than one record is dropped: with dlen 20, the records at 0 and 8 are read and
    // the last 4 characters are ignored.
    for (size_t pos = 0; pos + record_chars <= dlen; pos += record_chars) {
        uint16_t index, value;
        if (!hex4(d + pos, &index) || !hex4(d + pos + 4, &value)) return SCENE_FILE_BAD;
        // An out-of-range index is skipped, and a later duplicate index overwrites an earlier one.
        if (index < count) x->words[index] = value;
    }
    // Recomputed here, so any value the file gives for the last index has no effect.
    x->words[count - 1] = scene_check_word(x->words, count);
    *out = *x;
    return SCENE_FILE_OK;
}
