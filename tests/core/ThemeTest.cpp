/*
 * Checks how the current location's theme reaches the screen. SubSceneUI::Init turns the three
 * colour strings of a LocationInfo into the colours of groups of graphics, and the backdrop tests
 * follow its picture paths into the background, sun and foreground images. Both fixtures create
 * bare components in the engine of EngineFixture and wire their public fields by hand, then call
 * Init and read the graphics back. The pictures are real PNG files in a temporary folder, which
 * has to be the resource root before a location is shown.
 */
#include "core/data/GameData.hpp"
#include "core/theme/BackgroundUI.hpp"
#include "core/theme/MainUI.hpp"
#include "core/theme/SubSceneUI.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/testing/ResourceRootOverride.hpp"
#include "engine/ui/Graphic.hpp"
#include "support/EngineFixture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// Dividing by 255 gives the channels a parsed "#RRGGBB" string is expected to yield: rgb(0x10,
// 0x20, 0x30) is 16/255, 32/255 and 48/255. Alpha is 1, so a colour string without alpha must come
// out opaque.
constexpr Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

LocationInfo location(std::string header, std::string control, std::string controlBG) {
    LocationInfo info;
    info.headerTextColor = std::move(header);
    info.controlColor = std::move(control);
    info.controlBGColor = std::move(controlBG);
    return info;
}

// The index current counts from zero into locations, and the default 0 picks the first. The user
// record is attached before the data is returned, because it is what carries the choice of
// location.
std::unique_ptr<GameData> gameData(std::vector<LocationInfo> locations, int current = 0) {
    GameJSON json;
    json.locations = std::move(locations);
    auto data = std::make_unique<GameData>(json);
    auto user = std::make_shared<UserData>();
    user->CurrentLocation = current;
    data->SetUserData(user);
    return data;
}

class SubSceneUITest : public test::EngineFixture {
protected:
    template <class T>
    T* make(const std::string& name) {
        return &CreateObject(name).AddComponent<T>();
    }
    // The base class is built before these initialisers run, so CreateObject already has an engine
    // to work on.
    SubSceneUI& ui = CreateObject("ScreenScene").AddComponent<SubSceneUI>();
    Text* heading = make<Text>("heading");
    Image* headingIcon = make<Image>("heading-icon");
    Text* label = make<Text>("label");
    Image* face = make<Image>("face");
    Image* back = make<Image>("back");
    Image* back2 = make<Image>("back2");
    // No colour string in these tests can produce this value: their alpha comes out as 1, and 0.5
    // is 127.5/255, which no two-digit hex channel can express. A graphic that still has it was
    // therefore not touched.
    const Color original{0.5f, 0.5f, 0.5f, 0.5f};

    // Call this before Init. A test that wants an empty group clears the list afterwards, so the
    // graphic keeps the starting colour but is no longer reachable through ui. Two backgrounds
    // show that a group is coloured beyond its first entry.
    void fillGroups() {
        ui.HeaderTexts = {heading};
        ui.HeaderImages = {headingIcon};
        ui.ControlTexts = {label};
        ui.Controls = {face};
        ui.ControlBackgrounds = {back, back2};
        // The vector type is spelled out because a bare braced list mixing Text* and Image* has no
        // single type to deduce.
        for (Graphic* g : std::vector<Graphic*>{heading, headingIcon, label, face, back, back2}) g->SetColor(original);
    }
};

