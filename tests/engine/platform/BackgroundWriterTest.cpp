#include "engine/platform/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    EXPECT_TRUE(Platform::ReadAllText(path, text)) << path;
    return text;
}
}  // namespace

// Versions handed over while a write is under way are not written one by one: the newest of
// them follows, and Flush returns once it is on the file system.
TEST(BackgroundWriter, VersionsArrivingDuringAWriteAreCoalescedIntoTheNewest) {
    test::TempDir dir;
    const std::string path = dir / "file";
    BackgroundWriter writer(path, false);
    std::atomic<bool> inside{false}, release{false};
    writer.Submit([&] {
        inside = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::string("first");
    });
    while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int v = 2; v <= 50; ++v) writer.Submit([v] { return "version " + std::to_string(v); });
    release = true;
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(Read(path), "version 50");
    EXPECT_EQ(writer.written(), 2u);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A refused write is reported (the file left as it was), Flush says so, and the next version
// is written as usual; the writer's end waits for the last one.
TEST(BackgroundWriter, ARefusedWriteIsToldAndTheNextOneStillGoesAndTheEndFlushes) {
    test::TempDir dir;
    const std::string path = dir / "file";
    LogCapture log;
    std::atomic<int> refused{0};
    {
        BackgroundWriter writer(path, false, [&](const std::string& p) {
            EXPECT_EQ(p, path);
            ++refused;
        });
        writer.Submit([] { return std::string("old"); });
        ASSERT_TRUE(writer.Flush());
        fs::create_directories(path + ".tmp/in-the-way");
        writer.Submit([] { return std::string("refused"); });
        EXPECT_FALSE(writer.Flush());
        EXPECT_EQ(refused.load(), 1);
        EXPECT_EQ(writer.refused(), 1u);
        EXPECT_EQ(log.Count("cannot write " + path), 1);
        EXPECT_EQ(Read(path), "old");
        fs::remove_all(path + ".tmp");
        writer.Submit([] { return std::string("last"); });
    }
    EXPECT_EQ(Read(path), "last");
}
