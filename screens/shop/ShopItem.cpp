/*
 * Paints a shop pack by whether the gem count covers its price, and turns a click into a shop
 * transaction event. Init must come first: it finds the button and records the themed colours that
 * later repaints start from. Clicked takes no gems itself; ShopScene handles the event and calls
 * ShowBought on the matching pack.
 */
#include "screens/shop/ShopItem.hpp"

#include "core/events/ShopEvents.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"

namespace vorlix {

namespace {
// Mixes the face towards its own luminance, then darkens it and forces it opaque. Pure red (1, 0,
// 0) has grey 0.299, so red becomes (1 - 0.701 * 0.6) * 0.8, about 0.46, and green and blue about
// 0.14.
Color muted(Color face) {
    const float grey = 0.299f * face.r + 0.587f * face.g + 0.114f * face.b;
    Color c = Lerp(face, Color{grey, grey, grey, face.a}, ShopItem::DISABLED_GREY);
    return {c.r * ShopItem::DISABLED_DARKEN, c.g * ShopItem::DISABLED_DARKEN, c.b * ShopItem::DISABLED_DARKEN, 1};
}
} // namespace

void ShopItem::Init(int gemCount) {
    button = GetComponent<Button>();
    if (button) button->DrawsOwnDisabledLook = true;
    themedColors.clear();
    for (const Image* image : Images) themedColors.push_back(image ? image->GetColor() : Color::White());
    for (const Text* text : Texts) themedColors.push_back(text ? text->GetColor() : Color::White());
    if (Face) themedFace = Face->GetColor();
    updateInteractable(gemCount);
}

void ShopItem::UpdateInteractable(int gemCount) { updateInteractable(gemCount); }

void ShopItem::Clicked() {
    if (button && button->IsInteractable()) ShopEvents::Of(GetEngine()).TriggerShopTransaction(Type, Quantity, Price);
}

void ShopItem::ShowBought() {
    if (auto* animator = GetComponent<Animator>()) animator->Play(BOUGHT_STATE);
}

void ShopItem::updateInteractable(int gemCount) {
    // A count equal to the price is enough, matching ShopScene, which refuses only when the count
    // is lower.
    if (button) button->SetInteractable(gemCount >= Price);
    updateImageAndTextAlphas();
}

void ShopItem::updateImageAndTextAlphas() {
    // A pack without a button counts as not interactable, so it is painted muted whatever the
    // count.
    const bool interactable = button && button->IsInteractable();
    const float alpha = interactable ? ENABLED_ALPHA : DISABLED_ALPHA;
    const Color face = interactable ? themedFace : muted(themedFace);
    if (Face) Face->SetColor(face);
    size_t i = 0;
    auto paint = [&](Graphic* graphic) {
        const Color themed = i < themedColors.size() ? themedColors[i] : Color::White();
        // Advances for null entries too, since Init stored a colour for them; otherwise later
        // graphics would take a neighbour's colour.
        ++i;
        if (!graphic) return;
        Color color = interactable ? themed : Lerp(themed, face, DISABLED_SINK);
        color.a = alpha;
        graphic->SetColor(color);
    };
    for (Image* image : Images) paint(image);
    for (Text* text : Texts) paint(text);
}

} // namespace vorlix
