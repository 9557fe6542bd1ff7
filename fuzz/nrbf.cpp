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
    if (read) {
        // Written again, it reads as the same record and writes as the same bytes (bytes, not
        // records, are compared: a NaN is not equal to itself).
        const std::vector<std::uint8_t> written = NrbfWriter::Write(read.Value());
        const NrbfReadResult again = NrbfReader::Read(written, UserData::CLASS_NAME);
        fuzz::Check(again.Ok(), "what the writer writes, the reader reads");
        fuzz::Check(NrbfWriter::Write(again.Value()) == written, "a written record reads back the same");
        fuzz::Check(again.Value().Members.size() == read->Members.size(), "no member lost or added");
    } else {
        fuzz::Check(!read.Error().empty(), "a refusal says why");
    }

    const auto decoded = DataIOController::Decode(bytes);
    if (decoded) {
        const std::vector<std::uint8_t> saved = DataIOController::Encode(decoded.Value());
        const auto reread = DataIOController::Decode(saved);
        fuzz::Check(reread.Ok() && reread.Value() == decoded.Value(),
                    "a record the game read saves and reads back equal");
        fuzz::Check(saved.size() == DataIOController::Encode(UserData{}).size(), "every save has the same layout");
    }
    return 0;
}
