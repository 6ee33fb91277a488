// The channel copy engine per strip type (through the store to the console
// simulator), the copy page and copy mode with its panel LEDs and badge.
#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "widgets/button.h"
#include "protocol/edition.h"
#include "widgets/palette.h"
#include "protocol/pdesc.h"
#include "scene_copy_fixture.h"
#include "views/setup/set_copy.h"
#include "protocol/strip.h"
#include "surface/surface.h"

namespace {

// Both shorthands call into the protocol layer on every use and cache nothing, so each call reads
// the current numbering and strip layout.
const pdesc_numbering_t &num() { return pdesc_numbering(); }
const strip_family_t &fam() { return *strip_layout().family; }

uint16_t id_of(int type, int index, int kind) { return pdesc_param_id(type, index, kind); }

// An inclusive range of kinds: every loop over it runs `kind <= last`.
struct kinds_t {
    int first, last;
};
// Inputs and outputs use their own first and last kinds. Every other type takes the FX range,
// which ends at `fx_second_kind` rather than `fx.last_kind`, so FX checks stop at that kind.
kinds_t kinds_of(int type)
{
    switch (type) {
    case STRIP_INPUT:
        return {num().input.first_kind, num().input.last_kind};
    case STRIP_OUTPUT:
        return {num().output.first_kind, num().output.last_kind};
    default:
        return {num().fx.first_kind, num().fx_second_kind};
    }
}

// True when the kind lies in any of the edition's link-exempt ranges. The linked-input test
// expects these kinds to keep the target's own values after a copy.
bool exempt_on_linked(int kind)
{
    for (const auto &r : g_edition.link_exempt_kinds)
        if (edition_in_range(static_cast<uint32_t>(kind), r)) return true;
    return false;
}

// Distinct values in every kind of a strip.
void fill(int type, int index, unsigned seed)
{
    // Seeding with a fixed number makes the values repeatable. Source and target get different
    // seeds, so a copy shows up as a change. `| 1` makes every value odd, so none is 0, and the
    // cast keeps the low 16 bits.
    std::mt19937 rng(seed);
    const kinds_t k = kinds_of(type);
    for (int kind = k.first; kind <= k.last; ++kind) param_set_local(id_of(type, index, kind), static_cast<uint16_t>(rng() | 1));
}

// Link setters take the first strip of a pair, so the loops step by two: 0, 2, 4, and so on.
void unlink_all()
{
    for (int i = 0; i < fam().inputs; i += 2) strip_input_link_set(i, false);
    for (int i = 0; i < fam().outputs; i += 2) strip_aux_link_set(i, false);
}

// Walks every id in the store. A refused copy must leave every id unmarked, with no write queued.
bool nothing_marked()
{
    for (int id = 0; id < param_count(); ++id)
        if (param_write_marked(static_cast<uint16_t>(id))) return false;
    return true;
}

// Zeroes the marks and the pending flag directly. Writes made before a test then cannot count
// against `nothing_marked`.
void clear_marks()
{
    std::memset(param_store.write_marks, 0, sizeof param_store.write_marks);
    param_store.writes_pending = false;
}

// Every test starts connected to the console simulator, with all inputs and AUX outputs unlinked
// and no write marks.
class SetCopyTest : public SceneCopyTest {
protected:
    console_sim *sim = nullptr;

