// Platform services the rest of the program calls: threads, the wake
// semaphore, time, the settings file, the native text box, the serial port,
// the network adapter list and the scene file dialogs. Nothing above this
// header calls the operating system directly, so another platform only has to
// provide these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------- threads

using plat_thread_fn = void *(*)(void *arg);

// Joinable handle of a started thread; it stays valid until joined.
struct plat_thread_s;
using plat_thread_t = plat_thread_s *;

// Starts fn(arg) on a new thread. attr is ignored (kept for callers written
// against pthread-like calls). 0 and *thread set on success; -1 and *thread
// null on failure.
int plat_thread_start(plat_thread_t *thread, const void *attr, plat_thread_fn fn, void *arg);

// Waits for the thread to end, stores fn's result in *result when result is
// not null and releases the handle. 0 on success, -1 for a null handle or a
// thread joining itself.
int plat_thread_join(plat_thread_t thread, void **result);

// ---------------------------------------------------------------- wake semaphore

// Counting semaphore, initial count 0, at most 65536 posts kept.
struct plat_sem_s;
using plat_sem_t = plat_sem_s *;

plat_sem_t plat_sem_create();          // null on failure
void plat_sem_destroy(plat_sem_t sem); // null does nothing
// Any thread may post. A null semaphore does nothing.
void plat_sem_post(plat_sem_t sem);
// Waits at most ms milliseconds: -1 when signalled (one post taken), 0 on
// time-out. A null semaphore sleeps ms and returns 0.
int plat_sem_wait(plat_sem_t sem, uint32_t ms);

// ---------------------------------------------------------------- time, folders

void plat_sleep(uint32_t ms);
// Milliseconds from an arbitrary start, monotonic, wrapping at 2^32.
uint32_t plat_tick_ms();
// Moves that clock on by ms at once (tests: the program's timers and
// time-outs come due without the wait).
void plat_tick_skip(uint32_t ms);
// The temporary folder with a trailing '/', e.g. "/tmp/" ($TMPDIR when set
// and absolute). Returns the length, or 0 when it does not fit buf (buf then
// holds "").
size_t plat_temp_dir(char *buf, size_t size);

// Replaces the file at path with len bytes of data: written beside it,
// flushed, then renamed over it, so a failure (reported as -1) leaves the
// old file or none, never a part. 0 on success. Anything but a regular file
// at path (a folder, a FIFO, a device) is left in place: -1. The file keeps
// its mode (a new one follows the umask); a symbolic link at path stays,
// the file it leads to is replaced.
int plat_write_whole(const char *path, const void *data, size_t len);
// Reads a whole file into *out: 0 on success, -1 when it cannot be read,
// -2 when it holds more than max bytes, -3 when path is not a regular file
// (opened without blocking: a FIFO is never waited on); *out is then empty.
int plat_read_whole(const char *path, size_t max, std::string *out);
// True when anything (a file, a folder, a FIFO) is at path.
bool plat_path_exists(const char *path);
// Who owns what is at path: 1 another user (*name: theirs, "uid N" when
// the system has no name for it, empty when the owner is not one this user
// namespace maps), 0 the caller, -1 nothing there or not known on this
// system.
int plat_file_owner(const char *path, std::string *name);

// ---------------------------------------------------------------- settings file

// "nativecfg.ini" in the working directory, section "app". Keys compare
// case-insensitively; a missing file reads as empty.
bool plat_ini_get(const char *key, char *buf, size_t size);
// "LANG": its length, or 0 with buf = "en" when missing or empty.
int plat_ini_get_lang(char *buf, size_t size);
// Writes key = value into section "app", creating the file when needed. The
// file is replaced whole (written aside, then renamed), so a failed write
// leaves the old file; a file that is there but cannot be read is never
// written over. 0 on success, -1 on failure (on Linux the value then holds
// for this run all the same: reads give it, unsaved).
int plat_ini_set(const char *key, const char *value);
int plat_ini_set_lang(const char *value);
// Same rules for any section (the serial port map lives in "serial").
bool plat_ini_get_in(const char *section, const char *key, char *buf, size_t size);
int plat_ini_set_in(const char *section, const char *key, const char *value);
// Uses another settings file (tests); null restores "nativecfg.ini".
void plat_ini_set_path(const char *path);
// True when the settings file is there but cannot be read (not a regular
// file, no permission), which reads as missing; *why names it and says why.
bool plat_ini_unreadable(std::string *why);

// ---------------------------------------------------------------- main window

// The program's main window (an SDL_Window *), found once at start-up.
extern void *plat_main_window;
void *plat_find_main_window();
void plat_window_set_title(void *window, const char *title);

