// The screens' ids, one enum for every layer that names a screen: the view
// manager's table, the settings tabs of the edition record, the navigation.
#pragma once
#include <cstdint>

// The screens' numbers in the 24-channel numbering, the lamp page's in the
// 32-channel one (the 24-channel editions have none). They index the view
// table and the setting tabs and may be stored, so they never change.
enum view_id_t : int32_t {
    VIEW_NONE = -1,
    VIEW_HOME = 1,
    VIEW_BRIEF_CONT = 2,
    VIEW_BRIEF_CHANNEL = 3,
    VIEW_BRIEF_FADER = 4,
    VIEW_EDIT_CONT = 5,
    // The four editors in strip type order, from the input strip on.
    VIEW_EDIT_INPUT = 6,
    VIEW_EDIT_EFX = 7,
    VIEW_EDIT_OUTPUT = 8,
    VIEW_EDIT_DCA = 9,
    VIEW_PLAYER = 14,
    VIEW_SETTING = 15,
    VIEW_SET_SCENE = 16,
    VIEW_SET_COPY = 17,
    VIEW_SET_MUTE_GROUP = 19,
    VIEW_SET_PHANTOM_GROUP = 20,
    VIEW_SET_RECORD = 21,
    VIEW_SET_PHONES = 22,
    VIEW_SET_MONITOR = 23,
    VIEW_NETWORK = 24,
    VIEW_SIGNAL = 25,
    VIEW_LAMP = 26,
    VIEW_SET_INPUT = 27,
    VIEW_SET_OUTPUT = 28,
    VIEW_SET_SYS = 30,
    VIEW_FACTORY_MODE = 32,
};

// A screen's number in the 32-channel numbering: from set_input on it
// counts one further (the lamp page sits before them there).
constexpr view_id_t view_id_32ch(view_id_t id) { return id >= VIEW_SET_INPUT ? view_id_t(id + 1) : id; }

constexpr view_id_t VIEW_SET_INPUT_32CH = view_id_32ch(VIEW_SET_INPUT);
constexpr view_id_t VIEW_SET_OUTPUT_32CH = view_id_32ch(VIEW_SET_OUTPUT);
constexpr view_id_t VIEW_SET_SYS_32CH = view_id_32ch(VIEW_SET_SYS);
constexpr view_id_t VIEW_FACTORY_MODE_32CH = view_id_32ch(VIEW_FACTORY_MODE);
