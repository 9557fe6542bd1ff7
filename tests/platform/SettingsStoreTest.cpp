/*
 * Checks a store of text settings kept in one JSON file: changes reach the disk at once, a file
 * that cannot be read is set aside before it is replaced, and entries that are not strings
 * survive. The fixture gives each of its tests a temporary folder, and many open a second store on
 * the same file, so that the answer comes from disk and not from memory. The later tests check
 * where the file lives: an Engine's store follows the data folder of its AppEnvironment, which
 * comes from the environment variables unless a path is set.
 */
#include "platform/system/SettingsStore.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/FakeClock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X's in pattern, so folder can take its value only
        // after the call.
        std::string pattern = (fs::temp_directory_path() / "vorlix-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Only the name is set: the file does not exist until a test or a store writes it.
        file = folder / "settings.json";
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
    fs::path file;
};

TEST_F(SettingsStoreTest, GetSetHasAndDeleteBehaveLikeAKeyValueStore) {
    SettingsStore store(file);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k"), "");
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    store.SetString("k", "v1");
    store.SetString("k", "v2");
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "fallback"), "v2");
    // An empty text is still an entry, so the fallback must not take its place.
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    store.DeleteKey("k");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("k"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("empty"));
}

TEST_F(SettingsStoreTest, EveryChangeIsOnDiskAtOnceAndAnyTextSurvives) {
    // Quotes, line breaks, a tab and a backslash have to be escaped in JSON and come back the
    // same; the last value holds UTF-8 bytes.
    const std::pair<std::string, std::string> entries[] = {
        {"timeLastGemsRewarded", "-8586237700854775808"},
        {"with = and \"quotes\"", "line one\nline two\ttab\\"},
        {"unicode", "Vorlix \xC3\xA9t\xC3\xA9 \xE2\x9C\x93"},
    };
    {
        SettingsStore store(file);
        for (const auto& [key, value] : entries) store.SetString(key, value);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        // No Save: a kill right now must not lose anything.
    }
    SettingsStore reread(file);
    for (const auto& [key, value] : entries) EXPECT_EQ(reread.GetString(key), value) << key;
    EXPECT_FALSE(reread.HasKey("gone"));
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsLoggedReadAsEmptyAndKeptAsideBeforeTheNextChange) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Four ways to be unreadable: no JSON at all, an array in place of an object, a text cut off
    // inside a string, and arrays nested 100 deep. The last goes in through c_str() so that the
    // list holds one type, const char*.
    for (const std::string content : {"not json at all", "[1, 2]", "{\"cut\": \"short", deep.c_str()}) {
        SCOPED_TRACE(content);
        // Each content needs an empty folder, because the last check counts everything in it.
        fs::remove_all(folder);
        fs::create_directories(folder);
        { std::ofstream(file) << content; }
        FakeClock clock;
        LogCapture capture;
        SettingsStore store(file, clock);
        EXPECT_FALSE(store.HasKey("cut"));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(readText(file), content) << "reading changes nothing";

        // Forget the line logged on reading, so that the comparison below sees just what the first
        // change logs.
        capture.Clear();
        store.SetString("fresh", "1");
        EXPECT_EQ(SettingsStore(file).GetString("fresh"), "1");
        // The stamp is the FakeClock's time, which does not move in this test.
        const fs::path copy = folder / "settings.json.unreadable-20200101-120000";
        EXPECT_EQ(readText(copy), content);
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"SettingsStore: " + file.string() +
                                                            " could not be read; it is kept as " + copy.string()});
        store.SetString("fresh", "2");
        // The two entries are settings.json and its one copy: the second change found a readable
        // file and set nothing aside.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 2) << "kept once";
    }
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsSetAsideAndReplaced) {
    // With something inside, the folder is not empty and a plain remove could not clear it away.
    fs::create_directories(file / "inside");
    // The capture has to exist before the store, which reads its file while it is constructed and
    // logs then.
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(capture.Contains("is a folder"));
    store.SetString("k", "v");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(SettingsStore(file).GetString("k"), "v");
}

TEST_F(SettingsStoreTest, EntriesThatAreNotStringsAreKeptThroughChanges) {
    { std::ofstream(file) << R"({"a": 5, "b": "kept", "c": {"x": [1, 2.5, null]}, "d": true})"; }
    LogCapture capture;
    SettingsStore store(file);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(store.HasKey("b"));
    // A number stays in the file but is no key to the store: HasKey answers only for texts.
    EXPECT_FALSE(store.HasKey("a"));
    store.SetString("fresh", "1");
    const auto written = nlohmann::json::parse(readText(file));
    // Both sides are parsed, so spacing and the order of the keys do not matter here.
    EXPECT_EQ(written,
              nlohmann::json::parse(R"({"a": 5, "b": "kept", "c": {"x": [1, 2.5, null]}, "d": true, "fresh": "1"})"));
    // A change by name also reaches entries of other kinds: the number 5 under a becomes a text
    // and d goes, while c stays as it was.
    store.SetString("a", "now text");
    store.DeleteKey("d");
    EXPECT_EQ(nlohmann::json::parse(readText(file)),
              nlohmann::json::parse(R"({"a": "now text", "b": "kept", "c": {"x": [1, 2.5, null]}, "fresh": "1"})"));
}

