// The debug options window's items, which both systems' windows show.
#include "plat.h"

// One row per plat_debug_switch_t value, in the enum's order, so a switch's index is also its row
// in the window. Only the last switch starts ticked.
const plat_debug_switch_row_t plat_debug_switches[PLAT_DEBUG_SWITCH_COUNT] = {
    {.text = "禁用频谱", .ticked_at_start = false},         {.text = "禁用联机锁屏", .ticked_at_start = false},
    {.text = "禁用心跳包", .ticked_at_start = false},       {.text = "禁用重连", .ticked_at_start = false},
    {.text = "打印蓝牙模块数据", .ticked_at_start = false}, {.text = "打印串口发送数据", .ticked_at_start = false},
    {.text = "打印串口接收数据", .ticked_at_start = false}, {.text = "接管面板", .ticked_at_start = false},
    {.text = "打印友好的写操作", .ticked_at_start = true},
};

// plat_debug_baud_at_start (2) selects "128000" from this list when the window opens.
const char *const plat_debug_bauds[plat_debug_baud_count] = {"19200", "115200", "128000"};
