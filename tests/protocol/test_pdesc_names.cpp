// The id name headers that the friendly write trace loads: the names stand
// at the ids the descriptor tables give them.
#include <gtest/gtest.h>

#include <string>

#include "protocol/id_names.h"
#include "protocol/edition.h"
#include "protocol/pdesc.h"

namespace n24 {
#include "protocol/id_24ch.h"
}
namespace n32 {
#include "protocol/id_32ch.h"
}

namespace {

// One expected id per case: named is the constant from the edition's header, and type, index and
// kind are the strip type, strip index and parameter kind that pdesc_param_id_in turns into an id.
struct name_case_t {
    int named, type, index, kind;
};

// Each edition's header ends with ID_M0_END at its own count, so these two values also show which
// header sits in which namespace.
TEST(PdescNames, HeadersEndWhereTheEditionsExpect)
{
    EXPECT_EQ(n24::ID_M0_END, 3017);
    EXPECT_EQ(n32::ID_M0_END, 4989);
}

TEST(PdescNames, StripNamesStandAtTheirIds)
{
    const name_case_t cases24[] = {
        {n24::ID_IN1_FADER, 1, 0, 12},    {n24::ID_IN26_EQ4_Q, 1, 25, 57},   {n24::ID_IN3_SEND_OUT10, 1, 2, 22},
        {n24::ID_MAIN_L_FADER, 3, 8, 62}, {n24::ID_MAIN_R_SOLO_R, 3, 9, 75}, {n24::ID_AUX8_GEQ15_Q, 3, 7, 170},
        {n24::ID_FX2_FX_TYPE, 2, 1, 211}, {n24::ID_FX1_EQ5_GAIN, 2, 0, 209},
    };
    // Streaming the named constant shows which case failed, since every case shares the same
    // expectation line.
    for (const auto &c : cases24) EXPECT_EQ(c.named, pdesc_param_id_in(id_24ch, c.type, c.index, c.kind)) << c.named;
    const name_case_t cases32[] = {
        {n32::ID_IN1_FADER, 1, 0, 12},      {n32::ID_IN34_EQ4_Q, 1, 33, 67},  {n32::ID_IN1_SEND_FX4, 1, 0, 36},
        {n32::ID_MAIN_L_SOLO_L, 3, 16, 84}, {n32::ID_OUT15_FADER, 3, 14, 72}, {n32::ID_AUX14_GEQ15_Q, 3, 13, 180},
        {n32::ID_FX4_FADER, 2, 3, 181},     {n32::ID_FX4_FX_TYPE, 2, 3, 229},
    };
    for (const auto &c : cases32) EXPECT_EQ(c.named, pdesc_param_id_in(id_32ch, c.type, c.index, c.kind)) << c.named;
    // The monitor level is not reached through strip, index and kind here, so it is checked
    // against the table's own monitor_id field.
    EXPECT_EQ(n24::ID_MONITOR_LEVEL, id_24ch.monitor_id);
    EXPECT_EQ(n32::ID_MONITOR_LEVEL, id_32ch.monitor_id);
}

// The start-up loader reads the build's header as it is in the tree.
TEST(PdescNames, TraceLoaderReadsTheHeader)
{
    std::string here = __FILE__;
    // The path is cut at the last "/tests/" in __FILE__ to find the tree root, and the header name
    // comes from g_edition, so the test loads whichever edition the build uses; ASSERT stops here
    // because every lookup below needs the loaded names.
    std::string path = here.substr(0, here.rfind("/tests/")) + "/app/protocol/" + g_edition.id_header_name;
    ASSERT_TRUE(app_id_names_load(path.c_str())) << path;
    EXPECT_STREQ(app_id_name(g_edition.id_end_index), "ID_M0_END");
    EXPECT_STREQ(app_id_name(pdesc_param_id(STRIP_INPUT, 0, 12)), "ID_IN1_FADER");
    EXPECT_STREQ(app_id_name(g_edition.monitor_level_id), "ID_MONITOR_LEVEL");
    // One past the end index has no name in the header, and the lookup gives ID_UNDEF for it
    // rather than failing.
    EXPECT_STREQ(app_id_name(uint16_t(g_edition.id_end_index + 1)), "ID_UNDEF");
}

} // namespace
