// The serial port's names and refusals, Winsock's datagrams and the adapter
// list.
#include "plat.h"
#include "plat_net.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Accepts only upper-case "COM" followed by 1 to 255 with no leading zeros, turning it into a
// Windows device-namespace path; every other name, and a buffer too small for the result, gets -1.
TEST(Win32Serial, PortNamesMapToDevicesOrAreRefused)
{
    char path[32];
    ASSERT_EQ(plat_serial_device_path("COM8", path, sizeof path), 0);
    // "\\.\" is the Win32 device-namespace prefix, which port names above COM9 also need.
    EXPECT_STREQ(path, "\\\\.\\COM8");
    ASSERT_EQ(plat_serial_device_path("COM255", path, sizeof path), 0);
    for (const char *bad : {"ttyS0", "COM", "COM0", "COM256", "COM1x", "com1", "COM0001", ""})
        EXPECT_EQ(plat_serial_device_path(bad, path, sizeof path), -1) << bad;
    // "\\.\COM1" is 8 characters plus the terminator, so a 4-byte buffer cannot hold it.
    EXPECT_EQ(plat_serial_device_path("COM1", path, 4), -1); // does not fit
}

// Opening gives nullptr both for a name the mapping refuses and for a well-formed port taken to be
// absent on the test machine; write must answer -1 for a null handle and close must do nothing
// with one.
TEST(Win32Serial, MissingPortsAreNotOpened)
{
    EXPECT_EQ(plat_serial_open("ttyS0", 115200), nullptr);
    EXPECT_EQ(plat_serial_open("COM249", 128000), nullptr);
    EXPECT_EQ(plat_serial_write(nullptr, reinterpret_cast<const uint8_t *>("x"), 1), -1);
    plat_serial_close(nullptr);
}

TEST(Win32Net, DatagramsOverLoopbackAndCutOnes)
{
    int a = plat_net_udp(), b = plat_net_udp();
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_EQ(plat_net_bind(b, plat_net_loopback(), 0), 0);
    // The bound port, from the socket itself.
    uint16_t port = 0;
    // Tries 40000..40099 on fresh sockets; the first that binds replaces b (the earlier b is
    // closed) and sets port, which ends the loop; a socket that fails to bind is closed and the
    // next port tried.
    for (uint16_t p = 40000; p < 40100 && !port; ++p) {
        int c = plat_net_udp();
        if (plat_net_bind(c, plat_net_loopback(), p) == 0) {
            plat_net_close(b);
            b = c;
            port = p;
        } else {
            plat_net_close(c);
        }
    }
    ASSERT_NE(port, 0);

    // Nothing waiting: the receive returns at once instead of blocking.
    uint8_t buf[8];
    uint32_t from = 0;
    uint16_t from_port = 0;
    // The socket must not block: with nothing queued, recvfrom gives -1 at once and a 20 ms wait
    // reports 0 ready.
    EXPECT_EQ(plat_net_recvfrom(b, buf, sizeof buf, &from, &from_port), -1);
    EXPECT_EQ(plat_net_wait(b, 20, false), 0);

    const uint8_t frame[] = {0x80, 0x04, 0x00, 0x00, 0x25, 0x68};
    ASSERT_EQ(plat_net_sendto(a, frame, sizeof frame, plat_net_loopback(), port), 0);
    // Waits up to 2000 ms; 1 means a datagram is ready on b.
    ASSERT_EQ(plat_net_wait(b, 2000, false), 1);
    ASSERT_EQ(plat_net_recvfrom(b, buf, sizeof buf, &from, &from_port), 6);
    EXPECT_EQ(std::memcmp(buf, frame, 6), 0);
    // The sender's address comes back through from in the same form plat_net_loopback returns.
    EXPECT_EQ(from, plat_net_loopback());

    // A datagram longer than the buffer reports more than the buffer holds.
    uint8_t big[64] = {};
    ASSERT_EQ(plat_net_sendto(a, big, sizeof big, plat_net_loopback(), port), 0);
    ASSERT_EQ(plat_net_wait(b, 2000, false), 1);
    // A 64-byte datagram meets an 8-byte buffer; the test only requires a return above 8, so a
    // caller can tell the datagram was cut.
    EXPECT_GT(plat_net_recvfrom(b, buf, sizeof buf, &from, &from_port), static_cast<long>(sizeof buf));

    // A datagram to a port nobody listens on does not fail the next receive.
    plat_net_close(b);
    // b was just closed, so this datagram goes to a port with no listener; the 50 ms sleep gives
    // loopback time to report that back.
    ASSERT_EQ(plat_net_sendto(a, frame, sizeof frame, plat_net_loopback(), port), 0);
    plat_sleep(50);
    uint16_t a_port = 0;
    // The same probe over 40100..40199, swapping a for a socket on a known port so that c can
    // address it.
    for (uint16_t p = 40100; p < 40200 && !a_port; ++p) {
        int c = plat_net_udp();
        if (plat_net_bind(c, plat_net_loopback(), p) == 0) {
            plat_net_close(a);
            a = c;
            a_port = p;
        } else {
            plat_net_close(c);
        }
    }
    ASSERT_NE(a_port, 0);
    // c stays unbound; it only sends.
    int c = plat_net_udp();
    ASSERT_EQ(plat_net_sendto(a, frame, sizeof frame, plat_net_loopback(), port), 0); // again from the bound one
    plat_sleep(50);
    ASSERT_EQ(plat_net_sendto(c, frame, sizeof frame, plat_net_loopback(), a_port), 0);
    ASSERT_EQ(plat_net_wait(a, 2000, false), 1);
    // Windows can report a UDP send to a dead port as a connection reset on that socket's next
    // receive; a sent to the dead port, and its receive must still return c's 6 bytes.
    EXPECT_EQ(plat_net_recvfrom(a, buf, sizeof buf, &from, &from_port), 6);
    plat_net_close(c);
    plat_net_close(a);
}

