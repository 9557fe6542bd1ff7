// The MS-NRBF reader on any bytes, with a write-then-read round trip of whatever it reads, and
// the user-data record read from them the way a save file is.

#include "Fuzz.hpp"

#include "core/data/DataIOController.hpp"
#include "engine/serialization/NrbfReader.hpp"
#include "engine/serialization/NrbfWriter.hpp"

#include <span>

using namespace vorlix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const NrbfReadResult read = NrbfReader::Read(bytes, UserData::CLASS_NAME);
    if (const auto* record = std::get_if<NrbfClassRecord>(&read)) {
        // Written again, it reads as the same record and writes as the same bytes (bytes, not
        // records, are compared: a NaN is not equal to itself).
        const std::vector<std::uint8_t> written = NrbfWriter::Write(*record);
        const NrbfReadResult again = NrbfReader::Read(written, UserData::CLASS_NAME);
        fuzz::Check(std::holds_alternative<NrbfClassRecord>(again), "what the writer writes, the reader reads");
        fuzz::Check(NrbfWriter::Write(std::get<NrbfClassRecord>(again)) == written,
                    "a written record reads back the same");
        fuzz::Check(std::get<NrbfClassRecord>(again).Members.size() == record->Members.size(),
                    "no member lost or added");
    } else {
        fuzz::Check(!std::get<std::string>(read).empty(), "a refusal says why");
    }

    const auto decoded = DataIOController::Decode(bytes);
    if (const auto* user = std::get_if<UserData>(&decoded)) {
        const std::vector<std::uint8_t> saved = DataIOController::Encode(*user);
        const auto reread = DataIOController::Decode(saved);
        fuzz::Check(std::holds_alternative<UserData>(reread) && std::get<UserData>(reread) == *user,
                    "a record the game read saves and reads back equal");
        fuzz::Check(saved.size() == DataIOController::Encode(UserData{}).size(), "every save has the same layout");
    }
    return 0;
}
