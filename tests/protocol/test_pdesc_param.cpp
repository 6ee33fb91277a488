// Stepping, texts and trimmed levels of ids in the real parameter store.
#include <gtest/gtest.h>

#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"

namespace {

// Parameter kinds are numbered differently in the two editions, so cases carry both numbers and
// this picks one.
bool wide() { return edition_is_32ch(); }

class ParamValue : public ::testing::Test {
protected:
    // Resetting before each test keeps stored values and write marks from one test out of the
    // next.
    void SetUp() override { param_store_reset(); }
};

// One stepping case: kind24 and kind32 are the parameter kind in each edition, raw is the word put
// in the store, delta and mode go to param_step_value, and result is the word it must return.
struct step_case_t {
    const char *what;
    int type, kind24, kind32;
    uint16_t raw;
    int delta, mode;
    uint16_t result;
};

TEST_F(ParamValue, StepByValueType)
{
    // Frequencies move by whole points, not by delta: 0x80CA goes up to 0x80CE, down to 0x80C5,
    // and a delta of 40 still moves one point. The fader steps 1200 up to 1207 and down to 1194,
    // keeps bit 15 while stepping, and modes 1 and 2 toggle bits 14 and 15 whatever the delta,
    // while mode 3 changes nothing. Out-of-range words are pulled to a limit: ratio 50 goes to
    // 100, and an unknown high-pass code 0x55 goes to 0x08.
    const step_case_t cases[] = {
        {"switch up", 1, 2, 2, 0, 0, 0, 1},
        {"switch down", 1, 2, 2, 1, -3, 0, 0},
        {"frequency snaps to the nearer point, then moves", 1, 43, 53, 0x80CA, 1, 0, 0x80CE},
        {"frequency snaps down, then moves", 1, 43, 53, 0x80CA, -1, 0, 0x80C5},
        {"frequency nearer the upper point", 1, 43, 53, 0x80CD, 1, 0, 0x80D4},
        {"frequency whole delta is one point", 1, 43, 53, 0x80CA, 40, 0, 0x80CE},
        {"frequency at the top stays", 1, 43, 53, 20000, 1, 0, 20000},
        {"high-pass from OFF", 1, 39, 49, 0x80C4, 1, 0, 0x80C5},
        {"high-pass down to OFF", 1, 39, 49, 0x80C5, -1, 0, 0x80C4},
        {"low-pass up to OFF", 1, 41, 51, 20000, 1, 0, 20600},
        {"98.7 Hz to 102 Hz", 1, 43, 53, 0x83DB, 1, 0, 102},
        {"fader up keeps flags", 1, 12, 12, 0x8000 | 1200, 1, 0, 0x8000 | 1207},
        {"fader down", 1, 12, 12, 1200, -1, 0, 1194},
        {"fader at -inf stays", 1, 12, 12, 0, -1, 0, 0},
        {"fader at +10 dB stays", 1, 12, 12, 1300, 1, 0, 1300},
        {"fader mode 1 sets bit 14", 1, 12, 12, 1200, 1, 1, 0x4000 | 1200},
        {"fader mode 1 clears bit 14", 1, 12, 12, 0x4000 | 1200, 0, 1, 1200},
        {"fader mode 2 sets bit 15", 1, 12, 12, 1200, 2, 2, 0x8000 | 1200},
        {"fader mode 2 clears bit 15", 1, 12, 12, 0x8000 | 1200, -1, 2, 1200},
        {"fader other mode", 1, 12, 12, 1200, 1, 3, 1200},
        {"send stops at 0 dB", 1, 13, 13, 1200, 1, 0, 1200},
        {"threshold up from -80", 1, 33, 43, 0x8320, 1, 0, 0x831B},
        {"threshold at -80 stays", 1, 33, 43, 0x8320, -1, 0, 0x8320},
        {"threshold down from 0", 1, 33, 43, 0, -1, 0, 0x8005},
        {"threshold at 0 stays", 1, 33, 43, 0, 1, 0, 0},
        {"ratio up from 1", 1, 30, 40, 100, 1, 0, 103},
        {"ratio below 1 stays", 1, 30, 40, 50, -1, 0, 100},
        {"ratio 40 to 60", 1, 30, 40, 4000, 1, 0, 6000},
        {"ratio at 60 stays", 1, 30, 40, 6000, 1, 0, 6000},
        {"slope up wraps 24 dB to 12 dB", 1, 38, 48, 0x14, 1, 1, 0x08},
        {"slope down wraps 12 dB to 24 dB", 1, 38, 48, 0x08, -1, 1, 0x14},
        {"slope up from 12 dB", 1, 38, 48, 0x0A, 1, 1, 0x16},
        {"type down from 0 gives 2", 1, 38, 48, 0x08, -1, 0, 0x0C},
        {"type up from 2 gives 0", 1, 38, 48, 0x18, 1, 0, 0x14},
        {"unknown high-pass code", 1, 38, 48, 0x55, 1, 0, 0x08},
        {"low-pass code from table A", 1, 40, 50, 0x08, 1, 0, 0x09},
        {"low-pass type up", 1, 40, 50, 0x09, 1, 0, 0x0B},
        {"filter other mode", 1, 38, 48, 0x16, 1, 5, 0x16},
        {"eq gain up", 1, 44, 54, 500, 1, 0, 501},
        {"eq gain at +12 stays", 1, 44, 54, 620, 1, 0, 620},
        {"eq gain at -12 stays", 1, 44, 54, 380, -1, 0, 380},
        {"Q down from 1.0", 1, 45, 55, 100, -1, 0, 96},
        {"Q at top stays", 1, 45, 55, 2808, 1, 0, 2808},
        {"negated level up", 1, 3, 3, 80, 1, 0, 79},
        {"negated level at 0 stays", 1, 3, 3, 0, 1, 0, 0},
        {"time in steps of 50", 1, 7, 7, 0, 1, 0, 50},
        {"time at 2000 stays", 1, 7, 7, 2000, 1, 0, 2000},
        {"octave index up", 1, 6, 6, 8, 1, 0, 16},
        {"octave at 32 stays", 1, 6, 6, 32, 1, 0, 32},
        {"octave at 2 stays", 1, 6, 6, 2, -1, 0, 2},
        {"integer range uses its limits", 1, 8, 8, 60, 1, 0, 60},
        {"pan right", 1, 11, 11, 100, 1, 0, 101},
        {"pan from L 1% to centre", 1, 11, 11, 99, 1, 0, 100},
        {"pan at R 100 stays", 1, 11, 11, 200, 5, 0, 200},
        {"pan at L 100 stays", 1, 11, 11, 0, -1, 0, 0},
        {"tenths of ms at top", 1, 28, 38, 100, 1, 0, 100},
        {"attack in steps of 10 ms", 1, 31, 41, 30, 1, 0, 130},
        {"attack limited", 1, 31, 41, 9950, 1, 0, 10000},
        {"release in steps of 50 ms", 1, 32, 42, 5000, 1, 0, 5500},
        {"output delay", 3, 67, 77, 400, 1, 0, 400},
        {"output phase", 3, 63, 73, 0, 1, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses strip index 1 of its strip type.
        uint16_t id = pdesc_param_id(c.type, 1, wide() ? c.kind32 : c.kind24);
        param_set_local(id, c.raw);
        EXPECT_EQ(param_step_value(id, c.delta, c.mode), c.result);
        // param_step_value only computes the new word; the store keeps raw, unlike param_step,
        // which writes.
        EXPECT_EQ(param_get(id), c.raw); // nothing stored
    }
}

// The ends of each range and the words just outside: text, slider
// position and one step either way.
TEST_F(ParamValue, RangeEndsAndWordsJustOutside)
{
    // Buffer for the formatted texts, sized by the library's own text size.
    char tb[PDESC_TEXT_SIZE];
    // One range-end case: text and pct are what formatting and pdesc_value_to_percent give for
    // raw, and up and down are the results of one step of +1 and of -1.
    struct end_case_t {
        int vt;
        uint16_t raw;
        const char *text;
        int pct;
        uint16_t up, down;
    };
    // Words just past an end still format as themselves but step back inside: input gain 61 reads
    // "61" yet steps to 60 both ways, and gate attack 2 steps to 3 both ways. Some ranges step
    // unevenly near their ends: comp ratio 4100 reads "Infinity" at 97 percent, steps up to 6000
    // and down to 2000.
    const end_case_t cases[] = {
        {VALUE_TYPE_SWITCH, 0, "0", 0, 1, 0},
        {VALUE_TYPE_SWITCH, 1, "1", 100, 1, 0},
        {VALUE_TYPE_SWITCH, 2, "2", 100, 1, 0},
        {VALUE_TYPE_INPUT_GAIN, 0, "0", 0, 1, 0},
        {VALUE_TYPE_INPUT_GAIN, 60, "60", 100, 60, 59},
        {VALUE_TYPE_INPUT_GAIN, 61, "61", 100, 60, 60},
        {VALUE_TYPE_INPUT_DELAY, 0, "0.0ms", 0, 1, 0},
        {VALUE_TYPE_INPUT_DELAY, 100, "10.0ms", 100, 100, 99},
        {VALUE_TYPE_INPUT_DELAY, 101, "10.1ms", 100, 100, 100},
        {VALUE_TYPE_GATE_THRESHOLD, 0, "0dB", 100, 0, 1},
        {VALUE_TYPE_GATE_THRESHOLD, 80, "-80dB", 0, 79, 80},
        {VALUE_TYPE_GATE_THRESHOLD, 81, "-81dB", 0, 80, 80},
        {VALUE_TYPE_GATE_ATTACK, 3, "3mS", 0, 4, 3},
        {VALUE_TYPE_GATE_ATTACK, 200, "200mS", 100, 200, 199},
        {VALUE_TYPE_GATE_ATTACK, 2, "2mS", 0, 3, 3},
        {VALUE_TYPE_GATE_ATTACK, 201, "201mS", 100, 200, 200},
        {VALUE_TYPE_GATE_HOLD, 0, "0mS", 0, 50, 0},
        {VALUE_TYPE_GATE_HOLD, 2000, "2000mS", 100, 2000, 1950},
        {VALUE_TYPE_GATE_HOLD, 2001, "2001mS", 100, 2000, 1951},
        {VALUE_TYPE_GATE_DECAY, 2, "2", 0, 4, 2},
        {VALUE_TYPE_GATE_DECAY, 32, "32", 100, 32, 16},
        {VALUE_TYPE_GATE_DECAY, 64, "64", 100, 32, 16},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8320, "-80.0dB", 0, 0x831B, 0x8320},
        {VALUE_TYPE_COMP_THRESHOLD, 0, "0.0dB", 100, 0, 0x8005},
        {VALUE_TYPE_COMP_THRESHOLD, 0x8325, "-80.5dB", 0, 0x831B, 0x8320},
        {VALUE_TYPE_COMP_THRESHOLD, 5, "0.5dB", 100, 0, 0x8005},
        {VALUE_TYPE_COMP_ATTACK, 30, "3.0mS", 0, 130, 30},
        {VALUE_TYPE_COMP_ATTACK, 10000, "1000.0mS", 100, 10000, 9900},
        {VALUE_TYPE_COMP_ATTACK, 29, "2.9mS", 0, 129, 30},
        {VALUE_TYPE_COMP_RATIO, 100, "1 : 1", 0, 103, 100},
        {VALUE_TYPE_COMP_RATIO, 6000, "Infinity", 100, 6000, 4000},
        {VALUE_TYPE_COMP_RATIO, 4100, "Infinity", 97, 6000, 2000},
        {VALUE_TYPE_COMP_RELEASE, 100, "10mS", 0, 600, 100},
        {VALUE_TYPE_COMP_RELEASE, 50000, "5000mS", 100, 50000, 49500},
        {VALUE_TYPE_COMP_GAIN, 1200, "0.0dB", 0, 1201, 1200},
        {VALUE_TYPE_COMP_GAIN, 1400, "20.0dB", 100, 1400, 1399},
        {VALUE_TYPE_COMP_GAIN, 1401, "20.1dB", 100, 1400, 1400},
        {VALUE_TYPE_FADER_LEVEL, 0, "-\xE2\x88\x9E", 0, 100, 0},
        {VALUE_TYPE_FADER_LEVEL, 1300, "10.0dB", 100, 1300, 1290},
        {VALUE_TYPE_FADER_LEVEL, 1301, "10.1dB", 100, 1300, 1290},
        {VALUE_TYPE_SEND_LEVEL, 1200, "0.0dB", 100, 1200, 1194},
        {VALUE_TYPE_SEND_LEVEL, 1201, "0.1dB", 100, 1200, 1194},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C4, "OFF", 0, 0x80C5, 0x80C4},
        {VALUE_TYPE_HIGH_PASS_FREQ, 20000, "20kHz", 100, 20000, 19593},
        {VALUE_TYPE_HIGH_PASS_FREQ, 0x80C3, "OFF", 0, 0x80C5, 0x80C4},
        {VALUE_TYPE_LOW_PASS_FREQ, 20600, "OFF", 100, 20600, 20000},
        {VALUE_TYPE_LOW_PASS_FREQ, 20601, "OFF", 100, 20600, 20000},
        {VALUE_TYPE_EQ_FREQ, 0x80C5, "19.7Hz", 0, 0x80C8, 0x80C5},
        {VALUE_TYPE_EQ_FREQ, 20000, "20kHz", 100, 20000, 19593},
        {VALUE_TYPE_EQ_GAIN, 380, "-12.0dB", 0, 381, 380},
        {VALUE_TYPE_EQ_GAIN, 620, "12.0dB", 100, 620, 619},
        {VALUE_TYPE_EQ_GAIN, 379, "-12.1dB", 0, 381, 380},
        {VALUE_TYPE_EQ_GAIN, 621, "12.1dB", 100, 620, 619},
        {VALUE_TYPE_EQ_Q, 60, "0.60", 0, 64, 60},
        {VALUE_TYPE_EQ_Q, 2808, "28.08", 100, 2808, 2649},
        {VALUE_TYPE_EQ_Q, 59, "0.59", 0, 64, 60},
        {VALUE_TYPE_FX_TYPE, 1, "REVERB HALL", 0, 2, 1},
        {VALUE_TYPE_FX_TYPE, 32, "TAP DELAY", 100, 32, 31},
        {VALUE_TYPE_FX_TYPE, 33, "", 100, 32, 32},
        {VALUE_TYPE_FX_TYPE, 0, "", 0, 1, 1},
        {VALUE_TYPE_OUTPUT_DELAY, 400, "40.0mS", 100, 400, 399},
        {VALUE_TYPE_OUTPUT_DELAY, 401, "40.1mS", 100, 400, 400},
        {VALUE_TYPE_PHASE, 0, "180", 0, 1, 0},
        {VALUE_TYPE_PHASE, 1, "0", 100, 1, 0},
        {VALUE_TYPE_PERCENT, 100, "100", 100, 100, 99},
        {VALUE_TYPE_PERCENT, 101, "101", 100, 100, 100},
        {VALUE_TYPE_LAMP_BRIGHTNESS, 15, "15", 100, 15, 14},
        {VALUE_TYPE_LAMP_BRIGHTNESS, 16, "16", 100, 15, 15},
    };
    // The numbering gives the count of ids to scan for one of each value type.
    const pdesc_numbering_t &n = pdesc_numbering();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.vt << " raw " << c.raw);
        EXPECT_STREQ(pdesc_format_value_to(pdesc_value_type_t(c.vt), c.raw, tb, sizeof tb), c.text);
        EXPECT_EQ(pdesc_value_to_percent(pdesc_value_type_t(c.vt), c.raw), c.pct);
        // The scan keeps the first id whose descriptor has the case's value type and stops there.
        int id = -1; // any id of this value type
        for (int i = 0; i < n.count && id < 0; ++i)
            if (pdesc_get(uint16_t(i)).value_type == c.vt) id = i;
        // With no id of that type, only the text and percent checks run for the case.
        if (id < 0) continue; // lamp brightness: 32-channel editions only
        param_set_local(uint16_t(id), c.raw);
        EXPECT_EQ(param_step_value(uint16_t(id), 1, 0), c.up);
        EXPECT_EQ(param_step_value(uint16_t(id), -1, 0), c.down);
    }
}

