// set_copy: the channel copy engine, copy mode (the editors' copy and paste
// keys) and the copy page, sharing one busy flag.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "shell/app.h"
#include "views/screens.h"
#include "widgets/button.h"
#include "views/setup/copy_mode.h"
#include "protocol/edition.h"
#include "base/i18n.h"
#include "widgets/looks.h"
#include "widgets/palette.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "protocol/proto.h"
#include "resdisk.h"
#include "views/setup/set_copy.h"
#include "protocol/strip.h"
#include "protocol/panel.h"
#include "base/ui.h"
#include "shell/view.h"
#include "widgets/widget.h"

// The page record while the copy page exists, null otherwise; the timers and button callbacks read
// it here rather than from user data, so they do nothing once the page is gone.
set_copy_state_t *set_copy_state;

namespace {

namespace look {
constexpr uint16_t copy_green = 0x07E0; // badge, "COPY FINISHED!"
constexpr lv_opa_t badge_opa = 153;
} // namespace look

// Surface LEDs driven by copy mode: the copy LED blinks while a source is held, and the paste LED
// lights for one second after a paste that wrote something.
constexpr int LED_COPY = 53, LED_PASTE = 54;
// The SOURCE list's width: at least the narrowest, at most what its row
// holds beside the COPY button and the status.
constexpr lv_coord_t SOURCE_MIN_W = 140, SOURCE_MAX_W = 360;
// Below this a target button is too small to touch; the page scrolls instead.
constexpr lv_coord_t MIN_TARGET_H = 40;

const strip_family_t &fam() { return *strip_layout().family; }

// Only input, output and FX strips with an index in [0, count) of the current family pass; any
// other type is refused, so copy_writes refuses it too.
bool index_ok(int type, int index)
{
    switch (type) {
    case STRIP_INPUT:
        return index >= 0 && index < fam().inputs;
    case STRIP_OUTPUT:
        return index >= 0 && index < fam().outputs;
    case STRIP_FX:
        return index >= 0 && index < fam().fx;
    default:
        return false;
    }
}

// A kind is exempt when it falls in any of the edition's link-exempt ranges; the copy skips such
// kinds onto a linked input, so that half keeps its own value.
bool link_exempt(int kind)
{
    for (const auto &r : g_edition.link_exempt_kinds)
        if (edition_in_range(static_cast<uint32_t>(kind), r)) return true;
    return false;
}

// Whether copying source onto target writes anything: not onto itself, and
// not between the two halves of a linked input pair.
bool copy_writes(int type, int target, int source)
{
    // Example: inputs 4 and 5 linked gives 4 ^ 5 = 1, so nothing is written; 4 onto 6 gives 2 and
    // is copied. Only the target's link state is checked.
    if (target == source || !index_ok(type, target) || !index_ok(type, source)) return false;
    return !(type == STRIP_INPUT && strip_input_linked(target) && (target ^ source) == 1);
}

// Fader levels also tell the meter view, so a copied level shows at once.
void copy_word(uint16_t to, uint16_t value)
{
    param_set(to, value);
    if (pdesc_value_type(to) == VALUE_TYPE_FADER_LEVEL) view_notify_meter(to);
}

// Mute groups and DCAs are keyed by strip position, phantom groups by input index, and only inputs
// copy phantom membership.
void copy_memberships(int type, int target, int source)
{
    const int from = strip_position(type, source), to = strip_position(type, target);
    for (int g = 0; g < fam().mute_groups; ++g) strip_mute_group_member_set(g, to, strip_mute_group_member(g, from));
    if (type == STRIP_INPUT)
        for (int g = 0; g < fam().phantom_groups; ++g)
            strip_phantom_group_member_set(g, target, strip_phantom_group_member(g, source));
    for (int d = 0; d < fam().dcas; ++d) strip_dca_member_set(d, to, strip_dca_member(d, from));
}

// The protocol pass clears the flag when pending writes drain; with none
// marked there is nothing to drain, so it must not stay set.
void settle_busy()
{
    if (!param_store.writes_pending) copy_busy = false;
}

// Types other than input, output and FX do nothing; each copy function checks the indices again
// through copy_writes.
void copy_of_type(int type, int target, int source)
{
    if (type == STRIP_INPUT)
        copy_channel_input(static_cast<uint8_t>(target), static_cast<uint8_t>(source));
    else if (type == STRIP_OUTPUT)
        copy_channel_output(static_cast<uint8_t>(target), static_cast<uint8_t>(source));
    else if (type == STRIP_FX)
        copy_channel_fx(static_cast<uint8_t>(target), static_cast<uint8_t>(source));
}

} // namespace

