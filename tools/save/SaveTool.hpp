#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

/// `vorlix-save`: shows and edits user-data files.
///   vorlix-save show FILE                 prints the 17 members as one JSON object (of the save
///                                         a progress backup holds, for a backup file)
///   vorlix-save set FILE Name=Value...    changes members and saves atomically (a new record
///                                         when FILE does not exist)
/// Exit status 0 on success, 1 for an unreadable file, an unknown member, a bad value or a
/// failed save (nothing is written then), 2 for a wrong command line.
class SaveTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_ERROR = 1;
    static constexpr int EXIT_USAGE = 2;

    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace vorlix
