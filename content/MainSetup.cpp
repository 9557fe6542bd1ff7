#include "content/Setups.hpp"

#include "ads/AdMobController.hpp"
#include "content/Content.hpp"
#include "core/audio/AudioManager.hpp"
#include "core/main/Main.hpp"
#include "core/main/SceneController.hpp"
#include "core/splash/FadeToBlack.hpp"
#include "core/theme/BackgroundUI.hpp"
#include "core/theme/MainUI.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>

namespace vorlix::content {

namespace {

// Drawn before everything else, the 3D world included: the sky and landscape behind every screen.
constexpr int BACKDROP_SORT_ORDER = -100;

Image* addLayer(GameObject& canvas, std::string name, Image::Wider whenWider) {
    GameObject& layer = canvas.CreateChild(std::move(name));
    layer.AddComponent<RectTransform>().Stretch();
    Image& image = layer.AddComponent<Image>();
    // The pictures are portrait; on a narrower screen they are cropped, never squashed. On a
    // wider one (landscape) the sky and the landscape continue in mirrored copies at full
    // height, and the sun stays one, in the middle.
    image.CoverRect = true;
    image.WhenWider = whenWider;
    // Decoration only: taps go to the screens and the level's tap area.
    image.RaycastTarget = false;
    return &image;
}

} // namespace

void RegisterMainScene(Engine& engine) {
    engine.RegisterScene(MAIN_SCENE, [](Scene& scene) {
        GameObject& backdrop = scene.CreateObject("Backdrop");
        Canvas& canvas = backdrop.AddComponent<Canvas>();
        canvas.Background = true;
        canvas.SortOrder = BACKDROP_SORT_ORDER;
        Image* background = addLayer(backdrop, "Background", Image::Wider::Mirror);
        Image* sun = addLayer(backdrop, "Sun", Image::Wider::Centre);
        Image* foreground = addLayer(backdrop, "Foreground", Image::Wider::Mirror);

        GameObject& main = scene.CreateObject("Main");
        main.AddComponent<SceneController>();
        main.AddComponent<AudioManager>();
        BackgroundUI& backgroundUI = main.AddComponent<BackgroundUI>();
        backgroundUI.Background = background;
        backgroundUI.Sun = sun;
        backgroundUI.Foreground = foreground;
        main.AddComponent<MainUI>();
        // Here rather than on the splash: its black outlives the splash and covers the change
        // to the title, which clears it as it fades in.
        main.AddComponent<FadeToBlack>();
        main.AddComponent<Main>();
        main.AddComponent<AdMobController>(); // after Main: its start-up reads the platform Main found
    });
}

} // namespace vorlix::content
