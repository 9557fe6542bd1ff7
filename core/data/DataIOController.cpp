/*
 * Moves the user record between memory and disk. Load turns a file's bytes into a record through
 * Decode, and Save sends Encode's bytes to an atomic write. Both share the set of unreadable
 * paths: a failed Load adds its path, and Save consults the set before it writes, so they must run
 * on the same instance.
 */
#include "core/data/DataIOController.hpp"

#include "core/data/RecordCodec.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/RegularFile.hpp"
#include "platform/system/UnreadableFile.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

DataIOController& DataIOController::Of(Engine& engine) { return engine.Service<DataIOController>(); }

bool DataIOController::keepUnreadable(const std::string& url, const Clock& clock) {
    auto found = unreadable.find(url);
    if (found == unreadable.end()) return true;
    // The path stays in the set until the copy succeeds, so after a failure the next save tries
    // again.
    if (!UnreadableFile::KeepBeforeWriting(url, "DataIOController", clock)) return false;
    unreadable.erase(found);
    return true;
}

std::vector<std::uint8_t> DataIOController::Encode(const UserData& data) {
    return RecordCodec::Encode(data, LIBRARY_NAME);
}

Result<UserData> DataIOController::Decode(std::span<const std::uint8_t> bytes) {
    return RecordCodec::Decode<UserData>(bytes);
}

void DataIOController::Load(const std::string& url, const LoadCallback& callback) {
    const RegularFile::Result file = RegularFile::Read(url, MAX_FILE_BYTES);
    if (file.status == RegularFile::Status::Missing) {
        unreadable.erase(url);
        callback(std::make_shared<UserData>(), true);
        return;
    }
    // Holds the read error; a decoding error replaces it below, so both failures end in the same
    // warning.
    std::string failure = file.Error;
    if (file.status == RegularFile::Status::Read) {
        auto decoded = Decode(file.Bytes);
        if (decoded) {
            unreadable.erase(url);
            callback(std::make_shared<UserData>(decoded.Value()), false);
            return;
        }
        failure = decoded.Error();
    }
    Debug::LogWarning(std::string(WARNING) + failure);
    // Recorded before the callback runs, so a save made inside the callback already finds it.
    unreadable.insert(url);
    callback(std::make_shared<UserData>(), false);
}

bool DataIOController::Save(const std::string& url, const UserData& data, const SaveCallback& callback,
                            const Clock& clock) {
    if (!keepUnreadable(url, clock)) return false;
    if (const Status written = AtomicFile::Write(url, Encode(data)); !written.Ok()) {
        Debug::Log("DataIOController: could not save the user data, the previous file is kept: " + written.Error());
        return false;
    }
    if (callback) callback(data);
    return true;
}

} // namespace vorlix
