// The window driver with SDL's offscreen video driver: events go in through
// SDL's queue, come out through the toolkit's input devices and frame.
#include "plat.h"
#include "windrv.h"

#include "lvgl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The frame's own size, which SetUp restores the window to before each test.
constexpr int res_w = 1280, res_h = 800;

lv_indev_t *find_indev(lv_indev_type_t type)
{
    // Walks the registered input devices and returns the first of that type, or null when there is
    // none.
    for (lv_indev_t *i = lv_indev_get_next(nullptr); i; i = lv_indev_get_next(i))
        if (lv_indev_get_type(i) == type) return i;
    return nullptr;
}

// What the driver hands the toolkit on its next read of the device.
lv_indev_data_t read(lv_indev_type_t type)
{
    // Pumping first moves the queued SDL events into the driver's state before the device is read.
    windrv_pump();
    lv_indev_t *indev = find_indev(type);
    lv_indev_data_t data{};
    // With no such device, zeroed data comes back.
    if (indev) indev->driver->read_cb(indev->driver, &data);
    return data;
}

// Hands the toolkit every queued state of the device, as its read timer does.
void drain(lv_indev_type_t type)
{
    windrv_pump();
    lv_indev_t *indev = find_indev(type);
    lv_indev_data_t data{};
    do {
        // data is cleared before each read so that a continue_reading left over from the previous
        // read cannot keep the loop going.
        data = {};
        indev->driver->read_cb(indev->driver, &data);
    } while (data.continue_reading);
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    // The driver matches the event to its window by this id. which defaults to 0;
    // SDL_TOUCH_MOUSEID marks a click that SDL made from a touch.
    e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(plat_main_window));
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// x and y run from 0 to 1 across the window: (0.5, 0.25) in a 1280x800 window is frame point
// 640,200.
SDL_Event finger(Uint32 type, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.touchId = 1;
    return e;
}

SDL_Event wheel(int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

void resize(int w, int h)
{
    // The pump right after resizing lets the driver take in the size change before the next step.
    SDL_SetWindowSize(static_cast<SDL_Window *>(plat_main_window), w, h);
    windrv_pump();
}

struct WindrvTest : ::testing::Test {
    // SDL, the toolkit and the driver are global state, so they are set up once for the whole
    // suite. The offscreen driver is chosen before windrv_init, so no display is needed.
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        lv_init();
        ASSERT_TRUE(windrv_init(res_w, res_h, "NEXOR32"));
    }
    static void TearDownTestSuite()
    {
        windrv_deinit();
        lv_deinit();
    }
    void SetUp() override
    {
        // Clears what an earlier test may have left behind: the window size, a held left button,
        // an unread wheel amount, queued pointer and keypad states, and the quit flag.
        resize(res_w, res_h);
        push(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0));
        read(LV_INDEV_TYPE_ENCODER);
        drain(LV_INDEV_TYPE_POINTER);
        drain(LV_INDEV_TYPE_KEYPAD);
        windrv_quit = 0;
    }
};

