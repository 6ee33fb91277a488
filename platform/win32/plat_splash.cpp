// The start-up splash: the built-in logo in a layered popup window of its
// size with rounded corners, centred on the primary screen, fading in over
// plat_splash_fade_ms and staying plat_splash_hold_ms more.
#include "plat.h"

#include <windows.h>

#include <vector>

namespace {

// Timer ids, distinct within the splash window.
constexpr UINT_PTR fade_timer = 1, hold_timer = 2;
constexpr wchar_t splash_class[] = L"TransparentWindow";

// The picture's pixels and size, the tick when the fade started, and the painting copy of the
// rounded region.
struct splash_state {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    DWORD start = 0;
    HRGN region = nullptr;
};
// The window procedure reaches the state only through this. It must be set before CreateWindowExW,
// because WM_CREATE is handled inside that call.
splash_state *current;

void show_error(const wchar_t *text) { MessageBoxW(nullptr, text, L"错误", MB_OK | MB_ICONERROR); }

LRESULT CALLBACK plat_splash_wndproc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    splash_state *s = current;
    switch (msg) {
    case WM_CREATE: {
        // The window starts fully transparent, so nothing shows before the fade begins.
        SetLayeredWindowAttributes(wnd, 0, 0, LWA_ALPHA);
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // On a 1920-pixel-wide screen a 600-pixel picture lands at x = 660.
        SetWindowPos(wnd, nullptr, (sw - s->w) / 2, (sh - s->h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The region's right and bottom edges are exclusive, hence the +1.
        s->region = CreateRoundRectRgn(0, 0, s->w + 1, s->h + 1, plat_splash_corner, plat_splash_corner);
        // The window owns a region once it is set; keep a copy for painting.
        HRGN clip = CreateRoundRectRgn(0, 0, s->w + 1, s->h + 1, plat_splash_corner, plat_splash_corner);
        // When SetWindowRgn fails the system does not take the region, so it is deleted here.
        if (clip && !SetWindowRgn(wnd, clip, TRUE)) DeleteObject(clip);
        s->start = GetTickCount();
        // About 60 fade steps per second.
        SetTimer(wnd, fade_timer, 16, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wp == fade_timer) {
            // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
            DWORD elapsed = GetTickCount() - s->start;
            SetLayeredWindowAttributes(wnd, 0, plat_splash_alpha(elapsed), LWA_ALPHA);
            if (elapsed >= plat_splash_fade_ms) {
                KillTimer(wnd, fade_timer);
                SetTimer(wnd, hold_timer, plat_splash_hold_ms, nullptr);
            }
        } else if (wp == hold_timer) {
            KillTimer(wnd, hold_timer);
            // Destroying the window posts WM_QUIT from WM_DESTROY, which ends the loop in
            // plat_splash_run.
            DestroyWindow(wnd);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = s->w;
        // A negative height gives top-down rows; each pixel is one 32-bit value.
        bi.bmiHeader.biHeight = -s->h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        // Painting is clipped to the rounded shape so the corners stay unpainted.
        if (s->region) SelectClipRgn(dc, s->region);
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(s->w), static_cast<DWORD>(s->h), 0, 0, 0, static_cast<UINT>(s->h),
                          s->px.data(), &bi, DIB_RGB_COLORS);
        EndPaint(wnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        // Only the painting copy is deleted here; the system owns and frees the region given to
        // SetWindowRgn.
        if (s->region) DeleteObject(s->region);
        s->region = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(wnd, msg, wp, lp);
    }
}

} // namespace

// Blocks until the hold time ends and returns 1, or shows an error box and returns -1. The state
// lives on this stack, so current points at it only while the loop runs.
int plat_splash_run()
{
    splash_state s;
    if (!plat_splash_picture(&s.px, &s.w, &s.h)) {
        show_error(L"无法加载位图资源");
        return -1;
    }
    HINSTANCE inst = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = plat_splash_wndproc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = splash_class;
    // An already registered class is accepted, so a later run still works.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        show_error(L"窗口类注册失败");
        return -1;
    }
    current = &s;
    HWND wnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, splash_class, L"", WS_POPUP, 0, 0, s.w, s.h,
                               nullptr, nullptr, inst, nullptr);
    if (!wnd) {
        current = nullptr;
        show_error(L"窗口创建失败");
        return -1;
    }
    // Shown without activation, so the splash takes no keyboard focus.
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(wnd);
    MSG msg;
    // GetMessageW returns -1 on error, so testing for above zero ends the loop on errors as well
    // as on WM_QUIT.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    current = nullptr;
    return 1;
}

int plat_splash_show() { return plat_splash_run(); }
