// The scene page with the console simulator: the list of scenes, call, save,
// rename, the scene-key lock, the scene keys, and export and import through
// the file dialogs, with every import error and its message.
#include <cjson/cJSON.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "widgets/button.h"
#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "name_cases.h"
#include "widgets/palette.h"
#include "scene_copy_fixture.h"
#include "text_box_drawn.h"
#include "shell/scene_file.h"
#include "views/setup/set_scene.h"

namespace {

const int count = g_edition.param_count;

set_scene_state_t *page() { return set_scene_state; }

// A stored scene of the simulator: every word, line and the name set.
sim_scene_t sample_scene(unsigned seed)
{
    sim_scene_t s;
    // A fixed seed gives the same words on every run, so a scene can be rebuilt from its seed and
    // compared word for word.
    std::mt19937 rng(seed);
    s.words.resize(static_cast<size_t>(count));
    for (auto &w : s.words) w = static_cast<uint16_t>(rng());
    // The random last word is overwritten with scene_check_word over the words, so the sample
    // scene carries a matching check word.
    s.words.back() = scene_check_word(s.words.data(), count);
    // Every strip line holds quotation marks, which the JSON scene file has to escape and restore
    // for an import to match.
    for (int i = 0; i < PARAM_STRIP_NAMES; ++i) s.lines[i] = "Ch " + std::to_string(i + 1) + " \"vox\"";
    s.name = "Sound check";
    s.named = true;
    return s;
}

// The file text the page would write for a stored scene.
std::string file_of(const sim_scene_t &s, int num, const edition_config_t &edition = g_edition)
{
    // Zero-initialised, so strip lines absent from s.lines reach the builder as empty strings.
    scene_xfer_t x{};
    std::copy(s.words.begin(), s.words.end(), x.words);
    // snprintf cuts a line longer than its buffer and always ends it with a terminator.
    for (const auto &[i, line] : s.lines) std::snprintf(x.lines[i], sizeof x.lines[i], "%s", line.c_str());
    std::snprintf(x.name, sizeof x.name, "%s", s.name.c_str());
    return scene_file_build(&x, num, edition);
}

std::string scrambled(std::string s)
{
    // Works in place. The tests use this one helper both to scramble a file before import and to
    // read an exported file back (the scrambled export equals file_of's text), so applying it
    // twice gives the text back.
    plat_scene_scramble(reinterpret_cast<uint8_t *>(s.data()), s.size());
    return s;
}

// An edition of the same numbering with another device type.
const edition_config_t &other_model()
{
    // Returns the first record with the same numbering but a different device type text; when
    // there is none, g_edition itself is returned.
    for (const auto &e : edition_records)
        if (e.numbering == g_edition.numbering && std::strcmp(e.device_type_text, g_edition.device_type_text) != 0) return e;
    return g_edition;
}

// The file with its "data" changed by fn (the check number left as it was).
std::string with_data(const std::string &file, const std::function<void(cJSON *scene)> &fn)
{
    // The parsed file hands fn the first entry of its "scenes" array; the check number is not
    // recomputed, so the edited file keeps the one of the original data.
    cJSON *root = cJSON_Parse(file.c_str());
    fn(cJSON_GetArrayItem(cJSON_GetObjectItem(root, "scenes"), 0));
    // The printed text is allocated by cJSON and released with cJSON_free once copied; the tree is
    // deleted after that.
    char *s = cJSON_PrintUnformatted(root);
    std::string out(s);
    cJSON_free(s);
    cJSON_Delete(root);
    return out;
}

class SetSceneTest : public SceneCopyTest {
protected:
    void SetUp() override
    {
        SceneCopyTest::SetUp();
        // Each test starts with the scene keys unlocked, before any page is shown.
        set_scene_set_key_lock(false);
    }
    void pick(int n)
    {
        // Slots are numbered from 1, as on screen, while the array starts at 0; refresh follows
        // the click before the test reads the slots.
        click(page()->slots[n - 1]);
        refresh();
    }
    int picked()
    {
        // Returns the first checked slot as a 1-based number, or 0 when no slot is checked.
        for (int s = 0; s < SET_SCENE_SLOTS; ++s)
            if (checked(page()->slots[s])) return s + 1;
        return 0;
    }
    // Payload bytes of the frames of one command the console received.
    std::vector<std::vector<uint8_t>> payloads(uint8_t cmd)
    {
        std::vector<std::vector<uint8_t>> out;
        // Drops the first three and the last two bytes of each frame; in the payload left, byte 0
        // is the scene number for call, save and rename.
        for (const auto &f : link->sim().frames_of(cmd)) out.emplace_back(f.bytes.begin() + 3, f.bytes.end() - 2);
        return out;
    }
    // Picks scene n and imports the file with these bytes through the dialog.
    void import_file(int n, const std::string &bytes)
    {
        // The file is written and the chooser's answer (this path, exit code 0) set before the
        // click, so the chooser the import opens returns this file.
        plat_write_all(dir.file("in.scn"), bytes);
        dialog_answers(dir.file("in.scn"), 0);
        pick(n);
        click(page()->import);
    }
};

TEST_F(SetSceneTest, ListsTheTwelveScenesAndFollowsTheConsole)
{
    // Names every scene "Song N", including those past the twelve listed slots.
    for (int n = 1; n <= PARAM_SCENES; ++n) {
        const std::string name = "Song " + std::to_string(n);
        param_store_scene_name(n, name.c_str(), name.size());
    }
    // Set before showing, so the page checks slot 5 on entry.
    param_set_local(g_edition.current_scene_id, 5);
    lv_obj_t *obj = show("set_scene");
    ASSERT_NE(page(), nullptr);
    EXPECT_STREQ(lv_label_get_text(page()->title), "Local Scene");
    for (int s = 0; s < SET_SCENE_SLOTS; ++s) {
        EXPECT_EQ(lv_label_get_text(page()->numbers[s]), std::to_string(s + 1) + ")");
        EXPECT_EQ(lv_label_get_text(page()->names[s]), "Song " + std::to_string(s + 1));
    }
    EXPECT_EQ(picked(), 5);
    // The lock button is shown only on editions that have one.
    EXPECT_EQ(hidden(page()->lock), !g_edition.scene_key_lock_button);

    // The console's current scene and names; scenes 13..16 are not listed.
    param_set_local(g_edition.current_scene_id, 9);
    view_notify_param(g_edition.current_scene_id);
    EXPECT_EQ(picked(), 9);
    // Scene 13 has no slot, so the page keeps slot 9 checked rather than clearing the pick.
    param_set_local(g_edition.current_scene_id, 13);
    view_notify_param(g_edition.current_scene_id);
    EXPECT_EQ(picked(), 9);
    // view_current hands back the page's descriptor and root; on_scene_name is then called as the
    // console's name answers would call it.
    const view_desc_t *d = view_current(&obj);
    d->on_scene_name(obj, 3, "Verse");
    // Scene numbers 13 and 0 fall outside the twelve slots; the labels of slots 3 and 12 show that
    // only scene 3 changed.
    d->on_scene_name(obj, 13, "Hidden");
    d->on_scene_name(obj, 0, "None");
    EXPECT_STREQ(lv_label_get_text(page()->names[2]), "Verse");
    EXPECT_STREQ(lv_label_get_text(page()->names[11]), "Song 12");
}

TEST_F(SetSceneTest, EveryButtonButTheLockWantsAScene)
{
    show("set_scene");
    // No slot has been clicked, so each of the five presses must show the hint and start nothing.
    for (lv_obj_t *b : {page()->rename, page()->call, page()->save, page()->import, page()->export_}) {
        SCOPED_TRACE(button_text(b));
        // The previous button's toast is hidden, so each press has to show its own.
        ui_toast_hide();
        click(b);
        EXPECT_EQ(toast_text(), "Please select a scene!");
        EXPECT_EQ(toast_colour(), UI_TOAST_HINT);
    }
    // After the loop: none of the presses started a call, a save, the text entry, a dialog or a
    // transfer.
    EXPECT_EQ(proto_scene_call_pending(), 0u);
    EXPECT_EQ(proto_scene_save_pending(), 0u);
    EXPECT_FALSE(textentry_is_open());
    EXPECT_FALSE(dialog_opened());
    EXPECT_EQ(scene_transfer_running(), SCENE_TRANSFER_NONE);
}

TEST_F(SetSceneTest, CallAndSaveReachTheConsoleOnceAndReportSuccess)
{
    struct Case {
        const char *what;
        // A pointer to member lets one loop drive both the call and the save button of the page
        // state.
        lv_obj_t *set_scene_state_t::*button;
        uint8_t cmd;
        const char *done;
    };
    const Case cases[] = {
        {"call", &set_scene_state_t::call, PROTO_CMD_CALL_SCENE, "CALL SUCCESS!"},
        {"save", &set_scene_state_t::save, PROTO_CMD_SAVE_SCENE, "SAVE SUCCESS!"},
    };
    console_sim &sim = connect();
    show("set_scene");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui_toast_hide();
        // The log is cleared for each case, so the payloads read below come from this case only.
        sim.clear_log();
        pick(3);
        click(page()->*c.button);
        // Picks scene 4 and presses again while scene 3 is still running; every payload must name
        // scene 3, so any frame for scene 4 fails the test.
        pick(4); // a second press while the first runs starts nothing
        click(page()->*c.button);
        ASSERT_TRUE(run_until([] { return !toast_text().empty(); }));
        EXPECT_EQ(toast_text(), c.done);
        EXPECT_EQ(toast_colour(), UI_TOAST_OK);
        // The console confirms before the progress overlay is due, so no overlay text remains.
        EXPECT_EQ(overlay_text(), ""); // confirmed within half a second
        const auto sent = payloads(c.cmd);
        ASSERT_FALSE(sent.empty());
        for (const auto &p : sent) EXPECT_EQ(p.at(0), 3);
    }
}