// Start-up splash: the built-in logo in a borderless window that fades in
// over plat_splash_fade_ms and stays plat_splash_hold_ms more; returns when
// it has closed. 1 shown, 0 skipped for want of a display, -1 when it could
// not be shown (start-up goes on without it), plat_splash_quit when a quit
// request (Ctrl+C, SIGTERM) closed it: the program then ends.
enum : uint32_t { plat_splash_fade_ms = 1000, plat_splash_hold_ms = 2000 };
enum : int { plat_splash_quit = 2 };
int plat_splash_show();
// The same, shown whatever the video driver (tests): 1, -1 or plat_splash_quit.
int plat_splash_run();
// The window's opacity elapsed_ms after it opened (0..255).
uint8_t plat_splash_alpha(uint32_t elapsed_ms);
// The window is the size of its picture, clipped to a rounded rectangle whose
// corners are quarters of a plat_splash_corner x plat_splash_corner ellipse.
enum : int { plat_splash_corner = 12 };
bool plat_splash_inside(int w, int h, int x, int y);
// The picture as shown: w x h pixels, 0xAARRGGBB, transparent outside the
// clip; false when the logo cannot be decoded.
bool plat_splash_picture(std::vector<uint32_t> *argb, int *w, int *h);

// ---------------------------------------------------------------- start-up

// The steps of the program's start that differ by system, in the order
// the entry calls them.
// Shift is held down while the program starts (factory mode).
bool plat_start_shift_held();
// The socket library for the whole run (Winsock; nothing elsewhere), until
// plat_start_end.
void plat_start_net();
// The display the main window will open on, held until
// plat_start_window_done: a display server that lost its last client
// resets, dropping the next connection. False, with the reason on stderr,
// when a display is named but cannot be opened (without one the program
// runs headless).
bool plat_start_display();
// After windrv_init: lets go of that display; failed says the main window
// could not be made (the reason goes to stderr where the system gives one).
void plat_start_window_done(bool failed);
// A debug start's console (Windows), and UTF-8 output in every mode.
void plat_start_console(bool debug);
// The end of the run: what plat_start_net took.
void plat_start_end();

// The debug options window of a "DEBUG=yes" start: serial port, baud rate
// and the start-up switches, the same choices whichever draws it.
enum plat_debug_switch_t : uint8_t {
    PLAT_DEBUG_NO_SPECTRUM,
    PLAT_DEBUG_NO_ONLINE_LOCK,
    PLAT_DEBUG_NO_HEARTBEAT,
    PLAT_DEBUG_NO_RECONNECT,
    PLAT_DEBUG_PRINT_BT_MODULE,
    PLAT_DEBUG_PRINT_TX,
    PLAT_DEBUG_PRINT_RX,
    PLAT_DEBUG_TAKE_OVER_PANEL,
    PLAT_DEBUG_PRINT_FRIENDLY_WRITES,
    PLAT_DEBUG_SWITCH_COUNT
};
// A switch's check box, in the window's order (the enum's).
struct plat_debug_switch_row_t {
    const char *text;
    bool ticked_at_start;
};
extern const plat_debug_switch_row_t plat_debug_switches[PLAT_DEBUG_SWITCH_COUNT];
// The port box offers "COM1".."COM<plat_debug_port_count>", the baud box
// plat_debug_bauds; each opens on the item given.
enum : int { plat_debug_port_count = 10, plat_debug_port_at_start = 4, plat_debug_baud_at_start = 2 };
enum : size_t { plat_debug_baud_count = 3 };
extern const char *const plat_debug_bauds[plat_debug_baud_count];
// What a confirmed window chose.
struct plat_debug_choice_t {
    char serial_port[12];
    uint32_t baud;
    bool ticked[PLAT_DEBUG_SWITCH_COUNT];
};
// The system's own window, before the toolkit starts: 1 confirmed (*choice
// written), 0 cancelled or closed, -1 when it cannot be made, or
// plat_debug_dialog_toolkit where the system has none: the toolkit draws
// the window in the main window once it is open.
enum : int { plat_debug_dialog_toolkit = 2 };
int plat_debug_dialog_run(plat_debug_choice_t *choice);

// ---------------------------------------------------------------- native text box

// The single-line box the text entry types into: UTF-8 in and out, whole
// text selected when shown, Enter commits, Escape cancels, at most 31 typed
// characters (full stops, Backspace, copy and undo always pass; a paste while
// the box holds 30 or fewer characters may go beyond). It holds one line: a
// line break shown or pasted into it is a space.
enum : int { plat_edit_max_typed = 31 };

// Makes each line break of a UTF-8 text one space, in place: LF, CR, CR LF
// (one break), VT, FF, NEL, LS and PS. Other characters stay. Gives the new
// length, never more than the old.
size_t plat_edit_one_line(char *utf8);

bool plat_edit_create();
void plat_edit_show(int x, int y, int w, int h, const char *text);
void plat_edit_hide();
void plat_edit_get_text(char *buf, size_t size);
bool plat_edit_visible();
// What Enter and Escape call (the text entry's commit and cancel). Set by
// the application at start-up; null handlers do nothing.
void plat_edit_set_handlers(void (*commit)(), void (*cancel)());
// Password mode: the box shows one "*" per character and copies nothing out;
// the text read back stays the real one. Hiding the box ends the mode and
// overwrites the typed text.
void plat_edit_set_password(bool on);

