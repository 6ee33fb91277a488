// UTF-8 texts copied into fixed buffers: cut on a character boundary, and
// only whole, valid characters kept.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies src (at most len bytes, ending early at a NUL) into dst of size
// bytes with its NUL. Bytes that start no valid character (a sequence cut
// short, a stray continuation, an overlong form, a surrogate) are dropped;
// the copy ends before the first character that does not fit. Gives the
// bytes written, NUL not counted; a null src copies nothing.
size_t utf8_copy(char *dst, size_t size, const char *src, size_t len = SIZE_MAX);

// Each control character of s (a line break, a tab, DEL...) made a space,
// in place: a name shows on one line, its length and characters kept.
void utf8_one_line(char *s);