// Walks every kind of the input block, first_kind to last_kind inclusive, reading the source's
// word and writing the target's; memberships follow the parameters.
void copy_channel_input(uint8_t target, uint8_t source)
{
    if (!copy_writes(STRIP_INPUT, target, source)) return;
    const bool linked = strip_input_linked(target);
    const pdesc_block_t &b = pdesc_numbering().input;
    // Set before the first write so the copy page's wait timer sees the copy running.
    copy_busy = true;
    for (int k = b.first_kind; k <= b.last_kind; ++k) {
        const uint16_t to = pdesc_param_id(STRIP_INPUT, target, k);
        if (linked && link_exempt(pdesc_kind(to))) continue;
        copy_word(to, param_get(pdesc_param_id(STRIP_INPUT, source, k)));
    }
    copy_memberships(STRIP_INPUT, target, source);
    settle_busy();
}

// Copies every output kind, except for the solo words when the pair is main left and main right.
void copy_channel_output(uint8_t target, uint8_t source)
{
    if (!copy_writes(STRIP_OUTPUT, target, source)) return;
    const pdesc_numbering_t &n = pdesc_numbering();
    // The solo kind comes from the numbering's per-type table, indexed from STRIP_OUTPUT - 1.
    const int solo = n.virtual_solo[STRIP_OUTPUT - 1]; // the left solo word; the right one follows it
    const int left = strip_main_left_index(), right = strip_main_right_index();
    // Trace left onto right: at k == solo, right's word solo + 1 gets left's solo value and
    // right's word solo is zeroed silently; at k == solo + 1 the loop skips, so that value is not
    // overwritten. Right onto left skips only k == solo.
    const bool left_to_right = source == left && target == right;
    const bool right_to_left = source == right && target == left;
    copy_busy = true;
    for (int k = n.output.first_kind; k <= n.output.last_kind; ++k) {
        const uint16_t to = pdesc_param_id(STRIP_OUTPUT, target, k);
        if (left_to_right && k == solo) {
            // main right keeps its solo in its right word
            param_set(pdesc_param_id(STRIP_OUTPUT, target, solo + 1), param_get(pdesc_param_id(STRIP_OUTPUT, source, solo)));
            param_set_silent(to, 0);
            continue;
        }
        if (left_to_right && k == solo + 1) continue;
        // main right's left word is no solo of main left's: main left keeps its own
        if (right_to_left && k == solo) continue;
        copy_word(to, param_get(pdesc_param_id(STRIP_OUTPUT, source, k)));
    }
    copy_memberships(STRIP_OUTPUT, target, source);
    settle_busy();
}

// FX copies kinds from fx.first_kind through fx_second_kind and copies no group memberships.
void copy_channel_fx(uint8_t target, uint8_t source)
{
    if (!copy_writes(STRIP_FX, target, source)) return;
    const pdesc_numbering_t &n = pdesc_numbering();
    copy_busy = true;
    for (int k = n.fx.first_kind; k <= n.fx_second_kind; ++k)
        copy_word(pdesc_param_id(STRIP_FX, target, k), param_get(pdesc_param_id(STRIP_FX, source, k)));
    settle_busy();
}

// ------------------------------------------------------------ copy mode

