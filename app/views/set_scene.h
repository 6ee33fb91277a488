// Scene page. Stand-in in app/protocol/hooks_stub.cpp until the page lands.
#pragma once

void set_scene_set_key_lock(bool locked);
