// The serial port over a pseudo-terminal pair: the test holds the master end,
// the port opens the slave through the settings file's port map.
#include "plat.h"
#include "plat_tempdir.h"
#include "plat_tty.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

// Collects the bytes the port delivered, in arrival order, and the longest single delivery. on_rx
// writes under m, and received() reads under the same lock while the port is open.
struct rx_log {
    std::mutex m;
    std::vector<uint8_t> bytes;
    size_t largest_chunk = 0;
};
// The receive callback gets only the port, so it reaches the fixture's log through this global.
// SetUp sets it.
rx_log *active_log;

void on_rx(plat_serial_t *, const uint8_t *data, size_t len)
{
    std::lock_guard lock(active_log->m);
    active_log->bytes.insert(active_log->bytes.end(), data, data + len);
    // Tracks the chunk limit that ReceivesEveryByteInOrderInChunksOfAtMost256 checks.
    active_log->largest_chunk = std::max(active_log->largest_chunk, len);
}

struct SerialTest : ::testing::Test {
    plat_tempdir dir;
    // Set to -1 once a test closes the master itself, so TearDown does not close it a second time.
    int master = -1;
    int slave = -1;
    char slave_name[128] = {};
    rx_log log;

    void SetUp() override
    {
        // The settings path must be set before COM7 is mapped, so that the mapping goes into this
        // test's own file.
        plat_ini_set_path(dir.file("nativecfg.ini").c_str());
        ASSERT_EQ(openpty(&master, &slave, slave_name, nullptr, nullptr), 0);
        // Maps COM7 to the pseudo-terminal's slave, so plat_serial_open("COM7") opens the end the
        // test does not hold.
        ASSERT_EQ(plat_ini_set_in("serial", "COM7", slave_name), 0);
        active_log = &log;
    }
    void TearDown() override
    {
        if (master >= 0) close(master);
        close(slave);
        plat_ini_set_path(nullptr);
    }
    size_t received()
    {
        std::lock_guard lock(log.m);
        return log.bytes.size();
    }
    bool wait_for(auto cond)
    {
        // Polls every 10 ms for about five seconds, then checks once more.
        for (int i = 0; i < 500 && !cond(); ++i) plat_sleep(10);
        return cond();
    }
};

TEST(SerialNames, OnlyComNamesMapToDevices)
{
    plat_tempdir dir;
    plat_ini_set_path(dir.file("nativecfg.ini").c_str());
    const struct {
        const char *name;
        const char *path; // null: refused
    } cases[] = {
        {"COM1", "/dev/ttyS0"}, {"COM8", "/dev/ttyS7"}, {"COM255", "/dev/ttyS254"}, {"COM", nullptr},  {"COM0", nullptr},
        {"COM256", nullptr},    {"COM01", nullptr},     {"COM1x", nullptr},         {"com1", nullptr}, {"/dev/ttyS0", nullptr},
        {"", nullptr},          {"COM-1", nullptr},
    };
    for (const auto &c : cases) {
        char buf[64];
        int r = plat_serial_device_path(c.name, buf, sizeof buf);
        if (c.path) {
            EXPECT_EQ(r, 0) << c.name;
            EXPECT_STREQ(buf, c.path) << c.name;
        } else {
            EXPECT_EQ(r, -1) << c.name;
            EXPECT_EQ(plat_serial_open(c.name, 128000), nullptr) << c.name;
        }
    }
    EXPECT_EQ(plat_serial_device_path(nullptr, nullptr, 0), -1);
    EXPECT_EQ(plat_serial_open(nullptr, 128000), nullptr);

    // A mapping overrides the default. The entry is written as "com8" and is still found for
    // "COM8".
    ASSERT_EQ(plat_ini_set_in("serial", "com8", "/dev/ttyUSB3"), 0);
    char buf[64];
    ASSERT_EQ(plat_serial_device_path("COM8", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "/dev/ttyUSB3");

    // A port whose device does not exist.
    ASSERT_EQ(plat_ini_set_in("serial", "COM9", dir.file("no-such-tty").c_str()), 0);
    EXPECT_EQ(plat_serial_open("COM9", 128000), nullptr);
    // A device that is not a terminal.
    plat_write_all(dir.file("plain"), "x");
    ASSERT_EQ(plat_ini_set_in("serial", "COM9", dir.file("plain").c_str()), 0);
    EXPECT_EQ(plat_serial_open("COM9", 128000), nullptr);
    plat_ini_set_path(nullptr);
}

TEST_F(SerialTest, OpensRawAtAnyBaudRate)
{
    // 128000 is not one of the classic fixed rates, yet it must be read back from the slave just
    // like 115200 and 19200.
    for (uint32_t baud : {128000u, 115200u, 19200u}) {
        plat_serial_t *port = plat_serial_open("COM7", baud);
        ASSERT_NE(port, nullptr) << baud;
        EXPECT_EQ(plat_tty_baud(slave), baud);
        plat_serial_close(port);
    }
}

TEST_F(SerialTest, SecondOpenOfTheSamePortIsRefused)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    // The port stays open, so a second open of the same name gets null.
    EXPECT_EQ(plat_serial_open("COM7", 128000), nullptr);
    plat_serial_close(port);
}

