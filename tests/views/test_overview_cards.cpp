// Channel cards: the equaliser thumbnail follows the store, and a stereo
// pair's card carries M and S beside its name.
#include <string>

#include "protocol/edition.h"
#include "widgets/eqview.h"
#include "widgets/meterstrip.h"
#include "widgets/sendpanel.h"
#include "views_fixture.h"

namespace {

bool is_32ch() { return edition_is_32ch(); }

int layer_with(int type, int index) { return strip_layer_of_position(strip_position(type, index)); }

int first_pair()
{
    for (int i = 0; i < strip_layout().family->inputs; ++i)
        if (strip_exists(STRIP_INPUT, i) && strip_is_stereo_left(STRIP_INPUT, i)) return i;
    return -1;
}

} // namespace

TEST_F(ViewsTest, EqualiserThumbnailsFollowTheStore)
{
    struct row_t {
        int type, index;
        int kind_24, kind_32;
        uint16_t raw;
        const char *what;
    };
    // Cut types and frequencies of an input, an FX return and an AUX, and
    // the first band's frequency, gain and Q.
    const row_t rows[] = {
        {STRIP_INPUT, 2, 38, 48, 12, "input low-cut type"},   {STRIP_INPUT, 2, 39, 49, 40, "input low-cut freq"},
        {STRIP_INPUT, 2, 40, 50, 13, "input high-cut type"},  {STRIP_INPUT, 2, 41, 51, 100, "input high-cut freq"},
        {STRIP_FX, 0, 187, 205, 10, "FX low-cut type"},       {STRIP_FX, 0, 190, 208, 90, "FX high-cut freq"},
        {STRIP_OUTPUT, 1, 79, 89, 14, "output low-cut type"}, {STRIP_OUTPUT, 1, 82, 92, 80, "output high-cut freq"},
    };
    for (const row_t &r : rows) {
        SCOPED_TRACE(r.what);
        pick_tab(layer_with(r.type, r.index));
        chcard_t *c = card_of(r.type, r.index);
        ASSERT_NE(c, nullptr);
        const uint16_t id = pdesc_param_id(r.type, r.index, is_32ch() ? r.kind_32 : r.kind_24);
        console_sets(id, r.raw);
        eqview_handle_t *lo = eqview_lowcut(c->eq), *hi = eqview_highcut(c->eq);
        ASSERT_NE(lo, nullptr);
        ASSERT_NE(hi, nullptr);
        const bool is_type = std::string(r.what).find("type") != std::string::npos;
        const bool is_low = std::string(r.what).find("low") != std::string::npos;
        eqview_handle_t *h = is_low ? lo : hi;
        if (is_type) {
            EXPECT_EQ(h->code, r.raw);
        } else {
            EXPECT_NEAR(eqview_handle_freq(h), param_get_value(id), 0.01);
        }
    }
    // The bands of an input card: the equaliser value types of band 0.
    pick_tab(0);
    chcard_t *c = card_of(STRIP_INPUT, 0);
    ASSERT_NE(c, nullptr);
    uint16_t freq = 0, gain = 0, q = 0;
    for (int kind = 0; kind < 80 && !(freq && gain && q); ++kind) {
        const uint16_t id = pdesc_param_id(STRIP_INPUT, 0, kind);
        if (pdesc_eq_band(kind) != 0) continue;
        const int vt = pdesc_value_type(id);
        if (vt == VALUE_TYPE_EQ_FREQ && !freq) freq = id;
        if (vt == VALUE_TYPE_EQ_GAIN && !gain) gain = id;
        if (vt == VALUE_TYPE_EQ_Q && !q) q = id;
    }
    ASSERT_TRUE(freq && gain && q);
    console_sets(freq, 60);
    console_sets(gain, 30);
    console_sets(q, 20);
    eqview_handle_t *b = eqview_band(c->eq, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(eqview_handle_freq(b), param_get_value(freq), 0.01);
    EXPECT_NEAR(eqview_handle_gain(b), param_get_value(gain), 0.01);
    EXPECT_NEAR(b->q, param_get_value(q), 0.01);
    EXPECT_EQ(eqview_band_count(c->eq), 4);
    // An AUX card has seven bands.
    pick_tab(layer_with(STRIP_OUTPUT, 0));
    chcard_t *aux = card_of(STRIP_OUTPUT, 0);
    ASSERT_NE(aux, nullptr);
    EXPECT_EQ(eqview_band_count(aux->eq), 7);
}

TEST_F(ViewsTest, AStereoPairsCardHasMuteAndSoloBesideItsName)
{
    const int pair = first_pair();
    ASSERT_GE(pair, 0);
    const int layer = layer_with(STRIP_INPUT, pair);
    pick_tab(layer);
    chcard_t *c = card_of(STRIP_INPUT, pair);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(lv_obj_get_parent(c->m), lv_obj_get_parent(c->name));
    EXPECT_EQ(lv_obj_get_parent(c->s), lv_obj_get_parent(c->name));
    EXPECT_TRUE(lv_obj_has_flag(c->buttons, LV_OBJ_FLAG_HIDDEN));
    // The pair's name is shown whole or scrolls through its button; the
    // button itself never scrolls.
    refresh();
    lv_obj_t *label = lv_obj_get_child(c->name, 0);
    lv_point_t size;
    lv_txt_get_size(&size, lv_label_get_text(label), lv_obj_get_style_text_font(label, LV_PART_MAIN), 0, 0, LV_COORD_MAX,
                    LV_TEXT_FLAG_NONE);
    if (size.x > lv_obj_get_content_width(c->name)) {
        EXPECT_EQ(lv_label_get_long_mode(label), LV_LABEL_LONG_SCROLL_CIRCULAR) << lv_label_get_text(label);
    }
    EXPECT_LE(lv_obj_get_width(label), lv_obj_get_content_width(c->name));
    EXPECT_EQ(lv_obj_get_scroll_right(c->name), 0);
    // They still work from there.
    const uint16_t on = pdesc_param_id(STRIP_INPUT, pair, pdesc_numbering().kind_on);
    param_set_local(on, 1);
    click(c->m);
    EXPECT_EQ(param_get(on), 0);
    // The same card showing a mono strip has them back in its button column.
    pick_tab(0);
    for (int i = 0; i < page()->card_count; ++i) {
        if (!page()->card_rec[i].used) continue;
        chcard_t *m = card(i);
        EXPECT_EQ(lv_obj_get_parent(m->m), m->buttons) << i;
        EXPECT_EQ(lv_obj_get_parent(m->s), m->buttons) << i;
        EXPECT_FALSE(lv_obj_has_flag(m->buttons, LV_OBJ_FLAG_HIDDEN)) << i;
    }
}

// With the navigation bar the page is 64 px shorter: every card still shows
// each mark of its meter scale apart from the others, and the turned titles
// of its sends panel fit their groups.
TEST_F(ViewsTest, ScaleMarksAndSendTitlesFitWithTheNavigationBar)
{
    for (lv_coord_t height : {800, 800 - 64}) {
        SCOPED_TRACE(testing::Message() << "page height " << height);
        lv_obj_set_height(cont, height);
        lv_test_run(20, 5); // the panels lay out later
        refresh();
        for (int i = 0; i < page()->card_count; ++i) {
            if (!page()->card_rec[i].used) continue;
            SCOPED_TRACE(testing::Message() << "card " << i);
            const meterstrip_t *m = meterstrip_state(card(i)->meter_l);
            if (!lv_obj_has_flag(m->scale, LV_OBJ_FLAG_HIDDEN)) {
                for (int k = 1; k < m->label_count; ++k) {
                    const lv_obj_t *l = m->labels[k];
                    EXPECT_GE(l->coords.y1, m->scale->coords.y1) << lv_label_get_text(l);
                    EXPECT_LE(l->coords.y2, m->scale->coords.y2) << lv_label_get_text(l);
                    EXPECT_LT(l->coords.y2, m->labels[k - 1]->coords.y1 + 1) << lv_label_get_text(l);
                }
            }
            const sendpanel_t *p = sendpanel_state(card(i)->sends);
            if (!p || lv_obj_has_flag(card(i)->sends, LV_OBJ_FLAG_HIDDEN)) continue;
            for (const sendpanel_group_t &g : p->groups) {
                if (lv_obj_has_flag(g.box, LV_OBJ_FLAG_HIDDEN)) continue;
                EXPECT_LE(lv_obj_get_width(g.title_label), lv_obj_get_content_height(g.box)) << lv_label_get_text(g.title_label);
            }
        }
    }
}

// The compressor's label and dot of every card stand whole inside their
// column, the column inside the card: "COMP" on an AUX card too.
TEST_F(ViewsTest, TheCompressorLabelIsNotCut)
{
    auto inside = [](const lv_obj_t *inner, const lv_obj_t *outer) {
        return inner->coords.x1 >= outer->coords.x1 && inner->coords.x2 <= outer->coords.x2 &&
               inner->coords.y1 >= outer->coords.y1 && inner->coords.y2 <= outer->coords.y2;
    };
    for (int type : {STRIP_INPUT, STRIP_OUTPUT}) {
        pick_tab(layer_with(type, 0));
        chcard_t *c = card_of(type, 0);
        ASSERT_NE(c, nullptr);
        const char *text = lv_label_get_text(c->c_label);
        SCOPED_TRACE(text);
        EXPECT_STREQ(text, type == STRIP_OUTPUT ? "COMP" : "C");
        EXPECT_TRUE(inside(c->c_label, c->indicators));
        EXPECT_TRUE(inside(c->c_dot, c->indicators));
        EXPECT_TRUE(inside(c->indicators, c->info));
        EXPECT_TRUE(inside(c->info, &c->obj));
        lv_point_t size;
        lv_txt_get_size(&size, text, lv_obj_get_style_text_font(c->c_label, LV_PART_MAIN), 0, 0, LV_COORD_MAX, LV_TEXT_FLAG_NONE);
        EXPECT_GE(lv_obj_get_width(c->c_label), size.x);
    }
}