// Keys go through two steps: SDL keycode, then a desktop key number, then a toolkit key. Letters
// become 65 to 90 and come back as lower case ('a' through 'z'). A key the toolkit has no name for
// keeps its number: F1 gives 112 both times.
TEST(WindrvKeys, DesktopKeysMapToToolkitKeys)
{
    const struct {
        SDL_Keycode sdl;
        uint32_t vk;
        uint32_t key;
    } cases[] = {
        {SDLK_BACKSPACE, 8, LV_KEY_BACKSPACE},
        {SDLK_ESCAPE, 27, LV_KEY_ESC},
        {SDLK_RETURN, 13, LV_KEY_ENTER},
        {SDLK_KP_ENTER, 13, LV_KEY_ENTER},
        {SDLK_PAGEUP, 33, LV_KEY_PREV},
        {SDLK_PAGEDOWN, 34, LV_KEY_NEXT},
        {SDLK_END, 35, LV_KEY_END},
        {SDLK_HOME, 36, LV_KEY_HOME},
        {SDLK_LEFT, 37, LV_KEY_LEFT},
        {SDLK_UP, 38, LV_KEY_UP},
        {SDLK_RIGHT, 39, LV_KEY_RIGHT},
        {SDLK_DOWN, 40, LV_KEY_DOWN},
        {SDLK_DELETE, 46, LV_KEY_DEL},
        {SDLK_a, 65, 'a'},
        {SDLK_z, 90, 'z'},
        {SDLK_F1, 112, 112},
        {SDLK_F12, 123, 123},
        {SDLK_0, 48, 48},
        {SDLK_SPACE, 32, 32},
        {SDLK_TAB, 9, 9},
        {SDLK_KP_0, 96, 96},
        // Punctuation and the upper function keys keep their desktop codes.
        {SDLK_COMMA, 0xBC, 0xBC},
        {SDLK_PERIOD, 0xBE, 0xBE},
        {SDLK_MINUS, 0xBD, 0xBD},
        {SDLK_SLASH, 0xBF, 0xBF},
        {SDLK_SEMICOLON, 0xBA, 0xBA},
        {SDLK_EQUALS, 0xBB, 0xBB},
        {SDLK_QUOTE, 0xDE, 0xDE},
        {SDLK_F13, 0x7C, 0x7C},
        {SDLK_F24, 0x87, 0x87},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(windrv_vk_from_sdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
        EXPECT_EQ(windrv_key_from_vk(c.vk), c.key) << SDL_GetKeyName(c.sdl);
    }
}

TEST_F(WindrvTest, PointerFollowsTheScaledFrame)
{
    // The frame is scaled to fit the window at its own shape and centred. At 2560x1600 the scale
    // is 2, so 2000,1000 gives 1000,500. At 1280x1000 the 200 spare rows are split 100 above and
    // 100 below, so y 150 gives 50 and y 50 is clamped to 0. At 1600x800, 160 columns lie left of
    // the frame, so x 160 gives 0.
    const struct {
        int win_w, win_h;
        int x, y;
        int fx, fy;
    } cases[] = {
        {1280, 800, 100, 200, 100, 200},
        {1280, 800, 5000, -20, 1279, 0},     // outside: clamped to the last column and the first row
        {2560, 1600, 2000, 1000, 1000, 500}, // twice the size (a 200 % desktop scale)
        {640, 400, 320, 200, 640, 400},
        {1280, 1000, 10, 150, 10, 50}, // letterboxed: 100 rows above the frame
        {1280, 1000, 10, 50, 10, 0},
        {1600, 800, 160, 400, 0, 400}, // pillarboxed: 160 columns left of it
    };
    for (const auto &c : cases) {
        resize(c.win_w, c.win_h);
        int fx, fy;
        // The mapping is checked directly and then again through a real press, where the pointer
        // must report the same point.
        windrv_window_to_frame(c.x, c.y, &fx, &fy);
        EXPECT_EQ(fx, c.fx) << c.win_w << "x" << c.win_h << " at " << c.x << "," << c.y;
        EXPECT_EQ(fy, c.fy) << c.win_w << "x" << c.win_h << " at " << c.x << "," << c.y;
        push(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.x, c.y));
        lv_indev_data_t d = read(LV_INDEV_TYPE_POINTER);
        EXPECT_EQ(d.state, LV_INDEV_STATE_PRESSED);
        EXPECT_EQ(d.point.x, c.fx);
        EXPECT_EQ(d.point.y, c.fy);
        push(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.x, c.y));
        EXPECT_EQ(read(LV_INDEV_TYPE_POINTER).state, LV_INDEV_STATE_RELEASED);
    }
}

TEST_F(WindrvTest, MinimisedWindowKeepsTheFrame)
{
    int w = 0, h = 0;
    const uint16_t *before = windrv_frame(&w, &h);
    // A minimised window and the size change it brings must not replace or resize the frame.
    for (Uint8 ev : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = ev;
        e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(plat_main_window));
        push(e);
    }
    // Runs the toolkit, with its timers, so that the driver handles the window events before the
    // checks.
    lv_test_run(100, 5);
    EXPECT_EQ(windrv_frame(&w, &h), before);
    EXPECT_EQ(w, res_w);
    EXPECT_EQ(h, res_h);
    EXPECT_EQ(lv_disp_get_hor_res(lv_disp_get_default()), res_w);
    EXPECT_EQ(lv_disp_get_ver_res(lv_disp_get_default()), res_h);
}

