#include "program/program.h"

#include "protocol/media.h"
#include "shell/app.h"
#include "surface/surface.h"
#include "views/mixing/nav.h"

void program_wire(void)
{
    program_wire_protocol();
    program_wire_shell();
}

int program_app_start(int argc, char **argv)
{
    const int rc = app_init(argc, argv);
    if (rc != APP_RUN) return rc;
    // The player page is built once, then the overview shows the first strips.
    surface_show_media(MEDIA_SOURCE_NONE);
    surface_goto_strip(0);
    app_init_finish();
    return APP_RUN;
}
