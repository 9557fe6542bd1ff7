/*
 * Runs one played state and, beside it, the clip of each registered bool parameter that is true.
 * Update applies the played state first, so a bool clip writing the same property wins.
 */
#include "engine/animation/Animator.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

// Parameters never set read as false, and reading does not create them.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints.find(name);
    return it == ints.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& stateName) {
    auto it = states.find(stateName);
    if (it == states.end()) return;
    current = stateName;
    // Restarts even when the state is already playing.
    stateTime = 0;
    // The switch shows at once, not a frame later.
    if (it->second) it->second(*this, 0);
}

void Animator::Update() {
    const float dt = GetEngine().DeltaTime();
    if (!current.empty()) {
        auto it = states.find(current);
        if (it != states.end() && it->second) {
            stateTime += dt;
            it->second(*this, stateTime);
        }
    }
    for (auto& [parameter, clip] : boolStates) {
        if (!clip) continue;
        auto timeIt = boolStateTimes.find(parameter);
        if (GetBool(parameter)) {
            if (timeIt == boolStateTimes.end()) timeIt = boolStateTimes.emplace(parameter, 0.0f).first;
            timeIt->second += dt;
            clip(*this, timeIt->second);
        } else if (timeIt != boolStateTimes.end() && timeIt->second != 0) {
            // Back to rest: the clip's first frame.
            timeIt->second = 0;
            // Setting the time to 0 makes this run once per return to rest, leaving the property
            // to other clips afterwards.
            clip(*this, 0);
        }
    }
}

} // namespace vorlix
