#include "content/Setups.hpp"

#include "content/ui/Widgets.hpp"
#include "core/scenes/ScreenRegistry.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "screens/common/OrientationLayout.hpp"
#include "screens/common/ToggleButton.hpp"
#include "screens/settings/SettingsScene.hpp"
#include "screens/settings/StatsCard.hpp"

#include <vector>

namespace vorlix::content {

namespace {

constexpr Vector2 WIDE_BUTTON{840, Widgets::WIDE_BUTTON_HEIGHT};
constexpr float COLUMN_TOP = 1380;
constexpr float COLUMN_STEP = 220;
// With the ad-free upgrade's button the column draws closer, so that the backup's card still fits.
constexpr float CLOSE_COLUMN_STEP = 196;
constexpr std::size_t ROOMY_ROWS = 5;
// Under the column: where a backup went, what a restore did.
constexpr Vector2 BACKUP_CARD{WIDE_BUTTON.x, 240};
constexpr float BACKUP_CARD_GAP = 36;
constexpr float BACKUP_CARD_INSET = 30;
// In landscape the settings stand left of the middle, the backup and its line right of it.
constexpr float LANDSCAPE_SETTINGS = 0.3f;
constexpr float LANDSCAPE_BACKUP = 0.7f;

// The statistics card, over the whole column of buttons: one row per figure under its heading,
// its close control in the top-right corner.
constexpr Vector2 STATS_CARD{840, 900};
constexpr float STATS_CARD_Y = 1150;
constexpr float STATS_HEADING_Y = -110;
constexpr float STATS_FIRST_ROW = -270;
constexpr float STATS_ROW_STEP = 160;
constexpr float STATS_INSET = 60;
constexpr float STATS_CLOSE = 120;
constexpr float STATS_CLOSE_INSET = 40;
constexpr float STATS_STORAGE_Y = 50;
constexpr float STATS_STORAGE_HEIGHT = 60;
// Dims the settings behind the card; a tap on it closes the card.
constexpr Color VEIL{0, 0, 0, 0.55f};

Vector2 fromCentre(float x, float y) { return {x, y - Canvas::REFERENCE_HEIGHT / 2}; }

/// The card of the player's figures over a dimmed screen, hidden until the statistics button
/// asks for it. Its close control is the top-most "CloseButton" while it shows, so the back key
/// closes the card before it leaves the screen.
StatsCard& createStatsCard(GameObject& canvas, SettingsScene& screen, SubSceneUI& theme) {
    GameObject& panel = Widgets::CreateStretched(canvas, "StatsPanel");
    auto& stats = panel.AddComponent<StatsCard>();
    // Beside the card, not under it: a tap on the card itself closes nothing.
    GameObject& backdrop = Widgets::CreateStretched(panel, "StatsBackdrop");
    Widgets::AddImage(backdrop, "", VEIL, true);
    backdrop.AddComponent<Button>().AddOnClick([&screen] { screen.StatsCloseClicked(); });

    Image& card = Widgets::CreateCard(panel, "StatsCard", {0.5f, 0.5f}, fromCentre(0, STATS_CARD_Y), STATS_CARD,
                                      &theme);
    GameObject& object = card.gameObject();
    theme.ControlTexts.push_back(&Widgets::CreateText(object, "Heading", "Statistics", {0.5f, 1}, {0, STATS_HEADING_Y},
                                                      {STATS_CARD.x - 2 * (STATS_CLOSE + STATS_INSET), 100},
                                                      Widgets::HEADING_SIZE, true));
    const float corner = STATS_CLOSE_INSET + STATS_CLOSE / 2;
    Widgets::CreateButton(object, "CloseButton", {1, 1}, {-corner, -corner}, {STATS_CLOSE, STATS_CLOSE},
                          {"close", "", Widgets::LABEL_SIZE, true, true}, &theme,
                          [&screen] { screen.StatsCloseClicked(); });

    struct Row {
        const char* name;
        const char* label;
        Text* StatsCard::*value;
    };
    const Row rows[] = {
        {"HighScore", "Best score", &StatsCard::HighScoreText},
        {"TotalCount", "Blocks in total", &StatsCard::TotalCountText},
        {"GemCount", "Gems", &StatsCard::GemCountText},
        {"Locations", "Locations unlocked", &StatsCard::LocationsText},
    };
    const float rowWidth = STATS_CARD.x - 2 * STATS_INSET;
    float y = STATS_FIRST_ROW;
    for (const Row& row : rows) {
        GameObject& line = Widgets::CreateElement(object, std::string(row.name) + "Row", {0.5f, 1}, {0, y},
                                                  {rowWidth, STATS_ROW_STEP});
        theme.ControlTexts.push_back(&Widgets::CreateText(line, "Label", row.label, {0.5f, 0.5f}, {0, 0},
                                                          {rowWidth, STATS_ROW_STEP}, Widgets::SMALL_SIZE + 4, false,
                                                          TextAnchor::MiddleLeft));
        Text& value = Widgets::CreateText(line, std::string(row.name) + "Text", "0", {0.5f, 0.5f}, {0, 0},
                                          {rowWidth, STATS_ROW_STEP}, Widgets::LABEL_SIZE + 12, true,
                                          TextAnchor::MiddleRight);
        theme.ControlTexts.push_back(&value);
        stats.*row.value = &value;
        y -= STATS_ROW_STEP;
    }
    // Under the figures, in the card's last strip: only the browser fills it.
    Text& storage = Widgets::CreateText(object, "StorageText", "", {0.5f, 0}, {0, STATS_STORAGE_Y},
                                        {rowWidth, STATS_STORAGE_HEIGHT}, Widgets::SMALL_SIZE, false);
    theme.ControlTexts.push_back(&storage);
    stats.StorageText = &storage;
    panel.SetActive(false);
    return stats;
}

void buildSettings(Scene& scene, GameObject& root) {
    GameObject& canvas = Widgets::AddScreenCanvas(root);
    SubSceneUI& theme = root.AddComponent<SubSceneUI>();
    SettingsScene& screen = root.AddComponent<SettingsScene>();
    auto& layout = canvas.AddComponent<OrientationLayout>();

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
    std::vector<Entry> entries;
    // Only where a store can sell it; elsewhere the column closes up.
    if (AppEnvironment::Of(scene.GetEngine()).HasStore())
        entries.push_back({"NoAdsButton", {"no-ads", "Remove ads"}, &SettingsScene::NoAdsClicked});
    entries.push_back({"StatsButton", {"stats", "Statistics"}, &SettingsScene::StatsClicked});
    entries.push_back({"InfoButton", {"info", "About Vorlix"}, &SettingsScene::InfoClicked});
    const std::size_t settingsCount = entries.size() + 1; // and the audio button
    entries.push_back({"BackUpButton", {"backup", "Back up progress"}, &SettingsScene::BackUpClicked});
    entries.push_back({"RestoreButton", {"restore", "Restore progress"}, &SettingsScene::RestoreClicked});

    // Landscape: the settings in a column left of the middle, centred on it; the backup's two
    // buttons and its line right of it.
    const float step = entries.size() + 1 > ROOMY_ROWS ? CLOSE_COLUMN_STEP : COLUMN_STEP;
    const auto landscapeY = [](std::size_t index, std::size_t count) {
        return COLUMN_STEP * (static_cast<float>(count - 1) / 2 - static_cast<float>(index));
    };
    constexpr std::size_t BACKUP_ROWS = 3; // two buttons and the card
    layout.Add(*audio.GetComponent<RectTransform>(),
               OrientationLayout::Placement::At({LANDSCAPE_SETTINGS, 0.5f}, {0, landscapeY(0, settingsCount)},
                                                WIDE_BUTTON));
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto handler = entries[i].handler;
        Button& button = Widgets::CreateButton(canvas, entries[i].name, {0.5f, 0.5f},
                                               fromCentre(0, COLUMN_TOP - step * static_cast<float>(i + 1)),
                                               WIDE_BUTTON, entries[i].look, &theme,
                                               [&screen, handler] { (screen.*handler)(); });
        const bool isSetting = i + 1 < settingsCount;
        layout.Add(*button.GetComponent<RectTransform>(),
                   OrientationLayout::Placement::At({isSetting ? LANDSCAPE_SETTINGS : LANDSCAPE_BACKUP, 0.5f},
                                                    {0, isSetting ? landscapeY(i + 1, settingsCount)
                                                                  : landscapeY(i + 1 - settingsCount, BACKUP_ROWS)},
                                                    WIDE_BUTTON));
    }
    // The card of the backup's line under the buttons, shown once there is something to say.
    const float cardY = COLUMN_TOP - step * static_cast<float>(entries.size()) - WIDE_BUTTON.y / 2 - BACKUP_CARD_GAP -
                        BACKUP_CARD.y / 2;
    Image& card = Widgets::CreateCard(canvas, "BackupCard", {0.5f, 0.5f}, fromCentre(0, cardY), BACKUP_CARD, &theme);
    layout.Add(*card.GetComponent<RectTransform>(),
               OrientationLayout::Placement::At({LANDSCAPE_BACKUP, 0.5f},
                                                {0, landscapeY(1, BACKUP_ROWS) - WIDE_BUTTON.y / 2 - BACKUP_CARD_GAP -
                                                        BACKUP_CARD.y / 2},
                                                BACKUP_CARD));
    Text& line = Widgets::CreateText(card.gameObject(), "BackupText", "", {0.5f, 0.5f}, {0, 0},
                                     {BACKUP_CARD.x - 2 * BACKUP_CARD_INSET, BACKUP_CARD.y - 2 * BACKUP_CARD_INSET},
                                     Widgets::SMALL_SIZE + 4, false, TextAnchor::MiddleCenter, true);
    theme.ControlTexts.push_back(&line);
    screen.BackupText = &line;
    screen.BackupCard = &card.gameObject();
    card.gameObject().SetActive(false);

    // Last: above everything else on the screen.
    screen.Stats = &createStatsCard(canvas, screen, theme);
}

} // namespace

void RegisterSettings(Engine& engine) {
    ScreenRegistry::Register<SettingsScene>(engine, SceneType::Settings, buildSettings);
}

} // namespace vorlix::content
