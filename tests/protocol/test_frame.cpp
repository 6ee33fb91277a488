/*
 * Checks the frame layer end to end: the CRC-16/Modbus check word, the builder that lays out a
 * start byte 0x80, a length byte, the command, the payload and the check word high byte first, the
 * checker that validates one frame in a buffer, and the reader that pulls frames out of a fifo in
 * normal and resync modes. The length byte counts command, payload and check word, so a frame is
 * always two bytes longer than it says. The check word covers every byte before it. The
 * fifo_holder and frame helpers feed the reader tests with built frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "protocol/crc16.h"
#include "protocol/fifo.h"
#include "protocol/frame.h"

using bytes = std::vector<uint8_t>;

namespace {

// Owns a 1024-byte fifo for one test case and destroys it at scope end; put fails the test unless
// fifo_write reports 1.
struct fifo_holder {
    fifo_t *f = fifo_create(1024, false);
    ~fifo_holder() { fifo_destroy(f); }
    void put(const bytes &b) { ASSERT_EQ(fifo_write(f, b.data(), static_cast<int32_t>(b.size())), 1); }
};

// Builds a frame into a PROTO_FRAME_MAX buffer; a refused build returns 0 and so yields an empty
// vector.
bytes frame(uint8_t cmd, const bytes &payload)
{
    uint8_t buf[PROTO_FRAME_MAX];
    int n = proto_frame_build(buf, sizeof buf, proto_cmd_t(cmd), payload.data(), payload.size());
    return bytes(buf, buf + n);
}

} // namespace

// The first entry is the published CRC-16/MODBUS check value; empty input leaves the initial
// 0xFFFF; the rest are frames used below, without their check words.
TEST(Crc16, KnownCheckWords)
{
    struct {
        bytes in;
        uint16_t crc;
    } cases[] = {
        {bytes{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
        {bytes{}, 0xFFFF},
        {bytes{0x80, 0x05, 0x06, 0x00, 0x00}, 0x13C5},
        {bytes{0x80, 0x04, 0x00, 0x00}, 0x2568},
        {bytes{0x80, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00}, 0x7F13},
        {bytes{0x80, 0x07, 0x03, 0x0A, 0xCF, 0x03, 0x84}, 0x0BEC},
    };
    for (auto &c : cases) EXPECT_EQ(crc16_modbus(c.in.data(), c.in.size()), c.crc);
}

// For command 6 with payload 00 00 the length is 1 + 2 + 2 = 5, and the CRC of 80 05 06 00 00 is
// 0x13C5, written 13 then C5.
TEST(FrameBuild, WritesStartLengthCommandAndCheckWordHighFirst)
{
    EXPECT_EQ(frame(6, {0, 0}), (bytes{0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5}));
    EXPECT_EQ(frame(0, {0}), (bytes{0x80, 0x04, 0x00, 0x00, 0x25, 0x68}));
    EXPECT_EQ(frame(1, {3}), (bytes{0x80, 0x04, 0x01, 0x03, 0xB4, 0x29}));
}

TEST(FrameBuild, RefusesPayloadsThatDoNotFit)
{
    // Eight spare bytes let the last case pass a capacity larger than any frame.
    uint8_t buf[PROTO_FRAME_MAX + 8];
    bytes payload(252, 0x55);
    memset(buf, 0xEE, sizeof buf);
    // 251 payload bytes make 1 + 1 + 1 + 251 + 2 = 256 bytes, exactly the capacity given.
    EXPECT_EQ(proto_frame_build(buf, 256, PROTO_CMD_SET, payload.data(), 251), 256);
    memset(buf, 0xEE, sizeof buf);
    // 252 bytes need 257; the refusal must leave the buffer untouched, which the 0xEE fill shows.
    EXPECT_EQ(proto_frame_build(buf, 256, PROTO_CMD_SET, payload.data(), 252), 0);
    EXPECT_EQ(buf[0], 0xEE);
    // Even with room to spare, the length byte cannot say more than 251.
    EXPECT_EQ(proto_frame_build(buf, sizeof buf, PROTO_CMD_SET, payload.data(), 253), 0);
    // Five payload bytes need ten bytes, one more than the capacity of nine.
    EXPECT_EQ(proto_frame_build(buf, 9, PROTO_CMD_SET, payload.data(), 5), 0);
}

// The payload already sits at offset 3, where the builder puts it, so the header and check word
// must be written around it without disturbing it.
TEST(FrameBuild, PayloadAlreadyInPlace)
{
    uint8_t buf[16] = {0, 0, 0, 0x0A, 0xCF, 0x03, 0x84};
    ASSERT_EQ(proto_frame_build(buf, sizeof buf, PROTO_CMD_SET, buf + 3, 4), 9);
    EXPECT_EQ(bytes(buf, buf + 9), (bytes{0x80, 0x07, 0x03, 0x0A, 0xCF, 0x03, 0x84, 0x0B, 0xEC}));
}

TEST(FrameCheck, AcceptsOnlyCompleteValidFrames)
{
    // Command 6 with four zero payload bytes: length 7, check word 0x7F13.
    bytes good = {0x80, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x13};
    struct {
        bytes in;
        bool ok;
    } cases[] = {
        {good, true},
        {bytes(good.begin(), good.end() - 1), false},
        {bytes{0x81, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x13}, false},
        {bytes{0x80, 0x07, 0x06, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x14}, false},
        {bytes{0x80, 0x02, 0x06, 0x00, 0x00}, false},
        {bytes{}, false},
    };
    // The cases in turn: a frame without its last byte, a wrong start byte, a flipped check bit,
    // and a length byte of 2 are all rejected.
    for (auto &c : cases) EXPECT_EQ(proto_frame_check(c.in.data(), c.in.size()), c.ok);
    bytes trailing = good;
    trailing.push_back(0x99);
    // Only the bytes the length names are checked, so a trailing byte does not spoil a valid
    // frame.
    EXPECT_TRUE(proto_frame_check(trailing.data(), trailing.size()));
}

TEST(FrameRead, NormalModeCases)
{
    const bytes probe = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5};
    bytes corrupted = probe;
    // Flips the lowest bit of the last check byte.
    corrupted[6] ^= 1;
    struct {
        const char *what;
        bytes in;
        int result;
        int left;
    } cases[] = {
        {"garbage before a frame", {0x12, 0x34, 0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5}, 7, 0},
        {"start of a frame waits", {0x80, 0x05, 0x06}, 0, 3},
        {"bad check word is dropped", corrupted, 0, 0},
        {"only garbage", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0},
        {"false start waits for its length", {0x80, 0xFF, 0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5}, 0, 9},
    };
    // In normal mode, garbage and a frame with a bad check word are consumed, a partial frame is
    // kept whole, and a start byte whose length of 255 asks for 257 bytes keeps all nine bytes
    // while it waits.
    for (auto &c : cases) {
        fifo_holder h;
        h.put(c.in);
        uint8_t buf[PROTO_FRAME_MAX];
        EXPECT_EQ(proto_frame_read(h.f, buf, sizeof buf, false), c.result) << c.what;
        EXPECT_EQ(fifo_count(h.f), c.left) << c.what;
        if (c.result > 0) {
            EXPECT_EQ(bytes(buf, buf + c.result), probe) << c.what;
        }
    }
}

TEST(FrameRead, TakesTheLargestFrameTheBuilderMakes)
{
    // 251 payload bytes: a 256-byte frame, L = 254; with 250, 255 bytes.
    for (size_t payload : {PROTO_PAYLOAD_MAX, PROTO_PAYLOAD_MAX - 1}) {
        bytes p(payload);
        // A varied pattern, so that a misplaced or lost byte changes the check word.
        for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + 1);
        const bytes big = frame(3, p);
        ASSERT_EQ(big.size(), payload + 5);
        const bytes after = frame(6, {0, 0});
        for (bool resync : {false, true}) {
            SCOPED_TRACE(std::to_string(payload) + (resync ? " resync" : " normal"));
            fifo_holder h;
            h.put(big);
            h.put(after);
            uint8_t buf[PROTO_FRAME_MAX];
            // A 7-byte frame follows the big one, so the reader must stop exactly at the big
            // frame's end in both modes.
            ASSERT_EQ(proto_frame_read(h.f, buf, sizeof buf, resync), static_cast<int>(big.size()));
            EXPECT_EQ(bytes(buf, buf + big.size()), big);
            EXPECT_EQ(proto_frame_read(h.f, buf, sizeof buf, resync), 7);
            EXPECT_EQ(fifo_count(h.f), 0);
        }
    }
}

TEST(FrameRead, ResyncFindsTheFrameBehindAFalseStart)
{
    fifo_holder h;
    h.put({0x80, 0xFF, 0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5, 0x80, 0x05});
    uint8_t buf[PROTO_FRAME_MAX];
    // Normal mode waits behind 80 FF for 257 bytes; resync mode drops the false start and finds
    // the frame at offset 2.
    ASSERT_EQ(proto_frame_read(h.f, buf, sizeof buf, false), 0);
    ASSERT_EQ(proto_frame_read(h.f, buf, sizeof buf, true), 7);
    EXPECT_EQ(bytes(buf, buf + 7), (bytes{0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5}));
    // The false start and the frame are gone; the partial frame behind stays.
    EXPECT_EQ(fifo_count(h.f), 2);
    // The trailing 80 05 is a partial frame, so resync waits too and keeps both bytes.
    EXPECT_EQ(proto_frame_read(h.f, buf, sizeof buf, true), 0);
    EXPECT_EQ(fifo_count(h.f), 2);
}

TEST(FrameRead, AFrameShortOfItsLastCheckByteWaitsForItInBothModes)
{
    // As a stream link delivers it: a whole frame, then the same frame but
    // for its last check byte. Reading the first leaves that very byte just
    // past where the second stops, in whatever the reader copies into, so
    // that counting one byte short would take the second frame early. The
    // reads follow each other with nothing between, as in the protocol pass.
    const bytes probe = {0x80, 0x05, 0x06, 0x00, 0x00, 0x13, 0xC5};
    fifo_holder h;
    h.put(probe);
    h.put(bytes(probe.begin(), probe.end() - 1));
    uint8_t buf[PROTO_FRAME_MAX];
    // Three reads back to back with the same buffer, as the comment above describes.
    const int first = proto_frame_read(h.f, buf, sizeof buf, false);
    const int normal = proto_frame_read(h.f, buf, sizeof buf, false);
    const int resync = proto_frame_read(h.f, buf, sizeof buf, true);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(normal, 0);
    EXPECT_EQ(resync, 0);
    EXPECT_EQ(fifo_count(h.f), 6) << "the bytes that came wait for the rest";
    h.put({probe.back()});
    // With its last byte in, the waiting frame reads whole.
    ASSERT_EQ(proto_frame_read(h.f, buf, sizeof buf, false), 7);
    EXPECT_EQ(bytes(buf, buf + 7), probe);
}

TEST(FrameRead, OversizedValidFrameIsDroppedWhole)
{
    // A 255-byte L is valid on the wire but too large for a 64-byte buffer.
    bytes big(252, 0);
    // Length 250 gives a 252-byte frame with its check word at offsets 250 and 251.
    big[0] = 0x80;
    big[1] = 250;
    big[2] = 3;
    uint16_t crc = crc16_modbus(big.data(), 250);
    big[250] = crc >> 8;
    big[251] = crc & 0xFF;
    bytes after = frame(6, {0, 0});
    for (bool resync : {false, true}) {
        fifo_holder h;
        h.put(big);
        h.put(after);
        uint8_t buf[64];
        // The frame does not fit the 64-byte buffer: -1, and the whole frame is dropped, so the
        // next read returns the 7-byte frame behind it.
        EXPECT_EQ(proto_frame_read(h.f, buf, sizeof buf, resync), -1);
        EXPECT_EQ(proto_frame_read(h.f, buf, sizeof buf, resync), 7);
    }
}

TEST(FrameRead, FalseStartWithFullLengthDoesNotSwallowTheFramesBehind)
{
    // 80 FF and then more than 257 bytes of valid frames: the false start
    // costs one byte, every frame behind it is still read.
    fifo_holder h;
    h.put({0x80, 0xFF});
    int sent = 0;
    // Each frame carries four payload bytes, nine bytes in all, so about 34 frames follow the
    // false start, more than the 257 bytes its length would claim.
    while (fifo_count(h.f) < 300) {
        h.put(frame(3, {0, static_cast<uint8_t>(sent), 0, 1}));
        sent++;
    }
    uint8_t buf[PROTO_FRAME_MAX];
    int got = 0;
    // Reads until the reader returns 0, counting only positive results; the second payload byte,
    // buf[4], must rise by one with each frame.
    for (int n; (n = proto_frame_read(h.f, buf, sizeof buf, false)) != 0;)
        if (n > 0) {
            EXPECT_EQ(buf[4], got++);
        }
    EXPECT_EQ(got, sent);
}

TEST(FrameRead, FindsEveryFrameInRandomGarbage)
{
    std::mt19937 rng(7);
    fifo_t *f = fifo_create(4096, false);
    std::vector<bytes> want;
    for (int round = 0; round < 200; round++) {
        // Garbage without start bytes, so only the real frames are found.
        int junk = rng() % 6;
        for (int i = 0; i < junk; i++) {
            // Values stay below 0x7F, so no junk byte can be taken for the start byte 0x80.
            uint8_t b = static_cast<uint8_t>(rng() % 0x7F);
            fifo_write(f, &b, 1);
        }
        bytes payload(rng() % 20);
        for (auto &b : payload) b = static_cast<uint8_t>(rng());
        bytes fr = frame(static_cast<uint8_t>(rng()), payload);
        want.push_back(fr);
        fifo_write(f, fr.data(), static_cast<int32_t>(fr.size()));
        uint8_t buf[PROTO_FRAME_MAX];
        // Reads after each round until nothing is left; each result must be a frame, the oldest
        // one still expected.
        for (int n; (n = proto_frame_read(f, buf, sizeof buf, false)) != 0;) {
            ASSERT_GT(n, 0);
            ASSERT_FALSE(want.empty());
            EXPECT_EQ(bytes(buf, buf + n), want.front());
            want.erase(want.begin());
        }
    }
    EXPECT_TRUE(want.empty());
    fifo_destroy(f);
}

TEST(ByteOrder, SwapAndUnalignedAccess)
{
    EXPECT_EQ(byte_swap16(0x1234), 0x3412);
    uint8_t buf[5] = {};
    // buf + 1 is an odd address, so the store and the load cannot rely on 16-bit alignment.
    byte_put16(buf + 1, byte_swap16(0x0ACF));
    EXPECT_EQ(buf[1], 0x0A);
    EXPECT_EQ(buf[2], 0xCF);
    EXPECT_EQ(byte_swap16(byte_get16(buf + 1)), 0x0ACF);
}