    void SetUp() override
    {
        SceneCopyTest::SetUp();
        // `sim` keeps the simulator's address. Tests read `sim->value` to see what the console
        // actually received, not just what the local store holds.
        sim = &connect();
        // Unlinking comes before `clear_marks`, so the marks left by the unlink writes are wiped
        // too.
        unlink_all();
        clear_marks();
    }
    // Runs until the console has acknowledged every write.
    void drain()
    {
        // Polls until the store has no pending writes and the copy engine is idle. The assertion
        // fails the test if this never happens.
        ASSERT_TRUE(run_until([] { return !param_store.writes_pending && !copy_busy; }));
    }
    // Input strips use panel 0; every other type uses panel 1.
    set_copy_panel_t &panel(int type) { return set_copy_state->panels[type == STRIP_INPUT ? 0 : 1]; }
};

// Every kind of each strip type, stored and acknowledged by the console.
TEST_F(SetCopyTest, EachStripTypeCopiesEveryKindToTheConsole)
{
    // Each case pairs a strip type with its copy function. The function takes the target first,
    // then the source.
    struct Case {
        const char *what;
        int type, target, source;
        void (*copy)(uint8_t, uint8_t);
    };
    const Case cases[] = {
        {"input", STRIP_INPUT, 5, 2, copy_channel_input},
        {"AUX", STRIP_OUTPUT, 3, 0, copy_channel_output},
        {"FX return", STRIP_FX, 1, 0, copy_channel_fx},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Seeds 11 and 12 make source and target differ in every kind before the copy.
        fill(c.type, c.source, 11);
        fill(c.type, c.target, 12);
        c.copy(static_cast<uint8_t>(c.target), static_cast<uint8_t>(c.source));
        // `copy_busy` is already set when the call returns, so the writes finish later and `drain`
        // waits for them.
        EXPECT_TRUE(copy_busy);
        drain();
        const kinds_t k = kinds_of(c.type);
        for (int kind = k.first; kind <= k.last; ++kind) {
            // Each kind is checked twice: the store must hold the source's value, and so must the
            // console simulator.
            const uint16_t want = param_get(id_of(c.type, c.source, kind)), to = id_of(c.type, c.target, kind);
            EXPECT_EQ(param_get(to), want) << "kind " << kind;
            EXPECT_EQ(sim->value(to), want) << "kind " << kind;
        }
    }
}

// Mute group, DCA and phantom memberships are copied from the source along with the values.
TEST_F(SetCopyTest, MembershipsFollowTheSource)
{
    struct Case {
        const char *what;
        int type, target, source;
        bool phantom;
    };
    const Case cases[] = {
        {"input", STRIP_INPUT, 4, 1, true},
        {"AUX", STRIP_OUTPUT, 2, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int from = strip_position(c.type, c.source), to = strip_position(c.type, c.target);
        // The source is in the odd groups and the target in the even ones. After the copy the
        // target must match the source: group 0 gone, group 1 joined.
        for (int g = 0; g < fam().mute_groups; ++g) {
            strip_mute_group_member_set(g, from, g % 2 == 1);
            strip_mute_group_member_set(g, to, g % 2 == 0);
        }
        for (int d = 0; d < fam().dcas; ++d) {
            strip_dca_member_set(d, from, d == 1);
            strip_dca_member_set(d, to, d == 0);
        }
        // Phantom membership is set by strip index, not by position. The target starts in every
        // phantom group and the source in none.
        for (int g = 0; g < fam().phantom_groups; ++g) {
            strip_phantom_group_member_set(g, c.source, false);
            strip_phantom_group_member_set(g, c.target, true);
        }
        // Only the input case puts the source in group 2. After that copy the target must be in
        // group 2 alone.
        if (c.phantom) strip_phantom_group_member_set(2, c.source, true);
        // The membership writes are acknowledged before the copy starts, so they are not mixed
        // with the copy's own writes.
        drain();
        if (c.type == STRIP_INPUT)
            copy_channel_input(static_cast<uint8_t>(c.target), static_cast<uint8_t>(c.source));
        else
            copy_channel_output(static_cast<uint8_t>(c.target), static_cast<uint8_t>(c.source));
        drain();
        for (int g = 0; g < fam().mute_groups; ++g) EXPECT_EQ(strip_mute_group_member(g, to), g % 2 == 1) << "mute " << g;
        for (int d = 0; d < fam().dcas; ++d) EXPECT_EQ(strip_dca_member(d, to), d == 1) << "DCA " << d;
        // Phantom groups hold inputs only: an output copy leaves them.
        for (int g = 0; g < fam().phantom_groups; ++g)
            EXPECT_EQ(strip_phantom_group_member(g, c.target), c.phantom ? g == 2 : true) << "phantom " << g;
    }
}

TEST_F(SetCopyTest, ALinkedInputKeepsItsPanAndSendsAndItsHalvesAreNeverCopied)
{
    // Linking input 6 pairs it with input 7. Input 6 then becomes the linked target of the copy
    // from input 2.
    strip_input_link_set(6, true);
    fill(STRIP_INPUT, 2, 21);
    fill(STRIP_INPUT, 6, 22);
    fill(STRIP_INPUT, 7, 23);
    drain();
    std::vector<uint16_t> kept;
    const kinds_t k = kinds_of(STRIP_INPUT);
    // A snapshot of input 6 before the copy. Exempt kinds are compared against it afterwards.
    for (int kind = k.first; kind <= k.last; ++kind) kept.push_back(param_get(id_of(STRIP_INPUT, 6, kind)));
    copy_channel_input(6, 2);
    drain();
    for (int kind = k.first; kind <= k.last; ++kind) {
        const uint16_t v = param_get(id_of(STRIP_INPUT, 6, kind));
        if (exempt_on_linked(kind)) {
            // `kept` is indexed from `k.first`, so kind `k.first` is element 0.
            EXPECT_EQ(v, kept[static_cast<size_t>(kind - k.first)]) << "kind " << kind;
        } else {
            EXPECT_EQ(v, param_get(id_of(STRIP_INPUT, 2, kind))) << "kind " << kind;
        }
    }
    // The solo pair is copied although it sits among the sends.
    EXPECT_FALSE(exempt_on_linked(num().virtual_solo[0]));
    // The word after the solo kind is not exempt either.
    EXPECT_FALSE(exempt_on_linked(num().virtual_solo[0] + 1));

    // Between the two halves of the pair, and onto itself: nothing at all.
    for (auto [target, source] : {std::pair{6, 7}, std::pair{7, 6}, std::pair{3, 3}}) {
        // A copy between the two halves of a pair, or onto the strip itself, must be refused
        // before anything is marked or the engine gets busy.
        SCOPED_TRACE(std::to_string(target) + " <- " + std::to_string(source));
        copy_channel_input(static_cast<uint8_t>(target), static_cast<uint8_t>(source));
        EXPECT_FALSE(copy_busy);
        EXPECT_TRUE(nothing_marked());
    }
    // Self-copies of an output and an FX return are checked together with the out-of-range calls,
    // by the asserts below.
    copy_channel_output(2, 2);
    copy_channel_fx(1, 1);
    // Indices beyond the strips of the type are no strips.
    copy_channel_input(static_cast<uint8_t>(fam().inputs), 0);
    copy_channel_output(0, static_cast<uint8_t>(fam().outputs));
    copy_channel_fx(static_cast<uint8_t>(fam().fx), 0);
    EXPECT_FALSE(copy_busy);
    EXPECT_TRUE(nothing_marked());
}

// Main right keeps its solo in its right word: copying main left onto it
// moves main left's solo there; copying back keeps main left's own.
TEST_F(SetCopyTest, TheMainPairsSoloWordsFollowTheirOwnRule)
{
    // The solo kind of outputs, with `solo + 1` as the second word. On main right that second word
    // holds its solo.
    const int left = strip_main_left_index(), right = strip_main_right_index();
    const int solo = num().virtual_solo[STRIP_OUTPUT - 1];
    const uint16_t l_solo = id_of(STRIP_OUTPUT, left, solo);
    const uint16_t r_left = id_of(STRIP_OUTPUT, right, solo), r_right = id_of(STRIP_OUTPUT, right, solo + 1);
    // Fixed ids for both editions pin the numbering. In each, `r_right` is `r_left + 1`, and
    // `r_left` is 109 above `l_solo`.
    EXPECT_EQ(l_solo, !edition_is_32ch() ? 2560 : 4646);
    EXPECT_EQ(r_left, !edition_is_32ch() ? 2669 : 4755);
    EXPECT_EQ(r_right, !edition_is_32ch() ? 2670 : 4756);

    fill(STRIP_OUTPUT, left, 31);
    fill(STRIP_OUTPUT, right, 32);
    // Main left is soloed after the fill. This comes after the fill, so the fill's random values
    // cannot overwrite it.
    param_set(l_solo, 1);
    drain();
    copy_channel_output(static_cast<uint8_t>(right), static_cast<uint8_t>(left));
    drain();
    // The solo moved to main right's right word, its left word is 0, and the console received the
    // 1.
    EXPECT_EQ(param_get(r_right), 1);
    EXPECT_EQ(param_get(r_left), 0);
    EXPECT_EQ(sim->value(r_right), 1);
    const kinds_t k = kinds_of(STRIP_OUTPUT);
    // Apart from the two solo words, every kind of main right now equals main left's.
    for (int kind = k.first; kind <= k.last; ++kind)
        if (kind != solo && kind != solo + 1) {
            EXPECT_EQ(param_get(id_of(STRIP_OUTPUT, right, kind)), param_get(id_of(STRIP_OUTPUT, left, kind))) << kind;
        }

    // Main left soloed, main right copied back onto it: still soloed.
    param_set(r_left, 0);
    param_set(r_right, 0);
    drain();
    copy_channel_output(static_cast<uint8_t>(left), static_cast<uint8_t>(right));
    drain();
    EXPECT_EQ(param_get(l_solo), 1);
    EXPECT_EQ(sim->value(l_solo), 1);
    // Main left's first kind shows that the rest of main right was still copied.
    EXPECT_EQ(param_get(id_of(STRIP_OUTPUT, left, k.first)), param_get(id_of(STRIP_OUTPUT, right, k.first)));
}

// Checks the copy page's two panels: their texts, sizes, target lists, source dropdowns and grid
// layout.
TEST_F(SetCopyTest, ThePageListsTheTargetsOfTheEdition)
{
    char nb[STRIP_NAME_SIZE];
    show("set_copy");
    ASSERT_NE(set_copy_state, nullptr);
    struct Case {
        int type, count, rows;
        const char *title;
    };
    const Case cases[] = {
        {STRIP_INPUT, strip_layout().mono_inputs, g_edition.copy_input_rows, "INPUT CHANNELS"},
        {STRIP_OUTPUT, fam().aux, g_edition.copy_output_rows, "OUTPUT CHANNELS"},
    };
    // The layout timer must fire before any size or coordinate is read.
    run_for(100); // the layout timer
    refresh();
    for (const Case &c : cases) {
        set_copy_panel_t &p = panel(c.type);
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(lv_label_get_text(p.title), c.title);
        EXPECT_STREQ(lv_label_get_text(p.source_label), "SOURCE");
        EXPECT_STREQ(lv_label_get_text(p.target_label), "TARGET");
        EXPECT_STREQ(button_text(p.copy), "COPY");
        EXPECT_EQ(lv_obj_get_width(p.source), 140);
        EXPECT_EQ(lv_obj_get_width(p.copy), 128);
        EXPECT_EQ(lv_obj_get_height(p.copy), 48);
        // With nothing linked, the targets and the dropdown options each list every mono input, or
        // every AUX output.
        ASSERT_EQ(p.target_count, c.count);
        ASSERT_EQ(p.option_count, c.count);
        std::string options;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_STREQ(button_text(p.targets[i]), strip_name_to(c.type, i, nb, sizeof nb));
            // With no links, option `i` maps to strip `i`.
            EXPECT_EQ(p.source_map[i], i);
            options += (i ? "\n" : "") + std::string(strip_name_to(c.type, i, nb, sizeof nb));
            EXPECT_EQ(lv_obj_get_height(p.targets[i]), lv_obj_get_height(p.targets[0]));
        }
        // Twice as wide as high, or lower where that would not fit.
        EXPECT_LE(lv_obj_get_height(p.targets[0]), lv_obj_get_width(p.targets[0]) / 2 + 1);
        EXPECT_EQ(std::string(lv_dropdown_get_options(p.source)), options);
        // Both grid templates end in `LV_GRID_TEMPLATE_LAST`; counting up to it gives the columns
        // and rows.
        int cols = 0, rows = 0;
        while (p.col_dsc[cols] != LV_GRID_TEMPLATE_LAST) ++cols;
        while (p.row_dsc[rows] != LV_GRID_TEMPLATE_LAST) ++rows;
        EXPECT_EQ(rows, c.rows);
        // The columns are the count divided by the rows, rounded up. For example, 16 targets in 2
        // rows give 8 columns, and 17 give 9.
        EXPECT_EQ(cols, (c.count + c.rows - 1) / c.rows);
        EXPECT_LE(cols, SET_COPY_MAX_COLUMNS);
        // Buttons fill the cells row by row: the next row starts below the first.
        EXPECT_LT(p.targets[0]->coords.x1, p.targets[1]->coords.x1);
        // When every button fits in one row there is no next row, so the last button shares the
        // first one's top.
        if (cols < c.count)
            EXPECT_GT(p.targets[cols]->coords.y1, p.targets[0]->coords.y1);
        else
            EXPECT_EQ(p.targets[c.count - 1]->coords.y1, p.targets[0]->coords.y1);
    }
    // Both panels fit on the page: the last output is above its bottom,
    // and buttons are only lowered as far as needed for that.
    lv_area_t page;
    // The content area of the page, not its outer box, bounds the output panel.
    lv_obj_get_content_coords(set_copy_state->root, &page);
    set_copy_panel_t &out = panel(STRIP_OUTPUT);
    const lv_coord_t bottom = out.targets[out.target_count - 1]->coords.y2;
    EXPECT_LE(bottom, page.y2);
    const lv_obj_t *first = panel(STRIP_INPUT).targets[0];
    // Buttons lower than half their width were shrunk only to make room. In that case the panel
    // must reach to within 16 pixels of the page's bottom.
    if (lv_obj_get_height(first) < lv_obj_get_width(first) / 2 - 1) {
        EXPECT_GT(bottom, page.y2 - 16);
    }

    // A name from the console with a line break stays one option.
    param_set_strip_name(strip_position(STRIP_INPUT, 1), "Lead\nVox");
    // Leaving for another page and coming back rebuilds the copy page with the new name.
    show("set_scene");
    show("set_copy");
    EXPECT_EQ(panel(STRIP_INPUT).option_count, strip_layout().mono_inputs);
    EXPECT_EQ(lv_dropdown_get_option_cnt(panel(STRIP_INPUT).source), strip_layout().mono_inputs);
}

TEST_F(SetCopyTest, TargetsOfALinkedInputPairAreCheckedTogether)
{
    // Input targets 2 and 3 form a pair that checks and unchecks together. The AUX pair 2/3 is
    // linked too, but its targets are still checked one at a time.
    strip_input_link_set(2, true);
    strip_aux_link_set(2, true);
    show("set_copy");
    set_copy_panel_t &in = panel(STRIP_INPUT), &out = panel(STRIP_OUTPUT);
    click(in.targets[3]);
    EXPECT_TRUE(checked(in.targets[2]));
    EXPECT_TRUE(checked(in.targets[3]));
    click(in.targets[2]);
    EXPECT_FALSE(checked(in.targets[2]));
    EXPECT_FALSE(checked(in.targets[3]));
    // Input 5 is unlinked, so its neighbour 4 stays unchecked.
    click(in.targets[5]);
    EXPECT_TRUE(checked(in.targets[5]));
    EXPECT_FALSE(checked(in.targets[4]));
    click(out.targets[2]);
    EXPECT_TRUE(checked(out.targets[2]));
    EXPECT_FALSE(checked(out.targets[3]));
}

TEST_F(SetCopyTest, CopyButtonCopiesOntoTheCheckedTargetsAndReportsWhenDone)
{
    show("set_copy");
    set_copy_panel_t &p = panel(STRIP_INPUT);
    fill(STRIP_INPUT, 2, 41);
    drain();
    // With nothing linked, option 2 is input 2.
    lv_dropdown_set_selected(p.source, 2);

    // Only the source itself checked: nothing happens.
    click(p.targets[2]);
    // A click on COPY with only the source checked leaves the engine idle, marks nothing and shows
    // no status.
    click(p.copy);
    EXPECT_FALSE(copy_busy);
    EXPECT_TRUE(nothing_marked());
    EXPECT_STREQ(lv_label_get_text(p.status), "");

    // With others the source is skipped.
    click(p.targets[5]);
    click(p.targets[8]);
    click(p.copy);
    EXPECT_TRUE(copy_busy);
    EXPECT_STREQ(lv_label_get_text(p.status), "COPYING...");
    EXPECT_EQ(lv_obj_get_style_text_color(p.status, LV_PART_MAIN).full, pal::white);
    // While the writes are out every click is ignored.
    click(p.targets[9]);
    EXPECT_FALSE(checked(p.targets[9]));
    ASSERT_TRUE(run_until([&] { return std::strcmp(lv_label_get_text(p.status), "COPY FINISHED!") == 0; }));
    EXPECT_FALSE(copy_busy);
    // The finished status gets its own colour, which differs from the white used while copying.
    EXPECT_EQ(lv_obj_get_style_text_color(p.status, LV_PART_MAIN).full, 0x07E0);
    const kinds_t k = kinds_of(STRIP_INPUT);
    for (int t : {5, 8})
        for (int kind = k.first; kind <= k.last; ++kind)
            EXPECT_EQ(sim->value(id_of(STRIP_INPUT, t, kind)), param_get(id_of(STRIP_INPUT, 2, kind))) << t << "/" << kind;
    // After about a second the status is cleared again.
    run_for(1100);
    EXPECT_STREQ(lv_label_get_text(p.status), "");

    // The source's linked partner alone: nothing to copy, nothing shown.
    for (int t : {5, 8}) click(p.targets[t]);
    // The link write is drained so it does not count as copy traffic.
    strip_input_link_set(2, true);
    drain();
    click(p.targets[3]);
    click(p.copy);
    EXPECT_FALSE(copy_busy);
    EXPECT_STREQ(lv_label_get_text(p.status), "");
}

// Long strip names, Latin and Chinese, stay apart: the list grows to show
// them, one too long even then ends in "..."; in the target buttons they
// stay inside the button and scroll through it.
TEST_F(SetCopyTest, LongNamesStayReadableInTheListAndTheButtons)
{
    // A name filling `PARAM_NAME_SIZE` less one byte, made of wide letters.
    const std::string wide(PARAM_NAME_SIZE - 1, 'W');
    // These two names share a prefix, so they must stay separate entries and not be cut to the
    // same text.
    param_set_strip_name(strip_position(STRIP_INPUT, 0), "SIMSTRIP0");
    param_set_strip_name(strip_position(STRIP_INPUT, 1), "SIMSTRIP10");
    param_set_strip_name(strip_position(STRIP_INPUT, 2), wide.c_str());
    std::string chinese; // ten three-byte letters and a digit: 31 bytes
    for (int i = 0; i < 10; ++i) chinese += "\xE5\xA3\xB0";
    chinese += "1";
    param_set_strip_name(strip_position(STRIP_INPUT, 3), chinese.c_str());
    show("set_copy");
    run_for(100); // the layout timer
    refresh();
    set_copy_panel_t &p = panel(STRIP_INPUT);
    std::vector<std::string> shown;
    // The options come back as one text with line breaks; splitting it gives one entry per line.
    std::stringstream opts(lv_dropdown_get_options(p.source));
    for (std::string line; std::getline(opts, line);) shown.push_back(line);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], "SIMSTRIP0");
    EXPECT_EQ(shown[1], "SIMSTRIP10");
    ASSERT_GT(shown[2].size(), 3u);
    EXPECT_EQ(shown[2].substr(shown[2].size() - 3), "...");
    // `rfind(..., 0) == 0` checks that what comes before the dots is a prefix of the wide name.
    EXPECT_EQ(wide.rfind(shown[2].substr(0, shown[2].size() - 3), 0), 0u);
    // Each entry fits beside the arrow.
    const lv_font_t *font = lv_obj_get_style_text_font(p.source, LV_PART_MAIN);
    // The arrow is measured in the indicator part's font. The symbol is three bytes of UTF-8,
    // hence the length 3.
    const lv_coord_t arrow =
        lv_txt_get_width(LV_SYMBOL_DOWN, 3, lv_obj_get_style_text_font(p.source, LV_PART_INDICATOR), 0, LV_TEXT_FLAG_NONE);
    for (const std::string &s : shown)
        EXPECT_LE(lv_txt_get_width(s.c_str(), static_cast<uint32_t>(s.size()), font, 0, LV_TEXT_FLAG_NONE) + arrow,
                  lv_obj_get_content_width(p.source))
            << s;
    // In each of the first four buttons the label fits the content width, and the button itself
    // does not scroll.
    for (int i = 0; i < 4; ++i) {
        lv_obj_t *b = p.targets[i], *label = button_state(b)->label;
        SCOPED_TRACE(button_text(b));
        EXPECT_LE(lv_obj_get_width(label), lv_obj_get_content_width(b));
        EXPECT_FALSE(lv_obj_has_flag(b, LV_OBJ_FLAG_SCROLLABLE));
    }
}

