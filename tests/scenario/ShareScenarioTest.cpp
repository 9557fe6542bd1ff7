// The results' Share control as a player presses it on the desktop: the card lands in the
// pictures folder the user-dirs file names, under a home of the test's own, and a link planted
// where it would go is refused with nothing written through it.

#include "support/GameProcess.hpp"
#include "support/ScopedEnv.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

// Two blocks land and the third misses; the card is made, and the frame drawn (a headless run
// draws pixels only when it takes a picture).
const char* const SHARE = R"(wait 4
click StartButton
wait 0.5
tap
wait 1.5
tap
wait 1.5
tap
tap
wait 2
click ShareButton
wait 0.2
screenshot {OUT}/results.png
quit
)";

struct ShareRun {
    ProcessRun game;
    fs::path home;
};

ShareRun share(const TempFolder& folder, bool plantLink) {
    ShareRun run;
    run.home = folder.Path() / "home";
    const fs::path config = folder.Path() / "config";
    fs::create_directories(run.home);
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    if (plantLink) {
        fs::create_directories(run.home / "Bilder");
        fs::create_directories(folder.Path() / "victim");
        fs::create_directory_symlink(folder.Path() / "victim", run.home / "Bilder" / "Vorlix");
    }
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    const ProcessRun set = RunProcess({std::string(VORLIX_BUILD_DIR) + "/vorlix-save", "set",
                                       (data / "user-data").string(), "IsBasicInstructionsSeen=true",
                                       "IsPowerUpInstructionsSeen=true", "IsRateCTASeen=true", "IsMapPromptSeen=true",
                                       "IsShopPromptSeen=true", "TotalCount=150", "HighScore=35"},
                                      folder.Path() / "save.txt");
    EXPECT_EQ(set.exitCode, 0) << set.log;
    std::string script = SHARE;
    script.replace(script.find("{OUT}"), 5, folder.Path().string());
    std::ofstream(folder.Path() / "script.txt") << script;
    const ScopedEnv home("HOME", run.home.string());
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.string());
    run.game = RunGame(data, {"--today", "2027-01-04", "--script", (folder.Path() / "script.txt").string()},
                       folder.Path() / "log.txt");
    return run;
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        found.push_back(it->path());
    }
    return found;
}

TEST(ShareScenario, TheCardLandsInThePicturesFolderOfTheUserDirsFile) {
    const TempFolder folder("vorlix-share-scenario");
    const ShareRun run = share(folder, false);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.log;
    const std::vector<fs::path> cards = filesIn(run.home / "Bilder" / "Vorlix");
    ASSERT_EQ(cards.size(), 1u) << run.game.log;
    const fs::path& card = cards.front();
    EXPECT_TRUE(card.filename().string().starts_with("vorlix-20270104-")) << card;
    EXPECT_EQ(card.extension(), ".png");
    EXPECT_TRUE(run.game.Logged("ShareControl: card saved to " + card.string())) << run.game.log;
    SDL_Surface* picture = IMG_Load(card.c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1080);
    EXPECT_EQ(picture->h, 1350);
    SDL_FreeSurface(picture);
    // Not a word of a challenge where there is none.
    EXPECT_FALSE(fs::exists(fs::path(card).replace_extension(".vorlix-replay")));
}

TEST(ShareScenario, ALinkPlantedAsTheCardsFolderIsRefusedAndNothingWrittenThroughIt) {
    const TempFolder folder("vorlix-share-scenario");
    const ShareRun run = share(folder, true);
    ASSERT_EQ(run.game.exitCode, 0) << run.game.log;
    EXPECT_TRUE(run.game.Logged("ShareControl: card not saved: refused")) << run.game.log;
    EXPECT_TRUE(filesIn(folder.Path() / "victim").empty());
}

} // namespace
} // namespace vorlix::test
