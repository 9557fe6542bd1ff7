// The settings store's file on any text: what it reads, it writes back and reads again the same,
// and another program's entries keep the very text they had through a change of ours.

#include "Fuzz.hpp"

#include "platform/system/SettingsStore.hpp"

#include <string_view>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contents = SettingsStore::Parse(text);
    if (!contents) {
        fuzz::Check(!contents.Error().empty(), "a refusal says why");
        return 0;
    }
    for (const auto& [key, value] : contents->Others) {
        fuzz::Check(!contents->Strings.contains(key), "a key is a string or another entry, not both");
        fuzz::Check(text.find(value) != std::string_view::npos, "another entry's value is the text it was read as");
    }
    const std::string written = SettingsStore::Format(*contents);
    const auto reread = SettingsStore::Parse(written);
    fuzz::Check(reread.Ok(), "what the store writes, it reads");
    fuzz::Check(*reread == *contents, "every entry, string or not, survives a write");

    // A change of the game's own, as SetString makes it.
    SettingsStore::Contents changed = *contents;
    const std::string key = changed.Others.contains("timeLastGemsRewarded") ? "fuzz" : "timeLastGemsRewarded";
    changed.Others.erase(key);
    changed.Strings[key] = "-8586237700854775808";
    const auto afterChange = SettingsStore::Parse(SettingsStore::Format(changed));
    fuzz::Check(afterChange.Ok(), "a changed store reads");
    fuzz::Check(afterChange->Others == changed.Others, "another program's entries survive a change byte for byte");
    fuzz::Check(afterChange->Strings == changed.Strings, "the change itself is read back");
    return 0;
}