namespace {

// The one copy-mode record: type 0 and index -1 mean no source is held; phase alternates the copy
// LED.
struct copy_mode_t {
    int type = 0, index = -1;
    lv_timer_t *led_timer = nullptr, *badge_timer = nullptr;
    lv_obj_t *badge = nullptr, *badge_label = nullptr;
    uint8_t phase = 1;
};
copy_mode_t cm;

// Every 200 ms the LED takes phase, then phase flips; phase starts at 1, so the first tick lights
// it.
void copy_mode_led_timer_cb(lv_timer_t *)
{
    surface_led_set(LED_COPY, cm.phase != 0);
    cm.phase ^= 1;
}

// Every 500 ms the badge toggles between hidden and shown.
void copy_mode_icon_timer_cb(lv_timer_t *)
{
    if (!cm.badge) return;
    widget_show(cm.badge, lv_obj_has_flag(cm.badge, LV_OBJ_FLAG_HIDDEN));
}

// Run once, one second after a paste, to turn the paste LED off.
void copy_mode_led_off_cb(void *, void *) { surface_led_set(LED_PASTE, false); }

// Copy mode ends with its badge's screen; its timers go with it.
void badge_deleted_cb(lv_event_t *e)
{
    if (lv_event_get_target(e) != cm.badge) return;
    cm.badge = cm.badge_label = nullptr;
    // Both timers go with the badge, and type and index are reset, so copy_mode_source then
    // reports no source.
    for (lv_timer_t **t : {&cm.led_timer, &cm.badge_timer}) {
        if (*t) lv_timer_del(*t);
        *t = nullptr;
    }
    cm.type = 0;
    cm.index = -1;
}

// A semi-transparent box on the active screen, outside its layout and not clickable;
// copy_mode_enter fills its label.
void make_badge()
{
    lv_obj_t *b = lv_obj_create(lv_scr_act());
    if (!b) return;
    lv_obj_set_size(b, LV_SIZE_CONTENT, LV_SIZE_CONTENT);
    lv_obj_set_style_pad_all(b, 8, 0);
    lv_obj_set_style_pad_hor(b, 16, 0);
    lv_obj_set_style_bg_color(b, ui_rgb565(pal::black), 0);
    lv_obj_set_style_bg_opa(b, look::badge_opa, 0);
    lv_obj_set_style_radius(b, 6, 0);
    lv_obj_set_style_border_width(b, 1, 0);
    lv_obj_clear_flag(b, static_cast<lv_obj_flag_t>(LV_OBJ_FLAG_CLICKABLE | LV_OBJ_FLAG_SCROLLABLE));
    lv_obj_add_flag(b, LV_OBJ_FLAG_IGNORE_LAYOUT);
    lv_obj_align(b, LV_ALIGN_TOP_MID, -32, 8);
    ui_style_flex(b, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER, -1);
    lv_obj_t *icon = lv_img_create(b);
    lv_img_set_src(icon, res_path("res/setting/png_icon_copy.png"));
    lv_obj_set_style_img_recolor(icon, ui_rgb565(look::copy_green), 0);
    lv_obj_set_style_img_recolor_opa(icon, LV_OPA_COVER, 0);
    lv_obj_t *label = lv_label_create(b);
    lv_obj_set_style_text_color(label, ui_rgb565(look::copy_green), 0);
    lv_obj_add_event_cb(b, badge_deleted_cb, LV_EVENT_DELETE, nullptr);
    cm.badge = b;
    cm.badge_label = label;
}

} // namespace

// Replaces any held source; timers and badge are made only when missing, so entering again does
// not double them.
void copy_mode_enter(int type, int index)
{
    cm.type = type;
    cm.index = index;
    if (!cm.led_timer) cm.led_timer = lv_timer_create(copy_mode_led_timer_cb, 200, nullptr);
    if (!cm.badge_timer) cm.badge_timer = lv_timer_create(copy_mode_icon_timer_cb, 500, nullptr);
    if (!cm.badge) make_badge();
    // If the badge could not be made the source is still held and the timers run, but no name is
    // shown.
    if (!cm.badge_label) return;
    char name[48] = "";
    // Only types from STRIP_INPUT through STRIP_OUTPUT get a name; others show an empty label.
    if (type >= STRIP_INPUT && type <= STRIP_OUTPUT) {
        strip_long_name_to(type, index, name, sizeof name);
    }
    lv_label_set_text(cm.badge_label, name);
}

