/*
 * Translates English UI texts by a linear lookup in per-language phrase tables. One Chinese table
 * is listed once and cut at compile time into a 24-channel prefix and a full 32-channel copy, each
 * ended by a null row. Two null-terminated packs each pair English, which has no phrases, with one
 * of those tables. i18n_init installs a pack and makes its first language current, i18n_set_locale
 * switches by exact locale name, and i18n_get_text returns the current language's text or the key
 * itself.
 */
#include "base/i18n.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// The 32-channel editions add the last four rows; the 24-channel table
// stops before them.
constexpr std::size_t k_rows_24ch = 218;
// Row order matters because the 24-channel table is the first k_rows_24ch rows. A row for every
// edition must go above the last four, and k_rows_24ch must grow with it; rows for the 32-channel
// editions only go at the end. The declared count must equal the rows listed: more fails to
// compile, and fewer leaves null-key rows at the end. A key listed twice is answered by its first
// row.
constexpr std::array<i18n_phrase_t, 222> k_zh_rows = {{
    {"Local Scene", "本地场景模式"},
    {"Edit", "编辑"},
    {"Solo", "监听"},
    {"Mute", "静音"},
    {"SOLO", "监听"},
    {"MUTE", "静音"},
    {"Are you sure to turn on the phantom power?", "确定要打开幻象电源吗？"},
    {"NO", "否"},
    {"YES", "是"},
    {"EDIT", "编辑"},
    {"OFF", "关"},
    {"LINK L&R", "联调(L&R)"},
    {"ON", "开"},
    {"Device List:", "设备列表："},
    {"Refresh", "刷新"},
    {"Connect", "连接"},
    {"Demo", "演示"},
    {"OUTPUT", "输出"},
    {"INPUT", "输入"},
    {"IN1", "输入1"},
    {"BYPASS", "旁通"},
    {"RESET", "复位"},
    {"PARAM", "参数"},
    {"PARAMETERS", "参数设置"},
    {"FADER", "推子"},
    {"SENDS ON FADERS", "推子发送"},
    {"STEREO", "立体声"},
    {"GAIN", "增益"},
    {"DELAY", "延时"},
    {"PAN", "声像"},
    {"Input channel selection", "输入通道选择"},
    {"COMPRESSOR", "压缩器"},
    {"THRESHOLD", "阈值"},
    {"RATIO", "压缩比"},
    {"ATTACK", "启动时间"},
    {"RELEASE", "释放时间"},
    {"PHASE", "相位"},
    {"HP", "高通"},
    {"LP", "低通"},
    {"LOW", "低频"},
    {"L MID", "中低频"},
    {"H MID", "中高频"},
    {"HIGH", "高频"},
    {"FREQ", "频率"},
    {"FILTER", "滤波器"},
    {"SLOPE", "斜率"},
    {"MUTE GROUP", "静音编组"},
    {"COPY", "复制"},
    {"PASTE", "粘贴"},
    {"SELECT", "选择"},
    {"VOL", "音量"},
    {"Phone: %s", "监听: %s"},
    {"Back", "返回"},
    {"Pg Up", "上一页"},
    {"Pg Dn", "下一页"},
    {"Player", "播放器"},
    {"Recorder", "录音机"},
    {"Bluetooth", "蓝牙"},
    {"USB Audio", "USB音频"},
    {"Optical", "光纤"},
    {"Coax", "同轴"},
    {"Ready", "就绪"},
    {"start", "开始"},
    {"Disconnected", "已断开"},
    {"The multimedia player is currently being used by another client.", "多媒体播放器正被其他客户端使用。"},
    {"stop", "停止"},
    {"Connected", "已连接"},
    {"Password length must not exceed 8 bytes.", "密码长度不能超过8个字节。"},
    {"Password cannot contain spaces.", "密码不能包含空格。"},
    {"Passwords do not match. Please try again.", "两次输入的密码不一致，请重试。"},
    {"Change Password", "修改密码"},
    {"Current Password:", "当前密码："},
    {"New Password:", "新密码："},
    {"Confirm Password:", "确认密码："},
    {"Cancel", "取消"},
    {"Password:", "密码："},
    {"Lock", "锁定"},
    {"Unlock", "解锁"},
    {"Factory reset in progress...\nPlease wait for a few seconds.(%u)", "正在恢复出厂设置.\n请稍候...(%u)"},
    {"Restore Factory Settings?", "恢复出厂设置？"},
    {"Factory reset in progress...\nPlease wait a moment.", "正在恢复出厂设置...\n请稍候。"},
    {"OK", "确定"},
    {"CANCEL", "取消"},
    {"COPY FINISHED!", "复制完成！"},
    {"COPYING...", "正在复制..."},
    {"INPUT CHANNELS", "输入通道"},
    {"SOURCE", "源通道"},
    {"TARGET", "目标通道"},
    {"OUTPUT CHANNELS", "输出通道"},
    {"VOL:", "音量："},
    {"ALL MUTED", "全部静音"},
    {"UNMUTE", "取消静音"},
    {"Password must be at least 8 characters!", "密码至少需要8个字符！"},
    {"Configuration saved!\nTake effect after reboot!", "配置已保存！\n重启后生效！"},
    {"LAN", "有线网络"},
    {"Obtain an IP address automatically", "自动获取IP地址"},
    {"IP address:", "IP地址："},
    {"Subnet mask:", "子网掩码："},
    {"Gateway:", "网关："},
    {"DNS:", "DNS："},
    {"Wireless LAN", "无线网络"},
    {"SSID:", "SSID："},
    {"Warning:\n    If you set incorrect network parameters, you will not be able to connect "
     "to this device.\n    However, you can reset the network parameters to default by "
     "holding down the reset button on the device until the LED flashes rapidly.",
     "警告：\n    如果设置了错误的网络参数，将无法连接到本设备。\n"
     "    此时可按住设备上的复位按钮，直到指示灯快速闪烁，即可将网络参数恢复为默认值。"},
    {"I got it!", "我知道了！"},
    {"ALL ON", "全部打开"},
    {"ALL OFF", "全部关闭"},
    {"ERROR! Channel multiplexing not supported.", "错误！不支持通道复用。"},
    {"ERROR!", "错误！"},
    {"Recording settings are active!", "录音设置已生效！"},
    {"APPLY", "应用"},
    {"RECOVER", "恢复"},
    {"CALL SUCCESS!", "调用成功！"},
    {"CALL FAIL!", "调用失败！"},
    {"SAVE SUCCESS!", "保存成功！"},
    {"SAVE FAIL!", "保存失败！"},
    {"CALLING SCENE %d...", "调用场景%d..."},
    {"SAVING TO SCENE %d...", "保存到场景%d..."},
    {"Please select a scene!", "请选择一个场景！"},
    {"EXPORT SCENE SUCCESS!", "导出场景成功！"},
    {"EXPORT SCENE FAIL!", "导出场景失败！"},
    {"IMPORT SCENE SUCCESS!", "导入场景成功！"},
    {"IMPORT SCENE FAIL!", "导入场景失败！"},
    {"IMPORT TO SCENE %d...", "导入到场景%d..."},
    {"IMPORT FAIL!", "导入失败！"},
    {"WRONG SCENE FILE!", "场景文件错误！"},
    {"WRONG DEVICE CODE!", "设备代码错误！"},
    {"EXPORT FROM SCENE %d...", "从场景%d导出..."},
    {"RENAME", "重命名"},
    {"CALL", "调用"},
    {"SAVE", "保存"},
    {"IMPORT", "导入"},
    {"EXPORT", "导出"},
    {"NETWORK", "网络"},
    {"LOCK", "锁定"},
    {"PASSWORD...", "密码..."},
    {"HEADPHONE MONITORING SETTINGS", "耳机监听设置"},
    {"LANGUAGE", "语言"},
    {"DEVICE NAME:", "设备名称："},
    {"FIRMWARE:", "固件版本："},
    {"UNDEF", "未定义"},
    {"SYSTEM", "系统"},
    {"SCENE", "场景"},
    {"PHANTOM GROUP", "幻象电源编组"},
    {"SIGNAL", "信号发生器"},
    {"Setting", "设置"},
    {"COPY DONE!", "复制完成！"},
    {"Stereo copying is unsupported!", "不支持立体声复制！"},
    {"BUTTER\nWORTH", "巴特沃斯"},
    {"BESSEL", "贝塞尔"},
    {"LINKWITZ\n-RILEY", "林克维茨\n-瑞利"},
    {"REVERB HALL", "大厅混响"},
    {"REVERB ROOM", "房间混响"},
    {"REVERB PLATE", "板式混响"},
    {"REVERB VOCAL1", "人声混响1"},
    {"REVERB VOCAL2", "人声混响2"},
    {"VOCAL ECHO1", "人声回声1"},
    {"VOCAL ECHO2", "人声回声2"},
    {"DELAY1", "延时1"},
    {"DELAY2", "延时2"},
    {"MOD.DELAY", "调制延时"},
    {"REVERB GATE", "混响门限"},
    {"PITCH CHANGE", "变调"},
    {"CHORUS", "合唱"},
    {"PHASER", "移相"},
    {"FLANGE", "镶边"},
    {"TREMOLO", "颤音"},
    {"EARLY REF.", "早期反射"},
    {"GATE REVERB", "门控混响"},
    {"VOCAL DOUBLER", "人声加倍"},
    {"SYMPHONIC", "交响"},
    {"DISTORTION", "失真"},
    {"TAP DELAY", "节拍延时"},
    {"REVERB PREDELAY", "混响预延时"},
    {"ECHO DELAY", "回声延时"},
    {"SLOPE", "斜率"},
    {"FREQUENCY", "频率"},
    {"REVERB DELAY", "混响延时"},
    {"REVERB DURATION", "混响时长"},
    {"ECHO REPEAT", "回声重复"},
    {"DEPTH", "深度"},
    {"REVERB RATIO", "混响比例"},
    {"CHANGE PASSWORD SUCCESS!", "修改密码成功！"},
    {"CHANGE PASSWORD FAIL!", "修改密码失败！"},
    {"Factory settings restored successfully!\nThe device will restart automatically.", "出厂设置恢复成功！\n设备将自动重启。"},
    {"CLEAR", "清除"},
    {"DCA GROUP", "DCA编组"},
    {"DIGI", "数字"},
    {"EFFECT\nTYPES", "效果\n类型"},
    {"PARAM1", "参数1"},
    {"PARAM2", "参数2"},
    {"TAP", "节拍"},
    {"Q", "Q值"},
    {"Name:%s", "通道名:%s"},
    {"GATE", "噪声门"},
    {"COMP", "压缩"},
    {"DECAY", "衰减"},
    {"HOLD", "保持"},
    {"LINK", "联调"},
    {"MEDIA", "媒体"},
    {"RECORD", "录音"},
    {"PHONES", "耳机"},
    {"VERSION", "版本"},
    {"WHITE NOISE", "白噪声"},
    {"PINK NOISE", "粉红噪声"},
    {"SINE WAVE", "正弦波"},
    {"Frequency\n%s", "频率\n%s"},
    {"Volume\n%s", "音量\n%s"},
    {"HI-Z", "高阻"},
    {"LOCK MIX1-6", "锁定MIX1-6"},
    {"INPUT CHANNEL MAPPING", "输入通道映射"},
    {"OUTPUT CHANNEL MAPPING", "输出通道映射"},
    {"HARDWARE CHANNEL", "硬件通道"},
    {"LOGICAL CHANNEL", "逻辑通道"},
    {"GRAPHIC EQUALIZER", "图示均衡器"},
    {"Line breaks and control characters are not allowed.", "不允许使用换行符和控制字符。"},
    {"Device name is too long.", "设备名称过长。"},
    {"No answer from the console. Factory reset not confirmed.", "调音台无应答，未确认恢复出厂设置。"},
    {"Cannot open the file chooser: %s is not installed.", "无法打开文件选择器：未安装 %s。"},
    // 32-channel editions only
    {"LAMP", "照明灯"},
    {"SELECT RTA COLOR", "请选择频谱颜色"},
    {"SELECT CHANNEL COLOR", "请选择通道颜色"},
    {"COLOR", "颜色"},
}};