TEST_F(WindrvTest, TouchMovesThePointerOnce)
{
    push(finger(SDL_FINGERDOWN, 0.5f, 0.25f));
    // The mouse click SDL makes from the same touch must not count again.
    push(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
    lv_indev_data_t d = read(LV_INDEV_TYPE_POINTER);
    EXPECT_EQ(d.state, LV_INDEV_STATE_PRESSED);
    EXPECT_EQ(d.point.x, 640);
    EXPECT_EQ(d.point.y, 200);
    push(finger(SDL_FINGERMOTION, 0.25f, 0.5f));
    d = read(LV_INDEV_TYPE_POINTER);
    EXPECT_EQ(d.point.x, 320);
    EXPECT_EQ(d.point.y, 400);
    push(finger(SDL_FINGERUP, 0.25f, 0.5f));
    push(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
    // The release keeps the last position of the finger, 320.
    d = read(LV_INDEV_TYPE_POINTER);
    EXPECT_EQ(d.state, LV_INDEV_STATE_RELEASED);
    EXPECT_EQ(d.point.x, 320);
}

TEST_F(WindrvTest, WheelAndMiddleButtonAreTheEncoder)
{
    // All three wheel events arrive before one read. Only the last one counts, with its sign
    // turned: y 2 gives -2.
    push(wheel(1));
    push(wheel(1));
    push(wheel(2));
    lv_indev_data_t d = read(LV_INDEV_TYPE_ENCODER);
    EXPECT_EQ(d.enc_diff, -2); // away from the user is -1 a notch; the last event counts
    // The amount is taken by the read, so a second read gives 0.
    EXPECT_EQ(read(LV_INDEV_TYPE_ENCODER).enc_diff, 0);
    push(wheel(-1));
    // Turning towards the user (y -1) gives +1.
    EXPECT_EQ(read(LV_INDEV_TYPE_ENCODER).enc_diff, 1);

    push(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1));
    // The middle button presses the encoder and leaves the pointer released.
    EXPECT_EQ(read(LV_INDEV_TYPE_ENCODER).state, LV_INDEV_STATE_PRESSED);
    EXPECT_EQ(read(LV_INDEV_TYPE_POINTER).state, LV_INDEV_STATE_RELEASED);
    push(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 1));
    EXPECT_EQ(read(LV_INDEV_TYPE_ENCODER).state, LV_INDEV_STATE_RELEASED);
}

TEST_F(WindrvTest, KeysReachTheKeypad)
{
    const struct {
        SDL_Keycode sym;
        uint32_t key;
    } cases[] = {{SDLK_a, 'a'}, {SDLK_F1, 112}, {SDLK_RETURN, LV_KEY_ENTER}, {SDLK_PAGEDOWN, LV_KEY_NEXT}};
    for (const auto &c : cases) {
        push(key(SDL_KEYDOWN, c.sym));
        lv_indev_data_t d = read(LV_INDEV_TYPE_KEYPAD);
        EXPECT_EQ(d.state, LV_INDEV_STATE_PRESSED) << c.key;
        EXPECT_EQ(d.key, c.key);
        push(key(SDL_KEYUP, c.sym));
        d = read(LV_INDEV_TYPE_KEYPAD);
        EXPECT_EQ(d.state, LV_INDEV_STATE_RELEASED);
        EXPECT_EQ(d.key, c.key);
    }
}

