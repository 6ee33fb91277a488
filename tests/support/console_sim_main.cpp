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
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "console_sim.h"
#include "protocol/edition.h"
#include "protocol/pdesc.h"
#include "protocol/preset.h"
#include "protocol/strip_tables.h"

namespace {

constexpr uint16_t k_console_port = 8086;
constexpr uint8_t k_cmd_get = 6;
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
                 g_edition.model_name);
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

const strip_family_t &family_of(const edition_config_t &e)
{
    return edition_is_32ch(e) ? strip_tables::family_32 : strip_tables::family_24;
}

const pdesc_numbering_t &numbering_of(const edition_config_t &e) { return edition_is_32ch(e) ? id_32ch : id_24ch; }

// One meter reading the console sends: the byte at half of word id, and
// the programme that drives it.
struct reading_t {
    uint16_t id;
    int half;   // 0 low byte, 1 high byte
    int source; // programme; -1 silent
    double offset_db;
};

// What a live console keeps changing: input fader levels and meter words.
struct live_ids_t {
    std::vector<uint16_t> faders, meters;
    std::vector<reading_t> readings;
};

uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Where each strip's readings sit (the meter words of the numbering) and
// what plays on it: most inputs carry a source of their own (an input's
// three readings share it), about one in five is silent; effect returns
// and outputs carry mixes, main left and right the same one.
std::vector<reading_t> meter_readings(const edition_config_t &e)
{
    const strip_family_t &f = family_of(e);
    std::vector<reading_t> r;
    for (int i = 0; i < f.inputs; ++i) {
        const bool silent = mix(static_cast<uint32_t>(i) + 7) % 5 == 0;
        const int source = silent ? -1 : i;
        const uint16_t bases[3] = {f.meter_input, f.meter_input2, f.meter_input3};
        for (int b = 0; b < 3; ++b)
            r.push_back({static_cast<uint16_t>(bases[b] + i / 2), i % 2, source, b == 0 ? 0.0 : -2.0 * b});
    }
    for (int x = 0; x < f.fx; ++x) r.push_back({static_cast<uint16_t>(f.meter_fx + x), 0, 100 + x, -6.0});
    for (int o = 0; o < f.outputs; ++o) {
        const bool main = o == f.main_left || o == f.main_right;
        r.push_back({static_cast<uint16_t>(f.meter_output + o / 2), o % 2, main ? 200 : 200 + o, main ? 4.0 : 0.0});
    }
    return r;
}

live_ids_t live_ids(const edition_config_t &e)
{
    const pdesc_numbering_t &num = numbering_of(e);
    live_ids_t ids;
    for (uint16_t id = 0; id < e.param_count; ++id) {
        if (is_meter(e, id)) {
            ids.meters.push_back(id);
            continue;
        }
        pdesc_t d = pdesc_get_in(num, id);
        if (d.strip_type == STRIP_INPUT && d.value_type == VALUE_TYPE_FADER_LEVEL) ids.faders.push_back(id);
    }
    for (const reading_t &r : meter_readings(e))
        if (is_meter(e, r.id)) ids.readings.push_back(r);
    return ids;
}

void push_in_frames(console_sim &sim, const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
{
    for (size_t at = 0; at < pairs.size(); at += k_pairs_per_frame) {
        size_t n = std::min<size_t>(k_pairs_per_frame, pairs.size() - at);
        sim.push_change({pairs.begin() + static_cast<long>(at), pairs.begin() + static_cast<long>(at + n)});
    }
}

// The level of a programme at time t (seconds), in dB, the way music and
// speech move a meter: a body mostly between -30 and -3 dB that swells and
// falls back over a few seconds, syllables and beats on top, now and then a
// peak near 0 dB or above, and rests where the source pauses.
double programme_db(int source, double t)
{
    const uint32_t h = mix(static_cast<uint32_t>(source) * 2654435761u);
    const double u1 = (h & 0xFF) / 255.0, u2 = (h >> 8 & 0xFF) / 255.0, u3 = (h >> 16 & 0xFF) / 255.0;
    const bool mixbus = source >= 100;
    double db = (mixbus ? -11.0 : -14.0) + 6.0 * u1;
    db += 5.0 * std::sin(t * (0.3 + 0.4 * u2) + 6.3 * u3);                        // phrases
    db += 4.0 * std::sin(t * (5.0 + 3.0 * u3) + 2.0 * u1) * (mixbus ? 0.5 : 1.0); // syllables, beats
    db += 2.0 * std::sin(t * (11.0 + 5.0 * u2));
    // A peak: a short burst once every few seconds.
    const double beat = std::fmod(t * (0.4 + 0.3 * u3) + u1, 1.0);
    if (beat < 0.04) db += 14.0 * (1.0 - beat / 0.04);
    // A rest: a singer or player who pauses between phrases.
    if (!mixbus && std::sin(t * (0.15 + 0.2 * u2) + 9.0 * u1) < -0.75) db -= 50.0;
    return std::min(db, 6.0);
}

// The signed dB byte the console sends; below -60 dB the meter reads
// nothing.
uint8_t meter_byte(const reading_t &r, double t)
{
    if (r.source < 0) return 0x80;
    const double db = programme_db(r.source, t) + r.offset_db;
    if (db < -60.0) return 0x80;
    return static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::min(db, 14.0))));
}

// One live step at time t (seconds): meters every step, one fader now and
// then, as a hand moves it.
void live_step(console_sim &sim, const live_ids_t &ids, double t, int step)
{
    std::map<uint16_t, uint16_t> words;
    for (uint16_t id : ids.meters) words[id] = 0x8080;
    for (const reading_t &r : ids.readings) {
        uint16_t &w = words[r.id];
        const int shift = 8 * r.half;
        w = static_cast<uint16_t>((w & ~(0xFF << shift)) | meter_byte(r, t) << shift);
    }
    std::vector<std::pair<uint16_t, uint16_t>> pairs(words.begin(), words.end());
    if (!ids.faders.empty() && step % 5 == 0) {
        size_t which = static_cast<size_t>(step / 50) % ids.faders.size();
        // 0 dB is 1200; the fader rides between -60 dB and +5 dB.
        double pos = 0.5 + 0.5 * std::sin(t * 0.8);
        pairs.emplace_back(ids.faders[which], static_cast<uint16_t>(600 + pos * 650));
    }
    push_in_frames(sim, pairs);
}

// A mix in progress: every input fader up somewhere between 0 and -55 dB,
// the AUX and main masters at working levels, the main trims at 100 %.
void set_up_mix(const edition_config_t &e, const live_ids_t &ids, std::vector<uint16_t> &image)
{
    for (size_t i = 0; i < ids.faders.size(); ++i) image[ids.faders[i]] = static_cast<uint16_t>(1200 - 50 * (i % 12));
    const strip_family_t &f = family_of(e);
    const pdesc_numbering_t &num = numbering_of(e);
    for (int o = 0; o < f.outputs; ++o) {
        uint16_t id = pdesc_param_id_in(num, STRIP_OUTPUT, o, num.kind_fader);
        if (id < image.size()) image[id] = static_cast<uint16_t>((image[id] & LEVEL_FLAGS_MASK) | (1200 - 30 * (o % 4)));
    }
    for (uint16_t id : {num.main_left_fader_id, num.main_right_fader_id})
        if (id < image.size()) image[id] = static_cast<uint16_t>((image[id] & LEVEL_FLAGS_MASK) | 1150);
    if (num.trim_main_id < image.size()) image[num.trim_main_id] = 100 << 8 | 100;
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
    const live_ids_t ids = live_ids(e);
    set_up_mix(e, ids, image);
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
