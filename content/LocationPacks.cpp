#include "content/LocationPacks.hpp"

#include "core/data/GameData.hpp"
#include "engine/resources/ResourcePacks.hpp"

#include <string_view>

#ifdef __EMSCRIPTEN__
// The page's hooks below are the only users of the controller here.
#include "core/main/Main.hpp"
#include "engine/automation/Automation.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Graphic.hpp"
#include "screens/map/LocationButton.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>
#endif

namespace vorlix::content {

std::string LocationPack(const LocationInfo& location) {
    constexpr std::string_view FOLDER = "locations/";
    const std::string_view path = location.background;
    if (!path.starts_with(FOLDER)) return {};
    const std::string_view rest = path.substr(FOLDER.size());
    const auto slash = rest.find('/');
    return slash == std::string_view::npos ? std::string() : std::string(rest.substr(0, slash));
}

#ifdef __EMSCRIPTEN__
namespace {
// Set by the browser's run alone (SetPageEngine).
Engine* pageEngine = nullptr;

const Main* pageMain() { return pageEngine ? Main::In(*pageEngine) : nullptr; }
} // namespace

void SetPageEngine(Engine* engine) { pageEngine = engine; }
#endif

} // namespace vorlix::content

#ifdef __EMSCRIPTEN__
using namespace vorlix;

/// For the page's idle time once the title has shown (app/web/packs.js): the pack of a location
/// the player can play and does not have yet, else that of the next one to unlock; "" when
/// nothing is wanted.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorlix_wanted_pack() {
    static std::string wanted;
    wanted.clear();
    const Main* main = content::pageMain();
    if (!main || !main->HasData() || !main->Data().UserPtr()) return wanted.c_str();
    if (main->CurrentScene() == SceneType::None || main->CurrentScene() == SceneType::Splash) return wanted.c_str();
    const int total = main->Data().User().TotalCount;
    const LocationInfo* next = nullptr;
    for (const LocationInfo& location : main->Data().Locations()) {
        const bool locked = total < location.blockCountToUnlock;
        if (!locked) {
            if (ResourcePacks::Of(content::LocationPack(location)).state == ResourcePacks::State::Missing) {
                wanted = content::LocationPack(location);
                return wanted.c_str();
            }
        } else if (!next || location.blockCountToUnlock < next->blockCountToUnlock) {
            next = &location;
        }
    }
    if (next && ResourcePacks::Of(content::LocationPack(*next)).state == ResourcePacks::State::Missing)
        wanted = content::LocationPack(*next);
    return wanted.c_str();
}
#endif

#ifdef __EMSCRIPTEN__
/// What the map's card of location `index` shows of its pack, for the page's tests: its pack,
/// whether the ring is up and how many of its dots are lit, whether the note shows; null when
/// the map is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorlix_location_card(int index) {
    static std::string text;
    nlohmann::json out;
    const Main* main = content::pageMain();
    GameObject* card = main ? Automation::FindObject(main->GetEngine(), "Location" + std::to_string(index) + "Button")
                            : nullptr;
    const auto* button = card ? card->GetComponent<LocationButton>() : nullptr;
    if (button && card->ActiveInHierarchy()) {
        GameObject* ring = card->Find(LocationButton::PACK_RING_PATH);
        GameObject* note = card->Find(LocationButton::PACK_NOTE_PATH);
        int lit = 0;
        int dots = 0;
        for (size_t i = 0; ring && i < ring->ChildCount(); ++i) {
            if (const auto* dot = ring->GetChild(i)->GetComponent<Image>()) {
                ++dots;
                if (dot->GetColor().a >= 1.0f) ++lit;
            }
        }
        const auto* noteText = note ? note->GetComponent<Text>() : nullptr;
        out = {{"pack", button->Pack},
               {"ready", button->PackReady()},
               {"ring", ring && ring->ActiveInHierarchy()},
               {"lit", lit},
               {"dots", dots},
               {"note", note && note->ActiveInHierarchy() ? noteText->GetText() : std::string()}};
    }
    text = out.dump();
    return text.c_str();
}
#endif
