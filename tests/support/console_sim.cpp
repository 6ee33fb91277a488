/*
 * Runs a loopback console simulator on one service thread, started by the first of start_udp or
 * start_tcp. The thread polls the UDP socket, the optional extra UDP socket, the TCP listener and
 * the one accepted client. It joins incoming bytes per transport into frames, logs each one and
 * passes it to handle, which answers by command number from the parameter image, the config map
 * and the scene store. Test threads read and change that state through accessors while the thread
 * runs, so mu_ guards it along with the peer fields, and send_bytes must be called with mu_ held.
 * A separate event counter under event_mu_ wakes wait_until whenever a frame is received or sent.
 * Replies go to the last peer heard: the TCP client after an accept, or the last UDP sender after
 * any datagram.
 */
#include "console_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "protocol/crc16.h"
#include "protocol/edition.h"
#include "protocol/kv_reader.h"
#include "plat_net.h"

namespace {

// Big-endian: 0x1234 becomes 0x12 then 0x34.
void put16(std::vector<uint8_t> &v, uint16_t w)
{
    v.push_back(static_cast<uint8_t>(w >> 8));
    v.push_back(static_cast<uint8_t>(w));
}

uint16_t get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// addr_net must already be in network order; only the port is converted here.
sockaddr_in sockaddr_of(uint32_t addr_net, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr_net;
    a.sin_port = htons(port);
    return a;
}

// A pass may echo a whole ring of console changes, one datagram each, before
// its next request: room for them all where the system grants it (root
// only). UI_SIM_RCVBUF=BYTES asks for that much instead, 0 for the system's
// default, as a user who is not root may have it: tests must pass so too.
void size_rcvbuf(int s)
{
    // An override of 0 or an unparsable value sets nothing, leaving the system default and
    // skipping the large request too.
    if (const char *asked = std::getenv("UI_SIM_RCVBUF")) {
        int bytes = std::atoi(asked);
        if (bytes > 0) setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        return;
    }
    // SO_RCVBUFFORCE can exceed the system's maximum only with CAP_NET_ADMIN; otherwise SO_RCVBUF
    // asks for the same size and the kernel caps it.
    int bytes = 16 << 20;
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

// Gives the port actually bound, which is how callers learn the free port picked when they asked
// for port 0.
uint16_t bound_port(int s)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    return ntohs(a.sin_port);
}

// Cuts every complete frame with a good check word out of buf; bytes that
// cannot start one are skipped.
template <typename F> void cut_frames(std::vector<uint8_t> &buf, F on_frame)
{
    // A frame is 0x80, a length byte l counting itself, the 0x80 and the command and payload, then
    // the CRC of those l bytes high byte first: a 4-byte payload gives l = 7, a 9-byte frame, with
    // the CRC in bytes 7 and 8.
    size_t p = 0;
    while (p < buf.size()) {
        if (buf[p] != 0x80) {
            p++;
            continue;
        }
        // Too few bytes yet: the partial frame is kept for the next read.
        if (buf.size() - p < 2) break;
        size_t l = buf[p + 1];
        // A length under 3 cannot hold even the header, so this 0x80 is not a frame start.
        if (l < 3) {
            p++;
            continue;
        }
        if (buf.size() - p < l + 2) break;
        // On a bad CRC the scan moves on by one byte, because the real start may be a 0x80 inside
        // what looked like this frame.
        if (crc16_modbus(&buf[p], l) == get16(&buf[p + l])) {
            on_frame(&buf[p], static_cast<int>(l + 2));
            p += l + 2;
        } else {
            p++;
        }
    }
    // Drops everything consumed or skipped; the possible start of a frame at p and after stays for
    // the next call.
    buf.erase(buf.begin(), buf.begin() + static_cast<long>(p));
}

} // namespace

std::vector<uint16_t> sim_frame_t::words() const
{
    std::vector<uint16_t> w;
    // Payload words run from byte 3 to the length byte: with l = 7, i takes 3 and 5 for two words,
    // and an odd last byte is left out.
    for (size_t i = 3; i + 1 < bytes[1]; i += 2) w.push_back(get16(&bytes[i]));
    return w;
}

uint32_t sim_loopback(uint32_t host_order_addr) { return htonl(host_order_addr); }

