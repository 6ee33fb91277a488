// A console on 127.0.0.1 for tests: speaks the console protocol over UDP
// and TCP, answers from its own parameter image, acknowledges sets, answers
// configuration queries, pushes console changes and panel events, and can be
// told to drop or delay frames or to claim another model. Every frame it
// receives is logged with its arrival time.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct edition_config_t;

// A scene as the console stores it: written by block, stored-name and
// string writes; read back by the matching reads once written.
struct sim_scene_t {
    std::vector<uint16_t> words;      // empty until written
    std::map<int, std::string> lines; // stored strip names written
    std::string name;
    bool named = false;
    int commits = 0;
};

struct sim_frame_t {
    std::vector<uint8_t> bytes; // the whole frame
    std::chrono::steady_clock::time_point at;
    uint8_t cmd() const { return bytes[2]; }
    // Pairs or ids of the payload, big-endian words.
    std::vector<uint16_t> words() const;
};

class console_sim {
public:
    // A console of the given edition's model, its image all zero.
    explicit console_sim(const edition_config_t &edition);
    ~console_sim();
    console_sim(const console_sim &) = delete;
    console_sim &operator=(const console_sim &) = delete;

    // Serves UDP on 127.0.0.1 (port 0: any free one); false on failure.
    bool start_udp(uint16_t port = 0, uint32_t addr = 0x7F000001);
    // Also takes datagrams sent to addr (a broadcast address, for the
    // console search); answers still leave from the start_udp socket.
    bool listen_udp_also(uint32_t addr, uint16_t port);
    // Listens for the TCP link on 127.0.0.1; accepts one client at a time.
    bool start_tcp(uint16_t port = 0);
    uint16_t udp_port() const { return udp_port_; }
    uint16_t tcp_port() const { return tcp_port_; }
    void stop_tcp_client(); // closes the accepted connection
    // Port of the last UDP peer heard (0 before any).
    uint16_t peer_port();

    // Image.
    void set_value(uint16_t id, uint16_t value);
    uint16_t value(uint16_t id);
    std::vector<uint16_t> image();
    void set_config(const std::string &key, const std::string &value);
    // Stored scenes by their number; a scene never written reads back from
    // the live image, stored names "LINE" and name "NAME".
    void set_scene(uint8_t area, const sim_scene_t &scene);
    sim_scene_t scene(uint8_t area);
    // The device name the identify answer carries ("SIM" unless set).
    void set_name(const std::string &name);
    // The password that "CMD=CHGPWD" and "CMD=CHGLOCK" check (empty unless
    // set); a right one changes it or sets the panel-lock word.
    void set_password(const std::string &password);
    std::string password();

    // Behaviour switches.
    std::atomic<bool> answer_reads{true};
    std::atomic<bool> ack_sets{true};
    std::atomic<bool> answer_scenes{true};
    std::atomic<bool> answer_transfers{true}; // block, stored-name and string reads and writes
    std::atomic<int> reply_delay_ms{0};
    std::atomic<int> drop_next_frames{0}; // frames received and ignored
    // While set, every frame received is logged and left unanswered: a
    // console that stops for a while and comes back.
    std::atomic<bool> silent{false};
    // The factory-reset write is answered with "CMD=RESET" "RESULT=OK".
    std::atomic<bool> answer_reset{true};
    // "CMD=FORCELOCK" is left unanswered and the panel stays unlocked.
    std::atomic<bool> ignore_forcelock{false};
    // While set, the answers to configuration texts (57, 58) wait, in
    // order, for release_config_answers (the texts themselves take effect
    // at once): a console slow to answer them, every other frame answered
    // meanwhile.
    std::atomic<bool> hold_config_answers{false};
    void release_config_answers();
    void claim_model(uint16_t code, uint8_t type);

    // Pushes from the console to the interface (to the last peer heard).
    void push_change(const std::vector<std::pair<uint16_t, uint16_t>> &pairs);
    void push_panel(const std::vector<std::pair<uint16_t, uint16_t>> &pairs);
    void send_raw(const std::vector<uint8_t> &bytes);

    // Media unit: a USB disk whose folders the interface's scanner walks
    // (enter folder answers the first item, query item n the item after
    // it), a file play answered with the now-playing record, status pushes.
    struct media_entry_t {
        std::string name; // UTF-8; sent as UTF-16 when not plain ASCII
        uint32_t id;
        bool folder;
        std::vector<media_entry_t> items;
    };
    void set_media_disk(const std::vector<media_entry_t> &root_items);
    std::atomic<bool> answer_media{true};
    // A command-113 frame of bytes 3..14 (12 bytes).
    void push_media_status(const std::vector<uint8_t> &bytes);
    // A listing stream cut into 0x82 status frames of at most chunk bytes.
    void push_media_listing(const std::vector<uint8_t> &stream, size_t chunk = 10);
    // Last word the interface sent for a panel id (command 99): LED words
    // and motor-fader positions; -1 when none came.
    int panel_word(uint16_t id);

