/*
 * Checks that registered elements switch between a portrait and a landscape placement as the
 * screen's size changes. The portrait placement is the one an element has when it is added, and
 * the landscape one is passed along with it. A size change is followed by a step before the result
 * is read.
 */
#include "screens/common/OrientationLayout.hpp"
#include "engine/scene/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace vorlix::test {
namespace {

class OrientationLayoutTest : public EngineFixture {
protected:
    // The base fixture is constructed first, so its engine exists when this reference is bound.
    Screen& screen = engine->GetScreen();
};

// A screen that turns takes the other placement within the frame, and turning back restores
// the one the setup gave; elements added while in landscape start there.
TEST_F(OrientationLayoutTest, ElementsTakeTheirLandscapePlacementWhileTheScreenIsWiderThanTall) {
    screen.SetSize(540, 960);
    GameObject& canvas = CreateObject("Canvas");
    auto& layout = canvas.AddComponent<OrientationLayout>();
    auto& card = canvas.CreateChild("Card").AddComponent<RectTransform>();
    card.Place({0.5f, 0.5f}, {0, 300}, {400, 200});
    const auto wide = OrientationLayout::Placement::At({0.2f, 0.5f}, {10, -20}, {300, 150});
    // The card must be placed before this call, since its present placement is what turning back
    // restores.
    layout.Add(card, wide);
    Step(1);
    EXPECT_EQ(card.AnchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(card.AnchoredPosition, Vector2(0, 300));

    screen.SetSize(1280, 720);
    Step(1);
    EXPECT_EQ(card.AnchorMin, Vector2(0.2f, 0.5f));
    EXPECT_EQ(card.AnchorMax, Vector2(0.2f, 0.5f));
    EXPECT_EQ(card.AnchoredPosition, Vector2(10, -20));
    EXPECT_EQ(card.SizeDelta, Vector2(300, 150));

    auto& late = canvas.CreateChild("Late").AddComponent<RectTransform>();
    late.Place({0.5f, 0}, {0, 100}, {50, 50});
    layout.Add(late, OrientationLayout::Placement::At({1, 0}, {-80, 80}, {60, 60}));
    // No step comes between adding and checking: in landscape, Add itself applies the placement.
    EXPECT_EQ(late.AnchoredPosition, Vector2(-80, 80));

    screen.SetSize(540, 960);
    Step(1);
    EXPECT_EQ(card.AnchoredPosition, Vector2(0, 300));
    EXPECT_EQ(card.SizeDelta, Vector2(400, 200));
    // This element never appeared in portrait, so its first placement must have been remembered
    // before Add replaced it.
    EXPECT_EQ(late.AnchorMin, Vector2(0.5f, 0));
    EXPECT_EQ(late.AnchoredPosition, Vector2(0, 100));
}

} // namespace
} // namespace vorlix::test