std::vector<uint8_t> sim_build(uint8_t cmd, const std::vector<uint8_t> &payload)
{
    // Reserved first: growing from the three header bytes trips GCC 12's
    // -Warray-bounds at -O2.
    std::vector<uint8_t> f;
    f.reserve(payload.size() + 5);
    f.push_back(0x80);
    // The length byte holds payload plus 3, so payloads must stay within 252 bytes.
    f.push_back(static_cast<uint8_t>(payload.size() + 3));
    f.push_back(cmd);
    f.insert(f.end(), payload.begin(), payload.end());
    // The CRC covers start byte, length, command and payload, and is appended high byte first, the
    // order cut_frames checks.
    put16(f, crc16_modbus(f.data(), f.size()));
    return f;
}

std::vector<uint8_t> sim_pairs(const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
{
    std::vector<uint8_t> p;
    for (auto [id, v] : pairs) {
        put16(p, id);
        put16(p, v);
    }
    return p;
}

// The image has one zero word for each of the edition's parameters; ids past it are ignored by
// set_value and read as 0.
console_sim::console_sim(const edition_config_t &edition)
    : edition_(edition), image_(edition.param_count, 0), code_(static_cast<uint16_t>(parse_uint(edition.device_code_text))),
      type_(static_cast<uint8_t>(parse_uint(edition.device_type_text)))
{
    config_["DEVNAME"] = "FOH";
    config_["FW_VER"] = "1.0.0";
    config_["FW_BUILD"] = "20260101";
    config_["LAYER"] = "0";
    config_["SCENEKEYLOCK"] = "OFF";
}

console_sim::~console_sim()
{
    // Clearing running_ ends the loop within one 5 ms poll; sockets are closed only after the
    // join, so the thread never polls a closed descriptor.
    running_ = false;
    if (thread_.joinable()) thread_.join();
    for (int s : {udp_, listen_, client_, udp_extra_})
        if (s >= 0) close(s);
}

bool console_sim::start_udp(uint16_t port, uint32_t addr)
{
    udp_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = sockaddr_of(htonl(addr), port);
    if (udp_ < 0 || bind(udp_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return false;
    size_rcvbuf(udp_);
    udp_port_ = bound_port(udp_);
    // The exchange starts the thread only once, whichever of start_udp and start_tcp comes first.
    if (!running_.exchange(true)) thread_ = std::thread([this] { run(); });
    return true;
}

bool console_sim::listen_udp_also(uint32_t addr, uint16_t port)
{
    // Needs start_udp first, because answers leave from udp_, and allows only one extra socket.
    if (udp_ < 0 || udp_extra_ >= 0) return false;
    int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = sockaddr_of(htonl(addr), port);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        if (s >= 0) close(s);
        return false;
    }
    // Set under mu_ because run copies udp_extra_ under that lock before each poll.
    std::lock_guard<std::mutex> lock(mu_);
    udp_extra_ = s;
    return true;
}

bool console_sim::start_tcp(uint16_t port)
{
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    // Lets a fixed port be bound again right after an earlier test released it.
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = sockaddr_of(htonl(INADDR_LOOPBACK), port);
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(listen_, 4) != 0) return false;
    tcp_port_ = bound_port(listen_);
    if (!running_.exchange(true)) thread_ = std::thread([this] { run(); });
    return true;
}

void console_sim::stop_tcp_client()
{
    // The service thread may be reading the socket: it closes it itself
    // once the read ends.
    std::lock_guard<std::mutex> lock(mu_);
    // Shutdown, not close: the thread's recv then returns 0, and the thread closes the socket and
    // clears client_ itself.
    if (client_ >= 0) shutdown(client_, SHUT_RDWR);
}

uint16_t console_sim::peer_port()
{
    std::lock_guard<std::mutex> lock(mu_);
    return peer_port_;
}

void console_sim::set_value(uint16_t id, uint16_t value)
{
    std::lock_guard<std::mutex> lock(mu_);
    if (id < image_.size()) image_[id] = value;
}

uint16_t console_sim::value(uint16_t id)
{
    std::lock_guard<std::mutex> lock(mu_);
    return id < image_.size() ? image_[id] : 0;
}

std::vector<uint16_t> console_sim::image()
{
    std::lock_guard<std::mutex> lock(mu_);
    return image_;
}

void console_sim::set_scene(uint8_t area, const sim_scene_t &scene)
{
    std::lock_guard<std::mutex> lock(mu_);
    scenes_[area] = scene;
}

sim_scene_t console_sim::scene(uint8_t area)
{
    std::lock_guard<std::mutex> lock(mu_);
    auto it = scenes_.find(area);
    // An unknown area returns an empty scene without adding one to the map.
    return it == scenes_.end() ? sim_scene_t{} : it->second;
}

void console_sim::set_config(const std::string &key, const std::string &value)
{
    std::lock_guard<std::mutex> lock(mu_);
    config_[key] = value;
}

void console_sim::set_name(const std::string &name)
{
    std::lock_guard<std::mutex> lock(mu_);
    // Truncated to 64 bytes.
    name_ = name.substr(0, 64); // one frame holds it
}

void console_sim::claim_model(uint16_t code, uint8_t type)
{
    std::lock_guard<std::mutex> lock(mu_);
    code_ = code;
    type_ = type;
}

void console_sim::push_change(const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
{
    // The image is updated before the push goes out, so a read answered after it already sees the
    // new values.
    for (auto [id, v] : pairs) set_value(id, v);
    send_raw(sim_build(37, sim_pairs(pairs)));
}

void console_sim::push_panel(const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
{
    send_raw(sim_build(96, sim_pairs(pairs)));
}

void console_sim::send_raw(const std::vector<uint8_t> &bytes)
{
    std::lock_guard<std::mutex> lock(mu_);
    // send_bytes relies on the caller holding mu_.
    send_bytes(bytes.data(), bytes.size());
}

std::vector<sim_frame_t> console_sim::frames()
{
    std::lock_guard<std::mutex> lock(mu_);
    return log_;
}

std::vector<sim_frame_t> console_sim::frames_of(uint8_t cmd)
{
    std::vector<sim_frame_t> out;
    // frames() copies the log once under the lock; the filtering runs on that copy.
    for (auto &f : frames())
        if (f.cmd() == cmd) out.push_back(f);
    return out;
}

void console_sim::clear_log()
{
    std::lock_guard<std::mutex> lock(mu_);
    log_.clear();
}

// Also called from send_bytes with mu_ held, so event_mu_ is only ever taken inside mu_ or alone,
// never the other way round.
void console_sim::note_event()
{
    {
        std::lock_guard<std::mutex> lock(event_mu_);
        events_++;
    }
    event_cv_.notify_all();
}

bool console_sim::wait_until(const std::function<bool()> &pred, int timeout_ms)
{
    // The count is read before pred runs, so an event between pred and the wait ends the wait at
    // once instead of being missed.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(event_mu_);
            seen = events_;
        }
        if (pred()) return true;
        // pred may also hang on the interface's state: look again soon.
        std::unique_lock<std::mutex> lock(event_mu_);
        event_cv_.wait_for(lock, std::chrono::milliseconds(2), [&] { return events_ != seen; });
    }
    // One last check at the deadline, so a condition met during the final wait still counts.
    return pred();
}

bool console_sim::idle()
{
    std::lock_guard<std::mutex> lock(mu_);
    // busy_ covers the frame the thread is working on; a zero-timeout poll then covers bytes not
    // yet read.
    if (busy_) return false;
    pollfd fds[4];
    nfds_t n = 0;
    for (int s : {udp_, udp_extra_, listen_, client_})
        if (s >= 0) fds[n++] = {s, POLLIN, 0};
    return poll(fds, n, 0) == 0;
}

uint64_t console_sim::datagrams_to(uint16_t port)
{
    std::lock_guard<std::mutex> lock(mu_);
    auto it = datagrams_to_.find(port);
    return it == datagrams_to_.end() ? 0 : it->second;
}

uint32_t console_sim::rx_drops() { return plat_net_rx_drops(udp_); }

void console_sim::run()
{
    uint8_t buf[4096];
    while (running_) {
        pollfd fds[4];
        int n = 0;
        int client, extra;
        {
            // Copies the sockets other threads may replace, and clears busy_ just before waiting,
            // so idle() sees true only between frames.
            std::lock_guard<std::mutex> lock(mu_);
            client = client_;
            extra = udp_extra_;
            busy_ = false;
        }
        for (int s : {udp_, extra, listen_, client})
            if (s >= 0) fds[n++] = {s, POLLIN, 0};
        // The short timeout keeps running_ checked often enough for the destructor's join.
        if (poll(fds, n, 5) <= 0) continue;
        {
            std::lock_guard<std::mutex> lock(mu_);
            busy_ = true;
        }
        for (int i = 0; i < n; i++) {
            // Hang-up and error count too, so a closed client reaches the recv below and gets
            // cleared.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int s = fds[i].fd;
            if (s == udp_ || s == extra) {
                sockaddr_in from{};
                socklen_t flen = sizeof from;
                ssize_t got = recvfrom(s, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &flen);
                if (got <= 0) continue;
                {
                    std::lock_guard<std::mutex> lock(mu_);
                    // A datagram on either UDP socket makes its sender the reply target and moves
                    // replies from TCP back to UDP.
                    peer_addr_ = from.sin_addr.s_addr;
                    peer_port_ = ntohs(from.sin_port);
                    peer_tcp_ = false;
                }
                on_bytes(0, buf, static_cast<size_t>(got));
            } else if (s == listen_) {
                int c = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) continue;
                std::lock_guard<std::mutex> lock(mu_);
                // A new connection replaces the old one, which is closed.
                if (client_ >= 0) close(client_);
                client_ = c;
                accepts_++;
                peer_tcp_ = true;
                // Bytes left over from the old connection must not join the new one's frames.
                rx_tcp_.clear();
            } else {
                ssize_t got = recv(s, buf, sizeof buf, 0);
                if (got <= 0) {
                    std::lock_guard<std::mutex> lock(mu_);
                    // Closes only if this is still the current client, since an accept may already
                    // have replaced it.
                    if (client_ == s) {
                        close(client_);
                        client_ = -1;
                    }
                    continue;
                }
                on_bytes(1, buf, static_cast<size_t>(got));
            }
        }
    }
}

