/*
 * Runs automation scripts at three levels: the parser alone, the runner inside a headless engine,
 * and the built program as a child process. In the engine tests Run parses a script, adds a runner
 * as a subsystem and steps frames until it finishes; button and tap callbacks write to a shared
 * log, and the runner's failure text and exit code tell the outcome. The world tests add physics
 * bodies and a speaker to the same screen to check what a dump holds and how sounds are matched.
 * The program tests look at exit codes, printed output and files.
 */
#include "engine/automation/Automation.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/AutomationScript.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/Debug.hpp"
#include "support/EngineFixture.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(AutomationScript, ParsesOneCommandALineAndNamesTheLineOfAMistake) {
    const auto script = AutomationScript::Parse(
        "# start\n\nwait 2.5\ntap\nclick StartButton\nkey Escape\nexpect-scene Title\n"
        "expect-text TitleScene/Canvas/Count 12 blocks\nexpect-text Empty \"\"\ndump out.json\nscreenshot a.png\nquit\n");
    ASSERT_TRUE(script) << script.Error();
    const auto& c = script->Commands();
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].op, AutomationScript::Op::Wait);
    EXPECT_EQ(c[0].seconds, 2.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[2].name, "StartButton");
    EXPECT_EQ(c[5].name, "TitleScene/Canvas/Count");
    // The text is the rest of the line after the name, spaces included. A pair of quotes stands
    // for the empty text, which could not be told from a missing argument otherwise.
    EXPECT_EQ(c[5].text, "12 blocks");
    EXPECT_EQ(c[6].text, "");
    EXPECT_TRUE(script->TakesScreenshots());

    // Each script is paired with a part of the message it must give. The bad waits are a missing
    // number, a negative one, one with a unit, a finite but huge one and one just over the limit.
    // The long command shows where quoted text is cut: after 60 characters, here the x and 59 of
    // the 100 y.
    const std::pair<std::string, std::string> mistakes[] = {
        {"wait\n", "line 1 (wait): wait takes one number of seconds, 0 to 3600"},
        {"wait -1\n", "0 to 3600"},
        {"wait 2s\n", "0 to 3600"},
        {"wait 1e308\n", "0 to 3600"},
        {"wait 3600.5\n", "0 to 3600"},
        {"tap\nclick\n", "line 2 (click): click takes one object name or path"},
        {"click A B\n", "click takes one object name or path"},
        {"key Tab\n", "unknown key 'Tab'"},
        {"quit now\n", "quit takes nothing"},
        {"jump\n", "line 1 (jump): unknown command (wait, tap"},
        // Script text reaches the terminal as printable text only, and not without end.
        {"jump \x1b[2J\x07\xff\n", "line 1 (jump \\x1b[2J\\x07\\xff): unknown command"},
        {"key \x1b\n", "unknown key '\\x1b'"},
        {std::string("x").append(100, 'y').append("\n"),
         std::string("line 1 (x").append(59, 'y').append("...): unknown command")},
        {"expect-text\n", "expect-text takes an object name and the text"},
        {"expect-sound\n", "expect-sound takes one sound name"},
        {"expect-sound a b\n", "expect-sound takes one sound name"},
    };
    for (const auto& [text, message] : mistakes) {
        const auto refused = AutomationScript::Parse(text);
        ASSERT_FALSE(refused) << text;
        EXPECT_THAT(refused.Error(), HasSubstr(message)) << text;
    }
}