TEST_F(SubSceneUITest, EachGroupTakesItsColourOfTheCurrentLocation) {
    fillGroups();
    // Location 0 is all black and location 1 is current, so code that ignored the user's choice
    // would paint black instead of the values expected below.
    auto data = gameData({location("#000000", "#000000", "#000000"), location("#102030", "#405060", "#708090")}, 1);
    ui.Init(*data);
    EXPECT_EQ(heading->GetColor(), rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(headingIcon->GetColor(), rgb(0x10, 0x20, 0x30)) << "heading images take the heading text colour";
    EXPECT_EQ(label->GetColor(), rgb(0x40, 0x50, 0x60));
    EXPECT_EQ(face->GetColor(), rgb(0x40, 0x50, 0x60));
    EXPECT_EQ(back->GetColor(), rgb(0x70, 0x80, 0x90));
    EXPECT_EQ(back2->GetColor(), rgb(0x70, 0x80, 0x90));
}

TEST_F(SubSceneUITest, UnparsableColourLeavesItsGroupsUnchangedWhileTheOthersRecolour) {
    fillGroups();
    // The control colour feeds two groups, the control texts and the controls, so one bad string
    // must leave both label and face alone while header and background still change.
    auto data = gameData({location("#102030", "not a colour", "#708090")});
    ui.Init(*data);
    EXPECT_EQ(label->GetColor(), original);
    EXPECT_EQ(face->GetColor(), original);
    EXPECT_EQ(heading->GetColor(), rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(back2->GetColor(), rgb(0x70, 0x80, 0x90));
}

TEST_F(SubSceneUITest, EmptyGroupsAreSkipped) {
    fillGroups();
    // Each cleared list shares its colour string with a list that stays filled. The label must
    // still take the control colour although Controls is empty.
    ui.HeaderTexts.clear();
    ui.Controls.clear();
    auto data = gameData({location("#102030", "#405060", "#708090")});
    ui.Init(*data);
    EXPECT_EQ(heading->GetColor(), original);
    EXPECT_EQ(face->GetColor(), original);
    EXPECT_EQ(label->GetColor(), rgb(0x40, 0x50, 0x60));
}

// Pictures written to a resources folder of the test's own.
class BackdropTest : public test::EngineFixture {
protected:
    BackdropTest() {
        // mkdtemp overwrites the trailing XXXXXX in place, so it needs the string's own writable
        // buffer.
        std::string pattern = (fs::temp_directory_path() / "vorlix-backdrop-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        // There is no sun-b, in step with place("b", false) below.
        for (const char* name : {"sky-a", "land-a", "sun-a", "sky-b", "land-b", "sky-c", "land-c", "sun-c"}) {
            writePng(folder / "loc" / (std::string(name) + ".png"));
        }
        // The folder's name is known only at this point, which is why the override sits in an
        // optional instead of being built with the other members.
        resourceRoot.emplace(folder);

        // MainUI is given no pointer to the BackgroundUI. Sharing this object is the only link the
        // fixture makes between them, so they must stay together.
        GameObject& main = CreateObject("Main");
        background = &main.AddComponent<BackgroundUI>();
        mainUI = &main.AddComponent<MainUI>();
        background->Background = &CreateObject("Background").AddComponent<Image>();
        background->Sun = &CreateObject("Sun").AddComponent<Image>();
        background->Foreground = &CreateObject("Foreground").AddComponent<Image>();

        data = gameData({place("a", true), place("b", false), place("c", true)});
    }
    ~BackdropTest() override {
        // The engine belongs to the base class and would otherwise outlive this class's members.
        // Ending it here means its objects are gone before the picture folder, the resource
        // override and the game data go.
        engine.reset();
        fs::remove_all(folder);
    }

    static void writePng(const fs::path& file) {
        // Does nothing when the folder is already there, so every picture can ask for it.
        fs::create_directories(file.parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
        IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
    }
    // The paths carry no ".png" although the files do: id "a" gives "loc/sky-a" for the file
    // loc/sky-a.png. An empty sun path stands for a location without one.
    static LocationInfo place(const std::string& id, bool hasSun) {
        LocationInfo info;
        info.background = "loc/sky-" + id;
        info.foreground = "loc/land-" + id;
        info.sun = hasSun ? "loc/sun-" + id : "";
        return info;
    }
    // Gives readable text for an empty layer, so a failed comparison prints "(none)" instead of
    // following a null sprite.
    static std::string path(const Image* image) { return image->GetSprite() ? image->GetSprite()->Path() : "(none)"; }
    void show(int current) {
        // The location has to change first, since Init takes the theme from the data as it stands
        // at the call.
        data->SetCurrentLocation(current);
        mainUI->Init(*data);
    }

    fs::path folder;
    std::optional<ResourceRootOverride> resourceRoot;
    BackgroundUI* background = nullptr;
    MainUI* mainUI = nullptr;
    std::unique_ptr<GameData> data;
};

TEST_F(BackdropTest, SunLayerIsHiddenForALocationWithoutSunAndShownAgainWithTheNewPicture) {
    show(0);
    EXPECT_EQ(path(background->Background), "loc/sky-a");
    EXPECT_EQ(path(background->Foreground), "loc/land-a");
    EXPECT_EQ(path(background->Sun), "loc/sun-a");
    EXPECT_TRUE(background->Sun->gameObject().ActiveSelf());

    show(1);
    EXPECT_EQ(path(background->Background), "loc/sky-b");
    EXPECT_FALSE(background->Sun->gameObject().ActiveSelf());
    EXPECT_EQ(path(background->Sun), "loc/sun-a") << "a hidden sun keeps its picture";

    show(2);
    EXPECT_TRUE(background->Sun->gameObject().ActiveSelf());
    EXPECT_EQ(path(background->Sun), "loc/sun-c");

    // Hiding the sun again after it was shown proves that the switch works in both directions and
    // not just the first time.
    show(1);
    EXPECT_FALSE(background->Sun->gameObject().ActiveSelf());
}

TEST_F(BackdropTest, PathThatNamesNoPictureLeavesTheLayerEmptyButActive) {
    // Fills the layers first. Without this, a null sprite below could simply be the state the
    // images started in.
    show(0);
    // No file exists for id "x", yet its sun path "loc/sun-x" is not empty. The sun must stay
    // active, which shows that visibility follows the path and not whether a picture was found.
    LocationInfo missing = place("x", true);
    background->Init(missing);
    EXPECT_EQ(background->Background->GetSprite(), nullptr);
    EXPECT_EQ(background->Sun->GetSprite(), nullptr);
    EXPECT_TRUE(background->Sun->gameObject().ActiveSelf());
}

} // namespace
} // namespace vorlix