void console_sim::on_bytes(int from_tcp, const uint8_t *data, size_t len)
{
    // Separate buffers keep a partial frame from one transport apart from the other's bytes; only
    // this thread touches them, so they need no lock.
    std::vector<uint8_t> &rx = from_tcp ? rx_tcp_ : rx_udp_;
    rx.insert(rx.end(), data, data + len);
    std::vector<std::vector<uint8_t>> got;
    // Frames are cut out first and handled afterwards, so replies never run while the buffer is
    // being cut.
    cut_frames(rx, [&](const uint8_t *f, int l) { got.emplace_back(f, f + l); });
    for (auto &f : got) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Logged and counted before the silent and drop checks, so ignored frames still show
            // in the log and counts.
            log_.push_back({f, std::chrono::steady_clock::now()});
        }
        received_++;
        note_event();
        if (silent) continue;
        if (drop_next_frames > 0) {
            drop_next_frames--;
            continue;
        }
        // The sleep runs on the service thread, so it also delays every frame queued behind this
        // one.
        if (reply_delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply_delay_ms.load()));
        handle(f.data(), static_cast<int>(f.size()));
    }
}

void console_sim::handle(const uint8_t *f, int len)
{
    // The payload length comes from the length byte minus the three header bytes; len is not used.
    const uint8_t cmd = f[2];
    const uint8_t *p = f + 3;
    const int plen = f[1] - 3;
    std::vector<uint8_t> out;
    switch (cmd) {
    // Identify answer: 0, the model code high byte first, the type, 1, then the device name bytes.
    case 0: {
        std::lock_guard<std::mutex> lock(mu_);
        out = {0};
        put16(out, code_);
        out.push_back(type_);
        out.push_back(1);
        out.insert(out.end(), name_.begin(), name_.end());
        break;
    }
    case 6:
        if (!answer_reads) return;
        // Ids come two bytes each; unknown ids are left out of the answer, and value() takes mu_
        // itself, so no lock is held here.
        for (int i = 0; i + 1 < plen; i += 2) {
            uint16_t id = get16(p + i);
            if (id >= edition_.param_count) continue;
            put16(out, id);
            put16(out, value(id));
        }
        break;
    case 114:
        handle_media(p, plen);
        return;
    case 3:
    case 99:
        // Each 4-byte id and value group is echoed; 3 writes the image, 99 records panel words.
        // The factory-reset id is stored nowhere and only marks a reset answer due after the
        // acknowledgement.
        for (int i = 0; i + 3 < plen; i += 4) {
            if (cmd == 3 && get16(p + i) == edition_.factory_reset_id) {
                if (answer_reset) reset_pending = true; // a command, not a value
            } else if (cmd == 3) {
                set_value(get16(p + i), get16(p + i + 2));
            }
            if (cmd == 99) {
                std::lock_guard<std::mutex> lock(mu_);
                panel_words_[get16(p + i)] = get16(p + i + 2);
            }
            out.insert(out.end(), p + i, p + i + 4);
        }
        // With acknowledgements off, the values are still applied and only the answer is left out.
        if (!ack_sets) return;
        break;
    case 1:
    case 17:
    case 16:
    case 47:
    case 92:
    case 107:
        // Every scene command is answered with its scene number; 92 counts a commit and 107 keeps
        // the rest of the payload as the scene's name.
        if (!answer_scenes || plen < 1) return;
        out = {p[0]};
        if (cmd == 92 || cmd == 107) {
            std::lock_guard<std::mutex> lock(mu_);
            sim_scene_t &sc = scenes_[p[0]];
            if (cmd == 92) {
                sc.commits++;
            } else {
                sc.name.assign(reinterpret_cast<const char *>(p + 1), static_cast<size_t>(plen - 1));
                sc.named = true;
            }
        }
        break;
    case 4:
    case 46: {
        if (plen < 1) return;
        out = {p[0]};
        // Names are made from the number: command 4 for area 2 answers "SIMSCENE2".
        std::string name = (cmd == 4 ? "SIMSCENE" : "SIMSTRIP") + std::to_string(p[0]);
        out.insert(out.end(), name.begin(), name.end());
        break;
    }
    case 57: {
        // Each "KEY=..." line is answered with the stored value or nothing: "DEVNAME=\n" gives
        // "DEVNAME=FOH\n"; lines without '=' are skipped.
        std::string q(reinterpret_cast<const char *>(p), plen), line, answer;
        std::istringstream in(q);
        std::lock_guard<std::mutex> lock(mu_);
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq);
            answer += key + "=" + (config_.count(key) ? config_[key] : "") + "\n";
        }
        out.assign(answer.begin(), answer.end());
        break;
    }
    case 58: {
        std::string q(reinterpret_cast<const char *>(p), plen), line, answer, cmdname;
        std::map<std::string, std::string> got;
        std::istringstream in(q);
        std::lock_guard<std::mutex> lock(mu_);
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string key = line.substr(0, eq), val = line.substr(eq + 1);
            got[key] = val;
            if (key == "CMD") cmdname = val;
            // Every other key is stored and echoed line by line.
            if (key == "CMD" || key == "PWD" || key == "NEWPWD" || key == "LOCK") continue; // passwords are not echoed
            config_[key] = val;
            answer += line + "\n";
        }
        // The values sent with the lock command are already stored before it goes unanswered.
        if (cmdname == "FORCELOCK" && ignore_forcelock) return;
        bool ok = true;
        if (cmdname == "CHGPWD") {
            ok = got["PWD"] == password_;
            if (ok) password_ = got["NEWPWD"];
        } else if (cmdname == "CHGLOCK" || cmdname == "FORCELOCK") {
            ok = cmdname == "FORCELOCK" || got["PWD"] == password_;
            // The panel-lock word becomes 1 for "ON" and 0 for anything else.
            if (ok && edition_.panel_lock_id < image_.size()) image_[edition_.panel_lock_id] = got["LOCK"] == "ON";
        }
        // With password "a", "CMD=CHGPWD\nPWD=a\nNEWPWD=b\n" echoes no lines and answers
        // "CMD=CHGPWD\nRESULT=OK\n".
        if (!cmdname.empty()) answer = "CMD=" + cmdname + "\n" + answer + (ok ? "RESULT=OK\n" : "RESULT=FAIL\n");
        out.assign(answer.begin(), answer.end());
        break;
    }
    case 70:
        // Fixed answer: 0, 31, then the bytes 0 to 30.
        out = {0, 31};
        for (int i = 0; i < 31; i++) out.push_back(static_cast<uint8_t>(i));
        break;
    case 90: {
        // The payload gives scene, count and the first id high byte first; the echoed 4 bytes are
        // followed by count words, from the scene's stored words once written, else from the live
        // image, and 0 past the end.
        if (plen < 4 || !answer_transfers) return;
        out.assign(p, p + 4);
        uint16_t start = get16(p + 2);
        std::lock_guard<std::mutex> lock(mu_);
        auto it = scenes_.find(p[0]);
        const std::vector<uint16_t> &from = it != scenes_.end() && !it->second.words.empty() ? it->second.words : image_;
        for (int i = 0; i < p[1]; i++) {
            size_t id = static_cast<size_t>(start + i);
            put16(out, id < from.size() ? from[id] : 0);
        }
        break;
    }
    case 91: {
        if (plen < 4 || !answer_transfers) return;
        out.assign(p, p + 4);
        uint16_t start = get16(p + 2);
        std::lock_guard<std::mutex> lock(mu_);
        sim_scene_t &sc = scenes_[p[0]];
        // A first write makes the scene a zeroed copy of the image's size; the loop stops at the
        // count or at the payload's end, whichever comes first.
        if (sc.words.empty()) sc.words.assign(edition_.param_count, 0);
        for (int i = 0; i < p[1] && 4 + 2 * i + 1 < plen; i++) {
            size_t id = static_cast<size_t>(start + i);
            if (id < sc.words.size()) sc.words[id] = get16(p + 4 + 2 * i);
        }
        break;
    }
    case 93:
    case 94: {
        // 94 stores a string under scene and index; 93 reads it back, or "LINE" when none was
        // stored.
        if (plen < 2 || !answer_transfers) return;
        out.assign(p, p + 2);
        std::lock_guard<std::mutex> lock(mu_);
        if (cmd == 94) {
            scenes_[p[0]].lines[p[1]] = std::string(reinterpret_cast<const char *>(p + 2), static_cast<size_t>(plen - 2));
            break;
        }
        auto it = scenes_.find(p[0]);
        std::string line = "LINE";
        if (it != scenes_.end() && it->second.lines.count(p[1])) line = it->second.lines[p[1]];
        out.insert(out.end(), line.begin(), line.end());
        break;
    }
    case 106: {
        if (plen < 1 || !answer_transfers) return;
        out = {p[0]};
        std::lock_guard<std::mutex> lock(mu_);
        auto it = scenes_.find(p[0]);
        // A scene that was never named answers "NAME".
        std::string name = it != scenes_.end() && it->second.named ? it->second.name : "NAME";
        out.insert(out.end(), name.begin(), name.end());
        break;
    }
    default:
        return; // echoes of 37 and 96 and anything else are only logged
    }
    // Held answers keep their order and go out with release_config_answers; the texts have already
    // taken effect.
    if ((cmd == 57 || cmd == 58) && hold_config_answers) {
        std::lock_guard<std::mutex> lock(mu_);
        held_.push_back(sim_build(cmd, out));
        return;
    }
    reply(cmd, out);
    // The reset answer follows the set's acknowledgement as a separate command-58 frame; the
    // exchange clears the flag so it goes out once.
    if (reset_pending.exchange(false)) {
        const std::string answer = "CMD=RESET\nRESULT=OK\n";
        reply(58, std::vector<uint8_t>(answer.begin(), answer.end()));
    }
}