// A call or save the console never confirms: the overlay from the fifth
// tick, the failure at five seconds, gone a second later.
TEST_F(SetSceneTest, AnUnconfirmedCallShowsProgressThenFails)
{
    struct Case {
        lv_obj_t *set_scene_state_t::*button;
        const char *progress, *fail;
    };
    const Case cases[] = {
        {&set_scene_state_t::call, "CALLING SCENE 2...", "CALL FAIL!"},
        {&set_scene_state_t::save, "SAVING TO SCENE 2...", "SAVE FAIL!"},
    };
    show("set_scene");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fail);
        // Clears the previous case's pending call or save, which would otherwise refuse this
        // press.
        proto_cancel_all();
        param_store.scene_call_pending = param_store.scene_save_pending = 0;
        pick(2);
        click(page()->*c.button);
        // Times after the click: at 400 ms no overlay yet, at 600 ms the progress text in white,
        // at 5100 ms the failure in the error colour, at 6200 ms the panel hidden and no toast.
        run_for(400);
        EXPECT_EQ(overlay_text(), "");
        run_for(200);
        EXPECT_EQ(overlay_text(), c.progress);
        EXPECT_EQ(lv_obj_get_style_text_color(ui_busy_label(), LV_PART_MAIN).full, pal::white);
        run_for(4500);
        EXPECT_EQ(overlay_text(), c.fail);
        EXPECT_EQ(lv_obj_get_style_text_color(ui_busy_label(), LV_PART_MAIN).full, UI_TOAST_ERROR);
        run_for(1100);
        EXPECT_TRUE(hidden(ui_busy_panel()));
        EXPECT_EQ(toast_text(), "");
    }
}

