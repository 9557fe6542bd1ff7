#pragma once

#include "engine/automation/AutomationScript.hpp"
#include "engine/automation/HeardSounds.hpp"
#include "engine/scene/Engine.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace vorlix {

/// Runs an automation script at frame boundaries (the start of each frame), one command a
/// frame; `wait` holds the script for that much game time. A command that cannot be done
/// as a player would do it fails the run: the message goes to the log and the exit code is
/// non-zero. Scripts drive the real program, with a window or headless.
class Automation : public Subsystem {
public:
    /// Runs `script` on `engine`, whose sounds it hears from now on.
    Automation(AutomationScript script, Engine& engine);

    void FrameStart(Engine& engine) override;

    /// The script has ended: by `quit`, by failing, or by running out of commands.
    bool Finished() const { return finished; }
    bool Failed() const { return failed; }
    bool QuitRequested() const { return quitRequested; }
    const std::string& Failure() const { return failure; }
    /// 0, or FAILED_EXIT_CODE after a failure.
    int ExitCode() const { return failed ? FAILED_EXIT_CODE : 0; }
    static constexpr int FAILED_EXIT_CODE = 1;

    /// The name of the screen being shown (its SceneType name), for `expect-scene`; set by the game.
    void SetSceneNameProvider(std::function<std::string()> provider) { sceneNameProvider = std::move(provider); }
    /// The live user data as JSON, for `dump`; set by the game.
    void SetUserDataDumper(std::function<nlohmann::json()> dumper) { userDataDumper = std::move(dumper); }
    /// What `dump` writes, but for the sounds: the scene trees and the user data (null without
    /// a dumper).
    nlohmann::json State(const Engine& engine) const;
    /// An object by name (shown ones first) or by path from a scene's root object, or null.
    static GameObject* FindObject(const Engine& engine, const std::string& nameOrPath);

private:
    /// Runs one command; false with `why` when it cannot be done.
    Status run(Engine& engine, const AutomationScript::Command& command);

    AutomationScript script;
    std::function<std::string()> sceneNameProvider;
    std::function<nlohmann::json()> userDataDumper;
    HeardSounds heard;
    size_t next = 0;
    double resumeAt = 0;
    bool finished = false;
    bool failed = false;
    bool quitRequested = false;
    std::string failure;
};

} // namespace vorlix
