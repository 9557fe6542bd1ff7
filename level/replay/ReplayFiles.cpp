/*
 * Keeps the codes of the last and best runs as text files in the persistent data folder, and reads
 * such files back. Keep encodes the run once, then decodes the stored best through Read to decide
 * whether to replace it. Problems with the file and with the code both come back as a refusal
 * text.
 */
#include "level/replay/ReplayFiles.hpp"

#include "engine/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/PersistentStorage.hpp"
#include "platform/system/RegularFile.hpp"

namespace vorlix {

namespace {

bool write(const std::filesystem::path& path, const std::string& code) {
    if (const Status written = AtomicFile::Write(path, code + "\n"); !written.Ok()) {
        Debug::LogWarning("replay: could not keep " + path.filename().string() + ": " + written.Error());
        return false;
    }
    // Reached only after a successful write.
    PersistentStorage::Written(path);
    return true;
}

} // namespace

ReplayCode::Decoded ReplayFiles::Read(const std::filesystem::path& path) {
    ReplayCode::Decoded out;
    // A code's largest size and its line end.
    RegularFile::Result file = RegularFile::Read(path, ReplayCode::MAX_CHARS + 2);
    switch (file.status) {
    case RegularFile::Status::Read: break;
    case RegularFile::Status::Missing: out.refusal = "there is no file " + path.string(); return out;
    case RegularFile::Status::TooLarge: out.refusal = "it is too long to be a replay"; return out;
    default: out.refusal = file.Error; return out;
    }
    return ReplayCode::Decode(std::string(file.Bytes.begin(), file.Bytes.end()));
}

void ReplayFiles::Keep(Engine& engine, const ReplayRecord& record) {
    const std::filesystem::path folder = AppEnvironment::Of(engine).PersistentDataPath();
    // Without a data folder nothing is kept, and nothing is logged.
    if (folder.empty()) return;
    const std::string code = ReplayCode::Encode(record);
    write(folder / LAST_RUN, code);
    const ReplayCode::Decoded best = Read(folder / BEST_RUN);
    // A tie keeps the older run: 40 blocks do not replace 40.
    if (!best.record || best.record->blocks < record.blocks) write(folder / BEST_RUN, code);
}

} // namespace vorlix