// A headless engine with a screen of two buttons, a label and a tap area, run by a script.
class AutomationTest : public test::EngineFixture {
protected:
    AutomationTest() {
        Presentation::InstallHeadless(*engine);
        GameObject& canvas = CreateObject("Screen");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& area = canvas.CreateChild("TapArea");
        area.AddComponent<RectTransform>().Stretch();
        // The area stretches over the whole canvas, buttons included, yet a click on a button must
        // log the button's name and no "tap".
        area.AddComponent<TapArea>().OnTap = [this] { log.push_back("tap"); };
        start = &MakeButton(canvas, "StartButton", {540, 960});
        MakeButton(canvas, "CloseButton", {100, 1800});
        GameObject& label = canvas.CreateChild("Count");
        label.AddComponent<RectTransform>().Place({0.5f, 1}, {0, -100}, {400, 200});
        count = &label.AddComponent<Text>();
        count->SetText("0");
    }
    // The callbacks capture this and use log, count and scene, so the engine that holds them goes
    // before those members do.
    ~AutomationTest() override { engine.reset(); }

    // The position is the button's middle: half of the 200 x 100 size is taken off, so {540, 960}
    // is placed at {440, 910}.
    Button& MakeButton(GameObject& parent, const std::string& name, Vector2 at) {
        GameObject& o = parent.CreateChild(name);
        o.AddComponent<RectTransform>().Place({0, 0}, at - Vector2(100, 50), {200, 100});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The name is copied into the callback because the parameter is a reference that need not
        // outlive this call. The label gets the length of the whole log, so taps count too, but
        // they show only at the next button click.
        b.AddOnClick([this, name] {
            log.push_back(name);
            count->SetText(std::to_string(log.size()));
        });
        return b;
    }

    // Runs the script to its end (or 1000 frames); the runner.
    Automation& Run(const std::string& text) {
        auto script = AutomationScript::Parse(text);
        EXPECT_TRUE(script) << script.Error();
        Automation& a = engine->AddSubsystem(std::make_unique<Automation>(std::move(*script), *engine));
        // Reads the member when asked, so the name that expect-scene compares with is the value at
        // that moment.
        a.SetSceneNameProvider([this] { return scene; });
        a.SetUserDataDumper([] { return nlohmann::json{{"GemCount", 7}}; });
        // The limit keeps a script that never finishes from hanging the test; the runner is then
        // returned unfinished.
        for (int i = 0; i < 1000 && !a.Finished(); ++i) Step();
        return a;
    }

    Button* start = nullptr;
    Text* count = nullptr;
    std::string scene = "Title";
    std::vector<std::string> log;
};

TEST_F(AutomationTest, CommandsActAsAPlayerWouldOneFrameEach) {
    Automation& a = Run(
        "click StartButton\ntap\nkey Space\nkey Escape\nexpect-text Count 4\nexpect-scene Title\nquit\n");
    EXPECT_FALSE(a.Failed()) << a.Failure();
    EXPECT_TRUE(a.QuitRequested());
    EXPECT_EQ(a.ExitCode(), 0);
    // Space acts as a tap and Escape presses CloseButton. The taps leave the label at 1, and the
    // last button click finds four entries in the log, which is the 4 that expect-text sees.
    EXPECT_EQ(log, (std::vector<std::string>{"StartButton", "tap", "tap", "CloseButton"}));
}

TEST_F(AutomationTest, WaitHoldsTheScriptForGameTime) {
    Automation& a = Run("wait 1\nclick StartButton\n");
    EXPECT_FALSE(a.Failed());
    EXPECT_NEAR(Now(), 1.02, 0.03); // the click came on the first frame after the second
}

TEST_F(AutomationTest, AFailingCommandEndsTheRunWithAMessageAndANonZeroExitCode) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"expect-scene Level\n", "line 1 (expect-scene Level): the shown scene is 'Title', not 'Level'"},
        {"click NoSuchButton\n", "there is no object 'NoSuchButton'"},
        {"click Count\n", "'Count' is not a button"},
        {"expect-text Count 3\n", "'Count' shows \"0\", not \"3\""},
        {"expect-text StartButton 3\n", "'StartButton' is not a text label"},
        {"click \x1b]0;x\x07\n", "line 1 (click \\x1b]0;x\\x07): there is no object '\\x1b]0;x\\x07'"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message logged by an earlier script cannot
        // satisfy this one.
        LogCapture capture;
        Automation& a = Run(c.script);
        EXPECT_TRUE(a.Failed()) << c.script;
        EXPECT_EQ(a.ExitCode(), Automation::FAILED_EXIT_CODE);
        // The reason is checked in the runner's result and in the log. Names from the script
        // appear in both with control characters escaped, as in the last case.
        EXPECT_THAT(a.Failure(), HasSubstr(c.message));
        EXPECT_TRUE(capture.Contains(c.message)) << c.script;
    }
}

