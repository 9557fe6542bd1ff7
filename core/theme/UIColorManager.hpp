#pragma once

#include <string>
#include <vector>

namespace vorlix {

class Image;
class Text;

/// Colours groups of labels and images from HTML colour text (see ColorUtils).
class UIColorManager {
public:
    UIColorManager() = default;

    static void SetTextColor(Text* target, const std::string& hexString);
    static void SetImageColor(Image* target, const std::string& hexString);
    /// Each label in index order; a missing group (null) does nothing.
    static void SetTextsColor(const std::vector<Text*>* texts, const std::string& hexString);
    /// Each image in index order; a missing group (null) does nothing.
    static void SetImagesColor(const std::vector<Image*>* images, const std::string& hexString);
};

} // namespace vorlix