TEST_F(SetSceneTest, SceneKeysShareTheProgressAndAreRefusedWhileOneRuns)
{
    show("set_scene");
    // Key indices start at 0: -1 and PARAM_SCENES are out of range, and key 2 recalls scene 3 and
    // checks its slot.
    EXPECT_FALSE(set_scene_key_recall(-1));
    EXPECT_FALSE(set_scene_key_recall(PARAM_SCENES));
    ASSERT_TRUE(set_scene_key_recall(2));
    EXPECT_EQ(picked(), 3);
    EXPECT_EQ(proto_scene_call_pending(), 3u);
    // With the call to scene 3 pending, neither a recall key nor a save key starts anything, and
    // the pick stays.
    EXPECT_FALSE(set_scene_key_recall(4));
    EXPECT_FALSE(set_scene_key_save(4));
    EXPECT_EQ(picked(), 3);
    // Marks the call confirmed; within 100 ms the page reports success.
    proto_status.call_done = 1;
    run_for(100);
    EXPECT_EQ(toast_text(), "CALL SUCCESS!");

    // The protocol engine still sending a call refuses the key too.
    proto_call_scene(6);
    EXPECT_FALSE(set_scene_key_recall(0));
    EXPECT_EQ(picked(), 3);
    EXPECT_EQ(proto_scene_call_pending(), 6u);
    ASSERT_TRUE(set_scene_key_save(0));
    EXPECT_EQ(proto_scene_save_pending(), 1u);
    EXPECT_EQ(picked(), 1);
}

