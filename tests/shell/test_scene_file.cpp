// Scene files made here and read back, and the scene moved to and from a
// console simulator over the real link.
#include <gtest/gtest.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "name_cases.h"
#include "protocol/param_store.h"
#include "plat.h"
#include "protocol/proto.h"
#include "shell/scene_file.h"
#include "shell/scene_transfer.h"

namespace {

// Number of words in one scene for this edition; the scenes built here keep their check word in
// the last one, at count - 1.
const int count = g_edition.param_count;

// CRC-16/MODBUS over the string's bytes without a terminator; the file's "magic" fields are
// compared against this.
uint16_t crc_text(const std::string &s) { return crc16_modbus(reinterpret_cast<const uint8_t *>(s.data()), s.size()); }

// A scene with every word, line and the name set, its check word right.
scene_xfer_t sample_scene(unsigned seed)
{
    scene_xfer_t x;
    // Zeroed first so the bytes past each string's terminator are known, not left over from the
    // stack.
    memset(&x, 0, sizeof x);
    // A fixed seed gives the same words on every call, so equal seeds give equal scenes.
    std::mt19937 rng(seed);
    for (int i = 0; i < count; i++) x.words[i] = static_cast<uint16_t>(rng());
    // Lines are numbered from 1 and hold double quotes, so the export has to escape them; line
    // index 59 becomes Ch 60 "vox", which the export test reads back.
    for (int i = 0; i < PARAM_STRIP_NAMES; i++) snprintf(x.lines[i], sizeof x.lines[i], "Ch %d \"vox\"", i + 1);
    // The name carries multibyte UTF-8 so the round trip covers non-ASCII text.
    strcpy(x.name, "Sound check \xC3\xA9t\xC3\xA9");
    // The check word is summed over the first count - 1 words only (in the three-word test below,
    // the last 0xFFFF is left out), so the random value it replaces does not enter the sum.
    x.words[count - 1] = scene_check_word(x.words, count);
    return x;
}

// The sample scene serialised as scene number 3; equal seeds give equal text.
std::string good_file(unsigned seed = 1)
{
    scene_xfer_t x = sample_scene(seed);
    return scene_file_build(&x, 3, g_edition);
}

// The good file changed by fn; refresh_magic recomputes the scene's check
// over "data" afterwards, as someone editing the file on purpose would.
std::string edited(const std::function<void(cJSON *root, cJSON *scene)> &fn, bool refresh_magic = false)
{
    cJSON *root = cJSON_Parse(good_file().c_str());
    // Only the first entry of "scenes", the one the export writes, is handed to fn.
    cJSON *scene = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "scenes"), 0);
    fn(root, scene);
    // Without the refresh, any change to "data" fails on the scene magic; refreshing lets a case
    // get past that check to the ones after it, such as the hex parse.
    if (refresh_magic && scene) {
        const char *d = cJSON_GetStringValue(cJSON_GetObjectItem(scene, "data"));
        // Skipped when "data" is missing or not a string, so cases that remove or retype it keep
        // the old magic.
        if (d) cJSON_ReplaceItemInObject(scene, "magic", cJSON_CreateNumber(crc_text(d)));
    }
    // Printed unformatted like the export itself; the text is copied into out before the cJSON
    // buffer and tree are freed.
    char *s = cJSON_PrintUnformatted(root);
    std::string out(s);
    cJSON_free(s);
    cJSON_Delete(root);
    return out;
}

void set_string(cJSON *obj, const char *key, const std::string &v)
{
    cJSON_ReplaceItemInObject(obj, key, cJSON_CreateString(v.c_str()));
}

void set_device(cJSON *root, const std::string &code, const std::string &type)
{
    set_string(root, "code", code);
    set_string(root, "type", type);
    // The device magic is the CRC of code followed by type, so it is recomputed here; otherwise a
    // changed device would fail on the magic (IMPORT FAIL!) instead of reaching the device check.
    cJSON_ReplaceItemInObject(root, "magic", cJSON_CreateNumber(crc_text(code + type)));
}

std::string record(int index, int value)
{
    char r[9];
    // Eight upper-case hex digits, index then value: record(5, 0x42) gives "00050042". Nine bytes
    // leave room for the terminator.
    snprintf(r, sizeof r, "%04X%04X", index, value);
    return r;
}

