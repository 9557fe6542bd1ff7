#include "support/EngineFixture.hpp"

namespace vorlix::test {

EngineFixture::EngineFixture() {
    Engine::RegisterScene("TestMain", [](Scene&) {});
    engine = std::make_unique<Engine>();
    engine->LoadMainScene("TestMain");
}

EngineFixture::~EngineFixture() { engine.reset(); }

} // namespace vorlix::test
