/*
 * Keeps the console's media state and walks its folder listing. media_on_status takes each
 * fixed-size status frame. Listing bytes go into a FIFO that media_tick cuts into checksummed
 * records, and the other frames update device, source, Bluetooth and play state through the hooks.
 * A decoded record is either the file now playing or one answer to the scanner. The scanner visits
 * the folder tree depth-first: it asks for each folder's first item, then for each next item until
 * one is flagged last, keeping child folders as nodes to enter and freeing each subtree once it is
 * finished. All of this shares the one static state. media_init builds the listing FIFO; without
 * it, listing bytes are ignored.
 */
#include "protocol/media.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/log.h"
#include "protocol/edition.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"
#include "plat.h"

namespace {

// A gap in status frames longer than this makes media_tick clear the source, play, Bluetooth and
// USB state.
constexpr uint32_t SILENCE_MS = 4000;
// For this long after a user command, media_tick does nothing at all, so a user request is not
// crossed by scanner resends.
constexpr uint32_t USER_PAUSE_MS = 2000;
// A scanner request with no record back for longer than this is sent again.
constexpr uint32_t SCAN_RETRY_MS = 2000;
// How long the scanner stays in a folder that answered "no item" before it moves on.
constexpr uint32_t EMPTY_FOLDER_MS = 100;
// The retry count is reset by every listing record, so the scan ends with MEDIA_SCAN_NO_REPLY only
// after ten resends in a row with no record back.
constexpr int SCAN_MAX_RETRIES = 9;
constexpr int STATUS_LISTING_BYTES = 10; // bytes 5..14 of the frame

// A 32-bit folder or file id travels as two items, the high half tagged ARG1 and the low half
// tagged ARG2, followed by the operation item.
enum : uint8_t { TAG_OP = 0xD0, TAG_ARG1 = 0xD1, TAG_ARG2 = 0xD2 };
enum : uint8_t { OP_PLAY_FILE = 1, OP_ENTER_FOLDER = 2, OP_5 = 5, OP_QUERY_ITEM = 8 };
enum : uint8_t { KIND_PLAYING = 0, KIND_NO_ITEM = 2 };
enum : uint8_t { FLAG_FILE = 0x01, FLAG_LAST = 0x40, FLAG_UTF16 = 0x80 };

// The whole module state; media_status hands out a pointer to it.
media_status_t st;
// A copy of the caller's table; each null entry is skipped.
media_callbacks_t hooks;
// At 2, errors (rank 0) and warnings (rank 1) pass but info lines (rank 2) do not; 3 passes
// everything.
int media_level = 2;

// The "-log6951" levels over the program's log: a line passes when the
// level set is above its rank (errors 0, warnings 1, the rest 2).
int rank(log_level_t level) { return level >= LOG_ERROR ? 0 : level == LOG_WARN ? 1 : 2; }

// Lines longer than the 256-byte buffer are cut by vsnprintf.
__attribute__((format(printf, 2, 3))) void media_log(log_level_t level, const char *fmt, ...)
{
    if (media_level <= rank(level)) return;
    char line[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    log_print(level, "media: %s", line);
}

uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void note_user_command()
{
    uint32_t now = plat_tick_ms();
    st.user_command = true;
    st.user_command_tick = now;
    st.request_tick = now;
}

// N comes from the array literal, so one-item and three-item commands share this path.
template <int N> void user_request(const media_item_t (&items)[N])
{
    note_user_command();
    media_send(items, N);
}

// ---- scanner ----

media_node_t *node_new(media_node_t *parent, const media_record_t &r)
{
    // A failed allocation returns null, which callers turn into MEDIA_SCAN_NO_MEMORY; live_nodes
    // counts allocations less frees and is logged when a scan finishes.
    auto *n = new (std::nothrow) media_node_t{};
    if (!n) return nullptr;
    n->parent = parent;
    n->id = r.id;
    n->item = r.item;
    std::memcpy(n->name, r.name, sizeof n->name);
    st.live_nodes++;
    return n;
}

// Frees a node with everything below it; its siblings stay.
void free_subtree(media_node_t *top)
{
    if (!top) return;
    // Cutting top's sibling link keeps its siblings off the stack, so a caller can still hold and
    // use them.
    top->next_sibling = nullptr;
    media_node_t *stack = top;
    while (stack) {
        media_node_t *n = stack;
        stack = n->next_sibling;
        // The children are spliced in front of the rest of the stack, which keeps the walk
        // iterative. For example, with top A holding B and C, and B holding D, the nodes are freed
        // as A, B, D, C.
        if (media_node_t *c = n->first_child) {
            media_node_t *last = c;
            while (last->next_sibling) last = last->next_sibling;
            last->next_sibling = stack;
            stack = c;
        }
        delete n;
        st.live_nodes--;
    }
}

void send_scanner(const media_item_t *items, int n)
{
    // The watchdog in media_tick measures SCAN_RETRY_MS from this stamp.
    st.scan_request_tick = plat_tick_ms();
    media_send(items, n);
}

void request_enter(uint32_t id)
{
    // For example, id 0x00010002 goes out as ARG1 1, ARG2 2, then OP_ENTER_FOLDER.
    const media_item_t items[] = {media_item(static_cast<uint16_t>(id >> 16), TAG_ARG1),
                                  media_item(static_cast<uint16_t>(id), TAG_ARG2), media_item(OP_ENTER_FOLDER, TAG_OP)};
    send_scanner(items, 3);
}

void request_query(uint16_t item)
{
    // Kept so that a retry resends the same item.
    st.query_item = item;
    const media_item_t items[] = {media_item(item, TAG_ARG1), media_item(OP_QUERY_ITEM, TAG_OP)};
    send_scanner(items, 2);
}

// A new folder starts with no child created in it yet.
void enter(media_node_t *folder)
{
    // Step 0 means the folder's first answer is awaited. last_child is cleared so that add_folder
    // starts a fresh child list.
    st.step = 0;
    st.current = folder;
    st.last_child = nullptr;
    media_log(LOG_INFO, "enter folder: %s", folder->name);
    request_enter(folder->id);
}

void query_next()
{
    // In step 1, each answer is taken as a further item of the current folder; the query carries
    // the item number of the record just handled.
    st.step = 1;
    media_log(LOG_INFO, "query item: %d", st.record.item);
    request_query(st.record.item);
}

void scan_finish(int code)
{
    // scan_finish also runs when no scan is going (stop, allocation failure at start). The song
    // count and the scan_done hook are updated only for a running scan. st.current is null
    // afterwards, so every caller returns at once.
    bool was_running = st.scanning;
    free_subtree(st.root);
    st.root = st.current = st.last_child = nullptr;
    st.scanning = false;
    st.step = 0;
    // media_scan_wanted compares against this, so the same console song count does not start a new
    // scan.
    if (was_running) st.scan_song_count = st.song_count;
    // Drops leftover listing bytes so that they are not read as answers to a later scan.
    if (st.listing) fifo_reset(st.listing);
    media_log(LOG_INFO, "finished!");
    media_log(LOG_INFO, "memory leak count: %d", st.live_nodes);
    media_log(LOG_INFO, "song count: %u", st.file_count);
    if (was_running && hooks.scan_done) hooks.scan_done(st.file_count, code);
}

// Leaves the finished folder for the next one still to visit.
void advance()
{
    media_node_t *n = st.current;
    while (!n->next_sibling) {
        media_node_t *parent = n->parent;
        if (!parent) {
            scan_finish(MEDIA_SCAN_FINISHED);
            return;
        }
        media_log(LOG_INFO, "exit folder: %s", parent->name);
        // Once the last child is finished, the parent has nothing left, so the pointer is cleared
        // before the node is freed.
        parent->first_child = nullptr;
        free_subtree(n);
        n = parent;
        st.current = n;
    }
    media_node_t *next = n->next_sibling;
    // first_child always points to the first unvisited sibling. free_subtree cuts n's sibling
    // link, so next survives.
    n->parent->first_child = next;
    free_subtree(n);
    enter(next);
}

// False when the hook ended the scan (the player page stops a scan that
// finds more files than the console counts).
bool file_found()
{
    st.file_count++;
    // new_folder is set on each folder's first answer, so the hook's first flag marks the first
    // file reported after it.
    const bool first = st.new_folder;
    st.new_folder = false;
    if (hooks.file_found) hooks.file_found(st.current, st.record.name, st.record.id, st.record.item, first);
    // A hook that stops the scan frees the tree, so the caller must not touch st.current after a
    // false return.
    return st.scanning;
}

// A folder item becomes the next child of the current folder.
bool add_folder()
{
    media_node_t *n = node_new(st.current, st.record);
    if (!n) {
        media_log(LOG_ERROR, "alloc node fail!");
        scan_finish(MEDIA_SCAN_NO_MEMORY);
        return false;
    }
    // Appending at last_child keeps the children in the console's order.
    if (st.last_child)
        st.last_child->next_sibling = n;
    else
        st.current->first_child = n;
    st.last_child = n;
    return true;
}

// One scanner step: a record just decoded, or the empty-folder timeout.
void scan_step()
{
    const media_record_t &r = st.record;
    switch (st.step) {
    // Step 2 is reached after a "no item" answer; either the timeout in media_tick or a later
    // record leaves the folder.
    case 2:
        advance();
        return;
    case 0:
        if (r.kind == KIND_NO_ITEM) {
            st.step = 2;
            st.step2_tick = plat_tick_ms();
            // wait lets one stray record within EMPTY_FOLDER_MS be ignored (see handle_record).
            // Each tick with an empty FIFO also counts it down.
            st.wait = 1;
            return;
        }
        st.new_folder = true;
        if (!r.is_file) {
            media_log(LOG_INFO, "got first folder: %s", r.name);
            if (!add_folder()) return;
            if (r.last)
                enter(st.last_child);
            else
                query_next();
        } else {
            media_log(LOG_INFO, "got first file: %s", r.name);
            if (!file_found()) return;
            if (r.last)
                advance();
            else
                query_next();
        }
        return;
    default:
        if (r.kind == KIND_NO_ITEM) return; // not an answer to a query
        if (!r.is_file) {
            media_log(LOG_INFO, "got next folder: %s", r.name);
            if (!add_folder()) return;
        } else {
            media_log(LOG_INFO, "got next file: %s", r.name);
            if (!file_found()) return;
        }
        if (!r.last) {
            query_next();
        } else if (st.current->first_child) {
            enter(st.current->first_child);
        } else if (!r.is_file) {
            st.step = 0;
            media_log(LOG_INFO, "bug!");
        } else {
            // The folder held only files, so the scanner moves on.
            advance();
        }
        return;
    }
}

// ---- listing records ----

// A UTF-16 name (units low byte first) as UTF-8, whole characters only: a
// surrogate pair is one character, a lone surrogate becomes U+FFFD.
void utf16_name(const uint8_t *p, int len, char *out)
{
    // Past the end a unit reads as 0, so a high surrogate in the last unit becomes U+FFFD and a
    // zero unit ends the name. An odd trailing byte is ignored.
    auto unit = [&](int i) { return i + 1 < len ? static_cast<unsigned>(p[i] | p[i + 1] << 8) : 0u; };
    int o = 0;
    for (int i = 0; i + 1 < len; i += 2) {
        unsigned c = unit(i);
        if (!c) break;
        if (c >= 0xD800 && c <= 0xDBFF && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below
            // as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        char b[4];
        int n;
        if (c < 0x80) {
            b[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            b[0] = static_cast<char>(0xC0 | c >> 6);
            b[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            b[0] = static_cast<char>(0xE0 | c >> 12);
            b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            b[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {
            b[0] = static_cast<char>(0xF0 | c >> 18);
            b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            b[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        // A character that would pass MEDIA_NAME_MAX is left out whole, so the output never ends
        // mid-character; out must hold MEDIA_NAME_MAX + 1 bytes.
        if (o + n > MEDIA_NAME_MAX) break;
        std::memcpy(out + o, b, static_cast<size_t>(n));
        o += n;
    }
    out[o] = 0;
}

void byte_name(const uint8_t *p, int len, char *out)
{
    int o = 0;
    // The bytes are copied unchanged up to a zero byte, the record's end or MEDIA_NAME_MAX.
    while (o < len && o < MEDIA_NAME_MAX && p[o]) {
        out[o] = static_cast<char>(p[o]);
        o++;
    }
    out[o] = 0;
}

// rec: a whole record of total bytes with a good check byte.
void decode(const uint8_t *rec, int total)
{
    media_record_t &r = st.record;
    // Layout: byte 3 is the kind, bytes 4-5 the item number, byte 6 the flags, bytes 8-11 the id
    // in big-endian order, and the name runs from byte 12 to just before the check byte.
    r.kind = rec[3];
    r.item = wire_get16(rec + 4);
    r.is_file = rec[6] & FLAG_FILE;
    r.last = rec[6] & FLAG_LAST;
    r.utf16 = rec[6] & FLAG_UTF16;
    r.id = be32(rec + 8);
    const int name_len = total - 13; // from offset 12 up to the check byte
    if (r.utf16)
        utf16_name(rec + 12, name_len, r.name);
    else
        byte_name(rec + 12, name_len, r.name);
}

void handle_record()
{
    const media_record_t &r = st.record;
    // A playing record is reported even when no scan runs.
    if (r.kind == KIND_PLAYING) {
        media_log(LOG_INFO, "got playing file: %s", r.name);
        if (hooks.now_playing) hooks.now_playing(r.name, r.id, r.item);
        return;
    }
    if (!st.scanning) return;
    // Any scan record counts as a reply for the watchdog.
    st.retries = 0;
    // While the grace count lasts and the empty-folder wait has not passed, a record is dropped.
    // Any other record in step 2 leaves the folder at once.
    if (st.step == 2 && st.wait && plat_tick_ms() - st.step2_tick <= EMPTY_FOLDER_MS) {
        st.wait--;
        return;
    }
    scan_step();
}

// Cuts the next record out of the listing FIFO: 1 when one was handled or
// bytes were dropped, 0 when more bytes are needed.
int cut_record()
{
    fifo_t *f = st.listing;
    uint8_t b = 0;
    if (fifo_peek(f, &b, 0) != 1) return 0;
    // Each rejection drops one byte and returns 1, so the loop in media_tick resynchronises at the
    // next start byte.
    if (b != MEDIA_LISTING_START) {
        fifo_drop(f, 1);
        return 1;
    }
    if (fifo_count(f) < 4) return 0;
    uint8_t hi = 0, lo = 0;
    fifo_peek(f, &hi, 1);
    fifo_peek(f, &lo, 2);
    // The length is big-endian and counts the bytes after the three header bytes. For example,
    // 0x0010 makes a record of 19 bytes whose name field is 6 bytes.
    const int n = hi << 8 | lo;
    const int total = n + 3;
    // Too short for its fixed fields, or too long to ever be waited for: not
    // a record start.
    if (n < MEDIA_RECORD_MIN_N || total > MEDIA_RECORD_MAX) {
        fifo_drop(f, 1);
        return 1;
    }
    if (fifo_count(f) < total) return 0;
    uint8_t rec[MEDIA_RECORD_MAX];
    fifo_copy_out(f, rec, total, 0);
    uint8_t sum = 0;
    // The check byte is the 8-bit sum of every earlier byte, start byte included.
    for (int i = 0; i < total - 1; i++) sum = static_cast<uint8_t>(sum + rec[i]);
    if (sum != rec[total - 1]) {
        fifo_drop(f, 1);
        return 1;
    }
    fifo_drop(f, total);
    decode(rec, total);
    handle_record();
    return 1;
}

void silence_reset()
{
    // Each part is reset and reported only when it is not already cleared, so a long silence fires
    // each hook once rather than on every tick.
    if (st.play_state != MEDIA_PLAY_IDLE) {
        st.play_state = MEDIA_PLAY_IDLE;
        if (hooks.play_state_changed) hooks.play_state_changed(st.play_state);
    }
    if (st.source != MEDIA_SOURCE_NONE) {
        st.source = MEDIA_SOURCE_NONE;
        if (hooks.source_changed) hooks.source_changed(st.source);
    }
    if (st.bt_connected || st.bt_playing) {
        st.bt_connected = st.bt_playing = false;
        if (hooks.bt_state) hooks.bt_state(false, false);
    }
    if (st.usb_disk && st.device_state != 0) {
        st.usb_disk = false;
        // A cleared scan_song_count lets a disk put back later be scanned again.
        st.scan_song_count = 0;
        st.device_state = 0;
        if (hooks.usb_disk_pulled) hooks.usb_disk_pulled();
    }
    if (st.usb_audio && st.device_state != 0) {
        st.usb_audio = false;
        st.device_state = 0;
        if (hooks.usb_audio_pulled) hooks.usb_audio_pulled();
    }
}

void on_device_state(uint8_t state)
{
    if (state == st.device_state) return;
    st.device_state = state;
    // Disk and audio are tracked separately, so a change from disk to audio fires "pulled", then
    // "plugged".
    if (state == MEDIA_DEVICE_USB_DISK && !st.usb_disk) {
        st.usb_disk = true;
        media_log(LOG_INFO, "u-disk plugged!");
        if (hooks.usb_disk_plugged) hooks.usb_disk_plugged();
    } else if (state != MEDIA_DEVICE_USB_DISK && st.usb_disk) {
        st.usb_disk = false;
        st.scan_song_count = 0;
        media_log(LOG_INFO, "u-disk pulled!");
        if (hooks.usb_disk_pulled) hooks.usb_disk_pulled();
    }
    if (state == MEDIA_DEVICE_USB_AUDIO && !st.usb_audio) {
        st.usb_audio = true;
        media_log(LOG_INFO, "usb audio plugged!");
        if (hooks.usb_audio_plugged) hooks.usb_audio_plugged();
    } else if (state != MEDIA_DEVICE_USB_AUDIO && st.usb_audio) {
        st.usb_audio = false;
        media_log(LOG_INFO, "usb audio pulled!");
        if (hooks.usb_audio_pulled) hooks.usb_audio_pulled();
    }
}

void on_status(const uint8_t *f)
{
    on_device_state(f[3]);
    if (f[4] != st.source) {
        st.source = f[4];
        if (hooks.source_changed) hooks.source_changed(st.source);
    }
    // Bluetooth counts as connected only while it is the source and byte 13 is zero; it counts as
    // playing when byte 14 is zero as well.
    bool connected = st.source == MEDIA_SOURCE_BLUETOOTH && f[13] == 0;
    bool playing = connected && f[14] == 0;
    if (connected != st.bt_connected || playing != st.bt_playing) {
        st.bt_connected = connected;
        st.bt_playing = playing;
        if (hooks.bt_state) hooks.bt_state(connected, playing);
    }
    if (f[5] != st.play_state) {
        st.play_state = f[5];
        if (hooks.play_state_changed) hooks.play_state_changed(st.play_state);
    }
    // song_count is kept only for the player source; it becomes scan_song_count when a scan
    // finishes.
    if (st.source == MEDIA_SOURCE_PLAYER) st.song_count = le16(f + 8);
    if ((st.source == MEDIA_SOURCE_PLAYER || st.source == MEDIA_SOURCE_RECORDER) && hooks.track_info)
        hooks.track_info(le16(f + 8), le16(f + 10), f[12], f[13], static_cast<uint8_t>(f[14] >> 4), (f[14] & 0x0F) == 8);
    if (hooks.raw_status) hooks.raw_status(f + 3);
}

} // namespace

void media_init()
{
    // The old FIFO and tree are released before the state is zeroed, so a second init does not
    // leak them.
    fifo_destroy(st.listing);
    free_subtree(st.root);
    st = media_status_t{};
    st.listing = fifo_create(MEDIA_LISTING_FIFO, false);
}

// The table is copied, so it need not outlive the call; null clears every hook.
void media_set_callbacks(const media_callbacks_t *table) { hooks = table ? *table : media_callbacks_t{}; }

void media_set_log_level(int level) { media_level = level; }

media_status_t *media_status() { return &st; }
uint8_t media_get_device_state() { return st.device_state; }
uint8_t media_get_source() { return st.source; }
uint8_t media_get_play_state() { return st.play_state; }
bool media_bt_connected() { return st.bt_connected; }
bool media_bt_playing() { return st.bt_playing; }
bool media_scan_running() { return st.scanning; }

const char *media_source_name(int code)
{
    static const char *const names[] = {
        "none",      "sd card", "u-disk", "fm", "linein", "unknown", "bluetooth", "linein to u-disk", "linein to sd card",
        "usb audio", "spdif"};
    // Out-of-range codes, like code 5, give "unknown".
    return code >= 0 && code < static_cast<int>(sizeof names / sizeof names[0]) ? names[code] : "unknown";
}

void media_on_status(const uint8_t *frame, int len)
{
    // Only frames of exactly MEDIA_STATUS_FRAME bytes count. Any of them, listing and progress
    // included, keeps silence_reset away.
    if (!frame || len != MEDIA_STATUS_FRAME) return;
    st.status_tick = plat_tick_ms();
    const uint8_t what = frame[3];
    if (what == MEDIA_STATUS_LISTING) {
        // The count byte may claim more than the frame carries.
        int n = frame[4] < STATUS_LISTING_BYTES ? frame[4] : STATUS_LISTING_BYTES;
        if (st.listing && n > 0) fifo_write(st.listing, frame + 5, n);
    } else if (what == MEDIA_STATUS_PROGRESS) {
        if (hooks.progress) hooks.progress(frame[4], frame[5], frame[6], be32(frame + 7), be32(frame + 11));
    } else if (what < 0x80) {
        on_status(frame);
    }
}

void media_tick()
{
    const uint32_t now = plat_tick_ms();
    // The silence check comes before the user pause, so it runs even during a pause.
    if (now - st.status_tick > SILENCE_MS) silence_reset();

    bool watchdog = true;
    if (st.user_command) {
        // The whole tick is skipped, so listing bytes wait in the FIFO until the pause ends.
        if (now - st.user_command_tick < USER_PAUSE_MS) return;
        st.user_command = false;
        // The tick that ends the pause skips the watchdog once.
        watchdog = false;
    }
    if (watchdog && st.scanning) {
        if (st.retries > SCAN_MAX_RETRIES) {
            scan_finish(MEDIA_SCAN_NO_REPLY);
            return;
        }
        if (now - st.scan_request_tick > SCAN_RETRY_MS) {
            // Step 2 has no resend; the empty-folder timeout below moves the scanner on.
            if (st.step == 1) {
                media_log(LOG_INFO, "#### retry read item ####");
                st.retries++;
                request_query(st.query_item);
            } else if (st.step == 0) {
                media_log(LOG_INFO, "#### retry enter folder ####");
                st.retries++;
                request_enter(st.current->id);
            }
        }
    }
    if (!st.listing) return;
    // An empty FIFO is when the empty-folder wait is checked and the grace count runs down.
    if (fifo_count(st.listing) == 0) {
        if (st.scanning && st.step == 2 && now - st.step2_tick > EMPTY_FOLDER_MS && st.wait == 0) scan_step();
        if (st.wait) st.wait--;
        return;
    }
    // Everything complete in the FIFO now; a partial record waits.
    while (st.listing && fifo_count(st.listing) > 0 && cut_record()) {
    }
}

void media_send(const media_item_t *items, int count)
{
    uint8_t buf[PROTO_FRAME_MAX];
    // A failed build sends nothing and leaves send_tick unchanged. Items go out as their in-memory
    // bytes.
    if (count < 0) return;
    int n = proto_frame_build(buf, sizeof buf, PROTO_CMD_MEDIA_REQUEST, reinterpret_cast<const uint8_t *>(items),
                              static_cast<size_t>(count) * sizeof(media_item_t));
    if (n <= 0) return;
    st.send_tick = plat_tick_ms();
    link_send(buf, static_cast<size_t>(n));
}

void media_select_player() { user_request({media_item(0, 0xA8)}); }
void media_select_recorder() { user_request({media_item(0, 0xC8)}); }
void media_select_bluetooth() { user_request({media_item(0, 0xC7)}); }
void media_select_usb_audio() { user_request({media_item(0, 0xB5)}); }
void media_select_digital_in(int n)
{
    if (n < 0 || n > 2) return;
    // Inputs 0 to 2 go out as 1 to 3; other values send nothing.
    user_request({media_item(static_cast<uint16_t>(n + 1), 0xC3)});
}
void media_play() { user_request({media_item(0, 0xA0)}); }
void media_pause() { user_request({media_item(0, 0xA1)}); }
void media_prev_track() { user_request({media_item(0, 0xA4)}); }
void media_next_track() { user_request({media_item(0, 0xA6)}); }
void media_bt_play_pause() { user_request({media_item(0, 0xA2)}); }
void media_toggle_repeat() { user_request({media_item(0, 0xAA)}); }
void media_record_start() { user_request({media_item(0, 0xE0)}); }
void media_send_fs_op5() { user_request({media_item(OP_5, TAG_OP)}); }
void media_play_file(uint32_t id)
{
    // The id is split as in request_enter. This goes through user_request, so it also holds off
    // the scanner.
    user_request({media_item(static_cast<uint16_t>(id >> 16), TAG_ARG1), media_item(static_cast<uint16_t>(id), TAG_ARG2),
                  media_item(OP_PLAY_FILE, TAG_OP)});
}

void media_scan_start()
{
    // A second start during a scan is refused, so the tree is never built twice.
    if (st.scanning) {
        media_log(LOG_WARN, "scanner is working!");
        return;
    }
    media_record_t root{};
    std::strcpy(root.name, "ROOT");
    // The root has id 0 and no parent; advance ends the scan when it returns to it.
    st.root = node_new(nullptr, root);
    if (!st.root) {
        media_log(LOG_ERROR, "alloc node fail!");
        // scanning is set first so that scan_finish reports MEDIA_SCAN_NO_MEMORY through
        // scan_done.
        st.scanning = true;
        scan_finish(MEDIA_SCAN_NO_MEMORY);
        return;
    }
    st.scanning = true;
    st.file_count = 0;
    st.retries = 0;
    // A pending user pause is dropped so that the watchdog covers the first request.
    st.user_command = false;
    st.wait = 0;
    st.new_folder = false;
    enter(st.root);
}

// With no scan running, this only frees the tree and clears the FIFO; no hook fires.
void media_scan_stop() { scan_finish(MEDIA_SCAN_STOPPED); }

bool media_scan_wanted(uint16_t song_count, uint32_t cached_files)
{
    // For example, with a console count of 120 and 118 cached files the answer is true, but not
    // after a scan that finished at 120. A count of 0 never asks for a scan.
    return song_count != 0 && song_count != cached_files && song_count != st.scan_song_count;
}

bool media_owner_is_us()
{
    const edition_config_t &e = g_edition;
    const uint16_t owner = e.media_owner_ids.first;
    // Four parameters from owner onward are compared with the four from owner + 4, with bit 15
    // masked off the first pair only. For example, owner 100 is compared 100 with 104, 101 with
    // 105, 102 with 106 and 103 with 107.
    const uint16_t self = static_cast<uint16_t>(owner + 4);
    // A clear bit 15 on the owner, or a zero claim, counts as ours.
    if (!(param_get(owner) & 0x8000) || param_get(e.media_claim_id) == 0) return true;
    if ((param_get(owner) & 0x7FFF) != (param_get(self) & 0x7FFF)) return false;
    for (int i = 1; i < 4; i++)
        if (param_get(static_cast<uint16_t>(owner + i)) != param_get(static_cast<uint16_t>(self + i))) return false;
    return true;
}

// Sets the claim parameter that media_owner_is_us reads: 1 to claim, 0 to release.
void media_owner_claim(bool on) { param_set_silent(g_edition.media_claim_id, on ? 1 : 0); }
