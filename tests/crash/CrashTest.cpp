// The real game killed (SIGKILL) at chosen points inside its saves, by a preloaded shim that
// counts the saves' system calls. After each kill both files must read and hold the last or
// the previous record, the next start must read them without complaint, and what the killed
// save left must be gone. Mixed in, runs sent SIGTERM, SIGINT or SIGHUP at such a point: the
// game must finish that save, leave no temporary file and exit with 128 + the signal.
// VORLIX_CRASH_KILLS sets how many kills (make crash-test N=1000); the tests run a short version.

#include "core/data/DataIOController.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/SettingsStore.hpp"
#include "support/GameProcess.hpp"
#include "support/ResultAssertions.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Bytes = std::optional<std::string>; // nullopt: no file

const char* const USER_DATA = "user-data";
const char* const SETTINGS = "settings.json";
// Another program's entry in the settings, which every save must carry over.
const char* const FOREIGN_KEY = "otherProgram";

// The shop's gems offer taken (the settings and the user data are saved), then the title.
const char* const GEMS_SCRIPT = R"(wait 4
click ShopButton
wait 0.5
click AdButton
wait 1.5
wait 5
click CloseAdButton
wait 1.5
quit
)";

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes fromHex(const std::string& hex) {
    if (hex == "-") return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// What the shim wrote down: how far the run got and what each file should hold.
struct Report {
    bool valid = false;
    long points = 0;
    bool killed = false;
    std::string point, saving, temporary;
    bool renamed = false;
    Bytes previous, written;
    std::map<std::string, Bytes> lastSaved; // files saved in this run: their last complete record
    std::string signalled, signalledSaving; // where the signal came, and inside which save

    static Report Read(const fs::path& path) {
        Report report;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            std::string rest;
            std::getline(words >> std::ws, rest);
            if (key == "points") report.points = std::stol(rest), report.valid = true;
            else if (key == "killed") report.killed = rest == "1";
            else if (key == "point") report.point = rest;
            else if (key == "saving") report.saving = rest;
            else if (key == "renamed") report.renamed = rest == "1";
            else if (key == "previous") report.previous = fromHex(rest);
            else if (key == "new") report.written = fromHex(rest);
            else if (key == "temporary") report.temporary = rest;
            else if (key == "signalled") report.signalled = rest;
            else if (key == "signalled-saving") report.signalledSaving = rest;
            else if (key == "file") {
                std::istringstream parts(rest);
                std::string name, saved, hex;
                parts >> name >> saved >> hex;
                if (saved == "1") report.lastSaved[name] = fromHex(hex.empty() ? std::string() : hex);
            }
        }
        return report;
    }
};

