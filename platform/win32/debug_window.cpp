// The debug options window of a "DEBUG=yes" start: serial port, baud rate
// and the start-up switches, as a plain Win32 window before the toolkit
// starts.
#include "plat.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Control ids for the window's children. Switch i gets id_first_switch + i, and confirm reads it
// back with the same sum, so the switches need consecutive ids after every other control.
enum : int { id_label = 100, id_port = 101, id_baud = 102, id_ok = 103, id_cancel = 104, id_first_switch = 105 };

// Converts through a 64-unit buffer; the -1 length includes the terminator. A text needing more
// than 64 UTF-16 units makes the conversion fail and gives an empty string.
std::wstring wide(const char *utf8)
{
    wchar_t buf[64];
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, buf, 64);
    return n > 0 ? std::wstring(buf) : std::wstring();
}

// Shared by plat_debug_dialog_run and the window procedure; exit_code stays 0 unless confirm sets
// it to 1.
struct dialog_state {
    HFONT font = nullptr;
    int exit_code = 0;
    plat_debug_choice_t *choice = nullptr;
};
// Points at the stack state of plat_debug_dialog_run only while that call runs; control, confirm
// and the window procedure dereference it.
dialog_state *current;

// The id travels in the menu parameter, so GetDlgItemTextA and IsDlgButtonChecked can later find
// the control by it.
HWND control(HWND parent, const wchar_t *cls, const wchar_t *text, DWORD style, int x, int y, int w, int h, int id)
{
    HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleW(nullptr), nullptr);
    if (c && current->font) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(current->font), TRUE);
    return c;
}

void create_controls(HWND wnd)
{
    // Made before any control so control() can hand it to each one.
    current->font = CreateFontW(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
    control(wnd, L"STATIC", L"通信端口：", 0, 80, 30, 90, 30, id_label);
    HWND port = control(wnd, L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 190, 30, 130, 230, id_port);
    // Adds the items COM1 up to COM<count>; the start index is zero-based, so 0 selects COM1.
    for (int i = 1; i <= plat_debug_port_count; ++i) {
        wchar_t item[8];
        swprintf(item, 8, L"COM%d", i);
        SendMessageW(port, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(port, CB_SETCURSEL, plat_debug_port_at_start, 0);
    // Typing is limited to 11 characters, which fits a 12-byte buffer with its terminator, as baud
    // uses in confirm.
    SendMessageW(port, CB_LIMITTEXT, 11, 0);
    control(wnd, L"STATIC", L"波特率：", 0, 80, 80, 80, 30, id_label);
    HWND baud = control(wnd, L"COMBOBOX", L"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 190, 80, 130, 230, id_baud);
    for (const char *b : plat_debug_bauds) SendMessageW(baud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(b).c_str()));
    SendMessageW(baud, CB_SETCURSEL, plat_debug_baud_at_start, 0);
    SendMessageW(baud, CB_LIMITTEXT, 11, 0);
    control(wnd, L"BUTTON", L"确认", BS_PUSHBUTTON | WS_TABSTOP, 90, 140, 90, 40, id_ok);
    control(wnd, L"BUTTON", L"取消", BS_PUSHBUTTON | WS_TABSTOP, 220, 140, 90, 40, id_cancel);
    // Switches stack in the right column 30 pixels apart: switch 2 sits at y = 30 + 60 = 90.
    for (int i = 0; i < PLAT_DEBUG_SWITCH_COUNT; ++i) {
        HWND c = control(wnd, L"BUTTON", wide(plat_debug_switches[i].text).c_str(), BS_AUTOCHECKBOX | WS_TABSTOP, 360,
                         30 + 30 * i, 200, 20, id_first_switch + i);
        SendMessageW(c, BM_SETCHECK, plat_debug_switches[i].ticked_at_start ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

// Port text is cut to the size of serial_port. The baud is parsed base 10, so text with no leading
// digits gives 0.
void confirm(HWND wnd)
{
    plat_debug_choice_t &c = *current->choice;
    GetDlgItemTextA(wnd, id_port, c.serial_port, sizeof c.serial_port);
    char baud[12] = "";
    GetDlgItemTextA(wnd, id_baud, baud, sizeof baud);
    c.baud = static_cast<uint32_t>(std::strtoul(baud, nullptr, 10));
    for (int i = 0; i < PLAT_DEBUG_SWITCH_COUNT; ++i) c.ticked[i] = IsDlgButtonChecked(wnd, id_first_switch + i) == BST_CHECKED;
    current->exit_code = 1;
}

LRESULT CALLBACK plat_debug_dialog_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        create_controls(wnd);
        return 0;
    // Labels and check boxes paint on the window colour, matching the class background brush.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_COMMAND:
        // LOWORD(wp) is the control id; OK reads the controls before DestroyWindow removes them.
        if (LOWORD(wp) == id_ok) {
            confirm(wnd);
            DestroyWindow(wnd);
        } else if (LOWORD(wp) == id_cancel) {
            DestroyWindow(wnd);
        }
        return 0;
    // The posted code ends the loop in plat_debug_dialog_run: GetMessageW returns 0 with it in
    // wParam. Closing from the caption leaves 0.
    case WM_DESTROY:
        if (current->font) DeleteObject(current->font);
        current->font = nullptr;
        PostQuitMessage(current->exit_code);
        return 0;
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

} // namespace

// An existing class registration is accepted, so a second run works. Returns the quit code (1
// confirmed, 0 otherwise), 0 when GetMessageW fails, and -1 when the class or window cannot be
// made.
int plat_debug_dialog_run(plat_debug_choice_t *choice)
{
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = plat_debug_dialog_wndproc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"MyWindowClass";
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return -1;
    dialog_state state;
    state.choice = choice;
    current = &state;
    const int w = 560, h = 350;
    // Centred on the screen: on a 1920x1080 screen, x = (1920-560)/2 = 680 and y = (1080-350)/2 =
    // 365.
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"启动", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                               (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr,
                               nullptr, inst, nullptr);
    if (!wnd) {
        current = nullptr;
        return -1;
    }
    ShowWindow(wnd, SW_SHOW);
    UpdateWindow(wnd);
    MSG msg;
    int code = 0;
    for (;;) {
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r <= 0) {
            code = r == 0 ? static_cast<int>(msg.wParam) : 0;
            break;
        }
        // Gives Tab movement between the WS_TABSTOP controls.
        if (IsDialogMessageW(wnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    current = nullptr;
    return code;
}
