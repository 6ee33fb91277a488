// The socket operations of the console link and discovery, kept in the platform layer so
// another platform only replaces this file. Addresses are IPv4 in network
// byte order, ports in host order; -1 stands for no socket.
#pragma once
#include <cstddef>
#include <cstdint>

int plat_net_udp();
int plat_net_tcp_nonblocking();
int plat_net_bind(int s, uint32_t addr, uint16_t port);
// Lets a UDP socket send to broadcast addresses; 0 or -1.
int plat_net_allow_broadcast(int s);
// Asks for a receive buffer of bytes (the system may give less); 0 or -1.
int plat_net_set_rcvbuf(int s, int bytes);
// Datagrams the system has dropped at the socket for want of room, since
// it was made; 0 where the system does not tell.
uint32_t plat_net_rx_drops(int s);
int plat_net_sendto(int s, const uint8_t *data, size_t len, uint32_t addr, uint16_t port);
// 1 when readable (or writable), 0 after ms without, -1 on error.
int plat_net_wait(int s, int ms, bool writable);
// The datagram's whole length (more than size when it was cut), -1 on error.
long plat_net_recvfrom(int s, uint8_t *buf, size_t size, uint32_t *from_addr, uint16_t *from_port);
long plat_net_recv(int s, uint8_t *buf, size_t size);
long plat_net_send(int s, const uint8_t *data, size_t len);
// 1 connected at once, 0 under way, -1 failed.
int plat_net_connect(int s, uint32_t addr, uint16_t port);
// The socket's pending error, 0 when none, -1 when it cannot be read.
int plat_net_error(int s);
void plat_net_close(int s);
uint32_t plat_net_loopback();
// host <-> network byte order of an IPv4 address.
uint32_t plat_net_addr(uint32_t host_order);
