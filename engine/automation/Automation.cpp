/*
 * Drives the running engine from a parsed script. FrameStart lets the sound listener collect,
 * then, unless a wait is pending, takes the next command and passes it to run, whose Status
 * decides whether the script goes on. A wait does not block: it sets a clock time that later
 * FrameStart calls compare against. The first failed command ends the script, leaving its message
 * and the exit code to be read through the accessors. Quitting, too, only sets flags.
 */
#include "engine/automation/Automation.hpp"

#include "engine/automation/internal/SceneDump.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/Debug.hpp"

#include <fstream>

namespace vorlix {

namespace {
// Waits compare accumulated float frame times.
constexpr double WAIT_TOLERANCE = 1e-6;

// A failure message, joined by appending: g++ 12 warns (-Wrestrict, wrongly) about a literal
// put in front of a temporary string.
template <class... Parts>
std::string message(const Parts&... parts) {
    // Each part must convert to std::string_view, so numbers go through std::to_string first.
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}
} // namespace

Automation::Automation(AutomationScript s, Engine& engine) : script(std::move(s)), heard(engine) {}

nlohmann::json Automation::State(const Engine& engine) const {
    nlohmann::json out;
    out["frame"] = engine.Time().frameCount;
    out["time"] = engine.Time().time;
    // Without a provider the "scene" key is absent, whereas "userData" is then present as null.
    if (sceneNameProvider) out["scene"] = sceneNameProvider();
    out["scenes"] = SceneDump::Scenes(engine);
    out["userData"] = userDataDumper ? userDataDumper() : nlohmann::json(nullptr);
    return out;
}

GameObject* Automation::FindObject(const Engine& engine, const std::string& nameOrPath) {
    // A slash makes the argument a path: "Menu/Panel/Play" splits into the root name "Menu" and
    // "Panel/Play", which is looked up below that root. "Menu/" gives the root itself.
    if (const size_t slash = nameOrPath.find('/'); slash != std::string::npos) {
        const std::string rootName = nameOrPath.substr(0, slash);
        const std::string rest = nameOrPath.substr(slash + 1);
        for (const auto& scene : engine.LoadedScenes()) {
            for (size_t i = 0; i < scene->RootCount(); ++i) {
                GameObject* root = scene->GetRoot(i);
                if (root->Name() != rootName) continue;
                if (rest.empty()) return root;
                // A miss does not end the search, since another root of the same name, in this
                // scene or a later one, may hold the rest of the path.
                if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
            }
        }
        return nullptr;
    }
    if (GameObject* shown = engine.Find(nameOrPath)) return shown;
    // Reaching hidden objects as well lets ExpectText report a label as not shown instead of
    // missing.
    for (const auto& scene : engine.LoadedScenes()) {
        if (GameObject* any = scene->FindObject(nameOrPath, true)) return any;
    }
    return nullptr;
}

void Automation::FrameStart(Engine& engine) {
    if (finished) return;
    // Comes before the wait check so that it also runs on waiting frames; AudioSystem drops its
    // oldest 2048 events once it holds 4096.
    heard.Collect(engine);
    // A wait of 0.5 run at 2.0 sets resumeAt to 2.5; a frame at 2.4999995 counts as there, one at
    // 2.49 does not.
    if (engine.Time().unscaledTime + WAIT_TOLERANCE < resumeAt) return;
    // Tested after the wait, so a wait at the end of a script is still served in full before it
    // finishes.
    if (next >= script.Commands().size()) {
        finished = true;
        return;
    }
    const AutomationScript::Command& command = script.Commands()[next++];
    const Status done = run(engine, command);
    if (!done.Ok()) {
        failed = true;
        finished = true;
        failure = message("line ", std::to_string(command.line), " (", command.source, "): ", done.Error());
        Debug::Log("Automation: script failed at " + failure);
    }
}

Status Automation::run(Engine& engine, const AutomationScript::Command& c) {
    using Op = AutomationScript::Op;
    InputSystem* input = engine.GetSubsystem<InputSystem>();
    switch (c.op) {
    case Op::Wait:
        // Clock seconds: a script also waits through a paused game.
        resumeAt = engine.Time().unscaledTime + c.seconds;
        return {};
    case Op::Tap:
        if (!input || !input->TapTapArea(engine)) {
            return Fail("no tap area is shown");
        }
        return {};
    case Op::Key:
        if (input) input->HandleKey(engine, InputEvent::KeyFromName(c.name));
        return {};
    case Op::Click: {
        GameObject* object = FindObject(engine, c.name);
        if (!object) {
            return Fail(message("there is no object '", AutomationScript::Excerpt(c.name), "'"));
        }
        auto* button = object->GetComponent<Button>();
        if (!button) {
            return Fail(message("'", AutomationScript::Excerpt(c.name), "' is not a button"));
        }
        if (!input) return Fail(message("cannot press '", AutomationScript::Excerpt(c.name), "': there is no input"));
        const Status pressed = input->PressButton(engine, *button);
        if (!pressed.Ok()) {
            return Fail(message("cannot press '", AutomationScript::Excerpt(c.name), "': ", pressed.Error()));
        }
        return {};
    }
    case Op::ExpectScene: {
        if (!sceneNameProvider) {
            return Fail("the game has not said which scene it shows (no scene-name provider)");
        }
        const std::string shown = sceneNameProvider();
        if (shown != c.name) {
            return Fail(message("the shown scene is '", shown, "', not '", AutomationScript::Excerpt(c.name), "'"));
        }
        return {};
    }
    case Op::ExpectText: {
        GameObject* object = FindObject(engine, c.name);
        if (!object) {
            return Fail(message("there is no object '", AutomationScript::Excerpt(c.name), "'"));
        }
        auto* text = object->GetComponent<Text>();
        if (!text) {
            return Fail(message("'", AutomationScript::Excerpt(c.name), "' is not a text label"));
        }
        if (!object->ActiveInHierarchy()) {
            return Fail(message("'", AutomationScript::Excerpt(c.name), "' is not shown"));
        }
        // The match is exact, including case and spaces.
        if (text->GetText() != c.text) {
            return Fail(message("'", AutomationScript::Excerpt(c.name), "' shows \"", text->GetText(), "\", not \"",
                                AutomationScript::Excerpt(c.text), "\""));
        }
        return {};
    }
    case Op::ExpectSound:
        if (!heard.Expect(engine, c.name)) {
            return Fail(message("no sound '", AutomationScript::Excerpt(c.name),
                                "' has played that an earlier expect-sound did not take (played: ", heard.Untaken(),
                                ")"));
        }
        return {};
    case Op::Dump: {
        nlohmann::json state = State(engine);
        state["sounds"] = heard.TakeForDump(engine);
        std::ofstream out(c.name, std::ios::binary | std::ios::trunc);
        // With the replace handler, invalid UTF-8 in a string becomes U+FFFD; the default handler
        // would throw.
        out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Closing flushes the buffer, so the check below also catches a write that fails only
        // then, as well as a file that never opened.
        out.close();
        if (!out) {
            return Fail(message("cannot write '", AutomationScript::Excerpt(c.name), "'"));
        }
        return {};
    }
    case Op::Screenshot: {
        auto* render = engine.GetSubsystem<RenderSystem>();
        if (!render) return Fail("nothing draws in this run");
        return render->SaveScreenshot(engine, c.name);
    }
    case Op::Quit:
        // FrameStart returns early once this is set, so commands after a quit are not run.
        finished = true;
        quitRequested = true;
        return {};
    }
    return {};
}

} // namespace vorlix
