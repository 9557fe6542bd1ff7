// vorlix-assetgen: draws and synthesises every picture and sound of the game into a
// resources folder. Deterministic: the same build writes the same bytes on every run.
//
//   vorlix-assetgen RESOURCES_DIR [GROUP...]
//
// Groups: locations, icons, instructions, branding, advert, audio (music too), music, blocks (all
// when none is given),
// or a single location id. `desktop-icons`, asked for by name only, writes the desktop's menu
// icons (DIR/hicolor/...) for the package instead of resources; `web-icons`, the same way, the
// browser build's home-screen icons (app/web/icons).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/BlockArt.hpp"
#include "tools/assetgen/BrandArt.hpp"
#include "tools/assetgen/IconArt.hpp"
#include "tools/assetgen/InstructionArt.hpp"
#include "tools/assetgen/LocationArt.hpp"
#include "tools/assetgen/MusicArt.hpp"
#include "tools/assetgen/SoundArt.hpp"

namespace {

bool wanted(const std::vector<std::string>& groups, const std::string& name) {
    if (groups.empty()) return true;
    for (const std::string& g : groups) {
        if (g == name) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: %s RESOURCES_DIR [locations|icons|instructions|branding|advert|audio|music|blocks|<location>]...\n"
            "       %s FOLDER desktop-icons|web-icons\n",
            argv[0], argv[0]);
        return 2;
    }
    const std::filesystem::path resources = argv[1];
    const std::vector<std::string> groups(argv + 2, argv + argc);
    bool ok = true;
    for (const std::string& id : vorlix::LocationArt::Ids()) {
        if (wanted(groups, "locations") || wanted(groups, id)) ok &= vorlix::LocationArt::Write(id, resources);
    }
    if (wanted(groups, "icons")) ok &= vorlix::IconArt::WriteAll(resources);
    if (wanted(groups, "instructions")) ok &= vorlix::InstructionArt::WriteAll(resources);
    if (wanted(groups, "branding")) ok &= vorlix::BrandArt::WriteAll(resources);
    if (wanted(groups, "advert")) ok &= vorlix::BrandArt::WriteAdvert(resources);
    if (wanted(groups, "audio")) ok &= vorlix::SoundArt::WriteAll(resources);
    if (wanted(groups, "audio") || wanted(groups, "music")) ok &= vorlix::MusicArt::WriteAll(resources);
    if (wanted(groups, "blocks")) ok &= vorlix::BlockArt::WriteAll(resources);
    if (!groups.empty() && wanted(groups, "desktop-icons")) ok &= vorlix::BrandArt::WriteDesktopIcons(resources);
    if (!groups.empty() && wanted(groups, "web-icons")) ok &= vorlix::BrandArt::WriteWebIcons(resources);
    if (!ok) {
        std::fprintf(stderr, "vorlix-assetgen: some files could not be written\n");
        return 1;
    }
    return 0;
}
