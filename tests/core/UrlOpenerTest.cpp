/*
 * Tests which addresses UrlOpener agrees to open and how they reach the system. The fixture swaps
 * the launcher for one that records addresses, so no browser starts and each refusal can be seen
 * as an empty list. The last test calls the real system launcher instead, with a fake xdg-open
 * placed first on PATH, and reads back from a file what that script received.
 */
#include "platform/system/UrlOpener.hpp"
#include "engine/testing/LogCapture.hpp"
#include "platform/system/Debug.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UrlOpenerTest : public ::testing::Test {
protected:
    UrlOpenerTest() {
        opener.SetLauncher([this](const std::string& url) {
            // Returning true means a false result from Open can only come from its own check, not
            // from a failed launch.
            launched.push_back(url);
            return true;
        });
    }

    UrlOpener opener;
    std::vector<std::string> launched;
};

TEST_F(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/a/b?c=1&d=2#e", true},
        {"HTTPS://Example.com/Path", true},
        {"https://example.com/$(touch%20x);`id`", true}, // harmless: never reaches a shell
        {"", false},
        {"example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"https:///path", false},
        {"http:/example.com", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--new-window", false},
        {"https://example.com\t", false},
        {"-https://example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
        // Cleared for every case, or an earlier launch would still be in the list.
        launched.clear();
        EXPECT_EQ(opener.Open(c.url), c.allowed);
        if (c.allowed) {
            EXPECT_THAT(launched, ElementsAre(c.url));
        } else {
            EXPECT_THAT(launched, IsEmpty());
        }
    }
}

TEST_F(UrlOpenerTest, RefusalsAreLogged) {
    LogCapture log;
    opener.Open("");
    opener.Open("file:///etc/passwd");
    // An assert, because the lines below index into the list.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "UrlOpener: no link to open");
    EXPECT_NE(log.Lines()[1].find("refused"), std::string::npos);
    EXPECT_NE(log.Lines()[1].find("file:///etc/passwd"), std::string::npos);
}

// The system launcher runs xdg-open found on PATH; a stand-in records the arguments it got.
TEST(UrlOpenerSystem, SystemLauncherPassesTheAddressAsOneArgumentWithoutAShell) {
    std::string pattern = (fs::temp_directory_path() / "vorlix-xdg-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    const fs::path record = folder / "args";
    {
        std::ofstream script(folder / "xdg-open");
        // The script writes the argument count and first argument to args.tmp and then renames it.
        // The record therefore appears complete, and the wait below cannot read half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (folder / "args.tmp").string() << "\"\nmv \""
               << (folder / "args.tmp").string() << "\" \"" << record.string() << "\"\n";
    }
    fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned. PATH is put
    // back before the first assert, so a failure does not leave it changed.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    // A shell would run the touch and split the text at the blank and the ampersand. Passed as one
    // argument, it arrives unchanged and no "pwned" file appears.
    const std::string url = "https://example.com/?a=1&b=$(touch " + (folder / "pwned").string() + ")";
    const bool started = UrlOpener::LaunchWithSystem(url);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The script runs on its own time, so its record is polled for up to 500 times 10 ms, about 5
    // s.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(record));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    fs::remove_all(folder);
}

} // namespace
} // namespace vorlix
