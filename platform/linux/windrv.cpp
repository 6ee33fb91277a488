// Display and input driver on SDL2. The toolkit draws into one full-frame
// RGB565 buffer (direct mode); the window shows it scaled to fit, at most
// every windrv_present_ms and only after a new flush. Pointer positions are
// mapped through the same fit, so clicks land where they are drawn at every
// window size and display scale.
#include "windrv.h"

#include "plat.h"
#include "plat_common.h"

#include "lvgl.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

uint8_t windrv_quit;
void *plat_main_window;

namespace {

struct driver_state {
    SDL_Window *win = nullptr;
    SDL_Renderer *ren = nullptr;
    SDL_Texture *tex = nullptr;
    int w = 0, h = 0;
    std::vector<uint16_t> buf; // the toolkit's draw buffer, which is also the frame
    bool frame_shown = true;
    bool frame_flushed = false;
    uint32_t last_present = 0;
    uint32_t presents = 0;

    lv_disp_t *disp = nullptr;
    lv_timer_t *pump_timer = nullptr;

    // The text box, drawn on the system layer.
    lv_obj_t *edit_box = nullptr;
    lv_obj_t *edit_clip = nullptr; // the visible line
    lv_obj_t *edit_label = nullptr;
    lv_coord_t edit_scroll = 0; // pixels of the text hidden on the left
    uint32_t edit_version = ~0u;
    const lv_font_t *edit_font = &lv_font_montserrat_20; // until the UI font is set
};
driver_state drv;

// Desktop virtual-key codes of SDL keys.
struct sdl_vk {
    SDL_Keycode sdl;
    uint32_t vk;
};
constexpr sdl_vk sdl_vk_table[] = {
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},
    {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},
    {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},
    {SDLK_HOME, 36},
    {SDLK_LEFT, 37},
    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},
    {SDLK_DOWN, 40},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    // The punctuation keys of a US layout (VK_OEM_*).
    {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

void present()
{
    int ow = 0, oh = 0;
    if (!drv.ren || SDL_GetRendererOutputSize(drv.ren, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return; // minimised: shown again when the window comes back
    SDL_UpdateTexture(drv.tex, nullptr, drv.buf.data(), drv.w * 2);
    SDL_SetRenderDrawColor(drv.ren, 0, 0, 0, 255);
    SDL_RenderClear(drv.ren);
    windrv_rect_t r = windrv_fit(drv.w, drv.h, ow, oh);
    SDL_Rect dst = {r.x, r.y, r.w, r.h};
    SDL_RenderCopy(drv.ren, drv.tex, nullptr, &dst);
    SDL_RenderPresent(drv.ren);
    drv.frame_shown = true;
    drv.last_present = lv_tick_get();
    if (drv.frame_flushed) ++drv.presents;
    drv.frame_flushed = false;
}

void windrv_flush(lv_disp_drv_t *d, const lv_area_t *, lv_color_t *)
{
    if (lv_disp_flush_is_last(d)) {
        drv.frame_shown = false;
        drv.frame_flushed = true;
    }
    lv_disp_flush_ready(d);
}

void set_pointer_from_window(int wx, int wy)
{
    windrv_pointer_t p = windrv_pointer_latest();
    windrv_window_to_frame(wx, wy, &p.x, &p.y);
    p.moved = true;
    windrv_pointer_queue(p);
}

bool in_edit_box(int fx, int fy)
{
    plat_edit_view_t v;
    plat_edit_get_view(&v);
    return v.visible && fx >= v.x && fx < v.x + v.w && fy >= v.y && fy < v.y + v.h;
}

// A press inside the shown text box belongs to the box, not to the toolkit.
void pointer_press(int wx, int wy, bool pressed)
{
    int fx, fy;
    windrv_window_to_frame(wx, wy, &fx, &fy);
    if (pressed && in_edit_box(fx, fy)) return;
    windrv_pointer_queue({fx, fy, pressed, false});
}

void edit_key(const SDL_KeyboardEvent &k)
{
    bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    SDL_Keycode sym = k.keysym.sym;
    if (ctrl && sym == SDLK_c) {
        plat_edit_view_t v;
        plat_edit_get_view(&v);
        if (v.password) return; // a typed password stays out of the clipboard
        char text[512];
        plat_edit_get_text(text, sizeof text);
        SDL_SetClipboardText(text);
    } else if (ctrl && sym == SDLK_v) {
        if (char *clip = SDL_GetClipboardText()) {
            plat_edit_paste(clip);
            SDL_free(clip);
        }
    } else if (ctrl && (sym == SDLK_a || sym == SDLK_z)) {
        plat_edit_input_key(static_cast<uint32_t>(sym), true);
    } else {
        plat_edit_input_key(windrv_key_from_vk(windrv_vk_from_sdl(sym)), false); // letters come as text
    }
}

void handle(const SDL_Event &e)
{
    switch (e.type) {
    case SDL_QUIT:
        windrv_quit = 1;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            windrv_quit = 1;
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED)
            drv.frame_shown = false;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) // touch comes as finger events
            set_pointer_from_window(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT) {
            pointer_press(e.button.x, e.button.y, e.type == SDL_MOUSEBUTTONDOWN);
            SDL_CaptureMouse(e.type == SDL_MOUSEBUTTONDOWN ? SDL_TRUE : SDL_FALSE);
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
            windrv_encoder_press(e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        windrv_wheel_turn(static_cast<int16_t>(std::clamp(-y, -32768, 32767))); // away from the user: -1
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(drv.win, &ww, &wh);
        pointer_press(static_cast<int>(e.tfinger.x * static_cast<float>(ww)),
                      static_cast<int>(e.tfinger.y * static_cast<float>(wh)), e.type != SDL_FINGERUP);
        break;
    }
    case SDL_KEYDOWN:
        if (plat_edit_visible()) {
            edit_key(e.key);
            break;
        }
        windrv_key_queue(windrv_vk_from_sdl(e.key.keysym.sym), true);
        break;
    case SDL_KEYUP: // also ends a key held down when the text box opened
        if (!plat_edit_visible())
            windrv_key_queue(windrv_vk_from_sdl(e.key.keysym.sym), false);
        else if (windrv_key_latest().pressed)
            windrv_key_queue(windrv_key_latest().vk, false);
        break;
    case SDL_TEXTINPUT:
        plat_edit_input_text(e.text.text);
        break;
    default:
        break;
    }
}

void edit_box_deleted(lv_event_t *)
{
    drv.edit_box = drv.edit_clip = drv.edit_label = nullptr;
    drv.edit_version = ~0u;
}

// The label's x in the box's visible line: centred while the text fits, as
// the desktop box shows it; otherwise scrolled only as far as keeps the
// caret in view, and never past the text's end.
lv_coord_t edit_text_x(const std::string &shown, lv_coord_t width, size_t caret, bool bar, lv_coord_t visible)
{
    const lv_font_t *font = drv.edit_font;
    if (width <= visible) {
        drv.edit_scroll = 0;
        return static_cast<lv_coord_t>((visible - width) / 2);
    }
    const auto end = static_cast<uint32_t>(std::min(caret, shown.size()));
    const lv_coord_t before = lv_txt_get_width(shown.c_str(), end, font, 0, LV_TEXT_FLAG_NONE);
    const lv_coord_t through = static_cast<lv_coord_t>(before + (bar ? lv_font_get_glyph_width(font, '|', 0) : 0));
    if (before < drv.edit_scroll) drv.edit_scroll = before;
    if (through > drv.edit_scroll + visible) drv.edit_scroll = static_cast<lv_coord_t>(through - visible);
    drv.edit_scroll = std::clamp<lv_coord_t>(drv.edit_scroll, 0, static_cast<lv_coord_t>(width - visible));
    return static_cast<lv_coord_t>(-drv.edit_scroll);
}

// The text box as toolkit objects on the system layer, rebuilt when it
// changed: one line that clips the text and scrolls it sideways.
void sync_edit_box()
{
    plat_edit_view_t v;
    plat_edit_get_view(&v);
    if (v.version == drv.edit_version || !lv_disp_get_default()) return;
    drv.edit_version = v.version;
    if (!drv.edit_box) {
        drv.edit_box = lv_obj_create(lv_layer_sys());
        lv_obj_set_style_bg_color(drv.edit_box, lv_color_hex(0xFFFFFF), 0);
        lv_obj_set_style_bg_opa(drv.edit_box, LV_OPA_COVER, 0);
        lv_obj_set_style_border_color(drv.edit_box, lv_color_hex(0x7A7A7A), 0);
        lv_obj_set_style_border_width(drv.edit_box, 1, 0);
        lv_obj_set_style_radius(drv.edit_box, 0, 0);
        lv_obj_set_style_pad_all(drv.edit_box, 2, 0);
        lv_obj_clear_flag(drv.edit_box, LV_OBJ_FLAG_SCROLLABLE);
        lv_obj_add_event_cb(drv.edit_box, edit_box_deleted, LV_EVENT_DELETE, nullptr);
        // Children draw over their parent's border: the line clips inside it.
        drv.edit_clip = lv_obj_create(drv.edit_box);
        lv_obj_remove_style_all(drv.edit_clip);
        lv_obj_set_size(drv.edit_clip, lv_pct(100), lv_pct(100));
        lv_obj_clear_flag(drv.edit_clip, LV_OBJ_FLAG_SCROLLABLE | LV_OBJ_FLAG_CLICKABLE);
        drv.edit_label = lv_label_create(drv.edit_clip);
        lv_label_set_long_mode(drv.edit_label, LV_LABEL_LONG_CLIP);
    }
    if (!v.visible) {
        lv_obj_add_flag(drv.edit_box, LV_OBJ_FLAG_HIDDEN);
        return;
    }
    lv_obj_clear_flag(drv.edit_box, LV_OBJ_FLAG_HIDDEN);
    lv_obj_set_pos(drv.edit_box, static_cast<lv_coord_t>(v.x), static_cast<lv_coord_t>(v.y));
    lv_obj_set_size(drv.edit_box, static_cast<lv_coord_t>(v.w), static_cast<lv_coord_t>(v.h));
    lv_obj_set_style_text_font(drv.edit_label, drv.edit_font, 0);
    // Selected text is shown inverted; otherwise a bar marks the caret.
    std::string shown = v.text;
    if (!v.all_selected) shown.insert(std::min(v.caret, shown.size()), 1, '|');
    lv_label_set_text(drv.edit_label, shown.c_str());
    // As wide as its text, whatever the line's width: never wrapped.
    const lv_coord_t width =
        lv_txt_get_width(shown.c_str(), static_cast<uint32_t>(shown.size()), drv.edit_font, 0, LV_TEXT_FLAG_NONE);
    lv_obj_set_width(drv.edit_label, width);
    lv_obj_update_layout(drv.edit_box);
    const lv_coord_t x = edit_text_x(shown, width, v.caret, !v.all_selected, lv_obj_get_content_width(drv.edit_clip));
    lv_obj_set_pos(
        drv.edit_label, x,
        static_cast<lv_coord_t>((lv_obj_get_content_height(drv.edit_clip) - lv_font_get_line_height(drv.edit_font)) / 2));
    lv_obj_set_style_bg_opa(drv.edit_label, v.all_selected && !shown.empty() ? LV_OPA_COVER : LV_OPA_TRANSP, 0);
    lv_obj_set_style_bg_color(drv.edit_label, lv_color_hex(0x3390FF), 0);
    lv_obj_set_style_text_color(drv.edit_label, lv_color_hex(v.all_selected ? 0xFFFFFF : 0x000000), 0);
    lv_obj_move_foreground(drv.edit_box);
}

void pump_timer_cb(lv_timer_t *) { windrv_pump(); }

bool open_window(int w, int h, const char *title)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1"); // the input method draws its own composition
    // With no screen, nothing is worth accelerating, and the GL libraries the
    // accelerated paths load keep allocations they never free.
    const char *video = SDL_GetCurrentVideoDriver();
    bool headless = video && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0);
    if (headless) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < w || usable.h < h))
        flags |= SDL_WINDOW_MAXIMIZED; // a small desktop: the frame is scaled down to fit
    drv.win = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!drv.win) return false;
    drv.ren = headless ? nullptr : SDL_CreateRenderer(drv.win, -1, 0);
    if (!drv.ren) drv.ren = SDL_CreateRenderer(drv.win, -1, SDL_RENDERER_SOFTWARE);
    if (drv.ren) drv.tex = SDL_CreateTexture(drv.ren, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_StopTextInput(); // typing goes to the keypad until the text box is shown
    return drv.tex != nullptr;
}

} // namespace

