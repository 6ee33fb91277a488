/*
 * Tests the console search: broadcast addresses worked out from each network adapter, parsing of
 * identify answers, whole scans against a fake console on the loopback interface, the layout of a
 * device-list row, and the IPv4 text check. Adapters come from fake_adapters, which the fixture
 * installs as the adapter source. It lists one loopback adapter unless a test replaces g_adapters.
 * The fixture also saves and restores discover_port and discover_limit_ms, which tests point at
 * the fake console's port and shorten.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "protocol/discover.h"
#include "protocol/frame.h"
#include "protocol/kv_reader.h"
#include "shell/discover_dialog.h"
#include "protocol/edition.h"
#include "protocol/proto.h"
#include "shell_test.h"
#include "plat.h"

namespace {

// Returns the address in network byte order, as in_addr holds it.
uint32_t ip(const char *text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a.s_addr;
}

std::string ip_text(uint32_t addr)
{
    char buf[INET_ADDRSTRLEN] = "";
    in_addr a{};
    a.s_addr = addr;
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

// The edition's device code and type as numbers, so a reply can match this model or differ from
// it.
uint16_t edition_code() { return static_cast<uint16_t>(parse_uint(g_edition.device_code_text)); }

uint8_t edition_type() { return static_cast<uint8_t>(parse_uint(g_edition.device_type_text)); }

// An identify answer as a console sends it.
std::vector<uint8_t> reply(const std::string &name, uint16_t code, uint8_t type, uint8_t cmd = 0)
{
    // The code goes high byte first, followed by the type and then the name bytes. The frame
    // buffer leaves five bytes beyond the payload and is cut to the size proto_frame_build
    // reports.
    std::vector<uint8_t> payload{0x00, static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), type, 0x01};
    payload.insert(payload.end(), name.begin(), name.end());
    std::vector<uint8_t> frame(payload.size() + 5);
    frame.resize(
        static_cast<size_t>(proto_frame_build(frame.data(), frame.size(), proto_cmd_t(cmd), payload.data(), payload.size())));
    return frame;
}

std::vector<plat_adapter_t> g_adapters;
// Copies at most max entries of g_adapters into out and returns the count copied.
int fake_adapters(plat_adapter_t *out, int max)
{
    int n = 0;
    for (const plat_adapter_t &a : g_adapters)
        if (n < max) out[n++] = a;
    return n;
}
// A source that fails: discover_broadcast_addrs passes its -1 on, while a scan treats it as
// finding nothing.
int no_adapters(plat_adapter_t *, int) { return -1; }

plat_adapter_t adapter(const char *addr, const char *mask, const char *desc)
{
    plat_adapter_t a{};
    a.addr = ip(addr);
    a.netmask = ip(mask);
    // snprintf cuts a long description to the size of the field.
    std::snprintf(a.description, sizeof a.description, "%s", desc);
    return a;
}

// A console on 127.0.0.1 that answers each identify request it receives
// with the given datagrams, or keeps sending them until stopped.
class FakeConsole {
public:
    explicit FakeConsole(std::vector<std::vector<uint8_t>> answers, bool flood = false)
        : answers_(std::move(answers)), flood_(flood)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~FakeConsole()
    {
        // stop_ is set and the thread joined before the socket is closed, so run never polls a
        // closed descriptor.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    uint16_t port() const { return port_; }
    int requests() const { return requests_; }

private:
    void run()
    {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms poll timeout lets the loop see stop_ even when no request comes.
            if (::poll(&p, 1, 20) <= 0) continue;
            uint8_t buf[64];
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
            // Only six-byte datagrams whose third byte is zero count as requests; anything else is
            // read and dropped.
            if (n != 6 || buf[2] != 0) continue;
            ++requests_;
            // With flood set, the answers repeat every 20 ms until the destructor stops the
            // thread.
            do {
                for (const auto &d : answers_)
                    ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr *>(&from), sizeof from);
                if (flood_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } while (flood_ && !stop_);
        }
    }
    std::vector<std::vector<uint8_t>> answers_;
    bool flood_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    // Atomic because the test thread reads the count while run updates it.
    std::atomic<int> requests_{0};
    std::thread thread_;
};

class Discover : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_port_ = discover_port;
        saved_limit_ = discover_limit_ms;
        g_adapters = {adapter("127.0.0.1", "255.255.255.255", "lo-test")};
        plat_adapter_set_source(fake_adapters);
    }
    void TearDown() override
    {
        plat_adapter_set_source(nullptr);
        discover_port = saved_port_;
        discover_limit_ms = saved_limit_;
    }
    uint16_t saved_port_ = 0;
    uint32_t saved_limit_ = 0;
};

} // namespace

TEST_F(Discover, BroadcastAddressComesFromEachAdaptersNetmask)
{
    g_adapters = {
        adapter("192.168.1.20", "255.255.255.0", "eth0"),
        adapter("10.0.0.5", "255.0.0.0", "eth1"),
        adapter("172.16.5.9", "255.255.240.0", "eth2"),
        adapter("192.168.56.1", "255.255.255.0", "VMware Virtual Ethernet Adapter"),
        adapter("192.168.57.1", "255.255.255.0", "vmnet1"), // VMware's host adapters on Linux
        adapter("192.168.58.1", "255.255.255.0", "vmnet8"),
        adapter("192.168.59.1", "255.255.255.0", "br-vmnet"), // only the name's start counts
        adapter("0.0.0.0", "255.255.255.0", "down0"),
        adapter("192.168.7.3", "0.0.0.0", "nomask"),
    };
    uint32_t out[DISCOVER_MAX_ADAPTERS];
    int n = discover_broadcast_addrs(out, DISCOVER_MAX_ADAPTERS);
    std::vector<std::string> got;
    for (int i = 0; i < n; ++i) got.push_back(ip_text(out[i]));
    EXPECT_EQ(got,
              (std::vector<std::string>{"192.168.1.255", "10.255.255.255", "172.16.15.255", "192.168.59.255", "192.168.7.255"}));

    plat_adapter_set_source(no_adapters);
    EXPECT_EQ(discover_broadcast_addrs(out, DISCOVER_MAX_ADAPTERS), -1);
}

TEST_F(Discover, ReplyIsListedOnlyWhenItIsThisModelsIdentifyAnswer)
{
    const uint16_t code = edition_code();
    const uint8_t type = edition_type();
    struct Row {
        const char *what;
        std::vector<uint8_t> bytes;
        bool listed;
        std::string name;
    };
    // Flipping the last byte breaks the check word; dropping it leaves a frame one byte short.
    std::vector<uint8_t> bad_crc = reply("Stage", code, type);
    bad_crc.back() ^= 0xFF;
    std::vector<uint8_t> truncated = reply("Stage", code, type);
    truncated.pop_back();
    // Valid check word, but too short to hold the device code and type.
    std::vector<uint8_t> short_frame(8);
    // Eight bytes holds the two-byte payload plus the five extra bytes that reply allows for.
    short_frame.resize(static_cast<size_t>(proto_frame_build(short_frame.data(), short_frame.size(), PROTO_CMD_IDENTIFY,
                                                             std::vector<uint8_t>{0x00, 0xE0}.data(), 2)));
    // A 40-byte name is cut to 31 bytes. Twenty-nine x's plus a three-byte character make 32, so
    // the cut falls before the character and keeps 29. The name "unnamed" is shown as the
    // edition's model name.
    const Row rows[] = {
        {"named console", reply("Stage", code, type), true, "Stage"},
        {"empty name", reply("", code, type), true, ""},
        {"unnamed", reply("unnamed", code, type), true, g_edition.model_name},
        {"long name cut", reply(std::string(40, 'x'), code, type), true, std::string(31, 'x')},
        {"long name cut on a whole character", reply(std::string(29, 'x') + "\xE4\xB8\xAD", code, type), true,
         std::string(29, 'x')},
        {"other type", reply("Stage", code, static_cast<uint8_t>(type + 1)), false, ""},
        {"other code", reply("Stage", static_cast<uint16_t>(code ^ 1), type), false, ""},
        {"other command", reply("Stage", code, type, 6), false, ""},
        {"bad check word", bad_crc, false, ""},
        {"truncated", truncated, false, ""},
        {"too short for its fields", short_frame, false, ""},
        {"empty datagram", {}, false, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        discover_entry_t e{};
        bool ok = discover_parse_reply(r.bytes.data(), r.bytes.size(), ip("10.1.2.3"), &e);
        EXPECT_EQ(ok, r.listed);
        if (ok) {
            EXPECT_EQ(std::string(e.name), r.name);
            EXPECT_EQ(e.addr, ip("10.1.2.3"));
        }
    }
}

TEST_F(Discover, ScanListsEachAnsweringConsoleOnce)
{
    // Two identical answers and one from another device type: only one entry may result.
    FakeConsole console({reply("FOH", edition_code(), edition_type()), reply("FOH", edition_code(), edition_type()),
                         reply("Other model", edition_code(), static_cast<uint8_t>(edition_type() + 1))});
    discover_port = console.port();
    std::vector<discover_entry_t> out(DISCOVER_MAX_ENTRIES);
    testing::internal::CaptureStderr();
    int n = discover_scan_run(out.data(), DISCOVER_MAX_ENTRIES);
    std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(out[0].name, "FOH");
    EXPECT_EQ(out[0].addr, ip("127.0.0.1"));
    // One loopback adapter means one identify request.
    EXPECT_EQ(console.requests(), 1);
    EXPECT_EQ(printed, "[Info] discover 127.0.0.1\n");
}

TEST_F(Discover, ScanWithoutAdaptersSendsNothingAndFindsNothing)
{
    plat_adapter_set_source(no_adapters);
    std::vector<discover_entry_t> out(4);
    // A failing adapter source yields 0 entries, not the -1 that discover_broadcast_addrs returns.
    EXPECT_EQ(discover_scan_run(out.data(), 4), 0);
}

TEST_F(Discover, SenderThatNeverStopsCannotHoldTheScanBeyondItsLimit)
{
    FakeConsole console({reply("Chatty", edition_code(), edition_type())}, true);
    discover_port = console.port();
    // The console floods answers; the scan must still end near discover_limit_ms, and the repeats
    // still count as one entry.
    discover_limit_ms = 600;
    std::vector<discover_entry_t> out(DISCOVER_MAX_ENTRIES);
    auto t0 = std::chrono::steady_clock::now();
    int n = discover_scan_run(out.data(), DISCOVER_MAX_ENTRIES);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(n, 1);
    EXPECT_LT(ms, 1500); // bounded by the limit, not by the sender
}

// A row of the device list: the address at its right end, a long name
// scrolling in the room left of it.
TEST_F(Discover, DeviceRowKeepsTheAddressAtItsRightEnd)
{
    const struct {
        std::string name;
        bool scrolls;
    } rows[] = {{"FOH", false}, {std::string(31, 'W'), true}};
    // Each row brings the toolkit up and takes it down itself, since this fixture does not derive
    // from ShellTest.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        lv_init();
        ASSERT_NE(lv_test_disp_create(1280, 800), nullptr);
        proto_init();
        FakeConsole console({reply(r.name, edition_code(), edition_type())});
        discover_port = console.port();
        // Standard error is captured only to keep the scan's info line out of the test output.
        testing::internal::CaptureStderr();
        discover_open_dialog();
        shell_test_run(200); // the search runs 100 ms after the list opens
        testing::internal::GetCapturedStderr();
        lv_obj_t *list = discover_dialog_list();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(lv_obj_get_child_cnt(list), 1u);
        lv_obj_t *item = lv_obj_get_child(list, 0);
        lv_obj_t *name = lv_obj_get_child(item, 0);
        lv_obj_t *addr = lv_obj_get_child(item, 1);
        lv_obj_update_layout(item);
        lv_area_t ia, na, aa;
        lv_obj_get_content_coords(item, &ia);
        lv_obj_get_coords(name, &na);
        lv_obj_get_coords(addr, &aa);
        // The address label's right edge meets the row's content edge, and the name runs from the
        // left edge to short of the address.
        EXPECT_EQ(aa.x2, ia.x2);
        EXPECT_EQ(na.x1, ia.x1);
        EXPECT_LT(na.x2, aa.x1);
        EXPECT_EQ(lv_label_get_long_mode(name), LV_LABEL_LONG_SCROLL_CIRCULAR);
        lv_point_t text{};
        lv_txt_get_size(&text, lv_label_get_text(name), lv_obj_get_style_text_font(name, LV_PART_MAIN), 0, 0, LV_COORD_MAX,
                        LV_TEXT_FLAG_NONE);
        // Thirty-one W's are wider than the name label, so only that row's text overflows.
        EXPECT_EQ(text.x > lv_obj_get_content_width(name), r.scrolls) << text.x;
        // Deleting the popup object is what closes the dialog.
        lv_obj_del(discover_dialog_popup());
        EXPECT_FALSE(discover_dialog_is_open());
        lv_deinit();
    }
}

TEST(LinkIpv4TextValid, AcceptsExactlyFourDecimalPartsOfAByte)
{
    struct Row {
        const char *text;
        bool valid;
    };
    // Up to three digits per part are taken, leading zeros included, so 001 passes and 0004 does
    // not; signs, spaces, empty parts and values over 255 fail.
    const Row rows[] = {
        {"192.168.1.1", true},     {"0.0.0.0", true},   {"255.255.255.255", true}, {"192.168.1", false}, {"192.168.1.256", false},
        {"1.2.3.4.5", false},      {"", false},         {"1.2.3.", false},         {".1.2.3", false},    {"1..2.3", false},
        {"a.b.c.d", false},        {"1.2.3.4x", false}, {"1.2.3.4 ", false},       {"-1.2.3.4", false},  {"1.2.3.0004", false},
        {"192.168.001.010", true}, {"1.2.3.4.", false}, {"999.1.1.1", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(link_ipv4_text_valid(r.text), r.valid);
    }
    // A null pointer must be reported as not valid.
    EXPECT_FALSE(link_ipv4_text_valid(nullptr));
}
