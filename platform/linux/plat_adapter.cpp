// Network adapters for the console search: up, not loopback, first IPv4
// address of each.
#include "plat.h"
#include "plat_common.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

// Fills at most max entries of out and returns how many, or -1 when getifaddrs fails.
int plat_adapter_list_system(plat_adapter_t *out, int max)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0) return -1;
    int count = 0;
    for (ifaddrs *a = list; a && count < max; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        // An interface with several IPv4 addresses appears once per address; only its first is
        // kept, matched by name as far as description can hold it.
        bool seen = false;
        for (int i = 0; i < count && !seen; ++i)
            seen = std::strncmp(out[i].description, a->ifa_name, sizeof out[i].description - 1) == 0;
        if (seen) continue;
        plat_adapter_t &e = out[count++];
        // Address and netmask stay in network byte order as sockaddr_in stores them; a missing
        // netmask gives 0.
        e.addr = reinterpret_cast<const sockaddr_in *>(a->ifa_addr)->sin_addr.s_addr;
        e.netmask = a->ifa_netmask ? reinterpret_cast<const sockaddr_in *>(a->ifa_netmask)->sin_addr.s_addr : 0;
        std::snprintf(e.description, sizeof e.description, "%s", a->ifa_name);
    }
    freeifaddrs(list);
    return count;
}
