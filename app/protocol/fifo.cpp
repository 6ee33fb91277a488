/*
 * A heap byte ring: read and write are the next indexes to take from and store at, both within
 * 0..capacity-1, and full tells a full buffer from an empty one when they are equal. Writes refuse
 * what does not fit or, with overwrite set, move read past the oldest bytes. Peek and copy_out
 * look without taking, and drop takes from the front.
 */
#include "protocol/fifo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

fifo_t *fifo_create(int64_t capacity, bool overwrite)
{
    // Capacity must fit int32_t; a refused size or a failed allocation gives null, with nothing
    // left allocated.
    if (capacity <= 0 || capacity > INT64_C(2147483647) - 32) return nullptr;
    auto *f = static_cast<fifo_t *>(calloc(1, sizeof(fifo_t)));
    if (!f) return nullptr;
    f->data = static_cast<uint8_t *>(malloc(static_cast<size_t>(capacity)));
    if (!f->data) {
        free(f);
        return nullptr;
    }
    f->capacity = static_cast<int32_t>(capacity);
    f->overwrite = overwrite;
    return f;
}

void fifo_destroy(fifo_t *fifo)
{
    if (!fifo) return;
    free(fifo->data);
    free(fifo);
}

// The storage is kept; only the indexes and the flag go back to empty.
void fifo_reset(fifo_t *fifo)
{
    fifo->read = fifo->write = 0;
    fifo->full = false;
}

int32_t fifo_count(const fifo_t *fifo)
{
    if (fifo->full) return fifo->capacity;
    // Example: capacity 8, read 6 and write 2 give -4, so 4 bytes are stored.
    int32_t n = fifo->write - fifo->read;
    return n < 0 ? n + fifo->capacity : n;
}

int32_t fifo_free(const fifo_t *fifo) { return fifo->capacity - fifo_count(fifo); }

int fifo_peek(const fifo_t *fifo, uint8_t *byte, int32_t offset)
{
    // Offsets count from the oldest byte; an offset past the stored bytes gives 0 and leaves *byte
    // as it was.
    if (offset < 0 || offset >= fifo_count(fifo)) return 0;
    *byte = fifo->data[(static_cast<int64_t>(fifo->read) + offset) % fifo->capacity];
    return 1;
}

int fifo_write(fifo_t *fifo, const uint8_t *data, int32_t len)
{
    if (len <= 0 || len > fifo->capacity) return 0;
    int32_t room = fifo_free(fifo);
    if (len > room) {
        if (!fifo->overwrite) return 0;
        // Overwrite gives up the oldest len - room bytes: capacity 8 holding 7 bytes and a write
        // of 3 moves read on by 2.
        fifo->read = static_cast<int32_t>((static_cast<int64_t>(fifo->read) + (len - room)) % fifo->capacity);
    }
    // Bytes up to the end of the storage first, the rest from index 0: capacity 8, write 6 and len
    // 4 store 2 at 6..7 and 2 at 0..1, leaving write at 2.
    int32_t first = std::min(len, fifo->capacity - fifo->write);
    if (data) {
        memcpy(fifo->data + fifo->write, data, first);
        memcpy(fifo->data, data + first, len - first);
    } else {
        memset(fifo->data + fifo->write, 0, first);
        memset(fifo->data, 0, len - first);
    }
    fifo->write = static_cast<int32_t>((static_cast<int64_t>(fifo->write) + len) % fifo->capacity);
    // Equal indexes after a write of at least one byte mean the buffer has just filled.
    fifo->full = fifo->write == fifo->read;
    return 1;
}

int32_t fifo_copy_out(const fifo_t *fifo, uint8_t *dst, int32_t len, int32_t offset)
{
    int32_t count = fifo_count(fifo);
    if (offset < 0 || offset >= count || len <= 0) return 0;
    int32_t n = std::min(len, count - offset);
    int32_t start = static_cast<int32_t>((static_cast<int64_t>(fifo->read) + offset) % fifo->capacity);
    int32_t first = std::min(n, fifo->capacity - start);
    memcpy(dst, fifo->data + start, first);
    memcpy(dst + first, fifo->data, n - first);
    return n;
}

int32_t fifo_drop(fifo_t *fifo, int32_t n)
{
    int32_t count = fifo_count(fifo);
    if (n <= 0 || count == 0) return 0;
    n = std::min(n, count);
    fifo->read = static_cast<int32_t>((static_cast<int64_t>(fifo->read) + n) % fifo->capacity);
    // Taking at least one byte always leaves room, so the buffer is no longer full.
    fifo->full = false;
    return n;
}
