// The logging, formatting and memory-monitor names LVGL 8.3 programs use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lvgl.h"

namespace {
// Every line the registered print callback receives, in order; the log test clears it first so
// lines from earlier tests don't count.
std::vector<std::string> lines;
// Print callback: keeps each formatted buffer as one string.
void collect(const char *buf) { lines.emplace_back(buf); }
} // namespace

// A picture declared the LVGL way and defined further down.
LV_IMG_DECLARE(tiny_picture)

namespace {
const uint16_t tiny_px[1] = {0xF800};
} // namespace
// Brace order follows the header's fields: colour format first, width and height of 1 last;
// data_size is the size of the one-element array, 2 bytes.
const lv_img_dsc_t tiny_picture = {{LV_IMG_CF_TRUE_COLOR, 0, 0, 1, 1}, sizeof(tiny_px), (const uint8_t *)tiny_px};

TEST(LvglNames, LogMacrosReachTheCallbackFromWarnUp)
{
    // Cleared before any callback exists, so the first check sees only what this test logs.
    lines.clear();
    LV_LOG_WARN("before any callback");
    EXPECT_TRUE(lines.empty());
    // From here on, messages at or above the level limit are passed to collect.
    lv_log_register_print_cb(collect);
    int32_t v = -5;
    uint32_t u = 7;
    LV_LOG_TRACE("trace %" LV_PRId32, v);
    LV_LOG_INFO("info");
    LV_LOG_WARN("warn %" LV_PRId32, v);
    LV_LOG_ERROR("error %" LV_PRIu32, u);
    LV_LOG_USER("user %" LV_PRIx32, (uint32_t)255);
    LV_LOG("plain %d\n", 3);
    // Unregistering brings back the state the first WARN saw, so later tests log nowhere.
    lv_log_register_print_cb(nullptr);
    // The default level (WARN) leaves out TRACE and INFO.
    ASSERT_EQ(lines.size(), 4u);
    struct Want {
        const char *level, *text;
    } want[] = {{"[Warn]", "warn -5"}, {"[Error]", "error 7"}, {"[User]", "user ff"}};
    // Only the first three lines carry a level tag, file name and text; the fourth comes from
    // LV_LOG and is compared whole below.
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(lines[i].rfind(want[i].level, 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(want[i].text), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("test_log_mem.cpp"), std::string::npos) << "the file's name: " << lines[i];
        // No slash anywhere means the path was cut down to its base name.
        EXPECT_EQ(lines[i].find("/"), std::string::npos) << "without its folders: " << lines[i];
    }
    // LV_LOG passes its text through as is: no tag, no file, the newline kept.
    EXPECT_EQ(lines[3], "plain 3\n");
}

TEST(LvglNames, SnprintfCutsAndTellsTheFullLength)
{
    char buf[8];
    // "abcdef-42" needs 9 characters, and that full length is returned, though only 7 fit beside
    // the terminator.
    EXPECT_EQ(lv_snprintf(buf, sizeof(buf), "%s-%" LV_PRId32, "abcdef", (int32_t)42), 9);
    EXPECT_STREQ(buf, "abcdef-");
    EXPECT_EQ(tiny_picture.header.w, 1u);
}

TEST(LvglNames, MemoryMonitorFollowsAllocations)
{
    lv_mem_monitor_t before, during, after;
    lv_mem_monitor(&before);
    void *p = lv_mem_alloc(10000);
    void *q = lv_mem_alloc(100);
    q = lv_mem_realloc(q, 20000);
    lv_mem_monitor(&during);
    EXPECT_EQ(during.used_cnt, before.used_cnt + 2);
    EXPECT_GE(during.total_size, before.total_size + 30000);
    EXPECT_GE(during.max_used, during.total_size);
    lv_mem_free(p);
    lv_mem_free(q);
    lv_mem_monitor(&after);
    // Freeing both blocks brings the count and total back to where they started.
    EXPECT_EQ(after.used_cnt, before.used_cnt);
    EXPECT_EQ(after.total_size, before.total_size);
    EXPECT_GE(after.max_used, during.total_size) << "the peak stays";
    EXPECT_EQ(after.free_size, 0u);
}
