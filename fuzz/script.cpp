// The --script parser on any text: what it accepts is a list of commands the automation can run.

#include "Fuzz.hpp"

#include "engine/automation/AutomationScript.hpp"

#include <cmath>
#include <string_view>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto script = AutomationScript::Parse(text);
    if (!script) {
        fuzz::Check(script.Error().starts_with("line "), "a refusal names the line");
        return 0;
    }
    using Op = AutomationScript::Op;
    bool screenshots = false;
    int previousLine = 0;
    for (const auto& command : script->Commands()) {
        fuzz::Check(command.line > previousLine, "commands keep the order of their lines");
        previousLine = command.line;
        fuzz::Check(!command.source.empty() && command.source.front() != '#',
                    "comments and blank lines are no commands");
        switch (command.op) {
        case Op::Wait:
            // The sign test alone would let positive infinity through, so isfinite is needed
            // beside it.
            fuzz::Check(std::isfinite(command.seconds) && command.seconds >= 0, "waits are finite and not negative");
            break;
        case Op::Click:
        case Op::Key:
        case Op::ExpectScene:
        case Op::ExpectText:
        case Op::ExpectSound:
        case Op::Dump:
        case Op::Screenshot: fuzz::Check(!command.name.empty(), "a command that names something names it"); break;
        // These two carry no argument that is checked here. With no default case, a compiler that
        // warns about unhandled enumerators can point out a new Op.
        case Op::Tap:
        case Op::Quit: break;
        }
        screenshots = screenshots || command.op == Op::Screenshot;
    }
    // Equality checks both directions: a script with a screenshot must report it, and one without
    // must not.
    fuzz::Check(script->TakesScreenshots() == screenshots, "a script that takes screenshots says so");
    return 0;
}
