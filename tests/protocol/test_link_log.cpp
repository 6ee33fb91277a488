// A link failure that nothing else shows is logged at its level: lines
// below the level set are dropped.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "protocol/link.h"

namespace {

std::vector<std::string> g_lines;

void keep(log_level_t level, const char *line) { g_lines.push_back(std::to_string(level) + " " + line); }

// A UDP socket bound to some port of 127.0.0.1, and that port.
int taken_port(uint16_t *port)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return -1;
    *port = ntohs(a.sin_port);
    return s;
}

} // namespace

TEST(LinkLog, FailedBindOfTheProbeIsLoggedAtTheLevelSet)
{
    struct Case {
        log_level_t level;
        bool logged;
    };
    const Case cases[] = {{LOG_TRACE, true}, {LOG_WARN, true}, {LOG_ERROR, false}, {LOG_NONE, false}};
    uint16_t port = 0;
    int s = taken_port(&port);
    ASSERT_GE(s, 0);
    link_probe_port = port;
    const log_level_t before = log_level();
    for (const Case &c : cases) {
        log_set_sink(keep); // each case a run of its own: its line is news
        g_lines.clear();
        log_set_level(c.level);
        EXPECT_FALSE(link_probe_local());
        if (c.logged) {
            ASSERT_EQ(g_lines.size(), 1u) << int(c.level);
            EXPECT_EQ(g_lines[0],
                      std::to_string(LOG_WARN) + " link: bind of the probe socket to port " + std::to_string(port) + " failed");
        } else {
            EXPECT_TRUE(g_lines.empty()) << int(c.level) << ": " << g_lines[0];
        }
    }
    log_set_sink(nullptr);
    log_set_level(before);
    link_probe_port = LINK_PROBE_PORT;
    close(s);
}

namespace {
uint32_t g_now;
uint32_t fake_clock() { return g_now; }
} // namespace

// A line said again and again is written once, then again with how many
// more came: before the next other line, every 10 s while it goes on, and
// once it has stopped for a second (as the supervision flushes the log).
TEST(Log, ARepeatedLineIsWrittenOnceThenCounted)
{
    g_now = 5;
    log_set_clock(fake_clock);
    log_set_sink(keep);
    g_lines.clear();
    const std::string warn = std::to_string(LOG_WARN) + " ", info = std::to_string(LOG_INFO) + " ";
    for (int i = 0; i < 5; i++) log_print(LOG_WARN, "flood %d", 1);
    log_print(LOG_INFO, "flood 1"); // another level: another line
    log_print(LOG_WARN, "other");
    EXPECT_EQ(g_lines, (std::vector<std::string>{warn + "flood 1", warn + "flood 1 (repeated 4 more times)", info + "flood 1",
                                                 warn + "other"}));

    g_lines.clear();
    for (int i = 0; i < 200; i++, g_now += 100) log_print(LOG_WARN, "flood");
    EXPECT_EQ(g_lines, (std::vector<std::string>{warn + "flood", warn + "flood (repeated 100 more times)"}));
    g_now -= 100;
    log_flush();
    g_now += 999;
    log_flush();
    EXPECT_EQ(g_lines.size(), 2u) << "still coming a second ago";
    g_now += 1;
    log_flush();
    log_flush();
    EXPECT_EQ(g_lines, (std::vector<std::string>{warn + "flood", warn + "flood (repeated 100 more times)",
                                                 warn + "flood (repeated 99 more times)"}));
    log_print(LOG_WARN, "flood");
    EXPECT_EQ(g_lines.back(), warn + "flood") << "after the count, news again";
    EXPECT_EQ(g_lines.size(), 4u);

    log_set_sink(nullptr);
    log_set_clock(nullptr);
}
