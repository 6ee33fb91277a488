// "nativecfg.ini" through the system's profile functions. A write goes to a
// copy of the file beside it, which then replaces the file, so a failed or
// interrupted write leaves the old settings whole.
#include "plat.h"
#include "plat_common.h"
#include "plat_win32.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex ini_mutex; // the serial port may be opened off the main thread
// Without a folder the profile functions would look in the Windows folder.
std::wstring ini_path = L".\\nativecfg.ini";
} // namespace

bool plat_ini_get_in(const char *section, const char *key, char *buf, size_t size)
{
    if (!buf || size == 0) return false;
    buf[0] = '\0';
    if (!section || !key) return false;
    std::lock_guard lock(ini_mutex);
    wchar_t value[1024];
    DWORD n = GetPrivateProfileStringW(plat_wide(section).c_str(), plat_wide(key).c_str(), L"", value, 1024, ini_path.c_str());
    if (n == 0) return false;
    std::string v = plat_utf8(value);
    size_t len = v.size() < size - 1 ? v.size() : size - 1;
    while (len > 0 && len < v.size() && (static_cast<unsigned char>(v[len]) & 0xC0) == 0x80) --len; // whole characters
    std::memcpy(buf, v.data(), len);
    buf[len] = '\0';
    return len > 0;
}

bool plat_ini_unreadable(std::string *why)
{
    std::lock_guard lock(ini_mutex);
    const DWORD attributes = GetFileAttributesW(ini_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    std::string reason = " is not a regular file";
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        HANDLE f = CreateFileW(ini_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            CloseHandle(f);
            return false;
        }
        reason = " cannot be read: error " + std::to_string(GetLastError());
    }
    if (why) *why = plat_utf8(ini_path.c_str()) + reason;
    return true;
}

int plat_ini_set_in(const char *section, const char *key, const char *value)
{
    if (!plat_ini_valid_name(section) || !plat_ini_valid_name(key) || !value || std::strpbrk(value, "\r\n")) return -1;
    std::lock_guard lock(ini_mutex);
    std::wstring tmp = ini_path + L".new";
    DeleteFileW(tmp.c_str());
    if (GetFileAttributesW(ini_path.c_str()) != INVALID_FILE_ATTRIBUTES && !CopyFileW(ini_path.c_str(), tmp.c_str(), FALSE))
        return -1;
    bool ok = WritePrivateProfileStringW(plat_wide(section).c_str(), plat_wide(key).c_str(), plat_wide(value).c_str(),
                                         tmp.c_str()) != 0;
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, tmp.c_str()); // flush any cached write
    if (ok) {
        HANDLE f = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ok = f != INVALID_HANDLE_VALUE && FlushFileBuffers(f);
        if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    }
    if (!ok || !MoveFileExW(tmp.c_str(), ini_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tmp.c_str());
        return -1;
    }
    return 0;
}

void plat_ini_set_path(const char *path)
{
    std::lock_guard lock(ini_mutex);
    ini_path = path && *path ? plat_wide(path) : L".\\nativecfg.ini";
}
