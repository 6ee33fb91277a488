/*
 * Runs one scene transfer as a stage machine held in a single file-static record: parameter
 * blocks, strip names, the scene name, and for an import a commit. A timer polls
 * scene_transfer_step, which looks at the proto_status done flag matching the stage and direction.
 * On a reply it advances the stage; otherwise it resends the pending request once the resend
 * interval passes. It fails when no reply arrives within the timeout. begin clears every done flag
 * so that stale flags cannot advance the new transfer.
 */
#include "shell/scene_transfer.h"

#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/proto.h"

namespace {

enum stage_t : uint8_t { STAGE_BLOCKS, STAGE_LINES, STAGE_NAME, STAGE_COMMIT, STAGE_END };

struct transfer_t {
    scene_transfer_kind_t kind;
    stage_t stage;
    uint8_t scene;
    uint16_t block; // start of the block in flight
    uint8_t line;
    bool in_flight;     // a request of this stage is out
    uint32_t sent_at;   // of the last request
    // The timeout counts from here and restarts on each reply, so the limit applies to each step
    // rather than to the whole transfer.
    uint32_t active_at; // start or last reply
};

transfer_t t;

uint8_t block_count(uint16_t start)
{
    // The last block may be short: with param_count 130, the blocks hold 60, 60 and 10 words.
    int left = g_edition.param_count - start;
    return static_cast<uint8_t>(left < SCENE_TRANSFER_BLOCK ? left : SCENE_TRANSFER_BLOCK);
}

bool begin(scene_transfer_kind_t kind, uint8_t scene, uint32_t now)
{
    // Refuses a second transfer rather than replacing the running one.
    if (t.kind != SCENE_TRANSFER_NONE) return false;
    t = transfer_t{kind, STAGE_BLOCKS, scene, 0, 0, false, now, now};
    proto_status.block_read_done = proto_status.stored_name_read_done = proto_status.string_read_done = 0;
    proto_status.block_write_done = proto_status.stored_name_write_done = proto_status.string_write_done = 0;
    proto_status.commit_done = 0;
    return true;
}

// The reply flag of the request in flight.
bool answered()
{
    const bool rd = t.kind == SCENE_TRANSFER_EXPORT;
    switch (t.stage) {
    case STAGE_BLOCKS:
        return rd ? proto_status.block_read_done : proto_status.block_write_done;
    case STAGE_LINES:
        return rd ? proto_status.stored_name_read_done : proto_status.stored_name_write_done;
    case STAGE_NAME:
        return rd ? proto_status.string_read_done : proto_status.string_write_done;
    case STAGE_COMMIT:
        return proto_status.commit_done;
    case STAGE_END:
        break;
    }
    return false;
}

void send()
{
    const bool rd = t.kind == SCENE_TRANSFER_EXPORT;
    switch (t.stage) {
    case STAGE_BLOCKS:
        if (rd)
            proto_request_block_read(t.scene, t.block, block_count(t.block));
        else
            proto_send_block_write(t.scene, t.block, block_count(t.block));
        break;
    case STAGE_LINES:
        if (rd)
            proto_request_stored_name(t.scene, t.line);
        else
            proto_send_stored_name(t.scene, t.line);
        break;
    case STAGE_NAME:
        if (rd)
            proto_request_string(t.scene);
        else
            proto_send_string(t.scene);
        break;
    case STAGE_COMMIT:
        proto_send_commit(t.scene);
        break;
    case STAGE_END:
        break;
    }
}

void advance()
{
    switch (t.stage) {
    case STAGE_BLOCKS:
        t.block = static_cast<uint16_t>(t.block + block_count(t.block));
        if (t.block >= g_edition.param_count) t.stage = STAGE_LINES;
        break;
    case STAGE_LINES:
        if (++t.line >= PARAM_STRIP_NAMES) t.stage = STAGE_NAME;
        break;
    case STAGE_NAME:
        // An export ends after the name; an import also commits.
        t.stage = t.kind == SCENE_TRANSFER_IMPORT ? STAGE_COMMIT : STAGE_END;
        break;
    case STAGE_COMMIT:
        t.stage = STAGE_END;
        break;
    case STAGE_END:
        break;
    }
}

} // namespace

bool scene_transfer_begin_export(uint8_t scene, uint32_t now_ms) { return begin(SCENE_TRANSFER_EXPORT, scene, now_ms); }

bool scene_transfer_begin_import(uint8_t scene, uint32_t now_ms) { return begin(SCENE_TRANSFER_IMPORT, scene, now_ms); }

scene_transfer_result_t scene_transfer_step(uint32_t now_ms)
{
    if (t.kind == SCENE_TRANSFER_NONE) return SCENE_TRANSFER_IDLE;
    if (t.in_flight && answered()) {
        t.in_flight = false;
        t.active_at = now_ms;
        advance();
    }
    if (t.stage == STAGE_END) {
        t.kind = SCENE_TRANSFER_NONE;
        return SCENE_TRANSFER_DONE;
    }
    // Unsigned subtraction keeps the elapsed time correct when the tick count wraps.
    if (now_ms - t.active_at >= SCENE_TRANSFER_TIMEOUT_MS) {
        t.kind = SCENE_TRANSFER_NONE;
        return SCENE_TRANSFER_FAILED;
    }
    // The commit is resent less often than the other requests.
    uint32_t every = t.stage == STAGE_COMMIT ? SCENE_TRANSFER_COMMIT_RESEND_MS : SCENE_TRANSFER_RESEND_MS;
    // The first request of each stage goes out at once, since in_flight is false after advance;
    // after that the same request is repeated.
    if (!t.in_flight || now_ms - t.sent_at >= every) {
        send();
        t.in_flight = true;
        t.sent_at = now_ms;
    }
    return SCENE_TRANSFER_RUNNING;
}

scene_transfer_kind_t scene_transfer_running() { return t.kind; }

uint8_t scene_transfer_scene() { return t.scene; }

// Clears only kind; the next begin rewrites every field.
void scene_transfer_cancel() { t.kind = SCENE_TRANSFER_NONE; }
