// Pulls the built files in as they are; a C array of 4 MB would only slow the build.
#include "resdisk_data.h"

#ifdef _WIN32
// COFF: no section stack; the compiler sets its own section after this.
#define UI_DATA_SECTION ".section .data\n"
#define UI_RODATA_SECTION ".section .rdata,\"dr\"\n"
#define UI_SECTION_END ".text\n"
#else
#define UI_DATA_SECTION ".pushsection .data\n"
#define UI_RODATA_SECTION ".pushsection .rodata\n"
#define UI_SECTION_END ".popsection\n"
#endif

asm(UI_DATA_SECTION ".balign 16\n"
                    ".globl resdisk_image_begin\n"
                    "resdisk_image_begin:\n"
                    ".incbin \"" UI_RESDISK_IMAGE "\"\n"
                    ".globl resdisk_image_end\n"
                    "resdisk_image_end:\n" UI_SECTION_END UI_RODATA_SECTION ".balign 16\n"
                    ".globl res_logo_png_begin\n"
                    "res_logo_png_begin:\n"
                    ".incbin \"" UI_RESDISK_LOGO "\"\n"
                    ".globl res_logo_png_end\n"
                    "res_logo_png_end:\n" UI_SECTION_END);
