#pragma once

#include "core/data/UserData.hpp"

#include <string>
#include <variant>

namespace vorlix {

/// The record as one JSON object, its members under their stored names and in stored order
/// (when `Json` keeps order, as nlohmann::ordered_json does).
template <class Json>
Json UserDataToJson(const UserData& user) {
    Json out = Json::object();
    for (const UserData::Member& member : UserData::Members()) {
        std::visit([&](auto field) { out[std::string(member.Name)] = user.*field; }, member.Field);
    }
    return out;
}

} // namespace vorlix
