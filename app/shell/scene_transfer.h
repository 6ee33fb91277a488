// Moving one scene between the console and the transfer buffers: blocks of
// 60 words, then the 60 stored strip names, then the scene name (and, for an
// import, the commit). One transfer at a time, export or import, since both
// use the same buffers. Main thread; driven by a timer with the tick count.
#pragma once
#include <cstdint>

enum scene_transfer_kind_t : uint8_t { SCENE_TRANSFER_NONE = 0, SCENE_TRANSFER_EXPORT, SCENE_TRANSFER_IMPORT };

enum scene_transfer_result_t : uint8_t {
    SCENE_TRANSFER_IDLE = 0,
    SCENE_TRANSFER_RUNNING,
    SCENE_TRANSFER_DONE,
    SCENE_TRANSFER_FAILED, // the console stopped answering
};

constexpr uint32_t SCENE_TRANSFER_TIMEOUT_MS = 3000;
constexpr uint32_t SCENE_TRANSFER_RESEND_MS = 100;
constexpr uint32_t SCENE_TRANSFER_COMMIT_RESEND_MS = 500;
constexpr int SCENE_TRANSFER_BLOCK = 60;

// Starts reading scene (1..12) into the buffers; false while a transfer runs.
bool scene_transfer_begin_export(uint8_t scene, uint32_t now_ms);
// Starts writing the buffers into scene; false while a transfer runs.
bool scene_transfer_begin_import(uint8_t scene, uint32_t now_ms);
// Sends what is due; DONE or FAILED once, then IDLE.
scene_transfer_result_t scene_transfer_step(uint32_t now_ms);
scene_transfer_kind_t scene_transfer_running();
uint8_t scene_transfer_scene();
// Gives up a running transfer without a result.
void scene_transfer_cancel();
