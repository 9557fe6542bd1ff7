/*
 * Implements the command line that prints a user-data record as JSON or changes its members. Run
 * picks the command from the arguments; both commands load the record through readRecord, which
 * tells a plain save from a progress backup by its first bytes. Showing accepts either kind, while
 * setting refuses a backup. Setting works on a copy in memory and saves once, after every
 * assignment has been accepted. Failures travel back as Result or Status values, and the command
 * turns them into a message and an exit status.
 */
#include "tools/save/SaveTool.hpp"

#include "core/data/DataIOController.hpp"
#include "core/data/ProgressBackup.hpp"
#include "core/data/UserData.hpp"
#include "core/data/UserDataJson.hpp"
#include "platform/system/RegularFile.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <variant>

namespace vorlix {

namespace {

// Limits only the wrapped member list; the sentence after it is appended without a check.
constexpr std::size_t USAGE_WIDTH = 92;

// The members come from the record's own table, so a new one shows here too.
std::string usage() {
    std::string text = "usage: vorlix-save show FILE           (a save, or a progress backup)\n"
                       "       vorlix-save set FILE Name=Value...\n"
                       "Members:";
    // Length of the text after the last newline, here the 8 characters of "Members:", so the first
    // names continue on that line.
    std::size_t lineLength = text.size() - text.rfind('\n') - 1;
    for (std::size_t i = 0; i < UserData::Members().size(); ++i) {
        // Appended, not "literal" + temporary: g++ 12 warns about that (-Wrestrict, wrongly).
        std::string word = " ";
        word.append(UserData::Members()[i].Name).append(i + 1 < UserData::MEMBER_COUNT ? "," : ".");
        // With 88 characters on the line, a 7-character word would make 95, so a new line starts.
        // There the word loses its leading space and counts as 6.
        if (lineLength + word.size() > USAGE_WIDTH) {
            text += "\n";
            lineLength = 0;
        }
        text += lineLength == 0 ? word.substr(1) : word;
        lineLength += lineLength == 0 ? word.size() - 1 : word.size();
    }
    return text + " Booleans take true or false, the others a 32-bit integer.\n";
}

// The newline after the magic is part of the test, and the strict size comparison keeps that last
// index inside the data.
bool isBackup(const std::vector<std::uint8_t>& bytes) {
    const std::string_view magic = ProgressBackup::MAGIC;
    return bytes.size() > magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin()) &&
           bytes[magic.size()] == '\n';
}

// The record in FILE (a save, or a backup when `backups` allows it), or why there is none
// (`missing` tells that there is no file at all).
Result<UserData> readRecord(const std::string& file, bool& missing, bool backups) {
    const RegularFile::Result read = RegularFile::Read(file, ProgressBackup::MAX_FILE_BYTES);
    missing = read.status == RegularFile::Status::Missing;
    if (missing) return Fail(file + ": no such file");
    if (read.status != RegularFile::Status::Read) return Fail(read.Error);
    // Backups are sorted out before the save's own size limit is applied, since they are read
    // under a limit of their own.
    if (isBackup(read.Bytes)) {
        if (!backups)
            return Fail(file + " is a progress backup, which is not changed here: restore it (vorlix --restore)");
        auto backup = ProgressBackup::Read(read.Bytes);
        if (!backup) return Fail(file + " " + backup.Error());
        return backup.Value().User;
    }
    if (read.Bytes.size() > DataIOController::MAX_FILE_BYTES) {
        return Fail(file + " is larger than " + std::to_string(DataIOController::MAX_FILE_BYTES) +
                    " bytes, far more than a save");
    }
    auto decoded = DataIOController::Decode(read.Bytes);
    if (!decoded) return Fail(file + ": not a user-data file: " + decoded.Error());
    return decoded.Value();
}

// Names must match exactly, case included; null means there is no such member.
const UserData::Member* findMember(std::string_view name) {
    for (const auto& member : UserData::Members()) {
        if (member.Name == name) return &member;
    }
    return nullptr;
}

// Applies one "Name=Value" to `data`; a failure says why it cannot.
Status assign(UserData& data, const std::string& assignment) {
    // Splits at the first equals sign, so "A=b=c" gives the name "A" and the value "b=c".
    const auto equals = assignment.find('=');
    if (equals == std::string::npos) return Fail("\"" + assignment + "\" is not Name=Value");
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const UserData::Member* member = findMember(name);
    if (!member) return Fail("unknown member \"" + name + "\"");
    // The kind of member pointer held in `Field` decides how the value is parsed. `flag` points to
    // that member pointer, hence the two stars: one fetches it, the other belongs to the member
    // access.
    if (auto* flag = std::get_if<bool UserData::*>(&member->Field)) {
        if (value == "true") data.** flag = true;
        else if (value == "false") data.** flag = false;
        else return Fail(name + " takes true or false, not \"" + value + "\"");
        return {};
    }
    auto field = std::get<std::int32_t UserData::*>(member->Field);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be consumed: "12x" stops at the x and is refused, as is 2147483648,
    // which overflows. A minus sign is accepted, but a plus sign or leading space is not. `data`
    // is untouched until this has passed.
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        return Fail(name + " takes a 32-bit integer, not \"" + value + "\"");
    }
    data.*field = number;
    return {};
}

int show(const std::string& file, std::ostream& out, std::ostream& err) {
    bool missing = false;
    auto record = readRecord(file, missing, true);
    if (!record) {
        err << "vorlix-save: " << record.Error() << "\n";
        return SaveTool::EXIT_ERROR;
    }
    // The ordered JSON type keeps members in the order they were inserted instead of sorting them
    // by name.
    out << UserDataToJson<nlohmann::ordered_json>(record.Value()).dump(2) << "\n";
    return SaveTool::EXIT_OK;
}

// A missing file is the one read failure that lets the command go on, starting from a default
// UserData. Any other failure stops it, so a file that could not be understood is not replaced by
// a fresh record.
int set(const std::string& file, const std::vector<std::string>& assignments, std::ostream& err) {
    bool missing = false;
    auto record = readRecord(file, missing, false);
    UserData data;
    if (!record) {
        if (!missing) {
            err << "vorlix-save: " << record.Error() << " (left as it is)\n";
            return SaveTool::EXIT_ERROR;
        }
    } else {
        data = record.Value();
    }
    // Assignments apply from left to right, so a repeated name keeps its last value. If the third
    // of three is bad, the first two are dropped with it, because the save comes after the loop.
    for (const auto& assignment : assignments) {
        if (const Status assigned = assign(data, assignment); !assigned.Ok()) {
            err << "vorlix-save: " << assigned.Error() << "; nothing written\n";
            return SaveTool::EXIT_ERROR;
        }
    }
    if (!DataIOController().Save(file, data)) {
        err << "vorlix-save: could not save " << file << "\n";
        return SaveTool::EXIT_ERROR;
    }
    return SaveTool::EXIT_OK;
}

} // namespace

int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help counts only as the sole argument; "show help" reads a file named help.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << usage();
        return EXIT_OK;
    }
    if (args.size() == 2 && args[0] == "show") return show(args[1], out, err);
    // At least one assignment is required, so "set FILE" alone falls through to the usage text on
    // `err`.
    if (args.size() >= 3 && args[0] == "set") {
        return set(args[1], std::vector<std::string>(args.begin() + 2, args.end()), err);
    }
    err << usage();
    return EXIT_USAGE;
}

} // namespace vorlix
