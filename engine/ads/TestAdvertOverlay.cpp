/*
 * Builds a test advert out of UI objects and runs it until it is closed. Create wires up the
 * objects and keeps pointers to those that change; Update then advances the time each frame,
 * settles leaving and the reward, and calls refresh, which derives the texts, colours and visible
 * controls from that state. Both close buttons lead to Close, which CanClose guards, and the
 * outcome goes back through the two callbacks. These are set by the caller after Create returns,
 * so the code tests them before calling.
 */
#include "engine/ads/TestAdvertOverlay.hpp"

#include "engine/pictures/Picture.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

#include <cmath>

namespace vorlix {

namespace {

constexpr Color INK{0.09f, 0.10f, 0.13f, 1};
constexpr Color BADGE{1.0f, 0.78f, 0.18f, 1};
constexpr Color SHADE{0, 0, 0, 0.55f};
constexpr Color PILL{0, 0, 0, 0.6f};
constexpr Color EARNED_PILL{0.13f, 0.55f, 0.32f, 0.95f};
constexpr float MARGIN = Canvas::SAFE_MARGIN;
constexpr float CLOSE_SIZE = 124;

// Every child gets its RectTransform here, which is why Create uses GetComponent<RectTransform>()
// without a null check.
GameObject& uiChild(GameObject& parent, std::string name) {
    GameObject& child = parent.CreateChild(std::move(name));
    child.AddComponent<RectTransform>();
    return child;
}

Image& addImage(GameObject& object, Color color, float cornerRadius = 0) {
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.CornerRadius = cornerRadius;
    return image;
}

Text& addText(GameObject& object, std::string text, float size, Color color, TextAnchor alignment, bool bold) {
    auto& label = object.AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = size;
    label.SetColor(color);
    label.Alignment = alignment;
    label.Bold = bold;
    label.RaycastTarget = false;
    return label;
}

// Rounds up, so 2.1 shows as "3" and "0" never appears while time remains.
std::string wholeSeconds(float seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

} // namespace

TestAdvertOverlay& TestAdvertOverlay::Create(Scene& scene, const Setup& setup) {
    GameObject& root = scene.CreateObject(std::string(OBJECT_NAME));
    root.AddComponent<RectTransform>().Stretch();
    root.AddComponent<Canvas>().SortOrder = SORT_ORDER;
    auto& overlay = root.AddComponent<TestAdvertOverlay>();
    overlay.setup = setup;
    const bool rewarded = setup.Kind == AdPlacementKind::Rewarded;
    overlay.remaining = rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;

    // Black under the picture: letterboxing on other aspect ratios, and it takes every tap meant
    // for the game below.
    GameObject& backdrop = uiChild(root, "Backdrop");
    backdrop.GetComponent<RectTransform>()->Stretch();
    addImage(backdrop, Color::Black());
    // Space and Enter tap the top-most tap area: this one, which does nothing.
    backdrop.AddComponent<TapArea>();

    // Escape and the back key press the top-most "CloseButton": this one, never seen or touched,
    // so they close the advert (when it may be closed) instead of the screen under it.
    GameObject& backKey = uiChild(root, "CloseButton");
    backKey.GetComponent<RectTransform>()->Place({1, 1}, {0, 0}, {0, 0});
    backKey.AddComponent<Button>().AddOnClick([&overlay] { overlay.Close(); });

    GameObject& picture = uiChild(root, "Picture");
    picture.GetComponent<RectTransform>()->Stretch();
    auto& pictureImage = addImage(picture, Color::White());
    pictureImage.SetSprite(Picture::Load(picture.GetEngine(), PICTURE));
    pictureImage.PreserveAspect = true;

    GameObject& topShade = uiChild(root, "TopShade");
    auto* topRect = topShade.GetComponent<RectTransform>();
    // Anchored to both top corners, so a width delta of 0 spans the full width and only the height
    // is fixed at 220.
    topRect->AnchorMin = {0, 1};
    topRect->AnchorMax = {1, 1};
    topRect->Pivot = {0.5f, 1};
    topRect->SizeDelta = {0, 220};
    addImage(topShade, {0, 0, 0, 0.35f}).RaycastTarget = false;

    GameObject& badge = uiChild(root, "Badge");
    // The extra 18 centres the 88 high badge on the 124 high close control: (124 - 88) / 2.
    badge.GetComponent<RectTransform>()->Place({0, 1}, {MARGIN, -MARGIN - 18}, {330, 88});
    addImage(badge, BADGE, 44).RaycastTarget = false;
    GameObject& badgeLabel = uiChild(badge, "TestAdvertLabel");
    badgeLabel.GetComponent<RectTransform>()->Stretch();
    addText(badgeLabel, "Test advert", 44, INK, TextAnchor::MiddleCenter, true);

    // Interstitials count down in a disc where the close control will appear; rewarded adverts
    // in a pill beside it, which then tells whether the reward was earned.
    GameObject& countdown = uiChild(root, "Countdown");
    if (rewarded) {
        // Ends 24 units left of the close control, which a rewarded advert shows from the start.
        countdown.GetComponent<RectTransform>()->Place({1, 1}, {-MARGIN - CLOSE_SIZE - 24, -MARGIN - 18}, {400, 88});
        overlay.countdownPill = &addImage(countdown, PILL, 44);
    } else {
        countdown.GetComponent<RectTransform>()->Place({1, 1}, {-MARGIN, -MARGIN}, {CLOSE_SIZE, CLOSE_SIZE});
        // Half the size as corner radius turns the square into a disc.
        overlay.countdownPill = &addImage(countdown, PILL, CLOSE_SIZE / 2);
    }
    overlay.countdownPill->RaycastTarget = false;
    GameObject& countdownLabel = uiChild(countdown, "Label");
    countdownLabel.GetComponent<RectTransform>()->Stretch();
    overlay.countdownText = &addText(countdownLabel, "", rewarded ? 40 : 56, Color::White(), TextAnchor::MiddleCenter,
                                     true);
    overlay.countdown = &countdown;

    GameObject& close = uiChild(root, std::string(CLOSE_BUTTON_NAME));
    close.GetComponent<RectTransform>()->Place({1, 1}, {-MARGIN, -MARGIN}, {CLOSE_SIZE, CLOSE_SIZE});
    addImage(close, {1, 1, 1, 0.92f}, CLOSE_SIZE / 2);
    close.AddComponent<Button>().AddOnClick([&overlay] { overlay.Close(); });
    GameObject& cross = uiChild(close, "Label");
    cross.GetComponent<RectTransform>()->Stretch();
    addText(cross, "\xC3\x97", 84, INK, TextAnchor::MiddleCenter, true); // multiplication sign
    // Kept so that refresh can hide it until CanClose allows closing.
    overlay.closeButton = &close;

    GameObject& footer = uiChild(root, "Footer");
    auto* footerRect = footer.GetComponent<RectTransform>();
    footerRect->AnchorMin = {0, 0};
    footerRect->AnchorMax = {1, 0};
    footerRect->Pivot = {0.5f, 0};
    footerRect->SizeDelta = {0, rewarded ? 400.0f : 300.0f};
    addImage(footer, SHADE).RaycastTarget = false;

    GameObject& headline = uiChild(footer, "Headline");
    headline.GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -44}, {1080 - 2 * MARGIN, 110});
    addText(headline, "Stack up to the Night", 64, Color::White(), TextAnchor::MiddleCenter, true);

