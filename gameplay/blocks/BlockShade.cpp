#include "gameplay/blocks/BlockShade.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "gameplay/blocks/PhysicsObjectWithModel.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace vorlix {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

Color BlockShade::ShadeFor(int place) const {
    if (Period <= 0) return BaseColor;
    // A cosine wave rather than a ramp: a tower of any height stays within the material's range.
    const float phase = 2.0f * std::numbers::pi_v<float> * static_cast<float>(place % Period) /
                        static_cast<float>(Period);
    const float shift = Amplitude * std::cos(phase);
    const auto tone = [shift](float channel) {
        return clamp01(shift >= 0 ? channel + (1.0f - channel) * shift : channel * (1.0f + shift));
    };
    return Color{tone(BaseColor.r), tone(BaseColor.g), tone(BaseColor.b), BaseColor.a};
}

Vector2 BlockShade::GrainOffsetFor(int place) {
    // Golden-ratio steps: neighbours never line up, and no two nearby blocks repeat.
    constexpr float STEP_U = 0.618034f;
    constexpr float STEP_V = 0.381966f;
    const float u = static_cast<float>(place) * STEP_U;
    const float v = static_cast<float>(place) * STEP_V;
    return {u - std::floor(u), v - std::floor(v)};
}

void BlockShade::Start() {
    // One look at the name is all it needs; disabled, it costs the frame loop less.
    SetEnabled(false);
    const std::string& name = gameObject().Name();
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    if (digits == name.size() || name.size() - digits > 9) return;
    const int place = std::stoi(name.substr(digits));

    const auto* piece = GetComponent<PhysicsObjectWithModel>();
    GameObject* model = piece && piece->Model ? piece->Model : &gameObject();
    if (auto* mesh = model->GetComponent<MeshRenderer>()) {
        mesh->material.color = ShadeFor(place);
        mesh->material.textureOffset = GrainOffsetFor(place);
    }
}

} // namespace vorlix