SDL_Event mouse_motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window *>(plat_main_window));
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A tap whose press and release arrive in the same pump still clicks.
TEST_F(WindrvTest, QuickTapSelectsAListItem)
{
    // A list of three checkable buttons. Each click toggles a button's checked state, so the
    // number of clicks shows up as its state.
    lv_obj_t *list = lv_list_create(lv_scr_act());
    lv_obj_set_pos(list, 0, 0);
    lv_obj_set_size(list, 400, 600);
    lv_obj_t *items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = lv_list_add_btn(list, nullptr, ("Console " + std::to_string(i + 1)).c_str());
        lv_obj_add_flag(items[i], LV_OBJ_FLAG_CHECKABLE);
    }
    // Lets the list lay itself out before the item's place is read.
    lv_test_run(100, 5);
    lv_area_t a;
    lv_obj_get_coords(items[1], &a);
    const int x = (a.x1 + a.x2) / 2, y = (a.y1 + a.y2) / 2;
    // The same point, as a fraction of the window, for the touch events.
    const float fx = static_cast<float>(x) / res_w, fy = static_cast<float>(y) / res_h;

    const struct {
        const char *name;
        int taps;
        std::vector<SDL_Event> events;
    } cases[] = {
        {"mouse",
         1,
         {mouse_motion(x, y), mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y),
          mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)}},
        {"touch", 1, {finger(SDL_FINGERDOWN, fx, fy), finger(SDL_FINGERUP, fx, fy)}},
        {"two taps",
         2,
         {mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y),
          mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y)}},
    };
    for (const auto &c : cases) {
        lv_obj_clear_state(items[1], LV_STATE_CHECKED);
        // All the events of a case are queued at once, so press and release reach the driver in
        // one pump.
        for (const SDL_Event &e : c.events) push(e);
        lv_test_run(100, 5);
        // Two taps must toggle twice and end unchecked, so no click may be lost or merged.
        EXPECT_EQ(lv_obj_has_state(items[1], LV_STATE_CHECKED), c.taps % 2 == 1) << c.name; // a toggle per tap
        EXPECT_FALSE(lv_obj_has_state(items[0], LV_STATE_CHECKED)) << c.name;
        EXPECT_FALSE(lv_obj_has_state(items[2], LV_STATE_CHECKED)) << c.name;
    }
    lv_obj_del(list);
    lv_test_run(200, 5); // the screen without it is drawn before the next test
}

// Keys pressed and released within one pump each reach the keypad in order.
TEST_F(WindrvTest, QuickKeysReachTheKeypadInOrder)
{
    // Four key events handled in a single pump.
    push(key(SDL_KEYDOWN, SDLK_a));
    push(key(SDL_KEYUP, SDLK_a));
    push(key(SDL_KEYDOWN, SDLK_b));
    push(key(SDL_KEYUP, SDLK_b));
    windrv_pump();
    lv_indev_t *indev = find_indev(LV_INDEV_TYPE_KEYPAD);
    std::vector<std::pair<uint32_t, lv_indev_state_t>> seen;
    lv_indev_data_t d{};
    do {
        d = {};
        indev->driver->read_cb(indev->driver, &d);
        seen.emplace_back(d.key, d.state);
    } while (d.continue_reading && seen.size() < 10);
    const std::vector<std::pair<uint32_t, lv_indev_state_t>> want = {{'a', LV_INDEV_STATE_PRESSED},
                                                                     {'a', LV_INDEV_STATE_RELEASED},
                                                                     {'b', LV_INDEV_STATE_PRESSED},
                                                                     {'b', LV_INDEV_STATE_RELEASED}};
    EXPECT_EQ(seen, want);
}

// The edit handlers are lambdas without captures passed as function pointers, so they reach the
// test's log through this global.
std::vector<std::string> *edit_log;