// With linked pairs before it, the strip named by the entry chosen is the
// one copied, not a neighbour: an entry's place in the list is mapped to
// its strip, whatever the list leaves out.
TEST_F(SetCopyTest, TheEntryChosenIsTheStripCopiedBehindLinkedPairs)
{
    char nb[STRIP_NAME_SIZE];
    // Linking inputs 2/3 and AUX 0/1 leaves entries out of the lists. From then on an entry's
    // position no longer equals its strip index.
    strip_input_link_set(2, true);
    strip_aux_link_set(0, true);
    show("set_copy");
    struct case_t {
        int type, source, target;
    };
    const case_t cases[] = {{STRIP_INPUT, 5, 9}, {STRIP_OUTPUT, 3, 6}};
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.type == STRIP_INPUT ? "inputs" : "outputs");
        set_copy_panel_t &p = panel(c.type);
        // The source and both of its neighbours get different values. Copying from a neighbour
        // would then fail the comparison.
        for (int i = c.source - 1; i <= c.source + 1; ++i) fill(c.type, i, static_cast<unsigned>(100 + i));
        drain();
        // The user picks the source by the name the list shows.
        std::vector<std::string> shown;
        std::stringstream opts(lv_dropdown_get_options(p.source));
        for (std::string line; std::getline(opts, line);) shown.push_back(line);
        const auto at = std::find(shown.begin(), shown.end(), strip_name_to(c.type, c.source, nb, sizeof nb));
        ASSERT_NE(at, shown.end());
        // The selection is the entry's place in the list, which the page has to map back to the
        // strip.
        lv_dropdown_set_selected(p.source, static_cast<uint16_t>(at - shown.begin()));
        click(p.targets[c.target]);
        click(p.copy);
        ASSERT_TRUE(run_until([&] { return std::strcmp(lv_label_get_text(p.status), "COPY FINISHED!") == 0; }));
        const kinds_t k = kinds_of(c.type);
        for (int kind = k.first; kind <= k.last; ++kind)
            ASSERT_EQ(sim->value(id_of(c.type, c.target, kind)), param_get(id_of(c.type, c.source, kind))) << kind;
    }
}

