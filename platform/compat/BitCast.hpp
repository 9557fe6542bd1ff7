#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

namespace vorlix {

/// std::bit_cast, also where the library lacks it (emscripten's libc++ 13).
template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast) && __cpp_lib_bit_cast >= 201806L
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
#endif
}

} // namespace vorlix