// An edition of the same numbering with another device type.
const edition_config_t &other_model()
{
    // Returns the first record with the same numbering and another type text; with none, the
    // current edition itself comes back.
    for (const auto &e : edition_records)
        if (e.numbering == g_edition.numbering && strcmp(e.device_type_text, g_edition.device_type_text) != 0) return e;
    return g_edition;
}

TEST(SceneFile, ExportHoldsOneSceneWithItsChecks)
{
    scene_xfer_t x = sample_scene(7);
    // Zeroed so that finding it equal to the check word afterwards shows the build writes the
    // check word into the scene it is given.
    x.words[count - 1] = 0; // recomputed by the export
    std::string text = scene_file_build(&x, 3, g_edition);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // rfind from position 0 is a starts-with test: code, type and magic come first, in that order.
    EXPECT_EQ(text.rfind(std::string("{\"code\":\"0xE001\",\"type\":\"") + g_edition.device_type_text + "\",\"magic\":", 0), 0u);

    cJSON *root = cJSON_Parse(text.c_str());
    ASSERT_NE(root, nullptr);
    std::string code = cJSON_GetStringValue(cJSON_GetObjectItem(root, "code"));
    std::string type = cJSON_GetStringValue(cJSON_GetObjectItem(root, "type"));
    // Device magic over the concatenated code and type texts.
    EXPECT_EQ(cJSON_GetObjectItem(root, "magic")->valueint, crc_text(code + type));
    cJSON *scenes = cJSON_GetObjectItem(root, "scenes");
    ASSERT_EQ(cJSON_GetArraySize(scenes), 1);
    cJSON *scene = cJSON_GetArrayItem(scenes, 0);
    EXPECT_EQ(cJSON_GetObjectItem(scene, "num")->valueint, 3);
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetObjectItem(scene, "name")), x.name);
    cJSON *lines = cJSON_GetObjectItem(scene, "text");
    ASSERT_EQ(cJSON_GetArraySize(lines), PARAM_STRIP_NAMES);
    EXPECT_STREQ(cJSON_GetStringValue(cJSON_GetArrayItem(lines, 59)), "Ch 60 \"vox\"");
    std::string data = cJSON_GetStringValue(cJSON_GetObjectItem(scene, "data"));
    // One 8-character record per word, in index order.
    ASSERT_EQ(data.size(), static_cast<size_t>(count) * 8);
    EXPECT_EQ(data.substr(0, 8), record(0, x.words[0]));
    uint16_t check = scene_check_word(x.words, count);
    EXPECT_EQ(x.words[count - 1], check);
    // The last record carries the recomputed check word at index count - 1.
    EXPECT_EQ(data.substr(data.size() - 8), record(count - 1, check));
    // The scene magic covers the "data" text only; the name and line tests below change those
    // without touching it and still read OK.
    EXPECT_EQ(cJSON_GetObjectItem(scene, "magic")->valueint, crc_text(data));
    cJSON_Delete(root);
}

TEST(SceneFile, CheckWordIsTheCrcOfTheWordsAsLittleEndianPairs)
{
    // Each word gives its low byte first: 0x0201 and 0x0403 become bytes 1, 2, 3, 4, and the third
    // word, being the last, is not in the sum.
    uint16_t words[3] = {0x0201, 0x0403, 0xFFFF};
    const uint8_t bytes[] = {1, 2, 3, 4};
    EXPECT_EQ(scene_check_word(words, 3), crc16_modbus(bytes, 4));
}

TEST(SceneFile, ReadGivesBackWhatWasExported)
{
    scene_xfer_t in = sample_scene(9), out;
    // Filled with 0xAA so any word or string the read fails to write shows as a mismatch.
    memset(&out, 0xAA, sizeof out);
    ASSERT_EQ(scene_file_read(scene_file_build(&in, 12, g_edition).c_str(), g_edition, &out), SCENE_FILE_OK);
    EXPECT_EQ(memcmp(in.words, out.words, sizeof(uint16_t) * count), 0);
    for (int i = 0; i < PARAM_STRIP_NAMES; i++) EXPECT_STREQ(in.lines[i], out.lines[i]);
    EXPECT_STREQ(in.name, out.name);
}

// One damaged file: what names it in the trace, text builds it when the case runs, and status and
// message are what the read and scene_file_message must give.
struct bad_file_t {
    const char *what;
    std::function<std::string()> text;
    scene_file_status_t status;
    const char *message;
};