TEST_F(AutomationTest, AButtonThatIsHiddenDisabledOrCoveredCannotBeClicked) {
    start->SetInteractable(false);
    Automation& disabled = Run("click StartButton\n");
    EXPECT_THAT(disabled.Failure(), HasSubstr("cannot press 'StartButton': it is not interactable"));

    // Each obstacle is lifted before the next is set up, so a refusal can have only the one cause
    // that its message names.
    start->SetInteractable(true);
    start->gameObject().SetActive(false);
    Automation& hidden = Run("click Screen/StartButton\n");
    EXPECT_THAT(hidden.Failure(), HasSubstr("cannot press 'Screen/StartButton': it is not shown"));

    start->gameObject().SetActive(true);
    // The group sits on the parent canvas, so the button is hidden by an ancestor while it is
    // itself active and interactable.
    start->transform().Parent()->gameObject().AddComponent<CanvasGroup>().Alpha = 0;
    Automation& faded = Run("click StartButton\n");
    EXPECT_THAT(faded.Failure(), HasSubstr("a group that hides it"));
    // None of the three refused clicks reached a callback.
    EXPECT_TRUE(log.empty());
}

TEST_F(AutomationTest, TapFailsWhenNoTapAreaIsShown) {
    engine->Find("TapArea")->SetActive(false);
    Automation& a = Run("tap\n");
    EXPECT_THAT(a.Failure(), HasSubstr("no tap area is shown"));
}

TEST_F(AutomationTest, DumpWritesTheSceneTreesAndTheUserData) {
    const fs::path file = fs::temp_directory_path() / ("vorlix-dump-" + std::to_string(::getpid()) + ".json");
    Automation& a = Run("click StartButton\ndump " + file.string() + "\n");
    // Stops here on a failed run, since the file to parse might then not exist.
    ASSERT_FALSE(a.Failed()) << a.Failure();
    std::ifstream in(file);
    const nlohmann::json dump = nlohmann::json::parse(in);
    fs::remove(file);
    EXPECT_EQ(dump["scene"], "Title");
    EXPECT_EQ(dump["userData"]["GemCount"], 7);
    const auto& roots = dump["scenes"][0]["objects"];
    // Looked up by name, so the test does not depend on the order of the root objects.
    const auto screen = std::find_if(roots.begin(), roots.end(), [](const auto& o) { return o["name"] == "Screen"; });
    ASSERT_NE(screen, roots.end());
    // Without this flag the loop would pass unnoticed if the dump left the label out.
    bool sawCount = false;
    for (const auto& child : (*screen)["children"]) {
        if (child["name"] == "Count") {
            EXPECT_EQ(child["text"], "1");
            EXPECT_EQ(child["active"], true);
            sawCount = true;
        }
        if (child["name"] == "StartButton") {
            EXPECT_EQ(child["interactable"], true);
        }
    }
    EXPECT_TRUE(sawCount);
}

