/*
 * Makes a picture of the finished tower and passes it on. Share asks DrawCard for the pixels, adds
 * the run's code when the level was a challenge, then hands both to the page in a browser build or
 * to ShareFiles elsewhere, and tells the player the result through the pill. DrawCard borrows the
 * live screen, camera and canvases for one drawing, so whatever it changes there has to be put
 * back before it returns. LateUpdate separately keeps the button's visibility in step with the
 * results.
 */
#include "level/share/ShareControl.hpp"

#include "core/data/GameData.hpp"
#include "core/theme/UIColorManager.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"
#include "gameplay/camera/TowerFraming.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "level/replay/ReplayCode.hpp"
#include "level/share/ShareFiles.hpp"
#include "platform/system/AtomicPng.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/PlayerFiles.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>

namespace vorlix {

namespace {

#ifdef __EMSCRIPTEN__
// 1: offered to the browser's share sheet, 2: downloaded, 0: the page cannot take it.
EM_JS(int, pageShare, (const char* name, const std::uint8_t* bytes, int size, const char* code), {
    if (!Module["vorlixShare"]) return 0;
    return Module["vorlixShare"].share(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(code));
});
#endif

const std::array<const char*, 12> MONTHS{"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

} // namespace

std::string ShareControl::CardDateText(const std::string& isoDate) {
    // "YYYY-MM-DD..."
    if (isoDate.size() < 10 || isoDate[4] != '-' || isoDate[7] != '-') return isoDate;
    // The conversion drops leading zeros: "2027-01-04" gives month 1 and day 4, hence "4 January
    // 2027". A month outside 1 to 12 falls back to the first ten characters, without any time that
    // follows them.
    const int month = std::stoi(isoDate.substr(5, 2));
    const int day = std::stoi(isoDate.substr(8, 2));
    if (month < 1 || month > 12) return isoDate.substr(0, 10);
    return std::to_string(day) + " " + MONTHS[static_cast<std::size_t>(month - 1)] + " " + isoDate.substr(0, 4);
}

void ShareControl::LateUpdate() {
    if (!Button) return;
    const auto* level = GetComponent<LevelScene>();
    const auto* ui = GetComponent<LevelUI>();
    // With the next control and the results: not while the continue advert loads (the loading
    // card stands alone), nor at the end of a watched run, which is someone else's.
    const bool shown = level && ui && level->ShowsResults() && !level->IsWatching() && ui->NextButton &&
                       ui->NextButton->ActiveSelf() && ui->TotalCountHolder && ui->TotalCountHolder->ActiveSelf();
    // The state is worked out anew on each update, but SetActive is called only when it changes.
    if (Button->ActiveSelf() != shown) Button->SetActive(shown);
}

void ShareControl::fillCard() {
    const auto* level = GetComponent<LevelScene>();
    const GameData* data = level ? level->Data() : nullptr;
    if (CardScore && level && level->Blocks()) CardScore->SetText(std::to_string(level->Blocks()->Count()));
    if (data && level) {
        // The location comes from the recorded run, which need not be the player's current one.
        // The current location is used only when the recorded index is not in the list.
        const int index = level->Recorder().Record().location;
        const auto& locations = data->Locations();
        const LocationInfo& location = index >= 0 && static_cast<std::size_t>(index) < locations.size()
                                           ? locations[static_cast<std::size_t>(index)]
                                           : data->CurrentLocationInfo();
        if (CardLocation) CardLocation->SetText(location.name);
    }
    if (CardDate) CardDate->SetText(CardDateText(Clock::Of(GetEngine()).Now().ToString()));
    if (CardChallenge) {
        // Above zero means the run answers a challenge. The question below names the blocks of
        // this run, not those of the challenge, since this is the score the next player has to
        // beat.
        const int beaten = level ? level->ChallengeBlocks() : 0;
        if (GameObject* plate = CardChallenge->gameObject().Parent()) plate->SetActive(beaten > 0);
        CardChallenge->SetText("Can you beat " +
                               std::to_string(level && level->Blocks() ? level->Blocks()->Count() : 0) + "?");
    }
}

Status ShareControl::DrawCard(std::vector<std::uint8_t>& rgba) {
    Engine& engine = GetEngine();
    auto* render = engine.GetSubsystem<RenderSystem>();
    auto* ui = engine.GetSubsystem<UiSystem>();
    // Checked before anything is touched, so this failure leaves nothing to undo.
    if (!render || !ui || !Card) return Fail("this run draws nothing");
    fillCard();
    // The card is drawn as the scenes stand, on a screen of its own shape, with the tower
    // framed whole in its middle; everything is put back before the next frame.
    Screen& screen = engine.GetScreen();
    // A full copy, not a reference: the live screen is resized next, and assigning this copy back
    // restores its size and pixel ratio together.
    const Screen shown = screen;
    screen.SetSize(CARD_WIDTH, CARD_HEIGHT);
    // Keeps the density of the player's display from affecting the card.
    screen.SetPixelRatio(1);
    Camera* camera = Camera::Main(engine);
    const auto* level = GetComponent<LevelScene>();
    Vector3 position{0, 0, 0};
    float size = 0;
    if (camera) {
        // Saved before the framing below moves the camera. Without blocks the camera stays where
        // it is, and the restore then writes back the same values.
        position = camera->transform().Position();
        size = camera->OrthographicSize;
        if (level && level->Blocks()) {
            const TowerFraming::View view = TowerFraming::Frame(*camera, level->Blocks()->TowerBounds(), TOWER_AREA,
                                                                MINIMUM_VIEW);
            camera->transform().SetPosition(view.position);
            camera->OrthographicSize = view.size;
        }
    }
    Card->SetActive(true);
    render->LeftOut = Hud;
    // Has to follow both the resize and the card's activation, so that the UI is brought up to
    // date with them before the picture is drawn. The Refresh near the end does the same for the
    // restored screen.
    ui->Refresh(engine);
    // The status is kept instead of being returned at once, so that the HUD, card, camera and
    // screen are restored after a failed drawing too.
    Status drawn = render->DrawPicture(engine, rgba);
    render->LeftOut = nullptr;
    Card->SetActive(false);
    if (camera) {
        camera->transform().SetPosition(position);
        camera->OrthographicSize = size;
    }
    screen = shown;
    ui->Refresh(engine);
    return drawn;
}

void ShareControl::Share() {
    std::vector<std::uint8_t> rgba;
    if (Status drawn = DrawCard(rgba); !drawn.Ok()) {
        Debug::Log("ShareControl: no card: " + drawn.Error());
        say("No picture could be made");
        return;
    }
    // A challenge is passed on: the run on the card, for the next player to beat.
    const auto* level = GetComponent<LevelScene>();
    std::string code;
    // The code stays empty for an ordinary run and for a record that Refusal turns down. The card
    // is still shared in both cases, only without a run to play.
    if (level && level->ChallengeBlocks() > 0 && !ReplayCode::Refusal(level->Recorder().Record())) {
        code = ReplayCode::Encode(level->Recorder().Record());
    }
    const std::string stamp = Clock::Of(GetEngine()).Now().FileStamp();
#ifdef __EMSCRIPTEN__
    Result<std::vector<std::uint8_t>> encoded = AtomicPng::Encode(CARD_WIDTH, CARD_HEIGHT, rgba);
    if (!encoded.Ok()) {
        Debug::Log("ShareControl: " + encoded.Error());
        say("No picture could be made");
        return;
    }
    // Refers to the bytes inside the encoded result, which outlives the call to the page. The page
    // receives a copy made by slice, so nothing there points into this memory after the function
    // returns.
    const std::vector<std::uint8_t>& png = *encoded;
    const std::string name = "vorlix-" + stamp + ".png";
    const int way = pageShare(name.c_str(), png.data(), static_cast<int>(png.size()), code.c_str());
    Debug::Log("ShareControl: card " + name +
               (way == 1   ? " offered to share"
                : way == 2 ? " downloaded"
                           : " not taken"));
    // A share sheet speaks for itself, so result 1 shows no message in the pill; a download and a
    // refusal do.
    if (way == 2) say("Downloaded " + name);
    if (way == 0) say("This page cannot share pictures");
#else
    // One stamp names both files, so the picture and its replay can be matched by name. An empty
    // code means that only the picture is written.
    const Result<ShareFiles::Saved> saved = ShareFiles::Save(PlayerFiles::PicturesFolder(), stamp, CARD_WIDTH,
                                                             CARD_HEIGHT, rgba, code);
    if (!saved.Ok()) {
        Debug::Log("ShareControl: card not saved: " + saved.Error());
        say("The picture could not be saved");
        return;
    }
    Debug::Log("ShareControl: card saved to " + saved->Picture.string() +
               (saved->Replay.empty() ? "" : ", the run beside it in " + saved->Replay.string()));
    say("Saved to " + PlayerFiles::Shown(saved->Picture));
#endif
}

void ShareControl::say(const std::string& line) {
    if (PillText) PillText->SetText(line);
    if (!Pill) return;
    // The pill is made active before its animator is asked to play the showing clip.
    Pill->SetActive(true);
    if (auto* animator = Pill->GetComponent<Animator>()) animator->Play("Show");
}

} // namespace vorlix
