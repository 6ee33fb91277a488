// Parameter descriptors and value model: what a raw 16-bit word of the
// store means, the two id numberings, conversions, texts and stepping.
// UI thread only; the text functions share one static buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// One descriptor per parameter id (4 bytes).
struct pdesc_t {
    uint8_t strip_index;
    uint8_t strip_type; // strip_type_t; 0 = no strip
    uint8_t kind;
    uint8_t value_type; // pdesc_value_type_t
};
static_assert(sizeof(pdesc_t) == 4);

// One of the 45 value types. scale 0 = empty row (reads as row 0).
struct pdesc_type_row_t {
    int32_t scale;
    int32_t step;
    int32_t min;
    int32_t max;
    int32_t decimals;
    const char *unit; // null = none
};

constexpr int PDESC_VALUE_TYPES = 45;

// The value types, numbered as the descriptor tables hold them. The names
// say what the words are; a kind's own meaning is the editors' business.
enum pdesc_value_type_t : uint8_t {
    VALUE_TYPE_RAW = 0,               // plain word 0..65535
    VALUE_TYPE_SWITCH = 1,            // 0/1
    VALUE_TYPE_PAN = 2,               // raw 0..200, L 100 .. R 100
    VALUE_TYPE_INPUT_GAIN = 3,        // integer 0..60
    VALUE_TYPE_INPUT_DELAY = 4,       // 0.0..10.0 ms
    VALUE_TYPE_GATE_THRESHOLD = 5,    // -80..0 dB, stored negated
    VALUE_TYPE_GATE_ATTACK = 6,       // 3..200 ms
    VALUE_TYPE_GATE_HOLD = 7,         // 0..2000 ms in steps of 50
    VALUE_TYPE_GATE_DECAY = 8,        // one of 2, 4, 6, 8, 16, 32
    VALUE_TYPE_SIGNED_TENTHS = 9,     // signed raw / 10 (no id uses it)
    VALUE_TYPE_COMP_THRESHOLD = 10,   // -80.0..0.0 dB in 0.5 dB
    VALUE_TYPE_COMP_ATTACK = 11,      // 3.0..1000.0 ms
    VALUE_TYPE_COMP_RATIO = 12,       // 1.00..41.00
    VALUE_TYPE_COMP_RELEASE = 13,     // 10..5000 ms
    VALUE_TYPE_COMP_GAIN = 14,        // level word, 0.0..20.0 dB
    VALUE_TYPE_FADER_LEVEL = 15,      // level word, -120.0..+10.0 dB
    VALUE_TYPE_SEND_LEVEL = 16,       // level word, -120.0..0.0 dB (sends, solo words)
    VALUE_TYPE_HIGH_PASS_FILTER = 17, // filter code, table A
    VALUE_TYPE_LOW_PASS_FILTER = 18,  // filter code, table B
    VALUE_TYPE_HIGH_PASS_FREQ = 19,
    VALUE_TYPE_LOW_PASS_FREQ = 20,
    VALUE_TYPE_EQ_FREQ = 21,
    VALUE_TYPE_EQ_GAIN = 22,
    VALUE_TYPE_EQ_Q = 23,
    VALUE_TYPE_EQ2_FREQ = 24, // second equaliser set (the outputs' graphic equaliser)
    VALUE_TYPE_EQ2_GAIN = 25,
    VALUE_TYPE_EQ2_Q = 26,
    VALUE_TYPE_FX_TYPE = 27,   // 1..32
    VALUE_TYPE_FX_PARAM1 = 28, // meaning from the FX type
    VALUE_TYPE_FX_PARAM2 = 29,
    VALUE_TYPE_FX_RAW1 = 30, // empty rows: raw words
    VALUE_TYPE_FX_RAW2 = 31,
    VALUE_TYPE_FX_SECOND = 32, // the FX return's second 1..32 word
    VALUE_TYPE_UNUSED_33 = 33,
    VALUE_TYPE_UNUSED_34 = 34,
    VALUE_TYPE_UNUSED_35 = 35,
    VALUE_TYPE_UNUSED_36 = 36,
    VALUE_TYPE_UNUSED_37 = 37,
    VALUE_TYPE_OUTPUT_DELAY = 38, // 0.0..40.0 ms
    VALUE_TYPE_PHASE = 39,
    VALUE_TYPE_OUTPUT_RAW = 40, // empty row: raw word
    VALUE_TYPE_UNUSED_41 = 41,
    VALUE_TYPE_UNUSED_42 = 42,
    VALUE_TYPE_PERCENT = 43,
    VALUE_TYPE_LAMP_BRIGHTNESS = 44, // 0..15
};
static_assert(VALUE_TYPE_LAMP_BRIGHTNESS + 1 == PDESC_VALUE_TYPES);

