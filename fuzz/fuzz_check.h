// The targets' own checks: a broken promise of a reader is a finding like a
// crash, reported with the condition and stopped at once.
#pragma once
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(cond) \
    do { \
        if (!(cond)) { \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort(); \
        } \
    } while (0)
