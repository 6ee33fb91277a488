// The record routing page: the routes it shows for the console's track
// words, what "APPLY" and "RECOVER" write, and the values it cannot show.
#include <string>

#include "widgets/button.h"
#include "widgets/matrix.h"
#include "routing_fixture.h"
#include "base/ui.h"

namespace {

class RecordPage : public RoutingTest {
protected:
    set_record_state_t *page() { return set_record_state; }
    int tracks() const { return wide() ? 32 : 16; }
    uint16_t in_id(int track) const { return static_cast<uint16_t>((wide() ? 2533 : 2783) + track); }
    uint16_t out_id(int track) const { return static_cast<uint16_t>((wide() ? 2565 : 2799) + track); }
    int mono() const { return strip_layout().mono_inputs; }
    int main_left() const { return wide() ? mono() + 1 : 25; }
    int cols_in() const { return mono() + 2; }
    std::string toast() const { return ui_toast_label() ? lv_label_get_text(ui_toast_label()) : ""; }
};

} // namespace

TEST_F(RecordPage, MatrixSizesAndTabs)
{
    show("set_record");
    ASSERT_NE(page(), nullptr);
    int32_t rows = 0, cols = 0;
    matrix_size(page()->in.matrix, &rows, &cols);
    EXPECT_EQ(rows, tracks());
    EXPECT_EQ(cols, cols_in());
    EXPECT_STREQ(matrix_state(page()->in.matrix)->col_label[cols - 2], "L");
    EXPECT_STREQ(matrix_state(page()->in.matrix)->col_label[cols - 1], "R");
    matrix_size(page()->out.matrix, &rows, &cols);
    EXPECT_EQ(cols, mono());
    EXPECT_TRUE(checked(page()->tab_in));
    EXPECT_FALSE(hidden(page()->in.panel));
    EXPECT_TRUE(hidden(page()->out.panel));
    click(page()->tab_out);
    EXPECT_TRUE(checked(page()->tab_out));
    EXPECT_FALSE(checked(page()->tab_in));
    EXPECT_TRUE(hidden(page()->in.panel));
    EXPECT_FALSE(hidden(page()->out.panel));
}

// Each track word as the page shows it: an input's column, the main
// columns (REC IN only), no route for 0 and for values no column stands for.
TEST_F(RecordPage, ShowsTheConsolesRoutes)
{
    struct case_t {
        uint16_t value;
        int in_col, out_col; // -1: no route
    };
    const int ml = main_left();
    std::vector<case_t> cases = {
        {3, 2, 2},
        {static_cast<uint16_t>(mono()), mono() - 1, mono() - 1},
        {static_cast<uint16_t>(ml), cols_in() - 2, -1},
        {static_cast<uint16_t>(ml + 1), cols_in() - 1, -1},
        {0, -1, -1},
        {static_cast<uint16_t>(ml + 2), -1, -1},
        {255, -1, -1},
        {0x1234, -1, -1},
    };
    // 24-channel editions with fewer than 24 inputs: values between the last
    // input and main left name nothing.
    if (!wide() && mono() + 1 < ml) cases.push_back({static_cast<uint16_t>(mono() + 1), -1, -1});
    // The other tracks unrouted: with fewer inputs than tracks (VX32-KTR) a
    // column holds one track, so the image's routes would take the cases'.
    for (int t = 0; t < tracks(); ++t) {
        const uint16_t v = t < static_cast<int>(cases.size()) ? cases[static_cast<size_t>(t)].value : 0;
        param_set_local(in_id(t), v);
        param_set_local(out_id(t), v);
    }
    show("set_record");
    for (size_t t = 0; t < cases.size(); ++t) {
        SCOPED_TRACE(cases[t].value);
        EXPECT_EQ(matrix_col_of_row(page()->in.matrix, static_cast<int>(t)), cases[t].in_col);
        EXPECT_EQ(matrix_col_of_row(page()->out.matrix, static_cast<int>(t)), cases[t].out_col);
    }
}