// p1 and p2 are the two kinds right after the effect type kind on effect strip 1, and their limits
// and texts depend on the type word stored for that strip. From type 6, raw 60 stepped by 10 gives
// 68 and 70; types 0 and 33, which the effect type has no name for, make both parameters step to 0
// and format as empty.
TEST_F(ParamValue, EffectParametersFollowTheReturnsType)
{
    char tb[PDESC_TEXT_SIZE];
    const int type_kind = pdesc_numbering().fx_type_kind;
    const uint16_t type = pdesc_param_id(STRIP_FX, 1, type_kind);
    const uint16_t p1 = pdesc_param_id(STRIP_FX, 1, type_kind + 1);
    const uint16_t p2 = pdesc_param_id(STRIP_FX, 1, type_kind + 2);
    struct fx_case_t {
        uint16_t fx_type, raw;
        int delta;
        uint16_t p1_result, p2_result;
        const char *p1_text, *p2_text;
    };
    const fx_case_t cases[] = {
        {6, 60, 10, 68, 70, "300ms", "60%"},
        {6, 10, -100, 0, 0, "50ms", "10%"},
        {1, 25, 1, 26, 26, "25ms", "2.5s"},
        {16, 127, 1, 127, 100, "127Hz", "127%"},
        {0, 5, 1, 0, 0, "", ""},
        {33, 5, -1, 0, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fx_type);
        // The type is stored first, because stepping and formatting of p1 and p2 depend on it.
        param_set_local(type, c.fx_type);
        param_set_local(p1, c.raw);
        param_set_local(p2, c.raw);
        EXPECT_EQ(param_step_value(p1, c.delta, 0), c.p1_result);
        EXPECT_EQ(param_step_value(p2, c.delta, 0), c.p2_result);
        // The texts show raw, not the stepped values, because param_step_value stored nothing.
        EXPECT_STREQ(param_format_to(p1, tb, sizeof tb), c.p1_text);
        EXPECT_STREQ(param_format_to(p2, tb, sizeof tb), c.p2_text);
    }
}