    GameObject& kind = uiChild(footer, "Kind");
    kind.GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -160}, {1080 - 2 * MARGIN, 70});
    addText(kind, std::string(rewarded ? "Rewarded" : "Interstitial") + " test advert \xC2\xB7 " + setup.PlacementName,
            38, {1, 1, 1, 0.8f}, TextAnchor::MiddleCenter, false);

    GameObject& status = uiChild(footer, "Status");
    status.GetComponent<RectTransform>()->Place({0.5f, 0}, {0, MARGIN + 20}, {1080 - 2 * MARGIN, 110});
    overlay.statusText = &addText(status, "", 42, BADGE, TextAnchor::MiddleCenter, false);

    // Sets texts and visibility before the first Update, so an interstitial never opens with its
    // close control showing.
    overlay.refresh();
    return overlay;
}

bool TestAdvertOverlay::CanClose() const {
    if (closed) return false;
    // Leaving through the advert also frees an interstitial early: with the "leave" outcome it can
    // be closed after about 1 second instead of 3.
    return setup.Kind == AdPlacementKind::Rewarded || remaining <= 0 || left;
}

void TestAdvertOverlay::Close() {
    if (!CanClose()) return;
    // Set first, so a second press, or one from inside the callback, is refused by CanClose.
    closed = true;
    auto callback = OnCloseClicked;
    OnCloseClicked = nullptr;
    OnLeaveApplication = nullptr;
    GetEngine().Destroy(&gameObject());
    if (callback) callback(rewardEarned);
}

