/* Answers as a GoogleTest program of one case, Slow.Listed, does; its
 * listing takes 6 s, as a large program's start does on a busy machine, and
 * leaves a line in UI_LISTINGS each time. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--gtest_list_tests") == 0) {
            FILE *f = fopen(UI_LISTINGS, "a");
            if (!f || fputs("listed\n", f) < 0 || fclose(f) != 0) return 1;
            sleep(6);
            printf("Slow.\n  Listed\n");
            return 0;
        }
        if (strcmp(argv[i], "--gtest_filter=Slow.Listed") == 0) {
            printf("[ RUN      ] Slow.Listed\n[       OK ] Slow.Listed (0 ms)\n");
            return 0;
        }
    }
    fprintf(stderr, "slow_listing: no case asked for\n");
    return 1;
}
