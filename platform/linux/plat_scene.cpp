// Scene file dialogs: a file-chooser program (zenity's command line), run on
// the shared worker threads.
#include "plat.h"
#include "plat_common.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// The process environment, handed to the dialog program unchanged.
extern char **environ;

namespace {

// Output at or past this size is treated as a failure rather than cut into a wrong path.
constexpr size_t dialog_output_max = 4096;

std::string dialog_program()
{
    char program[256];
    // The program is named by the FILE_DIALOG setting, or "zenity" when it is not set.
    return plat_ini_get("FILE_DIALOG", program, sizeof program) ? program : "zenity";
}

bool runnable(const std::string &path)
{
    struct stat st;
    // Only a regular file this process may execute counts, so a folder with its execute bit set is
    // passed over.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Runs the file-dialog program with an argument vector (never a shell, so a
// file name is only ever data) and takes the chosen path from its output.
plat_dialog_result run_dialog(bool save, std::string *path)
{
    const std::string program = dialog_program();
    std::vector<const char *> argv = {program.c_str(), "--file-selection"};
    if (save) {
        argv.insert(argv.end(), {"--save", "--confirm-overwrite", "--title=Export scene", "--filename=scene.scn"});
    } else {
        argv.push_back("--title=Import scene");
    }
    // The trailing nullptr ends the argument vector for posix_spawnp.
    argv.insert(argv.end(), {"--file-filter=SCN Files (*.scn) | *.scn", "--file-filter=All Files (*.*) | *", nullptr});

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return plat_dialog_failed;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Standard input comes from /dev/null, so the program never reads the caller's input.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    // The copy made onto descriptor 1 carries no close-on-exec, so the child keeps only this end
    // of the pipe.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    pid_t pid;
    int err = posix_spawnp(&pid, program.c_str(), &fa, nullptr, const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent drops its write end at once; otherwise the read loop would never see end-of-file.
    close(out[1]);
    if (err != 0) {
        close(out[0]);
        return plat_dialog_failed;
    }
    std::string text;
    char chunk[512];
    for (;;) {
        ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Reading continues past the cap so the child is never left blocked on a full pipe. Only
        // the text kept stops growing, at most one chunk beyond the cap.
        if (text.size() < dialog_output_max) text.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 0 means a choice and 1 a cancel; a higher status or death by a signal is a
    // failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1 || text.size() >= dialog_output_max) return plat_dialog_failed;
    // Only the first line is the path, so "/tmp/a.scn\n" becomes "/tmp/a.scn".
    size_t eol = text.find_first_of("\r\n");
    if (eol != std::string::npos) text.resize(eol);
    // A zero exit with no output also counts as a cancel.
    if (WEXITSTATUS(status) == 1 || text.empty()) return plat_dialog_cancelled;
    *path = text;
    return plat_dialog_chosen;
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
    // "/tmp/x.d/scene" becomes "/tmp/x.d/scene.scn" only while no such file exists, because the
    // dot in the folder is ignored. "my.scene" is kept as typed.
    if (stat(with.c_str(), &st) != 0) *path = with;
}

} // namespace

// Looked up as posix_spawnp will: a name with a '/' as it is, else in PATH.
bool plat_scene_dialog_ready(std::string *program)
{
    const std::string name = dialog_program();
    bool found = false;
    if (name.find('/') != std::string::npos) {
        found = runnable(name);
    } else {
        const char *path = std::getenv("PATH");
        std::istringstream dirs(path ? path : "/bin:/usr/bin");
        // An empty PATH entry means the current folder.
        for (std::string dir; !found && std::getline(dirs, dir, ':');) found = runnable((dir.empty() ? "." : dir) + "/" + name);
    }
    // The name is returned only on failure, for the caller's message.
    if (!found && program) *program = name;
    return found;
}

plat_dialog_result plat_scene_dialog(bool save, std::string *path)
{
    plat_dialog_result r = run_dialog(save, path);
    if (save && r == plat_dialog_chosen) add_default_extension(path);
    return r;
}

bool plat_scene_read_file(const std::string &path, std::string *data)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The size is checked before any reading, and anything not a regular file is refused.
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
        // A file that ends before its recorded size gives false.
        ok = done == data->size();
    }
    close(fd);
    return ok;
}
