// Pulls the built files in as they are; a C array of 2.5 MB would only slow the build.
#include "resdisk_data.h"

asm(".pushsection .data\n"
    ".balign 16\n"
    ".globl resdisk_image_begin\n"
    "resdisk_image_begin:\n"
    ".incbin \"" UI_RESDISK_IMAGE "\"\n"
    ".globl resdisk_image_end\n"
    "resdisk_image_end:\n"
    ".popsection\n"
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl res_logo_png_begin\n"
    "res_logo_png_begin:\n"
    ".incbin \"" UI_RESDISK_LOGO "\"\n"
    ".globl res_logo_png_end\n"
    "res_logo_png_end:\n"
    ".popsection\n");
