#pragma once

#include <string>

namespace vorlix {

/// Facts about where and on what the game runs.
class AppEnvironment {
public:
    /// The folder for the user-data file and the settings: the one set with
    /// SetPersistentDataPath (the --data-dir option), else $XDG_DATA_HOME/vorlix, else
    /// ~/.local/share/vorlix. Created when asked for; no trailing slash.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// Whether the game behaves as its iOS build (the --platform option); false by default.
    static bool IsIOS();
    static void SetIsIOS(bool isIOS);

    /// Whether an app store can sell things from inside the game (the ad-free upgrade). The
    /// desktop and web builds have none; a phone build with store billing sets it.
    static bool HasStore();
    static void SetHasStore(bool hasStore);
};

} // namespace vorlix
