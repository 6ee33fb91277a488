// Display and input driver on Win32: one window whose client area shows the
// toolkit's RGB565 frame from a DIB section, repainted at most every
// windrv_present_ms after a flush. The frame keeps the size windrv_init gave
// it; the window shows it scaled to fit its client area (a DPI-scaled or
// maximised window, any resize), and pointer and touch positions go through
// the same fit, so clicks land where they are drawn at every DPI. A DPI
// change sizes the window from the frame's own size, and a minimised window
// keeps its frame.
#include "windrv.h"

#include "plat.h"
#include "plat_common.h"
#include "plat_win32.h"

#include "lvgl.h"

#include <windows.h>

#include <cstring>
#include <vector>

uint8_t windrv_quit;

namespace {

constexpr UINT_PTR present_timer_id = 1;
constexpr wchar_t window_class[] = L"lv_sim_visual_studio";

struct driver_state {
    HWND wnd = nullptr;
    HINSTANCE instance = nullptr;
    unsigned dpi = 96;
    HDC mem_dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    uint16_t *dib_pixels = nullptr;
    int w = 0, h = 0; // the frame, fixed
    std::vector<uint16_t> buf;
    bool frame_shown = true;
    uint32_t presents = 0;

    lv_disp_t *disp = nullptr;
    lv_timer_t *pump_timer = nullptr;
};
driver_state drv;

// Functions newer systems have, looked up at run time.
template <class Fn> Fn lookup(const wchar_t *dll, const char *name)
{
    HMODULE m = GetModuleHandleW(dll);
    if (!m) m = LoadLibraryW(dll);
    return m ? reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(m, name))) : nullptr;
}

unsigned window_dpi(HWND wnd)
{
    using get_dpi_fn = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
    if (auto get = lookup<get_dpi_fn>(L"shcore.dll", "GetDpiForMonitor")) {
        UINT x = 0, y = 0;
        if (SUCCEEDED(get(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), 0 /* effective */, &x, &y)) && x > 0) return x;
    }
    if (HDC dc = GetDC(wnd)) {
        int d = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(wnd, dc);
        if (d > 0) return static_cast<unsigned>(d);
    }
    return 96;
}

// Per-monitor DPI awareness, so the system neither stretches the window nor
// keeps WM_DPICHANGED from us.
void become_dpi_aware()
{
    using ctx_fn = BOOL(WINAPI *)(HANDLE);
    if (auto set = lookup<ctx_fn>(L"user32.dll", "SetProcessDpiAwarenessContext"))
        if (set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)) /* per monitor v2 */)) return;
    using aware_fn = HRESULT(WINAPI *)(int);
    if (auto set = lookup<aware_fn>(L"shcore.dll", "SetProcessDpiAwareness"))
        if (SUCCEEDED(set(2 /* per monitor */))) return;
    SetProcessDPIAware();
}

constexpr DWORD window_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = WS_EX_CLIENTEDGE;

// The window's outer size for a client area of cw x ch, from the style the
// window really has (a narrower style would leave the client area short of
// the frame and scale it down).
SIZE outer_size(int cw, int ch)
{
    RECT r{0, 0, cw, ch};
    AdjustWindowRectEx(&r, window_style, FALSE, window_ex_style);
    return {r.right - r.left, r.bottom - r.top};
}

void client_size(int *cw, int *ch)
{
    RECT r{};
    if (drv.wnd && GetClientRect(drv.wnd, &r)) {
        *cw = r.right - r.left;
        *ch = r.bottom - r.top;
    } else {
        *cw = drv.w;
        *ch = drv.h;
    }
}

// A client-area point (physical pixels) as the pointer.
void pointer_at(int cx, int cy, int pressed /* -1: a move */)
{
    int cw, ch;
    client_size(&cw, &ch);
    windrv_pointer_t p = windrv_pointer_latest();
    windrv_client_to_frame(drv.w, drv.h, cw, ch, cx, cy, &p.x, &p.y);
    p.moved = pressed < 0;
    if (pressed >= 0) p.pressed = pressed != 0;
    windrv_pointer_queue(p);
}

void touch(HWND wnd, WPARAM wp, LPARAM lp)
{
    using get_fn = BOOL(WINAPI *)(HANDLE, UINT, void *, int);
    using close_fn = BOOL(WINAPI *)(HANDLE);
    static auto get = lookup<get_fn>(L"user32.dll", "GetTouchInputInfo");
    static auto close = lookup<close_fn>(L"user32.dll", "CloseTouchInputHandle");
    UINT n = LOWORD(wp);
    if (!get || n == 0) return;
    std::vector<TOUCHINPUT> inputs(n);
    auto handle = reinterpret_cast<HANDLE>(lp);
    if (get(handle, n, inputs.data(), static_cast<int>(windrv_touch_record_size()))) {
        for (const TOUCHINPUT &t : inputs) {
            POINT pt{t.x / 100, t.y / 100}; // hundredths of a screen pixel
            if (!ScreenToClient(wnd, &pt)) continue;
            pointer_at(pt.x, pt.y, windrv_touch_pressed(t.dwFlags) ? 1 : 0);
        }
    }
    if (close) close(handle);
}

