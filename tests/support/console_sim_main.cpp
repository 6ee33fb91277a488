// console-sim: the console simulator as a program of its own, so that the
// interface has a console to find and link to on a machine without one.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "edition.h"
#include "pdesc.h"
#include "preset.h"

namespace {

constexpr uint16_t k_console_port = 8086;
constexpr uint8_t k_cmd_get = 6;
constexpr uint8_t k_fader_level_type = 15;
constexpr int k_pairs_per_frame = 60; // a frame holds at most 63 pairs

std::atomic<bool> stop{false};

void on_signal(int) { stop = true; }

struct options_t {
    std::string addr = "0.0.0.0";
    uint16_t port = k_console_port;
    const edition_config_t *edition = &g_edition;
    std::string name = "SIM";
    bool live = false;
};

void usage(FILE *to)
{
    std::fprintf(to,
                 "usage: console-sim [-a ADDRESS] [-p PORT] [-e EDITION] [-n NAME] [-l]\n"
                 "  -a ADDRESS  IPv4 address to serve on (default 0.0.0.0: every adapter);\n"
                 "              a single address also hears the search sent to its x.y.z.255\n"
                 "  -p PORT     UDP port (default 8086)\n"
                 "  -e EDITION  model to claim: SELVAN20E, NEXOR16E, NEXOR24E, VX32-KTR or\n"
                 "              NEXOR32 (default %s)\n"
                 "  -n NAME     device name the search shows (default SIM)\n"
                 "  -l          live: push fader moves and meter readings while linked\n",
                 ui_edition_name);
}

// 0 on success, 1 on a bad command line, 2 when help was asked for.
int parse_options(int argc, char **argv, options_t *o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") return 2;
        if (a == "-l") {
            o->live = true;
            continue;
        }
        if ((a != "-a" && a != "-p" && a != "-e" && a != "-n") || i + 1 >= argc) {
            std::fprintf(stderr, "console-sim: unknown option or missing value: %s\n", a.c_str());
            return 1;
        }
        std::string v = argv[++i];
        if (a == "-a") {
            in_addr in{};
            if (inet_pton(AF_INET, v.c_str(), &in) != 1) {
                std::fprintf(stderr, "console-sim: not an IPv4 address: %s\n", v.c_str());
                return 1;
            }
            o->addr = v;
        } else if (a == "-p") {
            char *end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || p < 1 || p > 65535) {
                std::fprintf(stderr, "console-sim: not a port: %s\n", v.c_str());
                return 1;
            }
            o->port = static_cast<uint16_t>(p);
        } else if (a == "-e") {
            int e = edition_index(v.c_str());
            if (e < 0) {
                std::fprintf(stderr, "console-sim: unknown edition: %s\n", v.c_str());
                return 1;
            }
            o->edition = &edition_records[e];
        } else {
            o->name = v;
        }
    }
    return 0;
}

bool is_meter(const edition_config_t &e, uint16_t id)
{
    for (const edition_id_range_t &r : e.meter_ids)
        if (r.first <= r.last && id >= r.first && id <= r.last) return true;
    return false;
}

// What a live console keeps changing: input fader levels and meter words.
struct live_ids_t {
    std::vector<uint16_t> faders, meters;
};

live_ids_t live_ids(const edition_config_t &e)
{
    const pdesc_numbering_t &num = e.numbering == NUMBERING_ID_32CH ? id_32ch : id_24ch;
    live_ids_t ids;
    for (uint16_t id = 0; id < e.param_count; ++id) {
        if (is_meter(e, id)) {
            ids.meters.push_back(id);
            continue;
        }
        pdesc_t d = pdesc_get_in(num, id);
        if (d.strip_type == STRIP_INPUT && d.value_type == k_fader_level_type) ids.faders.push_back(id);
    }
    return ids;
}

