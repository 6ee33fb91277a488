// set_record: channels to the recorder's tracks ("REC IN") and tracks back
// to channels ("REC OUT") on two routing matrices, written only by "APPLY".
// One word per track names the channel routed to it, 0 for none.
#include <initializer_list>
#include <new>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "widgets/chstrip.h"
#include "protocol/edition.h"
#include "protocol/pdesc.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/matrix.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "views/setup/routing_pages.h"
#include "protocol/strip.h"
#include "shell/view.h"
#include "widgets/widget.h"

// Live state of the page, set by set_record_create and cleared by delete_cb; every callback below
// reads it and does nothing while it is null.
set_record_state_t *set_record_state;

namespace {

// For each run, track r has the parameter id first + r. The tracks field is the row count of both
// matrices.
struct runs_t {
    int tracks;
    uint16_t in_first, out_first;
};

// Reads the track count and first ids from the protocol's screen numbering each time it is called.
runs_t runs()
{
    const pdesc_screen_ids_t &s = pdesc_numbering().screen;
    return {s.record_tracks, s.record_source_id, s.record_dest_id};
}

int mono_inputs() { return strip_layout().mono_inputs; }

// The value that names main left (main right is the next one).
int main_left_value() { return g_edition.record_main_left_value; }

// Counts the mono input strips that are not hidden. This is the number of channel columns, so
// hiding a strip moves every later channel one column left.
int shown_inputs()
{
    int n = 0;
    for (int i = 0; i < mono_inputs(); ++i) n += !strip_is_hidden(STRIP_INPUT, i);
    return n;
}

// Column of a console value; -1 when no column stands for it.
int column_of(const record_matrix_t &m, int value)
{
    // Found before the mains check because the mains columns come right after the shown inputs.
    const int shown = shown_inputs();
    // Only a matrix with mains columns maps main left and right. With 10 inputs shown, main left
    // goes to column 10 and main right to column 11.
    if (m.mains && (value == main_left_value() || value == main_left_value() + 1)) return shown + value - main_left_value();
    // Other values are 1-based input numbers. A value below 1, a value past the mono inputs, or
    // one that names a hidden strip gets no column.
    if (value < 1 || value > mono_inputs() || strip_is_hidden(STRIP_INPUT, value - 1)) return -1;
    int col = 0;
    // The column is the number of shown strips before this one. For example, value 4 with strip 2
    // hidden gives column 2.
    for (int i = 0; i < value - 1; ++i) col += !strip_is_hidden(STRIP_INPUT, i);
    return col;
}

// Value a column writes; 0 for none.
int value_of(const record_matrix_t &m, int col)
{
    const int shown = shown_inputs();
    // Columns from shown onwards are the mains. Column shown writes main left's value and shown +
    // 1 writes the next one. Any further column, or these columns on a matrix without mains,
    // writes 0.
    if (col >= shown) return m.mains && col < shown + 2 ? (main_left_value() + col - shown) & 0xFF : 0;
    // Walks the strips counting only the shown ones until the count reaches col, and returns that
    // strip's 1-based number. This is the inverse of column_of.
    for (int i = 0, c = 0; i < mono_inputs(); ++i) {
        if (strip_is_hidden(STRIP_INPUT, i)) continue;
        if (c++ == col) return i + 1;
    }
    return 0;
}

// Rebuilds each row from the stored parameter of its track. A row is cleared first, so stale
// routes never survive a reload.
void load(record_matrix_t &m, int tracks)
{
    for (int r = 0; r < tracks; ++r) {
        matrix_clear_row(m.matrix, r);
        m.foreign[r] = false;
        const uint16_t v = param_get(static_cast<uint16_t>(m.first_id + r));
        // A value of 0 means no channel, which leaves the row empty.
        if (v == 0) continue;
        const int c = column_of(m, v);
        // A stored value this page has no column for marks the row as foreign, so apply leaves
        // that parameter as it is.
        if (c < 0)
            m.foreign[r] = true;
        else
            matrix_set_route(m.matrix, r, c);
    }
}

// Both matrices reload together, on entry and after a burst of changed run parameters.
void load_all(set_record_state_t *st)
{
    load(st->in, st->tracks);
    load(st->out, st->tracks);
}

// No track and no channel used twice.
bool check(const record_matrix_t &m)
{
    // Counts how many rows reach each column and how many columns reach each row. It fails at the
    // first count above one. Indexes outside the count arrays are not counted.
    int32_t rows = 0, cols = 0;
    matrix_size(m.matrix, &rows, &cols);
    int col_use[MATRIX_MAX_COLS] = {}, row_use[MATRIX_MAX_ROWS] = {};
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t c = matrix_col_of_row(m.matrix, r);
        if (c >= 0 && c < MATRIX_MAX_COLS && ++col_use[c] > 1) return false;
    }
    for (int32_t c = 0; c < cols; ++c) {
        const int32_t r = matrix_row_of_col(m.matrix, c);
        if (r >= 0 && r < MATRIX_MAX_ROWS && ++row_use[r] > 1) return false;
    }
    return true;
}

