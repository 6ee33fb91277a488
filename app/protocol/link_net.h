// The few socket operations the link uses, kept in one place so another
// platform only replaces this file. Addresses are IPv4 in network byte
// order, ports in host order; -1 stands for no socket.
#pragma once
#include <cstddef>
#include <cstdint>

int link_net_udp();
int link_net_tcp_nonblocking();
int link_net_bind(int s, uint32_t addr, uint16_t port);
int link_net_sendto(int s, const uint8_t *data, size_t len, uint32_t addr, uint16_t port);
// 1 when readable (or writable), 0 after ms without, -1 on error.
int link_net_wait(int s, int ms, bool writable);
// The datagram's whole length (more than size when it was cut), -1 on error.
long link_net_recvfrom(int s, uint8_t *buf, size_t size, uint32_t *from_addr, uint16_t *from_port);
long link_net_recv(int s, uint8_t *buf, size_t size);
long link_net_send(int s, const uint8_t *data, size_t len);
// 1 connected at once, 0 under way, -1 failed.
int link_net_connect(int s, uint32_t addr, uint16_t port);
// The socket's pending error, 0 when none, -1 when it cannot be read.
int link_net_error(int s);
void link_net_close(int s);
uint32_t link_net_loopback();
