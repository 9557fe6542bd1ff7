#include "core/data/DataIOController.hpp"

#include "platform/serialization/NrbfReader.hpp"
#include "platform/serialization/NrbfWriter.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vorlix {

namespace {

std::variant<std::vector<std::uint8_t>, std::string> readFile(const std::string& url) {
    std::ifstream in(url, std::ios::binary);
    if (!in) return "cannot open " + url + ": " + std::strerror(errno);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot read " + url;
    return bytes;
}

} // namespace

std::vector<std::uint8_t> DataIOController::Encode(const UserData& data) {
    NrbfClassRecord record{std::string(UserData::CLASS_NAME), std::string(LIBRARY_NAME), {}};
    record.Members.reserve(UserData::MEMBER_COUNT);
    for (const auto& member : UserData::Members()) {
        std::visit([&](auto field) { record.Members.push_back({std::string(member.Name), data.*field}); }, member.Field);
    }
    return NrbfWriter::Write(record);
}

std::variant<UserData, std::string> DataIOController::Decode(std::span<const std::uint8_t> bytes) {
    auto read = NrbfReader::Read(bytes, UserData::CLASS_NAME);
    if (auto* error = std::get_if<std::string>(&read)) return std::move(*error);
    const auto& record = std::get<NrbfClassRecord>(read);
    UserData data;
    // Members are matched by name; every member of the class must be there with its type, and
    // members the class does not have are ignored, as .NET's formatter does.
    for (const auto& member : UserData::Members()) {
        const NrbfMember* stored = record.Find(member.Name);
        if (!stored) return "member \"" + std::string(member.Name) + "\" is missing";
        const bool typeMatches = std::visit(
            [&](auto field) {
                using Value = std::remove_reference_t<decltype(data.*field)>;
                if (const auto* value = std::get_if<Value>(&stored->Value)) {
                    data.*field = *value;
                    return true;
                }
                return false;
            },
            member.Field);
        if (!typeMatches) return "member \"" + std::string(member.Name) + "\" has the wrong type";
    }
    return data;
}

void DataIOController::Load(const std::string& url, const LoadCallback& callback) {
    std::error_code error;
    if (!std::filesystem::exists(url, error) && !error) {
        callback(std::make_shared<UserData>(), true);
        return;
    }
    std::string failure;
    if (error) {
        failure = "cannot check " + url + ": " + error.message();
    } else {
        auto bytes = readFile(url);
        if (auto* message = std::get_if<std::string>(&bytes)) {
            failure = *message;
        } else {
            auto decoded = Decode(std::get<std::vector<std::uint8_t>>(bytes));
            if (auto* data = std::get_if<UserData>(&decoded)) {
                callback(std::make_shared<UserData>(*data), false);
                return;
            }
            failure = std::get<std::string>(decoded);
        }
    }
    Debug::LogWarning(std::string(WARNING) + failure);
    callback(std::make_shared<UserData>(), false);
}

bool DataIOController::Save(const std::string& url, const UserData& data, const SaveCallback& callback) {
    if (auto error = AtomicFile::Write(url, Encode(data))) {
        Debug::Log("DataIOController: could not save the user data, the previous file is kept: " + *error);
        return false;
    }
    if (callback) callback(data);
    return true;
}

} // namespace vorlix
