#include "engine/resources/Resources.hpp"

#include "engine/resources/ResourceFile.hpp"
#include "engine/resources/internal/ResourceRoot.hpp"

#include <cstdlib>

namespace vorlix {

namespace {
// One folder of packaged resources for the process, found once: the picture and clip caches,
// shared by every engine, are keyed by paths below it. Only tests point it elsewhere.
std::filesystem::path& rootPath() {
    static std::filesystem::path root = [] {
        const char* env = std::getenv("VORLIX_RESOURCES");
        return ResourceRoot::Find(env ? env : "", ResourceRoot::ProgramFolder());
    }();
    return root;
}

// Resource names come from data files; keep them inside the resources folder.
bool isSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}
} // namespace

const std::filesystem::path& Resources::Root() { return rootPath(); }

void Resources::SetRoot(std::filesystem::path root) { rootPath() = std::move(root); }

std::optional<std::filesystem::path> Resources::Find(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions) {
    if (!isSafeRelative(path)) return std::nullopt;
    std::error_code ec;
    for (auto ext : extensions) {
        std::filesystem::path candidate = Root() / (std::string(path) + std::string(ext));
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    return ResourceFile::ReadText(*file);
}

} // namespace vorlix
