// The editor container, the DCA page, the sends-on-faders page and the two
// popups, in the edition of the build (names carry it).
#include <string>
#include <vector>

#include "views/screens.h"
#include "views/editors/edit_dca.h"
#include "protocol/edition.h"
#include "protocol/link.h"
#include "views/mixing/mixing.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "views/dialogs/phones_popup.h"
#include "protocol/preset.h"
#include "resdisk_lvgl.h"
#include "shots.h"
#include "protocol/strip.h"
#include "surface/surface.h"
#include "base/ui.h"
#include "shell/view.h"

namespace {

// Start-up's root view host, home shown, the console's defaults stored.
void start(lv_obj_t *screen)
{
    shots_start_up(screen);
    // Strip 0 is selected after the host exists, so the home view takes it.
    surface_goto_strip(0);
}

// wide picks the 32-channel edition's parameter numbers in the functions below.
bool wide() { return edition_is_32ch(); }

lv_obj_t *edit_cont_shot(lv_obj_t *screen)
{
    start(screen);
    // Levels on the bank bars, the fourth input opened.
    for (int i = 0; i < strip_layout().family->inputs; ++i)
        param_set_local(pdesc_param_id(STRIP_INPUT, i, pdesc_numbering().kind_fader), static_cast<uint16_t>(700 + 40 * (i % 12)));
    // The loop above gives input i the value 700 + 40 × (i mod 12): input 0 gets 700, input 11
    // gets 1140, and input 12 wraps back to 700. Index 3 is the fourth input.
    surface_goto_strip_edit(STRIP_INPUT, 3);
    return nullptr;
}

void dca_values()
{
    // Each of the wide edition's three parameter numbers is 18 higher than the other edition's.
    const int on = wide() ? 235 : 217, member = wide() ? 239 : 221, level = wide() ? 236 : 218;
    for (int d = 0; d < strip_layout().family->dcas; ++d) {
        // d % 3 != 2 sets two DCAs of every three: DCAs 0 and 1 get 1, DCA 2 gets 0, and DCAs 3
        // and 4 get 1 again.
        param_set_local(pdesc_param_id(STRIP_DCA, d, on), d % 3 != 2);
        // The level is 900 + 60 × d, so DCA 2 gets 1020.
        param_set_local(pdesc_param_id(STRIP_DCA, d, level), static_cast<uint16_t>(900 + 60 * d));
    }
    // Only DCA 1 gets member bits, at member and at member + 2, and both DCA pictures open DCA 1.
    param_set_local(pdesc_param_id(STRIP_DCA, 1, member), 0x0F0F);
    param_set_local(pdesc_param_id(STRIP_DCA, 1, member + 2), 0x0003);
}

lv_obj_t *edit_dca_param_shot(lv_obj_t *screen)
{
    start(screen);
    dca_values();
    surface_goto_strip_edit(STRIP_DCA, 1);
    return nullptr;
}

lv_obj_t *edit_dca_fader_shot(lv_obj_t *screen)
{
    start(screen);
    dca_values();
    surface_goto_strip_edit(STRIP_DCA, 1);
    // The fader tab is both sent a press and marked checked; both steps are skipped when the DCA
    // editor has no state.
    if (edit_dca_state) lv_event_send(edit_dca_state->fader_tab, LV_EVENT_SHORT_CLICKED, nullptr);
    if (edit_dca_state) lv_obj_add_state(edit_dca_state->fader_tab, LV_STATE_CHECKED);
    return nullptr;
}

lv_obj_t *fader_page(lv_obj_t *screen)
{
    start(screen);
    brief_cont_show(VIEW_BRIEF_FADER, 0);
    // Selects the third tab from the end of the group; with 5 tabs that is tabs[2].
    if (brief_cont_state) ui_btngroup_select(brief_cont_state->group, brief_cont_state->tabs[brief_cont_state->tab_count - 3]);
    return nullptr;
}

lv_obj_t *brief_fader_levels_shot(lv_obj_t *screen) { return fader_page(screen); }

lv_obj_t *brief_fader_aux_shot(lv_obj_t *screen)
{
    fader_page(screen);
    // Sends to AUX 2: some pre-fader, a stereo input fed by its right half.
    for (int i = 0; i < strip_layout().family->inputs; ++i)
        param_set_local(pdesc_param_id(STRIP_INPUT, i, 14),
                        static_cast<uint16_t>((i % 3 == 0 ? 0x8000 : 0) | (600 + 50 * (i % 10))));
    // In the loop above, every third input (0, 3, 6 and so on) gets the 0x8000 bit on top of 600 +
    // 50 × (i mod 10), so input 3 gets 0x8000 | 750. The first pair's send mode is set only when
    // the layout has pairs.
    if (strip_layout().pair_count) strip_stereo_send_mode_set(strip_layout().pairs[0].left, 1, 2);
    // aux_btns[1] is the second aux button, which matches the picture's aux2 name.
    if (brief_fader_state) lv_event_send(brief_fader_state->aux_btns[1], LV_EVENT_CLICKED, nullptr);
    return nullptr;
}

lv_obj_t *phones_shot(lv_obj_t *screen)
{
    start(screen);
    // The monitor value is stored before the popup is shown.
    param_set_local(pdesc_numbering().monitor_id, 1080);
    phones_popup_show();
    return nullptr;
}

lv_obj_t *bgcolor_shot(lv_obj_t *screen)
{
    start(screen);
    surface_goto_strip_edit(STRIP_DCA, 0);
    // The parameter number depends on the edition; both editions set it to 6 before the popup
    // opens.
    param_set_local(wide() ? 5197 : 3176, 6);
    bgcolor_popup_open();
    return nullptr;
}

struct reg_t {
    reg_t()
    {
        const struct {
            const char *name;
            lv_obj_t *(*fn)(lv_obj_t *);
        } k_shots[] = {
            {"edit_cont", edit_cont_shot},
            {"edit_dca-param", edit_dca_param_shot},
            {"edit_dca-fader", edit_dca_fader_shot},
            {"brief_fader-levels", brief_fader_levels_shot},
            {"brief_fader-aux2", brief_fader_aux_shot},
            {"phones_popup", phones_shot},
            {"bgcolor_popup", bgcolor_shot},
        };
        // Constructing the file-scope g_reg registers the pictures before main runs, in k_shots
        // order, each named with the model name appended.
        for (const auto &s : k_shots) shots_add_edition(s.name, s.fn);
    }
} g_reg;

} // namespace