// The box takes 31 characters; the name keeps the whole ones of its 31 bytes.
TEST_F(SetSceneTest, RenameStoresAndSendsTheName)
{
    // Worked in bytes: 30 'a' plus a two-byte letter is 32 bytes, and 31 bytes would end on half
    // of that letter, so only the 30 'a' are kept; 29 'b' plus a three-byte character keeps just
    // the 29 'b' the same way.
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"Chorus", "Chorus"},
        {std::string(30, 'a') + "\xC3\xA9zz", std::string(30, 'a')},
        {std::string(29, 'b') + "\xE4\xB8\xAD", std::string(29, 'b')},
    };
    console_sim &sim = connect();
    show("set_scene");
    pick(2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        sim.clear_log();
        click(page()->rename);
        ASSERT_TRUE(textentry_is_open());
        // End and then 40 backspaces empty the box whatever the previous case left, since the box
        // takes at most 31 characters.
        plat_edit_input_key(LV_KEY_END, false);
        for (int i = 0; i < 40; ++i) plat_edit_input_key(LV_KEY_BACKSPACE, false);
        plat_edit_input_text(c.typed.c_str());
        plat_edit_input_key(LV_KEY_ENTER, false);
        EXPECT_EQ(std::string(param_scene_name(2)), c.kept);
        EXPECT_EQ(lv_label_get_text(page()->names[1]), c.kept);
        // The test waits for the name frame; its payload is scene 2 in byte 0, then the kept name
        // with no terminator.
        ASSERT_TRUE(run_until([&] { return !sim.frames_of(PROTO_CMD_SCENE_NAME_SET).empty(); }));
        const auto p = payloads(PROTO_CMD_SCENE_NAME_SET).front();
        EXPECT_EQ(p.at(0), 2);
        EXPECT_EQ(std::string(p.begin() + 1, p.end()), c.kept);
    }
}

// A text with line breaks pasted into a scene's name: the box shows one
// line with the caret in sight; the name is stored, shown and sent with
// each line break a space.
TEST_F(SetSceneTest, APastedLineBreakRenamesOnOneLine)
{
    // Worked through: "Intro" with the caret after "In" and a pasted CR LF gives "In tro", one
    // space for the pair; after "Intro", "\rOut\r\n" gives "Intro Out ", a lone CR and the CR LF
    // pair each becoming one space.
    const struct {
        int scene;
        int caret; // characters before the paste; -1: the whole name replaced
        const char *pasted, *want;
    } cases[] = {
        {2, -1, "Verse\nTwo", "Verse Two"},
        {3, 2, "\r\n", "In tro"},
        {4, 5, "\rOut\r\n", "Intro Out "},
    };
    console_sim &sim = connect();
    show("set_scene");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        param_store_scene_name(c.scene, "Intro", 5);
        pick(c.scene);
        click(page()->rename);
        ASSERT_TRUE(textentry_is_open());
        // With caret -1 no key is pressed, so the paste replaces the whole name the box opened
        // with.
        if (c.caret >= 0) {
            plat_edit_input_key(LV_KEY_HOME, false);
            for (int i = 0; i < c.caret; ++i) plat_edit_input_key(LV_KEY_RIGHT, false);
        }
        plat_edit_paste(c.pasted);
        // An empty fault means the box was drawn on one line with the caret in view.
        EXPECT_EQ(text_box_drawn_fault(), "");
        // Clearing the log just before Enter keeps earlier cases' name frames out of the payload
        // read below.
        sim.clear_log();
        plat_edit_input_key(LV_KEY_ENTER, false);
        windrv_edit_sync();
        EXPECT_EQ(std::string(param_scene_name(c.scene)), c.want) << "stored";
        EXPECT_EQ(lv_label_get_text(page()->names[c.scene - 1]), std::string(c.want)) << "shown";
        ASSERT_TRUE(run_until([&] { return !sim.frames_of(PROTO_CMD_SCENE_NAME_SET).empty(); }));
        const auto p = payloads(PROTO_CMD_SCENE_NAME_SET).front();
        EXPECT_EQ(p.at(0), c.scene);
        EXPECT_EQ(std::string(p.begin() + 1, p.end()), c.want) << "sent";
    }
}

