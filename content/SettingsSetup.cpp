#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "screens/common/ToggleButton.hpp"
#include "screens/settings/SettingsScene.hpp"
#include "screens/theme/SubSceneUI.hpp"

#include <array>

namespace vorlix::content {

namespace {

constexpr Vector2 WIDE_BUTTON{840, Widgets::WIDE_BUTTON_HEIGHT};
constexpr float COLUMN_TOP = 1380;
constexpr float COLUMN_STEP = 220;

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

void buildSettings(Scene& scene) {
    GameObject* canvasPtr = nullptr;
    GameObject& root = Widgets::CreateScreen(scene, "SettingsScene", canvasPtr);
    GameObject& canvas = *canvasPtr;
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    SettingsScene& screen = root.AddComponent<SettingsScene>();

    Widgets::CreateCloseButton(canvas, &theme, [&screen] { screen.CloseClicked(); });
    Widgets::CreateHeading(canvas, "Settings", &theme);

    // The audio button shows one of two faces; its tap changes both the face and the setting.
    Button& audio = Widgets::CreateButton(canvas, "ToggleAudioButton", {0.5f, 0.5f}, fromCentre(0, COLUMN_TOP),
                                          WIDE_BUTTON, {}, &theme);
    GameObject& on = Widgets::CreateStretched(audio.gameObject(), "AudioOn");
    Widgets::CreateButtonContent(on, WIDE_BUTTON, {"audio-on", "Sound on"}, &theme);
    GameObject& off = Widgets::CreateStretched(audio.gameObject(), "AudioOff");
    Widgets::CreateButtonContent(off, WIDE_BUTTON, {"audio-off", "Sound off"}, &theme);
    off.SetActive(false);
    ToggleButton& toggle = audio.gameObject().AddComponent<ToggleButton>();
    toggle.OnImage = &on;
    toggle.OffImage = &off;
    screen.AudioButton = &toggle;
    audio.AddOnClick([&toggle] { toggle.Clicked(); });
    audio.AddOnClick([&screen] { screen.ToggleAudioClicked(); });

    struct Entry {
        const char* name;
        Widgets::ButtonLook look;
        void (SettingsScene::*handler)();
    };
    const std::array<Entry, 3> entries{{
        {"NoAdsButton", {"no-ads", "Remove ads"}, &SettingsScene::NoAdsClicked},
        {"StatsButton", {"stats", "Statistics"}, &SettingsScene::StatsClicked},
        {"InfoButton", {"info", "About Vorlix"}, &SettingsScene::InfoClicked},
    }};
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto handler = entries[i].handler;
        Widgets::CreateButton(canvas, entries[i].name, {0.5f, 0.5f},
                              fromCentre(0, COLUMN_TOP - COLUMN_STEP * static_cast<float>(i + 1)), WIDE_BUTTON,
                              entries[i].look, &theme, [&screen, handler] { (screen.*handler)(); });
    }
}

} // namespace

void RegisterSettings() { Engine::RegisterScene("Settings", buildSettings); }

} // namespace vorlix::content
