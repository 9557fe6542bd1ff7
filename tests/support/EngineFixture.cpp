/*
 * Builds an engine with an empty main scene for each test and releases it afterwards.
 */
#include "support/EngineFixture.hpp"

namespace vorlix::test {

EngineFixture::EngineFixture() {
    engine = std::make_unique<Engine>();
    engine->RegisterScene("TestMain", [](Scene&) {});
    engine->LoadMainScene("TestMain");
}

EngineFixture::~EngineFixture() { engine.reset(); }

} // namespace vorlix::test
