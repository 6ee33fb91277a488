/*
 * Exercises a reader of KEY=VALUE lines over a text of given length and the parse_uint helper.
 * Keys and values are trimmed of surrounding spaces, the value runs from the first '=' to the
 * line's end, and lines without '=' or blank lines are skipped. A pair whose key or value does not
 * fit its buffer, terminator included, is skipped as well. kv_find looks a key up without moving
 * the cursor that kv_next advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "protocol/kv_reader.h"

namespace {

// Collects every pair kv_next yields; an empty text makes kv_open return null, which gives an
// empty list.
std::vector<std::pair<std::string, std::string>> pairs(const std::string &text, size_t keymax = 32, size_t valmax = 64)
{
    std::vector<std::pair<std::string, std::string>> out;
    kv_reader_t *r = kv_open(text.data(), text.size());
    if (!r) return out;
    std::vector<char> k(keymax), v(valmax);
    while (kv_next(r, k.data(), keymax, v.data(), valmax)) out.emplace_back(k.data(), v.data());
    kv_close(r);
    return out;
}

using kvs = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(KvReader, ReadsPairsLineByLine)
{
    struct {
        std::string text;
        kvs want;
    } cases[] = {
        {"DEVNAME=FOH\r\n", {{"DEVNAME", "FOH"}}},
        {"CMD=SCENEKEYLOCK\nRESULT=OK\nSCENEKEYLOCK=ON", {{"CMD", "SCENEKEYLOCK"}, {"RESULT", "OK"}, {"SCENEKEYLOCK", "ON"}}},
        {"  KEY  =  some value  \n", {{"KEY", "some value"}}},
        {"LAYER=\nFW_VER=\r\n", {{"LAYER", ""}, {"FW_VER", ""}}},
        {"no equals sign\nA=1\n\n\nB=2", {{"A", "1"}, {"B", "2"}}},
        {"A=x=y\n", {{"A", "x=y"}}},
    };
    for (auto &c : cases) EXPECT_EQ(pairs(c.text), c.want) << c.text;
}

TEST(KvReader, SkipsKeysAndValuesThatDoNotFit)
{
    // A key buffer of 7 cannot hold LONGKEY and its terminator, so that pair is skipped and the
    // next is still read; a 6-byte value buffer likewise drops 123456.
    EXPECT_EQ(pairs("LONGKEY=1\nK=2\n", 7), (kvs{{"K", "2"}}));
    EXPECT_EQ(pairs("A=123456\nB=12\n", 32, 6), (kvs{{"B", "12"}}));
}

TEST(KvReader, TextWithoutTerminatorIsReadToItsEnd)
{
    // The reader gets the length, never runs past it.
    std::string text = "A=1\nB=2XXXX";
    // The length 7 ends the text just after B=2, so the last line needs no newline and XXXX is
    // never read.
    kv_reader_t *r = kv_open(text.data(), 7);
    char k[8], v[8];
    ASSERT_EQ(kv_next(r, k, sizeof k, v, sizeof v), 1);
    ASSERT_EQ(kv_next(r, k, sizeof k, v, sizeof v), 1);
    EXPECT_STREQ(v, "2");
    EXPECT_EQ(kv_next(r, k, sizeof k, v, sizeof v), 0);
    kv_close(r);
    EXPECT_EQ(kv_open("", 0), nullptr);
}

TEST(KvReader, FindKeepsTheCursor)
{
    std::string text = "CMD=CHGPWD\nRESULT=OK\n";
    kv_reader_t *r = kv_open(text.data(), text.size());
    char k[32], v[32];
    ASSERT_EQ(kv_next(r, k, sizeof k, v, sizeof v), 1);
    // The cursor already stands past CMD, yet kv_find still finds RESULT.
    EXPECT_EQ(kv_find(r, "RESULT", v, sizeof v), 1);
    EXPECT_STREQ(v, "OK");
    EXPECT_EQ(kv_find(r, "MISSING", v, sizeof v), 0);
    // A missing key leaves an empty string in the value buffer.
    EXPECT_STREQ(v, "");
    ASSERT_EQ(kv_next(r, k, sizeof k, v, sizeof v), 1);
    EXPECT_STREQ(k, "RESULT");
    kv_close(r);
}

// Leading spaces are allowed but trailing ones are not, bare hex digits such as 3B are taken as
// hex, and overflow beyond 32 bits, an empty or null text, or a stray character all give 0.
TEST(ParseUint, DecimalHexAndRubbish)
{
    struct {
        const char *text;
        uint32_t want;
    } cases[] = {
        {"0xE001", 57345}, {"0x3B", 59},       {" 10", 10}, {"10 ", 0}, {"", 0},
        {nullptr, 0},      {"   ", 0},         {"3B", 59},  {"0x", 0},  {"4294967295", 4294967295u},
        {"4294967296", 0}, {"0x100000000", 0}, {"12g", 0},
    };
    for (auto &c : cases) EXPECT_EQ(parse_uint(c.text), c.want) << (c.text ? c.text : "(null)");
}