struct Figures {
    int runs = 0, kills = 0, killsInsideASave = 0, filesReadBack = 0, recordsLost = 0;
    int temporariesLeft = 0, temporariesCleared = 0, settingsSavesHit = 0;
    int signals = 0, signalsInsideASave = 0;
    std::map<std::string, int> byPoint;
};

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(VORLIX_CRASH_SHIM).empty()) GTEST_SKIP() << "no shim in a sanitizer build";
        // The games started here get the stop signals at their defaults, whatever this was given.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
        data = folder.Path() / "data";
        fs::create_directories(data);
    }

    // One run of the game, killed at `killAt` (0: not killed); the shim's report of it.
    Report Run(bool gemsRun, long killAt, test::ProcessRun& run, int signal = 0) {
        const fs::path report = folder.Path() / "report.txt";
        fs::remove(report);
        ::setenv("LD_PRELOAD", VORLIX_CRASH_SHIM, 1);
        ::setenv("VORLIX_CRASH_DIR", data.c_str(), 1);
        ::setenv("VORLIX_CRASH_AT", std::to_string(killAt).c_str(), 1);
        ::setenv("VORLIX_CRASH_REPORT", report.c_str(), 1);
        if (signal != 0) ::setenv("VORLIX_CRASH_SIGNAL", std::to_string(signal).c_str(), 1);
        std::vector<std::string> args;
        if (gemsRun) {
            std::ofstream(folder.Path() / "gems.txt") << GEMS_SCRIPT;
            args = {"--script", (folder.Path() / "gems.txt").string(), "--ads", "fill"};
        } else {
            args = {"--autoplay-until", "2", "--frames", "2400"};
        }
        run = test::RunGame(data, args, folder.Path() / "log.txt");
        for (const char* name :
             {"LD_PRELOAD", "VORLIX_CRASH_DIR", "VORLIX_CRASH_AT", "VORLIX_CRASH_REPORT", "VORLIX_CRASH_SIGNAL"})
            ::unsetenv(name);
        return Report::Read(report);
    }

    // The gems offer is on again and another program's entry is in the settings, as a user
    // who edits them by hand would leave them.
    void PrepareSettings() {
        SettingsStore::Contents contents;
        if (const Bytes text = readFile(data / SETTINGS)) {
            if (auto parsed = SettingsStore::Parse(*text)) contents = *parsed;
        }
        contents.Strings.erase("timeLastGemsRewarded");
        contents.Others[FOREIGN_KEY] = R"({"volume":0.75})";
        ASSERT_TRUE(test::Succeeded(AtomicFile::Write(data / SETTINGS, SettingsStore::Format(contents))));
    }

    // Checks one file against what it must hold; false counts as a lost record.
    bool Verify(const std::string& name, const Bytes& expected, Figures& figures, std::string& why) {
        const Bytes actual = readFile(data / name);
        if (actual != expected) {
            why = name + " holds " + (actual ? std::to_string(actual->size()) + " bytes" : "nothing") + ", not " +
                  (expected ? "the expected " + std::to_string(expected->size()) + " bytes" : "nothing");
            return false;
        }
        if (!actual) return true;
        ++figures.filesReadBack;
        if (name == USER_DATA) {
            auto decoded = DataIOController::Decode(
                std::span(reinterpret_cast<const std::uint8_t*>(actual->data()), actual->size()));
            if (!decoded) {
                why = "user-data does not read: " + decoded.Error();
                return false;
            }
        } else {
            auto parsed = SettingsStore::Parse(*actual);
            if (!parsed || !parsed->Others.contains(FOREIGN_KEY)) {
                why = "settings.json does not read or lost another program's entry: " + (parsed ? "" : parsed.Error());
                return false;
            }
        }
        return true;
    }

    test::TempFolder folder{"vorlix-crash"};
    fs::path data;
};

int killsWanted() {
    const char* wanted = std::getenv("VORLIX_CRASH_KILLS");
    return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 0;
}

