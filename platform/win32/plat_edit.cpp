// The native text box: a Win32 "Edit" child of the main window laid over
// the frame, subclassed for the entry's rules (Enter commits, Escape
// cancels, no context menu, at most 31 typed characters except full stops,
// Backspace, copy and undo; a pasted line break is a space). Positions come
// in frame coordinates and are put where the window shows that part of the
// frame.
#include "plat.h"
#include "plat_win32.h"

#include "windrv.h"

#include "lvgl.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct edit_state {
    HWND wnd = nullptr;
    WNDPROC prev = nullptr;
    HFONT font = nullptr;
    int x = 10, y = 10, w = 200, h = 100; // frame coordinates, as last shown
    bool password = false;
    uint32_t version = 0;
    std::string shown; // for plat_edit_get_view
    void (*commit)() = nullptr;
    void (*cancel)() = nullptr;
};
edit_state box;

int text_length()
{
    // Characters as the box counts them (UTF-16 units).
    return box.wnd ? GetWindowTextLengthW(box.wnd) : 0;
}

std::wstring one_line(std::string utf8)
{
    utf8.resize(plat_edit_one_line(utf8.data()));
    return plat_wide(utf8.c_str());
}

// The system's own paste keeps only a text's first line; here a line break
// is a space, as on every system.
void paste(const std::string &utf8)
{
    if (utf8.empty() || text_length() >= plat_edit_max_typed) return;
    SendMessageW(box.wnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(one_line(utf8).c_str()));
}

void paste_clipboard(HWND wnd)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(wnd)) return;
    std::wstring text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *p = static_cast<const wchar_t *>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    paste(plat_utf8(text.c_str()));
}

LRESULT CALLBACK plat_edit_proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    WNDPROC prev = box.prev;
    switch (msg) {
    case WM_DESTROY:
        if (box.font) DeleteObject(box.font);
        box.font = nullptr;
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        box.prev = nullptr;
        box.wnd = nullptr;
        return CallWindowProcW(prev, wnd, msg, wp, lp);
    case WM_CONTEXTMENU:
        return 0;
    case WM_CHAR:
        if (wp == 13) {
            if (box.commit) box.commit();
            return 0;
        }
        if (wp == 27) {
            if (box.cancel) box.cancel();
            break;
        }
        if (wp == 3 || wp == 8 || wp == 26 || wp == '.') break;
        if (text_length() >= plat_edit_max_typed) return 0;
        break;
    case WM_PASTE: // Ctrl+V and Shift+Insert
        paste_clipboard(wnd);
        return 0;
    case WM_COPY:
    case WM_CUT:
        if (box.password) return 0; // a typed password stays out of the clipboard
        break;
    default:
        break;
    }
    return CallWindowProcW(prev, wnd, msg, wp, lp);
}

// Frame rectangle to the client rectangle the window shows it in.
RECT to_client(int x, int y, int w, int h)
{
    RECT c{};
    HWND main = static_cast<HWND>(plat_main_window);
    if (!main || !GetClientRect(main, &c) || c.right <= 0 || c.bottom <= 0) return {x, y, x + w, y + h};
    int fw = 0, fh = 0;
    windrv_frame(&fw, &fh);
    if (fw <= 0 || fh <= 0) return {x, y, x + w, y + h};
    windrv_rect_t r = windrv_fit(fw, fh, c.right, c.bottom);
    return {r.x + MulDiv(x, r.w, fw), r.y + MulDiv(y, r.h, fh), r.x + MulDiv(x + w, r.w, fw), r.y + MulDiv(y + h, r.h, fh)};
}

} // namespace

bool plat_edit_create()
{
    if (box.wnd) return true;
    HWND main = static_cast<HWND>(plat_main_window);
    if (!main) return true; // nothing to put it in yet (no window)
    box.wnd = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_CENTER | ES_AUTOHSCROLL | ES_WANTRETURN, 10, 10, 200,
                              100, main, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!box.wnd) return true;
    box.font = CreateFontW(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft YaHei");
    SendMessageW(box.wnd, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), TRUE);
    box.prev = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(box.wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(plat_edit_proc)));
    return true;
}

