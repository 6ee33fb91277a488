// Scene export and import on short-lived worker threads: the layer's dialog
// chooses the file; the text is scrambled on the way to the disk and
// unscrambled on the way back.
#include "plat.h"
#include "plat_common.h"

#include <atomic>
#include <string>
#include <thread>

namespace {

std::atomic<void (*)(const char *)> import_handler{nullptr};
std::atomic<bool> import_running{false};
std::atomic<int> export_workers{0};
std::atomic<int> export_outcome{0};

void hand_over(const char *text)
{
    if (auto fn = import_handler.load()) fn(text);
}

void export_worker(std::string text)
{
    std::string path;
    plat_dialog_result r = plat_scene_dialog(true, &path);
    if (r == plat_dialog_chosen) {
        plat_scene_scramble(reinterpret_cast<uint8_t *>(text.data()), text.size());
        // Written aside and renamed: a failed write leaves the old file.
        export_outcome.store(plat_write_whole(path.c_str(), text.data(), text.size()) == 0 ? 1 : -1);
    } else if (r == plat_dialog_failed) {
        export_outcome.store(-1);
    }
    export_workers.fetch_sub(1);
}

void import_worker()
{
    std::string path;
    plat_dialog_result r = plat_scene_dialog(false, &path);
    if (r == plat_dialog_failed) {
        hand_over(nullptr);
    } else if (r == plat_dialog_chosen) {
        std::string data;
        if (plat_scene_read_file(path, &data)) {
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
