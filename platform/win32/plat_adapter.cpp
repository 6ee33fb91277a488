// Network adapters for the console search: the system's IPv4 adapter list,
// first address of each (0.0.0.0 skipped). Which adapters to leave out (a
// "VMware" description) is the search's rule.
#include "plat.h"
#include "plat_common.h"

#include <winsock2.h>
#include <iphlpapi.h>
#include <windows.h>

#include <cstdio>
#include <vector>

int plat_adapter_list_system(plat_adapter_t *out, int max)
{
    ULONG size = 648; // one record on a 32-bit system; the call says when it needs more
    std::vector<uint8_t> buf(size);
    DWORD r = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO *>(buf.data()), &size);
    for (int tries = 0; r == ERROR_BUFFER_OVERFLOW && tries < 4; ++tries) {
        buf.assign(size, 0);
        r = GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO *>(buf.data()), &size);
    }
    if (r == ERROR_NO_DATA) return 0;
    if (r != NO_ERROR) return -1;
    int count = 0;
    for (auto *a = reinterpret_cast<IP_ADAPTER_INFO *>(buf.data()); a && count < max; a = a->Next) {
        unsigned long addr = inet_addr(a->IpAddressList.IpAddress.String);
        if (addr == INADDR_NONE || addr == 0) continue;
        plat_adapter_t &e = out[count++];
        e.addr = static_cast<uint32_t>(addr);
        unsigned long mask = inet_addr(a->IpAddressList.IpMask.String);
        e.netmask = mask == INADDR_NONE ? 0 : static_cast<uint32_t>(mask);
        std::snprintf(e.description, sizeof e.description, "%s", a->Description);
    }
    return count;
}
