// Every button of the menu screens stands out from the sky behind it, in every location: at
// least 3:1 between its face and the sky's mean luminance under it, with the colours the screen
// really shows and the sky pictures the game really ships.

#include "ScreenFixture.hpp"
#include "core/data/GameData.hpp"
#include "core/events/ProgressEvents.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "screens/map/LocationButton.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

constexpr float MIN_CONTRAST = 3.0f;

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

/// The location's sky as the screens show it on the reference canvas (portrait, where the
/// picture covers the canvas exactly).
class Sky {
public:
    Sky(Engine& engine, const LocationInfo& location) : picture(Picture::Load(engine, location.background)) {
        EXPECT_TRUE(picture && !picture->Pixels().empty()) << location.background << " does not load";
    }
    /// The luminance at (u, v): fractions of the canvas from its lower-left corner.
    float LuminanceAt(float u, float v) const {
        if (!picture || picture->Pixels().empty()) return 0;
        const int x = std::clamp(static_cast<int>(u * picture->Width()), 0, picture->Width() - 1);
        const int y = std::clamp(static_cast<int>((1 - v) * picture->Height()), 0, picture->Height() - 1);
        const std::uint8_t* p = picture->Pixels().data() + (static_cast<size_t>(y) * picture->Width() + x) * 4;
        return luminance({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1});
    }

private:
    std::shared_ptr<Picture> picture;
};

class ButtonContrast : public test::ScreenFixture {
protected:
    /// The shown buttons with a face of their own (a button on a card lightens the card
    /// instead, with a translucent face) whose contrast with the sky behind them is too low.
    std::string lowContrastButtons(const Sky& sky) const {
        std::ostringstream out;
        for (const auto& scene : engine->LoadedScenes()) {
            if (!scene->IsLoaded() || scene->Name() == engine->LoadedScenes().front()->Name()) continue;
            for (size_t index = 0; index < scene->RootCount(); ++index) {
                const GameObject* root = scene->GetRoot(index);
                const auto* canvasRect = root->GetComponentInChildren<Canvas>()
                                             ? root->GetComponentInChildren<Canvas>()->GetComponent<RectTransform>()
                                             : nullptr;
                if (!canvasRect) continue;
                const Rect canvas = canvasRect->WorldRect();
                std::vector<Button*> buttons;
                root->GetComponentsInChildren(buttons);
                for (const Button* button : buttons) {
                    // A location's card is its picture, in a frame: the picture is what stands out.
                    if (button->GetComponent<LocationButton>()) continue;
                    const auto* face = button->GetComponent<Image>();
                    if (!face || face->GetColor().a < 0.9f) continue;
                    const Rect r = button->GetComponent<RectTransform>()->WorldRect();
                    const float faceLuminance = luminance(face->GetColor());
                    float sum = 0;
                    constexpr int GRID = 9;
                    for (int i = 0; i < GRID; ++i) {
                        for (int j = 0; j < GRID; ++j) {
                            const float x = r.x + r.width * (i + 0.5f) / GRID;
                            const float y = r.y + r.height * (j + 0.5f) / GRID;
                            sum += sky.LuminanceAt((x - canvas.x) / canvas.width, (y - canvas.y) / canvas.height);
                        }
                    }
                    const float behind = sum / (GRID * GRID);
                    const float ratio = contrast(faceLuminance, behind);
                    if (ratio < MIN_CONTRAST) {
                        out << scene->Name() << "/" << button->gameObject().Name() << " " << ratio << ":1 (face "
                            << faceLuminance << ", sky " << behind << "); ";
                    }
                }
            }
        }
        return out.str();
    }
};

TEST_F(ButtonContrast, EveryMenuButtonStandsOutFromEveryLocationsSky) {
    UserData player;
    player.IsBasicInstructionsSeen = true;
    player.IsPowerUpInstructionsSeen = true;
    player.IsRateCTASeen = true;
    player.TotalCount = 5000; // every location open
    player.UnlockedLocation = 6;
    StoreUserData(player);
    StartGame(1);
    const int locations = static_cast<int>(data().Locations().size());
    ASSERT_EQ(locations, 7);
    for (int location = 0; location < locations; ++location) {
        ProgressEvents::Of(*engine).TriggerChangeCurrentLocation(location);
        const Sky sky(*engine, data().Locations()[location]);
        for (SceneType screen :
             {SceneType::Title, SceneType::Map, SceneType::Shop, SceneType::Settings, SceneType::Info}) {
            Go(screen);
            ASSERT_EQ(CurrentScreen(), screen);
            EXPECT_EQ(lowContrastButtons(sky), "") << data().Locations()[location].name << ", screen " << screen;
        }
    }
}

} // namespace
} // namespace vorlix