TEST_F(ParamValue, StepStoresOnlyChangesAndNeverTheInvalidId)
{
    // The fader of input strip 0, which the range cases show tops out at 1300.
    const uint16_t fader = pdesc_param_id(STRIP_INPUT, 0, pdesc_numbering().kind_fader);
    param_set_local(fader, 1300);
    // A step that changes nothing returns the same word and leaves no write mark; the step down to
    // 1290 both stores and marks.
    EXPECT_EQ(param_step(fader, 1, 0), 1300);
    EXPECT_FALSE(param_write_marked(fader)); // nothing to send
    EXPECT_EQ(param_step(fader, -1, 0), 1290);
    EXPECT_EQ(param_get(fader), 1290);
    EXPECT_TRUE(param_write_marked(fader));

    // Effect strip 0, kind 0 maps to the invalid id; stepping and reading it give 0 and no mark is
    // set. Ids at param_count and at 0xFFFF, which lie outside the store, also step to 0.
    const uint16_t invalid = pdesc_invalid_id();
    EXPECT_EQ(pdesc_param_id(STRIP_FX, 0, 0), invalid);
    EXPECT_EQ(param_step(invalid, 1, 0), 0);
    EXPECT_EQ(param_get(invalid), 0);
    EXPECT_FALSE(param_write_marked(invalid));
    EXPECT_EQ(param_step(uint16_t(g_edition.param_count), 1, 0), 0);
    EXPECT_EQ(param_step(0xFFFF, 1, 0), 0);
}

