// Scene file dialogs: the system's common item dialogs, each on a
// short-lived worker thread with COM started for that thread only; the file
// is scrambled on the way to the disk and unscrambled on the way back.
#include "plat.h"
#include "plat_win32.h"

#include <windows.h>
#include <shobjidl.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

std::atomic<void (*)(const char *)> import_handler{nullptr};
std::atomic<bool> import_running{false};
std::atomic<int> export_workers{0};
std::atomic<int> export_outcome{0};

const COMDLG_FILTERSPEC filters[] = {{L"SCN Files (*.scn)", L"*.scn"}, {L"All Files (*.*)", L"*.*"}};

enum dialog_result { dialog_failed = -1, dialog_cancelled = 0, dialog_chosen = 1 };

// Shows the save or open dialog owned by the main window; the chosen
// file-system path in *path.
dialog_result run_dialog(bool save, std::wstring *path)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return dialog_failed;
    dialog_result result = dialog_failed;
    IFileDialog *dlg = nullptr;
    HRESULT hr = save ? CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                         reinterpret_cast<void **>(&dlg))
                      : CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                         reinterpret_cast<void **>(&dlg));
    if (SUCCEEDED(hr)) {
        FILEOPENDIALOGOPTIONS opts = 0;
        dlg->GetOptions(&opts);
        opts |= save ? (FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST) : (FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM);
        dlg->SetOptions(opts);
        dlg->SetFileTypes(2, filters);
        dlg->SetFileTypeIndex(1);
        dlg->SetDefaultExtension(L"scn");
        hr = dlg->Show(static_cast<HWND>(plat_main_window));
        if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
            result = dialog_cancelled;
        } else if (SUCCEEDED(hr)) {
            IShellItem *item = nullptr;
            if (SUCCEEDED(dlg->GetResult(&item))) {
                PWSTR chosen = nullptr;
                if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &chosen)) && chosen) {
                    *path = chosen;
                    result = dialog_chosen;
                    CoTaskMemFree(chosen);
                }
                item->Release();
            }
        }
        dlg->Release();
    }
    CoUninitialize();
    return result;
}

// The whole file, or false when it cannot be read or is too large to be a
// scene file.
bool read_file(const std::wstring &path, std::string *data)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= plat_scene_file_max;
    if (ok) {
        data->resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = data->empty() || (ReadFile(f, data->data(), static_cast<DWORD>(data->size()), &got, nullptr) && got == data->size());
    }
    CloseHandle(f);
    return ok;
}

void hand_over(const char *text)
{
    if (auto fn = import_handler.load()) fn(text);
}

void export_worker(std::string text)
{
    std::wstring path;
    dialog_result r = run_dialog(true, &path);
    if (r == dialog_chosen) {
        plat_scene_scramble(reinterpret_cast<uint8_t *>(text.data()), text.size());
        // Written aside and renamed: a failed write leaves the old file.
        export_outcome.store(plat_write_whole(plat_utf8(path.c_str()).c_str(), text.data(), text.size()) == 0 ? 1 : -1);
    } else if (r == dialog_failed) {
        export_outcome.store(-1);
    }
    export_workers.fetch_sub(1);
}

void import_worker()
{
    std::wstring path;
    dialog_result r = run_dialog(false, &path);
    if (r == dialog_failed) {
        hand_over(nullptr);
    } else if (r == dialog_chosen) {
        std::string data;
        if (read_file(path, &data)) {
            plat_scene_scramble(reinterpret_cast<uint8_t *>(data.data()), data.size());
            hand_over(data.c_str()); // a NUL inside the data ends the text
        } else {
            hand_over(""); // the scene page reports it as a wrong scene file
        }
    }
    import_running.store(false);
}

template <class Fn> bool start_detached(Fn fn)
{
    try {
        std::thread(std::move(fn)).detach();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

int plat_scene_export(const char *text)
{
    if (!text) return -1;
    export_workers.fetch_add(1);
    if (!start_detached([copy = std::string(text)]() mutable { export_worker(std::move(copy)); })) {
        export_workers.fetch_sub(1);
        return -1;
    }
    return 0;
}

int plat_scene_export_poll() { return export_outcome.exchange(0); }

bool plat_scene_export_busy() { return export_workers.load() > 0; }

int plat_scene_import()
{
    bool expected = false;
    if (!import_running.compare_exchange_strong(expected, true)) return -1;
    if (!start_detached(import_worker)) {
        import_running.store(false);
        return -1;
    }
    return 0;
}

bool plat_scene_import_busy() { return import_running.load(); }

void plat_scene_set_import_handler(void (*fn)(const char *text)) { import_handler.store(fn); }