void plat_edit_show(int x, int y, int w, int h, const char *text)
{
    plat_edit_create();
    box.x = x;
    box.y = y;
    box.w = std::max(w, 1);
    box.h = std::max(h, static_cast<int>(plat_edit_line_height));
    ++box.version;
    if (!box.wnd) return;
    // One line of the box's font.
    int line = plat_edit_line_height;
    if (HDC dc = GetDC(box.wnd)) {
        HGDIOBJ old = SelectObject(dc, box.font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc, &tm)) line = tm.tmHeight + 2 * GetSystemMetrics(SM_CYBORDER);
        SelectObject(dc, old);
        ReleaseDC(box.wnd, dc);
    }
    RECT r = to_client(box.x, box.y, box.w, box.h);
    int height = std::max<int>(r.bottom - r.top, line);
    SendMessageW(box.wnd, EM_SETPASSWORDCHAR, box.password ? L'*' : 0, 0);
    SetWindowPos(box.wnd, HWND_TOP, r.left, r.top, r.right - r.left, height, SWP_SHOWWINDOW);
    SetWindowTextW(box.wnd, one_line(text ? text : "").c_str());
    SendMessageW(box.wnd, EM_SETSEL, 0, -1);
    SetFocus(box.wnd);
}

void plat_edit_hide()
{
    box.password = false;
    ++box.version;
    if (!box.wnd) return;
    bool had_focus = GetFocus() == box.wnd;
    ShowWindow(box.wnd, SW_HIDE);
    if (had_focus && plat_main_window) SetFocus(static_cast<HWND>(plat_main_window)); // keys go back to the keypad
}

bool plat_edit_visible() { return box.wnd && IsWindowVisible(box.wnd); }

void plat_edit_get_text(char *buf, size_t size)
{
    if (!buf || size == 0) return;
    buf[0] = '\0';
    if (!box.wnd) return;
    int n = GetWindowTextLengthW(box.wnd);
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(box.wnd, w.data(), n + 1);
    std::string s = plat_utf8(w.c_str());
    size_t len = std::min(s.size(), size - 1);
    // Never end the copy inside a character.
    if (len < s.size())
        while (len > 0 && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80) --len;
    std::memcpy(buf, s.data(), len);
    buf[len] = '\0';
}

void plat_edit_set_handlers(void (*commit)(), void (*cancel)())
{
    box.commit = commit;
    box.cancel = cancel;
}

void plat_edit_set_password(bool on)
{
    box.password = on;
    ++box.version;
    if (box.wnd) {
        SendMessageW(box.wnd, EM_SETPASSWORDCHAR, on ? L'*' : 0, 0);
        InvalidateRect(box.wnd, nullptr, TRUE);
    }
}

// Input as the system delivers it to the box (tests and tools).
void plat_edit_input_text(const char *utf8)
{
    if (!plat_edit_visible()) return;
    for (wchar_t c : plat_wide(utf8)) SendMessageW(box.wnd, WM_CHAR, c, 0);
}

void plat_edit_input_key(uint32_t key, bool ctrl)
{
    if (!plat_edit_visible()) return;
    if (ctrl) {
        if (key == 'a') SendMessageW(box.wnd, EM_SETSEL, 0, -1);
        if (key == 'z') SendMessageW(box.wnd, WM_CHAR, 26, 0);
        return;
    }
    switch (key) {
    case LV_KEY_ENTER:
        SendMessageW(box.wnd, WM_CHAR, 13, 0);
        break;
    case LV_KEY_ESC:
        SendMessageW(box.wnd, WM_CHAR, 27, 0);
        break;
    case LV_KEY_BACKSPACE:
        SendMessageW(box.wnd, WM_CHAR, 8, 0);
        break;
    default:
        break;
    }
}

void plat_edit_paste(const char *utf8)
{
    if (!plat_edit_visible() || !utf8) return;
    paste(utf8);
}

void plat_edit_get_view(plat_edit_view_t *view)
{
    if (!view) return;
    char text[512];
    plat_edit_get_text(text, sizeof text);
    box.shown = box.password ? std::string(plat_wide(text).size(), '*') : text;
    *view = {plat_edit_visible(), box.x, box.y,        box.w,      box.h, box.shown.c_str(),
             box.shown.size(),    false, box.password, box.version};
}
