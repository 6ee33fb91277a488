/*
 * Two passes over the same arguments share one option table. The first applies "-mkdef" and "-wdc"
 * before the settings file is read; the second applies the trace, bar and media-log options inside
 * app_init. Each pass consumes a numbered option's following argument even when the option belongs
 * to the other pass, so both passes step through the arguments alike. An unknown option is ignored
 * by pass 1 and ends pass 2 with exit code 1.
 */
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/app.h"
#include "base/log.h"
#include "protocol/preset.h"
#include "protocol/link.h"
#include "protocol/media.h"
#include "protocol/edition.h"
#include "plat.h"

bool app_navbar_enabled;

namespace {

// An option's apply step gets its number (0 when it takes none or none
// follows) and returns APP_RUN or the exit code.
struct cmdline_option_t {
    const char *name;
    bool takes_number;
    int pass; // 1 or 2: the pass that applies it; the other accepts it silently
    int (*apply)(int n);
};

int opt_mkdef(int)
{
    std::string why;
    // A negative result means failure, with the reason in why; any other result ends the program
    // with 0.
    if (preset_file_sync("preset.bin", &why, true) >= 0) return 0;
    log_print(LOG_ERROR, "-mkdef: %s", why.c_str());
    return 1;
}

int opt_wdc(int)
{
    std::printf("waiting datacenter...");
    std::fflush(stdout);
    // Blocks until link_wait_datacenter returns; either result lets the program go on.
    std::puts(link_wait_datacenter() ? "ok!" : "error!");
    std::fflush(stdout);
    return APP_RUN;
}

int opt_ps(int n)
{
    // Any non-zero number turns it on; "-ps" as the last argument reads 0 and turns it off.
    debug_options.print_tx = n != 0;
    return APP_RUN;
}

int opt_pr(int n)
{
    debug_options.print_rx = n != 0;
    return APP_RUN;
}

int opt_gbar(int n)
{
    app_navbar_enabled = n != 0;
    return APP_RUN;
}

int opt_log6951(int n)
{
    media_set_log_level(n);
    return APP_RUN;
}

const cmdline_option_t k_options[] = {
    {.name = "-mkdef", .takes_number = false, .pass = 1, .apply = opt_mkdef},
    {.name = "-wdc", .takes_number = false, .pass = 1, .apply = opt_wdc},
    {.name = "-ps", .takes_number = true, .pass = 2, .apply = opt_ps},
    {.name = "-pr", .takes_number = true, .pass = 2, .apply = opt_pr},
    {.name = "-gbar", .takes_number = true, .pass = 2, .apply = opt_gbar},
    {.name = "-log6951", .takes_number = true, .pass = 2, .apply = opt_log6951},
};

const cmdline_option_t *find_option(const char *arg)
{
    for (const cmdline_option_t &o : k_options)
        if (std::strcmp(o.name, arg) == 0) return &o;
    return nullptr;
}

// A decimal integer as "%d" reads it: leading digits only, 0 when there are
// none; out-of-range values are clamped instead of overflowing.
int parse_number(const char *s)
{
    // "12abc" gives 12, and "abc" gives 0.
    long v = std::strtol(s, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int run_pass(int argc, char **argv, int pass)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Arguments that do not start with '-' are skipped in both passes.
        if (!arg || arg[0] != '-') continue;
        const cmdline_option_t *o = find_option(arg);
        if (!o) {
            if (pass == 1) continue;
            std::printf("unknow parameter '%s'!\n", arg);
            std::fflush(stdout);
            return 1;
        }
        int n = 0;
        // The next argument is taken even when it is an option: "-gbar -ps" reads "-ps" as the
        // number 0.
        if (o->takes_number && i + 1 < argc) n = argv[++i] ? parse_number(argv[i]) : 0;
        // Checked after the number is consumed, so the other pass skips the same arguments.
        if (o->pass != pass) continue;
        int rc = o->apply(n);
        if (rc != APP_RUN) return rc;
    }
    return APP_RUN;
}

} // namespace

int app_cmdline_first_pass(int argc, char **argv) { return run_pass(argc, argv, 1); }

int app_cmdline_second_pass(int argc, char **argv) { return run_pass(argc, argv, 2); }
