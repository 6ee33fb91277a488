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

// A flood is known by its words, not its numbers: lines that differ only in
// their numbers are counted, and the latest is written with the count. The
// count never claims that a line was said again when another was. A line
// said again after a quiet second is news, not a count.
TEST(Log, AFloodIsKnownByItsWordsNotItsNumbers)
{
    struct step_t {
        uint32_t after_ms;
        const char *line;
    };
    struct case_t {
        const char *what;
        std::vector<step_t> said;
        std::vector<std::string> written;
    } const cases[] = {
        {"numbers change",
         {{0, "device 5, type 3"}, {10, "device 17, type 4"}, {10, "device 250, type 3"}},
         {"device 5, type 3", "device 250, type 3 (the last of 2 more like it)"}},
        {"another number once", {{0, "save scene 3"}, {10, "save scene 4"}}, {"save scene 3", "save scene 4"}},
        {"the same, then another number",
         {{0, "save scene 3"}, {10, "save scene 3"}, {10, "save scene 4"}},
         {"save scene 3", "save scene 4 (the last of 2 more like it)"}},
        {"another number, then that again",
         {{0, "call scene 3"}, {10, "call scene 4"}, {10, "call scene 4"}},
         {"call scene 3", "call scene 4 (the last of 2 more like it)"}},
        {"the same twice, then another number",
         {{0, "song 1"}, {10, "song 1"}, {10, "song 1"}, {10, "song 2"}},
         {"song 1", "song 2 (the last of 3 more like it)"}},
        {"words change", {{0, "device 5 found"}, {10, "device 5 lost"}}, {"device 5 found", "device 5 lost"}},
        {"a number where a word was", {{0, "device 5"}, {10, "device x"}, {10, "device"}}, {"device 5", "device x", "device"}},
        {"said again after a quiet second", {{0, "gone 1"}, {1000, "gone 1"}}, {"gone 1", "gone 1"}},
        {"a flood, a quiet second, the same again",
         {{0, "gone"}, {10, "gone"}, {1500, "gone"}, {10, "gone"}},
         {"gone", "gone (repeated 1 more times)", "gone", "gone (repeated 1 more times)"}},
    };
    g_now = 5;
    log_set_clock(fake_clock);
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        log_set_sink(keep); // a run of its own: its first line is news
        g_lines.clear();
        for (const step_t &s : c.said) {
            g_now += s.after_ms;
            log_print(LOG_WARN, "%s", s.line);
        }
        log_flush_all(); // as at exit: the count held back is written at once
        std::vector<std::string> written;
        for (const std::string &l : c.written) written.push_back(std::to_string(LOG_WARN) + " " + l);
        EXPECT_EQ(g_lines, written);
    }
    log_set_sink(nullptr);
    log_set_clock(nullptr);
}