// Strip types (shared with the strip model).
enum strip_type_t : uint8_t {
    STRIP_NONE = 0,
    STRIP_INPUT = 1,
    STRIP_FX = 2,
    STRIP_OUTPUT = 3,
    STRIP_DCA = 4,
    STRIP_MUTE_GROUP = 5,
    STRIP_PHANTOM_GROUP = 6,
};

// The strips' parameter kinds as the 24-channel numbering numbers them;
// pdesc_kind_from_24 gives the build's kind. Where a name stands for a run
// (sends, equaliser bands), the next kinds follow it.
enum strip_kind_t : uint8_t {
    // input
    KIND_IN_HIZ = 0,
    KIND_IN_PHANTOM = 1,
    KIND_IN_GATE_ON = 2,
    KIND_IN_GATE_THRESHOLD = 3,
    KIND_IN_GATE_ATTACK = 5,
    KIND_IN_GATE_DECAY = 6,
    KIND_IN_GATE_HOLD = 7,
    KIND_IN_GAIN = 8,
    KIND_IN_PHASE = 9,
    KIND_IN_ON = 10,
    KIND_IN_PAN = 11,
    KIND_IN_LEVEL = 12,
    KIND_IN_AUX_SEND = 13,
    KIND_IN_MAIN_SEND = 21, // left; right follows
    KIND_IN_SOLO = 23,      // left; right follows
    KIND_IN_FX_SEND = 25,
    KIND_IN_DELAY = 28,
    KIND_IN_COMP_ON = 29,
    KIND_IN_COMP_RATIO = 30,
    KIND_IN_COMP_ATTACK = 31,
    KIND_IN_COMP_RELEASE = 32,
    KIND_IN_COMP_THRESHOLD = 33,
    KIND_IN_COMP_GAIN = 35,
    KIND_IN_EQ_ON = 36,
    KIND_IN_HP_FILTER = 38,
    KIND_IN_HP_FREQ = 39,
    KIND_IN_LP_FILTER = 40,
    KIND_IN_LP_FREQ = 41,
    KIND_IN_EQ_BAND = 42, // the first band's switch
    KIND_IN_LAST = 61,
    // output
    KIND_OUT_LEVEL = 62,
    KIND_OUT_PHASE = 63,
    KIND_OUT_ON = 64,
    KIND_OUT_DELAY = 67,
    KIND_OUT_COMP_ON = 68,
    KIND_OUT_COMP_RATIO = 69,
    KIND_OUT_COMP_ATTACK = 70,
    KIND_OUT_COMP_RELEASE = 71,
    KIND_OUT_COMP_THRESHOLD = 72,
    KIND_OUT_COMP_GAIN = 73,
    KIND_OUT_SOLO = 74, // left; right follows
    KIND_OUT_GEQ_ON = 76,
    KIND_OUT_EQ_ON = 77,
    KIND_OUT_HP_FILTER = 79,
    KIND_OUT_HP_FREQ = 80,
    KIND_OUT_LP_FILTER = 81,
    KIND_OUT_LP_FREQ = 82,
    KIND_OUT_EQ_BAND = 83,
    KIND_OUT_EQ_LAST = 110,
    KIND_OUT_GEQ_BAND = 111, // the second set's first band switch
    KIND_OUT_GEQ_FREQ = 112,
    KIND_OUT_LAST = 170,
    // FX return
    KIND_FX_LEVEL = 171,
    KIND_FX_ON = 172,
    KIND_FX_AUX_SEND = 173,
    KIND_FX_MAIN_SEND = 181, // left; right follows
    KIND_FX_SOLO = 183,
    KIND_FX_EQ_ON = 185,
    KIND_FX_HP_FILTER = 187,
    KIND_FX_HP_FREQ = 188,
    KIND_FX_LP_FILTER = 189,
    KIND_FX_LP_FREQ = 190,
    KIND_FX_EQ_BAND = 191,
    KIND_FX_EQ_LAST = 210,
    KIND_FX_TYPE = 211,
    KIND_FX_PARAM1 = 212,
    KIND_FX_PARAM2 = 213,
    KIND_FX_PARAM_LAST = 215,
    KIND_FX_POSITION = 216, // the second 1..32 word, outside the FX block
};

