// The program's log: one printf-style line per call, with its level, for
// failures nothing else would show and what the program is doing. Lines
// below the set level are dropped; every build starts at LOG_INFO, so
// warnings and errors reach standard error whatever the build type.
#pragma once

#include "lvgl.h"

// The toolkit's levels, lowest first; LOG_NONE turns the log off.
enum log_level_t : int8_t {
    LOG_TRACE = LV_LOG_LEVEL_TRACE,
    LOG_INFO = LV_LOG_LEVEL_INFO,
    LOG_WARN = LV_LOG_LEVEL_WARN,
    LOG_ERROR = LV_LOG_LEVEL_ERROR,
    LOG_USER = LV_LOG_LEVEL_USER,
    LOG_NONE = LV_LOG_LEVEL_NONE,
};

void log_set_level(log_level_t level);
log_level_t log_level(void);
// Where the lines go; null: standard error. line ends with no line feed.
typedef void (*log_sink_t)(log_level_t level, const char *line);
void log_set_sink(log_sink_t sink);

// Milliseconds of a monotonic clock; null: the system's steady clock.
typedef uint32_t (*log_clock_t)(void);
void log_set_clock(log_clock_t clock);

// Any thread may log. A line the same as the last one but for its numbers
// (same level, same text where it has no digits), coming within a second of
// it, is not written but counted; the count is written before the next
// other line, every 10 s while they go on, or by log_flush once they have
// stopped for a second: "... (repeated 5 more times)" when each was the
// very line written, else the latest of them alone if it was one, or with
// "(the last of 5 more like it)". One said again after a quiet second is
// written as a new line.
void log_print(log_level_t level, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Writes the count of a repeated line that has stopped coming; called
// every second or so.
void log_flush(void);
// Writes the count still held back, however recent: at exit.
void log_flush_all(void);