// "APPLY" writes every shown route; an unrouted track writes 0, but a
// value the page could not show is left as the console has it.
TEST_F(RecordPage, ApplyWritesTheShownRoutes)
{
    sim().set_value(in_id(2), 0x1234);
    param_set_local(in_id(0), 5);
    param_set_local(in_id(1), 0);
    param_set_local(in_id(2), 0x1234);
    for (int t = 3; t < tracks(); ++t) param_set_local(in_id(t), 0);
    show("set_record");
    matrix_set_route(page()->in.matrix, 3, cols_in() - 2); // main left
    matrix_set_route(page()->in.matrix, 4, cols_in() - 1); // main right
    matrix_set_route(page()->in.matrix, 5, 0);
    click(page()->in.apply);
    EXPECT_EQ(toast(), "Recording settings are active!");
    const auto sets = sent_sets();
    EXPECT_EQ(last_sent(sets, in_id(0)), 5);
    EXPECT_EQ(last_sent(sets, in_id(1)), 0);
    EXPECT_EQ(last_sent(sets, in_id(2)), -1) << "a value the page cannot show is kept";
    EXPECT_EQ(sim().value(in_id(2)), 0x1234);
    EXPECT_EQ(last_sent(sets, in_id(3)), main_left());
    EXPECT_EQ(last_sent(sets, in_id(4)), main_left() + 1);
    EXPECT_EQ(last_sent(sets, in_id(5)), 1);
    for (int t = 6; t < tracks(); ++t) EXPECT_EQ(param_get(in_id(t)), 0) << "track " << t;
}

// A channel on two tracks (or a track on two channels) is refused and
// nothing is written; "RECOVER" writes the identity routing unchecked.
TEST_F(RecordPage, DoubleUseIsRefusedAndRecoverWritesTheIdentity)
{
    for (int t = 0; t < tracks(); ++t) param_set_local(out_id(t), 0);
    show("set_record");
    click(page()->tab_out);
    // The matrix keeps one route per entry of its smaller side, so only the
    // larger side can be used twice.
    if (tracks() <= mono()) {
        matrix_set_route(page()->out.matrix, 0, 4);
        matrix_set_route(page()->out.matrix, 1, 4);
    } else {
        matrix_set_route(page()->out.matrix, 0, 4);
        matrix_set_route(page()->out.matrix, 0, 5);
    }
    click(page()->out.apply);
    EXPECT_EQ(toast(), "ERROR! Channel multiplexing not supported.");
    EXPECT_TRUE(sent_sets().empty());
    EXPECT_EQ(param_get(out_id(0)), 0);

    wait(2100); // the modal toast holds touches meanwhile
    click(page()->out.recover);
    EXPECT_EQ(toast(), "Recording settings are active!");
    const auto sets = sent_sets();
    for (int t = 0; t < tracks(); ++t) {
        const int want = t < mono() ? t + 1 : 0;
        EXPECT_EQ(param_get(out_id(t)), want) << "track " << t;
        EXPECT_EQ(sim().value(out_id(t)), want) << "track " << t;
    }
    EXPECT_GE(last_sent(sets, out_id(0)), 1);
}

// Console changes of a track word reload the matrices within 50 ms.
TEST_F(RecordPage, ConsoleChangesReload)
{
    show("set_record");
    console_sets({{in_id(7), 2}, {out_id(1), 0}});
    EXPECT_EQ(matrix_col_of_row(page()->in.matrix, 7), 1);
    EXPECT_EQ(matrix_col_of_row(page()->out.matrix, 1), -1);
    // An edit not applied is lost on the next reload.
    matrix_set_route(page()->in.matrix, 7, 5);
    show("set_record", 0);
    wait(60);
    EXPECT_EQ(matrix_col_of_row(page()->in.matrix, 7), 1);
}