// Where one strip type's ids lie: id = base + stride * index + kind, for
// kinds first_kind..last_kind of strips 0..count-1.
struct pdesc_block_t {
    uint16_t base;
    uint16_t stride;
    uint8_t count;
    uint8_t first_kind;
    uint8_t last_kind;
};

// A run of 24-channel kinds and where it lies in a numbering: the
// 32-channel numbering moves most runs by fixed offsets and lengthens the
// send runs (more outputs and FX returns). The screens name kinds as the
// 24-channel numbering does and map them through these.
struct pdesc_kind_run_t {
    uint8_t first, last, first_here, last_here;
};

// Kinds and strip-less ids the screens name.
struct pdesc_screen_ids_t {
    uint8_t in_aux_send_kind;    // an input's send to AUX 1; the others follow
    uint8_t in_main_send_kind;   // an input's send to main left; right: +1
    uint8_t in_fx_send_kind;     // an input's send to FX return 1; the others follow
    uint8_t fx_aux_send_kind;    // an FX return's send to AUX 1; the others follow
    uint8_t fx_main_send_kind;   // an FX return's send to main left; right: +1
    uint8_t out_solo_right_kind; // an output's second solo word
    uint16_t rta_id;             // analyser on the selected strip
    uint16_t rta_colour_id;      // the analyser's colour
    uint16_t stereo_mode_first, stereo_mode_last;
    uint16_t colour_first, colour_last; // strip colours by position
    uint16_t colour_extra_id;           // the word after them, cleared with them
    uint16_t patch_in_id, patch_out_id; // first patch word of each side
    // recorder routing: sources, destinations, input levels, playback levels
    // and switches, one word per track in runs of `record_tracks`
    uint16_t record_source_id, record_dest_id, record_in_level_id, record_play_level_id, record_play_switch_id;
    uint8_t record_tracks;
    // signal generator
    uint16_t signal_on_id, signal_type_id, signal_freq_id, signal_volume_id;
    uint16_t signal_aux_first_id, signal_left_id, signal_right_id;
    // each FX return's stored effect types (0: none): a word, then five
    // words per type position 1..16 (type, parameter 1, parameter 2, 0, 0)
    uint16_t fx_type_block_ids[4];
};

// A protocol numbering. Everything that differs between id_24ch and
// id_32ch and that the model needs is here, so the code is written once.
struct pdesc_numbering_t {
    const char *name; // "id_24ch" / "id_32ch"
    uint16_t count;   // store words
    uint16_t invalid_id;
    uint8_t kind_fader, kind_on, kind_solo; // virtual kinds
    uint8_t fx_type_kind;
    uint8_t fx_second_kind;  // the FX return's second 1..32 word
    uint16_t fx_second_base; // its ids: base + index
    pdesc_block_t input, fx, output, dca, mute, phantom;
    pdesc_block_t fx_rest;      // 32-channel FX kinds outside `fx` (count 0: none)
    uint8_t fx_rest_extra_kind; // one more kind routed to fx_rest (0: none)
    // real kinds that the virtual kinds stand for, per strip type 1..4
    uint8_t virtual_fader[4], virtual_on[4], virtual_solo[4];
    // equaliser kind ranges (first set per strip type 1..3, second set)
    uint8_t eq_first[3], eq_last[3], eq2_first, eq2_last;
    uint16_t monitor_id, trim_main_id, trim_monitor_id;
    uint16_t main_left_fader_id, main_right_fader_id;
    const pdesc_kind_run_t *kind_runs; // every kind lies in one
    uint8_t kind_run_count;
    pdesc_screen_ids_t screen;
    const pdesc_t *table; // count entries
};

extern const pdesc_numbering_t id_24ch;
extern const pdesc_numbering_t id_32ch;

// The build's numbering (from the edition record).
const pdesc_numbering_t &pdesc_numbering();

// ---- descriptor access (build's numbering) ----
pdesc_t pdesc_get(uint16_t id); // zero descriptor beyond the store
uint8_t pdesc_strip_index(uint16_t id);
uint8_t pdesc_strip_type(uint16_t id);
uint8_t pdesc_kind(uint16_t id);
pdesc_value_type_t pdesc_value_type(uint16_t id);
const pdesc_type_row_t &pdesc_type_row(pdesc_value_type_t value_type);
const pdesc_type_row_t &pdesc_row(uint16_t id);
uint16_t pdesc_param_id(int strip_type, int index, int kind);
uint16_t pdesc_invalid_id();
int pdesc_eq_band(int kind);
int pdesc_eq2_band(int kind);
// The build numbering's kind for a 24-channel kind, and back.
int pdesc_kind_from_24(int kind24);
int pdesc_kind_to_24(int kind);

