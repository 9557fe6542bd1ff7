#pragma once

#include "platform/system/Capabilities.hpp"

#include <string>

namespace vorlix {

/// Facts about where and on what the game runs, one set for each engine.
class AppEnvironment {
public:
    /// The environment of `engine`'s game (any keeper of services).
    template <class Keeper>
    static AppEnvironment& Of(Keeper& engine) {
        return engine.template Service<AppEnvironment>();
    }

    /// The folder for the user-data file and the settings: the one set with
    /// SetPersistentDataPath (the --data-dir option), else the platform's (DefaultDataPath).
    /// Created when asked for; no trailing slash.
    std::string PersistentDataPath() const;
    void SetPersistentDataPath(std::string path);
    /// The platform's own folder: in the browser its persistent storage (PersistentStorage), on
    /// Linux $XDG_DATA_HOME/vorlix or ~/.local/share/vorlix, elsewhere the folder SDL_GetPrefPath
    /// gives.
    static std::string DefaultDataPath();

    /// Whether the game behaves as its iOS build (the --platform option); false by default.
    /// Only the game controller's start-up reads this; everything else asks GetCapabilities.
    bool IsIOS() const { return isIOS; }
    /// Chooses the build the game behaves as, and with it the capabilities of that build.
    void SetIsIOS(bool value);
    /// What the chosen build can do (Capabilities::Of the Android build by default), less the
    /// adverts when they are not allowed.
    const Capabilities& GetCapabilities() const { return capabilities; }
    /// Whether this run may show adverts at all (true by default): a build that has them runs
    /// as one without them when it has no advertising service to show them.
    void SetAdvertsAllowed(bool value);

    /// Whether an app store can sell things from inside the game (the ad-free upgrade). The
    /// desktop and web builds have none; a phone build with store billing sets it.
    bool HasStore() const { return hasStore; }
    void SetHasStore(bool value) { hasStore = value; }

private:
    std::string dataPath;
    bool isIOS = false;
    bool advertsAllowed = true;
    Capabilities capabilities = Capabilities::Of(Capabilities::Build::Android);
    bool hasStore = false;
};

} // namespace vorlix
