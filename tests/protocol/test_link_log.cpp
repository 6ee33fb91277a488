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
    log_set_sink(keep);
    for (const Case &c : cases) {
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