// Either pointer may be null.
void copy_mode_source(int *type, int *index)
{
    if (type) *type = cm.type;
    if (index) *index = cm.index;
}

// A paste onto another strip type is ignored and copy mode stays on; a paste of the same type ends
// copy mode whether or not copy_writes let it write.
void copy_mode_paste(int type, int index)
{
    if (type != cm.type) return;
    const bool copied = copy_writes(type, index, cm.index);
    if (copied) {
        copy_of_type(type, index, cm.index);
        surface_led_set(LED_PASTE, true);
        ui_run_later(copy_mode_led_off_cb, nullptr, nullptr, 1000);
    }
    copy_mode_cancel();
    // Only a copy that wrote something is reported done.
    if (copied) ui_toast_show(i18n_get_text("COPY DONE!"), UI_TOAST_OK, 1500, nullptr, false);
}

// Timers are deleted and nulled before the badge is deleted, so badge_deleted_cb finds them null
// and does not delete them twice.
void copy_mode_cancel()
{
    if (cm.led_timer) lv_timer_del(cm.led_timer);
    cm.led_timer = nullptr;
    cm.type = 0;
    cm.index = -1;
    surface_led_set(LED_COPY, false);
    if (cm.badge_timer) lv_timer_del(cm.badge_timer);
    cm.badge_timer = nullptr;
    if (cm.badge) lv_obj_del(cm.badge); // its delete event forgets it
    cm.badge = cm.badge_label = nullptr;
}

void copy_mode_stereo_refused()
{
    ui_toast_show(i18n_get_text("Stereo copying is unsupported!"), UI_TOAST_ERROR, 1500, nullptr, true);
}

// Null while copy mode is off.
lv_obj_t *copy_mode_badge(void) { return cm.badge; }

// ------------------------------------------------------------ copy page

