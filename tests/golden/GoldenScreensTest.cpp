// Every screen and state of the game, drawn by the real program offscreen from fixed scripts,
// against reviewed pictures in tests/golden/images. A picture may differ from its golden by a
// few levels per channel and no more. After a deliberate change, `make golden` writes the new
// pictures into the tree; look at every one of them before committing it.

#include "support/GameProcess.hpp"
#include "support/ScopedEnv.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The largest difference of one channel of one pixel that still counts as the same picture.
constexpr int TOLERANCE = 3;

// One flat folder holds the pictures of all runs, so a shot's name must be unique across runs, not
// just within its own.
const fs::path GOLDEN = fs::path(VORLIX_SOURCE_DIR) / "tests" / "golden" / "images";

// Turns the test from comparing to writing. Exactly "1" does it; an unset variable, "0" or "true"
// leaves the comparison on.
bool updating() {
    const char* value = std::getenv("VORLIX_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

// A player who has seen every one-time prompt.
const std::string VETERAN = "IsBasicInstructionsSeen=true IsPowerUpInstructionsSeen=true IsRateCTASeen=true "
                            "IsMapPromptSeen=true IsShopPromptSeen=true";

// From the title into a level; two blocks land, the third misses at once.
const char* const TO_THE_END = R"(wait 4
click StartButton
wait 0.5
tap
wait 1.5
tap
wait 1.5
tap
tap
)";

// One start of the game with its record, its arguments and its script. A run may take several
// pictures, which saves starting the game again for each state.
struct Screens {
    // Also the last part of the test's name, so it must be unique and made of letters and digits,
    // as GoogleTest demands of parameter names.
    const char* name;
    const char* window;
    // Split at spaces before it is handed on, so a value cannot hold a space. When it is empty the
    // save tool is not run and the game starts without a record.
    std::string save; ///< Name=Value assignments of the player's record
    // Added after --window and --script.
    std::vector<std::string> args;
    std::string script; ///< {OUT} stands for the folder the pictures go to
    // File names without ".png", the same in the run's folder and among the goldens. A screenshot
    // that the script takes but this list leaves out is not compared.
    std::vector<std::string> shots;
    /// A shot the game wrote into the pictures folder (the share card) rather than a screenshot.
    std::string card{};
};

// What a failure says the parameter was: its name, not its bytes.
void PrintTo(const Screens& screens, std::ostream* out) { *out << screens.name; }

// The records are chosen to reach a state with few blocks. TO_THE_END lands two: Unlock starts at
// a TotalCount of 99 and ends at 101, and NewBest starts from a HighScore of 1, which 2 beats. The
// other runs that use that script hold 35, so no new best gets into their pictures.
std::vector<Screens> runs() {
    return {
        {"Menus",
         "540x960",
         VETERAN + " TotalCount=60 HighScore=35 GemCount=70 SlowSpeedCount=2 IncreaseSizeCount=0 PrecisionCount=5",
         {"--ads", "fill"},
         R"(wait 7.5
screenshot {OUT}/title.png
click MapButton
wait 0.5
click Location1Button
wait 0.5
screenshot {OUT}/map-locked.png
click CloseButton
wait 0.5
click ShopButton
wait 0.5
screenshot {OUT}/shop.png
click SlowSpeed3Button
wait 0.3
screenshot {OUT}/shop-bought.png
click CloseButton
wait 0.5
click SettingsButton
wait 0.5
screenshot {OUT}/settings.png
click InfoButton
wait 0.5
screenshot {OUT}/info.png
quit
)",
         {"title", "map-locked", "shop", "shop-bought", "settings", "info"}},
        {"FirstTitle", "540x960", "", {}, "wait 7\nscreenshot {OUT}/title-first.png\nquit\n", {"title-first"}},
        {"Level",
         "540x960",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=35",
         {"--ads", "fill"},
         R"(wait 4
click StartButton
wait 0.5
screenshot {OUT}/level-ready.png
tap
wait 1.5
tap
wait 0.15
screenshot {OUT}/level-stop.png
wait 0.85
screenshot {OUT}/level-slide.png
key Escape
wait 0.3
screenshot {OUT}/level-pause.png
key Escape
wait 0.5
tap
tap
wait 1.5
screenshot {OUT}/level-offer.png
click ContinueLevelWithAdButton
wait 7
click CloseAdButton
wait 0.3
screenshot {OUT}/level-countdown.png
quit
)",
         {"level-ready", "level-stop", "level-slide", "level-pause", "level-offer", "level-countdown"}},
        {"NewBest",
         "540x960",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=1",
         {"--platform", "ios"},
         std::string(TO_THE_END) + "wait 1.5\nscreenshot {OUT}/level-new-best.png\nquit\n",
         {"level-new-best"}},
        {"Unlock",
         "540x960",
         VETERAN + " TotalCount=99 HighScore=35",
         {},
         std::string(TO_THE_END) + "wait 1.5\nscreenshot {OUT}/level-unlock.png\nquit\n",
         {"level-unlock"}},
        {"Loading",
         "540x960",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=35",
         {"--ads", "silent"},
         std::string(TO_THE_END) +
             "wait 1.5\nclick ContinueLevelWithAdButton\nwait 1\nscreenshot {OUT}/level-loading.png\nquit\n",
         {"level-loading"}},
        {"Tall",
         "540x960",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=35",
         {"--autoplay", "3"},
         "wait 40\nscreenshot {OUT}/level-tall.png\nquit\n",
         {"level-tall"}},
        {"ShareCard",
         "540x960",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=35",
         {"--today", "2027-01-04"},
         std::string(TO_THE_END) + "wait 1.5\nclick ShareButton\nwait 0.2\nscreenshot {OUT}/results.png\nquit\n",
         {"share-card"},
         "share-card"},
        {"Ice",
         "540x960",
         VETERAN + " TotalCount=5000 UnlockedLocation=6 CurrentLocation=4 HighScore=35",
         {"--autoplay", "15"},
         "wait 14\nscreenshot {OUT}/level-ice.png\nquit\n",
         {"level-ice"}},
        {"Glass",
         "540x960",
         VETERAN + " TotalCount=5000 UnlockedLocation=6 CurrentLocation=6 HighScore=35",
         {"--autoplay", "15"},
         "wait 14\nscreenshot {OUT}/level-glass.png\nquit\n",
         {"level-glass"}},
        {"Landscape",
         "1280x720",
         VETERAN + " TotalCount=150 UnlockedLocation=1 HighScore=35",
         {"--ads", "fill"},
         R"(wait 7.5
screenshot {OUT}/landscape-title.png
click StartButton
wait 0.5
tap
wait 1.5
tap
wait 1
screenshot {OUT}/landscape-level.png
wait 0.5
tap
tap
wait 1.5
screenshot {OUT}/landscape-offer.png
quit
)",
         {"landscape-title", "landscape-level", "landscape-offer"}},
    };
}

