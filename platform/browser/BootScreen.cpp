#include "platform/browser/BootScreen.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// index.html notes performance.now() of the boot screen's first animation frame.
EM_JS(double, bootShownAt, (), {
    var at = Module["vorlixBootShownAt"];
    return typeof at != "number" ? -1 : at;
});
} // namespace
#endif

namespace vorlix {

std::optional<double> BootScreen::SecondsShown() {
#ifdef __EMSCRIPTEN__
    const double at = bootShownAt();
    if (at < 0) return std::nullopt;
    return (emscripten_get_now() - at) / 1000.0;
#else
    return std::nullopt;
#endif
}

} // namespace vorlix