// A name holding a line feed or a tab opens in the one-line box as its slot
// shows it: the control characters made spaces.
TEST_F(SetSceneTest, ANameWithControlCharactersOpensOnOneLine)
{
    console_sim &sim = connect();
    show("set_scene");
    // The simulator answers the port that last spoke to it, so it must have heard from the page
    // before a name is pushed.
    ASSERT_TRUE(run_until([&] { return sim.peer_port() != 0; }));
    const std::string sent = "Verse\nTwo\tEnd";
    // Byte 0 is the scene number; the name follows as sent, line feed and tab included.
    std::vector<uint8_t> reply = {3};
    reply.insert(reply.end(), sent.begin(), sent.end());
    sim.send_raw(sim_build(PROTO_CMD_SCENE_NAME_GET, reply));
    // The stored name keeps the raw control characters; only the slot label and the box show them
    // as spaces.
    ASSERT_TRUE(run_until([&] { return param_scene_name(3) == sent; }));
    pick(3);
    click(page()->rename);
    ASSERT_TRUE(textentry_is_open());
    plat_edit_view_t view{};
    plat_edit_get_view(&view);
    ASSERT_NE(view.text, nullptr);
    EXPECT_EQ(std::string(view.text), "Verse Two End");
    EXPECT_EQ(std::string(view.text), lv_label_get_text(page()->names[2]));
    // Closes the box without storing, so nothing is renamed.
    textentry_cancel();
}

