// Heap byte FIFO for one thread.
#pragma once
#include <cstdint>

struct fifo_t {
    int32_t write;
    int32_t read;
    uint8_t *data;
    int32_t capacity;
    bool overwrite; // a write that does not fit drops the oldest bytes
    bool full;      // tells a full FIFO from an empty one
};

fifo_t *fifo_create(int64_t capacity, bool overwrite);
void fifo_destroy(fifo_t *fifo);
void fifo_reset(fifo_t *fifo);
int32_t fifo_count(const fifo_t *fifo);
int32_t fifo_free(const fifo_t *fifo);
int fifo_peek(const fifo_t *fifo, uint8_t *byte, int32_t offset);
// Stores len bytes (zeros for a null data): 1, or 0 when refused.
int fifo_write(fifo_t *fifo, const uint8_t *data, int32_t len);
int32_t fifo_copy_out(const fifo_t *fifo, uint8_t *dst, int32_t len, int32_t offset);
int32_t fifo_drop(fifo_t *fifo, int32_t n);
