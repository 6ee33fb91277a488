// The group, routing, monitor, network and signal pages on the headless
// display, each shown in a root view host as the settings page would show
// it, linked over UDP to a console simulator on 127.0.0.1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/edition.h"
#include "widgets/button.h"
#include "base/fonts.h"
#include "page_fixture.h"
#include "protocol/pdesc.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"

class RoutingTest : public PageTest {
protected:
    link_fixture *link = nullptr;

    void SetUp() override
    {
        PageTest::SetUp();
        link = new link_fixture();
        EXPECT_TRUE(console_hears_us(*link));
        EXPECT_TRUE(link->drain()) << "the console did not answer";
        sim().clear_log();
        static const view_id_t ids[] = {VIEW_SET_MUTE_GROUP, VIEW_SET_PHANTOM_GROUP, VIEW_SET_RECORD, VIEW_SET_PHONES,
                                        VIEW_SET_MONITOR,    VIEW_NETWORK,           VIEW_SIGNAL};
        show_host(ids, sizeof ids / sizeof ids[0]);
    }
    void TearDown() override
    {
        delete link;
        PageTest::TearDown();
    }
    console_sim &sim() { return link->sim(); }
    bool wide() const { return edition_is_32ch(); }

    lv_obj_t *show(const char *name, int32_t arg = VIEW_NO_ARG)
    {
        const view_id_t id = view_id_by_name(name);
        EXPECT_GE(id, 0) << name;
        lv_obj_t *o = view_show(id, arg);
        refresh();
        return o;
    }
    // Lets the toolkit's timers run for ms.
    void wait(uint32_t ms)
    {
        for (uint32_t t = 0; t < ms; t += 10) {
            lv_tick_inc(10);
            lv_timer_handler();
        }
    }
    // A change made on the console, arrived and handled (refresh timers too).
    void console_sets(const std::vector<std::pair<uint16_t, uint16_t>> &pairs)
    {
        sim().push_change(pairs);
        EXPECT_TRUE(link->run_until([&] {
            return std::all_of(pairs.begin(), pairs.end(), [](const auto &p) { return param_get(p.first) == p.second; });
        }));
        wait(60);
    }
    // Sends what the store has pending and returns the (id, value) pairs the
    // console received in set frames since the last call. It waits for every
    // write's answer, not for a time: the console logs a frame before it
    // applies it, so a loaded machine could show the frame without its value.
    std::vector<std::pair<uint16_t, uint16_t>> sent_sets()
    {
        EXPECT_TRUE(link->drain()) << "the console did not take every write";
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto &p : sim_set_pairs(sim()))
            // Retries repeat a pair; count it once.
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        sim().clear_log();
        return out;
    }
    // The last value the console received for id; -1 when none.
    static int last_sent(const std::vector<std::pair<uint16_t, uint16_t>> &sets, uint16_t id)
    {
        int v = -1;
        for (const auto &p : sets)
            if (p.first == id) v = p.second;
        return v;
    }
    // The configuration texts (command 58 or 57) the console received.
    std::vector<std::string> config_texts(uint8_t cmd)
    {
        EXPECT_TRUE(link->drain()) << "the console did not take every text";
        return sim_config_texts(sim(), cmd);
    }
    static bool checked(lv_obj_t *o) { return lv_obj_has_state(o, LV_STATE_CHECKED); }
    static bool hidden(lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }
    // Every strip named each of the longest names in turn: the group page
    // view shows each name on its channel buttons whole, or scrolling round
    // inside the button.
    void check_longest_names(const char *view, group_page_t *const &state)
    {
        lv_obj_set_style_text_font(scr, app_font_get(20, false), 0); // as start-up sets it
        for (const std::string &name : longest_names()) {
            SCOPED_TRACE(name);
            for (int pos = 0; pos < strip_layout().family->positions; ++pos)
                param_store_strip_name(pos, name.c_str(), name.size());
            show("set_record"); // away, so that entering again relabels
            show(view);
            ASSERT_NE(state, nullptr);
            wait(100); // the buttons' heights
            refresh();
            int shown = 0;
            for (int sec = 0; sec < state->section_count; ++sec)
                for (int i = 0; i < state->sections[sec].count; ++i) {
                    lv_obj_t *b = state->sections[sec].buttons[i];
                    if (hidden(b)) continue;
                    ++shown;
                    lv_obj_t *label = button_state(b)->label;
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(lv_label_get_text(label), name);
                    EXPECT_TRUE(text_fits(label, b)) << "section " << sec << " button " << i;
                }
            EXPECT_GT(shown, 0);
        }
    }
};
