/*
 * Asks the page's script, in the browser build, how far a resource pack has come and turns its
 * number into a Status; elsewhere a pack is ready at once and a request does nothing.
 */
#include "engine/resources/ResourcePacks.hpp"

#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// app/web/packs.js: 2 here, 0 to 1 on its way, -1 not asked for, -2 cannot be had now.
EM_JS(double, packStatus, (const char* name), {
    var packs = Module["vorlixPacks"];
    return packs ? packs.status(UTF8ToString(name)) : 2;
});
EM_JS(void, packRequest, (const char* name), {
    var packs = Module["vorlixPacks"];
    if (packs) packs.request(UTF8ToString(name));
});
} // namespace
#endif

namespace vorlix {

ResourcePacks::Status ResourcePacks::Of(std::string_view pack) {
#ifdef __EMSCRIPTEN__
    if (pack.empty()) return {};
    // Copied because a string_view need not end in the zero byte that UTF8ToString reads up to.
    const double code = packStatus(std::string(pack).c_str());
    if (code >= 2) return {};
    if (code == -1) return {State::Missing, 0};
    if (code < 0) return {State::Failed, 0};
    // What is left is the share fetched, and 1 itself still counts as Fetching.
    return {State::Fetching, static_cast<float>(code)};
#else
    (void)pack;
    return {};
#endif
}

void ResourcePacks::Request(std::string_view pack) {
#ifdef __EMSCRIPTEN__
    if (!pack.empty()) packRequest(std::string(pack).c_str());
#else
    (void)pack;
#endif
}

} // namespace vorlix