namespace {

bool hidden(const lv_obj_t *o) { return lv_obj_has_flag(o, LV_OBJ_FLAG_HIDDEN); }

void set_copy_btn_cb(lv_event_t *e);
void set_copy_size_cb(lv_event_t *e);

// Empties every panel's status; scheduled one second after the finished message, tied to the page
// root.
void set_copy_clear_timer_cb(void *a, void *)
{
    auto *st = static_cast<set_copy_state_t *>(a);
    for (set_copy_panel_t &p : st->panels) lv_label_set_text(p.status, "");
}

// Polls once a second until copy_busy clears, then deletes itself and turns the COPYING label
// green with the finished text; while the page is gone it returns and set_copy_on_delete removes
// it.
void set_copy_wait_timer_cb(lv_timer_t *t)
{
    set_copy_state_t *st = set_copy_state;
    if (copy_busy || !st) return;
    lv_timer_del(t);
    st->wait_timer = nullptr;
    lv_obj_set_style_text_color(st->wait_label, ui_rgb565(look::copy_green), 0);
    lv_label_set_text(st->wait_label, i18n_get_text("COPY FINISHED!"));
    ui_run_later_for(st->root, set_copy_clear_timer_cb, st, nullptr, 1000);
}

// Falls back to the first target when every target is hidden.
lv_obj_t *first_shown_target(const set_copy_panel_t &p)
{
    for (int i = 0; i < p.target_count; ++i)
        if (!hidden(p.targets[i])) return p.targets[i];
    return p.targets[0];
}

// Counts row_dsc entries up to the terminator; 0 when the array is missing.
int grid_rows(const set_copy_panel_t &p)
{
    int rows = 0;
    while (p.row_dsc && p.row_dsc[rows] != LV_GRID_TEMPLATE_LAST) ++rows;
    return rows;
}

// Target buttons half as high as wide, but no higher than lets both panels
// fit on the page: with few columns they would push the outputs off it.
void set_copy_layout_timer_cb(lv_timer_t *t)
{
    // One-shot: the timer deletes itself before anything else.
    set_copy_state_t *st = set_copy_state;
    lv_timer_del(t);
    if (!st) return;
    st->layout_timer = nullptr;
    lv_obj_update_layout(st->root);
    int rows = 0;
    lv_coord_t rows_h = 0;
    for (const set_copy_panel_t &p : st->panels)
        if (p.target_count) {
            rows += grid_rows(p);
            rows_h = static_cast<lv_coord_t>(rows_h + grid_rows(p) * lv_obj_get_height(first_shown_target(p)));
        }
    lv_area_t top, bottom;
    lv_obj_get_coords(lv_obj_get_parent(st->panels[0].title), &top);
    lv_obj_get_coords(lv_obj_get_parent(st->panels[1].title), &bottom);
    // others is the height of both panels without their target rows, measured from the top of the
    // first panel to the bottom of the second, with each panel's rows sized like its first shown
    // button.
    const lv_coord_t others = static_cast<lv_coord_t>(bottom.y2 - top.y1 + 1 - rows_h);
    // Example: content height 600, others 300 and 6 rows give 50 per row; a button 160 wide wants
    // 80, so 50 is used. Below 40 the floor of 40 holds and the page scrolls.
    const lv_coord_t most =
        rows ? std::max(static_cast<lv_coord_t>((lv_obj_get_content_height(st->root) - others) / rows), MIN_TARGET_H) : 0;
    for (set_copy_panel_t &p : st->panels) {
        if (p.target_count == 0) continue;
        const lv_coord_t h = std::min(static_cast<lv_coord_t>(lv_obj_get_width(first_shown_target(p)) / 2), most);
        for (int i = 0; i < p.target_count; ++i) lv_obj_set_height(p.targets[i], h);
    }
}

// Each size change restarts the 50 ms timer, so a burst of changes gives one layout pass.
void set_copy_size_cb(lv_event_t *)
{
    set_copy_state_t *st = set_copy_state;
    if (!st) return;
    if (st->layout_timer) lv_timer_del(st->layout_timer);
    st->layout_timer = lv_timer_create(set_copy_layout_timer_cb, 50, nullptr);
}

// Pixel width of s in the font and letter spacing of that part of obj.
lv_coord_t text_width(lv_obj_t *obj, lv_part_t part, const std::string &s)
{
    return lv_txt_get_width(s.c_str(), static_cast<uint32_t>(s.size()), lv_obj_get_style_text_font(obj, part),
                            lv_obj_get_style_text_letter_space(obj, part), LV_TEXT_FLAG_NONE);
}

// s, or as much of it as fits in room with "..." after it, cut on whole
// characters.
std::string fit_text(lv_obj_t *obj, std::string s, lv_coord_t room)
{
    if (text_width(obj, LV_PART_MAIN, s) <= room) return s;
    while (!s.empty()) {
        size_t n = s.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        s.resize(n);
        if (text_width(obj, LV_PART_MAIN, s + "...") <= room) break;
    }
    return s + "...";
}

// The source options: the names of the shown targets; a line break in a
// name from the console would add an option and shift the map. The list
// grows with its longest name, up to what the row has room for; a name
// longer still ends in "...".
void set_copy_options(set_copy_panel_t &p)
{
    std::vector<std::string> names;
    lv_coord_t widest = 0;
    p.option_count = 0;
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < p.target_count; ++i) {
        if (strip_is_hidden(p.type, i)) continue;
        std::string name(strip_name_to(p.type, i, nb, sizeof nb), 0, PARAM_NAME_SIZE - 1);
        std::replace(name.begin(), name.end(), '\n', ' ');
        widest = std::max(widest, text_width(p.source, LV_PART_MAIN, name));
        names.push_back(std::move(name));
        p.source_map[p.option_count++] = static_cast<uint8_t>(i);
    }
    // chrome is the padding, the column gap and the arrow symbol. Example: widest name 100 and
    // chrome 40 give 140, kept within 140 to 360.
    const lv_coord_t chrome = static_cast<lv_coord_t>(
        lv_obj_get_style_pad_left(p.source, LV_PART_MAIN) + lv_obj_get_style_pad_right(p.source, LV_PART_MAIN) +
        lv_obj_get_style_pad_column(p.source, LV_PART_MAIN) + text_width(p.source, LV_PART_INDICATOR, LV_SYMBOL_DOWN));
    const lv_coord_t width = std::clamp<lv_coord_t>(static_cast<lv_coord_t>(widest + chrome), SOURCE_MIN_W, SOURCE_MAX_W);
    lv_obj_set_width(p.source, width);
    std::string opts;
    for (const std::string &name : names) {
        if (!opts.empty()) opts += '\n';
        opts += fit_text(p.source, name, static_cast<lv_coord_t>(width - chrome));
    }
    // The old selection is kept by position, and only while it is still a valid option.
    const uint16_t sel = lv_dropdown_get_selected(p.source);
    lv_dropdown_set_options(p.source, opts.c_str());
    if (sel < p.option_count) lv_dropdown_set_selected(p.source, sel);
}

