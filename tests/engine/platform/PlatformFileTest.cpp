/*
 * Checks the file helpers against a real file system: atomic and plain writes, renames, and reads
 * with a size limit. The tests work in their own TempDir, provoke one failure at a time, then look
 * at what is left on disk and at what a LogCapture collected. A failed call must return false, log
 * the system's reason and leave the existing files as they were. The full disk is imitated with a
 * process-wide resource limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/TempDir.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(Platform::ReadAllText(path, text)) << path;
    return text;
}

// Lets this process write files of at most `bytes` bytes while it lives: a disk that is full.
class FileSizeLimit {
  public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default kills the process; ignored, the
    // write fails with EFBIG instead. Only the soft limit is lowered: an unprivileged process may
    // raise it again up to the hard limit, which the destructor relies on.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so no write can exceed it once the signal has its old handler
        // again.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(PlatformFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const std::string path = dir / "PlayerSave";
    ASSERT_TRUE(Platform::WriteAllTextAtomic(path, "first", false));
    ASSERT_TRUE(Platform::WriteAllTextAtomic(path, "second, longer", true));
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(PlatformFile, FailedAtomicWriteKeepsTheOldFileAndNamesPathAndReason) {
    struct Case {
        const char* name;
        void (*breakDisk)(const test::TempDir&, const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"folder removed", [](const test::TempDir& d, const std::string&) { fs::remove_all(d.path()); },
         "No such file or directory"},
        {"target is a folder",
         [](const test::TempDir&, const std::string& path) {
             // The file has to go first, since a directory cannot be created under a name a file
             // still holds.
             fs::remove(path);
             fs::create_directory(path);
         },
         "Is a directory"},
        {"temporary name taken by a folder",
         [](const test::TempDir&, const std::string& path) { fs::create_directory(path + ".tmp"); },
         "Is a directory"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string path = dir / "PlayerSave";
        ASSERT_TRUE(Platform::WriteAllTextAtomic(path, "old", false));
        c.breakDisk(dir, path);
        // Taken after the damage and before the write: true only for the taken temporary name, as
        // the other two cases remove the old file themselves.
        const bool hadOld = fs::is_regular_file(path);
        LogCapture log;
        EXPECT_FALSE(Platform::WriteAllTextAtomic(path, "new", false)) << c.name;
        // The capture starts after the setup, so the single line counted here comes from the
        // failed write.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.lines()[0].text.find(path + ":"), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
        if (hadOld) {
            EXPECT_EQ(Read(path), "old") << c.name;
        }
    }
}

TEST(PlatformFile, FullDiskKeepsTheOldFileWhole) {
    test::TempDir dir;
    const std::string path = dir / "PlayerSave";
    ASSERT_TRUE(Platform::WriteAllTextAtomic(path, "old", false));
    LogCapture log;
    {
        // 100 bytes against a limit of 8: the write breaks off part way. The block lifts the limit
        // before the last write needs the space.
        FileSizeLimit full(8);
        EXPECT_FALSE(Platform::WriteAllTextAtomic(path, std::string(100, 'x'), false));
    }
    EXPECT_TRUE(log.Contains("File too large"));
    EXPECT_EQ(Read(path), "old");
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "a half-written temporary is removed";
    EXPECT_TRUE(Platform::WriteAllTextAtomic(path, std::string(100, 'x'), false)) << "space again: it works";
}

TEST(PlatformFile, RenameWithoutReplaceNeverOverwrites) {
    test::TempDir dir;
    ASSERT_TRUE(Platform::WriteAllText(dir / "a", "A"));
    ASSERT_TRUE(Platform::WriteAllText(dir / "b", "B"));
    LogCapture log;
    EXPECT_FALSE(Platform::Rename(dir / "a", dir / "b", false));
    EXPECT_TRUE(log.Contains("File exists"));
    EXPECT_EQ(Read(dir / "a"), "A");
    EXPECT_EQ(Read(dir / "b"), "B");
    EXPECT_TRUE(Platform::Rename(dir / "a", dir / "c", false));
    EXPECT_EQ(Read(dir / "c"), "A");
    EXPECT_FALSE(fs::exists(dir / "a"));
    // Without the third argument Rename replaces the target, so b now holds A.
    EXPECT_TRUE(Platform::Rename(dir / "c", dir / "b"));
    EXPECT_EQ(Read(dir / "b"), "A");
}

TEST(PlatformFile, ReadRefusesFilesBeyondTheExpectedSize) {
    test::TempDir dir;
    ASSERT_TRUE(Platform::WriteAllText(dir / "f", "0123456789"));
    std::string out = "untouched";
    LogCapture log;
    // The limit is inclusive: ten bytes are refused at 9 and read at 10. A refused read leaves the
    // output string alone.
    EXPECT_FALSE(Platform::ReadAllText(dir / "f", out, 9));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(log.Contains(dir / "f"));
    EXPECT_TRUE(Platform::ReadAllText(dir / "f", out, 10));
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(Platform::ReadAllText(dir / "missing", out));
    EXPECT_TRUE(log.Contains("No such file or directory"));
}
