// The adapter list the console search broadcasts on.
#include "plat.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>

namespace {

// Adapter source for plat_adapter_set_source: it copies at most max of its two fixed entries,
// loopback first, so a max of 1 yields only "lo".
int two_adapters(plat_adapter_t *out, int max)
{
    const plat_adapter_t list[] = {{htonl(0x7F000001), htonl(0xFF000000), "lo"}, {htonl(0x0A000005), htonl(0xFFFFFF00), "test0"}};
    int n = std::min(max, 2);
    std::memcpy(out, list, sizeof list[0] * static_cast<size_t>(n));
    return n;
}

TEST(PlatAdapter, SystemListHasNoLoopbackAndNoEmptyAddress)
{
    plat_adapter_t list[32];
    int n = plat_adapter_list(list, 32);
    ASSERT_GE(n, 0);
    for (int i = 0; i < n; ++i) {
        // The top byte of the host-order address must not be 127: the system list is expected to
        // hold no loopback entry.
        EXPECT_NE(ntohl(list[i].addr) >> 24, 127u) << list[i].description;
        EXPECT_NE(list[i].addr, 0u) << list[i].description;
        EXPECT_NE(list[i].description[0], '\0');
    }
    // A zero max or a null buffer gives 0 entries rather than an error.
    EXPECT_EQ(plat_adapter_list(list, 0), 0);
    EXPECT_EQ(plat_adapter_list(nullptr, 4), 0);
}

TEST(PlatAdapter, SourceCanBeReplacedAndRestored)
{
    plat_adapter_t sys[32];
    int sys_n = plat_adapter_list(sys, 32);
    plat_adapter_set_source(two_adapters);
    plat_adapter_t list[4];
    ASSERT_EQ(plat_adapter_list(list, 4), 2);
    EXPECT_EQ(list[0].addr, htonl(0x7F000001));
    EXPECT_STREQ(list[1].description, "test0");
    EXPECT_EQ(plat_adapter_list(list, 1), 1);
    plat_adapter_set_source(nullptr);
    // Passing nullptr restores the system source, whose count is capped by the buffer size of 4.
    EXPECT_EQ(plat_adapter_list(list, 4), std::min(sys_n, 4));
}

} // namespace
