/*
 * Checks a two-picture toggle on a bare button object, without a scene or stored setting. Clicked
 * flips the state and SetIsOn imposes one; both then show one picture and hide the other.
 */
#include "screens/common/ToggleButton.hpp"
#include "support/EngineFixture.hpp"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

class ToggleButtonTest : public test::EngineFixture {
protected:
    ToggleButtonTest() {
        GameObject& button = CreateObject("Button");
        on = &button.CreateChild("On");
        off = &button.CreateChild("Off");
        toggle = &button.AddComponent<ToggleButton>();
        toggle->OnImage = on;
        toggle->OffImage = off;
    }
    GameObject* on = nullptr;
    GameObject* off = nullptr;
    ToggleButton* toggle = nullptr;
};

// Both pictures start active, and attaching the component alone must not change that.
TEST_F(ToggleButtonTest, UntouchedItLeavesBothPicturesAsTheSetupHasThem) {
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

TEST_F(ToggleButtonTest, FirstClickShowsTheOffPictureSinceItStartsOn) {
    toggle->Clicked();
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    toggle->Clicked();
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
}

TEST_F(ToggleButtonTest, SetIsOnShowsThatStateWhateverItWas) {
    // Makes the picture disagree with the state, which is already on. SetIsOn must therefore write
    // the pictures even when the state does not change.
    on->SetActive(false);
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    toggle->SetIsOn(false);
    // The repeat shows that the call sets a state and does not flip it.
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    EXPECT_FALSE(toggle->IsOn());
}

} // namespace
} // namespace vorlix
