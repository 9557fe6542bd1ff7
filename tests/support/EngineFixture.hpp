/*
 * Gives tests an engine they drive by hand, and a component that logs the callbacks it receives.
 * Nothing advances between calls to Step or StepSeconds, so a test decides exactly which frames
 * have run before it looks at the log.
 */
#pragma once

#include "engine/scene/Engine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlix::test {

/// A headless engine with an empty permanent scene, stepped by hand with a fixed delta.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    Scene& MainScene() { return *engine->MainScene(); }
    GameObject& CreateObject(std::string name) { return MainScene().CreateObject(std::move(name)); }
    void Step(int frames = 1, float dt = 0.02f) { engine->Step(frames, dt); }
    void StepSeconds(double seconds, float dt = 0.02f) { engine->RunFor(seconds, dt); }
    double Now() const { return engine->Time().time; }

    std::unique_ptr<Engine> engine;
};

/// Writes one line per engine callback into a shared log: "<object>:<callback>".
class RecordingComponent : public Component {
public:
    // Several components may share one log, which then shows their order among each other. It is
    // not owned and must outlive them, since OnDestroy still writes to it.
    explicit RecordingComponent(std::vector<std::string>& sink) : log(&sink) {}

protected:
    void Awake() override { record("Awake"); }
    void OnEnable() override { record("OnEnable"); }
    void OnDisable() override { record("OnDisable"); }
    void Start() override { record("Start"); }
    void Update() override { record("Update"); }
    void LateUpdate() override { record("LateUpdate"); }
    void FixedUpdate() override { record("FixedUpdate"); }
    // Names the other object as well: "Ball:Collision:Floor" when Ball hits Floor.
    void OnCollisionEnter(const Collision& c) override { record("Collision:" + c.gameObject->Name()); }
    void OnDestroy() override { record("OnDestroy"); }

private:
    void record(const std::string& what) { log->push_back(gameObject().Name() + ":" + what); }
    std::vector<std::string>* log;
};

} // namespace vorlix::test