void paint(HWND wnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    int cw, ch;
    client_size(&cw, &ch);
    if (dc && drv.mem_dc && cw > 0 && ch > 0) {
        windrv_rect_t r = windrv_fit(drv.w, drv.h, cw, ch);
        if (r.w == drv.w && r.h == drv.h) {
            BitBlt(dc, r.x, r.y, drv.w, drv.h, drv.mem_dc, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchBlt(dc, r.x, r.y, r.w, r.h, drv.mem_dc, 0, 0, drv.w, drv.h, SRCCOPY);
        }
        // The bars beside a scaled frame.
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RECT bars[4] = {{0, 0, cw, r.y}, {0, r.y + r.h, cw, ch}, {0, r.y, r.x, r.y + r.h}, {r.x + r.w, r.y, cw, r.y + r.h}};
        for (const RECT &b : bars)
            if (b.right > b.left && b.bottom > b.top) FillRect(dc, &b, black);
        ++drv.presents;
    }
    EndPaint(wnd, &ps);
}

LRESULT CALLBACK windrv_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        pointer_at(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), -1);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // Mouse messages made from touch come as WM_TOUCH already.
        if ((GetMessageExtraInfo() & 0xFFFFFF00) == 0xFF515700) return 0;
        pointer_at(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), msg == WM_LBUTTONDOWN);
        if (msg == WM_LBUTTONDOWN)
            SetCapture(wnd);
        else
            ReleaseCapture();
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        windrv_encoder_press(msg == WM_MBUTTONDOWN);
        return 0;
    case WM_MOUSEWHEEL:
        windrv_wheel_turn(static_cast<int16_t>(GET_WHEEL_DELTA_WPARAM(wp) / -WHEEL_DELTA)); // away from the user: -1
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        windrv_key_queue(static_cast<uint32_t>(wp), msg == WM_KEYDOWN);
        return 0;
    case WM_TOUCH:
        touch(wnd, wp, lp);
        return 0;
    case WM_TIMER:
        if (wp == present_timer_id && !drv.frame_shown) {
            drv.frame_shown = true;
            InvalidateRect(wnd, nullptr, FALSE);
        }
        return 0;
    case WM_SIZE:
        // Nothing to remake: the frame keeps its size, the paint scales it;
        // a minimised window (0 x 0) simply is not painted.
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_DPICHANGED: {
        drv.dpi = HIWORD(wp);
        const RECT *s = reinterpret_cast<const RECT *>(lp);
        int cw, ch;
        windrv_client_size_for_dpi(drv.w, drv.h, drv.dpi, &cw, &ch);
        SIZE outer = outer_size(cw, ch);
        SetWindowPos(wnd, nullptr, s->left, s->top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(wnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

void windrv_flush(lv_disp_drv_t *d, const lv_area_t *, lv_color_t *)
{
    if (lv_disp_flush_is_last(d)) {
        if (drv.dib_pixels) std::memcpy(drv.dib_pixels, drv.buf.data(), drv.buf.size() * sizeof(uint16_t));
        drv.frame_shown = false;
    }
    lv_disp_flush_ready(d);
}

void pump_timer_cb(lv_timer_t *) { windrv_pump(); }

bool make_frame(int w, int h)
{
    HDC dc = GetDC(drv.wnd);
    drv.mem_dc = CreateCompatibleDC(dc);
    struct {
        BITMAPINFOHEADER hdr;
        DWORD masks[3];
    } bi{};
    bi.hdr.biSize = sizeof(BITMAPINFOHEADER);
    bi.hdr.biWidth = w;
    bi.hdr.biHeight = -h; // top-down rows
    bi.hdr.biPlanes = 1;
    bi.hdr.biBitCount = 16;
    bi.hdr.biCompression = BI_BITFIELDS;
    bi.masks[0] = 0xF800;
    bi.masks[1] = 0x07E0;
    bi.masks[2] = 0x001F;
    void *bits = nullptr;
    drv.dib = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(drv.wnd, dc);
    if (!drv.mem_dc || !drv.dib || !bits) return false;
    drv.old_bitmap = SelectObject(drv.mem_dc, drv.dib);
    drv.dib_pixels = static_cast<uint16_t *>(bits);
    return true;
}

} // namespace

void windrv_client_size_for_dpi(int frame_w, int frame_h, unsigned dpi, int *cw, int *ch)
{
    if (dpi == 0) dpi = 96;
    *cw = MulDiv(frame_w, static_cast<int>(dpi), 96);
    *ch = MulDiv(frame_h, static_cast<int>(dpi), 96);
}

size_t windrv_touch_record_size() { return sizeof(TOUCHINPUT); }

bool windrv_touch_pressed(uint32_t flags) { return (flags & (TOUCHEVENTF_MOVE | TOUCHEVENTF_DOWN)) != 0; }

bool windrv_init(int hor_res, int ver_res, const char *title)
{
    if (drv.wnd || hor_res <= 0 || ver_res <= 0) return false;
    drv.instance = GetModuleHandleW(nullptr);
    drv.w = hor_res;
    drv.h = ver_res;
    become_dpi_aware();

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windrv_wndproc;
    wc.hInstance = drv.instance;
    wc.hIcon = LoadIconW(drv.instance, MAKEINTRESOURCEW(101));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = window_class;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    std::wstring wtitle = plat_wide(title && *title ? title : "LVGL Simulator for Windows Desktop");
    drv.wnd = CreateWindowExW(window_ex_style, window_class, wtitle.c_str(), window_style, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                              nullptr, nullptr, drv.instance, nullptr);
    if (!drv.wnd) {
        windrv_deinit();
        return false;
    }
    drv.dpi = window_dpi(drv.wnd);
    int cw, ch;
    windrv_client_size_for_dpi(hor_res, ver_res, drv.dpi, &cw, &ch);
    SIZE outer = outer_size(cw, ch);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(drv.wnd, nullptr, (sw - outer.cx) / 2, (sh - outer.cy) / 2, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    using reg_touch_fn = BOOL(WINAPI *)(HWND, ULONG);
    if (auto reg = lookup<reg_touch_fn>(L"user32.dll", "RegisterTouchWindow")) reg(drv.wnd, 0);

    if (!make_frame(hor_res, ver_res)) {
        windrv_deinit();
        return false;
    }
    drv.buf.assign(static_cast<size_t>(hor_res) * static_cast<size_t>(ver_res), 0);
    windrv_quit = 0;
    drv.pump_timer = lv_timer_create(pump_timer_cb, 0, nullptr);

    drv.disp = windrv_devices_register(drv.buf.data(), hor_res, ver_res, windrv_flush);

    // A desktop smaller than the frame gets a maximised window; the frame is scaled down.
    bool small = sw < cw || sh < ch;
    ShowWindow(drv.wnd, small ? SW_MAXIMIZE : SW_SHOW);
    UpdateWindow(drv.wnd);
    SetTimer(drv.wnd, present_timer_id, windrv_present_ms, nullptr);
    plat_main_window = drv.wnd;
    return drv.disp != nullptr;
}

void windrv_deinit()
{
    if (drv.pump_timer) lv_timer_del(drv.pump_timer);
    windrv_devices_remove();
    if (drv.wnd) {
        KillTimer(drv.wnd, present_timer_id);
        HWND wnd = drv.wnd;
        drv.wnd = nullptr;
        if (IsWindow(wnd)) DestroyWindow(wnd);
    }
    if (drv.mem_dc) {
        if (drv.old_bitmap) SelectObject(drv.mem_dc, drv.old_bitmap);
        DeleteDC(drv.mem_dc);
    }
    if (drv.dib) DeleteObject(drv.dib);
    if (plat_main_window && !IsWindow(static_cast<HWND>(plat_main_window))) plat_main_window = nullptr;
    drv = driver_state{};
}

void windrv_pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            windrv_quit = 1;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

const uint16_t *windrv_frame(int *width, int *height)
{
    if (width) *width = drv.w;
    if (height) *height = drv.h;
    return drv.buf.empty() ? nullptr : drv.buf.data();
}

uint32_t windrv_present_count() { return drv.presents; }

// The native text box draws with a system font that has every language's
// characters; the toolkit's fonts are not needed there.
void windrv_edit_set_font(const lv_font_t *) {}

void windrv_edit_sync() {}

void windrv_window_to_frame(int wx, int wy, int *fx, int *fy)
{
    int cw, ch;
    client_size(&cw, &ch);
    windrv_client_to_frame(drv.w, drv.h, cw, ch, wx, wy, fx, fy);
}

// Main-window lookup and title: the window belonging to this process.
void *plat_main_window;

namespace {
BOOL CALLBACK find_own(HWND wnd, LPARAM out)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != GetCurrentProcessId()) return TRUE;
    *reinterpret_cast<HWND *>(out) = wnd;
    return FALSE;
}
} // namespace

void *plat_find_main_window()
{
    if (drv.wnd) return drv.wnd; // the enumeration would also meet the console window
    HWND found = nullptr;
    EnumWindows(find_own, reinterpret_cast<LPARAM>(&found));
    return found;
}

void plat_window_set_title(void *window, const char *title)
{
    if (window && title) SetWindowTextW(static_cast<HWND>(window), plat_wide(title).c_str());
}