// The console's scene names as it sends them show whole characters only.
TEST_F(SetSceneTest, ReceivedNamesShowWholeCharacters)
{
    console_sim &sim = connect();
    show("set_scene");
    const auto &cases = name_cases();
    // One slot per case, since the cases fill slots 1 upward.
    ASSERT_LE(cases.size(), static_cast<size_t>(SET_SCENE_SLOTS));
    ASSERT_TRUE(run_until([&] { return sim.peer_port() != 0; })); // it answers whoever spoke last
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<uint8_t> reply = {static_cast<uint8_t>(i + 1)};
        reply.insert(reply.end(), cases[i].sent.begin(), cases[i].sent.end());
        sim.send_raw(sim_build(PROTO_CMD_SCENE_NAME_GET, reply));
    }
    const int last = static_cast<int>(cases.size());
    // Waits until the last case's scene has lost its default name, e.g. "Scene3" when there are
    // three cases.
    ASSERT_TRUE(run_until([&] { return param_scene_name(last) != "Scene" + std::to_string(last); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(lv_label_get_text(page()->names[i]), cases[i].kept);
    }
}

TEST_F(SetSceneTest, TheSceneKeyLockFollowsTheButtonAndTheConsole)
{
    console_sim &sim = connect();
    // The console reports the lock as on, and the page reads it once shown.
    sim.set_config("SCENEKEYLOCK", "ON");
    show("set_scene");
    ASSERT_TRUE(run_until([] { return set_scene_key_locked(); }));
    EXPECT_TRUE(checked(page()->lock));
    // Setting the lock here also unchecks the button, without any press.
    set_scene_set_key_lock(false);
    EXPECT_FALSE(checked(page()->lock));
    // On editions without the button, only the lock state and the check state are compared.
    if (!g_edition.scene_key_lock_button) return; // no button to press
    for (const char *want : {"ON", "OFF"}) {
        SCOPED_TRACE(want);
        click(page()->lock);
        // Each press toggles the lock: off to on, then on to off.
        const bool on = !std::strcmp(want, "ON");
        EXPECT_EQ(set_scene_key_locked(), on);
        EXPECT_EQ(checked(page()->lock), on);
        ASSERT_TRUE(run_until([&] { return !sim.frames_of(PROTO_CMD_CONFIG_SET).empty(); }));
        const auto p = payloads(PROTO_CMD_CONFIG_SET).back();
        // The page sends a config command naming the key and its new value.
        EXPECT_EQ(std::string(p.begin(), p.end()), std::string("CMD=SCENEKEYLOCK\nSCENEKEYLOCK=") + want);
        run_for(100);
        // After the console's answer the lock still holds what was pressed.
        EXPECT_EQ(set_scene_key_locked(), on); // the console's answer
        // Without clearing, the next round's wait would already be met by this round's frame.
        sim.clear_log();
    }
}

// Export from one console into a file, then import that file into another
// console: its stored scene equals the first one's.
TEST_F(SetSceneTest, ExportThenImportMovesASceneBetweenConsoles)
{
    const sim_scene_t source = sample_scene(7);
    connect().set_scene(4, source);
    show("set_scene");
    const std::string path = dir.file("show.scn");
    // The chooser will answer with this path and exit code 0, but dialog_hold keeps it open until
    // released.
    dialog_answers(path, 0);
    dialog_hold(true);
    pick(4);
    click(page()->export_);
    EXPECT_EQ(overlay_text(), "EXPORT FROM SCENE 4...");
    ASSERT_TRUE(run_until([&] { return dialog_opened(); }));
    // The overlay covers only the read from the console; it is gone once the dialog opens.
    EXPECT_EQ(overlay_text(), "");
    // The scene is read; the save dialog is still open: no success yet.
    run_for(300);
    EXPECT_EQ(toast_text(), "");
    EXPECT_FALSE(std::filesystem::exists(path));
    // Releasing the dialog lets the page write the file and report success.
    dialog_hold(false);
    ASSERT_TRUE(run_until([] { return !toast_text().empty(); }));
    EXPECT_EQ(toast_text(), "EXPORT SCENE SUCCESS!");
    EXPECT_EQ(toast_colour(), UI_TOAST_OK);
    const std::string bytes = plat_read_all(path);
    // The raw file has no readable "code" key; unscrambled, it equals the text file_of builds for
    // scene 4.
    EXPECT_EQ(bytes.find("\"code\""), std::string::npos); // scrambled on disk
    EXPECT_EQ(scrambled(bytes), file_of(source, 4));

    // Another console, scene 9.
    link.reset();
    link = std::make_unique<link_fixture>();
    console_sim &other = link->sim();
    ui_toast_hide();
    import_file(9, bytes);
    ASSERT_TRUE(run_until([] { return overlay_text() == "IMPORT TO SCENE 9..."; }));
    ASSERT_TRUE(run_until([] { return !toast_text().empty(); }));
    EXPECT_EQ(toast_text(), "IMPORT SCENE SUCCESS!");
    EXPECT_EQ(overlay_text(), "");
    const sim_scene_t got = other.scene(9);
    EXPECT_EQ(got.words, source.words);
    EXPECT_EQ(got.lines, source.lines);
    EXPECT_EQ(got.name, source.name);
    // The whole scene arrives with a single commit.
    EXPECT_EQ(got.commits, 1);
    // The scene names are read again.
    EXPECT_TRUE(run_until([&] { return other.frames_of(PROTO_CMD_SCENE_NAME_GET).size() >= PARAM_SCENES; }));
}

// The console sends whole names; the file on disk holds the whole
// characters of their first 31 bytes.
TEST_F(SetSceneTest, ExportedFileHoldsWholeCharactersOfTheNames)
{
    const auto &cases = name_cases();
    sim_scene_t source = sample_scene(5);
    // The scene's name and each strip line take the names as the console sends them.
    source.name = cases[0].sent;
    for (size_t i = 0; i < cases.size(); ++i) source.lines[static_cast<int>(i)] = cases[i].sent;
    connect().set_scene(4, source);
    show("set_scene");
    const std::string path = dir.file("names.scn");
    dialog_answers(path, 0);
    pick(4);
    click(page()->export_);
    ASSERT_TRUE(run_until([] { return toast_text() == "EXPORT SCENE SUCCESS!"; }));
    // The test waits both for the file and for the export to stop being busy before reading it.
    ASSERT_TRUE(run_until([&] { return std::filesystem::exists(path) && !plat_scene_export_busy(); }));
    // Unscrambled and parsed, the first scene keeps its name in "name" and its strip lines in the
    // "text" array.
    cJSON *root = cJSON_Parse(scrambled(plat_read_all(path)).c_str());
    ASSERT_NE(root, nullptr);
    const cJSON *scene = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "scenes"), 0);
    EXPECT_EQ(std::string(cJSON_GetStringValue(cJSON_GetObjectItem(scene, "name"))), cases[0].kept);
    const cJSON *lines = cJSON_GetObjectItem(scene, "text");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(std::string(cJSON_GetStringValue(cJSON_GetArrayItem(lines, static_cast<int>(i)))), cases[i].kept);
    }
    cJSON_Delete(root);
}

