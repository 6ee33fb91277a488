// The default parameter image of each edition, built at compile time from
// static default rows and the rules over the strips. One description serves
// both numberings: the rows are given in 24-channel kinds and moved to the
// 32-channel kinds by one mapping.
#include <algorithm>
#include <array>
#include <utility>

#include "protocol/pdesc_layout.h"
#include "protocol/preset.h"
#include "protocol/strip_tables.h"

namespace {

// Default of a run of kinds of every strip of a type (24-channel kinds).
struct kind_default_t {
    // Kinds first through last are an inclusive run in the 24-channel kinds, and the row applies
    // to every strip of its type.
    uint8_t type, first, last;
    uint16_t value;
};

// Frequencies under 100 Hz are stored as tenths with the top bit set, and all others as plain
// hertz. For example, HZ(80) is 0x8000 | 800 = 0x8320 and HZ(500) is 500.
constexpr uint16_t HZ(int hz) { return hz < 100 ? uint16_t(0x8000 | hz * 10) : uint16_t(hz); }
constexpr uint16_t UNITY = 1200;     // 0 dB level word
constexpr uint16_t EQ_FLAT = 500;    // 0 dB equaliser gain
constexpr uint16_t Q_ONE = 100;      // Q 1.00
constexpr uint16_t HPF_OFF = 0x80C4; // 19.6 Hz reads "OFF"
// 20600 is at least 100, so under the HZ rule it is a plain hertz value.
constexpr uint16_t LPF_OFF = 20600;

// One kind of every strip of a type.
constexpr kind_default_t one(uint8_t type, uint8_t kind, uint16_t value)
{
    // A run whose first and last kind are the same kind.
    return {.type = type, .first = kind, .last = kind, .value = value};
}

// Four-word equaliser band: switch, frequency, gain, Q.
#define BAND(type, first, hz) \
    one(type, first, 1), one(type, first + 1, HZ(hz)), one(type, first + 2, EQ_FLAT), one(type, first + 3, Q_ONE)

// Rows are applied in this order and each write replaces the word it lands on. Any later row, and
// every later step of make_image, wins over an earlier one that names the same word.
constexpr kind_default_t kind_defaults[] = {
    // input
    {.type = STRIP_INPUT, .first = 3, .last = 3, .value = 80},
    {.type = STRIP_INPUT, .first = 5, .last = 5, .value = 10},
    {.type = STRIP_INPUT, .first = 6, .last = 6, .value = 2},
    {.type = STRIP_INPUT, .first = 10, .last = 10, .value = 1},
    {.type = STRIP_INPUT, .first = 11, .last = 11, .value = 100},
    {.type = STRIP_INPUT, .first = 12, .last = 12, .value = UNITY},
    {.type = STRIP_INPUT, .first = 13, .last = 20, .value = UNITY},
    {.type = STRIP_INPUT, .first = 21, .last = 22, .value = UNITY},
    {.type = STRIP_INPUT, .first = 23, .last = 24, .value = 0x8000},
    {.type = STRIP_INPUT, .first = 25, .last = 26, .value = UNITY},
    {.type = STRIP_INPUT, .first = 30, .last = 30, .value = 400},
    {.type = STRIP_INPUT, .first = 31, .last = 31, .value = 100},
    {.type = STRIP_INPUT, .first = 32, .last = 32, .value = 5000},
    {.type = STRIP_INPUT, .first = 35, .last = 35, .value = UNITY},
    {.type = STRIP_INPUT, .first = 38, .last = 38, .value = 0x08},
    {.type = STRIP_INPUT, .first = 39, .last = 39, .value = HPF_OFF},
    {.type = STRIP_INPUT, .first = 40, .last = 40, .value = 0x09},
    {.type = STRIP_INPUT, .first = 41, .last = 41, .value = LPF_OFF},
    BAND(STRIP_INPUT, 42, 80),
    BAND(STRIP_INPUT, 46, 500),
    BAND(STRIP_INPUT, 50, 2000),
    BAND(STRIP_INPUT, 54, 12000),
    // output
    {.type = STRIP_OUTPUT, .first = 62, .last = 62, .value = UNITY},
    {.type = STRIP_OUTPUT, .first = 63, .last = 63, .value = 1},
    {.type = STRIP_OUTPUT, .first = 64, .last = 64, .value = 1},
    {.type = STRIP_OUTPUT, .first = 69, .last = 69, .value = 400},
    {.type = STRIP_OUTPUT, .first = 70, .last = 70, .value = 100},
    {.type = STRIP_OUTPUT, .first = 71, .last = 71, .value = 5000},
    {.type = STRIP_OUTPUT, .first = 73, .last = 73, .value = UNITY},
    {.type = STRIP_OUTPUT, .first = 79, .last = 79, .value = 0x08},
    {.type = STRIP_OUTPUT, .first = 80, .last = 80, .value = HPF_OFF},
    {.type = STRIP_OUTPUT, .first = 81, .last = 81, .value = 0x09},
    {.type = STRIP_OUTPUT, .first = 82, .last = 82, .value = LPF_OFF},
    BAND(STRIP_OUTPUT, 83, 80),
    BAND(STRIP_OUTPUT, 87, 200),
    BAND(STRIP_OUTPUT, 91, 500),
    BAND(STRIP_OUTPUT, 95, 1000),
    BAND(STRIP_OUTPUT, 99, 2000),
    BAND(STRIP_OUTPUT, 103, 5000),
    BAND(STRIP_OUTPUT, 107, 12000),
    BAND(STRIP_OUTPUT, 111, 25),
    BAND(STRIP_OUTPUT, 115, 40),
    BAND(STRIP_OUTPUT, 119, 63),
    BAND(STRIP_OUTPUT, 123, 100),
    BAND(STRIP_OUTPUT, 127, 160),
    BAND(STRIP_OUTPUT, 131, 250),
    BAND(STRIP_OUTPUT, 135, 400),
    BAND(STRIP_OUTPUT, 139, 630),
    BAND(STRIP_OUTPUT, 143, 1000),
    BAND(STRIP_OUTPUT, 147, 1600),
    BAND(STRIP_OUTPUT, 151, 2500),
    BAND(STRIP_OUTPUT, 155, 4000),
    BAND(STRIP_OUTPUT, 159, 6300),
    BAND(STRIP_OUTPUT, 163, 10000),
    BAND(STRIP_OUTPUT, 167, 16000),
    // FX return
    {.type = STRIP_FX, .first = 171, .last = 171, .value = UNITY},
    {.type = STRIP_FX, .first = 172, .last = 172, .value = 1},
    {.type = STRIP_FX, .first = 173, .last = 180, .value = UNITY},
    {.type = STRIP_FX, .first = 181, .last = 182, .value = UNITY},
    {.type = STRIP_FX, .first = 187, .last = 187, .value = 0x08},
    {.type = STRIP_FX, .first = 188, .last = 188, .value = HPF_OFF},
    {.type = STRIP_FX, .first = 189, .last = 189, .value = 0x09},
    {.type = STRIP_FX, .first = 190, .last = 190, .value = LPF_OFF},
    BAND(STRIP_FX, 191, 80),
    BAND(STRIP_FX, 195, 500),
    BAND(STRIP_FX, 199, 2000),
    BAND(STRIP_FX, 203, 5000),
    BAND(STRIP_FX, 207, 12000),
    {.type = STRIP_FX, .first = 211, .last = 211, .value = 1},
    {.type = STRIP_FX, .first = 213, .last = 213, .value = 78},
    {.type = STRIP_FX, .first = 216, .last = 216, .value = 1},
    // DCA
    {.type = STRIP_DCA, .first = 218, .last = 218, .value = UNITY},
    {.type = STRIP_DCA, .first = 219, .last = 219, .value = 1},
};
#undef BAND

// Strip-less rows.
constexpr param_default_t loose_24[] = {
    {.id = 2771, .value = 1000},
    {.id = 2772, .value = 1000},
    {.id = 0xFFFF, .value = 0},
};
// The id 0xFFFF ends the list. Ids are direct store ids and go through put, so an id beyond the
// image is dropped.
constexpr param_default_t loose_32[] = {
    {.id = 2513, .value = 1000},
    {.id = 2514, .value = 1000},
    {.id = 5199, .value = 8},
    {.id = 0xFFFF, .value = 0},
};

// Effect-type blocks: sixteen positions of five words (type, parameter 1,
// parameter 2, 0, 0); two tables, the second differing in a few positions.
constexpr uint8_t fx_params_first[16][2] = {
    {0, 78},  {0, 78},  {8, 80},  {0, 78},  {0, 78},  {30, 50}, {30, 50}, {30, 50},
    {30, 50}, {30, 50}, {78, 50}, {35, 50}, {25, 50}, {35, 50}, {35, 50}, {35, 50},
};
// Even-numbered effect-type blocks take the first table and odd-numbered blocks take this one.
constexpr uint8_t fx_params_second[16][2] = {
    {0, 78},  {0, 78},  {8, 80},  {0, 78},  {0, 78},  {30, 50}, {30, 50}, {30, 50},
    {30, 50}, {70, 50}, {78, 50}, {25, 50}, {35, 50}, {30, 50}, {35, 50}, {30, 50},
};

// One edition's facts of the image.
struct image_edition_t {
    const char *edition; // model name
    // Written to the numbering's monitor id in step 11.
    uint16_t headphone;
    bool record_routing; // the recorder's tracks start routed
    // Inclusive range of store ids cleared in step 12.
    uint16_t zero_first, zero_last;
    uint16_t meter_first, meter_last; // 0, 0: no meter step
};

// The 24-channel facts: no record routing, words 2990 to 3017 cleared, and meter words 2 to 53
// set.
constexpr image_edition_t image_24(const char *edition, uint16_t headphone)
{
    return {edition, headphone, false, 2990, 3017, 2, 53};
}
// The 32-channel facts: the recorder's tracks are routed, words 4962 to 4989 are cleared, and no
// meter step is done, because meter_last is 0.
constexpr image_edition_t image_32(const char *edition, uint16_t headphone)
{
    return {edition, headphone, true, 4962, 4989, 0, 0};
}
// Rows are written in any order. edition_build_order rearranges them into the build's edition
// order, so make_image can index them by edition number.
constexpr image_edition_t image_editions_named[] = {
    image_24("SELVAN20E", 900), image_24("NEXOR16E", 1200), image_24("NEXOR24E", 1200),
    image_32("VX32-KTR", 900),  image_32("NEXOR32", 1200),
};
// The build fails when an edition has no row or has two rows.
static_assert(edition_entries_complete(image_editions_named, &image_edition_t::edition),
              "every edition the build lists needs exactly one image row");
constexpr auto image_editions = edition_build_order(image_editions_named, &image_edition_t::edition);

// Working image of N words, all zero to start.
template <size_t N> struct image_t {
    std::array<uint16_t, N> w{};
    constexpr void put(uint32_t id, uint16_t v)
    {
        // Ids at or past N are dropped without notice. This lets one set of rules serve numberings
        // of different sizes.
        if (id < N) w[id] = v;
    }
};

// Builds one edition's image in numbered steps, and the order matters because later steps
// overwrite earlier ones. Step 5 resets the solo words that step 7 then sets for the main outputs,
// and the rows' values for the filter frequency and solo kinds are replaced in step 5.
template <size_t N> constexpr std::array<uint16_t, N> make_image(int edition)
{
    const strip_layout_t &l = strip_layouts[edition];
    const strip_family_t &f = *l.family;
    const image_edition_t &im = image_editions[edition];
    const pdesc_numbering_t &n = pdesc_layout_for(f.numbering);
    image_t<N> img;
    // Store id of one kind of one strip in this edition's numbering.
    auto id = [&](int type, int index, int kind) { return pdesc_id_of(n, type, index, kind); };
    // kind of this numbering for a 24-channel kind
    auto k = [&](int kind24) { return pdesc_kind_from_24_in(n, kind24); };
    // Any type other than input, FX or output counts as DCA.
    auto strips = [&](int type) {
        return type == STRIP_INPUT ? f.inputs : type == STRIP_FX ? f.fx : type == STRIP_OUTPUT ? f.outputs : f.dcas;
    };

    // 1. the rows
    for (const auto &d : kind_defaults) {
        // Moves a 24-channel run to this numbering's kinds. When first_here is past last_here, the
        // inner loop writes nothing.
        const pdesc_kind_run_t r = pdesc_kind_run_in(n, d.first, d.last);
        for (int i = 0; i < strips(d.type); ++i)
            for (int kind = r.first_here; kind <= r.last_here; ++kind) img.put(id(d.type, i, kind), d.value);
    }
    // The two lists are picked by numbering, not by edition, and each list is read up to its
    // 0xFFFF sentinel.
    for (const param_default_t *p = edition_is_32ch(f.numbering) ? loose_32 : loose_24; p->id != 0xFFFF; ++p)
        img.put(p->id, uint16_t(p->value));

    // 2-3. faders and sends start closed
    for (int i = 0; i < f.inputs; ++i) {
        img.put(id(STRIP_INPUT, i, n.kind_fader), 0);
        // The aux send kinds are taken as contiguous from the first one, one kind per aux bus. For
        // example, 8 aux buses clear kinds k through k+7.
        for (int kind = k(KIND_IN_AUX_SEND); kind < k(KIND_IN_AUX_SEND) + f.aux; ++kind) img.put(id(STRIP_INPUT, i, kind), 0);
        // One FX send kind for each FX return, contiguous in the same way.
        for (int kind = k(KIND_IN_FX_SEND); kind < k(KIND_IN_FX_SEND) + f.fx; ++kind) img.put(id(STRIP_INPUT, i, kind), 0);
    }
    for (int i = 0; i < f.fx; ++i) {
        img.put(id(STRIP_FX, i, n.kind_fader), 0);
        for (int kind = k(KIND_FX_AUX_SEND); kind < k(KIND_FX_AUX_SEND) + f.aux; ++kind) img.put(id(STRIP_FX, i, kind), 0);
    }
    // Only the first f.aux output strips have their fader closed here.
    for (int i = 0; i < f.aux; ++i) img.put(id(STRIP_OUTPUT, i, n.kind_fader), 0);
    for (int i = 0; i < f.dcas; ++i) img.put(id(STRIP_DCA, i, n.kind_fader), 0);
    // 4. meters read silence
    if (im.meter_last)
        for (int m = im.meter_first; m <= im.meter_last; ++m) img.put(m, 0x8080);
    // 5. filters off, solo words clear
    for (int i = 0; i < f.inputs; ++i) {
        // The attack word is set to 100 here for inputs and outputs, but FX returns do not get it.
        img.put(id(STRIP_INPUT, i, k(KIND_IN_HP_FREQ)), HPF_OFF);
        img.put(id(STRIP_INPUT, i, k(KIND_IN_SOLO)), 0);
        img.put(id(STRIP_INPUT, i, k(KIND_IN_SOLO + 1)), 0);
        img.put(id(STRIP_INPUT, i, k(KIND_IN_COMP_ATTACK)), 100);
    }
    for (int i = 0; i < f.fx; ++i) {
        img.put(id(STRIP_FX, i, k(KIND_FX_HP_FREQ)), HPF_OFF);
        img.put(id(STRIP_FX, i, k(KIND_FX_SOLO)), 0);
        img.put(id(STRIP_FX, i, k(KIND_FX_SOLO + 1)), 0);
    }
    for (int i = 0; i < f.outputs; ++i) {
        img.put(id(STRIP_OUTPUT, i, k(KIND_OUT_HP_FREQ)), HPF_OFF);
        img.put(id(STRIP_OUTPUT, i, k(KIND_OUT_SOLO)), 0);
        img.put(id(STRIP_OUTPUT, i, k(KIND_OUT_SOLO + 1)), 0);
        img.put(id(STRIP_OUTPUT, i, k(KIND_OUT_COMP_ATTACK)), 100);
    }
    // 6. a fixed pair's halves send to their own side only
    for (int p = 0; p < l.pair_count; ++p) {
        // The left half's right main send and the right half's left main send are closed. The
        // right half is the strip just after left.
        img.put(id(STRIP_INPUT, l.pairs[p].left, k(KIND_IN_MAIN_SEND + 1)), 0);
        img.put(id(STRIP_INPUT, l.pairs[p].left + 1, k(KIND_IN_MAIN_SEND)), 0);
    }
    // 7. the main outputs solo to their own side
    img.put(id(STRIP_OUTPUT, f.main_left, k(KIND_OUT_SOLO)), UNITY);
    // Main left solos at unity to the left only, and main right mirrors it.
    img.put(id(STRIP_OUTPUT, f.main_left, k(KIND_OUT_SOLO + 1)), 0);
    img.put(id(STRIP_OUTPUT, f.main_right, k(KIND_OUT_SOLO)), 0);
    img.put(id(STRIP_OUTPUT, f.main_right, k(KIND_OUT_SOLO + 1)), UNITY);
    // 8. stored effect-type blocks
    for (int b = 0; b < 4 && n.screen.fx_type_block_ids[b]; ++b) {
        // Blocks run from 0 until the first zero id or four blocks, whichever comes first.
        const auto &params = b % 2 ? fx_params_second : fx_params_first;
        // Block layout: word base is 0, words base+1 to base+80 hold 16 typed positions of five
        // words, and words base+81 to base+160 hold 16 plain positions.
        uint32_t base = n.screen.fx_type_block_ids[b];
        img.put(base, 0);
        for (int pos = 0; pos < 16; ++pos) {
            // For example, position 2 of block 0 writes 3, 8, 80, 0, 0 to words base+11 to
            // base+15, and writes 1, 0, 78, 0, 0 to words base+91 to base+95.
            const uint16_t typed[5] = {uint16_t(pos + 1), params[pos][0], params[pos][1], 0, 0};
            const uint16_t plain[5] = {1, 0, 78, 0, 0};
            for (int j = 0; j < 5; ++j) {
                img.put(base + 1 + pos * 5 + j, typed[j]);
                img.put(base + 81 + pos * 5 + j, plain[j]);
            }
        }
    }
    // 9. effect type of each FX return
    for (int i = 0; i < f.fx; ++i) img.put(id(STRIP_FX, i, n.fx_second_kind), 1);
    // record routing: mono inputs in order, then main left and right
    if (im.record_routing) {
        const pdesc_screen_ids_t &s = n.screen;
        // Clears every word from the first source id through the last destination track before the
        // tracks are filled.
        for (uint32_t r = s.record_source_id; r < s.record_dest_id + s.record_tracks; ++r) img.put(r, 0);
        int track = 0;
        // Track t takes mono input t+1 as both source and destination, until the inputs or the
        // tracks run out.
        for (int i = 0; i < l.mono_inputs && track < s.record_tracks; ++i, ++track) {
            img.put(s.record_source_id + track, uint16_t(i + 1));
            img.put(s.record_dest_id + track, uint16_t(i + 1));
        }
        // the main pair only where tracks are left (NEXOR32 fills all 32)
        for (int m = 1; m <= 2 && track < s.record_tracks; ++m, ++track)
            img.put(s.record_source_id + track, uint16_t(l.mono_inputs + m));
    }
    // 10. identity patches
    for (int i = 0; i < f.inputs; ++i) img.put(n.screen.patch_in_id + i, uint16_t(i + 1));
    // Output n is patched to n+1, just as the input patches are.
    for (int i = 0; i < f.outputs; ++i) img.put(n.screen.patch_out_id + i, uint16_t(i + 1));
    // 11. headphone level
    img.put(n.monitor_id, im.headphone);
    // 12. cleared words and channel colours
    for (int z = im.zero_first; z <= im.zero_last; ++z) img.put(z, 0);
    // Inclusive colour range, followed by one extra colour word.
    for (int c = n.screen.colour_first; c <= n.screen.colour_last; ++c) img.put(c, 0);
    img.put(n.screen.colour_extra_id, 0);
    // Returned by value, so each edition's image is its own constant array.
    return img.w;
}

// An image holds its numbering's store words.
constexpr size_t image_words(int edition) { return pdesc_layout_for(strip_layouts[edition].family->numbering).count; }

// The image of edition_names[E].
template <int E> constexpr auto image = make_image<image_words(E)>(E);

// Untyped view of one edition's image, so that images of different sizes fit in one array.
struct image_ref_t {
    const uint16_t *words;
    int count;
};
// Keeps a pointer into the static image<E> constant, which stays valid for the whole program.
template <size_t N> constexpr image_ref_t ref(const std::array<uint16_t, N> &w) { return {.words = w.data(), .count = int(N)}; }
// Expands to one image per edition index 0 through EDITION_COUNT-1, each sized to its own
// numbering.
template <int... E> constexpr std::array<image_ref_t, sizeof...(E)> refs(std::integer_sequence<int, E...>)
{
    return {ref(image<E>)...};
}
// In edition_names order.
constexpr auto images = refs(std::make_integer_sequence<int, EDITION_COUNT>{});

} // namespace

// Zero-fills the whole buffer, then copies as much of the image as fits. A buffer longer than the
// image ends in zeros, and a shorter buffer gets the head of the image. A bad edition, a null
// buffer or a count of zero or less leaves the buffer untouched.
void preset_build_defaults_for(int edition, uint16_t *buffer, int count)
{
    if (edition < 0 || edition >= EDITION_COUNT || !buffer || count <= 0) return;
    const image_ref_t &img = images[edition];
    std::fill(buffer, buffer + count, uint16_t(0));
    std::copy_n(img.words, std::min(count, img.count), buffer);
}

// Returns a pointer to the static image. For an edition out of range it returns nullptr and count
// is not written. A null count is allowed.
const uint16_t *preset_default_image(int edition, int *count)
{
    if (edition < 0 || edition >= EDITION_COUNT) return nullptr;
    if (count) *count = images[edition].count;
    return images[edition].words;
}
