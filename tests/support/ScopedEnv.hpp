#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlix::test {

/// Sets an environment variable (which child processes inherit) for the scope, and puts back
/// what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : key(name) {
        if (const char* was = std::getenv(name)) old = was;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old) {
            ::setenv(key, old->c_str(), 1);
        } else {
            ::unsetenv(key);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* key;
    std::optional<std::string> old;
};

} // namespace vorlix::test
