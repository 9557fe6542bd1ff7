/*
 * Derives the resources folder from the executable's own folder unless an override is given, which
 * is taken without looking whether it exists.
 */
#include "engine/resources/internal/ResourceRoot.hpp"

#include "platform/system/Debug.hpp"

#include <SDL.h>

#include <system_error>

namespace vorlix {

std::filesystem::path ResourceRoot::Find(std::string_view override, const std::filesystem::path& programDir) {
    if (!override.empty()) return std::filesystem::path(override);
    // With the program in /opt/app/bin/ these are /opt/app/share/vorlix and
    // /opt/app/bin/resources.
    const std::filesystem::path candidates[] = {
        (programDir / ".." / "share" / "vorlix").lexically_normal(),
        (programDir / "resources").lexically_normal(),
    };
    for (const auto& candidate : candidates) {
        std::error_code ec;
        // The error_code form does not throw on a failed lookup, so such a place counts as absent.
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    Debug::Log("Resources: no resources folder at " + candidates[0].string() + " or " + candidates[1].string() +
               "; set VORLIX_RESOURCES to the folder that holds them");
    return candidates[0];
}

std::filesystem::path ResourceRoot::ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    // SDL leaves the string to the caller, so it is freed once copied.
    SDL_free(base);
    return folder;
}

} // namespace vorlix