TEST_F(CrashTest, EveryKillInsideASaveLeavesTheLastOrThePreviousRecordOfBothFiles) {
    // How many points each kind of run passes, counted once from a fresh folder.
    test::ProcessRun run;
    PrepareSettings();
    // A player past the one-time panels of the title, which would cover the shop's button.
    UserData seen;
    seen.IsBasicInstructionsSeen = seen.IsPowerUpInstructionsSeen = seen.IsRateCTASeen = true;
    ASSERT_TRUE(DataIOController().Save((data / USER_DATA).string(), seen));
    const Report gemsCount = Run(true, 0, run);
    ASSERT_TRUE(gemsCount.valid) << "the shim wrote no report; was it preloaded?\n" << run.log;
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_TRUE(gemsCount.lastSaved.contains(SETTINGS)) << "the scripted run saves the settings\n" << run.log;
    const Report playCount = Run(false, 0, run);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_GT(playCount.points, gemsCount.points);

    // The short version kills at every point of one scripted run, then at a few points of
    // play; the long one alternates the two at random points until it has killed N times (a
    // run whose saves end before its point is not a kill: the files it left are checked all
    // the same).
    // Every fifth run of the long one, and three of the short one, is sent a signal instead.
    struct Step {
        bool gems;
        long at;
        int signal; // 0: SIGKILL
    };
    const int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};
    std::vector<Step> shortPlan;
    std::mt19937 random(14);
    for (long at = 1; at <= gemsCount.points; ++at) shortPlan.push_back({true, at, 0});
    for (int i = 0; i < 8; ++i)
        shortPlan.push_back({false, std::uniform_int_distribution<long>(1, playCount.points)(random), 0});
    for (const int signal : stopSignals)
        shortPlan.push_back({true, std::uniform_int_distribution<long>(1, gemsCount.points)(random), signal});
    const int wanted = killsWanted();
    Figures figures;
    auto next = [&]() -> std::optional<Step> {
        if (wanted == 0) {
            if (static_cast<std::size_t>(figures.runs) == shortPlan.size()) return std::nullopt;
            return shortPlan[static_cast<std::size_t>(figures.runs)];
        }
        if (figures.kills == wanted || figures.runs == 3 * wanted) return std::nullopt;
        const bool gems = figures.runs % 2 == 0;
        const int signal = figures.runs % 5 == 4 ? stopSignals[(figures.runs / 5) % 3] : 0;
        return Step{gems, std::uniform_int_distribution<long>(1, gems ? gemsCount.points : playCount.points)(random),
                    signal};
    };

    std::map<std::string, Bytes> before{{USER_DATA, readFile(data / USER_DATA)}, {SETTINGS, readFile(data / SETTINGS)}};
    std::set<std::string> leftByLastKill;
    while (const auto step = next()) {
        const auto [gems, at, signal] = *step;
        if (gems) PrepareSettings();
        before[SETTINGS] = readFile(data / SETTINGS);
        const Report report = Run(gems, at, run, signal);
        ++figures.runs;
        ASSERT_TRUE(report.valid) << run.log;
        // The start of this run cleared what the previous kill left.
        for (const std::string& temporary : leftByLastKill) {
            if (temporary == report.temporary && report.killed) continue;
            if (fs::exists(data / temporary)) {
                ++figures.temporariesLeft;
                ADD_FAILURE() << temporary << " survived a start";
            } else {
                ++figures.temporariesCleared;
            }
        }
        leftByLastKill.clear();
        if (run.Logged(DataIOController::WARNING) || run.Logged("SettingsStore: ")) {
            ++figures.recordsLost;
            ADD_FAILURE() << "the game could not read what a kill left:\n" << run.log;
        }
        if (report.killed) {
            ++figures.kills;
            ++figures.byPoint[report.point];
            if (!report.saving.empty()) ++figures.killsInsideASave;
            if (report.saving == SETTINGS) ++figures.settingsSavesHit;
            EXPECT_EQ(run.exitCode, -1) << "killed by a signal";
        } else if (signal != 0 && !report.signalled.empty()) {
            ++figures.signals;
            if (!report.signalledSaving.empty()) ++figures.signalsInsideASave;
            EXPECT_EQ(run.exitCode, 128 + signal) << run.log;
            EXPECT_TRUE(run.Logged("received: the game ends here")) << run.log;
            if (!report.signalledSaving.empty()) {
                EXPECT_TRUE(report.lastSaved.contains(report.signalledSaving))
                    << "the save the signal came in finished: " << report.signalled << " of " << report.signalledSaving;
            }
            for (const auto& entry : fs::directory_iterator(data)) {
                if (entry.path().filename().string().find(".tmp-") == std::string::npos) continue;
                ++figures.temporariesLeft;
                ADD_FAILURE() << entry.path() << " left by a game that ended on a signal";
            }
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.log;
        }
        for (const char* name : {USER_DATA, SETTINGS}) {
            Bytes expected = before[name];
            if (report.lastSaved.contains(name)) expected = report.lastSaved.at(name);
            if (report.killed && report.saving == name) expected = report.renamed ? report.written : report.previous;
            std::string why;
            if (!Verify(name, expected, figures, why)) {
                ++figures.recordsLost;
                ADD_FAILURE() << "killed at point " << at << " (" << report.point << " of " << report.saving
                              << "): " << why;
            }
            before[name] = readFile(data / name);
        }
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string entryName = entry.path().filename().string();
            if (entryName.find(".tmp-") != std::string::npos) leftByLastKill.insert(entryName);
        }
    }

    std::cout << "crash test: " << figures.runs << " runs, " << figures.kills << " kills, " << figures.killsInsideASave
              << " inside a save (" << figures.settingsSavesHit << " of them in a settings save), "
              << figures.filesReadBack << " files read back, " << figures.recordsLost << " records lost, "
              << figures.temporariesCleared << " temporaries left by kills and cleared at the next start, "
              << figures.temporariesLeft << " not cleared; " << figures.signals << " runs ended by a signal, "
              << figures.signalsInsideASave << " of them sent inside a save\n";
    for (const auto& [name, count] : figures.byPoint) std::cout << "  " << count << " kills " << name << "\n";
    EXPECT_EQ(figures.recordsLost, 0);
    EXPECT_EQ(figures.killsInsideASave, figures.kills);
    if (wanted > 0) {
        EXPECT_EQ(figures.kills, wanted);
    }
    EXPECT_GT(figures.settingsSavesHit, 0);
    EXPECT_GT(figures.signalsInsideASave, 0);
}

} // namespace
} // namespace vorlix