// Input to the box, fed by the window driver while the box is shown (also
// how tests type into it).
void plat_edit_input_text(const char *utf8); // typed or composed characters
// key: the toolkit's key codes (LV_KEY_ENTER, LV_KEY_ESC, LV_KEY_BACKSPACE,
// LV_KEY_DEL, LV_KEY_LEFT, LV_KEY_RIGHT, LV_KEY_HOME, LV_KEY_END); with ctrl,
// 'a' selects all and 'z' undoes the last change.
void plat_edit_input_key(uint32_t key, bool ctrl);
void plat_edit_paste(const char *utf8); // each line break a space

// What the box shows, for the window driver; version changes with every
// change of the box.
struct plat_edit_view_t {
    bool visible;
    int x, y, w, h;   // frame coordinates; h at least plat_edit_line_height
    const char *text; // valid until the next change; "*"s in password mode
    size_t caret;     // byte offset into text
    bool all_selected;
    bool password;
    uint32_t version;
};
enum : int { plat_edit_line_height = 30 };
void plat_edit_get_view(plat_edit_view_t *view);

// ---------------------------------------------------------------- serial port

// "COMn" (n = 1..255) is opened at the device path that section "serial" of
// the settings file gives for that name (e.g. COM8=/dev/ttyUSB0); without an
// entry COMn is /dev/ttyS<n-1>. 8 data bits, no parity, one stop bit, no flow
// control, any baud rate (128000 included).
struct plat_serial_s;
using plat_serial_t = plat_serial_s;

using plat_serial_rx_fn = void (*)(plat_serial_t *port, const uint8_t *data, size_t len);

// null when the name is not "COMn", the device cannot be opened or set up.
plat_serial_t *plat_serial_open(const char *name, uint32_t baud);
// Called on the port's reader thread with chunks of at most 256 bytes.
void plat_serial_set_rx_callback(plat_serial_t *port, plat_serial_rx_fn fn);
// Writes the whole block: nonzero when written, 0 when the write failed or
// did not finish within plat_serial_write_timeout_ms, -1 when the port is
// closed or gone.
int plat_serial_write(plat_serial_t *port, const uint8_t *data, size_t len);
// Stops the reader (returns after it has ended), closes the device and frees
// the record. Main thread only; null does nothing. Also for a port whose
// device has vanished.
void plat_serial_close(plat_serial_t *port);
// 1 while the device is usable; 0 once it has vanished (the reader ended).
int plat_serial_alive(const plat_serial_t *port);
// The device path a port name maps to; 0 on success, -1 for a bad name.
int plat_serial_device_path(const char *name, char *buf, size_t size);

enum : uint32_t { plat_serial_write_timeout_ms = 1000 };

// ---------------------------------------------------------------- network adapters

struct plat_adapter_t {
    uint32_t addr;        // first IPv4 address, network byte order
    uint32_t netmask;     // network byte order
    char description[64]; // interface name, NUL-terminated
};

// Fills at most max adapters (up, not loopback, with an IPv4 address);
// returns how many, or -1 when the list cannot be read.
int plat_adapter_list(plat_adapter_t *out, int max);
// Replaces the source of plat_adapter_list (tests); null restores the system's.
using plat_adapter_source_fn = int (*)(plat_adapter_t *out, int max);
void plat_adapter_set_source(plat_adapter_source_fn fn);

// ---------------------------------------------------------------- scene files

// Scrambles or unscrambles (the same operation) len bytes in place:
// byte i ^= table[i % 128].
void plat_scene_scramble(uint8_t *data, size_t len);

// Shows the save dialog on a worker thread and writes the scrambled text to
// the chosen file. Returns at once; the outcome comes from
// plat_scene_export_poll. 0 when the dialog was started, -1 otherwise.
int plat_scene_export(const char *text);
// 0 nothing new (still open, cancelled or never started), 1 the file was
// written, -1 the dialog could not be shown or writing failed. Reading
// clears the outcome.
int plat_scene_export_poll();
bool plat_scene_export_busy(); // an export dialog or write is under way

// Shows the open dialog on a worker thread; the unscrambled text goes to the
// import handler. Only one import at a time: -1 while one is open, else 0.
// A file larger than plat_scene_file_max, or one that cannot be read, hands
// over "" (not a scene file); a cancelled dialog hands over nothing.
int plat_scene_import();
bool plat_scene_import_busy();
// Where the import worker hands its text (the application's import slot);
// called on the worker thread. Null drops the text.
void plat_scene_set_import_handler(void (*fn)(const char *text));

enum : size_t { plat_scene_file_max = 512 * 1024 };

// The file-dialog program (zenity-compatible command line) comes from the
// settings key "FILE_DIALOG"; "zenity" when missing.
// False when the file chooser cannot be started because its program is not
// installed (not found where the system looks for programs); *program then
// names it. The system's own dialogs are always there.
bool plat_scene_dialog_ready(std::string *program);
