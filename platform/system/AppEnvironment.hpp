#pragma once

#include "platform/system/Capabilities.hpp"

#include <string>

namespace vorlix {

/// Facts about where and on what the game runs.
class AppEnvironment {
public:
    /// The folder for the user-data file and the settings: the one set with
    /// SetPersistentDataPath (the --data-dir option), else the platform's: in the browser its
    /// persistent storage (PersistentStorage), on Linux $XDG_DATA_HOME/vorlix or
    /// ~/.local/share/vorlix, elsewhere the folder SDL_GetPrefPath gives. Created when asked
    /// for; no trailing slash.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// Whether the game behaves as its iOS build (the --platform option); false by default.
    /// Only the game controller's start-up reads this; everything else asks GetCapabilities.
    static bool IsIOS();
    /// Chooses the build the game behaves as, and with it the capabilities of that build.
    static void SetIsIOS(bool isIOS);
    /// What the chosen build can do (Capabilities::Of the Android build by default).
    static const Capabilities& GetCapabilities();

    /// Whether an app store can sell things from inside the game (the ad-free upgrade). The
    /// desktop and web builds have none; a phone build with store billing sets it.
    static bool HasStore();
    static void SetHasStore(bool hasStore);
};

} // namespace vorlix
