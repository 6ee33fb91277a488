// Scene file dialogs: the system's common item dialogs, run on the shared
// worker threads with COM started for that thread only.
#include "plat.h"
#include "plat_common.h"
#include "plat_win32.h"

#include <windows.h>
#include <shobjidl.h>

#include <string>

namespace {

// The dialog lists these two entries in this order; SetFileTypeIndex is one-based, so index 1
// preselects the SCN entry, and the count of 2 passed to SetFileTypeIndex's sibling SetFileTypes
// must match this array.
const COMDLG_FILTERSPEC filters[] = {{L"SCN Files (*.scn)", L"*.scn"}, {L"All Files (*.*)", L"*.*"}};

} // namespace

// The save or open dialog, owned by the main window.
bool plat_scene_dialog_ready(std::string *) { return true; }

// Runs the whole dialog with COM started on the calling thread and stopped again before returning.
// It returns cancelled only for a user cancel and chosen only once a file-system path has been
// written to *path. Every other outcome leaves *path untouched and reports failed, including
// CoInitializeEx failing, for example when the thread already uses another apartment model.
plat_dialog_result plat_scene_dialog(bool save, std::string *path)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return plat_dialog_failed;
    plat_dialog_result result = plat_dialog_failed;
    IFileDialog *dlg = nullptr;
    HRESULT hr = save ? CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                         reinterpret_cast<void **>(&dlg))
                      : CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                         reinterpret_cast<void **>(&dlg));
    if (SUCCEEDED(hr)) {
        FILEOPENDIALOGOPTIONS opts = 0;
        // Reading the current options first keeps the dialog's defaults and only adds the flags
        // below.
        dlg->GetOptions(&opts);
        opts |= save ? (FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST) : (FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM);
        dlg->SetOptions(opts);
        dlg->SetFileTypes(2, filters);
        dlg->SetFileTypeIndex(1);
        // A typed name without an extension gets ".scn" appended.
        dlg->SetDefaultExtension(L"scn");
        hr = dlg->Show(static_cast<HWND>(plat_main_window));
        // Cancel is told apart from a failed Show, so the caller can stay quiet when the user just
        // closed the dialog.
        if (hr == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
            result = plat_dialog_cancelled;
        } else if (SUCCEEDED(hr)) {
            IShellItem *item = nullptr;
            if (SUCCEEDED(dlg->GetResult(&item))) {
                PWSTR chosen = nullptr;
                // SIGDN_FILESYSPATH fails for items that have no file-system path, which leaves
                // the result at failed; the shell allocated the string, hence CoTaskMemFree.
                if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &chosen)) && chosen) {
                    *path = plat_utf8(chosen);
                    result = plat_dialog_chosen;
                    CoTaskMemFree(chosen);
                }
                item->Release();
            }
        }
        dlg->Release();
    }
    // Balances the CoInitializeEx above even when that call returned S_FALSE because COM was
    // already running on this thread.
    CoUninitialize();
    return result;
}

// Reads the whole file into *data in one ReadFile. An empty file succeeds without reading. A short
// read counts as failure, and after a failed read *data keeps the resized, partly filled buffer.
bool plat_scene_read_file(const std::string &path, std::string *data)
{
    HANDLE f = CreateFileW(plat_wide(path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // The size limit is checked before resize, so an oversized file is refused without allocating
    // for it.
    bool ok = GetFileSizeEx(f, &size) && size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= plat_scene_file_max;
    if (ok) {
        data->resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = data->empty() || (ReadFile(f, data->data(), static_cast<DWORD>(data->size()), &got, nullptr) && got == data->size());
    }
    CloseHandle(f);
    return ok;
}