// "No parameter" never reaches the console, whichever way it is written.
TEST_F(ParamValue, InvalidIdIsNeverSent)
{
    // None of the three writers, param_set, param_set_silent or param_write, leaves a mark or sets
    // the pending flag for the invalid id.
    const uint16_t invalid = pdesc_invalid_id();
    param_set(invalid, 1);
    param_set_silent(invalid, 2);
    param_write(invalid, 3);
    EXPECT_FALSE(param_write_marked(invalid));
    EXPECT_FALSE(param_store.writes_pending);
}

TEST_F(ParamValue, FormatAndScaledReadsOfTheStore)
{
    char tb[PDESC_TEXT_SIZE];
    // Pan stored at 99 reads "L 1%", scaled -1 and percent 49; the stepping cases show 100 as
    // centre.
    const uint16_t pan = pdesc_param_id(STRIP_INPUT, 2, 11);
    param_set_local(pan, 99);
    EXPECT_STREQ(param_format_to(pan, tb, sizeof tb), "L 1%");
    EXPECT_EQ(param_get_scaled(pan), -1);
    EXPECT_EQ(param_get_percent(pan), 49);
    // A frequency of 1000 reads "1kHz", the bare text drops the unit, the value is 1000 Hz and the
    // scaled read gives 10000.
    const uint16_t freq = pdesc_param_id(STRIP_INPUT, 2, wide() ? 53 : 43);
    param_set_local(freq, 1000);
    EXPECT_STREQ(param_format_to(freq, tb, sizeof tb), "1kHz");
    EXPECT_STREQ(param_format_bare_to(freq, tb, sizeof tb), "1k");
    EXPECT_DOUBLE_EQ(param_get_value(freq), 1000);
    EXPECT_EQ(param_get_scaled(freq), 10000);
    const uint16_t oct = pdesc_param_id(STRIP_INPUT, 2, 6);
    // An octave word of 16 has a scaled read of 4.
    param_set_local(oct, 16);
    EXPECT_EQ(param_get_scaled(oct), 4);
}

