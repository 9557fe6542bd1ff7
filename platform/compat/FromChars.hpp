#pragma once

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vorlix {

/// std::from_chars for a double: the same contract (no leading spaces or '+', "C" locale),
/// also where the library lacks the floating-point overload (emscripten's libc++ 13).
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+') {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, last);
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = parsed;
    return {first + (end - text.c_str()), std::errc()};
#endif
}

} // namespace vorlix
