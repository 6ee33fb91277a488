// Scene page. Stand-in in app/protocol/hooks_stub.cpp until the page lands.
#pragma once

void set_scene_set_key_lock(bool locked);
// Scene keys (index 0..5 is scene 1..6): false when refused.
bool set_scene_key_recall(int index);
bool set_scene_key_save(int index);
// The scene-key lock flag.
bool set_scene_key_locked();
