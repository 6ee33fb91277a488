/*
 * Checks that the edition name linked into the binary matches the UI_TEST_EDITION setting.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

extern "C" const char *const ui_edition_name;

TEST(EditionSelect, BuildLinksTheEditionItWasBuiltFor)
{
    const char *want = std::getenv("UI_TEST_EDITION");
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(std::string(ui_edition_name), want);
}