void set_copy_input_options() { set_copy_options(set_copy_state->panels[0]); }
void set_copy_output_options() { set_copy_options(set_copy_state->panels[1]); }

// Copies the selected source onto each checked target that copy_writes accepts; the selection is
// clamped to the last option.
void copy_clicked(set_copy_state_t *st, set_copy_panel_t &p)
{
    if (p.option_count == 0) return;
    const int sel = std::min<int>(lv_dropdown_get_selected(p.source), p.option_count - 1);
    const int source = p.source_map[sel];
    bool any = false;
    for (int i = 0; i < p.target_count; ++i) {
        if (!lv_obj_has_state(p.targets[i], LV_STATE_CHECKED) || !copy_writes(p.type, i, source)) continue;
        copy_of_type(p.type, i, source);
        any = true;
    }
    // Nothing to copy (no target, only the source, or only its linked
    // partner): no status either.
    if (!any) return;
    lv_obj_set_style_text_color(p.status, ui_rgb565(pal::white), 0);
    lv_label_set_text(p.status, i18n_get_text("COPYING..."));
    // Only one wait timer runs; if it already runs, it keeps the status label it was given.
    if (!st->wait_timer) {
        st->wait_timer = lv_timer_create(set_copy_wait_timer_cb, 1000, nullptr);
        st->wait_label = p.status;
    }
}

// Toggles the button; a linked input toggles its partner i ^ 1 as well, so input 2 also sets input
// 3.
void target_clicked(set_copy_panel_t &p, int i)
{
    const bool on = !lv_obj_has_state(p.targets[i], LV_STATE_CHECKED);
    auto set = [](lv_obj_t *b, bool v) {
        if (v)
            lv_obj_add_state(b, LV_STATE_CHECKED);
        else
            lv_obj_clear_state(b, LV_STATE_CHECKED);
    };
    set(p.targets[i], on);
    if (p.type == STRIP_INPUT && strip_input_linked(i) && (i ^ 1) < p.target_count) set(p.targets[i ^ 1], on);
}

// Clicks are ignored while a copy is running.
void set_copy_btn_cb(lv_event_t *e)
{
    set_copy_state_t *st = set_copy_state;
    if (!st || copy_busy) return;
    lv_obj_t *b = lv_event_get_target(e);
    for (set_copy_panel_t &p : st->panels) {
        if (b == p.copy) return copy_clicked(st, p);
        for (int i = 0; i < p.target_count; ++i)
            if (b == p.targets[i]) return target_clicked(p, i);
    }
}

