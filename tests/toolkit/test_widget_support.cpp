/*
 * Turns a sequence of event codes into one space-separated string of their names, so a test can
 * compare a logged sequence with an expected one as text and see both in readable form when they
 * differ. The eleven named codes are the ones EventLog::wanted keeps, and any other code prints as
 * "?". An empty vector gives an empty string.
 */
#include "test_widget_support.h"

namespace widget_test {
std::string names(const std::vector<lv_event_code_t> &codes)
{
    std::string s;
    for (lv_event_code_t c : codes) {
        const char *n = "?";
        switch (c) {
        case LV_EVENT_PRESSED:
            n = "PRESSED";
            break;
        case LV_EVENT_PRESSING:
            n = "PRESSING";
            break;
        case LV_EVENT_PRESS_LOST:
            n = "PRESS_LOST";
            break;
        case LV_EVENT_SHORT_CLICKED:
            n = "SHORT_CLICKED";
            break;
        case LV_EVENT_LONG_PRESSED:
            n = "LONG_PRESSED";
            break;
        case LV_EVENT_LONG_PRESSED_REPEAT:
            n = "LONG_PRESSED_REPEAT";
            break;
        case LV_EVENT_CLICKED:
            n = "CLICKED";
            break;
        case LV_EVENT_RELEASED:
            n = "RELEASED";
            break;
        case LV_EVENT_VALUE_CHANGED:
            n = "VALUE_CHANGED";
            break;
        case LV_EVENT_READY:
            n = "READY";
            break;
        case LV_EVENT_CANCEL:
            n = "CANCEL";
            break;
        default:
            break;
        }
        // The space goes before every name but the first, so {PRESSED, CLICKED} gives "PRESSED
        // CLICKED" with no trailing space.
        if (!s.empty()) s += ' ';
        s += n;
    }
    return s;
}
} // namespace widget_test
