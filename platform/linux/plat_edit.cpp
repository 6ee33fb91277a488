// The native text box's editing rules. The window driver feeds it typed text
// and keys while it is shown and draws what plat_edit_get_view describes.
#include "plat.h"

#include "lvgl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// State of the single box: text is UTF-8, caret is a byte offset kept on a character boundary, and
// version grows on every change so the drawer can tell when to redraw.
struct edit_state {
    bool visible = false;
    int x = 10, y = 10, w = 200, h = 100;
    std::string text;
    std::string undo;
    size_t caret = 0;
    bool all_selected = false;
    bool password = false;
    std::string masked; // what the box shows in password mode
    uint32_t version = 0;
    void (*commit)() = nullptr;
    void (*cancel)() = nullptr;
};
edit_state box;

// Continuation bytes have the form 10xxxxxx, e.g. 0xA9 & 0xC0 == 0x80.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts only the bytes that start a character, so "é" (two bytes) counts as one.
size_t char_count(const std::string &s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !is_continuation(c); }));
}

// Steps back over continuation bytes to the first byte of the previous character; 0 stays 0.
size_t prev_char(const std::string &s, size_t pos)
{
    if (pos == 0) return 0;
    do --pos;
    while (pos > 0 && is_continuation(s[pos]));
    return pos;
}

size_t next_char(const std::string &s, size_t pos)
{
    if (pos >= s.size()) return s.size();
    do ++pos;
    while (pos < s.size() && is_continuation(s[pos]));
    return pos;
}

void changed() { ++box.version; }

// Every edit goes through here so that Ctrl+Z can take it back.
void replace(size_t from, size_t to, std::string_view with)
{
    // Only one step is kept. Ctrl+Z swaps text and undo, so pressing it twice redoes.
    box.undo = box.text;
    box.text.replace(from, to - from, with);
    box.caret = from + with.size();
    box.all_selected = false;
    changed();
}

void insert(std::string_view s)
{
    if (box.all_selected)
        replace(0, box.text.size(), s);
    else
        replace(box.caret, box.caret, s);
}

void erase(bool before)
{
    // Backspace at the start or Delete at the end changes nothing and leaves undo as it was.
    if (box.all_selected) {
        replace(0, box.text.size(), "");
    } else if (before && box.caret > 0) {
        replace(prev_char(box.text, box.caret), box.caret, "");
    } else if (!before && box.caret < box.text.size()) {
        replace(box.caret, next_char(box.text, box.caret), "");
    }
}

void move_caret(size_t to)
{
    box.caret = to;
    box.all_selected = false;
    changed();
}

void text_input(bool on)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) {
        SDL_Rect r{box.x, box.y, box.w, box.h};
        // Tells an input method where to place its candidate window.
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Overwrites a string's characters before it is emptied.
void wipe(std::string &s)
{
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

} // namespace

// The box exists from the start; kept for callers written for a native control.
bool plat_edit_create() { return true; }

void plat_edit_show(int x, int y, int w, int h, const char *text)
{
    box.x = x;
    box.y = y;
    box.w = std::max(w, 1);
    box.h = std::max(h, static_cast<int>(plat_edit_line_height));
    box.text = text ? text : "";
    box.text.resize(plat_edit_one_line(box.text.data()));
    box.undo.clear();
    box.caret = box.text.size();
    // The whole text starts selected with the caret at its end, so the first character typed
    // replaces it.
    box.all_selected = true;
    box.visible = true;
    changed();
    text_input(true);
}

void plat_edit_hide()
{
    // The wipe runs even when the box is already hidden, and every hide turns password mode off,
    // so it must be set again for the next use.
    if (box.password) {
        // the typed password goes with the box
        wipe(box.text);
        wipe(box.undo);
        wipe(box.masked);
        box.caret = 0;
    }
    box.password = false;
    if (!box.visible) return;
    box.visible = false;
    changed();
    text_input(false);
}

bool plat_edit_visible() { return box.visible; }

void plat_edit_get_text(char *buf, size_t size)
{
    if (!buf || size == 0) return;
    // The copy is cut to size - 1 bytes and backed up to a character start: "aé" (bytes 'a', 0xC3,
    // 0xA9) with size 3 gives n = 2, a continuation byte, so n becomes 1 and only "a" is copied.
    size_t n = std::min(box.text.size(), size - 1);
    // Never end the copy inside a character.
    if (n < box.text.size())
        while (n > 0 && is_continuation(box.text[n])) --n;
    std::memcpy(buf, box.text.data(), n);
    buf[n] = '\0';
}

void plat_edit_set_handlers(void (*commit)(), void (*cancel)())
{
    box.commit = commit;
    box.cancel = cancel;
}

void plat_edit_set_password(bool on)
{
    if (box.password == on) return;
    box.password = on;
    changed();
}

void plat_edit_input_text(const char *utf8)
{
    if (!box.visible || !utf8) return;
    std::string_view s(utf8);
    // Splits the input into characters and drops control characters and DEL. Once the text holds
    // plat_edit_max_typed characters, only "." is still accepted.
    for (size_t i = 0; i < s.size();) {
        size_t end = i + 1;
        while (end < s.size() && is_continuation(s[end])) ++end;
        std::string_view ch = s.substr(i, end - i);
        i = end;
        if (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F) continue;
        if (ch != "." && char_count(box.text) >= plat_edit_max_typed) continue;
        insert(ch);
    }
}

void plat_edit_paste(const char *utf8)
{
    if (!box.visible || !utf8) return;
    std::string s = utf8;
    s.resize(plat_edit_one_line(s.data()));
    // The paste goes in whole as long as the text is below plat_edit_max_typed characters, so it
    // can take the text past that count.
    if (s.empty() || char_count(box.text) >= plat_edit_max_typed) return;
    insert(s);
}

void plat_edit_input_key(uint32_t key, bool ctrl)
{
    if (!box.visible) return;
    // Ctrl+A selects all and Ctrl+Z swaps in the undo text; any other Ctrl key is ignored.
    if (ctrl) {
        if (key == 'a') {
            box.all_selected = true;
            box.caret = box.text.size();
            changed();
        } else if (key == 'z') {
            std::swap(box.text, box.undo);
            move_caret(box.text.size());
        }
        return;
    }
    switch (key) {
    case LV_KEY_ENTER:
        if (box.commit) box.commit();
        break;
    case LV_KEY_ESC:
        if (box.cancel) box.cancel();
        break;
    case LV_KEY_BACKSPACE:
        erase(true);
        break;
    case LV_KEY_DEL:
        erase(false);
        break;
    case LV_KEY_LEFT:
        // With all selected, Left goes to the start and Right to the end, and the selection is
        // cleared.
        move_caret(box.all_selected ? 0 : prev_char(box.text, box.caret));
        break;
    case LV_KEY_RIGHT:
        move_caret(box.all_selected ? box.text.size() : next_char(box.text, box.caret));
        break;
    case LV_KEY_HOME:
        move_caret(0);
        break;
    case LV_KEY_END:
        move_caret(box.text.size());
        break;
    default:
        break;
    }
}

void plat_edit_get_view(plat_edit_view_t *view)
{
    if (!view) return;
    if (!box.password) {
        *view = {box.visible, box.x, box.y, box.w, box.h, box.text.c_str(), box.caret, box.all_selected, false, box.version};
        return;
    }
    // The real characters never leave the box for drawing.
    box.masked.assign(char_count(box.text), '*');
    size_t caret = char_count(box.text.substr(0, box.caret));
    *view = {box.visible, box.x, box.y, box.w, box.h, box.masked.c_str(), caret, box.all_selected, true, box.version};
}
