/*
 * Thin wrappers over POSIX IPv4 sockets for UDP and non-blocking TCP, taking addresses in network
 * byte order and ports in host order, which addr_of turns into a sockaddr_in. Most calls return 0
 * or -1, while the data calls pass the system's byte counts through. Receives never block, and
 * sends use MSG_NOSIGNAL so a closed peer gives an error instead of SIGPIPE. A connect that
 * returns 0 is still in progress: the caller waits for writability with plat_net_wait, then reads
 * the outcome with plat_net_error.
 */
#include "plat_net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in addr_of(uint32_t addr, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = addr;
    a.sin_port = htons(port);
    return a;
}

} // namespace

int plat_net_udp() { return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

int plat_net_tcp_nonblocking() { return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

int plat_net_bind(int s, uint32_t addr, uint16_t port)
{
    sockaddr_in a = addr_of(addr, port);
    return bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 ? 0 : -1;
}

int plat_net_allow_broadcast(int s)
{
    int yes = 1;
    return setsockopt(s, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) == 0 ? 0 : -1;
}

int plat_net_set_rcvbuf(int s, int bytes) { return setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0 ? 0 : -1; }

uint32_t plat_net_rx_drops(int s)
{
    // Reads the kernel's drop counter for the socket; gives 0 when the option fails or the reply
    // is too short to include it.
    uint32_t info[SK_MEMINFO_VARS] = {};
    socklen_t len = sizeof info;
    if (s < 0 || getsockopt(s, SOL_SOCKET, SO_MEMINFO, info, &len) != 0 || len <= SK_MEMINFO_DROPS * sizeof info[0]) return 0;
    return info[SK_MEMINFO_DROPS];
}

int plat_net_sendto(int s, const uint8_t *data, size_t len, uint32_t addr, uint16_t port)
{
    sockaddr_in a = addr_of(addr, port);
    return sendto(s, data, len, MSG_NOSIGNAL, reinterpret_cast<sockaddr *>(&a), sizeof a) < 0 ? -1 : 0;
}

int plat_net_wait(int s, int ms, bool writable)
{
    pollfd p{s, static_cast<short>(writable ? POLLOUT : POLLIN), 0};
    int r = poll(&p, 1, ms);
    // An interrupted poll is reported as a timeout (0).
    if (r < 0) return errno == EINTR ? 0 : -1;
    if (r == 0) return 0;
    // An error or hangup counts as ready (1), so the next call on the socket reports the error;
    // any other event, such as POLLNVAL, gives -1.
    return (p.revents & (writable ? POLLOUT : POLLIN)) || (p.revents & (POLLERR | POLLHUP)) ? 1 : -1;
}

long plat_net_recvfrom(int s, uint8_t *buf, size_t size, uint32_t *from_addr, uint16_t *from_port)
{
    sockaddr_in a{};
    socklen_t alen = sizeof a;
    // With MSG_TRUNC the result is the datagram's full length even when it was larger than size,
    // so a caller can see that it was cut.
    ssize_t n = recvfrom(s, buf, size, MSG_TRUNC | MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&a), &alen);
    if (n < 0) return -1;
    *from_addr = a.sin_addr.s_addr;
    *from_port = ntohs(a.sin_port);
    return n;
}

// Gives -1 with EAGAIN when nothing is waiting, and 0 when the peer has closed.
long plat_net_recv(int s, uint8_t *buf, size_t size) { return recv(s, buf, size, MSG_DONTWAIT); }

long plat_net_send(int s, const uint8_t *data, size_t len) { return send(s, data, len, MSG_NOSIGNAL); }

int plat_net_connect(int s, uint32_t addr, uint16_t port)
{
    sockaddr_in a = addr_of(addr, port);
    if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) return 1;
    return errno == EINPROGRESS ? 0 : -1;
}

int plat_net_error(int s)
{
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return -1;
    return err;
}

void plat_net_close(int s)
{
    if (s >= 0) close(s);
}

uint32_t plat_net_loopback() { return htonl(INADDR_LOOPBACK); }

uint32_t plat_net_addr(uint32_t host_order) { return htonl(host_order); }
