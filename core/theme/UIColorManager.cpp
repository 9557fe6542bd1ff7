/*
 * Passes colour text on to ColorUtils unparsed, either for one target or for each member of a
 * group in turn.
 */
#include "core/theme/UIColorManager.hpp"

#include "core/theme/ColorUtils.hpp"

namespace vorlix {

void UIColorManager::SetTextColor(Text* target, const std::string& hexString) {
    ColorUtils::SetTextColor(target, hexString);
}

void UIColorManager::SetImageColor(Image* target, const std::string& hexString) {
    ColorUtils::SetImageColor(target, hexString);
}

void UIColorManager::SetTextsColor(const std::vector<Text*>* texts, const std::string& hexString) {
    // Only the group pointer is tested here. A null element inside the group goes to ColorUtils
    // like any other.
    if (!texts) return;
    for (Text* text : *texts) ColorUtils::SetTextColor(text, hexString);
}

void UIColorManager::SetImagesColor(const std::vector<Image*>* images, const std::string& hexString) {
    if (!images) return;
    for (Image* image : *images) ColorUtils::SetImageColor(image, hexString);
}

} // namespace vorlix
