#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorlix {

/// Why an operation failed: a message for a person, naming the file or input and what is wrong.
/// Converts to a failed Result of any type, so a function returns `Fail("...")` whatever it gives.
struct Failure {
    std::string message;
};

inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

/// The value of an operation that can fail with a message, or that message: the one way the
/// game's file, settings, configuration and automation code reports a failure. Test it before
/// reading the value; reading the wrong side is a programmer error.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state(std::in_place_index<1>, std::move(failure.message)) {}

    bool Ok() const { return state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok());
        return std::get<0>(state);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(state));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    /// The message of a failure.
    const std::string& Error() const {
        assert(!Ok());
        return std::get<1>(state);
    }

private:
    std::variant<T, std::string> state;
};

/// Success, or the message of a failure, for an operation that gives nothing else back.
/// Deliberately not testable as a bool: these operations used to give back their message,
/// where a value meant failure, and `if (auto error = Write(...))` must not compile reversed.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error(std::move(failure.message)) {}

    bool Ok() const { return !error; }

    const std::string& Error() const {
        assert(!Ok());
        return *error;
    }

private:
    std::optional<std::string> error;
};

using Status = Result<void>;

} // namespace vorlix
