#pragma once

#include "engine/scene/Math.hpp"

#include <string>
#include <string_view>

namespace vorlix {

class Image;
class ParticleSystem;
class Text;

/// Applies colours given as HTML colour text. A text that does not parse leaves the target as
/// it was, silently.
class ColorUtils {
public:
    ColorUtils() = default;

    /// "#RRGGBB", "#RRGGBBAA" and the short forms "#RGB", "#RGBA" (each digit doubled), hex digits
    /// in either case; each channel 00..FF maps to 0..1 and a form without alpha is opaque.
    /// Returns false, leaving `color` unchanged, for anything else.
    static bool TryParseHtmlString(std::string_view htmlString, Color& color);

    static void SetTextColor(Text* target, const std::string& hexString);
    static void SetImageColor(Image* target, const std::string& hexString);
    /// Sets the start colour to that one constant colour.
    static void SetParticleSystemColor(ParticleSystem* target, const std::string& hexString);
};

} // namespace vorlix
