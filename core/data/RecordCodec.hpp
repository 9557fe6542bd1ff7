#pragma once

#include "core/data/RecordMember.hpp"
#include "engine/serialization/NrbfReader.hpp"
#include "engine/serialization/NrbfWriter.hpp"
#include "platform/system/Result.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vorlix {

/// A record class in the MS-NRBF layout .NET's binary formatter writes, for every class that
/// names itself (`Record::CLASS_NAME`) and lists its members (`Record::Members()`, stored order).
/// Read as that formatter reads a class: members matched by exact name, a member the file does
/// not hold keeps the record's default (a file older than the member), members the record does
/// not know are ignored (a file newer than the game), and a member stored as another primitive
/// type is converted when its value fits.
class RecordCodec {
public:
    template <class Record>
    static std::vector<std::uint8_t> Encode(const Record& data, std::string_view libraryName) {
        NrbfClassRecord record{std::string(Record::CLASS_NAME), std::string(libraryName), {}};
        record.Members.reserve(Record::Members().size());
        for (const RecordMember<Record>& member : Record::Members()) {
            std::visit(
                [&](auto field) {
                    record.Members.push_back({std::string(member.Name), data.*field});
                },
                member.Field);
        }
        return NrbfWriter::Write(record);
    }

    /// The record in the stored bytes, or the reason they are not one.
    template <class Record>
    static Result<Record> Decode(std::span<const std::uint8_t> bytes) {
        auto read = NrbfReader::Read(bytes, Record::CLASS_NAME);
        if (!read) return Fail(read.Error());
        const NrbfClassRecord& record = read.Value();
        Record data;
        for (const RecordMember<Record>& member : Record::Members()) {
            const NrbfMember* stored = record.Find(member.Name);
            if (!stored) continue;
            const bool converted = std::visit(
                [&](auto field) {
                    using Value = std::remove_reference_t<decltype(data.*field)>;
                    std::optional<Value> value;
                    if constexpr (std::is_same_v<Value, bool>) {
                        value = toBoolean(stored->Value);
                    } else {
                        value = toInt32(stored->Value);
                    }
                    if (value) data.*field = *value;
                    return value.has_value();
                },
                member.Field);
            if (!converted) {
                return Fail(refusal(member.Name, stored->Value, std::holds_alternative<bool Record::*>(member.Field)));
            }
        }
        return data;
    }

private:
    // A stored value as .NET's Convert.ToBoolean and Convert.ToInt32 convert it; nothing when
    // they would refuse it.
    static std::optional<bool> toBoolean(const NrbfValue& value);
    static std::optional<std::int32_t> toInt32(const NrbfValue& value);
    static std::string refusal(std::string_view member, const NrbfValue& stored, bool isBoolean);
};

} // namespace vorlix