// Writes the value of each row's routed column, or 0 for an empty row. The confirmation toast
// shows even when every row was skipped.
void apply(const record_matrix_t &m, int tracks)
{
    for (int r = 0; r < tracks; ++r) {
        const int32_t c = matrix_col_of_row(m.matrix, r);
        // A value the page could not show stays as the console has it.
        if (c < 0 && m.foreign[r]) continue;
        param_set(static_cast<uint16_t>(m.first_id + r), static_cast<uint16_t>(c < 0 ? 0 : value_of(m, c)));
    }
    ui_toast_show(i18n_get_text("Recording settings are active!"), UI_TOAST_OK, 2000, nullptr, false);
}

// Keeps exactly one panel visible and the two tab buttons checked as a pair.
void show_tab(set_record_state_t *st, bool in)
{
    widget_set_checked(st->tab_in, in);
    widget_set_checked(st->tab_out, !in);
    if (in) {
        lv_obj_clear_flag(st->in.panel, LV_OBJ_FLAG_HIDDEN);
        lv_obj_add_flag(st->out.panel, LV_OBJ_FLAG_HIDDEN);
    } else {
        lv_obj_clear_flag(st->out.panel, LV_OBJ_FLAG_HIDDEN);
        lv_obj_add_flag(st->in.panel, LV_OBJ_FLAG_HIDDEN);
    }
}

// One handler serves the tabs and both matrices' buttons. It finds the sender by comparing it with
// the stored objects, so it needs no user data.
void btn_cb(lv_event_t *e)
{
    set_record_state_t *st = set_record_state;
    if (!st) return;
    lv_obj_t *b = lv_event_get_current_target(e);
    if (b == st->tab_in || b == st->tab_out) {
        show_tab(st, b == st->tab_in);
        return;
    }
    for (record_matrix_t *m : {&st->in, &st->out}) {
        if (b == m->apply) {
            // When check fails, APPLY writes nothing and only shows the error.
            if (!check(*m)) {
                ui_toast_show(i18n_get_text("ERROR! Channel multiplexing not supported."), UI_TOAST_ERROR, 2000, nullptr, true);
                return;
            }
            apply(*m, st->tracks);
        } else if (b == m->recover) {
            // RECOVER passes -1 for both row and column to matrix_set_route, then writes straight
            // away without the check that APPLY makes.
            matrix_set_route(m->matrix, -1, -1);
            apply(*m, st->tracks);
        }
    }
}

// Every action button reports its clicks to btn_cb.
lv_obj_t *action_button(lv_obj_t *parent, const char *text)
{
    lv_obj_t *b = flatbutton_create(parent);
    look_fill(b, pal::setup_button);
    lv_obj_set_style_border_width(b, 0, 0);
    lv_obj_set_size(b, lv_pct(100), 64);
    button_set_text(b, i18n_get_text(text));
    lv_obj_add_event_cb(b, btn_cb, LV_EVENT_CLICKED, nullptr);
    return b;
}

