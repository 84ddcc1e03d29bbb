// The log file on a machine that says no: lines the disk refuses (full, or the folder gone) are
// held and written, with a word about the gap, as soon as the file can be written again.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/TempDir.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {
std::string Read(const std::string& path) {
    std::string text;
    Platform::ReadAllText(path, text);
    return text;
}
}  // namespace

TEST(LogFile, LinesTheDiskRefusesAreHeldAndWrittenWhenItTakesThemAgain) {
    struct Case {
        const char* name;
        bool removeFolder;  // else: the disk is full (a file-size limit)
    };
    for (const Case& c : {Case{"the folder removed and made again", true}, Case{"a full disk", false}}) {
        test::TempDir dir;
        const std::string folder = dir / "data";
        const std::string path = folder + "/bonefield.log";
        fs::create_directories(folder);
        Log::SetFile(path);
        Log::Info("before the trouble");
        {
            rlimit saved{};
            getrlimit(RLIMIT_FSIZE, &saved);
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            if (c.removeFolder) {
                fs::remove_all(folder);
            } else {
                rlimit full = saved;
                full.rlim_cur = fs::file_size(path);
                setrlimit(RLIMIT_FSIZE, &full);
            }
            Log::Info("during the trouble, one");
            Log::Warning("during the trouble, two");
            if (c.removeFolder) fs::create_directories(folder);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the log tries again once a second
        Log::Info("after the trouble");
        Log::SetFile("");
        const std::string text = Read(path);
        for (const char* line : {"[info] during the trouble, one\n", "[warn] during the trouble, two\n",
                                 "[info] after the trouble\n", "could not be written for a while"})
            EXPECT_NE(text.find(line), std::string::npos) << c.name << ": " << line << "\n" << text;
        EXPECT_LT(text.find("during the trouble, two"), text.find("after the trouble")) << c.name;
    }
}
