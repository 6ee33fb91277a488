/*
 * Lock-free byte ring for one producer and one consumer. Each side advances only its own index and
 * publishes it with a release store that the other side reads with acquire, so bytes are written
 * before they become visible.
 */
#include "protocol/ring.h"

void ring_init(ring_t *ring, uint8_t *storage, int32_t size)
{
    ring->buffer = storage;
    ring->size = size;
    ring->read.store(0, std::memory_order_relaxed);
    ring->write.store(0, std::memory_order_release);
}

int32_t ring_count(const ring_t *ring)
{
    int32_t w = ring->write.load(std::memory_order_acquire);
    int32_t r = ring->read.load(std::memory_order_acquire);
    int32_t n = w - r;
    // Wraps a negative difference: with size 8, write 2 and read 6, this gives -4 + 8 = 4 bytes.
    return n < 0 ? n + ring->size : n;
}

int32_t ring_free(const ring_t *ring) { return ring->size - 1 - ring_count(ring); }

int ring_put(ring_t *ring, uint8_t byte) { return ring_put_all(ring, &byte, 1); }

int ring_put_all(ring_t *ring, const uint8_t *data, int32_t len)
{
    if (len < 0 || ring->size <= 0 || len > ring_free(ring)) return 0;
    int32_t w = ring->write.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < len; i++) {
        ring->buffer[w] = data[i];
        if (++w == ring->size) w = 0;
    }
    // Published once after the whole copy, so the consumer never sees part of a batch.
    ring->write.store(w, std::memory_order_release);
    return 1;
}

int ring_get(ring_t *ring, uint8_t *byte)
{
    int32_t r = ring->read.load(std::memory_order_relaxed);
    if (r == ring->write.load(std::memory_order_acquire)) return 0;
    *byte = ring->buffer[r];
    ring->read.store(r + 1 == ring->size ? 0 : r + 1, std::memory_order_release);
    return 1;
}
