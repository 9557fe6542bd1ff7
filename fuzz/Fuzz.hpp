#pragma once

#include "platform/system/Debug.hpp"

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

/// The code under test logs what it refuses; at thousands of inputs a second that is noise.
inline void Quiet() {
    Debug::SetSink([](std::string_view) {});
}

} // namespace vorlix::fuzz