// Example: 20 shown targets and 2 rows wanted give 10 columns; with a column cap of 8, rows become
// 3.
void build_grid(set_copy_panel_t &p, int rows_wanted)
{
    int shown = 0;
    for (int i = 0; i < p.target_count; ++i) shown += !strip_is_hidden(p.type, i);
    const int r0 = std::max(rows_wanted, 1);
    int cols = std::max((shown + r0 - 1) / r0, 1), rows = r0;
    if (cols > SET_COPY_MAX_COLUMNS) {
        cols = SET_COPY_MAX_COLUMNS;
        rows = (shown + cols - 1) / cols;
    }
    p.col_dsc = new (std::nothrow) lv_coord_t[static_cast<size_t>(cols) + 1];
    p.row_dsc = new (std::nothrow) lv_coord_t[static_cast<size_t>(rows) + 1];
    // If an array cannot be allocated the grid gets no buttons and targets stay null.
    if (!p.col_dsc || !p.row_dsc) return;
    for (int c = 0; c < cols; ++c) p.col_dsc[c] = LV_GRID_FR(1);
    // Content rows follow button heights, which start at 48 and are reset by the layout timer.
    for (int r = 0; r < rows; ++r) p.row_dsc[r] = LV_GRID_CONTENT;
    p.col_dsc[cols] = p.row_dsc[rows] = LV_GRID_TEMPLATE_LAST;
    lv_obj_set_grid_dsc_array(p.grid, p.col_dsc, p.row_dsc);
    int cell = 0;
    char nb[STRIP_NAME_SIZE];
    for (int i = 0; i < p.target_count; ++i) {
        lv_obj_t *b = flatbutton_create(p.grid);
        p.targets[i] = b;
        if (!b) continue;
        lv_obj_set_height(b, 48);
        lv_obj_clear_flag(b, LV_OBJ_FLAG_SCROLLABLE);
        button_set_text(b, strip_name_to(p.type, i, nb, sizeof nb));
        // A name wider than its button scrolls through it.
        if (lv_obj_t *label = button_state(b)->label) {
            lv_obj_set_width(label, lv_pct(100));
            lv_label_set_long_mode(label, LV_LABEL_LONG_SCROLL_CIRCULAR);
        }
        lv_obj_add_event_cb(b, set_copy_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
        // Hidden strips get a button but no cell, so targets[i] still matches strip index i.
        if (strip_is_hidden(p.type, i)) {
            lv_obj_add_flag(b, LV_OBJ_FLAG_HIDDEN);
            continue;
        }
        lv_obj_set_grid_cell(b, LV_GRID_ALIGN_STRETCH, static_cast<uint8_t>(cell % cols), 1, LV_GRID_ALIGN_START,
                             static_cast<uint8_t>(cell / cols), 1);
        ++cell;
    }
}

void build_panel(set_copy_state_t *st, int which)
{
    set_copy_panel_t &p = st->panels[which];
    p.type = which == 0 ? STRIP_INPUT : STRIP_OUTPUT;
    // Panel 0 holds mono inputs and panel 1 aux outputs, capped at SET_COPY_MAX_TARGETS.
    p.target_count = std::min<int>(which == 0 ? strip_layout().mono_inputs : fam().aux, SET_COPY_MAX_TARGETS);

    lv_obj_t *panel = look_box(st->root, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_COLUMN);
    lv_obj_set_style_pad_row(panel, 8, 0);
    p.title = lv_label_create(panel);
    look_white_text(p.title);

    lv_obj_t *row = look_box(panel, lv_pct(100), LV_SIZE_CONTENT, LV_FLEX_FLOW_ROW);
    lv_obj_set_flex_align(row, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_CENTER, LV_FLEX_ALIGN_CENTER);
    lv_obj_set_style_pad_column(row, 16, 0);
    p.source_label = lv_label_create(row);
    look_white_text(p.source_label);
    p.source = lv_dropdown_create(row);
    lv_obj_set_width(p.source, SOURCE_MIN_W);
    p.copy = flatbutton_create(row);
    lv_obj_set_size(p.copy, 128, 48);
    lv_obj_set_style_border_width(p.copy, 0, 0);
    lv_obj_add_event_cb(p.copy, set_copy_btn_cb, LV_EVENT_SHORT_CLICKED, nullptr);
    p.status = lv_label_create(row);
    look_white_text(p.status);
    lv_label_set_text(p.status, "");

    p.target_label = lv_label_create(panel);
    look_white_text(p.target_label);
    p.grid = lv_obj_create(panel);
    look_holder(p.grid);
    lv_obj_set_size(p.grid, lv_pct(100), LV_SIZE_CONTENT);
    lv_obj_set_style_pad_row(p.grid, 8, 0);
    lv_obj_set_style_pad_column(p.grid, 8, 0);
    lv_obj_clear_flag(p.grid, LV_OBJ_FLAG_SCROLLABLE);
    build_grid(p, which == 0 ? g_edition.copy_input_rows : g_edition.copy_output_rows);
    // A change in the grid's size schedules a new button height pass.
    lv_obj_add_event_cb(p.grid, set_copy_size_cb, LV_EVENT_SIZE_CHANGED, nullptr);
}

// The global is cleared only when it is still this record; deleting null grid arrays does nothing.
void set_copy_on_delete(lv_event_t *e)
{
    auto *st = static_cast<set_copy_state_t *>(lv_event_get_user_data(e));
    if (set_copy_state == st) set_copy_state = nullptr;
    if (st->wait_timer) lv_timer_del(st->wait_timer);
    if (st->layout_timer) lv_timer_del(st->layout_timer);
    for (set_copy_panel_t &p : st->panels) {
        delete[] p.col_dsc;
        delete[] p.row_dsc;
    }
    delete st;
}

void set_copy_create(lv_obj_t *obj, view_id_t)
{
    // Zero-initialised, so the timers, arrays and targets start null; the delete handler gets the
    // record as user data.
    auto *st = new (std::nothrow) set_copy_state_t{};
    if (!st) return;
    st->root = obj;
    set_copy_state = st;
    lv_obj_add_event_cb(obj, set_copy_on_delete, LV_EVENT_DELETE, st);
    ui_style_box(obj, lv_pct(100), lv_pct(100), 16, LV_OPA_TRANSP, 0, 0, 0);
    ui_style_flex(obj, LV_FLEX_FLOW_COLUMN, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, LV_FLEX_ALIGN_START, 24);
    build_panel(st, 0);
    build_panel(st, 1);
}

// Asks for the current scene parameter, then sets all texts on each entry so a language change
// shows, and rebuilds options and target names since the names may have changed.
void set_copy_on_enter(lv_obj_t *)
{
    set_copy_state_t *st = set_copy_state;
    if (!st) return;
    proto_query_param(g_edition.current_scene_id);
    static const char *const k_titles[] = {"INPUT CHANNELS", "OUTPUT CHANNELS"};
    for (int w = 0; w < 2; ++w) {
        set_copy_panel_t &p = st->panels[w];
        lv_label_set_text(p.title, i18n_get_text(k_titles[w]));
        lv_label_set_text(p.source_label, i18n_get_text("SOURCE"));
        lv_label_set_text(p.target_label, i18n_get_text("TARGET"));
        button_set_text(p.copy, i18n_get_text("COPY"));
    }
    set_copy_input_options();
    set_copy_output_options();
    char nb[STRIP_NAME_SIZE];
    for (set_copy_panel_t &p : st->panels)
        for (int i = 0; i < p.target_count; ++i)
            if (p.targets[i]) button_set_text(p.targets[i], strip_name_to(p.type, i, nb, sizeof nb));
}

} // namespace

// Only create and on_enter do work; the other hooks are no-ops.
const view_desc_t set_copy_view = {
    .id = VIEW_SET_COPY,
    .name = "set_copy",
    .create = set_copy_create,
    .on_leave = ui_noop,
    .on_enter = set_copy_on_enter,
    .on_select = ui_noop,
    .on_key = ui_noop,
    .on_step = ui_noop,
    .reserved = ui_noop,
    .on_param_changed = ui_noop,
};