// A full read covers the edition's whole store, not the 24-channel one.
TEST_F(ParamValue, FullReadCoversTheWholeStore)
{
    // proto_query_all marks ids for reading; the last id of the edition's count must be marked and
    // the id just past it must not be.
    proto_query_all();
    const int last = g_edition.param_count - 1;
    EXPECT_TRUE(param_read_marked(uint16_t(last)));
    EXPECT_TRUE(param_read_marked(3517));
    EXPECT_FALSE(param_read_marked(uint16_t(last + 1)));
}

struct trim_case_t {
    const char *what;
    int which; // 0 monitor, 1 main left, 2 main right, 3 another level
    // trim_word is stored in the trim id that governs the level, level is its raw word, and result
    // is what param_level_with_trim gives.
    uint16_t trim_word, level;
    uint16_t result;
};

TEST_F(ParamValue, TrimmedLevels)
{
    // The monitor level, its trim and the main trim sit at fixed ids in each edition. Both main
    // left and main right read the main trim, left from its low byte and right from its high byte,
    // and the monitor's trim word 0x6400 closing the level shows its low byte is read too. Trim
    // 100 keeps the level, 50 takes 1200 to 1140, 200 takes it to 1260, and 0 leaves only the top
    // flag bits, as with 0xC000.
    const uint16_t monitor = wide() ? 4853 : 2767, trim_main = wide() ? 5202 : 3179, trim_mon = wide() ? 5203 : 3180;
    const uint16_t ids[4] = {monitor, uint16_t(wide() ? 4634 : 2548), uint16_t(wide() ? 4743 : 2657),
                             pdesc_param_id(STRIP_OUTPUT, 0, pdesc_numbering().kind_fader)};
    const trim_case_t cases[] = {
        {"trim 100 keeps the level", 0, 100, 0x8000 | 1000, 0x8000 | 1000},
        {"trim 0 closes the level", 0, 0x6400, 0xC000 | 1200, 0xC000},
        {"trim 50 lowers by 6 dB", 0, 50, 1200, 1140},
        {"main left uses the low byte", 1, 0x0032, 1200, 1140},
        {"main right uses the high byte", 2, 0x3264, 1200, 1140},
        {"main right at trim 100", 2, 0x6432, 900, 900},
        {"raised levels stop at +10 dB", 1, 255, 1300, 1300},
        {"trim 200 raises by 6 dB", 1, 200, 1200, 1260},
        {"another id is left alone", 3, 0, 1000, 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The trim word is stored before the level is read, since the trimmed result depends on
        // it.
        param_set_local(c.which == 0 ? trim_mon : trim_main, c.trim_word);
        param_set_local(ids[c.which], c.level);
        EXPECT_EQ(param_level_with_trim(ids[c.which]), c.result);
    }
}

} // namespace