TEST_F(SetCopyTest, CopyModeBlinksAndPastesOntoAStripOfTheSameType)
{
    char nb[STRIP_NAME_SIZE];
    const int src = 2, dst = 4;
    fill(STRIP_INPUT, src, 51);
    drain();
    // Entering copy mode arms a source, which `copy_mode_source` reports as a type and an index.
    copy_mode_enter(STRIP_INPUT, src);
    int t = 0, i = 0;
    copy_mode_source(&t, &i);
    EXPECT_EQ(t, STRIP_INPUT);
    EXPECT_EQ(i, src);
    lv_obj_t *badge = copy_mode_badge();
    ASSERT_NE(badge, nullptr);
    // The badge's second child is the label that shows the source's long name.
    lv_obj_t *label = lv_obj_get_child(badge, 1);
    EXPECT_EQ(std::string(lv_label_get_text(label)), strip_long_name_to(STRIP_INPUT, src, nb, sizeof nb));

    // LED 53 blinks on the console's panel, the badge twice as slowly.
    debug_options.take_over_panel = 1; // LED words go out
    sim->clear_log();
    // LEDs are packed 16 to a word. LED 53 is bit 53 % 16 = 5 of word `panel_led_base_id + 3`.
    const uint16_t led_word = static_cast<uint16_t>(g_edition.panel_led_base_id + 53 / 16);
    std::vector<bool> led, shown;
    // Twelve samples 100 ms apart. Both the LED and the badge must be seen in both states.
    for (int ms = 0; ms < 1200; ms += 100) {
        run_for(100);
        led.push_back(surface_led_get(53));
        shown.push_back(!hidden(badge));
    }
    EXPECT_NE(std::count(led.begin(), led.end(), true), 0);
    EXPECT_NE(std::count(led.begin(), led.end(), false), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), true), 0);
    EXPECT_NE(std::count(shown.begin(), shown.end(), false), 0);
    bool lit = false, dark = false;
    // Each frame's words are read as id and value pairs. `k + 1 < size` skips a lone last word.
    for (const auto &f : sim->frames_of(PROTO_CMD_SURFACE_OUTPUT)) {
        const auto w = f.words();
        for (size_t k = 0; k + 1 < w.size(); k += 2)
            if (w[k] == led_word) {
                const bool on = (w[k + 1] >> (53 % 16)) & 1;
                (on ? lit : dark) = true;
            }
    }
    EXPECT_TRUE(lit);
    EXPECT_TRUE(dark);

    // A second source keeps the badge and names the new one.
    copy_mode_enter(STRIP_INPUT, src + 1);
    EXPECT_EQ(copy_mode_badge(), badge);
    EXPECT_EQ(std::string(lv_label_get_text(label)), strip_long_name_to(STRIP_INPUT, src + 1, nb, sizeof nb));
    // The first source is restored for the paste below.
    copy_mode_enter(STRIP_INPUT, src);

    // Another type: nothing, still armed.
    copy_mode_paste(STRIP_OUTPUT, 1);
    copy_mode_source(&t, &i);
    EXPECT_EQ(t, STRIP_INPUT);
    EXPECT_TRUE(nothing_marked());

    // A paste onto a strip of the same type shows a toast, lights LED 54, turns off LED 53 and
    // removes the badge.
    copy_mode_paste(STRIP_INPUT, dst);
    EXPECT_EQ(toast_text(), "COPY DONE!");
    EXPECT_EQ(toast_colour(), UI_TOAST_OK);
    EXPECT_TRUE(surface_led_get(54));
    copy_mode_source(&t, &i);
    // `0` and `-1` are what `copy_mode_source` reports when copy mode is off.
    EXPECT_EQ(t, 0);
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(surface_led_get(53));
    EXPECT_EQ(copy_mode_badge(), nullptr);
    // The paste's writes are drained before the console's values are compared.
    drain();
    const kinds_t k = kinds_of(STRIP_INPUT);
    for (int kind = k.first; kind <= k.last; ++kind)
        EXPECT_EQ(sim->value(id_of(STRIP_INPUT, dst, kind)), param_get(id_of(STRIP_INPUT, src, kind))) << kind;
    // LED 54 goes out again within a second.
    run_for(1000);
    EXPECT_FALSE(surface_led_get(54));
}

