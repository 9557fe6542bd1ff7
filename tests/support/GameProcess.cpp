/*
 * Runs child processes for the tests, waits for them and hands back exit code and output, and
 * manages temporary folders. RunGame passes the command from GameCommand to RunProcess, which
 * collects output through a log file, whereas RunProcessWithFileSizeLimit forks and reads a pipe.
 */
#include "support/GameProcess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace vorlix::test {

ProcessRun RunProcess(std::vector<std::string> args, const std::filesystem::path& logFile) {
    // The pointers refer to the strings in args, which must not change while argv is in use; the
    // final null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open above, so that descriptor 2 duplicates the log. Sharing one file offset
    // keeps the two streams from overwriting each other.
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

ProcessRun RunProcessWithFileSizeLimit(std::vector<std::string> args, std::uint64_t fileSizeLimit) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ProcessRun run;
    int output[2];
    if (::pipe(output) != 0) return run;
    // Forking lets the child lower its own limit before the exec, while the test process keeps its
    // limit.
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::close(output[0]);
        ::close(output[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[4096];
    // read returns 0 once all write ends are closed, which is why the parent closed its copy
    // first. Draining the pipe before waitpid keeps a talkative child from blocking on a full
    // pipe.
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        run.log.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    // The pid > 0 test matters after a failed fork, because waitpid(-1) would wait for any child.
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> GameCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    std::vector<std::string> all{std::string(VORLIX_BUILD_DIR) + "/vorlix",
                                 "--headless",
                                 "--fixed-dt",
                                 "0.0166667",
                                 "--data-dir",
                                 dataDir.string()};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

ProcessRun RunGame(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                   const std::filesystem::path& logFile) {
    std::filesystem::create_directories(dataDir);
    return RunProcess(GameCommand(dataDir, args), logFile);
}

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp fills in the Xs in place. On failure path stays empty and the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

} // namespace vorlix::test
