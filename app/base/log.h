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

// Any thread may log.
void log_print(log_level_t level, const char *format, ...) __attribute__((format(printf, 2, 3)));