void console_sim::release_config_answers()
{
    std::lock_guard<std::mutex> lock(mu_);
    // Sent under mu_, as send_bytes requires.
    for (const std::vector<uint8_t> &f : held_) send_bytes(f.data(), f.size());
    held_.clear();
}

void console_sim::set_password(const std::string &password)
{
    std::lock_guard<std::mutex> lock(mu_);
    password_ = password;
}

std::string console_sim::password()
{
    std::lock_guard<std::mutex> lock(mu_);
    return password_;
}

void console_sim::reply(uint8_t cmd, const std::vector<uint8_t> &payload)
{
    // Built outside the lock; only the send needs mu_.
    std::vector<uint8_t> f = sim_build(cmd, payload);
    std::lock_guard<std::mutex> lock(mu_);
    send_bytes(f.data(), f.size());
}

void console_sim::send_bytes(const uint8_t *data, size_t len)
{
    // Counted and signalled even when no peer has been heard and nothing goes out.
    sent_count_++;
    note_event();
    if (peer_tcp_) {
        // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE in the test process.
        if (client_ >= 0) send(client_, data, len, MSG_NOSIGNAL);
        return;
    }
    // Before any datagram arrives there is no UDP peer, so pushes then are dropped.
    if (!peer_addr_ || udp_ < 0) return;
    sockaddr_in to = sockaddr_of(peer_addr_, peer_port_);
    // Per-port counts rise only when sendto succeeds.
    if (sendto(udp_, data, len, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) > 0) {
        datagrams_++;
        datagrams_to_[peer_port_]++;
    }
}
