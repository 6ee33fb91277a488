// Byte ring over caller storage for one producer and one consumer thread;
// one slot stays free.
#pragma once
#include <atomic>
#include <cstdint>

struct ring_t {
    uint8_t *buffer;
    int32_t size;
    std::atomic<int32_t> read;  // written by the consumer only
    std::atomic<int32_t> write; // written by the producer only
};

void ring_init(ring_t *ring, uint8_t *storage, int32_t size);
int32_t ring_count(const ring_t *ring);
int32_t ring_free(const ring_t *ring);
int ring_put(ring_t *ring, uint8_t byte);
int ring_get(ring_t *ring, uint8_t *byte);
// Puts all len bytes or none: 1, or 0 when they do not fit.
int ring_put_all(ring_t *ring, const uint8_t *data, int32_t len);
