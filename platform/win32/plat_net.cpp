// The socket operations on Winsock 2. Sockets travel as int (Winsock's
// handles are small numbers); receives never block, as on Linux, so every
// socket is switched to non-blocking mode when made.
#include "plat_net.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <mstcpip.h>
#include <windows.h>

#include <mutex>

#ifndef SIO_UDP_CONNRESET
#define SIO_UDP_CONNRESET _WSAIOW(IOC_VENDOR, 12)
#endif

namespace {

// Winsock is started by the program entry; this covers callers that come
// first (tests) and costs nothing after.
void ensure_started()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    });
}

SOCKET sock(int s) { return static_cast<SOCKET>(static_cast<unsigned>(s)); }

sockaddr_in addr_of(uint32_t addr, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr;
    a.sin_port = htons(port);
    return a;
}

int made(SOCKET s)
{
    if (s == INVALID_SOCKET) return -1;
    if (s > 0x7FFFFFFF) { // cannot travel as int
        closesocket(s);
        return -1;
    }
    u_long on = 1;
    ioctlsocket(s, FIONBIO, &on);
    return static_cast<int>(s);
}

} // namespace

int plat_net_udp()
{
    ensure_started();
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s != INVALID_SOCKET) {
        // A datagram to a port nobody listens on must not fail the next receive.
        BOOL off = FALSE;
        DWORD ret = 0;
        WSAIoctl(s, SIO_UDP_CONNRESET, &off, sizeof off, nullptr, 0, &ret, nullptr, nullptr);
    }
    return made(s);
}

int plat_net_tcp_nonblocking()
{
    ensure_started();
    return made(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
}

int plat_net_bind(int s, uint32_t addr, uint16_t port)
{
    sockaddr_in a = addr_of(addr, port);
    return bind(sock(s), reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 ? 0 : -1;
}

int plat_net_allow_broadcast(int s)
{
    BOOL yes = TRUE;
    return setsockopt(sock(s), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char *>(&yes), sizeof yes) == 0 ? 0 : -1;
}

int plat_net_set_rcvbuf(int s, int bytes)
{
    return setsockopt(sock(s), SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char *>(&bytes), sizeof bytes) == 0 ? 0 : -1;
}

// Winsock keeps no such count: a full ring is all the link learns of.
uint32_t plat_net_rx_drops(int) { return 0; }

int plat_net_sendto(int s, const uint8_t *data, size_t len, uint32_t addr, uint16_t port)
{
    if (len > 0x7FFFFFFF) return -1;
    sockaddr_in a = addr_of(addr, port);
    return sendto(sock(s), reinterpret_cast<const char *>(data), static_cast<int>(len), 0, reinterpret_cast<sockaddr *>(&a),
                  sizeof a) == SOCKET_ERROR
               ? -1
               : 0;
}

int plat_net_wait(int s, int ms, bool writable)
{
    if (s < 0) return -1;
    fd_set set, err;
    FD_ZERO(&set);
    FD_ZERO(&err);
    FD_SET(sock(s), &set);
    FD_SET(sock(s), &err); // a failed connect shows here
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    int r = select(0, writable ? nullptr : &set, writable ? &set : nullptr, &err, ms < 0 ? nullptr : &tv);
    if (r == SOCKET_ERROR) return -1;
    return r > 0 ? 1 : 0;
}

long plat_net_recvfrom(int s, uint8_t *buf, size_t size, uint32_t *from_addr, uint16_t *from_port)
{
    sockaddr_in a{};
    int alen = sizeof a;
    int cap = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    int n = recvfrom(sock(s), reinterpret_cast<char *>(buf), cap, 0, reinterpret_cast<sockaddr *>(&a), &alen);
    if (n == SOCKET_ERROR) {
        // Cut to the buffer: report more than it holds, as Linux's MSG_TRUNC does.
        if (WSAGetLastError() != WSAEMSGSIZE) return -1;
        n = cap + 1;
    }
    *from_addr = a.sin_addr.s_addr;
    *from_port = ntohs(a.sin_port);
    return n;
}

long plat_net_recv(int s, uint8_t *buf, size_t size)
{
    int cap = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    int n = recv(sock(s), reinterpret_cast<char *>(buf), cap, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

long plat_net_send(int s, const uint8_t *data, size_t len)
{
    int cap = len > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(len);
    int n = send(sock(s), reinterpret_cast<const char *>(data), cap, 0);
    return n == SOCKET_ERROR ? -1 : n;
}

int plat_net_connect(int s, uint32_t addr, uint16_t port)
{
    sockaddr_in a = addr_of(addr, port);
    if (connect(sock(s), reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) return 1;
    int e = WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINPROGRESS ? 0 : -1;
}

int plat_net_error(int s)
{
    int err = 0;
    int len = sizeof err;
    if (getsockopt(sock(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&err), &len) != 0) return -1;
    return err;
}

void plat_net_close(int s)
{
    if (s >= 0) closesocket(sock(s));
}

uint32_t plat_net_loopback() { return htonl(INADDR_LOOPBACK); }

uint32_t plat_net_addr(uint32_t host_order) { return htonl(host_order); }
