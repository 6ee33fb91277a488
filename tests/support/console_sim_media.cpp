// The simulator's media unit: status pushes, listing records and a USB disk
// answering the interface's scanner.
#include <algorithm>
#include <cstring>

#include "console_sim.h"

namespace {

// Status pushes and listing chunks both go out as frames of this command; a listing chunk is
// marked by LISTING in its first payload byte.
constexpr uint8_t CMD_MEDIA_STATUS = 113;
constexpr uint8_t LISTING = 0x82;
// These combine in a record's flag byte: FLAG_FILE for anything not a folder, FLAG_LAST on the
// final entry of a list, FLAG_UTF16 when the name field is UTF-16.
constexpr uint8_t FLAG_FILE = 0x01, FLAG_LAST = 0x40, FLAG_UTF16 = 0x80;
constexpr uint8_t KIND_PLAYING = 0, KIND_ITEM = 1, KIND_NO_ITEM = 2;

// An empty string counts as plain, so its name field is a single 0 byte.
bool plain_ascii(const std::string &s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// UTF-8 to UTF-16 units, a character beyond the BMP as a surrogate pair;
// a byte that starts no character becomes '?'.
std::vector<uint16_t> utf16_units(const std::string &s)
{
    std::vector<uint16_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Takes the low six bits of byte i + k without checking that it is a continuation byte;
        // each branch's size test keeps i + k inside s.
        auto cont = [&](size_t k) { return static_cast<unsigned>(s[i + k] & 0x3F); };
        if (c < 0x80) {
            out.push_back(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            out.push_back(static_cast<uint16_t>((c & 0x1F) << 6 | cont(1)));
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            out.push_back(static_cast<uint16_t>((c & 0x0F) << 12 | cont(1) << 6 | cont(2)));
            i += 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
            // Example: U+1F600 gives u = 0xF600, so the pair is 0xD83D then 0xDE00.
            const unsigned u = ((c & 0x07u) << 18 | cont(1) << 12 | cont(2) << 6 | cont(3)) - 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 | u >> 10));
            out.push_back(static_cast<uint16_t>(0xDC00 | (u & 0x3FF)));
            i += 4;
        } else {
            // A stray continuation byte, or a lead byte whose sequence runs past the end, takes
            // only one byte, so each byte after it is decoded on its own.
            out.push_back('?');
            i += 1;
        }
    }
    return out;
}

// Depth-first, looking only at folders and their contents; the first folder with the id wins.
const console_sim::media_entry_t *find_folder(const std::vector<console_sim::media_entry_t> &items, uint32_t id)
{
    for (const auto &e : items) {
        if (!e.folder) continue;
        if (e.id == id) return &e;
        if (const auto *f = find_folder(e.items, id)) return f;
    }
    return nullptr;
}

// Depth-first, descending only through folders; returns the first file with the id.
const console_sim::media_entry_t *find_file(const std::vector<console_sim::media_entry_t> &items, uint32_t id)
{
    for (const auto &e : items) {
        if (!e.folder && e.id == id) return &e;
        if (e.folder)
            if (const auto *f = find_file(e.items, id)) return f;
    }
    return nullptr;
}

std::vector<uint8_t> item_record(const std::vector<console_sim::media_entry_t> &items, size_t n)
{
    // Past the end, including any index into an empty list, a no-item record with item 0 and a
    // one-byte zero name is sent instead.
    if (n >= items.size()) return sim_listing_record(KIND_NO_ITEM, 0, 0, 0, {0});
    const auto &e = items[n];
    const bool wide = !plain_ascii(e.name);
    // Example: the last of three entries, a folder with a non-ASCII name, gets 0x40 | 0x80 = 0xC0.
    uint8_t flags =
        static_cast<uint8_t>((e.folder ? 0 : FLAG_FILE) | (n + 1 == items.size() ? FLAG_LAST : 0) | (wide ? FLAG_UTF16 : 0));
    return sim_listing_record(KIND_ITEM, static_cast<uint16_t>(n), flags, e.id, sim_listing_name(e.name, wide));
}

} // namespace

std::vector<uint8_t> sim_media_status(uint8_t device, uint8_t source, uint8_t play, uint16_t songs, uint16_t current, uint8_t b12,
                                      uint8_t b13, uint8_t b14)
{
    // Songs and current go low byte first, making twelve bytes in all.
    return {device,
            source,
            play,
            0,
            0,
            static_cast<uint8_t>(songs),
            static_cast<uint8_t>(songs >> 8),
            static_cast<uint8_t>(current),
            static_cast<uint8_t>(current >> 8),
            b12,
            b13,
            b14};
}

