#include "screens/shop/ShopItem.hpp"

#include "core/events/EventCenter.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"

namespace vorlix {

namespace {
template <class G>
void setAlpha(G* graphic, float alpha) {
    if (!graphic) return;
    Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
}
} // namespace

void ShopItem::Init(int gemCount) {
    button = GetComponent<Button>();
    updateInteractable(gemCount);
}

void ShopItem::UpdateInteractable(int gemCount) { updateInteractable(gemCount); }

void ShopItem::Clicked() {
    if (button && button->IsInteractable()) EventCenter::Instance().TriggerShopTransaction(Type, Quantity, Price);
}

void ShopItem::updateInteractable(int gemCount) {
    if (button) button->SetInteractable(gemCount >= Price);
    updateImageAndTextAlphas();
}

void ShopItem::updateImageAndTextAlphas() {
    const bool interactable = button && button->IsInteractable();
    const float alpha = interactable ? ENABLED_ALPHA : DISABLED_ALPHA;
    for (Image* image : Images) setAlpha(image, alpha);
    for (Text* text : Texts) setAlpha(text, alpha);
}

} // namespace vorlix
