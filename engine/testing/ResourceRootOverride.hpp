#pragma once

#include "engine/resources/Resources.hpp"

#include <filesystem>

namespace vorlix {

/// Points the process's resource folder at `root` while it lives, and back where it was after,
/// however the test that made it ends.
class ResourceRootOverride {
public:
    explicit ResourceRootOverride(std::filesystem::path root) : previous(Resources::Root()) {
        Resources::SetRoot(std::move(root));
    }
    ~ResourceRootOverride() { Resources::SetRoot(previous); }
    ResourceRootOverride(const ResourceRootOverride&) = delete;
    ResourceRootOverride& operator=(const ResourceRootOverride&) = delete;

private:
    std::filesystem::path previous;
};

} // namespace vorlix
