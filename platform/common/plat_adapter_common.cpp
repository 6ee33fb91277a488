// The adapter list the console search reads: the layer's system list, or a
// stand-in a test puts in its place.
#include "plat.h"
#include "plat_common.h"

#include <atomic>

static std::atomic<plat_adapter_source_fn> adapter_source{plat_adapter_list_system};

int plat_adapter_list(plat_adapter_t *out, int max)
{
    if (!out || max <= 0) return 0;
    return adapter_source.load()(out, max);
}

void plat_adapter_set_source(plat_adapter_source_fn fn) { adapter_source.store(fn ? fn : plat_adapter_list_system); }
