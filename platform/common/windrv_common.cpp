// The window drivers' system-neutral half: the frame's fit in the window, the
// input queues the toolkit's devices read, and the desktop key codes.
#include "plat_common.h"
#include "windrv.h"

#include <algorithm>
#include <deque>

namespace {

// Bound of each input queue; at the bound the oldest event is dropped so a stalled toolkit cannot
// make a queue grow without limit.
constexpr size_t input_queue_max = 256;

// State of the one display and its three input devices; windrv_devices_remove resets it to
// defaults. The window side fills the queues through windrv_pointer_queue and windrv_key_queue,
// and each toolkit read takes one event.
struct devices_state {
    int w = 0, h = 0; // the frame
    lv_disp_draw_buf_t draw_buf{};
    lv_disp_drv_t disp_drv{};
    lv_disp_t *disp = nullptr;
    lv_indev_drv_t pointer_drv{}, keypad_drv{}, encoder_drv{};
    lv_indev_t *indevs[3] = {};

    windrv_pointer_t pointer; // as last handed to the toolkit
    std::deque<windrv_pointer_t> pointer_queue;
    windrv_key_t key; // as last handed to the toolkit
    std::deque<windrv_key_t> key_queue;
    bool enc_pressed = false;
    int16_t wheel = 0;
};
devices_state dev;

// The toolkit's keys of desktop virtual keys (letters handled apart).
struct vk_key {
    uint32_t vk;
    uint32_t key;
};
// Desktop virtual-key codes to the toolkit's keys; codes not listed pass through
// windrv_key_from_vk unchanged.
constexpr vk_key vk_key_table[] = {
    {8, LV_KEY_BACKSPACE}, {27, LV_KEY_ESC},  {13, LV_KEY_ENTER}, {33, LV_KEY_PREV},  {34, LV_KEY_NEXT}, {35, LV_KEY_END},
    {36, LV_KEY_HOME},     {37, LV_KEY_LEFT}, {38, LV_KEY_UP},    {39, LV_KEY_RIGHT}, {40, LV_KEY_DOWN}, {46, LV_KEY_DEL},
};

void pointer_read(lv_indev_drv_t *, lv_indev_data_t *data)
{
    // One queued event per read, and continue_reading asks the toolkit to read again at once while
    // more wait, so a quick press and release are both seen; with an empty queue the last state is
    // repeated.
    if (!dev.pointer_queue.empty()) {
        dev.pointer = dev.pointer_queue.front();
        dev.pointer_queue.pop_front();
    }
    data->continue_reading = !dev.pointer_queue.empty();
    // max(..., 0) keeps the clamp range valid while the frame size is still 0.
    data->point.x = static_cast<lv_coord_t>(std::clamp(dev.pointer.x, 0, std::max(dev.w - 1, 0)));
    data->point.y = static_cast<lv_coord_t>(std::clamp(dev.pointer.y, 0, std::max(dev.h - 1, 0)));
    data->state = dev.pointer.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void keypad_read(lv_indev_drv_t *, lv_indev_data_t *data)
{
    if (!dev.key_queue.empty()) {
        dev.key = dev.key_queue.front();
        dev.key_queue.pop_front();
    }
    data->continue_reading = !dev.key_queue.empty();
    // The key is translated when read, so the queue holds raw virtual-key codes.
    data->key = windrv_key_from_vk(dev.key.vk);
    data->state = dev.key.pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

void encoder_read(lv_indev_drv_t *, lv_indev_data_t *data)
{
    // The steps are handed over once and cleared; windrv_wheel_turn overwrites rather than adds,
    // so when it is called twice between reads only the last steps count.
    data->enc_diff = dev.wheel;
    dev.wheel = 0;
    data->state = dev.enc_pressed ? LV_INDEV_STATE_PRESSED : LV_INDEV_STATE_RELEASED;
}

} // namespace

// Largest rectangle of the frame's aspect that fits the client area, centred. Example: frame
// 800x480 in 1000x1000 gives sh = 1000*480/800 = 600, which fits, so {0, 200, 1000, 600}. Any size
// of zero or less gives the whole frame at the origin.
windrv_rect_t windrv_fit(int frame_w, int frame_h, int cw, int ch)
{
    if (cw <= 0 || ch <= 0 || frame_w <= 0 || frame_h <= 0) return {0, 0, std::max(frame_w, 1), std::max(frame_h, 1)};
    // 64-bit products keep cw * frame_h from overflowing int.
    int64_t sw = cw, sh = static_cast<int64_t>(cw) * frame_h / frame_w;
    if (sh > ch) {
        sh = ch;
        sw = static_cast<int64_t>(ch) * frame_w / frame_h;
    }
    // At least 1 so windrv_client_to_frame never divides by zero.
    sw = std::max<int64_t>(sw, 1);
    sh = std::max<int64_t>(sh, 1);
    return {static_cast<int>((cw - sw) / 2), static_cast<int>((ch - sh) / 2), static_cast<int>(sw), static_cast<int>(sh)};
}

void windrv_client_to_frame(int frame_w, int frame_h, int cw, int ch, int cx, int cy, int *fx, int *fy)
{
    windrv_rect_t r = windrv_fit(frame_w, frame_h, cw, ch);
    // Continuing the example, client point (500, 500) gives x = 500*800/1000 = 400 and y =
    // 300*480/600 = 240; points in the bars clamp to the frame's edge.
    int64_t x = static_cast<int64_t>(cx - r.x) * frame_w / r.w;
    int64_t y = static_cast<int64_t>(cy - r.y) * frame_h / r.h;
    *fx = static_cast<int>(std::clamp<int64_t>(x, 0, std::max(frame_w - 1, 0)));
    *fy = static_cast<int>(std::clamp<int64_t>(y, 0, std::max(frame_h - 1, 0)));
}

lv_disp_t *windrv_devices_register(uint16_t *frame, int w, int h, void (*flush)(lv_disp_drv_t *, const lv_area_t *, lv_color_t *))
{
    dev.w = w;
    dev.h = h;
    // The caller's frame is the only draw buffer and holds the whole w x h screen; with
    // direct_mode the toolkit draws into it at screen positions, so flush only has to show it.
    lv_disp_draw_buf_init(&dev.draw_buf, frame, nullptr, static_cast<uint32_t>(w) * static_cast<uint32_t>(h));
    lv_disp_drv_init(&dev.disp_drv);
    dev.disp_drv.hor_res = static_cast<lv_coord_t>(w);
    dev.disp_drv.ver_res = static_cast<lv_coord_t>(h);
    dev.disp_drv.draw_buf = &dev.draw_buf;
    dev.disp_drv.flush_cb = flush;
    dev.disp_drv.direct_mode = 1;
    dev.disp = lv_disp_drv_register(&dev.disp_drv);

    const struct {
        lv_indev_drv_t *d;
        lv_indev_type_t type;
        void (*read)(lv_indev_drv_t *, lv_indev_data_t *);
    } devices[] = {{&dev.pointer_drv, LV_INDEV_TYPE_POINTER, pointer_read},
                   {&dev.keypad_drv, LV_INDEV_TYPE_KEYPAD, keypad_read},
                   {&dev.encoder_drv, LV_INDEV_TYPE_ENCODER, encoder_read}};
    for (size_t i = 0; i < 3; ++i) {
        lv_indev_drv_init(devices[i].d);
        devices[i].d->type = devices[i].type;
        devices[i].d->read_cb = devices[i].read;
        // Each input device is tied to this display.
        devices[i].d->disp = dev.disp;
        dev.indevs[i] = lv_indev_drv_register(devices[i].d);
    }
    return dev.disp;
}

void windrv_devices_remove()
{
    for (lv_indev_t *i : dev.indevs)
        if (i) lv_indev_delete(i);
    if (dev.disp) lv_disp_remove(dev.disp);
    // Resetting after removal keeps queued events and the saved pointer and key from carrying into
    // a later registration.
    dev = devices_state{};
}

// The newest state, queued events included, so the window side can build its next event on what
// the toolkit will end up seeing rather than on what it has read so far.
const windrv_pointer_t &windrv_pointer_latest() { return dev.pointer_queue.empty() ? dev.pointer : dev.pointer_queue.back(); }

void windrv_pointer_queue(windrv_pointer_t p)
{
    // A move that follows a queued move replaces it, so a burst of motion takes one slot; presses
    // and releases are always queued on their own.
    if (p.moved && !dev.pointer_queue.empty() && dev.pointer_queue.back().moved) {
        dev.pointer_queue.back() = p; // only where a move ends matters
        return;
    }
    if (dev.pointer_queue.size() >= input_queue_max) dev.pointer_queue.pop_front();
    dev.pointer_queue.push_back(p);
}

const windrv_key_t &windrv_key_latest() { return dev.key_queue.empty() ? dev.key : dev.key_queue.back(); }

void windrv_key_queue(uint32_t vk, bool pressed)
{
    if (dev.key_queue.size() >= input_queue_max) dev.key_queue.pop_front();
    dev.key_queue.push_back({vk, pressed});
}

void windrv_encoder_press(bool pressed) { dev.enc_pressed = pressed; }

void windrv_wheel_turn(int16_t steps) { dev.wheel = steps; }

uint32_t windrv_key_from_vk(uint32_t vk)
{
    // Letters A to Z become lower case, e.g. 65 becomes 'a'.
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    for (const vk_key &e : vk_key_table)
        if (e.vk == vk) return e.key;
    return vk;
}
