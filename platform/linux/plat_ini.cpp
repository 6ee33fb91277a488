// "nativecfg.ini", read and written like the desktop profile functions:
// [section] headers, key=value lines, names compared case-insensitively,
// blanks around names and values ignored, a value's enclosing quotes dropped,
// the first section of a name and the first matching key in it win. A write replaces the whole file through a
// temporary file and a rename, so the old file survives any failure. A file
// that is there but cannot be read is never written over.
#include "plat.h"
#include "plat_common.h"
#include "plat_posix.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::mutex ini_mutex; // the serial port map may be read off the main thread
std::string ini_path = "nativecfg.ini";

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "[name]" gives name; anything else is not a header.
bool section_header(std::string_view line, std::string_view *name)
{
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    *name = trim(line.substr(1, close - 1));
    return true;
}

bool key_line(std::string_view line, std::string_view *key, std::string_view *value)
{
    line = trim(line);
    if (line.empty() || line.front() == ';') return false;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    *key = trim(line.substr(0, eq));
    *value = trim(line.substr(eq + 1));
    return true;
}

// The file's lines; false when it is there but cannot be read (no
// permission, not a regular file), which a missing file is not.
bool read_lines(const std::string &path, std::vector<std::string> *lines, bool *crlf)
{
    lines->clear();
    *crlf = false;
    // Anything but a regular file cannot be read; a FIFO would hang start-up.
    int fd = plat_open_regular(path.c_str());
    if (fd == -1 && errno == ENOENT) return true;
    FILE *f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!f) {
        if (fd >= 0) close(fd);
        return false;
    }
    std::string cur;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (!cur.empty() && cur.back() == '\r') {
                cur.pop_back();
                *crlf = true;
            }
            lines->push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(static_cast<char>(c));
        }
    }
    if (!cur.empty()) lines->push_back(std::move(cur));
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Values that could not be saved, kept for this run: a file that could not
// be read is never written over, and what it held is not known.
struct held_value {
    std::string section, key, value;
};
std::vector<held_value> held;

held_value *held_find(std::string_view section, std::string_view key)
{
    for (held_value &h : held)
        if (same_name(h.section, trim(section)) && same_name(h.key, trim(key))) return &h;
    return nullptr;
}

// A value as the file gives it: enclosing quotes dropped, cut to the buffer;
// true when not empty.
bool copy_value(std::string_view v, char *buf, size_t size)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    // A stray NUL in the file ends the value, so the result and the
    // text the caller gets agree (an empty LANG still reads as "en").
    v = v.substr(0, v.find('\0'));
    size_t n = std::min(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return n > 0;
}
} // namespace

bool plat_ini_get_in(const char *section, const char *key, char *buf, size_t size)
{
    if (!buf || size == 0) return false;
    buf[0] = '\0';
    if (!section || !key) return false;
    std::lock_guard lock(ini_mutex);
    if (const held_value *h = held_find(section, key)) return copy_value(h->value, buf, size);
    bool crlf;
    std::vector<std::string> lines;
    read_lines(ini_path, &lines, &crlf);
    bool in_section = false;
    for (const std::string &line : lines) {
        std::string_view name, k, v;
        if (section_header(line, &name)) {
            if (in_section) break; // a later section of the same name is never read
            in_section = same_name(name, section);
            continue;
        }
        if (!in_section || !key_line(line, &k, &v) || !same_name(k, key)) continue;
        return copy_value(v, buf, size);
    }
    return false;
}

int plat_ini_set_in(const char *section, const char *key, const char *value)
{
    if (!plat_ini_valid_name(section) || !plat_ini_valid_name(key) || !value || std::strpbrk(value, "\r\n")) return -1;
    std::lock_guard lock(ini_mutex);
    // Not saved, the value still holds for this run.
    auto hold = [&] {
        if (held_value *h = held_find(section, key))
            h->value = value;
        else
            held.push_back({std::string(trim(section)), std::string(trim(key)), value});
        return -1;
    };
    bool crlf;
    std::vector<std::string> lines;
    if (!read_lines(ini_path, &lines, &crlf)) return hold();
    std::string entry = std::string(trim(key)) + "=" + value;

    // Replace the key in its section, or add it after the section's last entry.
    bool in_section = false, found_section = false, done = false;
    size_t insert_at = lines.size();
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string_view name, k, v;
        if (section_header(lines[i], &name)) {
            if (in_section) break;
            in_section = same_name(name, section);
            if (in_section) {
                found_section = true;
                insert_at = i + 1;
            }
        } else if (in_section && key_line(lines[i], &k, &v)) {
            if (same_name(k, key)) {
                lines[i] = entry;
                done = true;
            } else {
                insert_at = i + 1;
            }
        }
    }
    if (!done) {
        if (!found_section) {
            lines.push_back("[" + std::string(trim(section)) + "]");
            insert_at = lines.size();
        }
        lines.insert(lines.begin() + static_cast<ptrdiff_t>(insert_at), entry);
    }
    std::string data;
    for (const std::string &l : lines) data += l + (crlf ? "\r\n" : "\n");
    if (plat_write_whole(ini_path.c_str(), data.data(), data.size()) != 0) return hold();
    std::erase_if(held, [&](const held_value &h) { return same_name(h.section, trim(section)) && same_name(h.key, trim(key)); });
    return 0;
}

bool plat_ini_unreadable(std::string *why)
{
    std::lock_guard lock(ini_mutex);
    const int fd = plat_open_regular(ini_path.c_str());
    if (fd >= 0) close(fd);
    if (fd >= 0 || (fd == -1 && errno == ENOENT)) return false;
    if (why) *why = ini_path + (fd == -2 ? " is not a regular file" : " cannot be read: " + std::string(std::strerror(errno)));
    return true;
}

void plat_ini_set_path(const char *path)
{
    std::lock_guard lock(ini_mutex);
    ini_path = path ? path : "nativecfg.ini";
    held.clear();
}
