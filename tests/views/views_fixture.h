// The mixing screens as start-up makes them: the root view host with home,
// the overview container and the overview page, on the headless display,
// with no console (the link stays offline unless a test says otherwise).
#pragma once

#include "views/screens.h"
#include "widgets/chcard.h"
#include "widgets/fader.h"
#include "views/mixing/mixing.h"
#include "page_fixture.h"
#include "protocol/pdesc.h"
#include "protocol/strip.h"
#include "surface/surface.h"

class ViewsTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        link_online = false;
        ui_current_layer = 0;
        const view_id_t home = VIEW_HOME;
        show_host(&home, 1);
        surface_goto_strip(0);
        refresh();
    }
    brief_channel_state_t *page() { return brief_channel_state; }
    chcard_t *card(int i) { return chcard_state(page()->cards[i]); }
    // The card of a strip, failing the test when it has none.
    chcard_t *card_of(int type, int index)
    {
        int c = brief_channel_card_of(strip_position(type, index));
        EXPECT_GE(c, 0) << "no card for strip " << type << "/" << index;
        return c >= 0 ? card(c) : nullptr;
    }
    // Picks a layer's tab as a user would.
    void pick_tab(int layer)
    {
        click(brief_cont_state->tabs[layer]);
        refresh();
    }
    // A value arriving from the console.
    void console_sets(uint16_t id, uint16_t value)
    {
        param_set_local(id, value);
        view_notify_param(id);
    }
    lv_point_t centre(lv_obj_t *o)
    {
        lv_area_t a;
        lv_obj_get_coords(o, &a);
        return {static_cast<lv_coord_t>((a.x1 + a.x2) / 2), static_cast<lv_coord_t>((a.y1 + a.y2) / 2)};
    }
};
