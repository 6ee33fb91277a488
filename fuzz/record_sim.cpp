// Records a real exchange with the console simulator: each request the
// interface sends, and the simulator's answer or push, one datagram a file
// named after the request. make_seeds.py runs it to seed the frame targets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"

namespace {

struct request_t {
    const char *name;
    uint8_t cmd;
    std::vector<uint8_t> payload;
};

// The requests as the engine builds them (ids and starts big-endian).
const std::vector<request_t> kRequests = {
    {"identify", 0, {0}},
    {"read_reply", 6, {0x00, 0x00, 0x00, 0x0C, 0x0B, 0xBF, 0x0C, 0x76}},
    {"set_ack", 3, {0x00, 0x0C, 0x04, 0xB0, 0x00, 0x78, 0x00, 0x07}},
    {"call_scene", 1, {3}},
    {"save_scene", 17, {2}},
    {"scene_name", 4, {3}},
    {"scene_name_set", 16, {3, 'L', 'I', 'V', 'E'}},
    {"strip_name", 46, {7}},
    {"strip_name_set", 47, {7, 'K', 'I', 'C', 'K'}},
    {"config", 57, {'D', 'E',  'V', 'N', 'A', 'M', 'E', '=', '\n', 'F', 'W', '_', 'V', 'E', 'R',
                    '=', '\n', 'S', 'C', 'E', 'N', 'E', 'K', 'E',  'Y', 'L', 'O', 'C', 'K', '='}},
    {"config_set", 58, {'C', 'M', 'D', '=', 'C', 'H', 'G', 'P', 'W', 'D', '\n', 'P', 'W', 'D', '=', '1', '2', '3', '4'}},
    {"analyser", 70, {0, 31}},
    {"block_read", 90, {1, 60, 0x00, 0x00}},
    {"block_write", 91, {1, 2, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02}},
    {"commit", 92, {1}},
    {"stored_name", 93, {1, 5}},
    {"stored_name_set", 94, {1, 5, 'V', 'O', 'X'}},
    {"string", 106, {1}},
    {"string_set", 107, {1, 'S', 'H', 'O', 'W'}},
};

bool save(const std::string &path, const uint8_t *data, size_t len)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, len, f) == len;
    return std::fclose(f) == 0 && ok;
}

// One datagram from the simulator into dir/name; false when none came.
bool record(int sock, const std::string &dir, const char *name)
{
    pollfd p = {sock, POLLIN, 0};
    if (poll(&p, 1, 1000) != 1) return false;
    uint8_t buf[1024];
    ssize_t n = recv(sock, buf, sizeof buf, 0);
    return n > 0 && save(dir + "/" + name, buf, static_cast<size_t>(n));
}

// Every datagram until the simulator falls silent, one after another into
// dir/name (a listing record comes in several frames); false when none came.
bool record_all(int sock, const std::string &dir, const char *name)
{
    std::vector<uint8_t> all;
    uint8_t buf[1024];
    pollfd p = {sock, POLLIN, 0};
    while (poll(&p, 1, all.empty() ? 1000 : 200) == 1) {
        ssize_t n = recv(sock, buf, sizeof buf, 0);
        if (n <= 0) break;
        all.insert(all.end(), buf, buf + n);
    }
    return !all.empty() && save(dir + "/" + name, all.data(), all.size());
}

// Media requests (command 114 items: value low byte first, then the tag)
// the scanner and the player page send, and the folder tree that answers.
struct media_request_t {
    const char *name;
    std::vector<uint8_t> items;
};
const std::vector<media_request_t> kMediaRequests = {
    {"media_enter_root", {0, 0, 0xD1, 0, 0, 0xD2, 2, 0, 0xD0}},    {"media_query_item", {0, 0, 0xD1, 8, 0, 0xD0}},
    {"media_enter_folder", {0, 0, 0xD1, 10, 0, 0xD2, 2, 0, 0xD0}}, {"media_enter_empty", {0, 0, 0xD1, 20, 0, 0xD2, 2, 0, 0xD0}},
    {"media_play_file", {0, 0, 0xD1, 104, 0, 0xD2, 1, 0, 0xD0}},
};

std::vector<console_sim::media_entry_t> media_disk()
{
    using e = console_sim::media_entry_t;
    return {e{"MUSIC", 10, true, {e{"intro.mp3", 101, false, {}}, e{"LIVE", 11, true, {}}}}, e{"EMPTY", 20, true, {}},
            e{"f0.wav", 103, false, {}}, e{"Café ♪.mp3", 104, false, {}}};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    console_sim sim(g_edition);
    if (!sim.start_udp()) return 1;
    for (uint16_t id = 0; id < 16; id++) sim.set_value(id, static_cast<uint16_t>(id * 100));
    sim.set_value(3007, 4);
    sim.set_config("DEVNAME", "unnamed");

    int sock = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(sim.udp_port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (sock < 0 || connect(sock, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) return 1;

    int missing = 0;
    for (const request_t &r : kRequests) {
        std::vector<uint8_t> f = sim_build(r.cmd, r.payload);
        if (send(sock, f.data(), f.size(), 0) != static_cast<ssize_t>(f.size()) || !record(sock, dir, r.name)) {
            std::fprintf(stderr, "no answer to %s\n", r.name);
            missing++;
        }
    }
    // Pushes go to the last peer heard: this socket.
    sim.push_change({{12, 1000}, {3007, 2}, {3190, 1}});
    missing += !record(sock, dir, "change");
    sim.push_panel({{1, 5}, {2, 512}, {34, 0xFFFF}});
    missing += !record(sock, dir, "panel");

    sim.set_media_disk(media_disk());
    for (const media_request_t &r : kMediaRequests) {
        std::vector<uint8_t> f = sim_build(114, r.items);
        if (send(sock, f.data(), f.size(), 0) != static_cast<ssize_t>(f.size()) || !record_all(sock, dir, r.name)) {
            std::fprintf(stderr, "no answer to %s\n", r.name);
            missing++;
        }
    }
    sim.push_media_status(sim_media_status(2, 2, 2, 12, 3, 1, 1, 0x58));
    missing += !record(sock, dir, "media_status");
    sim.push_media_status(sim_media_status(4, 6, 2, 0, 0, 0, 0, 0));
    missing += !record(sock, dir, "media_status_bluetooth");
    sim.push_media_status({0x80, 1, 2, 3, 0, 0, 0, 42, 0, 0, 0x0E, 0x10});
    missing += !record(sock, dir, "media_progress");
    close(sock);
    return missing ? 1 : 0;
}
