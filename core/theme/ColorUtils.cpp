/*
 * Parses HTML colour text into channel values and applies the result to texts, images and particle
 * systems. The setters each parse into a local colour and touch the target only when it is
 * non-null and the parse succeeded.
 */
#include "core/theme/ColorUtils.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/HexDigit.hpp"

#include <array>

namespace vorlix {

bool ColorUtils::TryParseHtmlString(std::string_view htmlString, Color& color) {
    if (htmlString.empty() || htmlString[0] != '#') return false;
    const std::string_view digits = htmlString.substr(1);
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool isShort = n <= 4;
    // Short forms have one digit per channel and long forms two, so 4 digits and 8 digits both
    // give four channels.
    const std::size_t channels = isShort ? n : n / 2;
    // Alpha starts at 255 and is overwritten only when a fourth channel is given.
    std::array<int, 4> values{0, 0, 0, 255};
    for (std::size_t i = 0; i < channels; ++i) {
        int value;
        if (isShort) {
            const int d = HexDigitValue(digits[i]);
            if (d < 0) return false;
            value = d * 17; // "#F80" is "#FF8800"
        } else {
            const int hi = HexDigitValue(digits[2 * i]);
            const int lo = HexDigitValue(digits[2 * i + 1]);
            if (hi < 0 || lo < 0) return false;
            // "80" gives 8 * 16 + 0 = 128, which becomes about 0.502 below.
            value = hi * 16 + lo;
        }
        values[i] = value;
    }
    // The only write to the caller's colour, reached once every digit has proved valid; a bad last
    // digit therefore changes nothing.
    color = Color{values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
    return true;
}

void ColorUtils::SetTextColor(Text* target, const std::string& hexString) {
    Color color;
    if (target && TryParseHtmlString(hexString, color)) target->SetColor(color);
}

void ColorUtils::SetImageColor(Image* target, const std::string& hexString) {
    Color color;
    if (target && TryParseHtmlString(hexString, color)) target->SetColor(color);
}

void ColorUtils::SetParticleSystemColor(ParticleSystem* target, const std::string& hexString) {
    Color color;
    if (target && TryParseHtmlString(hexString, color)) target->StartColor = color;
}

} // namespace vorlix