// The first n rows followed by the null row that ends a phrase table.
template <std::size_t N> constexpr std::array<i18n_phrase_t, N + 1> zh_table()
{
    // Fails the build when a prefix longer than the table is asked for.
    static_assert(N <= k_zh_rows.size());
    std::array<i18n_phrase_t, N + 1> t{};
    for (std::size_t i = 0; i < N; ++i) t[i] = k_zh_rows[i];
    // The null key is what stops the scan in lookup at the end of the copied rows.
    t[N] = {nullptr, nullptr};
    return t;
}

// Example: zh_table<218> copies rows 0 to 217 and puts the terminator at index 218, leaving out
// the last four rows; the 32-channel table copies all 222 rows and ends at index 222.
constexpr auto k_zh_24ch = zh_table<k_rows_24ch>();
constexpr auto k_zh_32ch = zh_table<k_zh_rows.size()>();

// With null phrases, i18n_get_text hands back each key unchanged while English is current.
constexpr i18n_lang_t k_en = {"en", nullptr};
constexpr i18n_lang_t k_zh_cn_24ch = {"zh-cn", k_zh_24ch.data()};
// Both Chinese entries share one locale name, so i18n_set_locale("zh-cn") picks whichever table
// the installed pack carries.
constexpr i18n_lang_t k_zh_cn_32ch = {"zh-cn", k_zh_32ch.data()};

