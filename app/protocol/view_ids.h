// The screens' ids, one enum for every layer that names a screen: the view
// manager's table, the settings tabs of the edition record, the navigation.
#pragma once
#include <cstdint>

// The screens' numbers. They index the view table and the setting tabs and
// may be stored, so they never change. From set_input on the 32-channel
// numbering counts one further than the 24-channel one (the lamp page sits
// before them there).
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
    VIEW_LAMP = 26, // 32-channel numbering only
    VIEW_SET_INPUT = 27,
    VIEW_SET_OUTPUT = 28,
    VIEW_SET_SYS = 30,
    VIEW_FACTORY_MODE = 32,
    VIEW_SET_INPUT_32CH = 28,
    VIEW_SET_OUTPUT_32CH = 29,
    VIEW_SET_SYS_32CH = 31,
    VIEW_FACTORY_MODE_32CH = 33,
};
