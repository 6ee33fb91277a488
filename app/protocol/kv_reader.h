// Reader of key=value configuration texts, one pair a line.
#pragma once
#include <cstddef>
#include <cstdint>

struct kv_reader_t {
    const char *begin;
    const char *end; // one past the last character
    const char *cursor;
};

// Null for an empty text.
kv_reader_t *kv_open(const char *text, size_t len);
// 1 with the next pair, 0 at the end; keys of keymax characters or more and
// values of valmax or more skip their line.
int kv_next(kv_reader_t *r, char *key, size_t keymax, char *value, size_t valmax);
// 1 and the value of key, or 0 and an empty value; the cursor stays.
int kv_find(kv_reader_t *r, const char *key, char *value, size_t valmax);
void kv_close(kv_reader_t *r);

// True when value can stand as the value of one key=value line as it is: no
// line break or other control character that would end or split the line
// (UTF-8 is fine). Null is not.
bool kv_value_ok(const char *value);

// Decimal when every character is a digit, else hexadecimal ("0x" allowed);
// 0 for null, empty, trailing rubbish or values beyond 32 bits.
uint32_t parse_uint(const char *text);