TEST_F(SetSceneTest, ExportFailsWhenTheConsoleIsSilentOrTheFileIsNotWritten)
{
    struct Case {
        const char *what;
        bool console_answers;
        std::string dialog_program; // "" the stub
        std::string path;
        int code;
        std::string toast; // "" none
    };
    const std::string missing_dir = dir.file("no/such/folder/show.scn"), no_program = dir.file("no-such-program");
    // A silent console fails before any dialog opens; a missing chooser program is named in the
    // toast; a missing folder fails the write; exit code 1 cancels without a toast.
    const Case cases[] = {
        {"silent console", false, "", dir.file("a.scn"), 0, "EXPORT SCENE FAIL!"},
        {"no dialog program", true, no_program, "", 0, "Cannot open the file chooser: " + no_program + " is not installed."},
        {"folder missing", true, "", missing_dir, 0, "EXPORT SCENE FAIL!"},
        {"dialog cancelled", true, "", "", 1, ""},
    };
    console_sim &sim = connect();
    show("set_scene");
    const std::string stub = dir.file("dialog stub");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui_toast_hide();
        // With transfers unanswered, the export cannot read the scene.
        sim.answer_transfers = c.console_answers;
        // Every case but one uses the stub chooser; that one names a program that does not exist.
        plat_ini_set("FILE_DIALOG", c.dialog_program.empty() ? stub.c_str() : c.dialog_program.c_str());
        dialog_answers(c.path, c.code);
        pick(2);
        click(page()->export_);
        // Each case runs until the export is idle again, whatever the outcome.
        ASSERT_TRUE(run_until([&] { return page()->export_state == SET_SCENE_EXPORT_IDLE; }));
        EXPECT_EQ(toast_text(), c.toast);
        if (!c.toast.empty()) {
            EXPECT_EQ(toast_colour(), UI_TOAST_ERROR);
        }
        EXPECT_EQ(overlay_text(), "");
        if (!c.console_answers) {
            EXPECT_FALSE(dialog_opened()); // nothing to save
        }
        // No case leaves a.scn behind, not even the silent-console case, whose chooser would
        // answer with that path.
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.scn")));
    }
}

// Without its file chooser an import says why at once, and nothing starts.
TEST_F(SetSceneTest, ImportWithoutTheFileChooserSaysWhy)
{
    console_sim &sim = connect();
    show("set_scene");
    const std::string program = dir.file("no-such-program");
    // The chooser is set to a program that does not exist.
    plat_ini_set("FILE_DIALOG", program.c_str());
    pick(3);
    click(page()->import);
    EXPECT_EQ(toast_text(), "Cannot open the file chooser: " + program + " is not installed.");
    EXPECT_EQ(toast_colour(), UI_TOAST_ERROR);
    // The error comes before any import work starts: nothing is busy, no transfer runs and no
    // block is written.
    EXPECT_FALSE(plat_scene_import_busy());
    run_for(200);
    EXPECT_EQ(scene_transfer_running(), SCENE_TRANSFER_NONE);
    EXPECT_TRUE(sim.frames_of(PROTO_CMD_BLOCK_WRITE).empty());
}