TEST(SceneFile, EveryDamageHasItsOwnMessageAndChangesNothing)
{
    // Three outcomes: NOT_SCENE when the text does not parse or "data" is not a string;
    // WRONG_DEVICE when a well-formed file names another device or its code is not a string; BAD
    // for missing or wrongly shaped fields, wrong magics, oversized device texts and broken
    // records.
    const bad_file_t cases[] = {
        {"empty", [] { return std::string(); }, SCENE_FILE_NOT_SCENE, "WRONG SCENE FILE!"},
        {"not json", [] { return std::string("scene 3, all faders up"); }, SCENE_FILE_NOT_SCENE, "WRONG SCENE FILE!"},
        {"truncated",
         [] {
             std::string s = good_file();
             // Half the text leaves the JSON unterminated, so it fails to parse.
             return s.substr(0, s.size() / 2);
         },
         SCENE_FILE_NOT_SCENE, "WRONG SCENE FILE!"},
        {"data a number",
         [] { return edited([](cJSON *, cJSON *s) { cJSON_ReplaceItemInObject(s, "data", cJSON_CreateNumber(0)); }); },
         SCENE_FILE_NOT_SCENE, "WRONG SCENE FILE!"},
        {"data null", [] { return edited([](cJSON *, cJSON *s) { cJSON_ReplaceItemInObject(s, "data", cJSON_CreateNull()); }); },
         SCENE_FILE_NOT_SCENE, "WRONG SCENE FILE!"},
        {"another model",
         [] {
             // set_device refreshes the device magic, so only the model differs.
             return edited(
                 [](cJSON *r, cJSON *) { set_device(r, other_model().device_code_text, other_model().device_type_text); });
         },
         SCENE_FILE_WRONG_DEVICE, "WRONG DEVICE CODE!"},
        {"another code", [] { return edited([](cJSON *r, cJSON *) { set_device(r, "0xE002", g_edition.device_type_text); }); },
         SCENE_FILE_WRONG_DEVICE, "WRONG DEVICE CODE!"},
        {"code a number",
         [] { return edited([](cJSON *r, cJSON *) { cJSON_ReplaceItemInObject(r, "code", cJSON_CreateNumber(0xE001)); }); },
         SCENE_FILE_WRONG_DEVICE, "WRONG DEVICE CODE!"},
        {"no code", [] { return edited([](cJSON *r, cJSON *) { cJSON_DeleteItemFromObject(r, "code"); }); }, SCENE_FILE_BAD,
         "IMPORT FAIL!"},
        {"no scenes", [] { return edited([](cJSON *r, cJSON *) { cJSON_DeleteItemFromObject(r, "scenes"); }); }, SCENE_FILE_BAD,
         "IMPORT FAIL!"},
        {"device magic wrong",
         [] { return edited([](cJSON *r, cJSON *) { cJSON_ReplaceItemInObject(r, "magic", cJSON_CreateNumber(1)); }); },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"device texts too long",
         [] {
             // Code and type padded with extra zeros after the prefix, with a matching magic; the
             // read answers BAD here, not a device mismatch.
             return edited(
                 [](cJSON *r, cJSON *) { set_device(r, "0x000000E001", std::string("0x0") + (g_edition.device_type_text + 2)); });
         },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"scenes empty",
         [] { return edited([](cJSON *r, cJSON *) { cJSON_ReplaceItemInObject(r, "scenes", cJSON_CreateArray()); }); },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"scenes an object",
         [] { return edited([](cJSON *r, cJSON *) { cJSON_ReplaceItemInObject(r, "scenes", cJSON_CreateObject()); }); },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"no data", [] { return edited([](cJSON *, cJSON *s) { cJSON_DeleteItemFromObject(s, "data"); }); }, SCENE_FILE_BAD,
         "IMPORT FAIL!"},
        {"no text", [] { return edited([](cJSON *, cJSON *s) { cJSON_DeleteItemFromObject(s, "text"); }); }, SCENE_FILE_BAD,
         "IMPORT FAIL!"},
        {"no scene magic", [] { return edited([](cJSON *, cJSON *s) { cJSON_DeleteItemFromObject(s, "magic"); }); },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"one data character changed",
         [] {
             return edited([](cJSON *, cJSON *s) {
                 std::string d = cJSON_GetStringValue(cJSON_GetObjectItem(s, "data"));
                 // Swaps one data character between 0 and 1 without refreshing the scene magic, so
                 // the CRC no longer matches.
                 d[100] = d[100] == '0' ? '1' : '0';
                 set_string(s, "data", d);
             });
         },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
        {"data not hexadecimal",
         [] {
             return edited(
                 [](cJSON *, cJSON *s) {
                     std::string d = cJSON_GetStringValue(cJSON_GetObjectItem(s, "data"));
                     // Offset 13 is the second digit of the second record's value (digits 12 to 15
                     // of that record); the magic is refreshed, so the non-hex digit itself is
                     // what fails.
                     d[13] = 'G';
                     set_string(s, "data", d);
                 },
                 true);
         },
         SCENE_FILE_BAD, "IMPORT FAIL!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scene_xfer_t out, before;
        // out is filled with 0x5A and copied, so the memcmp after the read shows a failing read
        // leaves out untouched.
        memset(&out, 0x5A, sizeof out);
        before = out;
        scene_file_status_t st = scene_file_read(c.text().c_str(), g_edition, &out);
        EXPECT_EQ(st, c.status);
        EXPECT_STREQ(scene_file_message(st), c.message);
        EXPECT_EQ(memcmp(&out, &before, sizeof out), 0);
    }
}

TEST(SceneFile, RecordsOutsideTheWordsAreIgnoredAndTheCheckWordIsRecomputed)
{
    // Each data string replaces the scene's records under a refreshed magic; expect lists the
    // words it should set, and every other word reads as 0.
    struct {
        const char *what;
        std::string data;
        std::vector<std::pair<int, uint16_t>> expect; // other words 0
    } cases[] = {
        {"index past the words", record(0, 0x1234) + record(count, 0x7777) + record(0xFFFF, 1), {{0, 0x1234}}},
        {"short tail", record(5, 0x0042) + "0006", {{5, 0x42}}},
        {"fewer than one record", "0001", {}},
        {"empty", "", {}},
        {"lower case", "0007abcd", {{7, 0xABCD}}},
        {"last record replaced", record(1, 9) + record(count - 1, 0xDEAD), {{1, 9}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The magic is refreshed so these odd records reach the record parser.
        std::string text = edited([&](cJSON *, cJSON *s) { set_string(s, "data", c.data); }, true);
        scene_xfer_t out;
        ASSERT_EQ(scene_file_read(text.c_str(), g_edition, &out), SCENE_FILE_OK);
        // Words absent from data are expected as 0, so the read starts from a cleared scene rather
        // than from out's old bytes.
        std::vector<uint16_t> want(static_cast<size_t>(count), 0);
        for (auto [i, v] : c.expect) want[static_cast<size_t>(i)] = v;
        // Whatever the file put at count - 1, including 0xDEAD in the last case, the read replaces
        // it with the check word over the others.
        want[static_cast<size_t>(count - 1)] = scene_check_word(want.data(), count);
        EXPECT_EQ(std::vector<uint16_t>(out.words, out.words + count), want);
    }
}

TEST(SceneFile, NamesAreCutToWholeCharactersAndOnlyStringsAreTaken)
{
    std::string long_name = std::string(30, 'a') + "\xC3\xA9xyz"; // the 31st byte starts a character
    std::string text = edited([&](cJSON *r, cJSON *s) {
        set_string(s, "name", long_name);
        cJSON *lines = cJSON_CreateArray();
        cJSON_AddItemToArray(lines, cJSON_CreateString("Kick"));
        // A number in the array is not taken as text.
        cJSON_AddItemToArray(lines, cJSON_CreateNumber(5));
        // 40 ASCII bytes, more than a line keeps.
        cJSON_AddItemToArray(lines, cJSON_CreateString(std::string(40, 'b').c_str()));
        cJSON_ReplaceItemInObject(s, "text", lines);
        // lower case and no prefix are read as the same device
        std::string type = g_edition.device_type_text + 2;
        set_device(r, "e001", type);
    });
    scene_xfer_t out;
    ASSERT_EQ(scene_file_read(text.c_str(), g_edition, &out), SCENE_FILE_OK);
    // The 31-byte limit falls inside the two-byte character, so it is dropped whole and 30 bytes
    // remain.
    EXPECT_EQ(std::string(out.name), std::string(30, 'a'));
    EXPECT_STREQ(out.lines[0], "Kick");
    // The non-string entry reads as an empty line.
    EXPECT_STREQ(out.lines[1], "");
    // Plain ASCII is cut at 31 bytes, the buffer less its terminator.
    EXPECT_EQ(std::string(out.lines[2]), std::string(31, 'b'));
    // Lines past the end of the array read as empty.
    EXPECT_STREQ(out.lines[3], "");
}

// A file edited elsewhere may hold names of any length and broken bytes.
TEST(SceneFile, ImportedNamesKeepWholeCharactersOnly)
{
    const auto &cases = name_cases();
    std::string text = edited([&](cJSON *, cJSON *s) {
        // The last case's text also serves as the scene name.
        set_string(s, "name", cases.back().sent);
        cJSON *lines = cJSON_CreateArray();
        // Case i goes to line i, so out.lines[i] is compared with the same case below.
        for (const name_case_t &c : cases) cJSON_AddItemToArray(lines, cJSON_CreateString(c.sent.c_str()));
        cJSON_ReplaceItemInObject(s, "text", lines);
    });
    scene_xfer_t out;
    ASSERT_EQ(scene_file_read(text.c_str(), g_edition, &out), SCENE_FILE_OK);
    EXPECT_EQ(std::string(out.name), cases.back().kept);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(std::string(out.lines[i]), cases[i].kept);
    }
}

// The console's names fill all 32 bytes with no NUL; the file takes 31 of
// them, never half a character, so it stays UTF-8 and reads back the same.
TEST(SceneFile, ExportCutsFullNamesOnWholeCharacters)
{
    struct case_t {
        const char *what;
        std::string name; // 32 bytes
        std::string kept;
    };
    const case_t cases[] = {
        {"two-byte character across the cut", std::string(30, 'a') + "\xC3\xA9", std::string(30, 'a')},
        {"three-byte character across the cut", std::string(29, 'a') + "\xE2\x82\xAC", std::string(29, 'a')},
        {"four-byte character across the cut", std::string(28, 'a') + "\xF0\x9F\x8E\xB5", std::string(28, 'a')},
        {"plain text", std::string(31, 'a') + "b", std::string(31, 'a')},
        {"cut inside a character before", std::string(30, 'a') + "\xC3" + '\0', std::string(30, 'a')},
    };
    // In the last case byte 31 is a lead byte followed by a NUL, a character cut before the buffer
    // ends, and it is dropped as well.
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is exactly the size of the name buffer, with no terminator inside it.
        ASSERT_EQ(c.name.size(), sizeof scene_xfer_t::name);
        scene_xfer_t x = sample_scene(3);
        memcpy(x.name, c.name.data(), sizeof x.name);
        memcpy(x.lines[7], c.name.data(), sizeof x.lines[7]);
        const std::string text = scene_file_build(&x, 1, g_edition);
        cJSON *root = cJSON_Parse(text.c_str());
        ASSERT_NE(root, nullptr);
        cJSON *scene = cJSON_GetArrayItem(cJSON_GetObjectItem(root, "scenes"), 0);
        EXPECT_EQ(std::string(cJSON_GetStringValue(cJSON_GetObjectItem(scene, "name"))), c.kept);
        EXPECT_EQ(std::string(cJSON_GetStringValue(cJSON_GetArrayItem(cJSON_GetObjectItem(scene, "text"), 7))), c.kept);
        cJSON_Delete(root);
        scene_xfer_t back;
        // The cut text parses back to the same kept name.
        ASSERT_EQ(scene_file_read(text.c_str(), g_edition, &back), SCENE_FILE_OK);
        EXPECT_EQ(std::string(back.name), c.kept);
    }
}

// ---------------------------------------------------------------- transfer

uint32_t now_ms()
{
    using namespace std::chrono;
    // Monotonic milliseconds, truncated to the 32 bits the transfer functions take.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Steps the transfer like its 10 ms timer until it ends.
scene_transfer_result_t run_transfer(link_fixture &link)
{
    scene_transfer_result_t r = SCENE_TRANSFER_RUNNING;
    // The predicate both steps the transfer and keeps its status, so r holds the status of the
    // last step taken; 20000 bounds the wait.
    link.run_until([&] { return (r = scene_transfer_step(now_ms())) != SCENE_TRANSFER_RUNNING; }, 20000);
    return r;
}

class SceneTransfer : public ::testing::Test {
protected:
    // A transfer left running by a failed assertion would make the next test's begin return false,
    // as the buffer test shows, so each test ends with a cancel.
    void TearDown() override { scene_transfer_cancel(); }
};

TEST_F(SceneTransfer, ExportReadsBlocksOfSixtyThenNamesThenTheName)
{
    link_fixture link;
    std::vector<uint16_t> image(static_cast<size_t>(count));
    std::mt19937 rng(3);
    for (int i = 0; i < count; i++)
        link.sim().set_value(static_cast<uint16_t>(i), image[static_cast<size_t>(i)] = static_cast<uint16_t>(rng()));
    // Cleared after seeding so only the transfer's own frames are counted.
    link.sim().clear_log();
    ASSERT_TRUE(scene_transfer_begin_export(3, now_ms()));
    ASSERT_EQ(run_transfer(link), SCENE_TRANSFER_DONE);

    std::vector<std::pair<int, int>> blocks;
    for (const auto &f : link.sim().frames_of(PROTO_CMD_BLOCK_READ)) {
        // Byte 3 is the scene number, byte 4 the word count, and bytes 5 and 6 the start index,
        // high byte first.
        EXPECT_EQ(f.bytes[3], 3);
        // A request retried after a late reply (a loaded machine) is one block.
        std::pair<int, int> b{f.bytes[5] << 8 | f.bytes[6], f.bytes[4]};
        if (std::find(blocks.begin(), blocks.end(), b) == blocks.end()) blocks.push_back(b);
    }
    // Blocks of 60, rounded up: 250 words would give four blocks of 60 and one of 10 starting at
    // 240.
    ASSERT_EQ(blocks.size(), static_cast<size_t>((count + 59) / 60));
    EXPECT_EQ(blocks.front(), std::make_pair(0, 60));
    EXPECT_EQ(blocks.back(), std::make_pair(count - count % 60, count % 60));
    EXPECT_EQ(std::vector<uint16_t>(scene_xfer.words, scene_xfer.words + count), image);
    // One stored-name request per strip line.
    EXPECT_EQ(link.sim().frames_of(PROTO_CMD_STORED_NAME_GET).size(), static_cast<size_t>(PARAM_STRIP_NAMES));
    EXPECT_STREQ(scene_xfer.lines[59], "LINE");
    EXPECT_STREQ(scene_xfer.name, "NAME");
    // DONE is reported once; the step after it finds nothing running.
    EXPECT_EQ(scene_transfer_step(now_ms()), SCENE_TRANSFER_IDLE);
}

TEST_F(SceneTransfer, ImportWritesEverythingAndCommits)
{
    link_fixture link;
    // The import sends whatever scene_xfer holds, here sample 4, to the console's scene 5.
    scene_xfer = sample_scene(4);
    ASSERT_TRUE(scene_transfer_begin_import(5, now_ms()));
    ASSERT_EQ(run_transfer(link), SCENE_TRANSFER_DONE);
    sim_scene_t s = link.sim().scene(5);
    EXPECT_EQ(s.words, std::vector<uint16_t>(scene_xfer.words, scene_xfer.words + count));
    ASSERT_EQ(s.lines.size(), static_cast<size_t>(PARAM_STRIP_NAMES));
    EXPECT_EQ(s.lines[0], scene_xfer.lines[0]);
    EXPECT_EQ(s.name, scene_xfer.name);
    // Committed exactly once, after all the writes.
    EXPECT_EQ(s.commits, 1);
}

TEST_F(SceneTransfer, ExportAndImportNeverShareTheBuffers)
{
    // No link fixture: nothing answers, so the export can only time out.
    uint32_t t0 = 1000;
    ASSERT_TRUE(scene_transfer_begin_export(1, t0));
    // While a transfer runs, either begin is refused, since both would use scene_xfer.
    EXPECT_FALSE(scene_transfer_begin_import(2, t0));
    EXPECT_FALSE(scene_transfer_begin_export(2, t0));
    EXPECT_EQ(scene_transfer_running(), SCENE_TRANSFER_EXPORT);
    EXPECT_EQ(scene_transfer_scene(), 1);
    // Failing at the timeout frees the transfer, so an import can begin.
    EXPECT_EQ(scene_transfer_step(t0 + SCENE_TRANSFER_TIMEOUT_MS), SCENE_TRANSFER_FAILED);
    EXPECT_TRUE(scene_transfer_begin_import(2, t0));
}

TEST_F(SceneTransfer, ASilentConsoleFailsTheTransferAfterThreeSecondsOfResending)
{
    for (auto kind : {SCENE_TRANSFER_EXPORT, SCENE_TRANSFER_IMPORT}) {
        SCOPED_TRACE(kind == SCENE_TRANSFER_EXPORT ? "export" : "import");
        link_fixture link;
        // The simulator ignores block requests, so the transfer can only resend.
        link.sim().answer_transfers = false;
        link.sim().clear_log();
        const uint32_t t0 = 50000;
        ASSERT_TRUE(kind == SCENE_TRANSFER_EXPORT ? scene_transfer_begin_export(2, t0) : scene_transfer_begin_import(2, t0));
        // Stepping every 10 ms, up to but not including the timeout, stays RUNNING.
        for (uint32_t t = t0; t < t0 + SCENE_TRANSFER_TIMEOUT_MS; t += 10)
            ASSERT_EQ(scene_transfer_step(t), SCENE_TRANSFER_RUNNING);
        EXPECT_EQ(scene_transfer_step(t0 + SCENE_TRANSFER_TIMEOUT_MS), SCENE_TRANSFER_FAILED);
        EXPECT_EQ(scene_transfer_step(t0 + SCENE_TRANSFER_TIMEOUT_MS + 10), SCENE_TRANSFER_IDLE);
        const uint8_t cmd = kind == SCENE_TRANSFER_EXPORT ? PROTO_CMD_BLOCK_READ : PROTO_CMD_BLOCK_WRITE;
        // The first request plus its resends before the timeout: timeout divided by the resend
        // period, for example 3000 / 500 gives 6 frames.
        const size_t sends = SCENE_TRANSFER_TIMEOUT_MS / SCENE_TRANSFER_RESEND_MS;
        // Frames reach the simulator asynchronously, so the count is awaited before it is checked
        // exactly.
        EXPECT_TRUE(link.sim().wait_until([&] { return link.sim().frames_of(cmd).size() >= sends; }));
        for (const auto &f : link.sim().frames_of(cmd)) EXPECT_EQ(f.bytes[5] << 8 | f.bytes[6], 0); // the first block again
        EXPECT_EQ(link.sim().frames_of(cmd).size(), sends);
    }
}

TEST_F(SceneTransfer, RoundTripThroughAScrambledFileBetweenTwoConsoles)
{
    scene_xfer_t stored = sample_scene(11);
    sim_scene_t source;
    // The simulator's scene is built from the sample so it can be compared with what console b
    // ends up holding.
    source.words.assign(stored.words, stored.words + count);
    for (int i = 0; i < PARAM_STRIP_NAMES; i++) source.lines[i] = stored.lines[i];
    source.name = stored.name;
    source.named = true;

    // mkdtemp replaces the six X characters in place and creates the directory.
    char dir[] = "/tmp/scene_rt_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/show.scn";
    {
        link_fixture a;
        a.sim().set_scene(4, source);
        // Cleared so what gets exported comes only from the transfer.
        memset(&scene_xfer, 0, sizeof scene_xfer);
        ASSERT_TRUE(scene_transfer_begin_export(4, now_ms()));
        ASSERT_EQ(run_transfer(a), SCENE_TRANSFER_DONE);
        std::string text = scene_file_build(&scene_xfer, 4, g_edition);
        // The text is scrambled in place before writing.
        plat_scene_scramble(reinterpret_cast<uint8_t *>(text.data()), text.size());
        ASSERT_EQ(plat_write_whole(path.c_str(), text.data(), text.size()), 0);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    EXPECT_EQ(text.find("\"code\""), std::string::npos); // not plain text on disk
    // Scrambling the bytes read back restores the text; the same call undoes itself.
    plat_scene_scramble(reinterpret_cast<uint8_t *>(text.data()), text.size());
    // Cleared so the import sends only what the file held.
    memset(&scene_xfer, 0, sizeof scene_xfer);
    ASSERT_EQ(scene_file_read(text.c_str(), g_edition, &scene_xfer), SCENE_FILE_OK);

    link_fixture b;
    ASSERT_TRUE(scene_transfer_begin_import(7, now_ms()));
    ASSERT_EQ(run_transfer(b), SCENE_TRANSFER_DONE);
    sim_scene_t got = b.sim().scene(7);
    EXPECT_EQ(got.words, source.words);
    EXPECT_EQ(got.lines, source.lines);
    EXPECT_EQ(got.name, source.name);
    EXPECT_EQ(got.commits, 1);
    // The file goes first, then the directory, which rmdir needs to be empty.
    unlink(path.c_str());
    rmdir(dir);
}

} // namespace