TEST(Win32Adapters, ListHoldsRealAddressesAndCanBeReplaced)
{
    plat_adapter_t list[16];
    // A machine may have no adapters, so 0 passes; each entry needs a non-zero address and a
    // description terminated inside its array.
    int n = plat_adapter_list(list, 16);
    ASSERT_GE(n, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_NE(list[i].addr, 0u);
        EXPECT_LT(std::strlen(list[i].description), sizeof list[i].description);
    }
    // The replacement source writes at most max entries and returns how many; plat_adapter_list
    // then returns that count.
    plat_adapter_set_source([](plat_adapter_t *out, int max) {
        if (max < 1) return 0;
        out[0] = {plat_net_addr(0x0A000005), plat_net_addr(0xFFFFFF00), "VMware Virtual Ethernet Adapter"};
        return 1;
    });
    EXPECT_EQ(plat_adapter_list(list, 16), 1);
    EXPECT_STREQ(list[0].description, "VMware Virtual Ethernet Adapter");
    // nullptr puts the default source back; asking for zero entries then yields 0.
    plat_adapter_set_source(nullptr);
    EXPECT_EQ(plat_adapter_list(list, 0), 0);
}

TEST(Win32Scene, ScramblingTwiceGivesTheTextBack)
{
    uint8_t data[300];
    // Repeats 'a'..'z' so the input is known text.
    for (size_t i = 0; i < sizeof data; ++i) data[i] = static_cast<uint8_t>('a' + i % 26);
    uint8_t copy[300];
    std::memcpy(copy, data, sizeof data);
    plat_scene_scramble(data, sizeof data);
    EXPECT_NE(std::memcmp(data, copy, sizeof data), 0);
    // The table starts again every 128 bytes.
    for (size_t i = 0; i < 44; ++i) EXPECT_EQ(data[256 + i] ^ copy[256 + i], data[i] ^ copy[i]) << i;
    plat_scene_scramble(data, sizeof data);
    // A second pass undoes the first, so scrambling is its own inverse.
    EXPECT_EQ(std::memcmp(data, copy, sizeof data), 0);
}

} // namespace
