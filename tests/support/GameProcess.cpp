#include "support/GameProcess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vorlix::test {

ProcessRun RunProcess(std::vector<std::string> args, const std::filesystem::path& logFile) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    ProcessRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(logFile);
    std::stringstream text;
    text << in.rdbuf();
    run.log = text.str();
    return run;
}

ProcessRun RunGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                   const std::filesystem::path& logFile) {
    std::filesystem::create_directories(dataDir);
    std::vector<std::string> all{std::string(VORLIX_BUILD_DIR) + "/vorlix", "--headless", "--fixed-dt", "0.0166667",
                                 "--data-dir", dataDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(std::move(all), logFile);
}

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

} // namespace vorlix::test