void push_in_frames(console_sim &sim, const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
{
    for (size_t at = 0; at < pairs.size(); at += k_pairs_per_frame) {
        size_t n = std::min<size_t>(k_pairs_per_frame, pairs.size() - at);
        sim.push_change({pairs.begin() + static_cast<long>(at), pairs.begin() + static_cast<long>(at + n)});
    }
}

// A reading byte from a slowly wandering level; 9 and below shows nothing.
uint8_t meter_reading(double t, int ch)
{
    double level = 0.5 + 0.35 * std::sin(t * (1.3 + 0.17 * ch) + ch) + 0.15 * std::sin(t * 7.1 + ch * 2.3);
    return static_cast<uint8_t>(9 + std::clamp(level, 0.0, 1.0) * 70);
}

// One live step at time t (seconds): meters every step, one fader now and
// then, as a hand moves it.
void live_step(console_sim &sim, const live_ids_t &ids, double t, int step)
{
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (size_t i = 0; i < ids.meters.size(); ++i) {
        uint16_t hi = meter_reading(t, static_cast<int>(2 * i)), lo = meter_reading(t, static_cast<int>(2 * i + 1));
        pairs.emplace_back(ids.meters[i], static_cast<uint16_t>(hi << 8 | lo));
    }
    if (!ids.faders.empty() && step % 5 == 0) {
        size_t which = static_cast<size_t>(step / 50) % ids.faders.size();
        // 0 dB is 1200; the fader rides between -60 dB and +5 dB.
        double pos = 0.5 + 0.5 * std::sin(t * 0.8);
        pairs.emplace_back(ids.faders[which], static_cast<uint16_t>(600 + pos * 650));
    }
    push_in_frames(sim, pairs);
}

} // namespace

int main(int argc, char **argv)
{
    options_t o;
    switch (parse_options(argc, argv, &o)) {
    case 1:
        usage(stderr);
        return 1;
    case 2:
        usage(stdout);
        return 0;
    default:
        break;
    }
    const edition_config_t &e = *o.edition;
    console_sim sim(e);
    sim.set_name(o.name);
    std::vector<uint16_t> image(e.param_count);
    preset_build_defaults_for(edition_index(e.model_name), image.data(), e.param_count);
    // A mix in progress: every input fader up somewhere between 0 and -55 dB.
    const live_ids_t ids = live_ids(e);
    for (size_t i = 0; i < ids.faders.size(); ++i) image[ids.faders[i]] = static_cast<uint16_t>(1200 - 50 * (i % 12));
    for (uint16_t id = 0; id < e.param_count; ++id) sim.set_value(id, image[id]);

    in_addr in{};
    inet_pton(AF_INET, o.addr.c_str(), &in);
    const uint32_t addr = ntohl(in.s_addr);
    if (!sim.start_udp(o.port, addr)) {
        std::fprintf(stderr, "console-sim: cannot serve on %s:%u: %s\n", o.addr.c_str(), o.port, std::strerror(errno));
        return 1;
    }
    // The interface searches with x.y.z.255, which a socket bound to one
    // address never hears.
    const bool single = addr != INADDR_ANY && (addr >> 24) != 127;
    if (single && !sim.listen_udp_also(addr | 0xFFu, o.port))
        std::fprintf(stderr, "console-sim: cannot hear searches on x.y.z.255: %s\n", std::strerror(errno));
    std::printf("console-sim: %s \"%s\" on %s:%u%s\n", e.model_name, o.name.c_str(), o.addr.c_str(), o.port,
                o.live ? ", live" : "");
    std::fflush(stdout);

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    const auto start = std::chrono::steady_clock::now();
    auto last_read = start - std::chrono::hours(1);
    for (int step = 0; !stop; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Only the last moments are looked at, so the log stays small.
        const auto now = std::chrono::steady_clock::now();
        for (const sim_frame_t &f : sim.frames())
            if (f.cmd() == k_cmd_get) last_read = std::max(last_read, f.at);
        sim.clear_log();
        // A console pushes only to an interface that keeps polling it.
        if (o.live && now - last_read < std::chrono::seconds(3))
            live_step(sim, ids, std::chrono::duration<double>(now - start).count(), step);
    }
    std::printf("console-sim: stopped\n");
    return 0;
}