// Null until i18n_init; before then i18n_set_locale fails and i18n_get_text returns keys as given.
const i18n_lang_t *const *g_pack = nullptr;
// Points into the installed pack, which is kept by pointer and not copied, so the pack must
// outlive every later call.
const i18n_lang_t *g_current = nullptr;

// Exact, case-sensitive comparison. A row with a null text is skipped as if absent, and a miss
// returns the key pointer itself, so the result lives as long as the caller's string.
const char *lookup(const i18n_phrase_t *p, const char *key)
{
    for (; p->key; ++p)
        if (p->text && std::strcmp(p->key, key) == 0) return p->text;
    return key;
}

} // namespace

// Each list ends in a null entry, which the scan in i18n_set_locale stops on; English comes first,
// so i18n_init makes it current.
const i18n_lang_t *const i18n_pack_24ch[] = {&k_en, &k_zh_cn_24ch, nullptr};
const i18n_lang_t *const i18n_pack_32ch[] = {&k_en, &k_zh_cn_32ch, nullptr};

int i18n_init(const i18n_lang_t *const *pack)
{
    // A pack whose first entry is null has no default language and is refused, leaving any earlier
    // pack in place.
    if (!pack || !pack[0]) return -1;
    g_pack = pack;
    g_current = pack[0];
    return 0;
}

int i18n_set_locale(const char *name)
{
    if (!g_pack || !name) return -1;
    // The first exact match wins, so "zh-CN" would not match "zh-cn"; a miss returns -1 and keeps
    // the current language.
    for (const i18n_lang_t *const *l = g_pack; *l; ++l) {
        if (std::strcmp((*l)->locale, name) == 0) {
            g_current = *l;
            return 0;
        }
    }
    return -1;
}

const char *i18n_locale(void) { return g_current ? g_current->locale : nullptr; }

// Example: with the 24-channel pack on zh-cn, "Edit" gets its Chinese row, but "LAMP" falls
// through and comes back as "LAMP", because that row is only in the 32-channel table.
const char *i18n_get_text(const char *key)
{
    if (!g_current || !key) return key;
    if (g_current->phrases) return lookup(g_current->phrases, key);
    // A language with no table falls back to the pack's first language when that one has phrases.
    // With the packs above, the first language is English, which has none, so the key is returned.
    if (g_current != g_pack[0] && g_pack[0]->phrases) return lookup(g_pack[0]->phrases, key);
    return key;
}
