// Threads, the wake semaphore, time, the temporary folder and whole-file
// writes on Win32. Threads keep their handle until joined, so a join really
// waits for the thread it started (an id may be reused once a thread ends).
#include "plat.h"
#include "plat_win32.h"

#include <windows.h>

#include <process.h>

#include <atomic>
#include <cstring>
#include <new>

// Heap record shared by the starter, the new thread and the joiner: fn and arg go in, result comes
// out, and join frees it.
struct plat_thread_s {
    HANDLE handle;
    DWORD id;
    plat_thread_fn fn;
    void *arg;
    void *result;
};

static unsigned __stdcall plat_thread_entry(void *p)
{
    auto *rec = static_cast<plat_thread_s *>(p);
    // The result is kept in the record so join can hand it back; the thread's exit code is always
    // 0.
    rec->result = rec->fn(rec->arg);
    return 0;
}

int plat_thread_start(plat_thread_t *thread, const void *, plat_thread_fn fn, void *arg)
{
    // The output is cleared first, so every failure leaves a null thread.
    if (thread) *thread = nullptr;
    if (!thread || !fn) return -1;
    auto *rec = new (std::nothrow) plat_thread_s{nullptr, 0, fn, arg, nullptr};
    if (!rec) return -1;
    // _beginthreadex sets the C runtime up for the thread.
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, plat_thread_entry, rec, 0, &id);
    if (!h) {
        delete rec;
        return -1;
    }
    // handle and id are filled in after the thread may already be running; the thread only reads
    // fn and arg and writes result, so these fields are not shared with it.
    rec->handle = reinterpret_cast<HANDLE>(h);
    rec->id = id;
    *thread = rec;
    return 0;
}

int plat_thread_join(plat_thread_t thread, void **result)
{
    // A join from the thread itself would wait on its own handle forever, so it is refused. A
    // failed wait keeps the record and handle.
    if (!thread || thread->id == GetCurrentThreadId()) return -1;
    if (WaitForSingleObject(thread->handle, INFINITE) != WAIT_OBJECT_0) return -1;
    CloseHandle(thread->handle);
    if (result) *result = thread->result;
    delete thread;
    return 0;
}

struct plat_sem_s {
    HANDLE handle;
};

// Upper bound on pending wakes; see plat_sem_post.
static constexpr LONG sem_max_count = 65536;

plat_sem_t plat_sem_create()
{
    HANDLE h = CreateSemaphoreW(nullptr, 0, sem_max_count, nullptr);
    if (!h) return nullptr;
    auto *s = new (std::nothrow) plat_sem_s{h};
    if (!s) CloseHandle(h);
    return s;
}

void plat_sem_destroy(plat_sem_t sem)
{
    if (!sem) return;
    CloseHandle(sem->handle);
    delete sem;
}

// A post beyond the maximum fails and is dropped: the count stays at 65536.
void plat_sem_post(plat_sem_t sem)
{
    if (sem) ReleaseSemaphore(sem->handle, 1, nullptr);
}

// Returns -1 when a post was taken and 0 on timeout or error. With a null semaphore it sleeps the
// full time and returns 0, like a timeout. ms goes to the system unchanged, so INFINITE waits
// without limit.
int plat_sem_wait(plat_sem_t sem, uint32_t ms)
{
    if (!sem) {
        plat_sleep(ms);
        return 0;
    }
    return WaitForSingleObject(sem->handle, ms) == WAIT_OBJECT_0 ? -1 : 0;
}

void plat_sleep(uint32_t ms) { Sleep(ms); }

// Offset added to every tick reading by plat_tick_skip.
static std::atomic<uint32_t> tick_skipped{0};

// The 64-bit tick is cut to 32 bits and the offset added modulo 2^32, so readings wrap about every
// 49.7 days.
uint32_t plat_tick_ms() { return static_cast<uint32_t>(GetTickCount64()) + tick_skipped.load(std::memory_order_relaxed); }

// Cumulative: two skips of 250 put every later reading 500 ms ahead.
void plat_tick_skip(uint32_t ms) { tick_skipped.fetch_add(ms, std::memory_order_relaxed); }

// Returns the folder's UTF-8 length with a trailing separator and writes it NUL-terminated. On
// failure it returns 0 with buf set to "". For "C:\Temp\", 8 bytes, size must be at least 9.
size_t plat_temp_dir(char *buf, size_t size)
{
    if (!buf || size == 0) return 0;
    buf[0] = '\0';
    wchar_t wide[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, wide);
    // GetTempPathW reports the size it would need when the path does not fit, so n above MAX_PATH
    // means nothing usable was written.
    if (n == 0 || n > MAX_PATH) return 0;
    std::string dir = plat_utf8(wide);
    if (dir.empty()) return 0;
    if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
    if (dir.size() + 1 > size) return 0;
    std::memcpy(buf, dir.c_str(), dir.size() + 1);
    return dir.size();
}

// Writes the data to a temporary file, flushes it and only then renames it over the target. Any
// failure deletes the temporary file and returns -1.
int plat_write_whole(const char *path, const void *data, size_t len)
{
    if (!path || !*path || (!data && len > 0)) return -1;
    std::wstring target = plat_wide(path);
    if (target.empty()) return -1;
    // Beside the target, so that the rename stays on one volume.
    std::wstring tmp = target + L".tmp" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetCurrentThreadId());
    // The process and thread ids in the name keep concurrent writers from sharing one temporary
    // file.
    HANDLE f = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return -1;
    const auto *p = static_cast<const uint8_t *>(data);
    size_t done = 0;
    bool ok = true;
    while (ok && done < len) {
        // WriteFile takes a DWORD count, so data goes in chunks of at most 1 GiB; a zero-byte
        // write ends the loop instead of spinning.
        DWORD chunk = static_cast<DWORD>(len - done > 1u << 30 ? 1u << 30 : len - done), wrote = 0;
        ok = WriteFile(f, p + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(f);
    // The handle is closed even after a failed write, and a failed close also fails the whole
    // write.
    ok = CloseHandle(f) && ok;
    if (!ok || !MoveFileExW(tmp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tmp.c_str());
        return -1;
    }
    return 0;
}

// True for any existing file or folder.
bool plat_path_exists(const char *path)
{
    return path && *path && GetFileAttributesW(plat_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Files on Windows are shared by their folder's rights, not by an owner.
int plat_file_owner(const char *, std::string *) { return -1; }

// Returns 0 with the whole file in *out, -2 when it is larger than max, -3 when the handle is not
// a disk file (a pipe, console or device), and -1 otherwise. *out is empty after every nonzero
// result.
int plat_read_whole(const char *path, size_t max, std::string *out)
{
    if (!out) return -1;
    out->clear();
    if (!path || !*path) return -1;
    HANDLE f = CreateFileW(plat_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size{};
    int rc = 0;
    if (GetFileType(f) != FILE_TYPE_DISK) {
        rc = -3;
    } else if (!GetFileSizeEx(f, &size) || size.QuadPart < 0) {
        rc = -1;
    } else if (static_cast<uint64_t>(size.QuadPart) > max) {
        rc = -2;
    } else {
        out->resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (rc == 0 && done < out->size()) {
            DWORD chunk = static_cast<DWORD>(out->size() - done > 1u << 30 ? 1u << 30 : out->size() - done), got = 0;
            // A zero-byte read before the expected end means the file shrank while being read,
            // which is treated as failure.
            if (!ReadFile(f, out->data() + done, chunk, &got, nullptr) || got == 0) rc = -1;
            done += got;
        }
        if (rc != 0) out->clear();
    }
    CloseHandle(f);
    return rc;
}