TEST_F(WindrvTest, TextBoxTakesTypingWhileShown)
{
    std::vector<std::string> log;
    edit_log = &log;
    // The first handler, run on Enter in the box, records the text and hides the box. The second
    // only hides it.
    plat_edit_set_handlers(
        [] {
            char buf[64];
            plat_edit_get_text(buf, sizeof buf);
            edit_log->push_back(buf);
            plat_edit_hide();
        },
        [] { plat_edit_hide(); });
    // Enter is pressed before the box opens, so the keypad sees that press.
    push(key(SDL_KEYDOWN, SDLK_RETURN)); // the key that opened the box
    EXPECT_EQ(read(LV_INDEV_TYPE_KEYPAD).state, LV_INDEV_STATE_PRESSED);
    plat_edit_show(100, 100, 300, 40, "Scene");
    push(key(SDL_KEYUP, SDLK_RETURN));
    // Its release still reaches the keypad after the box has opened, so the toolkit is not left
    // with a key held down.
    EXPECT_EQ(read(LV_INDEV_TYPE_KEYPAD).state, LV_INDEV_STATE_RELEASED);
    push(key(SDL_KEYDOWN, SDLK_END));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // After End, " 场景" is added to "Scene", and Backspace then removes one whole character rather
    // than one byte: the text becomes "Scene 场".
    std::snprintf(t.text.text, sizeof t.text.text, "%s", " 场景");
    push(t);
    push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    // While the box shows, keys go to it, and the keypad reports no new press.
    EXPECT_EQ(read(LV_INDEV_TYPE_KEYPAD).state, LV_INDEV_STATE_RELEASED); // keys went to the box
    // A press inside the box is the box's; the toolkit sees no press there.
    push(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 110));
    EXPECT_EQ(read(LV_INDEV_TYPE_POINTER).state, LV_INDEV_STATE_RELEASED);
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    windrv_pump();
    // Enter in the box ran the first handler, which recorded the text and hid the box.
    EXPECT_EQ(log, std::vector<std::string>{"Scene 场"});
    EXPECT_FALSE(plat_edit_visible());
    push(key(SDL_KEYDOWN, SDLK_b));
    EXPECT_EQ(read(LV_INDEV_TYPE_KEYPAD).key, 'b'); // hidden: keys reach the keypad again
    plat_edit_set_handlers(nullptr, nullptr);
}

TEST_F(WindrvTest, NewFrameIsDrawnAndShownOnce)
{
    lv_obj_t *obj = lv_obj_create(lv_scr_act());
    lv_obj_set_pos(obj, 0, 0);
    lv_obj_set_size(obj, res_w, res_h);
    lv_obj_set_style_radius(obj, 0, 0);
    lv_obj_set_style_border_width(obj, 0, 0);
    // A red object covering the whole screen. Red is 0xF800 in the frame's 16-bit pixels, checked
    // at the first and the last pixel.
    lv_obj_set_style_bg_color(obj, lv_color_hex(0xFF0000), 0);
    lv_obj_set_style_bg_opa(obj, LV_OPA_COVER, 0);
    uint32_t shown = windrv_present_count();
    lv_test_run(200, 5);
    int w, h;
    const uint16_t *frame = windrv_frame(&w, &h);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame[0], 0xF800);
    EXPECT_EQ(frame[static_cast<size_t>(w) * h - 1], 0xF800);
    // Drawing the new screen must show it exactly once.
    EXPECT_EQ(windrv_present_count(), shown + 1);
    lv_test_run(200, 5); // nothing new drawn: nothing new shown
    EXPECT_EQ(windrv_present_count(), shown + 1);

    lv_obj_set_style_bg_color(obj, lv_color_hex(0x0000FF), 0);
    lv_test_run(100, 5);
    // Row 400, column 640 is the centre of the frame. Blue there is 0x001F, and its change is
    // shown once more.
    EXPECT_EQ(frame[static_cast<size_t>(w) * 400 + 640], 0x001F);
    EXPECT_EQ(windrv_present_count(), shown + 2);
    lv_obj_del(obj);
}

