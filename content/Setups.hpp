#pragma once

// Registration functions of each scene and template setup; RegisterContent calls them all.
namespace vorlix::content {
void RegisterMainScene();
} // namespace vorlix::content
