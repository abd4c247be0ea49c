#pragma once
// What the fuzz targets share: a failed check aborts (libFuzzer keeps the input).
#include <cstdio>
#include <cstdlib>

#define QV_FUZZ_CHECK(cond)                                                               \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