// Plain names are the bytes and one 0; UTF-16 names are units low byte first and two zeros, so
// "ab" becomes 61 00 62 00 00 00.
std::vector<uint8_t> sim_listing_name(const std::string &utf8, bool utf16)
{
    std::vector<uint8_t> out;
    if (!utf16) {
        out.assign(utf8.begin(), utf8.end());
        out.push_back(0);
        return out;
    }
    for (uint16_t u : utf16_units(utf8)) {
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::vector<uint8_t> sim_listing_record(uint8_t kind, uint16_t item, uint8_t flags, uint32_t id,
                                        const std::vector<uint8_t> &name_field)
{
    // The length is big-endian and counts the name field plus 10; a one-byte name gives n = 11 in
    // a 14-byte record, the last byte being the 8-bit sum of all before it.
    const size_t n = name_field.size() + 10;
    std::vector<uint8_t> r = {0xAA,
                              static_cast<uint8_t>(n >> 8),
                              static_cast<uint8_t>(n),
                              kind,
                              static_cast<uint8_t>(item >> 8),
                              static_cast<uint8_t>(item),
                              flags,
                              0,
                              static_cast<uint8_t>(id >> 24),
                              static_cast<uint8_t>(id >> 16),
                              static_cast<uint8_t>(id >> 8),
                              static_cast<uint8_t>(id)};
    r.insert(r.end(), name_field.begin(), name_field.end());
    uint8_t sum = 0;
    for (uint8_t b : r) sum = static_cast<uint8_t>(sum + b);
    r.push_back(sum);
    return r;
}

void console_sim::set_media_disk(const std::vector<media_entry_t> &root_items)
{
    std::lock_guard<std::mutex> lock(mu_);
    // Replaces the whole tree; the folder last entered is kept as it is.
    media_root_ = root_items;
}

void console_sim::push_media_status(const std::vector<uint8_t> &bytes)
{
    std::vector<uint8_t> payload(bytes);
    // Pads with zeros or cuts to exactly 12 bytes.
    payload.resize(12, 0);
    send_raw(sim_build(CMD_MEDIA_STATUS, payload));
}

void console_sim::push_media_listing(const std::vector<uint8_t> &stream, size_t chunk)
{
    std::lock_guard<std::mutex> lock(mu_);
    send_listing_locked(stream, chunk);
}

// The caller must hold mu_; push_media_listing and handle_media both call this under the lock.
void console_sim::send_listing_locked(const std::vector<uint8_t> &stream, size_t chunk)
{
    // Each 12-byte payload holds the tag, a count and at most 10 stream bytes, hence the clamp; a
    // 14-byte record at chunk 10 goes as 10 bytes, then 4 padded with zeros.
    if (chunk < 1) chunk = 1;
    if (chunk > 10) chunk = 10;
    for (size_t at = 0; at < stream.size(); at += chunk) {
        size_t n = std::min(chunk, stream.size() - at);
        std::vector<uint8_t> payload = {LISTING, static_cast<uint8_t>(n)};
        payload.insert(payload.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + n));
        payload.resize(12, 0);
        std::vector<uint8_t> f = sim_build(CMD_MEDIA_STATUS, payload);
        send_bytes(f.data(), f.size());
    }
}

int console_sim::panel_word(uint16_t id)
{
    std::lock_guard<std::mutex> lock(mu_);
    auto it = panel_words_.find(id);
    return it == panel_words_.end() ? -1 : it->second;
}

void console_sim::handle_media(const uint8_t *items, int len)
{
    if (!answer_media) return;
    std::lock_guard<std::mutex> lock(mu_);
    // Items come in threes: a value low byte first, then a tag; a trailing one or two bytes are
    // ignored.
    for (int i = 0; i + 2 < len; i += 3) {
        const uint16_t value = static_cast<uint16_t>(items[i] | items[i + 1] << 8);
        const uint8_t tag = items[i + 2];
        if (tag == 0xD1) {
            media_arg_hi_ = value;
        } else if (tag == 0xD2) {
            media_arg_lo_ = value;
        } else if (tag == 0xD0) {
            // Example: D1 with 0x0001 then D2 with 0x0002 make id 0x00010002 for the D0 command.
            const uint32_t id = media_arg_hi_ << 16 | media_arg_lo_;
            if (value == 2) { // enter folder
                // Stored even when the folder is unknown; later queries then find no such folder
                // and fall back to the root list.
                media_folder_ = id;
                const media_entry_t *f = id == 0 ? nullptr : find_folder(media_root_, id);
                if (id != 0 && !f) continue;
                send_listing_locked(item_record(f ? f->items : media_root_, 0), 10);
            } else if (value == 8) { // query item: the one after it
                const media_entry_t *f = media_folder_ == 0 ? nullptr : find_folder(media_root_, media_folder_);
                const auto &list = f ? f->items : media_root_;
                // The D1 half carries the index of the item already seen; nothing is sent after
                // the last one.
                if (media_arg_hi_ + 1 < list.size()) send_listing_locked(item_record(list, media_arg_hi_ + 1), 10);
            } else if (value == 1) { // play file
                // Searches the whole tree, whichever folder was entered last.
                if (const media_entry_t *e = find_file(media_root_, id)) {
                    const bool wide = !plain_ascii(e->name);
                    send_listing_locked(sim_listing_record(KIND_PLAYING, 0,
                                                           static_cast<uint8_t>(FLAG_FILE | (wide ? FLAG_UTF16 : 0)), e->id,
                                                           sim_listing_name(e->name, wide)),
                                        10);
                }
            }
            // Cleared after every D0 value, known or not, so each command needs its own argument
            // halves.
            media_arg_hi_ = media_arg_lo_ = 0;
        }
    }
}
