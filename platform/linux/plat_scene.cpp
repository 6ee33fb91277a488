// Scene file dialogs: a file-chooser program (zenity's command line) run on a
// worker thread, and the fixed scrambling of scene files.
#include "plat.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

std::atomic<void (*)(const char *)> import_handler{nullptr};
std::atomic<bool> import_running{false};
std::atomic<int> export_workers{0};
std::atomic<int> export_outcome{0};

constexpr size_t dialog_output_max = 4096;

enum dialog_result { dialog_failed = -1, dialog_cancelled = 0, dialog_chosen = 1 };

// Runs the file-dialog program with an argument vector (never a shell, so a
// file name is only ever data) and takes the chosen path from its output.
dialog_result run_dialog(bool save, std::string *path)
{
    char program[256];
    if (!plat_ini_get("FILE_DIALOG", program, sizeof program)) std::strcpy(program, "zenity");
    std::vector<const char *> argv = {program, "--file-selection"};
    if (save) {
        argv.insert(argv.end(), {"--save", "--confirm-overwrite", "--title=Export scene", "--filename=scene.scn"});
    } else {
        argv.push_back("--title=Import scene");
    }
    argv.insert(argv.end(), {"--file-filter=SCN Files (*.scn) | *.scn", "--file-filter=All Files (*.*) | *", nullptr});

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return dialog_failed;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    pid_t pid;
    int err = posix_spawnp(&pid, program, &fa, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (err != 0) {
        close(out[0]);
        return dialog_failed;
    }
    std::string text;
    char chunk[512];
    for (;;) {
        ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (text.size() < dialog_output_max) text.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1 || text.size() >= dialog_output_max) return dialog_failed;
    size_t eol = text.find_first_of("\r\n");
    if (eol != std::string::npos) text.resize(eol);
    if (WEXITSTATUS(status) == 1 || text.empty()) return dialog_cancelled;
    *path = text;
    return dialog_chosen;
}

// The default extension, unless that would silently replace another file
// than the one the user confirmed.
void add_default_extension(std::string *path)
{
    size_t slash = path->rfind('/');
    std::string base = path->substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.find('.') != std::string::npos) return;
    struct stat st;
    std::string with = *path + ".scn";
    if (stat(with.c_str(), &st) != 0) *path = with;
}

// The whole file, or false when it cannot be read or is too large to be a
// scene file.
bool read_file(const std::string &path, std::string *data)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= plat_scene_file_max;
    if (ok) {
        data->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < data->size()) {
            ssize_t n = read(fd, data->data() + done, data->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ok = done == data->size();
    }
    close(fd);
    return ok;
}

void hand_over(const char *text)
{
    if (auto fn = import_handler.load()) fn(text);
}

void export_worker(std::string text)
{
    std::string path;
    dialog_result r = run_dialog(true, &path);
    if (r == dialog_chosen) {
        add_default_extension(&path);
        plat_scene_scramble(reinterpret_cast<uint8_t *>(text.data()), text.size());
        export_outcome.store(plat_write_whole(path.c_str(), text.data(), text.size()) == 0 ? 1 : -1);
    } else if (r == dialog_failed) {
        export_outcome.store(-1);
    }
    export_workers.fetch_sub(1);
}

void import_worker()
{
    std::string path;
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
