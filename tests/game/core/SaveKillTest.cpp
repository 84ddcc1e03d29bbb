// A game killed at any instant (a phone closing the app, the battery pulled out of a running
// process) leaves the save file whole: the old version or the new one, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveManager.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;
namespace fs = std::filesystem;

namespace {

// Version `v` of the save: gold = v names the version, and the rest (one to four dig sites,
// owned pets, amounts) changes with it so that versions differ in length and content.
SaveData Version(int32_t v) {
    SaveData s;
    const int sites = 1 + v % 4;
    s.playerData.gold = v;
    s.playerData.gem = v % 977;
    s.playerData.currentExp = v % 131;
    s.levelData.levelUnlockedCount = sites;
    for (int i = 0; i < sites; ++i) {
        PlayerPetUnlocked pets;
        for (int k = 0; k < (v + i) % 7; ++k) pets.petIndexUnlocked.push_back(k);
        s.playerData.petsUnlocked.push_back(pets);
        s.levelData.dirtAreaSaveDataList.push_back({(v / 3 + i) % 50});
        s.levelData.monumentsUnlocked.push_back((v + i) % 2 == 0);
        s.levelData.helperHubsUnlocked.push_back(i < sites - 1);
        s.levelData.petHubsUnlocked.push_back((v + i) % 3 == 0);
        AIShopSaveData shop;
        for (int k = 0; k < AIShopSaveData::SLOT_COUNT; ++k)
            shop.aiShopSaveData[k] = {k <= i, (v + k) % 9, k == 3};
        s.levelData.aiShopSaveData.push_back(shop);
        s.levelData.loggedDinoEventList.push_back(i == 0);
        s.levelData.checkPointUnlockAmtDataList.push_back({v % 1000, v % 333, i, v % 5000});
        s.levelData.checkPointSubmittedAmtDataList.push_back({v % 4096, i * 10});
    }
    return s;
}

// Versions each child writes: child k writes from k * PER_CHILD on.
constexpr int32_t PER_CHILD = 500'000;

// The child: loads the save like the game does, tells the parent it has saved once (and, with
// saves written off the frame, that the save is on the file), then saves new versions as fast
// as it can until it is killed.
[[noreturn]] void SaveUntilKilled(int32_t first, int readyFd, bool background) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SaveManager::backgroundWrites = background;
    {
        World world;
        auto* sm = world.CreateObject("SaveManager")->AddComponent<SaveManager>();
        sm->LoadingSequence();
        world.Step(1.0f / 60);
        for (int32_t v = first; v < first + PER_CHILD; ++v) {
            sm->currentSaveFile = Version(v);
            if (!sm->Save()) ::_exit(3);
            if (v == first) {
                if (!sm->FlushSaves()) ::_exit(5);
                const char ready = 1;
                if (::write(readyFd, &ready, 1) != 1) ::_exit(4);
            }
        }
    }
    ::_exit(0);
}

}  // namespace

class SaveKill : public ::testing::TestWithParam<bool> {};

// Saves written before Save() returns, and saves written off the frame by the writer thread.
TEST_P(SaveKill, KilledAtRandomInstantsTheFileIsAlwaysOneWholeVersion) {
    test::ScopedDataDir data;
    const std::string path = data / "PlayerSave";
    ASSERT_TRUE(Platform::WriteAllText(path, Version(0).ToJson()));

    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    constexpr int KILLS = 200;
    int killsMidWrite = 0;
    for (int k = 1; k <= KILLS; ++k) {
        const int32_t first = k * PER_CHILD;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            SaveUntilKilled(first, ready[1], GetParam());
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(started) << "kill " << k << ": the child stopped before its first save, status "
                             << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << k << ": status " << status;
        if (fs::exists(path + ".tmp")) ++killsMidWrite;

        std::string text;
        ASSERT_TRUE(Platform::ReadAllText(path, text)) << "kill " << k;
        SaveData loaded;
        const SaveData::LoadResult r = SaveData::Load(text, loaded);
        ASSERT_TRUE(r.readable) << "kill " << k << ": " << r.error;
        EXPECT_TRUE(r.changes.empty()) << "kill " << k << ": " << r.changes.front();
        const int32_t v = loaded.playerData.gold;
        ASSERT_GE(v, first) << "kill " << k << ": the child's first save is on disk";
        ASSERT_LT(v, first + PER_CHILD) << "kill " << k;
        ASSERT_EQ(text, Version(v).ToJson()) << "kill " << k << ": version " << v << " byte for byte";
    }
    // Most kills land inside a write (the temporary file is open then): the test really
    // interrupts saves rather than the pauses between them.
    EXPECT_GT(killsMidWrite, 0);
}

INSTANTIATE_TEST_SUITE_P(Writes, SaveKill, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OffTheFrame")
                                               : std::string("BeforeSaveReturns");
                         });
