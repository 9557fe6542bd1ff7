/*
 * Checks how HTML colour strings become colours and how these reach texts, images and particle
 * systems. The first test calls `TryParseHtmlString` directly; the fixture tests go through the
 * setters of ColorUtils and UIColorManager, which take a target pointer and a string. They share
 * one rule: a string that does not parse leaves the target untouched.
 */
#include "core/theme/ColorUtils.hpp"
#include "core/theme/UIColorManager.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorlix {
namespace {

constexpr Color rgba(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

TEST(ColorUtils, ParsesLongAndShortHtmlFormsAndRefusesAnythingElse) {
    // Accepted are `#` and 3, 4, 6 or 8 hex digits in either case. A short digit is doubled:
    // `#F80` is FF, 88, 00, or 255, 136, 0. Names, signs and spaces at either end are refused.
    const struct {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"#FF8000", rgba(255, 128, 0)},
        {"#ff8000", rgba(255, 128, 0)},
        {"#1F3D2B80", rgba(0x1F, 0x3D, 0x2B, 0x80)},
        {"#000000", Color::Black()},
        {"#F80", rgba(255, 136, 0)},
        {"#F808", rgba(255, 136, 0, 136)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"FF8000", std::nullopt},
        {"#FF80", rgba(255, 255, 136, 0)}, // four digits: the short form with alpha
        {"#FF800", std::nullopt},
        {"#FF80000", std::nullopt},
        {"#FF8000000", std::nullopt},
        {"#GG8000", std::nullopt},
        {"#FF8000 ", std::nullopt},
        {" #FF8000", std::nullopt},
        {"#-F8000", std::nullopt},
        {"red", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Matches none of the parsed colours, so a failed parse that still wrote to `color` would
        // show.
        const Color before{0.25f, 0.5f, 0.75f, 0.5f};
        Color color = before;
        EXPECT_EQ(ColorUtils::TryParseHtmlString(c.text, color), c.expected.has_value());
        EXPECT_EQ(color, c.expected.value_or(before));
    }
}

class ColorTargetTest : public test::EngineFixture {
protected:
    GameObject& object = CreateObject("ui");
    Text& text = object.AddComponent<Text>();
    Image& image = object.AddComponent<Image>();
};

TEST_F(ColorTargetTest, AlphaDigitsBelowFFMakeTranslucentAndSixDigitsMakeOpaqueAgain) {
    ColorUtils::SetImageColor(&image, "#10203040");
    EXPECT_EQ(image.GetColor(), rgba(0x10, 0x20, 0x30, 0x40));
    // No alpha digits means alpha 255, not the 0x40 left by the call before.
    ColorUtils::SetImageColor(&image, "#102030");
    EXPECT_EQ(image.GetColor(), rgba(0x10, 0x20, 0x30));
    ColorUtils::SetTextColor(&text, "#AABBCC80");
    EXPECT_FLOAT_EQ(text.GetColor().a, 128 / 255.0f);
    UIColorManager::SetTextColor(&text, "#AABBCC");
    EXPECT_EQ(text.GetColor(), rgba(0xAA, 0xBB, 0xCC));
}

TEST_F(ColorTargetTest, UnparsableTextLeavesTheTargetAsItWas) {
    const Color before{0.1f, 0.2f, 0.3f, 0.4f};
    text.SetColor(before);
    image.SetColor(before);
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.StartColor = before;
    // `#12345G` goes wrong only at the last digit, so it shows that the digits read before it do
    // not reach the target.
    for (const char* bad : {"", "#12", "blue", "#12345G"}) {
        ColorUtils::SetTextColor(&text, bad);
        UIColorManager::SetImageColor(&image, bad);
        ColorUtils::SetParticleSystemColor(&particles, bad);
    }
    EXPECT_EQ(text.GetColor(), before);
    EXPECT_EQ(image.GetColor(), before);
    EXPECT_EQ(particles.StartColor, before);
    // A valid string last, to show that the particle setter does write and the check above did not
    // pass for want of any effect.
    ColorUtils::SetParticleSystemColor(&particles, "#00FF00");
    EXPECT_EQ(particles.StartColor, rgba(0, 255, 0));
}

TEST_F(ColorTargetTest, GroupsAreColouredInFullAndAMissingGroupIsSkipped) {
    Text& second = CreateObject("second").AddComponent<Text>();
    const std::vector<Text*> texts{&text, &second};
    UIColorManager::SetTextsColor(&texts, "#336699");
    EXPECT_EQ(text.GetColor(), rgba(0x33, 0x66, 0x99));
    EXPECT_EQ(second.GetColor(), rgba(0x33, 0x66, 0x99));
    const std::vector<Image*> images{&image};
    UIColorManager::SetImagesColor(&images, "#11223344");
    EXPECT_EQ(image.GetColor(), rgba(0x11, 0x22, 0x33, 0x44));
    // Black differs from the colour set above, so a write would show in the check below.
    UIColorManager::SetTextsColor(nullptr, "#000000");
    UIColorManager::SetImagesColor(nullptr, "#000000");
    EXPECT_EQ(text.GetColor(), rgba(0x33, 0x66, 0x99));
}

} // namespace
} // namespace vorlix