// Where things are, and what was heard: a falling crate, a resting kinematic one, a body that
// has no collider, and a speaker that the start button plays.
class AutomationWorldTest : public AutomationTest {
protected:
    AutomationWorldTest() {
        PhysicsWorld::Install(*engine);
        GameObject& falling = CreateObject("Falling");
        falling.transform().SetPosition({1.5f, 400, -3});
        falling.transform().SetLocalScale({2, 1, 0.5f});
        falling.AddComponent<BoxCollider>();
        falling.AddComponent<Rigidbody>();
        GameObject& resting = CreateObject("Resting");
        // 0.1 has no exact float: widened to double it is about 0.10000000149. The dump test can
        // compare with 0.1 only because the shortest decimal is written.
        resting.transform().SetPosition({0.1f, -20, 0});
        resting.AddComponent<BoxCollider>();
        resting.AddComponent<Rigidbody>().IsKinematic = true;
        CreateObject("Loose").AddComponent<Rigidbody>();
        auto& speaker = CreateObject("Speaker").AddComponent<AudioSource>();
        // Built from a name and a length alone, so no sound file is needed for a play to be
        // recorded.
        speaker.Clip = std::make_shared<AudioClip>("audio/block-matched", 0.5f);
        // The capture refers to the component itself, not to the local name, so it stays valid
        // after the constructor for as long as the Speaker object lives.
        start->AddOnClick([&speaker] { speaker.Play(); });
    }
    ~AutomationWorldTest() override {
        for (const fs::path& file : files) fs::remove(file);
    }

    // Notes the path for the destructor before anything is written, so the file is removed even
    // when a failed ASSERT leaves the test early.
    std::string File(const std::string& name) {
        files.push_back(fs::temp_directory_path() / ("vorlix-" + name + "-" + std::to_string(::getpid()) + ".json"));
        return files.back().string();
    }
    static nlohmann::json Read(const std::string& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // The result refers into dump, so the caller must keep the parsed document in a variable;
    // passing Read(file) directly would leave it dangling. An unknown name gives a null value that
    // lives as long as the program.
    static const nlohmann::json& Root(const nlohmann::json& dump, const std::string& name) {
        for (const auto& object : dump["scenes"][0]["objects"]) {
            if (object["name"] == name) return object;
        }
        static const nlohmann::json none;
        return none;
    }

    std::vector<fs::path> files;
};

TEST_F(AutomationWorldTest, DumpGivesWorldPositionsLocalScalesAndWhetherBodiesSleep) {
    const std::string file = File("world");
    Automation& a = Run("wait 0.1\ndump " + file + "\n");
    ASSERT_FALSE(a.Failed()) << a.Failure();
    const nlohmann::json dump = Read(file);

    const nlohmann::json& falling = Root(dump, "Falling");
    EXPECT_EQ(falling["position"][0], 1.5) << "the shortest decimal of the float";
    EXPECT_LT(falling["position"][1].get<double>(), 400.0) << "it has fallen";
    EXPECT_EQ(falling["scale"], nlohmann::json::array({2, 1, 0.5}));
    EXPECT_EQ(falling["sleeping"], false);

    const nlohmann::json& resting = Root(dump, "Resting");
    EXPECT_EQ(resting["position"], nlohmann::json::array({0.1, -20, 0}));
    EXPECT_EQ(resting["sleeping"], true) << "a kinematic body that keeps still sleeps";
    EXPECT_TRUE(Root(dump, "Loose")["sleeping"].is_null()) << "no collider, no body";
    // An object without a Rigidbody has no such key at all, unlike "Loose", whose key is there
    // with a null value.
    EXPECT_FALSE(Root(dump, "Screen").contains("sleeping"));
}

TEST_F(AutomationWorldTest, EachDumpListsTheSoundsPlayedSinceThePreviousOne) {
    const std::string first = File("first"), second = File("second"), third = File("third");
    Automation& a = Run("click StartButton\ndump " + first + "\nclick StartButton\nclick StartButton\ndump " + second +
                        "\ndump " + third + "\n");
    ASSERT_FALSE(a.Failed()) << a.Failure();
    // Copied out, because the document that Read returns is gone at the end of this statement.
    const nlohmann::json sounds = Read(first)["sounds"];
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "audio/block-matched");
    EXPECT_EQ(sounds[0]["source"], "Speaker");
    EXPECT_EQ(sounds[0]["pitch"], 1);
    EXPECT_EQ(Read(second)["sounds"].size(), 2u);
    // With nothing played since the second dump the key is still there and holds an empty list.
    EXPECT_EQ(Read(third)["sounds"], nlohmann::json::array());
}