TEST_F(SetCopyTest, PastingOntoTheSourceEndsCopyModeWithoutCopying)
{
    struct Case {
        const char *what;
        int type, source, target;
        bool linked;
    };
    const Case cases[] = {
        {"the source itself", STRIP_OUTPUT, 1, 1, false},
        {"its linked partner", STRIP_INPUT, 6, 7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The link matters only for the input case. The output case ignores it.
        strip_input_link_set(6, c.linked);
        drain();
        // The toast is hidden first, so an empty text afterwards shows that this paste raised
        // none.
        ui_toast_hide();
        copy_mode_enter(c.type, c.source);
        copy_mode_paste(c.type, c.target);
        // `t` starts at -1, so reading 0 shows that the call wrote it.
        int t = -1, i = 0;
        copy_mode_source(&t, &i);
        EXPECT_EQ(t, 0);
        EXPECT_EQ(copy_mode_badge(), nullptr);
        EXPECT_FALSE(surface_led_get(54));
        EXPECT_FALSE(copy_busy);
        EXPECT_TRUE(nothing_marked());
        EXPECT_EQ(toast_text(), "");
    }
    // Cancelling clears the source and removes the badge, just as a paste does.
    copy_mode_enter(STRIP_FX, 0);
    copy_mode_cancel();
    int t = -1, i = 0;
    copy_mode_source(&t, &i);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(copy_mode_badge(), nullptr);
    // Refusing a stereo copy raises an error toast.
    copy_mode_stereo_refused();
    EXPECT_EQ(toast_text(), "Stereo copying is unsupported!");
    EXPECT_EQ(toast_colour(), UI_TOAST_ERROR);
}

} // namespace
