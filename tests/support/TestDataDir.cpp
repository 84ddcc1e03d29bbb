/*
 * Keeps the game's data in one temp folder per test run, which scoped folders replace and then
 * restore.
 */
#include "support/TestDataDir.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Platform.h"

namespace bf::test {
namespace {

TempDir& RunDir() {
    static TempDir dir;
    return dir;
}

class DataDirEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { Platform::SetDataDir(RunDir().path()); }
};

// Registered during static initialization, before RUN_ALL_TESTS; googletest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new DataDirEnvironment);

}  // namespace

const std::string& RunDataDir() {
    return RunDir().path();
}

ScopedDataDir::ScopedDataDir() {
    Platform::SetDataDir(dir_.path());
}

ScopedDataDir::~ScopedDataDir() {
    // Runs before dir_ is destroyed, so the data folder never points at a deleted one.
    Platform::SetDataDir(RunDataDir());
}

}  // namespace bf::test
