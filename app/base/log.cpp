#include "base/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<log_level_t> g_level{LOG_INFO};
std::atomic<log_sink_t> g_sink{nullptr};

void print_stderr(log_level_t level, const char *line)
{
    static const char *const names[] = {"Trace", "Info", "Warn", "Error", "User"};
    std::fprintf(stderr, "[%s] %s\n", names[level], line);
}

} // namespace

void log_set_level(log_level_t level) { g_level.store(level, std::memory_order_relaxed); }

log_level_t log_level(void) { return g_level.load(std::memory_order_relaxed); }

void log_set_sink(log_sink_t sink) { g_sink.store(sink, std::memory_order_release); }

void log_print(log_level_t level, const char *format, ...)
{
    if (level < LOG_TRACE || level >= LOG_NONE || level < log_level()) return;
    char line[384];
    va_list va;
    va_start(va, format);
    std::vsnprintf(line, sizeof line, format, va);
    va_end(va);
    log_sink_t sink = g_sink.load(std::memory_order_acquire);
    (sink ? sink : print_stderr)(level, line);
}