TEST_F(SerialTest, ReceivesEveryByteInOrderInChunksOfAtMost256)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    plat_serial_set_rx_callback(port, on_rx);
    // Bytes a terminal would translate (CR, NL, XON/XOFF, ^C) pass unchanged.
    std::vector<uint8_t> sent(3000);
    // i*7 runs through every byte value within each run of 256 bytes, and i/256 shifts each run.
    // So CR, NL, XON/XOFF and ^C are all sent, and the raw mode is checked for them.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_EQ(write(master, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    EXPECT_TRUE(wait_for([&] { return received() >= sent.size(); }));
    // The port is closed before the log is compared, so no callback can change it during the
    // comparison.
    plat_serial_close(port);
    EXPECT_EQ(log.bytes, sent);
    EXPECT_LE(log.largest_chunk, 256u);
    EXPECT_GT(log.largest_chunk, 0u);
}

TEST_F(SerialTest, WritesReachThePeer)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    // The frame contains '\n', '\r' and 0x11, which a terminal in its default mode would translate
    // or swallow.
    const uint8_t frame[] = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5, '\n', '\r', 0x11};
    EXPECT_NE(plat_serial_write(port, frame, sizeof frame), 0);
    uint8_t got[sizeof frame] = {};
    size_t n = 0;
    // A pseudo-terminal may deliver the frame in pieces, so reads continue until all of it has
    // arrived. Each poll gives up after 5 s.
    while (n < sizeof frame) {
        pollfd p{master, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 5000), 0);
        ssize_t r = read(master, got + n, sizeof got - n);
        ASSERT_GT(r, 0);
        n += static_cast<size_t>(r);
    }
    EXPECT_EQ(std::vector<uint8_t>(got, got + n), std::vector<uint8_t>(frame, frame + sizeof frame));
    plat_serial_close(port);
}

TEST_F(SerialTest, StalledPeerMakesTheWriteGiveUp)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    // 4 MiB, with no reader on the master: the write must return 0 rather than block.
    std::vector<uint8_t> block(4 << 20, 0x55); // far more than the line buffers; nobody reads
    EXPECT_EQ(plat_serial_write(port, block.data(), block.size()), 0);
    plat_serial_close(port);
}

TEST_F(SerialTest, VanishedDeviceEndsTheReader)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    plat_serial_set_rx_callback(port, on_rx);
    EXPECT_EQ(plat_serial_alive(port), 1);
    // Closing the master hangs up the slave. The port's reader must notice this and report itself
    // no longer alive.
    close(master); // the adapter is unplugged
    master = -1;
    EXPECT_TRUE(wait_for([&] { return plat_serial_alive(port) == 0; }));
    const uint8_t byte = 1;
    // Once the port is no longer alive, writes fail with -1.
    EXPECT_EQ(plat_serial_write(port, &byte, 1), -1);
    plat_serial_close(port);
}

TEST_F(SerialTest, NoCallbackAfterClose)
{
    plat_serial_t *port = plat_serial_open("COM7", 128000);
    ASSERT_NE(port, nullptr);
    plat_serial_set_rx_callback(port, on_rx);
    plat_serial_close(port);
    const uint8_t data[] = {1, 2, 3};
    ASSERT_EQ(write(master, data, sizeof data), 3);
    // Gives a reader that was still running time to deliver anything before the count is checked.
    plat_sleep(150);
    EXPECT_EQ(received(), 0u);
    // A null port is accepted by close and refused by write with -1.
    plat_serial_close(nullptr);
    EXPECT_EQ(plat_serial_write(nullptr, data, 3), -1);
}

} // namespace