void TestAdvertOverlay::Detach() {
    OnCloseClicked = nullptr;
    OnLeaveApplication = nullptr;
}

void TestAdvertOverlay::Update() {
    if (closed) return;
    const float dt = GetEngine().DeltaTime();
    openFor += dt;
    // Leaving is settled before the countdown. Even if one long frame of 6 seconds passes both
    // LEAVE_SECONDS and the countdown, `left` is already true and no reward is earned.
    if (setup.Outcome == TestAdsOutcome::Leave && !left && openFor >= LEAVE_SECONDS) {
        left = true;
        if (OnLeaveApplication) OnLeaveApplication();
    }
    // Entered only while time remains, so the reward is decided once, in the frame that reaches 0.
    // Closing with 0.5 seconds left passes false to the callback.
    if (remaining > 0) {
        remaining = std::max(0.0f, remaining - dt);
        const bool rewarded = setup.Kind == AdPlacementKind::Rewarded;
        if (remaining <= 0 && rewarded && !left && setup.Outcome != TestAdsOutcome::NoReward) rewardEarned = true;
    }
    refresh();
}

// Works out both lines afresh from the state; one left empty means nothing to show.
void TestAdvertOverlay::refresh() {
    const bool rewarded = setup.Kind == AdPlacementKind::Rewarded;
    std::string countdownLine;
    std::string status;
    // Tested first because leaving overrides the rest; the empty countdown line also hides the
    // countdown.
    if (left) {
        status = "You left the game through this advert (test outcome \"leave\")";
    } else if (rewarded) {
        if (remaining > 0) {
            countdownLine = "Reward in " + wholeSeconds(remaining);
            status = "Watch to the end to earn the reward";
        } else if (rewardEarned) {
            countdownLine = "Reward earned";
            status = "Close the advert to collect your reward";
        } else {
            // Reached only with the "no-reward" outcome: leaving is handled above, and otherwise
            // the end of the countdown earns the reward.
            countdownLine = "No reward";
            status = "No reward this time (test outcome \"no-reward\")";
        }
    } else if (remaining > 0) {
        // At 0 the line stays empty, so the disc disappears in the same refresh that shows the
        // close control in its place.
        countdownLine = wholeSeconds(remaining);
    }
    // Texts are set only when they change, which for the countdown is about once a second.
    if (countdownText && countdownText->GetText() != countdownLine) countdownText->SetText(countdownLine);
    if (countdownPill) countdownPill->SetColor(rewardEarned ? EARNED_PILL : PILL);
    // Active and empty being equal means a mismatch: a visible countdown with no text is hidden, a
    // hidden one with text is shown.
    if (countdown && countdown->ActiveSelf() == countdownLine.empty()) countdown->SetActive(!countdownLine.empty());
    if (statusText && statusText->GetText() != status) statusText->SetText(status);
    if (closeButton && closeButton->ActiveSelf() != CanClose()) closeButton->SetActive(CanClose());
}

} // namespace vorlix
