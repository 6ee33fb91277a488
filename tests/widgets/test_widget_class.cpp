// The widget functions check the class of the object they are given: debug
// builds stop on another class's object, naming the caller and both classes.
#include "widgets/button.h"
#include "widgets/chcard.h"
#include "widgets/chstrip.h"
#include "widgets/compactstrip.h"
#include "widgets/fader.h"
#include "widgets/listbox.h"
#include "widgets/meter.h"
#include "widgets/navbar.h"
#include "widgets/sendpanel.h"
#include "widgets/widget.h"
#include "widget_fixture.h"

namespace {

class WidgetClass : public WidgetTest {};

void report_to(lv_obj_t *, uint8_t code, void *user) { *static_cast<int *>(user) = code; }

} // namespace

TEST_F(WidgetClass, WrongObjectStopsDebugBuildsNamingBothClasses)
{
#ifdef NDEBUG
    GTEST_SKIP() << "release builds do not check";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        lv_obj_t *(*make)(lv_obj_t *);
        void (*call)(lv_obj_t *);
        const char *message;
    };
    const Case cases[] = {
        {lv_label_create, [](lv_obj_t *o) { chstrip_set_mute(o, true); }, "chstrip_set_mute.*expected a chstrip, got a lv_label"},
        {fader_create, [](lv_obj_t *o) { meter_set_value(o, 3); }, "meter_set_value.*expected a meter, got a fader"},
        {lv_obj_create, [](lv_obj_t *o) { (void)listbox_count(o); }, "listbox_count.*expected a listbox, got a lv_obj"},
        {meter_create, [](lv_obj_t *o) { navbar_set_online(o, true); }, "navbar_set_online.*expected a navbar, got a meter"},
        {chcard_create, [](lv_obj_t *o) { button_set_text(o, "x"); }, "button_set_text.*expected a button, got a chcard"},
        {button_create, [](lv_obj_t *o) { compactstrip_set_mute(o, true); },
         "compactstrip_set_mute.*expected a compactstrip, got a button"},
        // The callback setter and the report take only callback-carrying
        // widgets; the message names the code that called them.
        {fader_create, [](lv_obj_t *o) { widget_set_callback(o, report_to, nullptr); }, "expected a widget_cb, got a fader"},
        {lv_label_create, [](lv_obj_t *o) { widget_set_callback(o, report_to, nullptr); },
         "expected a widget_cb, got a lv_label"},
        {button_create, [](lv_obj_t *o) { widget_report(o, 1); }, "expected a widget_cb, got a button"},
        // The sends panel's callback takes other arguments: it has a slot
        // of its own (sendpanel_set_callback).
        {sendpanel_create, [](lv_obj_t *o) { widget_set_callback(o, report_to, nullptr); },
         "expected a widget_cb, got a sendpanel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        lv_obj_t *obj = c.make(scr);
        ASSERT_NE(obj, nullptr);
        EXPECT_DEATH(c.call(obj), c.message);
        lv_obj_del(obj);
    }
#endif
}

TEST_F(WidgetClass, DerivedClassesPassTheCheck)
{
    // A flat button is a button.
    lv_obj_t *flat = flatbutton_create(scr);
    button_set_text(flat, "ON");
    EXPECT_STREQ(button_text(flat), "ON");
    // Every callback-carrying widget takes a callback and reports to it.
    for (lv_obj_t *(*make)(lv_obj_t *) : {chstrip_create, compactstrip_create, chcard_create}) {
        lv_obj_t *w = make(scr);
        int got = -1;
        widget_set_callback(w, report_to, &got);
        widget_report(w, 4);
        EXPECT_EQ(got, 4);
    }
}
