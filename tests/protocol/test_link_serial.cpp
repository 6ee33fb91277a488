// The serial link kind over a pseudo-terminal standing in for the port.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "protocol/param_store.h"
#include "platform/plat_tempdir.h"
#include "plat.h"
#include "protocol/proto.h"

namespace {

// Stands up the serial link on a pseudo-terminal: the slave side's device name is written into a
// temporary ini under [serial] as COM8, the platform is pointed at that ini, and the link kind is
// set to serial with port COM8 before proto_init and link_open, so the port name resolves when the
// link opens. TearDown restores the UDP kind and the default ini before closing both ends.
class SerialLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        char name[128];
        ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        termios t{};
        tcgetattr(master_, &t);
        // Raw mode, so frame bytes pass without line editing or echo.
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        ASSERT_FALSE(dir_.path.empty());
        ini_ = dir_.file("link_serial.ini");
        FILE *f = fopen(ini_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fprintf(f, "[serial]\nCOM8=%s\n", name);
        fclose(f);
        plat_ini_set_path(ini_.c_str());
        link_config.link_type = LINK_KIND_SERIAL;
        snprintf(link_config.serial_port, sizeof link_config.serial_port, "COM8");
        proto_init();
        link_open();
    }
    void TearDown() override
    {
        link_close();
        link_config.link_type = LINK_KIND_UDP;
        plat_ini_set_path(nullptr);
        close(master_);
        close(slave_);
    }
    // Runs protocol passes until n bytes came out of the port (or 2 s).
    std::vector<uint8_t> read_port(size_t n)
    {
        std::vector<uint8_t> got;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < n && std::chrono::steady_clock::now() < end) {
            proto_poll();
            // Waits at most 2 ms for output, so protocol passes keep running between reads.
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 2) > 0) {
                uint8_t buf[256];
                ssize_t r = read(master_, buf, sizeof buf);
                if (r > 0) got.insert(got.end(), buf, buf + r);
            }
        }
        return got;
    }

    int master_ = -1, slave_ = -1;
    plat_tempdir dir_;
    std::string ini_;
};

} // namespace

TEST_F(SerialLinkTest, AnswersTheProbeAndEchoesConsoleChanges)
{
    ASSERT_TRUE(link_is_open());
    // The same identify-style probe the frame tests build; the answer is command 6 with four zero
    // payload bytes.
    const uint8_t probe[] = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5};
    ASSERT_EQ(write(master_, probe, sizeof probe), static_cast<ssize_t>(sizeof probe));
    EXPECT_EQ(read_port(9), (std::vector<uint8_t>{0x80, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x13}));

    // Payload is id 0x002A, value 0x1234, both high byte first; the link echoes the frame and
    // stores the value under id 42.
    auto change = sim_build(PROTO_CMD_CONSOLE_CHANGE, {0x00, 0x2A, 0x12, 0x34});
    ASSERT_EQ(write(master_, change.data(), change.size()), static_cast<ssize_t>(change.size()));
    EXPECT_EQ(read_port(change.size()), change);
    EXPECT_EQ(param_get(42), 0x1234);

    // What the engine sends goes out of the port.
    proto_send_identify();
    // The engine's identify goes out as command 0 with one zero payload byte.
    EXPECT_EQ(read_port(6), (std::vector<uint8_t>{0x80, 0x04, 0x00, 0x00, 0x25, 0x68}));
}