// Files made here, each refused with its own message; nothing reaches the
// console.
TEST_F(SetSceneTest, EveryBadFileHasItsOwnMessageAndNothingIsSent)
{
    // Every case but the empty text comes from this one valid file for scene 3.
    const std::string good = file_of(sample_scene(3), 3);
    struct Case {
        const char *what;
        std::string text;
        const char *message;
    };
    const Case cases[] = {
        {"empty", "", "WRONG SCENE FILE!"},
        {"not JSON", "scene 3, all faders up", "WRONG SCENE FILE!"},
        {"truncated", good.substr(0, good.size() / 2), "WRONG SCENE FILE!"},
        {"data a number", with_data(good, [](cJSON *s) { cJSON_ReplaceItemInObject(s, "data", cJSON_CreateNumber(5)); }),
         "WRONG SCENE FILE!"},
        {"another model", file_of(sample_scene(3), 3, other_model()), "WRONG DEVICE CODE!"},
        {"check number wrong",
         with_data(good,
                   [](cJSON *s) {
                       std::string d = cJSON_GetStringValue(cJSON_GetObjectItem(s, "data"));
                       // Flips character 100 of the data text between '0' and '1' while the check
                       // number stays as it was; the page then reports "IMPORT FAIL!" rather than
                       // a wrong file.
                       d[100] = d[100] == '0' ? '1' : '0';
                       cJSON_ReplaceItemInObject(s, "data", cJSON_CreateString(d.c_str()));
                   }),
         "IMPORT FAIL!"},
        {"data missing", with_data(good, [](cJSON *s) { cJSON_DeleteItemFromObject(s, "data"); }), "IMPORT FAIL!"},
    };
    console_sim &sim = connect();
    show("set_scene");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui_toast_hide();
        // The cases are plain text, so each is scrambled as a file on disk would be.
        import_file(5, scrambled(c.text));
        ASSERT_TRUE(run_until([] { return !toast_text().empty(); }));
        EXPECT_EQ(toast_text(), c.message);
        EXPECT_EQ(toast_colour(), UI_TOAST_ERROR);
        EXPECT_EQ(lv_obj_get_style_text_font(ui_toast_label(), LV_PART_MAIN), app_font_get(24, false));
        // The toast layer takes clicks, so the error holds touches until it goes.
        EXPECT_TRUE(lv_obj_has_flag(ui_toast_layer(), LV_OBJ_FLAG_CLICKABLE)); // modal
        run_for(200);
        EXPECT_EQ(scene_transfer_running(), SCENE_TRANSFER_NONE);
    }
    // Across all seven cases no block reached the console and nothing was committed.
    EXPECT_TRUE(sim.frames_of(PROTO_CMD_BLOCK_WRITE).empty());
    EXPECT_TRUE(sim.frames_of(PROTO_CMD_COMMIT).empty());
}

// An imported file waits while an export reads the shared buffers, and is
// written once that has ended.
TEST_F(SetSceneTest, ImportAndExportNeverRunAtOnce)
{
    const sim_scene_t scene = sample_scene(5);
    console_sim &sim = connect();
    show("set_scene");
    // Unanswered transfers keep the export reading until it fails.
    sim.answer_transfers = false;
    pick(1);
    click(page()->export_);
    ASSERT_EQ(scene_transfer_running(), SCENE_TRANSFER_EXPORT);
    // The export's overlay covers the page: the file comes as a dialog
    // started before it would hand it over.
    page()->import_scene = 6;
    app_scene_import_set(file_of(scene, 6).c_str());
    // A full second later the export still runs, and no block has been written for the import.
    run_for(1000);
    EXPECT_EQ(scene_transfer_running(), SCENE_TRANSFER_EXPORT);
    EXPECT_TRUE(sim.frames_of(PROTO_CMD_BLOCK_WRITE).empty());
    ASSERT_TRUE(run_until([] { return toast_text() == "EXPORT SCENE FAIL!"; }));
    // Once the export has failed, the console answers again and the waiting import is written to
    // scene 6.
    sim.answer_transfers = true;
    ASSERT_TRUE(run_until([] { return toast_text() == "IMPORT SCENE SUCCESS!"; }));
    EXPECT_EQ(sim.scene(6).words, scene.words);
}

} // namespace
