#pragma once

#include <cstdio>
#include <cstdlib>

namespace vorlix::fuzz {

/// A property that must hold for every input: the fuzzer stops with the input that breaks it.
inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace vorlix::fuzz