// Lays out a two-by-two grid: the title sits above the matrix in the wide column, and APPLY and
// RECOVER sit in the 120-wide column beside the matrix.
void add_matrix(set_record_state_t *st, record_matrix_t &m, lv_obj_t *parent, const char *title, uint16_t first_id, bool mains)
{
    // The arrays are static because LVGL keeps a pointer to grid descriptors, so they must outlive
    // the object.
    static const lv_coord_t cols[] = {LV_GRID_FR(1), 120, LV_GRID_TEMPLATE_LAST};
    static const lv_coord_t rows[] = {LV_GRID_CONTENT, LV_GRID_FR(1), LV_GRID_TEMPLATE_LAST};
    m.first_id = first_id;
    m.mains = mains;
    m.panel = lv_obj_create(parent);
    ui_style_box(m.panel, lv_pct(100), 0, 0, LV_OPA_TRANSP, 0, 0, 0);
    lv_obj_set_flex_grow(m.panel, 1);
    lv_obj_clear_flag(m.panel, LV_OBJ_FLAG_SCROLLABLE);
    lv_obj_set_grid_dsc_array(m.panel, cols, rows);
    lv_obj_set_style_pad_row(m.panel, 8, 0);
    lv_obj_set_style_pad_column(m.panel, 16, 0);
    m.title = lv_label_create(m.panel);
    lv_label_set_text(m.title, i18n_get_text(title));
    look_white_text(m.title);
    lv_obj_set_grid_cell(m.title, LV_GRID_ALIGN_START, 0, 1, LV_GRID_ALIGN_CENTER, 0, 1);
    m.matrix = matrix_create(m.panel);
    lv_obj_set_grid_cell(m.matrix, LV_GRID_ALIGN_STRETCH, 0, 1, LV_GRID_ALIGN_STRETCH, 1, 1);
    // The matrix is sized once here, from the strips shown at creation.
    const int ncols = shown_inputs() + (mains ? 2 : 0);
    matrix_set_size(m.matrix, st->tracks, ncols);
    // Only REC IN, created with mains, gets the L and R columns.
    if (mains) {
        matrix_set_col_label(m.matrix, ncols - 2, "L");
        matrix_set_col_label(m.matrix, ncols - 1, "R");
    } else {
        lv_obj_set_style_bg_color(m.matrix, ui_rgb565(pal::bar_lit), LV_PART_INDICATOR);
    }
    lv_obj_t *side = look_box(m.panel, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_gap(side, 16, 0);
    lv_obj_set_grid_cell(side, LV_GRID_ALIGN_STRETCH, 1, 1, LV_GRID_ALIGN_START, 1, 1);
    m.apply = action_button(side, "APPLY");
    m.recover = action_button(side, "RECOVER");
}

// A one-shot timer: it deletes itself and clears the handle before reloading, so the next change
// starts a fresh timer.
void refresh_timer_cb(lv_timer_t *t)
{
    auto *st = static_cast<set_record_state_t *>(t->user_data);
    lv_timer_del(t);
    st->refresh_timer = nullptr;
    load_all(st);
}

// Clears the global only if it still points at this state. It also deletes a pending refresh, so
// the timer cannot run on freed state.
void delete_cb(lv_event_t *e)
{
    auto *st = static_cast<set_record_state_t *>(lv_event_get_user_data(e));
    if (set_record_state == st) set_record_state = nullptr;
    if (st->refresh_timer) lv_timer_del(st->refresh_timer);
    delete st;
}

void set_record_create(lv_obj_t *obj, view_id_t)
{
    // Built without exceptions; if the allocation fails, the page is left empty.
    auto *st = new (std::nothrow) set_record_state_t{};
    if (!st) return;
    st->root = obj;
    // The track count is read once here. Both matrix sizes and every row loop use it.
    st->tracks = runs().tracks;
    set_record_state = st;
    // Registered before any child is built, so the state is freed together with the object.
    lv_obj_add_event_cb(obj, delete_cb, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 8, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, 16);
    lv_obj_clear_flag(obj, LV_OBJ_FLAG_CLICKABLE);
    lv_obj_set_style_text_font(obj, app_font_get(20, false), 0);
    lv_obj_t *tabs = look_box(obj, lv_pct(80), 48, LV_FLEX_FLOW_ROW);
    lv_obj_set_style_pad_gap(tabs, 8, 0);
    for (int i = 0; i < 2; ++i) {
        lv_obj_t *b = flatbutton_create(tabs);
        look_fill(b, pal::setup_button);
        lv_obj_add_flag(b, LV_OBJ_FLAG_CHECKABLE);
        lv_obj_set_height(b, lv_pct(100));
        lv_obj_set_flex_grow(b, 1);
        button_set_text(b, i18n_get_text(i == 0 ? "REC IN" : "REC OUT"));
        lv_obj_add_event_cb(b, btn_cb, LV_EVENT_CLICKED, nullptr);
        (i == 0 ? st->tab_in : st->tab_out) = b;
    }
    // REC IN is built with mains columns and REC OUT without them.
    add_matrix(st, st->in, obj, "CHANNEL TO REC IN", runs().in_first, true);
    add_matrix(st, st->out, obj, "REC OUT TO CHANNEL", runs().out_first, false);
    // The page opens on REC IN.
    show_tab(st, true);
}

void set_record_on_enter(lv_obj_t *)
{
    // Entering always shows what the store holds, dropping any unapplied edits.
    if (set_record_state) load_all(set_record_state);
}

void set_record_on_select(lv_obj_t *, int32_t)
{
    set_record_state_t *st = set_record_state;
    if (!st) return;
    // Calls view_notify_param for every track id of both runs.
    for (int r = 0; r < st->tracks; ++r) {
        view_notify_param(static_cast<uint16_t>(st->in.first_id + r));
        view_notify_param(static_cast<uint16_t>(st->out.first_id + r));
    }
}

void set_record_on_param_changed(lv_obj_t *, uint16_t id, uint16_t, uint8_t)
{
    set_record_state_t *st = set_record_state;
    if (!st) return;
    // Each run is half-open, from first_id to first_id + tracks - 1. Ids outside both runs are
    // ignored.
    const bool in_run = (id >= st->in.first_id && id < st->in.first_id + st->tracks) ||
                        (id >= st->out.first_id && id < st->out.first_id + st->tracks);
    if (!in_run) return;
    // Each change restarts the 50 ms timer, so a burst of per-track changes causes one reload
    // after the last change.
    if (st->refresh_timer)
        lv_timer_reset(st->refresh_timer);
    else
        st->refresh_timer = lv_timer_create(refresh_timer_cb, 50, st);
}

} // namespace

// Leaving, keys and steps do nothing on this page.
const view_desc_t set_record_view = {
    .id = VIEW_SET_RECORD,
    .name = "set_record",
    .create = set_record_create,
    .on_leave = ui_noop,
    .on_enter = set_record_on_enter,
    .on_select = set_record_on_select,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .on_param_changed = set_record_on_param_changed,
};