TEST_F(AutomationWorldTest, EachPlayAnswersOneExpectSound) {
    // Two plays answer two expectations, one by the last part of the clip's path and one by the
    // whole path.
    Automation& good = Run("click StartButton\nclick StartButton\nexpect-sound block-matched\n"
                           "expect-sound audio/block-matched\n");
    EXPECT_FALSE(good.Failed()) << good.Failure();

    Automation& once = Run("click StartButton\nexpect-sound block-matched\nexpect-sound block-matched\n");
    EXPECT_THAT(once.Failure(), HasSubstr("line 3 (expect-sound block-matched): no sound 'block-matched' has played"));

    Automation& other = Run("click StartButton\nexpect-sound block-fall\n");
    EXPECT_THAT(other.Failure(), HasSubstr("(played: audio/block-matched)"));
    EXPECT_FALSE(Run("expect-sound matched\n").Failure().empty()) << "a name is the whole last part, not a piece of it";
}

// The real program, headless, on the demo scene.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Starts the built program on a script and waits for it to end. The result holds its exit code and
// everything it printed; a program that could not be started or was ended by a signal gives -1.
ProgramRun runProgram(const std::string& script, std::vector<std::string> extra = {}) {
    const fs::path dir = fs::temp_directory_path() / ("vorlix-automation-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path scriptFile = dir / "script.txt";
    const fs::path outFile = dir / "out.txt";
    std::ofstream(scriptFile) << script;
    // Its own data folder: the player's is not for tests, and one game at a time may hold it.
    std::vector<std::string> args = {
        VORLIX_BUILD_DIR "/vorlix", "--headless", "--fixed-dt", "0.02",     "--data-dir",
        (dir / "data").string(),    "--scene",    "demo",       "--script", scriptFile.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, which must not change from here until the
    // spawn. The null at the end is how the child finds the end of its arguments.
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened on the file first and standard error then made a copy of it. In
    // the other order errors would still go to the test's own output.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ProgramRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Only after the child has ended is the file complete and ready to be read below.
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(outFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    fs::remove_all(dir);
    return run;
}

TEST(AutomationProgram, AScriptDrivesTheRealProgramAndAFailingExpectSceneExitsNonZero) {
    // The label text can only be right if the click went through, since both commands run in the
    // same program.
    const ProgramRun good = runProgram(
        "wait 0.1\nclick ColorButton\nexpect-text Canvas/ColorButton/Label Desert\nquit\n");
    EXPECT_EQ(good.exitCode, 0) << good.output;

    const ProgramRun bad = runProgram("wait 0.1\nexpect-scene Level\nquit\n");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_THAT(bad.output, HasSubstr("Automation: script failed at line 2 (expect-scene Level): the shown scene is"));

    // A script that does not parse has an exit code of its own, 2, and its message names the line
    // and the command.
    const ProgramRun broken = runProgram("wait\n");
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_THAT(broken.output, HasSubstr("line 1 (wait): wait takes one number of seconds"));
}

TEST(AutomationProgram, AHeadlessRunWithAScreenshotRendersOffscreen) {
    // Kept outside the folder that runProgram uses, because that one is deleted before the call
    // returns.
    const fs::path shot = fs::temp_directory_path() / ("vorlix-shot-" + std::to_string(::getpid()) + ".png");
    const ProgramRun run = runProgram("wait 0.1\nscreenshot " + shot.string() + "\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(shot)) << run.output;
    // A size above 1000 bytes rules out an empty file or a bare header; the picture itself is not
    // compared.
    EXPECT_GT(fs::file_size(shot), 1000u);
    fs::remove(shot);
}

} // namespace
} // namespace vorlix
