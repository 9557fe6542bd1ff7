#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::test {

/// How a child process ended and what it printed (standard output and error together).
struct ProcessRun {
    int exitCode = -1; ///< -1 when it could not start or did not exit normally
    std::string log;
    bool Logged(std::string_view text) const { return log.find(text) != std::string::npos; }
};

/// Runs `argv` (no shell) and waits for it; its output goes to `logFile` and into the result.
ProcessRun RunProcess(std::vector<std::string> argv, const std::filesystem::path& logFile);

/// Runs `argv` (no shell) with every file it writes limited to `fileSizeLimit` bytes
/// (RLIMIT_FSIZE, as `ulimit -f` sets it); its output comes through a pipe, which the limit does
/// not cut short.
ProcessRun RunProcessWithFileSizeLimit(std::vector<std::string> argv, std::uint64_t fileSizeLimit);

/// The built game, headless at 60 fixed frames a second with `dataDir` as its data folder,
/// followed by `args`.
ProcessRun RunGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                   const std::filesystem::path& logFile);
/// The command line RunGame runs.
std::vector<std::string> GameCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args);

/// A fresh temporary folder, removed with everything in it when this goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

} // namespace vorlix::test
