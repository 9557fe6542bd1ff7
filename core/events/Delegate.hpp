#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace vorlix {

/// A subscriber object together with one of its member functions, callable with `Args...`.
/// Two delegates are equal exactly when they name the same object and the same member
/// function, so an unsubscribe can find what was subscribed (a lambda could not be compared).
/// The delegate does not own or watch its object: the subscriber unsubscribes before it dies.
namespace detail {
template <class Method>
struct MemberFunctionClass;
template <class Function, class C>
struct MemberFunctionClass<Function C::*> {
    using Type = C;
};
} // namespace detail

template <class... Args>
class Delegate {
public:
    /// `method` is a member function of `T` (or of a base of `T`) that can take `Args...`;
    /// its return value, if any, is dropped.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, T*, Args...>
    Delegate(T* object, Method method)
        // Kept as the class that declares `method`, so a subscriber named through its own type
        // and through a base type is one and the same handler.
        : target(static_cast<typename detail::MemberFunctionClass<Method>::Type*>(object)),
          ops(&OpsFor<typename detail::MemberFunctionClass<Method>::Type, Method>::TABLE) {
        assert(object != nullptr && "a handler needs its subscriber object");
        static_assert(sizeof(Method) <= sizeof(Storage), "member function pointer larger than expected");
        static_assert(std::is_trivially_copyable_v<Method>);
        ::new (static_cast<void*>(storage.bytes)) Method(method);
    }

    void operator()(Args... args) const { ops->invoke(target, storage, args...); }

    /// The subscriber object, for diagnostics.
    const void* Object() const { return target; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target == b.target && a.ops == b.ops && a.ops->equals(a.storage, b.storage);
    }

private:
    // Large enough for a member function pointer under every common ABI.
    struct Storage {
        alignas(std::max_align_t) unsigned char bytes[4 * sizeof(void*)];
    };

    struct Ops {
        void (*invoke)(void* object, const Storage& storage, Args... args);
        bool (*equals)(const Storage& a, const Storage& b);
    };

    // One table per (class, member-function type): equal tables mean the stored pointers have
    // the same type, so they can be compared with the language's own ==.
    template <class T, class Method>
    struct OpsFor {
        static const Method& method(const Storage& s) {
            return *std::launder(reinterpret_cast<const Method*>(s.bytes));
        }
        static void invoke(void* object, const Storage& s, Args... args) {
            (static_cast<T*>(object)->*method(s))(args...);
        }
        static bool equals(const Storage& a, const Storage& b) { return method(a) == method(b); }
        static constexpr Ops TABLE{&invoke, &equals};
    };

    void* target;
    const Ops* ops;
    Storage storage{};
};

} // namespace vorlix