    // TCP connections accepted so far.
    int accept_count() const { return accepts_.load(); }
    // Frames the console has sent so far; those of them sent as datagrams.
    uint64_t sent_count() const { return sent_count_.load(); }
    uint64_t datagram_count() const { return datagrams_.load(); }
    // Datagrams sent to the given UDP port of 127.0.0.1's peers.
    uint64_t datagrams_to(uint16_t port);
    // Frames it has received so far (cheaper than frames().size()).
    uint64_t received_count() const { return received_.load(); }
    // Every frame it was sent has been handled and answered: nothing waits
    // in its sockets and its thread is not busy with one.
    bool idle();
    // Datagrams the system dropped at the console's UDP socket (its
    // receive buffer full).
    uint32_t rx_drops();

    // Log.
    std::vector<sim_frame_t> frames();
    std::vector<sim_frame_t> frames_of(uint8_t cmd);
    void clear_log();
    // Waits until pred holds (checked on each frame received or sent and
    // every 2 ms).
    bool wait_until(const std::function<bool()> &pred, int timeout_ms = 3000);

private:
    void run();
    void on_bytes(int from_tcp, const uint8_t *data, size_t len);
    void handle(const uint8_t *frame, int len);
    void reply(uint8_t cmd, const std::vector<uint8_t> &payload);
    void send_bytes(const uint8_t *data, size_t len);
    void handle_media(const uint8_t *items, int len);
    void send_listing_locked(const std::vector<uint8_t> &stream, size_t chunk);

    const edition_config_t &edition_;
    std::mutex mu_;
    std::vector<uint16_t> image_;
    std::map<std::string, std::string> config_;
    std::map<int, sim_scene_t> scenes_;
    std::vector<sim_frame_t> log_;
    std::vector<uint8_t> rx_udp_, rx_tcp_;
    uint16_t code_;
    uint8_t type_;
    std::string name_ = "SIM";
    std::string password_;
    std::atomic<bool> reset_pending{false};
    int udp_ = -1, listen_ = -1, client_ = -1, udp_extra_ = -1;
    uint16_t udp_port_ = 0, tcp_port_ = 0;
    uint32_t peer_addr_ = 0;
    uint16_t peer_port_ = 0;
    bool peer_tcp_ = false;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> sent_count_{0}, datagrams_{0}, received_{0};
    std::map<uint16_t, uint64_t> datagrams_to_; // by port, under mu_
    bool busy_ = false;                         // the thread holds a frame (under mu_)
    std::mutex event_mu_;
    std::condition_variable event_cv_;
    uint64_t events_ = 0; // frames received and sent (under event_mu_)
    void note_event();
    std::atomic<int> accepts_{0};
    std::thread thread_;
    std::vector<media_entry_t> media_root_;
    uint32_t media_folder_ = 0; // the folder entered last
    uint32_t media_arg_hi_ = 0, media_arg_lo_ = 0;
    std::map<uint16_t, uint16_t> panel_words_;
    std::vector<std::vector<uint8_t>> held_; // config answers held back (under mu_)
};

// Loopback address in network byte order.
uint32_t sim_loopback(uint32_t host_order_addr = 0x7F000001);
// A frame as bytes.
std::vector<uint8_t> sim_build(uint8_t cmd, const std::vector<uint8_t> &payload);
// (id, value) pairs as a big-endian payload.
std::vector<uint8_t> sim_pairs(const std::vector<std::pair<uint16_t, uint16_t>> &pairs);
// Bytes 3..14 of a media status frame (u16 values low byte first).
std::vector<uint8_t> sim_media_status(uint8_t device, uint8_t source, uint8_t play, uint16_t songs = 0, uint16_t current = 0,
                                      uint8_t b12 = 0, uint8_t b13 = 0, uint8_t b14 = 0);
// One listing record: 0xAA, n, kind, item, flags, 0, id, name field, check byte.
std::vector<uint8_t> sim_listing_record(uint8_t kind, uint16_t item, uint8_t flags, uint32_t id,
                                        const std::vector<uint8_t> &name_field);
// A name field: the UTF-8 bytes, or UTF-16 units low byte first (surrogate
// pairs beyond the BMP), ending in a zero unit.
std::vector<uint8_t> sim_listing_name(const std::string &utf8, bool utf16);
