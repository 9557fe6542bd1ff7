#pragma once

#include "engine/scene/Component.hpp"

#include <functional>
#include <map>
#include <string>

namespace vorlix {

/// Drives code-defined animations of its object from named parameters and states.
/// Parameters and state names are case-sensitive. A state is a clip: a function of the
/// time since it started, applied every frame (scale, position offset, alpha...).
class Animator : public Component {
public:
    /// Applies one frame of a clip: `t` seconds since the state began.
    using Clip = std::function<void(Animator& animator, float t)>;

    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { ints[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const;

    /// Registers a state by name.
    void AddState(const std::string& name, Clip clip) { states[name] = std::move(clip); }
    /// A state that runs while the bool parameter is true and returns to rest when false.
    void AddBoolState(const std::string& parameter, Clip clip) { boolStates[parameter] = std::move(clip); }
    /// Plays a state from its start; unknown names do nothing.
    void Play(const std::string& stateName);
    const std::string& CurrentState() const { return current; }

protected:
    void Update() override;

private:
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, Clip> states;
    std::map<std::string, Clip> boolStates;
    std::map<std::string, float> boolStateTimes;
    std::string current;
    float stateTime = 0;
};

} // namespace vorlix