bool windrv_init(int hor_res, int ver_res, const char *title)
{
    if (drv.win || hor_res <= 0 || ver_res <= 0) return false;
    drv.w = hor_res;
    drv.h = ver_res;
    if (!open_window(hor_res, ver_res, title)) {
        windrv_deinit();
        return false;
    }
    drv.buf.assign(static_cast<size_t>(hor_res) * static_cast<size_t>(ver_res), 0);
    windrv_quit = 0;

    drv.disp = windrv_devices_register(drv.buf.data(), hor_res, ver_res, windrv_flush);
    drv.pump_timer = lv_timer_create(pump_timer_cb, 0, nullptr);
    plat_main_window = drv.win;
    return drv.disp != nullptr;
}

void windrv_deinit()
{
    if (drv.pump_timer) lv_timer_del(drv.pump_timer);
    if (drv.edit_box) lv_obj_del(drv.edit_box);
    windrv_devices_remove();
    if (drv.tex) SDL_DestroyTexture(drv.tex);
    if (drv.ren) SDL_DestroyRenderer(drv.ren);
    if (drv.win) {
        SDL_DestroyWindow(drv.win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (plat_main_window == drv.win) plat_main_window = nullptr;
    drv = driver_state{};
}

void windrv_pump()
{
    if (!drv.win) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    windrv_edit_sync();
    if (!drv.frame_shown && lv_tick_get() - drv.last_present >= windrv_present_ms) present();
}

const uint16_t *windrv_frame(int *width, int *height)
{
    if (width) *width = drv.w;
    if (height) *height = drv.h;
    return drv.buf.empty() ? nullptr : drv.buf.data();
}

void *plat_find_main_window() { return drv.win; }

void plat_window_set_title(void *window, const char *title)
{
    if (window && title) SDL_SetWindowTitle(static_cast<SDL_Window *>(window), title);
}

uint32_t windrv_present_count() { return drv.presents; }

void windrv_edit_sync() { sync_edit_box(); }

void windrv_edit_set_font(const lv_font_t *font)
{
    drv.edit_font = font ? font : &lv_font_montserrat_20;
    drv.edit_version = ~0u;
}

void windrv_window_to_frame(int wx, int wy, int *fx, int *fy)
{
    int ww = drv.w, wh = drv.h;
    if (drv.win) SDL_GetWindowSize(drv.win, &ww, &wh);
    windrv_client_to_frame(drv.w, drv.h, ww, wh, wx, wy, fx, fy);
}

uint32_t windrv_vk_from_sdl(int32_t sdl_key)
{
    if (sdl_key >= SDLK_a && sdl_key <= SDLK_z) return static_cast<uint32_t>(sdl_key - SDLK_a) + 'A';
    if (sdl_key >= SDLK_0 && sdl_key <= SDLK_9) return static_cast<uint32_t>(sdl_key - SDLK_0) + '0';
    if (sdl_key >= SDLK_F1 && sdl_key <= SDLK_F12) return static_cast<uint32_t>(sdl_key - SDLK_F1) + 112;
    if (sdl_key >= SDLK_F13 && sdl_key <= SDLK_F24) // VK_F13 follows VK_F12
        return static_cast<uint32_t>(sdl_key - SDLK_F13) + 124;
    if (sdl_key >= SDLK_KP_1 && sdl_key <= SDLK_KP_9) return static_cast<uint32_t>(sdl_key - SDLK_KP_1) + 97;
    if (sdl_key == SDLK_KP_0) return 96;
    for (const sdl_vk &e : sdl_vk_table)
        if (e.sdl == sdl_key) return e.vk;
    return 0;
}
