// Stdio-like read access to files of the resource disk (FreeType reads the UI
// font through it). Paths may carry the drive prefix "0:".
#pragma once

#include <cstddef>
#include <cstdint>

struct plat_file_t;

// mode "r"/"rb" reads; "w", "a" and the '+' modes ask for writing, which the
// read-only disk refuses (null). Null and nothing allocated on failure.
plat_file_t *plat_file_open(const char *path, const char *mode);
// Reads size * n bytes; returns the whole items read, 0 on a read error or size 0.
size_t plat_file_read(void *buffer, size_t size, size_t n, plat_file_t *file);
// whence 0 start, 1 current, 2 end; another whence only reports the position.
// Returns the new position; -1 (position unchanged) for a target before the start.
long plat_file_seek(plat_file_t *file, long offset, int whence);
long plat_file_tell(plat_file_t *file);
long plat_file_size(plat_file_t *file);
void plat_file_close(plat_file_t *file);

// The first file of dir whose extension (".ttf", any case) matches: its path
// (dir, "/", name) into out; returns the length, 0 when none or out is too small.
size_t plat_file_find_by_ext(const char *dir, const char *ext, char *out, size_t out_size);

// For FreeType. A whole file in one malloc'd block (free() it), e.g. for
// FT_New_Memory_Face; null on failure.
uint8_t *plat_file_load(const char *path, size_t *size);
// The read callback of a FreeType stream whose descriptor is a plat_file_t:
// reads count bytes at offset; with count 0 only seeks and returns 0 on
// success. Returns the bytes read (a failed seek: 1 with count 0, else 0).
unsigned long plat_file_stream_read(plat_file_t *file, unsigned long offset, unsigned char *buffer, unsigned long count);