TEST_F(WindrvTest, TextBoxIsDrawnOverTheScreen)
{
    lv_obj_t *scr = lv_scr_act();
    lv_obj_set_style_bg_color(scr, lv_color_hex(0x000000), 0);
    lv_obj_set_style_bg_opa(scr, LV_OPA_COVER, 0);
    // A black screen, so the box's pixels can be told from the background.
    lv_test_run(100, 5);
    int w, h;
    const uint16_t *frame = windrv_frame(&w, &h);
    auto px = [&](int x, int y) { return frame[static_cast<size_t>(y) * w + x]; };
    EXPECT_EQ(px(103, 103), 0x0000);

    // Asked for a height of 10, the box is drawn one line high.
    plat_edit_show(100, 100, 300, 10, "Scene 1");
    lv_test_run(100, 5);
    if (const char *out = std::getenv("UI_TEST_PNG_DIR"))
        lv_test_write_png((std::string(out) + "/text_box.png").c_str(), reinterpret_cast<const lv_color_t *>(frame),
                          static_cast<lv_coord_t>(w), static_cast<lv_coord_t>(h), static_cast<lv_coord_t>(w));
    // White is 0xFFFF in 16-bit pixels.
    EXPECT_EQ(px(103, 103), 0xFFFF);                             // the box
    EXPECT_EQ(px(103, 100 + plat_edit_line_height + 2), 0x0000); // one line high
    bool selection_shown = false;
    // The text is shown selected, in the selection blue, across the middle row of the box. The
    // frame holds 16-bit values, so the colour is compared through .full.
    for (int x = 100; x < 400; ++x) selection_shown |= px(x, 100 + plat_edit_line_height / 2) == lv_color_hex(0x3390FF).full;
    EXPECT_TRUE(selection_shown);

    plat_edit_hide();
    lv_test_run(100, 5);
    EXPECT_EQ(px(103, 103), 0x0000);
}

// The box's pixels as drawn now.
std::vector<uint16_t> box_pixels()
{
    lv_test_run(100, 5);
    int w, h;
    const uint16_t *frame = windrv_frame(&w, &h);
    std::vector<uint16_t> px;
    // From row 100 to row 100 plus one line height, columns 100 to 399: the box as drawn_box shows
    // it.
    for (int y = 100; y < 100 + plat_edit_line_height; ++y)
        px.insert(px.end(), frame + static_cast<size_t>(y) * w + 100, frame + static_cast<size_t>(y) * w + 400);
    return px;
}

// The box's pixels for a text, shown with everything selected.
std::vector<uint16_t> drawn_box(const char *text, bool password)
{
    // Password mode is set before the box is shown. After each drawing the box is hidden and the
    // screen redrawn, so the next call starts from the same screen.
    plat_edit_set_password(password);
    plat_edit_show(100, 100, 300, 10, text);
    std::vector<uint16_t> px = box_pixels();
    plat_edit_hide();
    lv_test_run(100, 5);
    return px;
}

TEST_F(WindrvTest, PasswordIsDrawnAsStars)
{
    // Six characters shown as plain text. "secret" and "密码密码ab" both have six characters, though
    // not six bytes, and must draw the same six stars.
    std::vector<uint16_t> stars = drawn_box("******", false);
    EXPECT_EQ(drawn_box("secret", true), stars);
    EXPECT_EQ(drawn_box("密码密码ab", true), stars);
    EXPECT_NE(drawn_box("secret", false), stars);
}

TEST_F(WindrvTest, PasswordStaysOutOfTheClipboard)
{
    SDL_SetClipboardText("before");
    plat_edit_set_password(true);
    plat_edit_show(100, 100, 300, 40, "secret");
    // Ctrl+C in a password box leaves the clipboard as it was.
    push(key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL));
    windrv_pump();
    char *clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "before");
    SDL_free(clip);
    char text[32];
    // The real text can still be read through plat_edit_get_text.
    plat_edit_get_text(text, sizeof text);
    EXPECT_STREQ(text, "secret");
    plat_edit_hide();
}

