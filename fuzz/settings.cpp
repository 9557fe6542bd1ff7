// The settings store's file on any text: what it reads, it writes back and reads again the same.

#include "Fuzz.hpp"

#include "platform/system/SettingsStore.hpp"

#include <string_view>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto contents = SettingsStore::Parse(text, error);
    if (!contents) {
        fuzz::Check(!error.empty(), "a refusal says why");
        return 0;
    }
    // Strings and other entries sit in separate containers, so nothing in their types stops one
    // key from appearing in both.
    for (const auto& [key, value] : contents->Others) {
        fuzz::Check(!contents->Strings.contains(key), "a key is a string or another entry, not both");
    }
    // The parsed contents are compared, not the text, so a change of layout is no failure.
    const std::string written = SettingsStore::Format(*contents);
    std::string again;
    const auto reread = SettingsStore::Parse(written, again);
    // Must come before the comparison below, which dereferences the optional.
    fuzz::Check(reread.has_value(), "what the store writes, it reads");
    fuzz::Check(*reread == *contents, "every entry, string or not, survives a write");
    return 0;
}
