#include "platform/system/SettingsStore.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/RegularFile.hpp"
#include "platform/system/UnreadableFile.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace vorlix {

namespace {

// The deepest nesting of arrays and objects in a JSON text, strings skipped.
int nestingOf(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::optional<SettingsStore::Contents> SettingsStore::Parse(std::string_view text, std::string& error) {
    if (nestingOf(text) > MAX_NESTING) {
        error = "nested more than " + std::to_string(MAX_NESTING) + " levels deep";
        return std::nullopt;
    }
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        error = document.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    Contents contents;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            contents.Strings.emplace(key, value.get<std::string>());
        } else {
            contents.Others.emplace(key, value.dump());
        }
    }
    return contents;
}

std::string SettingsStore::Format(const Contents& contents) {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : contents.Strings) document[key] = value;
    for (const auto& [key, text] : contents.Others) {
        auto value = nlohmann::json::parse(text, nullptr, false);
        if (!value.is_discarded()) document[key] = std::move(value);
    }
    // Invalid UTF-8 in a key or value is written replaced rather than refused.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

namespace {
// An engine's store, made when first asked for.
struct GameSettings {
    std::optional<SettingsStore> store;
};
} // namespace

SettingsStore& SettingsStore::Of(Engine& engine) {
    std::optional<SettingsStore>& store = engine.Service<GameSettings>().store;
    const std::filesystem::path wanted = std::filesystem::path(AppEnvironment::Of(engine).PersistentDataPath()) /
                                         FILE_NAME;
    if (!store || store->path != wanted) store.emplace(wanted, Clock::Of(engine));
    return *store;
}

SettingsStore::SettingsStore(std::filesystem::path file, const Clock& storeClock)
    : path(std::move(file)), clock(&storeClock) {
    load();
}

void SettingsStore::load() {
    const RegularFile::Result file = RegularFile::Read(path, MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Missing) return;
    std::string error = file.Error;
    if (file.status == RegularFile::Status::Read) {
        const std::string_view text(reinterpret_cast<const char*>(file.Bytes.data()), file.Bytes.size());
        if (auto parsed = Parse(text, error)) {
            contents = std::move(*parsed);
            return;
        }
        error = path.string() + " is " + error;
    }
    Debug::Log("SettingsStore: " + error + "; starting empty");
    keepOnSave = true;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = contents.Strings.find(key);
    return found == contents.Strings.end() ? std::string(defaultValue) : found->second;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (auto other = contents.Others.find(key); other != contents.Others.end()) contents.Others.erase(other);
    auto found = contents.Strings.find(key);
    if (found == contents.Strings.end()) {
        contents.Strings.emplace(std::string(key), std::string(value));
    } else {
        found->second = std::string(value);
    }
    Save();
}

bool SettingsStore::HasKey(std::string_view key) const { return contents.Strings.find(key) != contents.Strings.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = contents.Strings.find(key);
    auto other = contents.Others.find(key);
    if (found == contents.Strings.end() && other == contents.Others.end()) return;
    if (found != contents.Strings.end()) contents.Strings.erase(found);
    if (other != contents.Others.end()) contents.Others.erase(other);
    Save();
}

void SettingsStore::DeleteAll() {
    contents = {};
    Save();
}

bool SettingsStore::Save() {
    if (keepOnSave) {
        if (!UnreadableFile::KeepBeforeWriting(path, "SettingsStore", *clock)) return false;
        keepOnSave = false;
    }
    if (auto error = AtomicFile::Write(path, Format(contents))) {
        Debug::Log("SettingsStore: could not save: " + *error);
        return false;
    }
    return true;
}

} // namespace vorlix
