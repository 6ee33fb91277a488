// The default parameter image of all five editions.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "protocol/edition.h"
#include "protocol/pdesc.h"
#include "protocol/param_store.h"
#include "protocol/preset.h"
#include "protocol/proto.h"

namespace {

// Indexes into the edition tables, by name.
constexpr int SELVAN20E = edition_index("SELVAN20E"), NEXOR16E = edition_index("NEXOR16E"), NEXOR24E = edition_index("NEXOR24E"),
              VX32_KTR = edition_index("VX32-KTR"), NEXOR32 = edition_index("NEXOR32");

// Builds one edition's full default image. The vector starts filled with 0xEEEE, so a word the
// builder leaves unwritten cannot pass as a zero default.
std::vector<uint16_t> image(int edition)
{
    std::vector<uint16_t> v(edition_records[edition].param_count, 0xEEEE);
    preset_build_defaults_for(edition, v.data(), int(v.size()));
    return v;
}

// Every test that resolves ids through pdesc_param_id_in uses this to choose between id_32ch and
// id_24ch.
bool wide_edition(int e) { return edition_is_32ch(edition_records[e]); }

// A strip word given by 24-channel and 32-channel kind.
struct strip_word_t {
    // type is a STRIP_* constant, index is the strip within that type, kind24 and kind32 give the
    // parameter kind under each numbering, and value is the expected default.
    int type, index, kind24, kind32;
    uint16_t value;
};

// One row serves both layouts because the id is resolved through each edition's own numbering.
TEST(DefaultImage, StripWordsOfEveryEdition)
{
    const strip_word_t words[] = {
        // the rows' telling values
        {STRIP_INPUT, 0, 3, 3, 80},
        {STRIP_INPUT, 5, 11, 11, 100},
        {STRIP_INPUT, 0, 32, 42, 5000},
        {STRIP_INPUT, 0, 41, 51, 20600},
        {STRIP_INPUT, 3, 43, 53, 0x8320},
        {STRIP_INPUT, 0, 55, 65, 12000},
        {STRIP_INPUT, 1, 21, 29, 1200},
        {STRIP_INPUT, 1, 22, 30, 1200},
        // faders and sends closed; filters off; solo words clear
        {STRIP_INPUT, 0, 12, 12, 0},
        {STRIP_INPUT, 7, 13, 13, 0},
        {STRIP_INPUT, 7, 20, 26, 0},
        {STRIP_INPUT, 2, 25, 33, 0},
        {STRIP_INPUT, 2, 26, 34, 0},
        {STRIP_INPUT, 0, 39, 49, 0x80C4},
        {STRIP_INPUT, 4, 23, 31, 0},
        {STRIP_INPUT, 4, 24, 32, 0},
        {STRIP_INPUT, 4, 31, 41, 100},
        {STRIP_INPUT, 0, 10, 10, 1},
        {STRIP_FX, 1, 171, 181, 0},
        {STRIP_FX, 1, 173, 183, 0},
        {STRIP_FX, 1, 180, 196, 0},
        {STRIP_FX, 1, 181, 199, 1200},
        {STRIP_FX, 0, 188, 206, 0x80C4},
        {STRIP_FX, 0, 183, 201, 0},
        {STRIP_FX, 0, 184, 202, 0},
        {STRIP_FX, 0, 216, 234, 1},
        {STRIP_FX, 1, 216, 234, 1},
        {STRIP_OUTPUT, 0, 62, 72, 0},
        {STRIP_OUTPUT, 7, 62, 72, 0},
        {STRIP_OUTPUT, 0, 80, 90, 0x80C4},
        {STRIP_OUTPUT, 3, 74, 84, 0},
        {STRIP_OUTPUT, 3, 75, 85, 0},
        {STRIP_OUTPUT, 3, 70, 80, 100},
        {STRIP_DCA, 3, 218, 236, 0},
    };
    for (int e = 0; e < EDITION_COUNT; ++e) {
        SCOPED_TRACE(edition_records[e].model_name);
        const pdesc_numbering_t &n = wide_edition(e) ? id_32ch : id_24ch;
        auto img = image(e);
        for (const auto &w : words) {
            // Kinds shift between the layouts, for example 32 becomes 42, while kinds 3 and 11
            // stay the same. The id is bounds-checked before the image is read.
            uint16_t id = pdesc_param_id_in(n, w.type, w.index, wide_edition(e) ? w.kind32 : w.kind24);
            ASSERT_LT(id, img.size());
            EXPECT_EQ(img[id], w.value) << w.type << "/" << w.index << "/" << w.kind24;
        }
        // every fader of the inputs, AUX buses and DCAs starts closed
        const int inputs = wide_edition(e) ? 34 : 26, aux = wide_edition(e) ? 14 : 8, dcas = wide_edition(e) ? 8 : 4;
        // Faders are found through n.kind_fader rather than a fixed kind. The loops assume 34
        // inputs, 14 AUX buses and 8 DCAs on 32-channel editions, and 26, 8 and 4 otherwise.
        for (int i = 0; i < inputs; ++i) EXPECT_EQ(img[pdesc_param_id_in(n, STRIP_INPUT, i, n.kind_fader)], 0) << i;
        for (int i = 0; i < aux; ++i) EXPECT_EQ(img[pdesc_param_id_in(n, STRIP_OUTPUT, i, n.kind_fader)], 0) << i;
        for (int i = 0; i < dcas; ++i) EXPECT_EQ(img[pdesc_param_id_in(n, STRIP_DCA, i, n.kind_fader)], 0) << i;
    }
}

// Addresses one word by raw id in one edition's image, for values given by fixed ids rather than
// by strip numbering.
struct id_word_t {
    int edition;
    uint16_t id, value;
};

// Raw ids differ between the layouts: the headphone level is id 2767 in the 24-channel images and
// 4853 in the 32-channel ones.
TEST(DefaultImage, EditionRulesAndFixedIds)
{
    const id_word_t words[] = {
        // headphone level
        {SELVAN20E, 2767, 900},
        {NEXOR16E, 2767, 1200},
        {NEXOR24E, 2767, 1200},
        {VX32_KTR, 4853, 900},
        {NEXOR32, 4853, 1200},
        // main outputs solo to their own side
        {SELVAN20E, 2560, 1200},
        {SELVAN20E, 2561, 0},
        {SELVAN20E, 2669, 0},
        {SELVAN20E, 2670, 1200},
        {NEXOR32, 4646, 1200},
        {NEXOR32, 4647, 0},
        {NEXOR32, 4755, 0},
        {NEXOR32, 4756, 1200},
        // meters read silence in the 24-channel image only
        {SELVAN20E, 2, 0x8080},
        {NEXOR24E, 53, 0x8080},
        {NEXOR16E, 54, 0},
        {VX32_KTR, 2, 0},
        // stored effect-type blocks: position p is type p with its two parameters
        {SELVAN20E, 3194, 0},
        {SELVAN20E, 3195, 1},
        {SELVAN20E, 3196, 0},
        {SELVAN20E, 3197, 78},
        {SELVAN20E, 3205, 3},
        {SELVAN20E, 3206, 8},
        {SELVAN20E, 3207, 80},
        {SELVAN20E, 3270, 16},
        {SELVAN20E, 3271, 35},
        {SELVAN20E, 3275, 1},
        {SELVAN20E, 3277, 78},
        {SELVAN20E, 3354, 0},
        {SELVAN20E, 3355, 0},
        {SELVAN20E, 3401, 10},
        {SELVAN20E, 3402, 70},
        {SELVAN20E, 3411, 12},
        {SELVAN20E, 3412, 25},
        {SELVAN20E, 3436, 1},
        {SELVAN20E, 3515, 0},
        {NEXOR16E, 3245, 11},
        {NEXOR16E, 3246, 78},
        {VX32_KTR, 5217, 0},
        {VX32_KTR, 5218, 1},
        {VX32_KTR, 5263, 10},
        {VX32_KTR, 5264, 30},
        {VX32_KTR, 5298, 1},
        {VX32_KTR, 5300, 78},
        {VX32_KTR, 5378, 0},
        {VX32_KTR, 5425, 70},
        {VX32_KTR, 5539, 0},
        {VX32_KTR, 5586, 30},
        {VX32_KTR, 5700, 0},
        {VX32_KTR, 5747, 70},
        {NEXOR32, 5781, 1},
        {NEXOR32, 5860, 0},
        // identity patches
        {SELVAN20E, 2863, 1},
        {SELVAN20E, 2888, 26},
        {SELVAN20E, 2889, 1},
        {SELVAN20E, 2898, 10},
        {NEXOR32, 2693, 1},
        {NEXOR32, 2726, 34},
        {NEXOR32, 4855, 1},
        {NEXOR32, 4872, 18},
        // record routing: mono inputs in order, then main left and right where tracks remain
        {VX32_KTR, 2533, 1},
        {VX32_KTR, 2560, 28},
        {VX32_KTR, 2561, 29},
        {VX32_KTR, 2562, 30},
        {VX32_KTR, 2563, 0},
        {VX32_KTR, 2564, 0},
        {VX32_KTR, 2565, 1},
        {VX32_KTR, 2592, 28},
        {VX32_KTR, 2593, 0},
        {VX32_KTR, 2596, 0},
        {NEXOR32, 2564, 32},
        {NEXOR32, 2565, 1},
        {NEXOR32, 2566, 2},
        {NEXOR32, 2596, 32},
        // cleared words and channel colours
        {SELVAN20E, 3017, 0},
        {SELVAN20E, 3110, 0},
        {SELVAN20E, 3174, 0},
        {NEXOR32, 4962, 0},
        {NEXOR32, 5195, 0},
    };
    // Each row rebuilds its edition's image, so rows do not depend on each other, and a failure
    // names the model and the id.
    for (const auto &w : words)
        EXPECT_EQ(image(w.edition)[w.id], w.value) << edition_records[w.edition].model_name << " id " << w.id;
}

// The 32-channel image as the rules state it, word by word: later rules
// win over earlier ones, as in the image.
struct expected_image_t {
    // Keeps one entry per id, so a later put replaces both the value and the reason. Iteration
    // goes in ascending id, which sets the order in which failures are reported.
    std::map<uint16_t, std::pair<uint16_t, std::string>> words;
    // Ids computed as uint32_t are narrowed to uint16_t for the key.
    void put(uint32_t id, uint16_t value, const std::string &why) { words[uint16_t(id)] = {value, why}; }
};

// Restates the 32-channel defaults for VX32_KTR or NEXOR32. Only the headphone level and the last
// mono input routed for recording depend on the edition.
expected_image_t expected_32ch(int edition)
{
    const pdesc_numbering_t &n = id_32ch;
    auto in = [&](int i, int kind) { return pdesc_param_id_in(n, STRIP_INPUT, i, kind); };
    auto fx = [&](int i, int kind) { return pdesc_param_id_in(n, STRIP_FX, i, kind); };
    auto out = [&](int i, int kind) { return pdesc_param_id_in(n, STRIP_OUTPUT, i, kind); };
    expected_image_t x;
    for (int i = 0; i < 34; ++i) {
        const std::string s = "input " + std::to_string(i) + " ";
        x.put(in(i, 3), 80, s + "kind 3");
        x.put(in(i, 11), 100, s + "kind 11");
        x.put(in(i, 42), 5000, s + "kind 42");
        x.put(in(i, 51), 20600, s + "kind 51");
        x.put(in(i, 53), 0x8320, s + "kind 53");
        x.put(in(i, 65), 12000, s + "kind 65");
        // The fader is given by raw id with a stride of 72 words per input (input 1 at 147), which
        // checks the layout without going through pdesc_param_id_in.
        x.put(75 + 72 * i, 0, s + "fader");
        // Kinds 13 to 26 are 14 sends, one per AUX bus, and kinds 33 to 36 are 4 FX sends.
        for (int k = 13; k <= 26; ++k) x.put(in(i, k), 0, s + "AUX send kind " + std::to_string(k));
        for (int k = 33; k <= 36; ++k) x.put(in(i, k), 0, s + "FX send kind " + std::to_string(k));
        x.put(in(i, 49), 0x80C4, s + "kind 49");
        x.put(in(i, 31), 0, s + "kind 31");
        x.put(in(i, 32), 0, s + "kind 32");
        x.put(in(i, 41), 100, s + "kind 41");
    }
    for (int i = 0; i < 4; ++i) {
        const std::string s = "FX return " + std::to_string(i) + " ";
        // FX return words use a 22-word stride: return 0 has its fader at 4873 and on at 4874, and
        // return 1 has its fader at 4895.
        x.put(4873 + 22 * i, 0, s + "fader");
        x.put(4874 + 22 * i, 1, s + "on"); // its own word, between the fader and the sends
        for (int k = 183; k <= 196; ++k) x.put(fx(i, k), 0, s + "AUX send kind " + std::to_string(k));
        x.put(fx(i, 206), 0x80C4, s + "kind 206");
        x.put(fx(i, 201), 0, s + "kind 201");
        x.put(fx(i, 202), 0, s + "kind 202");
        x.put(5116 + i, 1, s + "effect type");
    }
    // AUX faders are 109 ids apart (AUX 13 at 4307), and DCA levels 9 apart (DCA 7 at 5055).
    for (int i = 0; i < 14; ++i) x.put(2890 + 109 * i, 0, "AUX " + std::to_string(i) + " fader");
    for (int i = 0; i < 8; ++i) x.put(4992 + 9 * i, 0, "DCA " + std::to_string(i) + " level");
    for (int i = 0; i < 18; ++i) {
        const std::string s = "output " + std::to_string(i) + " ";
        x.put(out(i, 90), 0x80C4, s + "kind 90");
        x.put(out(i, 84), 0, s + "kind 84");
        x.put(out(i, 85), 0, s + "kind 85");
        x.put(out(i, 80), 100, s + "kind 80");
    }
    // These run after the output loop, so they replace its kind 84 and 85 zeros for outputs 16 and
    // 17: output 16 gets 1200 on kind 84, and output 17 gets 1200 on kind 85.
    x.put(out(16, 84), 1200, "main left kind 84");
    x.put(out(16, 85), 0, "main left kind 85");
    x.put(out(17, 84), 0, "main right kind 84");
    x.put(out(17, 85), 1200, "main right kind 85");
    // Effect-type blocks: position p is type p with its two parameters.
    const uint8_t first[16][2] = {{0, 78},  {0, 78},  {8, 80},  {0, 78},  {0, 78},  {30, 50}, {30, 50}, {30, 50},
                                  {30, 50}, {30, 50}, {78, 50}, {35, 50}, {25, 50}, {35, 50}, {35, 50}, {35, 50}};
    // second is a copy of first that differs only in the first parameter of positions 9, 11, 12,
    // 13 and 15, counting from 0.
    uint8_t second[16][2];
    std::memcpy(second, first, sizeof second);
    second[9][0] = 70, second[11][0] = 25, second[12][0] = 35, second[13][0] = 30, second[15][0] = 30;
    // Each block spans 161 words: a head, 16 typed positions of 5 words from base+1, then 16 plain
    // groups of 5 words from base+81. The bases are 161 apart, and blocks 1 and 3 use second.
    const uint16_t bases[4] = {5217, 5378, 5539, 5700};
    for (int b = 0; b < 4; ++b) {
        const auto &t = b % 2 ? second : first;
        const std::string s = "effect block " + std::to_string(bases[b]) + " ";
        x.put(bases[b], 0, s + "head");
        for (int p = 0; p < 16; ++p) {
            // For example, block 5217 at p = 9 writes 10 at 5263 and 30 at 5264, as the fixed-id
            // test expects for VX32_KTR.
            const uint16_t typed[5] = {uint16_t(p + 1), t[p][0], t[p][1], 0, 0};
            const uint16_t plain[5] = {1, 0, 78, 0, 0};
            for (int j = 0; j < 5; ++j) {
                x.put(bases[b] + 1 + 5 * p + j, typed[j], s + "table position " + std::to_string(p + 1));
                x.put(bases[b] + 81 + 5 * p + j, plain[j], s + "group " + std::to_string(p + 1));
            }
        }
    }
    // Placed after the blocks, so it overrides any earlier word with the same id.
    for (int i = 0; i < 4; ++i) x.put(fx(i, 234), 1, "FX return " + std::to_string(i) + " kind 234");
    // Record routing: the mono inputs in order, then main left and right.
    const int last_mono = edition == VX32_KTR ? 27 : 31;
    // All 64 routing words are zeroed first: 32 REC IN words from 2533, then 32 REC OUT words from
    // 2565.
    for (int id = 2533; id <= 2596; ++id) x.put(id, 0, "record routing");
    int track = 0;
    // track advances with i, so track t carries input t+1. VX32_KTR routes 28 mono inputs and
    // NEXOR32 routes 32.
    for (int i = 0; i <= last_mono; ++i, ++track) {
        x.put(2533 + track, uint16_t(i + 1), "REC IN of input " + std::to_string(i));
        x.put(2565 + track, uint16_t(i + 1), "REC OUT of input " + std::to_string(i));
    }
    // Main left and right take the numbers after the last mono input, and only on free REC IN
    // tracks. VX32_KTR puts 29 and 30 at 2561 and 2562; NEXOR32 already has track at 32 and adds
    // none.
    for (int m = 0; m < 2 && track < 32; ++m, ++track)
        x.put(2533 + track, uint16_t(last_mono + 2 + m), m ? "REC IN main right" : "REC IN main left");
    // Identity patches: input i is patched to i+1 from 2693, and output i to i+1 from 4855.
    for (int i = 0; i < 34; ++i) x.put(2693 + i, uint16_t(i + 1), "input patch");
    for (int i = 0; i < 18; ++i) x.put(4855 + i, uint16_t(i + 1), "output patch");
    x.put(4853, edition == VX32_KTR ? 900 : 1200, "headphone level");
    for (int id = 4962; id <= 4989; ++id) x.put(id, 0, "cleared word");
    for (int id = 5131; id <= 5195; ++id) x.put(id, 0, "channel colour");
    return x;
}

// Only ids present in the expected map are compared, so the exact size of 5863 is asserted
// separately.
TEST(DefaultImage, WideImageWordByWord)
{
    for (int e : {VX32_KTR, NEXOR32}) {
        SCOPED_TRACE(edition_records[e].model_name);
        const auto img = image(e);
        ASSERT_EQ(img.size(), 5863u);
        const expected_image_t x = expected_32ch(e);
        int wrong = 0;
        for (const auto &[id, want] : x.words)
            if (img[id] != want.first && ++wrong <= 20)
                ADD_FAILURE() << "id " << id << " (" << want.second << "): " << img[id] << ", not " << want.first;
        EXPECT_EQ(wrong, 0);
    }
}

// Each case gives the expected main-left and main-right sends of one input, kinds 21 and 22 in the
// 24-channel layout or 29 and 30 in the 32-channel one. For example, NEXOR16E input 16 sends 1200
// to both sides, and input 24 sends only to the left.
TEST(DefaultImage, FixedPairsSendToTheirOwnSide)
{
    struct pair_case_t {
        int edition, input, main_l, main_r;
    };
    const pair_case_t cases[] = {
        {SELVAN20E, 16, 1200, 0},   {SELVAN20E, 17, 0, 1200}, {SELVAN20E, 18, 1200, 0},   {SELVAN20E, 19, 0, 1200},
        {SELVAN20E, 24, 1200, 0},   {SELVAN20E, 25, 0, 1200}, {NEXOR16E, 16, 1200, 1200}, {NEXOR16E, 24, 1200, 0},
        {NEXOR24E, 17, 1200, 1200}, {VX32_KTR, 28, 1200, 0},  {VX32_KTR, 31, 0, 1200},    {VX32_KTR, 33, 0, 1200},
        {NEXOR32, 28, 1200, 1200},  {NEXOR32, 32, 1200, 0},   {NEXOR32, 33, 0, 1200},
    };
    for (const auto &c : cases) {
        const bool wide = wide_edition(c.edition);
        const pdesc_numbering_t &n = wide ? id_32ch : id_24ch;
        auto img = image(c.edition);
        EXPECT_EQ(img[pdesc_param_id_in(n, STRIP_INPUT, c.input, wide ? 29 : 21)], c.main_l)
            << edition_records[c.edition].model_name << " input " << c.input;
        EXPECT_EQ(img[pdesc_param_id_in(n, STRIP_INPUT, c.input, wide ? 30 : 22)], c.main_r)
            << edition_records[c.edition].model_name << " input " << c.input;
    }
}

TEST(DefaultImage, WritesStayBelowCount)
{
    // For each count, including 0, the 8 guard words of 0xABCD after count must survive, so the
    // builder writes nothing at or beyond count.
    for (int count : {0, 1, 100, 2767, 3517}) {
        std::vector<uint16_t> buf(count + 8, 0xABCD);
        preset_build_defaults_for(SELVAN20E, buf.data(), count);
        for (int i = count; i < count + 8; ++i) EXPECT_EQ(buf[i], 0xABCD) << count;
    }
    std::vector<uint16_t> whole = image(SELVAN20E);
    std::vector<uint16_t> part(2000);
    preset_build_defaults_for(SELVAN20E, part.data(), 2000);
    // A 2000-word build equals the start of the full image, so a shorter count changes no earlier
    // word.
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin()));
    std::vector<uint16_t> untouched(10, 7);
    // Edition index 5 is one past the five editions and -1 is below them; both leave the buffer
    // untouched.
    preset_build_defaults_for(5, untouched.data(), 10);
    preset_build_defaults_for(-1, untouched.data(), 10);
    EXPECT_EQ(untouched, std::vector<uint16_t>(10, 7));
}

