// The output and effect editors, every page, on the console's defaults
// with a few values changed. Built once per edition (see CMakeLists.txt).
#include <string>
#include <utility>

#include "views/editors/edit_pages.h"
#include "protocol/edition.h"
#include "protocol/param_store.h"
#include "protocol/pdesc.h"
#include "shots.h"
#include "protocol/strip.h"
#include "shell/view.h"

namespace {

bool wide() { return edition_is_32ch(); }

// The editor shown alone in a root view host, filling the screen.
void editor(lv_obj_t *screen, view_id_t id, int32_t index)
{
    shots_console_defaults();
    // The wide edition's output parameter numbers are 10 higher than the other edition's.
    const int o = wide() ? 10 : 0;
    // Some shape in the curves and some sends.
    for (int out = 0; out < strip_layout().family->outputs; ++out) {
        param_set_local(pdesc_param_id(STRIP_OUTPUT, out, 85 + o), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, 6.0));
        param_set_local(pdesc_param_id(STRIP_OUTPUT, out, 93 + o), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, -4.5));
        // Every output gets 1200 - 50, which is 1150.
        param_set_local(pdesc_param_id(STRIP_OUTPUT, out, 62 + o), 1200 - 50);
        param_set_local(pdesc_param_id(STRIP_OUTPUT, out, 68 + o), 1);
        // Fifteen bands, 4 parameter numbers apart, get gains of (b mod 5 - 2) × 2.5: -5, -2.5, 0,
        // 2.5 and 5, then the same again.
        for (int b = 0; b < 15; ++b)
            param_set_local(pdesc_param_id(STRIP_OUTPUT, out, 113 + o + 4 * b),
                            pdesc_value_to_raw(VALUE_TYPE_EQ2_GAIN, (b % 5 - 2) * 2.5));
    }
    // Input i gets 1200 - 30 × (i mod 7), so input 6 gets 1020.
    for (int in = 0; in < strip_layout().family->inputs; ++in)
        param_set_local(pdesc_param_id(STRIP_INPUT, in, 13), static_cast<uint16_t>(1200 - 30 * (in % 7)));
    // The wide edition's effect parameter numbers are 18 higher than the other edition's.
    const int f = wide() ? 18 : 0;
    for (int fx = 0; fx < strip_layout().family->fx; ++fx) {
        param_set_local(pdesc_param_id(STRIP_FX, fx, 193 + f), pdesc_value_to_raw(VALUE_TYPE_EQ_GAIN, 4.0));
        // Odd-numbered effects get 24 and even-numbered effects get 8.
        param_set_local(pdesc_param_id(STRIP_FX, fx, 211 + f), static_cast<uint16_t>(fx & 1 ? 24 : 8));
        param_set_local(pdesc_param_id(STRIP_FX, fx, 216 + f), 8);
    }
    lv_obj_t *cont = nullptr;
    shots_view_host(screen, &id, 1, &cont);
    // The host's single container is switched to the editor at the given index.
    view_container_switch(cont, id, index);
}

void press(lv_obj_t *obj) { lv_event_send(obj, LV_EVENT_SHORT_CLICKED, nullptr); }

template <int Page> lv_obj_t *output_shot(lv_obj_t *screen)
{
    // Page 4 opens the main left output, and every other page opens output 0.
    editor(screen, VIEW_EDIT_OUTPUT, Page == 4 ? strip_main_left_index() : 0);
    edit_output_state_t *st = edit_output_state;
    if (!st) return nullptr;
    // Pages 0 and 4 both press the peq panel, so they differ only in which output is open.
    lv_obj_t *const buttons[] = {st->peq_panel, st->comp_panel, st->geq_btn, st->fader_btn, st->peq_panel};
    press(buttons[Page]);
    return nullptr;
}

template <int Page> lv_obj_t *efx_shot(lv_obj_t *screen)
{
    // Page 3 opens effect 1, and every other page opens effect 0.
    editor(screen, VIEW_EDIT_EFX, Page == 3 ? 1 : 0);
    edit_efx_state_t *st = edit_efx_state;
    if (!st) return nullptr;
    // Pages 0 and 3 both press the types button, on effects 0 and 1.
    lv_obj_t *const buttons[] = {st->types_btn, st->peq_panel, st->fader_btn, st->types_btn};
    press(buttons[Page]);
    return nullptr;
}

struct reg_t {
    reg_t()
    {
        struct one_t {
            const char *name;
            lv_obj_t *(*fn)(lv_obj_t *);
        };
        const one_t all[] = {
            {"edit_output-%s-eq", output_shot<0>},   {"edit_output-%s-comp", output_shot<1>},
            {"edit_output-%s-geq", output_shot<2>},  {"edit_output-%s-fader", output_shot<3>},
            {"edit_output-%s-main", output_shot<4>}, {"edit_efx-%s-types", efx_shot<0>},
            {"edit_efx-%s-eq", efx_shot<1>},         {"edit_efx-%s-fader", efx_shot<2>},
            {"edit_efx-%s-fx2", efx_shot<3>},
        };
        for (const one_t &s : all) {
            std::string n = s.name;
            // Each name contains exactly one %s, and it is replaced by the model name.
            n.replace(n.find("%s"), 2, g_edition.model_name);
            shots_add_named(std::move(n), s.fn);
        }
    }
} g_reg;

} // namespace
