#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vorlix {

/// One callback of an ad placement object: the listeners a scene setup binds to it, called in
/// the order they were added. Called on the main thread only, by the ads SDK.
template <class... Args>
class AdCallback {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    std::size_t ListenerCount() const { return listeners.size(); }

    /// Calls every listener; a listener may add or remove listeners, which changes later calls only.
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> listeners;
};

} // namespace vorlix