// The same over an explicit numbering (tests, tools).
pdesc_t pdesc_get_in(const pdesc_numbering_t &num, uint16_t id);
uint16_t pdesc_param_id_in(const pdesc_numbering_t &num, int strip_type, int index, int kind);

// ---- level word (VALUE_TYPE_COMP_GAIN, _FADER_LEVEL, _SEND_LEVEL) ----
using level_word_t = uint16_t;
constexpr uint16_t LEVEL_PART_MASK = 0x3FFF;
constexpr uint16_t LEVEL_FLAGS_MASK = 0xC000;
constexpr uint16_t LEVEL_UNITY = 1200;
bool pdesc_level_active(uint16_t word);
uint16_t pdesc_level_unity(uint16_t word);
uint16_t pdesc_level_flags(uint16_t word);
uint16_t pdesc_level_set_on(uint16_t word);
uint16_t pdesc_level_clear_on(uint16_t word);
int pdesc_level_on(uint16_t word);
int pdesc_level_db_add(int8_t db, uint16_t word);

// ---- conversions ----
double pdesc_raw_to_value(pdesc_value_type_t value_type, uint16_t raw);
uint16_t pdesc_value_to_raw(pdesc_value_type_t value_type, double value);
double pdesc_scaled_to_value(pdesc_value_type_t value_type, int32_t scaled);
int32_t pdesc_value_to_scaled(pdesc_value_type_t value_type, double value);
int pdesc_value_to_percent(pdesc_value_type_t value_type, uint16_t raw);
uint16_t pdesc_percent_to_value(pdesc_value_type_t value_type, double fraction);
int pdesc_step_table(pdesc_value_type_t value_type, const float **points);
int pdesc_step_index(pdesc_value_type_t value_type, double value);
const float *pdesc_tenths_table(int *count);

// A console may send words outside their type's range: the word with its
// value held at the nearer end (a level word keeps its flags). Shown values
// (param_get_value, param_format_to) go through it; the store keeps the word.
uint16_t pdesc_word_in_range(pdesc_value_type_t value_type, uint16_t raw);
double param_get_value(uint16_t id);
int32_t param_get_scaled(uint16_t id);
int param_get_percent(uint16_t id);
uint16_t param_level_with_trim(uint16_t id);

// ---- texts, written into the caller's buffer and returned ----
// Larger than the 24 bytes of the English texts: translated filter and
// effect names need room for whole UTF-8 characters.
constexpr size_t PDESC_TEXT_SIZE = 64;
const char *pdesc_format_value_to(pdesc_value_type_t value_type, uint16_t raw, char *buf, size_t size);
const char *pdesc_format_value_bare_to(pdesc_value_type_t value_type, uint16_t raw, char *buf, size_t size);
const char *param_format_to(uint16_t id, char *buf, size_t size);
const char *param_format_bare_to(uint16_t id, char *buf, size_t size);
const char *pdesc_format_freq_to(uint16_t raw, char *buf, size_t size);
const char *pdesc_format_filter_to(uint16_t code, char *buf, size_t size); // type text, NUL, slope text
bool pdesc_decode_filter(uint16_t code, int table, int *type, int *slope);

const char *pdesc_fx_type_name(int type);
const char *pdesc_fx_param1_name(int type);
const char *pdesc_fx_param2_name(int type);
const char *pdesc_fx_param1_text_to(int type, uint16_t raw, char *buf, size_t size);
const char *pdesc_fx_param2_text_to(int type, uint16_t raw, char *buf, size_t size);
int pdesc_fx_param1_max(int type);
int pdesc_fx_param2_max(int type);

// ---- stepping (encoders, wheel, +/- buttons) ----
uint16_t param_step_value(uint16_t id, int delta, int mode);
uint16_t param_step(uint16_t id, int delta, int mode);
uint16_t pdesc_step_linear(uint16_t id, int delta);
uint16_t pdesc_step_level(uint16_t id, int delta, int mode);
uint16_t pdesc_step_half_db(uint16_t id, int delta);
uint16_t pdesc_step_ratio(uint16_t id, int delta);
uint16_t pdesc_step_freq(uint16_t id, int delta);
uint16_t pdesc_step_eq_gain(uint16_t id, int delta);
uint16_t pdesc_step_q(uint16_t id, int delta);
uint16_t pdesc_step_filter(uint16_t id, int delta, int mode);
uint16_t pdesc_step_fx_param1(uint16_t id, int delta);
