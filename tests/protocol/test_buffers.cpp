/*
 * Tests two byte buffers through their C APIs: a ring over caller-supplied storage and a
 * heap-allocated fifo. The ring tests show that one slot stays empty, that ring_put_all stores a
 * block whole or not at all, and that one producer thread and one consumer thread can share a ring
 * with order kept. The fifo tests cover capacity checks at creation, refusal or overwrite when
 * full, and peek, copy-out and drop bounded by the count. Each fifo that is created is passed to
 * fifo_destroy at the end of its test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "protocol/fifo.h"
#include "protocol/ring.h"

TEST(Ring, HoldsOneLessThanItsSize)
{
    uint8_t storage[1024];
    ring_t r;
    ring_init(&r, storage, sizeof storage);
    for (int i = 0; i < 1023; i++) ASSERT_EQ(ring_put(&r, static_cast<uint8_t>(i)), 1);
    // With 1023 bytes stored the ring is full, so this put returns 0 rather than overwriting.
    EXPECT_EQ(ring_put(&r, 0), 0);
    EXPECT_EQ(ring_count(&r), 1023);
    uint8_t b;
    // Bytes come back in the order they were put; both sides cast i to uint8_t, so values past 255
    // wrap the same way.
    for (int i = 0; i < 1023; i++) {
        ASSERT_EQ(ring_get(&r, &b), 1);
        ASSERT_EQ(b, static_cast<uint8_t>(i));
    }
    EXPECT_EQ(ring_get(&r, &b), 0);
}

TEST(Ring, PutAllIsWholeOrNothing)
{
    uint8_t storage[16];
    ring_t r;
    ring_init(&r, storage, sizeof storage);
    std::vector<uint8_t> ten(10, 1), six(6, 2);
    // The 16 slots hold 15 bytes. After 10, six more would need 16, so the call fails, and the
    // count of 10 shows none of it was stored.
    EXPECT_EQ(ring_put_all(&r, ten.data(), 10), 1);
    EXPECT_EQ(ring_put_all(&r, six.data(), 6), 0);
    EXPECT_EQ(ring_count(&r), 10);
    // Five bytes fit exactly, filling the ring to its 15.
    EXPECT_EQ(ring_put_all(&r, six.data(), 5), 1);
    EXPECT_EQ(ring_count(&r), 15);
}

TEST(Ring, OneProducerOneConsumerKeepOrder)
{
    uint8_t storage[64];
    ring_t r;
    ring_init(&r, storage, sizeof storage);
    // Only 63 of the 64 bytes are usable, so the 200000 bytes force the producer to wait on the
    // consumer many times.
    constexpr int N = 200000;
    std::thread producer([&] {
        for (int i = 0; i < N;) {
            uint8_t chunk[7];
            // Chunks hold 7 bytes; 200000 = 7 * 28571 + 3, so the last chunk holds 3.
            int n = std::min(7, N - i);
            for (int k = 0; k < n; k++) chunk[k] = static_cast<uint8_t>((i + k) * 31);
            // i advances only on success, so a refused chunk is rebuilt and retried from the same
            // position.
            if (ring_put_all(&r, chunk, n))
                i += n;
            else
                std::this_thread::yield(); // a loaded machine runs the other side meanwhile
        }
    });
    int got = 0;
    bool ordered = true;
    while (got < N) {
        uint8_t b;
        if (!ring_get(&r, &b)) {
            std::this_thread::yield();
            continue;
        }
        // A mismatch is recorded, not asserted, so the consumer keeps draining until the producer
        // finishes and can be joined.
        ordered &= b == static_cast<uint8_t>(got * 31);
        got++;
    }
    producer.join();
    EXPECT_TRUE(ordered);
}

TEST(Fifo, CreateRefusesImpossibleCapacities)
{
    EXPECT_EQ(fifo_create(0, false), nullptr);
    EXPECT_EQ(fifo_create(-5, false), nullptr);
    // A capacity just below the 32-bit signed maximum is refused as well.
    EXPECT_EQ(fifo_create(INT64_C(2147483647) - 31, false), nullptr);
}

TEST(Fifo, NonOverwritingRefusesWhatDoesNotFit)
{
    fifo_t *f = fifo_create(8, false);
    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(fifo_write(f, data, 8), 1);
    EXPECT_EQ(fifo_count(f), 8);
    // The fifo is full, so even one byte is refused, and a zero-length write also returns 0.
    EXPECT_EQ(fifo_write(f, data, 1), 0);
    EXPECT_EQ(fifo_write(f, data, 0), 0);
    EXPECT_EQ(fifo_drop(f, 3), 3);
    // Dropping 3 frees 3 bytes: a 4-byte write is refused whole, and a 3-byte one fits.
    EXPECT_EQ(fifo_write(f, data, 4), 0);
    EXPECT_EQ(fifo_write(f, data, 3), 1);
    uint8_t out[8];
    ASSERT_EQ(fifo_copy_out(f, out, 8, 0), 8);
    // The remaining 4 to 8 come out first, followed by the newly written 1, 2, 3.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{4, 5, 6, 7, 8, 1, 2, 3}));
    fifo_destroy(f);
}

TEST(Fifo, OverwritingDropsTheOldest)
{
    fifo_t *f = fifo_create(8, true);
    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t more[3] = {9, 10, 11};
    fifo_write(f, data, 8);
    // The write succeeds on a full overwriting fifo by discarding the three oldest bytes, 1, 2 and
    // 3, so the count stays at 8.
    EXPECT_EQ(fifo_write(f, more, 3), 1);
    EXPECT_EQ(fifo_count(f), 8);
    uint8_t b;
    // Peek indexes from the oldest byte: index 0 gives 4, index 7 gives 11, and index 8 is past
    // the count and returns 0.
    ASSERT_EQ(fifo_peek(f, &b, 0), 1);
    EXPECT_EQ(b, 4);
    ASSERT_EQ(fifo_peek(f, &b, 7), 1);
    EXPECT_EQ(b, 11);
    EXPECT_EQ(fifo_peek(f, &b, 8), 0);
    fifo_destroy(f);
}

TEST(Fifo, CopyOutAndDropStayInsideTheCount)
{
    fifo_t *f = fifo_create(16, false);
    uint8_t data[5] = {1, 2, 3, 4, 5};
    fifo_write(f, data, 5);
    fifo_write(f, nullptr, 2); // zeros
    uint8_t out[16] = {};
    // From offset 3 of the 7 stored bytes only 4 remain, so the 16-byte request returns 4: the
    // bytes 4 and 5, then the two zeros.
    EXPECT_EQ(fifo_copy_out(f, out, 16, 3), 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{4, 5, 0, 0}));
    // An offset equal to the count leaves nothing to copy.
    EXPECT_EQ(fifo_copy_out(f, out, 4, 7), 0);
    // The drop is capped at the 7 bytes held.
    EXPECT_EQ(fifo_drop(f, 100), 7);
    EXPECT_EQ(fifo_count(f), 0);
    fifo_reset(f);
    EXPECT_EQ(fifo_count(f), 0);
    fifo_destroy(f);
}
