/*
 * Turns the packaged JSON into a list of placement settings that is searched by name. Load fetches
 * the text and logs the problems that Parse collects, while Parse itself neither logs nor reads a
 * resource, so it works on any string. An entry is built in a local config and joins the list only
 * after its last check, so a faulty one leaves nothing but its problem lines. Names stay unique
 * because Parse skips a repeated one and Set overwrites it.
 */
#include "engine/ads/AdPlacementSettings.hpp"

#include "engine/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <nlohmann/json.hpp>

namespace vorlix {

namespace {

std::string entryName(std::size_t index) { return "placement " + std::to_string(index); }

// The optional text member `key` of `object`; false (with a problem) when it is there but not text.
bool readText(const nlohmann::json& object, const char* key, std::string& out, std::string_view where,
              std::vector<std::string>& problems) {
    // A missing key counts as success and leaves `out` as it was, so a caller that needs a value
    // must test for it.
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        problems.push_back(std::string(where) + ": \"" + key + "\" must be a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

AdPlacementSettings AdPlacementSettings::Load() {
    const std::string source = std::string(RESOURCE_PATH) + ".json";
    auto text = Resources::LoadText(RESOURCE_PATH);
    if (!text) {
        Debug::LogWarning("Ads: placement settings " + source + " not found; no advert can load");
        return {};
    }
    std::vector<std::string> problems;
    AdPlacementSettings settings = Parse(*text, source, problems);
    for (const std::string& problem : problems) Debug::LogWarning("Ads: " + problem);
    return settings;
}

AdPlacementSettings AdPlacementSettings::Parse(std::string_view json, std::string_view source,
                                               std::vector<std::string>& problems) {
    AdPlacementSettings settings;
    const std::string file(source);
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
    if (document.is_discarded()) {
        problems.push_back(file + ": not valid JSON");
        return settings;
    }
    // The key is tested before it is indexed, because indexing a non-const JSON object with a
    // missing key would insert a null.
    if (!document.is_object() || !document.contains("placements") || !document["placements"].is_array()) {
        problems.push_back(file + ": expected an object with a \"placements\" list");
        return settings;
    }
    const nlohmann::json& list = document["placements"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        std::string where = file + ", " + entryName(i);
        if (!entry.is_object()) {
            problems.push_back(where + ": expected an object; left out");
            continue;
        }
        AdPlacementConfig config;
        // A "name" that is not text yields two problem lines, readText's and this one; a missing
        // or empty name yields only this one.
        if (!readText(entry, "name", config.Name, where, problems) || config.Name.empty()) {
            problems.push_back(where + ": needs a \"name\"; left out");
            continue;
        }
        where += " (\"" + config.Name + "\")";
        std::string kind;
        // The result can be ignored: a missing or non-text kind leaves the string empty, which
        // ParseAdPlacementKind rejects.
        readText(entry, "kind", kind, where, problems);
        auto parsedKind = ParseAdPlacementKind(kind);
        if (!parsedKind) {
            problems.push_back(where + ": \"kind\" must be \"interstitial\" or \"rewarded\"; left out");
            continue;
        }
        config.Kind = *parsedKind;
        if (auto it = entry.find("autoLoad"); it != entry.end()) {
            if (!it->is_boolean()) {
                problems.push_back(where + ": \"autoLoad\" must be true or false; left out");
                continue;
            }
            config.AutoLoad = it->get<bool>();
        }
        // Without "adUnitIds" the entry is kept, with both identifiers empty.
        if (auto it = entry.find("adUnitIds"); it != entry.end()) {
            if (!it->is_object()) {
                problems.push_back(where + ": \"adUnitIds\" must be an object; left out");
                continue;
            }
            if (!readText(*it, "android", config.AndroidAdUnitId, where, problems) ||
                !readText(*it, "ios", config.IosAdUnitId, where, problems)) {
                continue;
            }
        }
        // Checked last, so a rejected entry does not reserve its name: if placement 0 is left out,
        // placement 1 may still use it.
        if (settings.Find(config.Name)) {
            problems.push_back(where + ": the name is already used by an earlier placement; left out");
            continue;
        }
        settings.placements.push_back(std::move(config));
    }
    return settings;
}

// The pointer refers into the vector, so a later Set that adds a placement may invalidate it.
const AdPlacementConfig* AdPlacementSettings::Find(std::string_view name) const {
    for (const auto& config : placements) {
        if (config.Name == name) return &config;
    }
    return nullptr;
}

void AdPlacementSettings::Set(AdPlacementConfig config) {
    for (auto& existing : placements) {
        if (existing.Name == config.Name) {
            existing = std::move(config);
            return;
        }
    }
    placements.push_back(std::move(config));
}

} // namespace vorlix
