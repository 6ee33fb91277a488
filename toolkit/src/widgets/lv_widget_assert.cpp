// The debug builds' stop at a widget function given the wrong object.
#include <cstdio>
#include <cstdlib>

#include "lv_widgets_private.h"

void lv__assert_obj_failed(const lv_obj_t *obj, const lv_obj_class_t *, const char *func)
{
    std::fprintf(stderr, "%s: %s\n", func ? func : "?", obj ? "incompatible object type" : "the object is NULL");
    std::fflush(stderr);
    std::abort();
}
