#include "base/log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// A line said again and again (a sender flooding the link) is written once;
// how many more came is told at the next other line, once they have stopped
// for a while (log_flush), or every so often while they go on. A flood's
// lines may differ in their numbers (a stray sender's ids): it is the same
// warning all the same, but the count must not claim that the line written
// was said again when others were: then the latest is written with how many
// like it came.
constexpr uint32_t REPEAT_QUIET_MS = 1000;
constexpr uint32_t REPEAT_PERIOD_MS = 10000;
constexpr size_t LINE_SIZE = 384; // longer lines are cut
constexpr char REPEAT_COUNT_FORMAT[] = "%.*s (repeated %u more times)";
constexpr char SIMILAR_COUNT_FORMAT[] = "%.*s (the last of %u more like it)";
// The line with its widest count: the longer format's own text less
// "%.*s%u", ten digits and the terminator (counted in the format's size).
constexpr size_t REPEAT_LINE_SIZE = LINE_SIZE - 1 + std::max(sizeof REPEAT_COUNT_FORMAT, sizeof SIMILAR_COUNT_FORMAT) - 6 + 10;

std::atomic<log_level_t> g_level{LOG_INFO};
std::atomic<log_sink_t> g_sink{nullptr};
std::atomic<log_clock_t> g_clock{nullptr};

struct repeat_t {
    std::mutex mu;
    log_level_t level = LOG_NONE;
    char written[LINE_SIZE] = ""; // the flood's line as last written
    char line[LINE_SIZE] = "";    // the latest of the flood
    unsigned count = 0;           // times said again since it was last written or counted
    bool differs = false;         // whether one of those was not the line written
    uint32_t said_at = 0, last_at = 0;
} g_repeat;

void print_stderr(log_level_t level, const char *line)
{
    static const char *const names[] = {"Trace", "Info", "Warn", "Error", "User"};
    std::fprintf(stderr, "[%s] %s\n", names[level], line);
}

uint32_t now_ms()
{
    const log_clock_t clock = g_clock.load(std::memory_order_acquire);
    if (clock) return clock();
    const auto t = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(t).count());
}

void write(log_level_t level, const char *line)
{
    log_sink_t sink = g_sink.load(std::memory_order_acquire);
    (sink ? sink : print_stderr)(level, line);
}

// Under g_repeat.mu.
void tell_repeats(uint32_t now)
{
    repeat_t &r = g_repeat;
    if (!r.count) return;
    constexpr int width = static_cast<int>(LINE_SIZE - 1);
    char line[REPEAT_LINE_SIZE];
    if (!r.differs)
        std::snprintf(line, sizeof line, REPEAT_COUNT_FORMAT, width, r.written, r.count);
    else if (r.count == 1) // one other line: just what it said
        std::snprintf(line, sizeof line, "%.*s", width, r.line);
    else
        std::snprintf(line, sizeof line, SIMILAR_COUNT_FORMAT, width, r.line, r.count);
    write(r.level, line);
    std::memcpy(r.written, r.line, sizeof r.line);
    r.count = 0;
    r.differs = false;
    r.said_at = now;
}

// Whether two lines are the same but for their numbers (runs of digits).
bool same_but_numbers(const char *a, const char *b)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (;;) {
        if (digit(*a) && digit(*b)) {
            while (digit(*a)) a++;
            while (digit(*b)) b++;
            continue;
        }
        if (*a != *b) return false;
        if (!*a) return true;
        a++, b++;
    }
}

} // namespace

void log_set_level(log_level_t level) { g_level.store(level, std::memory_order_relaxed); }

log_level_t log_level(void) { return g_level.load(std::memory_order_relaxed); }

void log_set_sink(log_sink_t sink)
{
    repeat_t &r = g_repeat;
    std::lock_guard<std::mutex> lock(r.mu);
    tell_repeats(now_ms());
    r.level = LOG_NONE; // the new place has not seen the last line
    g_sink.store(sink, std::memory_order_release);
}

void log_set_clock(log_clock_t clock) { g_clock.store(clock, std::memory_order_release); }

void log_print(log_level_t level, const char *format, ...)
{
    if (level < LOG_TRACE || level >= LOG_NONE || level < log_level()) return;
    char line[sizeof g_repeat.line];
    va_list va;
    va_start(va, format);
    std::vsnprintf(line, sizeof line, format, va);
    va_end(va);
    repeat_t &r = g_repeat;
    std::lock_guard<std::mutex> lock(r.mu);
    const uint32_t now = now_ms();
    // A line said again after a quiet spell is news, not part of a flood.
    if (level == r.level && now - r.last_at < REPEAT_QUIET_MS && same_but_numbers(line, r.line)) {
        r.count++;
        if (std::strcmp(line, r.written) != 0) r.differs = true;
        std::memcpy(r.line, line, sizeof line);
        r.last_at = now;
        if (now - r.said_at >= REPEAT_PERIOD_MS) tell_repeats(now);
        return;
    }
    tell_repeats(now);
    write(level, line);
    r.level = level;
    std::memcpy(r.line, line, sizeof line);
    std::memcpy(r.written, line, sizeof line);
    r.said_at = r.last_at = now;
}

void log_flush(void)
{
    repeat_t &r = g_repeat;
    std::lock_guard<std::mutex> lock(r.mu);
    const uint32_t now = now_ms();
    if (!r.count || now - r.last_at < REPEAT_QUIET_MS) return;
    tell_repeats(now);
    r.level = LOG_NONE; // the line said again later is news again
}

void log_flush_all(void)
{
    repeat_t &r = g_repeat;
    std::lock_guard<std::mutex> lock(r.mu);
    tell_repeats(now_ms());
    r.level = LOG_NONE;
}
