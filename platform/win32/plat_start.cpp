// The program's start on Windows: the Shift key, Winsock and the debug
// console.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>

#include "plat.h"

bool plat_start_shift_held() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

void plat_start_net()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
}

void plat_start_end() { WSACleanup(); }

bool plat_start_display() { return true; }

void plat_start_window_done(bool) {}

void plat_start_console(bool debug)
{
    // The log goes to standard error: the console shows it with the traces.
    if (debug && AllocConsole()) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}