// Covers the edition the build was made for, g_edition. preset_defaults_init runs before any
// lookup, and ids at or past param_count, including 0xFFFF, read as 0.
TEST(DefaultImage, ResetImageOfTheBuild)
{
    const bool wide = edition_is_32ch();
    preset_defaults_init();
    const std::map<std::string, uint16_t> headphone = {
        {"SELVAN20E", 900}, {"NEXOR16E", 1200}, {"NEXOR24E", 1200}, {"VX32-KTR", 900}, {"NEXOR32", 1200}};
    EXPECT_EQ(preset_default_value(wide ? 4853 : 2767), headphone.at(g_edition.model_name));
    if (!wide) {
        EXPECT_EQ(preset_default_value(4000), 0); // beyond the 24-channel store
    }
    EXPECT_EQ(preset_default_value(g_edition.param_count), 0);
    EXPECT_EQ(preset_default_value(0xFFFF), 0);
    std::vector<uint16_t> img(g_edition.param_count);
    preset_build_defaults(img.data(), int(img.size()));
    // Each lookup must equal preset_build_defaults, and that image must equal the per-edition
    // builder for the same model name.
    for (int id = 0; id < g_edition.param_count; ++id) ASSERT_EQ(preset_default_value(uint16_t(id)), img[id]) << id;
    EXPECT_EQ(img, image(edition_index(g_edition.model_name)));
}

TEST(DefaultImage, StoreStartsFromIt)
{
    // Resetting the store and then running proto_init leaves every parameter at its default.
    param_store_reset();
    proto_init();
    for (int id = 0; id < g_edition.param_count; ++id)
        ASSERT_EQ(param_get(uint16_t(id)), preset_default_value(uint16_t(id))) << id;
    EXPECT_FALSE(param_store.writes_pending); // nothing is sent for it
}

} // namespace
