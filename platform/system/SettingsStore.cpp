#include "platform/system/SettingsStore.hpp"

#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace vorlix {

SettingsStore& SettingsStore::Default() {
    static std::unique_ptr<SettingsStore> store;
    const std::filesystem::path wanted = std::filesystem::path(AppEnvironment::PersistentDataPath()) / FILE_NAME;
    if (!store) {
        store = std::make_unique<SettingsStore>(wanted);
    } else if (store->path != wanted) {
        *store = SettingsStore(wanted);
    }
    return *store;
}

SettingsStore::SettingsStore(std::filesystem::path file) : path(std::move(file)) { load(); }

void SettingsStore::load() {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        Debug::Log("SettingsStore: cannot read " + path.string() + "; starting empty");
        return;
    }
    const auto document = nlohmann::json::parse(text.str(), nullptr, false);
    if (!document.is_object()) {
        Debug::Log("SettingsStore: " + path.string() + " is not a JSON object; starting empty");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            Debug::Log("SettingsStore: ignoring " + key + " in " + path.string() + ": not a string");
        }
    }
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto found = values.find(key);
    return found == values.end() ? std::string(defaultValue) : found->second;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::string(value));
    } else {
        found->second = std::string(value);
    }
    Save();
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    Save();
}

void SettingsStore::DeleteAll() {
    values.clear();
    Save();
}

bool SettingsStore::Save() const {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) document[key] = value;
    // Invalid UTF-8 in a key or value is written replaced rather than refused.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto error = AtomicFile::Write(path, text)) {
        Debug::Log("SettingsStore: could not save: " + *error);
        return false;
    }
    return true;
}

} // namespace vorlix
