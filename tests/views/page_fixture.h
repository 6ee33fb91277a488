// What the screen tests share: a root view host filling the headless display
// with one container of the pages under test, and a console simulator linked
// over UDP on 127.0.0.1 that has heard from the interface, holding the
// console's default image when asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console_sim.h"
#include "widgets/fader.h"
#include "protocol/frame.h"
#include "protocol/link.h"
#include "link_fixture.h"
#include "protocol/param_store.h"
#include "protocol/preset.h"
#include "program/program.h"
#include "protocol/proto.h"
#include "resdisk_lvgl.h"
#include "program/program.h"
#include "shell/view.h"
#include "views/dialogs/lock_dialog.h"
#include "views/dialogs/phones_popup.h"
#include "views/screens.h"
#include "widgets/widget_fixture.h"

// The console answers the last peer it heard: make it hear us.
inline bool console_hears_us(link_fixture &fx)
{
    proto_send_identify();
    return fx.sim().wait_until([&] { return fx.sim().peer_port() != 0; });
}

// A simulator linked over UDP; it and the store hold the console's default
// image, and the console knows where the interface listens.
inline std::unique_ptr<link_fixture> link_default_console()
{
    auto fx = std::make_unique<link_fixture>();
    std::vector<uint16_t> image(static_cast<size_t>(param_count()));
    preset_build_defaults(image.data(), param_count());
    for (int i = 0; i < param_count(); ++i) {
        param_set_local(static_cast<uint16_t>(i), image[static_cast<size_t>(i)]);
        fx->sim().set_value(static_cast<uint16_t>(i), image[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(console_hears_us(*fx));
    return fx;
}

// A simulator linked over UDP that has heard from the interface, its
// answers handled.
inline std::unique_ptr<link_fixture> link_console()
{
    auto fx = std::make_unique<link_fixture>();
    EXPECT_TRUE(console_hears_us(*fx));
    EXPECT_TRUE(fx->drain());
    return fx;
}

// The console's answer to a name read: the strip at pos is called name;
// true once the interface has stored it.
inline ::testing::AssertionResult console_names(link_fixture &fx, int pos, const std::string &name)
{
    std::vector<uint8_t> payload = {static_cast<uint8_t>(pos)};
    payload.insert(payload.end(), name.begin(), name.end());
    fx.sim().send_raw(sim_build(PROTO_CMD_STRIP_NAME_GET, payload));
    if (fx.run_until([&] { return param_strip_name_slot(pos) == name; })) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "position " << pos << " not named \"" << name << '"';
}

// The (id, value) pairs of every set frame the console received, in order.
inline std::vector<std::pair<uint16_t, uint16_t>> sim_set_pairs(console_sim &sim)
{
    std::vector<std::pair<uint16_t, uint16_t>> out;
    for (const sim_frame_t &f : sim.frames_of(PROTO_CMD_SET)) {
        const std::vector<uint16_t> w = f.words();
        for (size_t i = 0; i + 1 < w.size(); i += 2) out.emplace_back(w[i], w[i + 1]);
    }
    return out;
}

// The texts of the configuration frames (57 query, 58 set) the console
// received, oldest first.
inline std::vector<std::string> sim_config_texts(console_sim &sim, uint8_t cmd)
{
    std::vector<std::string> out;
    for (const sim_frame_t &f : sim.frames_of(cmd)) {
        const int len = f.bytes[1] - 3;
        out.emplace_back(reinterpret_cast<const char *>(f.bytes.data() + 3), static_cast<size_t>(len > 0 ? len : 0));
    }
    return out;
}

// The label stays inside box, and box has nothing to scroll: a text too
// long for the label scrolls or ends in "...".
inline ::testing::AssertionResult text_fits(lv_obj_t *label, lv_obj_t *box)
{
    if (!label) return ::testing::AssertionFailure() << "no label";
    lv_area_t l, b;
    lv_obj_get_coords(label, &l);
    lv_obj_get_coords(box, &b);
    const char *text = lv_label_get_text(label);
    if (!_lv_area_is_in(&l, &b, 0)) return ::testing::AssertionFailure() << '"' << text << "\" spills out of its box";
    if (lv_obj_get_scroll_right(box) > 0 || lv_obj_get_scroll_bottom(box) > 0)
        return ::testing::AssertionFailure() << '"' << text << "\" makes its box scroll";
    lv_point_t size;
    lv_txt_get_size(&size, text, lv_obj_get_style_text_font(label, 0), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
    const auto mode = lv_label_get_long_mode(label);
    const bool shows_all = mode == LV_LABEL_LONG_SCROLL || mode == LV_LABEL_LONG_SCROLL_CIRCULAR || mode == LV_LABEL_LONG_DOT;
    if (size.x > lv_obj_get_content_width(label) && !shows_all)
        return ::testing::AssertionFailure() << '"' << text << "\" is cut";
    return ::testing::AssertionSuccess();
}

// The longest names the console takes: 31 of the widest Latin letter, and
// ten three-byte Chinese letters.
inline std::vector<std::string> longest_names()
{
    return {std::string(31, 'W'),
            // 鼓组左深层目录人声主
            "\xE9\xBC\x93\xE7\xBB\x84\xE5\xB7\xA6\xE6\xB7\xB1\xE5\xB1\x82"
            "\xE7\x9B\xAE\xE5\xBD\x95\xE4\xBA\xBA\xE5\xA3\xB0\xE4\xB8\xBB"};
}

class PageTest : public WidgetTest {
protected:
    lv_obj_t *root = nullptr, *cont = nullptr;

    void SetUp() override
    {
        WidgetTest::SetUp();
        program_wire();
        view_register_all();
        res_init_builtin_images();
    }
    void TearDown() override
    {
        view_set_root(nullptr);
        link_online = false;
        WidgetTest::TearDown();
    }
    // The root view host filling the window, its one container holding the
    // views ids; views show in it from now on.
    void show_host(const view_id_t *ids, uint32_t n)
    {
        root = view_host_create(scr);
        lv_obj_set_size(root, 1280, 800);
        cont = view_container_create(root, ids, n);
        lv_obj_set_size(cont, lv_pct(100), lv_pct(100));
        view_host_set_slots(root, &cont, 1);
        view_set_root(root);
    }
    // Lets the screens' later work run, then draws. The longest a screen
    // waits is the send selector's 100 ms relabel: 250 ms in 50 ms steps
    // gives it two whole periods, whatever tick it was started at.
    void settle()
    {
        lv_test_run(250, 50);
        refresh();
    }
    // Closes every dialog and pop-up a test may have left open.
    static void close_dialogs()
    {
        phones_popup_hide();
        passwd_dialog_close();
        lock_dialog_hide();
        reset_dialog_close();
        bgcolor_popup_close();
    }
    // Drags a fader's knob by dy pixels.
    void drag_knob(lv_obj_t *fader, lv_coord_t dy)
    {
        refresh();
        lv_area_t ka;
        fader_knob_area(fader, &ka);
        lv_point_t k = {static_cast<lv_coord_t>(fader->coords.x1 + (ka.x1 + ka.x2) / 2),
                        static_cast<lv_coord_t>(fader->coords.y1 + (ka.y1 + ka.y2) / 2)};
        drag(k, {k.x, static_cast<lv_coord_t>(k.y + dy)});
    }
};