// Another program reads its own entries back: they keep the very text they were written with,
// whatever a JSON library would make of them (a double, "1.5").
TEST_F(SettingsStoreTest, AnotherProgramsEntriesKeepTheirTextByteForByte) {
    // These hold what parsing and writing anew could change: 18446744073709551617 is two above the
    // largest unsigned 64-bit number, 1.50 and 0.750 end in a zero, and the list has a double
    // space.
    const std::string foreign[] = {
        R"("big": 18446744073709551617)",
        R"("negative": -123456789012345678901)",
        R"("scale": 1.50)",
        R"("exponent": 1E+2)",
        R"("nested": {"volume": 0.750, "list": [1.0, 2e0,  3]})",
        R"("last": null)",
    };
    std::string text = "{\n";
    for (const std::string& entry : foreign) text += "  " + entry + ",\n";
    // Of two entries with the same name the later one counts, so 2.00 must still be there after
    // the change. No comma follows it, as it closes the object.
    text += R"(  "dup": 1, "dup": 2.00)"
            "\n}\n";
    { std::ofstream(file) << text; }
    SettingsStore store(file);
    // One change is enough to have the whole file written again, foreign entries included.
    store.SetString("timeLastGemsRewarded", "-8586237700854775808");
    const std::string written = readText(file);
    for (const std::string& entry : foreign) EXPECT_NE(written.find(entry), std::string::npos) << entry << written;
    EXPECT_NE(written.find(R"("dup": 2.00)"), std::string::npos) << "the value the reader takes" << written;
    EXPECT_EQ(SettingsStore(file).GetString("timeLastGemsRewarded"), "-8586237700854775808");
}

TEST_F(SettingsStoreTest, AFailedSaveIsLoggedAndKeepsTheValuesInMemory) {
    // The parent folder does not exist and the store does not make it, so each write fails.
    SettingsStore store(folder / "missing-folder" / "settings.json");
    LogCapture capture;
    store.SetString("k", "v");
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(capture.Contains("SettingsStore: could not save"));
}

TEST_F(SettingsStoreTest, TheGamesStoreLivesInTheDataFolderAndFollowsItsChange) {
    Engine engine;
    AppEnvironment& environment = AppEnvironment::Of(engine);
    environment.SetPersistentDataPath((folder / "one").string());
    SettingsStore::Of(engine).SetString("k", "first");
    EXPECT_TRUE(fs::exists(folder / "one" / "settings.json"));

    // The store is asked for anew after each change of folder: k is missing in two, which has no
    // file yet, and is found again once the path goes back to one.
    environment.SetPersistentDataPath((folder / "two").string());
    EXPECT_FALSE(SettingsStore::Of(engine).HasKey("k"));
    EXPECT_EQ(SettingsStore::Of(engine).Path(), folder / "two" / "settings.json");

    environment.SetPersistentDataPath((folder / "one").string());
    EXPECT_EQ(SettingsStore::Of(engine).GetString("k"), "first");
}

// Puts an environment variable back as it was.
class EnvVar {
public:
    EnvVar(const char* variableName, const std::string& value) : name(variableName) {
        // The old value is copied into a string, because the pointer from getenv may no longer
        // hold after setenv.
        if (const char* old = std::getenv(name)) previous = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        // A variable that was not set is removed again; setting it to an empty text would leave it
        // present.
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(AppEnvironment, TheDataFolderFollowsXdgDataHomeThenHomeAndIsCreated) {
    std::string pattern = (fs::temp_directory_path() / "vorlix-xdg-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // Built before the variables are set and yet expected to follow them: the path is worked out
    // when asked for, not at construction.
    AppEnvironment environment;
    {
        EnvVar xdg("XDG_DATA_HOME", pattern + "/xdg");
        EXPECT_EQ(environment.PersistentDataPath(), pattern + "/xdg/vorlix");
        EXPECT_TRUE(fs::is_directory(pattern + "/xdg/vorlix"));
    }
    {
        // A relative path counts as not set, which leads to .local/share under HOME.
        EnvVar xdg("XDG_DATA_HOME", "relative/is/ignored");
        EnvVar home("HOME", pattern + "/home");
        EXPECT_EQ(environment.PersistentDataPath(), pattern + "/home/.local/share/vorlix");
        EXPECT_TRUE(fs::is_directory(pattern + "/home/.local/share/vorlix"));
    }
    // A path set by hand is taken without adding a vorlix folder, and loses only its last slash.
    environment.SetPersistentDataPath(pattern + "/chosen/");
    EXPECT_EQ(environment.PersistentDataPath(), pattern + "/chosen");
    fs::remove_all(pattern);
}

} // namespace
} // namespace vorlix