// Ctrl+V of a text with line breaks draws the box as typing the same text
// with spaces does: one line, the caret after the pasted text in sight.
TEST_F(WindrvTest, APastedLineBreakIsDrawnAsASpace)
{
    // Each case is drawn twice: once with the text typed with spaces, once pasted with line
    // breaks. The text and the pixels must match. CR LF becomes one space and a lone CR one space.
    // In the middle case, Home then Right puts the caret after 'A'.
    const struct {
        const char *what, *start;
        std::vector<SDL_Keycode> keys; // before the paste
        const char *clip, *typed;
    } cases[] = {
        {"the whole text", "Name", {}, "Kick\nDrum", "Kick Drum"},
        {"in the middle", "AB", {SDLK_HOME, SDLK_RIGHT}, "Bass\r\nGuitar", "Bass Guitar"},
        {"a lone carriage return", "", {}, "Lead\rVox", "Lead Vox"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        struct drawn_t {
            std::string text;
            std::vector<uint16_t> px;
        } drawn[2];
        for (int pasted = 0; pasted < 2; ++pasted) {
            plat_edit_show(100, 100, 300, 10, c.start);
            for (SDL_Keycode k : c.keys) push(key(SDL_KEYDOWN, k));
            if (pasted) {
                SDL_SetClipboardText(c.clip);
                push(key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
            } else {
                SDL_Event t{};
                t.type = SDL_TEXTINPUT;
                std::snprintf(t.text.text, sizeof t.text.text, "%s", c.typed);
                push(t);
            }
            // One pump handles the keys before the paste and the paste or typed text itself.
            windrv_pump();
            char text[64];
            plat_edit_get_text(text, sizeof text);
            drawn[pasted] = {text, box_pixels()};
            plat_edit_hide();
            lv_test_run(100, 5);
        }
        EXPECT_EQ(drawn[1].text, drawn[0].text);
        EXPECT_TRUE(drawn[1].px == drawn[0].px) << "\"" << drawn[1].text << "\" is not drawn as \"" << drawn[0].text << "\"";
    }
    // Empties the clipboard so later tests do not paste this text.
    SDL_SetClipboardText("");
}

// A short text shows in the middle of the box, across and down, whatever
// the box's size: its selection (the label's background) has as much room
// on the left as on the right, above as below.
TEST_F(WindrvTest, ShortTextIsCentredInTheBox)
{
    const struct {
        int w, h;
        const char *text;
    } cases[] = {
        {300, 10, "ab"},   // one line high
        {300, 80, "Kick"}, // a tall field
        {121, 47, "x"},
    };
    // The selection colour; its bounding box is where the text is drawn.
    const uint16_t blue = lv_color_hex(0x3390FF).full;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " \"" + c.text + "\"");
        plat_edit_show(100, 100, c.w, c.h, c.text);
        lv_test_run(100, 5);
        int w, h;
        const uint16_t *frame = windrv_frame(&w, &h);
        // The box is at least one line high, so a height of 10 is measured down to the line
        // height.
        const int right = 100 + c.w - 1, bottom = 100 + std::max(c.h, static_cast<int>(plat_edit_line_height)) - 1;
        int x1 = w, x2 = -1, y1 = h, y2 = -1;
        for (int y = 100; y <= bottom; ++y)
            for (int x = 100; x <= right; ++x)
                if (frame[static_cast<size_t>(y) * w + x] == blue) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        ASSERT_GE(x2, 0) << "no selection drawn";
        // The gaps left and right may differ by one pixel, since odd spare widths cannot be split
        // evenly.
        EXPECT_LE(std::abs((x1 - 100) - (right - x2)), 1) << "left " << x1 - 100 << ", right " << right - x2;
        EXPECT_LE(std::abs((y1 - 100) - (bottom - y2)), 1) << "above " << y1 - 100 << ", below " << bottom - y2;
        plat_edit_hide();
        lv_test_run(100, 5);
    }
}

TEST_F(WindrvTest, ClosingTheWindowSetsQuit)
{
    EXPECT_EQ(windrv_quit, 0);
    // plat_find_main_window must give the same handle that the driver opened.
    EXPECT_EQ(plat_find_main_window(), plat_main_window);
    plat_window_set_title(plat_main_window, "SELVAN20E");
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window *>(plat_main_window)), "SELVAN20E");
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    // SDL's quit event, seen by a pump, sets windrv_quit.
    windrv_pump();
    EXPECT_EQ(windrv_quit, 1);
}

} // namespace
