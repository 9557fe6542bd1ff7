#include "content/Setups.hpp"

#include "core/splash/FadeToBlack.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <string>

namespace vorlix::content {

namespace {
// Among the overlays (a full-screen advert is one too), the fade comes last.
constexpr int FADE_SORT_ORDER = 1000;
} // namespace

void RegisterFadeToBlack(Engine& engine) {
    engine.RegisterTemplate(std::string(FadeToBlack::TEMPLATE_PATH), [](GameObject& root) {
        Canvas& canvas = root.AddComponent<Canvas>();
        // An overlay draws over every screen's canvas, so the black covers all of it.
        canvas.Overlay = true;
        canvas.SortOrder = FADE_SORT_ORDER;
        CanvasGroup& group = root.AddComponent<CanvasGroup>();
        group.Alpha = FadeToBlack::START_ALPHA;
        GameObject& black = root.CreateChild("Black");
        black.AddComponent<RectTransform>().Stretch();
        Image& image = black.AddComponent<Image>();
        image.SetColor(Color::Black());
        // Swallows taps while the screen goes dark.
        image.RaycastTarget = true;
    });
}

} // namespace vorlix::content