// Pixels as four bytes each, red, green, blue and alpha, row after row with no padding. A 540x960
// picture therefore holds 540 * 960 * 4 = 2073600 bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Reads a picture into the one layout that the comparison uses. On failure it returns false before
// touching the output, and the caller takes the reason from IMG_GetError.
bool load(const fs::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    // A PNG may be stored with a palette or without alpha. Converting gives made and golden
    // pictures the same byte order whatever their files hold.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a surface of its own, so the first one goes here, ahead of the check,
    // and the early return below leaks nothing.
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    // SDL may pad a row, so pitch can be larger than width * 4. Copying row by row drops the
    // padding; one copy of the whole block would shift the rows after the first.
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + out.width * 4, out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.width * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

class GoldenScreens : public ::testing::TestWithParam<Screens> {};

// Writes the record with the save tool, fills in and runs the script, then compares the listed
// pictures one by one. All that the run makes goes into a temporary folder, so runs do not see
// each other's files.
TEST_P(GoldenScreens, LookAsReviewed) {
    const Screens& run = GetParam();
    vorlix::test::TempFolder folder("vorlix-golden");
    const fs::path data = folder.Path() / "data";
    fs::create_directories(data);
    if (!run.save.empty()) {
        std::vector<std::string> set{std::string(VORLIX_BUILD_DIR) + "/vorlix-save", "set",
                                     (data / "user-data").string()};
        // Cuts the record at its spaces. For "A=1 B=2" the first piece ends at 3 and the next
        // starts at 4; there find returns npos, which min turns into the length 7, and the loop
        // ends at 8. The test of end > at drops the empty pieces that double spaces would give.
        for (size_t at = 0; at < run.save.size();) {
            const size_t end = std::min(run.save.find(' ', at), run.save.size());
            if (end > at) set.push_back(run.save.substr(at, end - at));
            at = end + 1;
        }
        const auto saved = vorlix::test::RunProcess(set, folder.Path() / "save.txt");
        ASSERT_EQ(saved.exitCode, 0) << saved.log;
    }
    std::string script = run.script;
    // Replaces the five characters of the mark wherever it stands. The search starts from the
    // front each time, so the folder's path must not contain the mark itself, or the loop would
    // not end.
    for (auto at = script.find("{OUT}"); at != std::string::npos; at = script.find("{OUT}")) {
        script.replace(at, 5, folder.Path().string());
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game opens the script.
    std::ofstream(folder.Path() / "script.txt") << script;
    std::vector<std::string> args{"--window", run.window, "--script", (folder.Path() / "script.txt").string()};
    args.insert(args.end(), run.args.begin(), run.args.end());
    // A home of the run's own: what the game gives the player stays in the test's folder.
    const fs::path home = folder.Path() / "home";
    fs::create_directories(home);
    const vorlix::test::ScopedEnv homeEnv("HOME", home.string());
    // Set as well as HOME, because an XDG_CONFIG_HOME from the developer's own session would take
    // precedence over the .config folder under HOME.
    const vorlix::test::ScopedEnv configEnv("XDG_CONFIG_HOME", (home / ".config").string());
    const auto game = vorlix::test::RunGame(data, args, folder.Path() / "log.txt");
    ASSERT_EQ(game.exitCode, 0) << game.log;
    if (!run.card.empty()) {
        std::error_code error;
        // The game names the card itself, so the picture is found by its extension and copied
        // under the shot's name. With the error code a missing folder gives an empty loop, not an
        // exception, and the assertion below then fails with the game's log. The copy does not
        // overwrite, so a second .png there would throw.
        for (const auto& entry : fs::directory_iterator(home / "Pictures" / "Vorlix", error)) {
            if (entry.path().extension() == ".png") fs::copy_file(entry.path(), folder.Path() / (run.card + ".png"));
        }
        ASSERT_TRUE(fs::exists(folder.Path() / (run.card + ".png"))) << game.log;
    }

    for (const std::string& shot : run.shots) {
        SCOPED_TRACE(shot);
        const fs::path made = folder.Path() / (shot + ".png");
        const fs::path golden = GOLDEN / (shot + ".png");
        // When updating, nothing is compared: the new picture replaces the golden and the loop
        // goes on to the next shot.
        if (updating()) {
            fs::create_directories(GOLDEN);
            fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
            std::printf("golden: wrote %s; look at it before committing it\n", golden.c_str());
            continue;
        }
        Picture a, b;
        // A picture that cannot be read or has another size ends the whole test here, while a
        // difference in pixels is reported below and the remaining shots are still compared.
        ASSERT_TRUE(load(made, a)) << made << ": " << IMG_GetError();
        ASSERT_TRUE(load(golden, b)) << golden << " is missing: `make golden` writes it (then look at it)";
        // Equal sizes make both byte vectors equally long, which the loop over a single index
        // relies on.
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        int worst = 0;
        size_t over = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            // Alpha counts like the colours. With a tolerance of 3, the values 200 and 203 still
            // match, while 200 and 204 give 4 and add one to the count.
            const int d = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
            worst = std::max(worst, d);
            over += d > TOLERANCE;
        }
        if (worst > TOLERANCE) {
            // Kept for a look: the build folder's golden-differences/<shot>.png.
            const fs::path kept = fs::path(VORLIX_BUILD_DIR) / "golden-differences";
            fs::create_directories(kept);
            fs::copy_file(made, kept / (shot + ".png"), fs::copy_options::overwrite_existing);
        }
        EXPECT_LE(worst, TOLERANCE) << over << " channel values differ by more than " << TOLERANCE
                                    << "; the new picture is in golden-differences/ of the build folder";
    }
}

// The run's name ends the test's name, as in EveryScreen/GoldenScreens.LookAsReviewed/Menus, so a
// filter can pick a single run.
INSTANTIATE_TEST_SUITE_P(EveryScreen, GoldenScreens, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<Screens>& param) { return std::string(param.param.name); });

} // namespace
