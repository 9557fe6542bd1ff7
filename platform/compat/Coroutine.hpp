#pragma once

// C++20 coroutines under the names std:: gives them. emscripten's libc++ 13 still keeps them
// in <experimental/coroutine>; clang accepts those there and they behave the same.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
