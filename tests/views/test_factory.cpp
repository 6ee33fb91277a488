// The factory test page: what its two buttons write, in the store and on the
// console simulator; and the demo page's fixed frames.
#include <memory>
#include <set>
#include <vector>

#include "protocol/edition.h"
#include "views/setup/factory.h"
#include "protocol/proto.h"
#include "views_fixture.h"

namespace {

// The words of the open/close table, with whether "open" gives 0 dB.
struct word_t {
    uint16_t id;
    bool opens;
};

// Inputs the page opens: those with a strip and, where the edition opens
// only what its fader layers show, in a layer (a pair's right half with its
// left).
bool input_opens(int i)
{
    if (strip_is_hidden(STRIP_INPUT, i)) return false;
    if (!g_edition.factory_layer_inputs_only) return true;
    auto in_layer = [](int input) { return strip_layer_of_position(strip_position(STRIP_INPUT, input)) >= 0; };
    return in_layer(i) || (strip_is_stereo_right(STRIP_INPUT, i) && in_layer(i - 1));
}

std::vector<word_t> table()
{
    // The first send kinds of each numbering; the counts are the family's.
    const bool wide = edition_is_32ch();
    const int in_aux = 13, in_fx = wide ? 33 : 25, fx_aux = wide ? 183 : 173;
    const strip_family_t &f = *strip_layout().family;
    const int fader = pdesc_numbering().kind_fader;
    std::vector<word_t> out;
    auto add = [&](int type, int index, int kind, bool opens) { out.push_back({pdesc_param_id(type, index, kind), opens}); };
    for (int i = 0; i < f.inputs; ++i) {
        const bool opens = input_opens(i);
        add(STRIP_INPUT, i, fader, opens);
        for (int s = 0; s < f.aux; ++s) add(STRIP_INPUT, i, in_aux + s, opens);
        for (int s = 0; s < f.fx; ++s) add(STRIP_INPUT, i, in_fx + s, opens);
    }
    for (int i = 0; i < f.fx; ++i) {
        add(STRIP_FX, i, fader, true);
        for (int s = 0; s < f.aux; ++s) add(STRIP_FX, i, fx_aux + s, true);
    }
    for (int i = 0; i < f.aux; ++i) add(STRIP_OUTPUT, i, fader, !strip_is_hidden(STRIP_OUTPUT, i));
    for (int i = 0; i < f.dcas; ++i) add(STRIP_DCA, i, fader, true);
    add(STRIP_OUTPUT, strip_main_left_index(), fader, true);
    add(STRIP_OUTPUT, strip_main_right_index(), fader, true);
    return out;
}

class FactoryTest : public ViewsTest {
protected:
    std::unique_ptr<link_fixture> fx;
    lv_obj_t *obj = nullptr;

    void SetUp() override
    {
        ViewsTest::SetUp();
        fx = link_console();
        ASSERT_FALSE(HasFailure());
        lv_obj_add_flag(root, LV_OBJ_FLAG_HIDDEN);
        obj = lv_obj_create(scr);
        lv_obj_set_size(obj, 1280, 800);
    }
    void TearDown() override
    {
        fx.reset();
        ViewsTest::TearDown();
    }
    bool console_has(const std::vector<word_t> &t, bool open)
    {
        for (const word_t &w : t)
            if (fx->sim().value(w.id) != (open && w.opens ? 1200 : 0)) return false;
        return true;
    }
};

} // namespace

TEST_F(FactoryTest, OpenAndCloseWriteEveryFaderAndSend)
{
    factory_mode_view.create(obj, view_id_by_name("factory_mode"));
    ASSERT_NE(factory_mode_state, nullptr);
    const std::vector<word_t> t = table();
    std::set<uint16_t> ids;
    for (const word_t &w : t) ids.insert(w.id);
    ASSERT_EQ(ids.size(), t.size()) << "every word once";
    ASSERT_EQ(ids.count(pdesc_invalid_id()), 0u);
    for (const word_t &w : t) param_set_local(w.id, 77);

    click(factory_mode_state->open);
    for (const word_t &w : t) EXPECT_EQ(param_get(w.id), w.opens ? 1200 : 0) << "id " << w.id;
    EXPECT_TRUE(fx->run_until([&] { return console_has(t, true); }, 5000));

    click(factory_mode_state->close);
    for (const word_t &w : t) EXPECT_EQ(param_get(w.id), 0) << "id " << w.id;
    EXPECT_TRUE(fx->run_until([&] { return console_has(t, false); }, 5000));
}
