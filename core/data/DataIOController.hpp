#pragma once

#include "core/data/UserData.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/Result.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlix {

class Engine;

/// Reads and writes the user-data file: one MS-NRBF record of class "vorlix.UserData", the
/// bytes .NET's binary formatter writes for the same class. Remembers which files it could not
/// read, so that it keeps them aside before writing over them.
class DataIOController {
public:
    /// The engine's, made on first use: the game's reads and writes go through it.
    static DataIOController& Of(Engine& engine);

    /// The library name .NET gives the game's code library "vorlix".
    static constexpr std::string_view LIBRARY_NAME = "vorlix, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view WARNING = "DataIOController: derialization execption encountered: ";
    /// Far above a real save (440 bytes): a larger file is refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    using LoadCallback = std::function<void(std::shared_ptr<UserData> userData, bool isFirstLoad)>;
    using SaveCallback = std::function<void(const UserData& data)>;

    /// Reads the file at `url` and calls `callback` once, before returning: with a new record
    /// and isFirstLoad true when there is no file; with the stored record, or a new one after
    /// logging WARNING and the reason when the file cannot be read, and isFirstLoad false. Only
    /// a regular file of at most MAX_FILE_BYTES is read.
    void Load(const std::string& url, const LoadCallback& callback);

    /// Replaces the file at `url` with `data`, atomically: on failure the previous file stays
    /// whole, one line is logged and false returned (the game goes on). A file that Load could
    /// not read is first kept aside (UnreadableFile), with one line naming the copy; when it
    /// cannot be kept, nothing is written; the copy's name carries the time of `clock`.
    /// `callback`, if given, is called with `data` after a successful save.
    bool Save(const std::string& url, const UserData& data, const SaveCallback& callback = {},
              const Clock& clock = Clock::System());

    /// The record in the stored bytes, or the reason they are not one. Read as .NET's formatter
    /// reads the class: a missing member keeps its default, unknown members are ignored, and a
    /// member stored as another primitive type is converted when its value fits.
    static Result<UserData> Decode(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> Encode(const UserData& data);

private:
    // Before the first write over a file Load could not read: keeps that file. False when it
    // could not be kept, and then nothing may be written.
    bool keepUnreadable(const std::string& url, const Clock& clock);

    std::set<std::string> unreadable; // by path
};

} // namespace vorlix
