// The game as a program: stopped by the signals a terminal, `timeout` or a system sends, and
// run under a file-size limit.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "engine/platform/Platform.h"
#include "game/core/SaveData.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {

// Generous: the machine running the tests may be busy with other work.
constexpr double PATIENCE_SECONDS = 120;

// The pattern is used with regex_match, so the whole of standard output must be this one line; a
// second line or a stray message fails the check.
const std::regex SUMMARY(R"(^frames \d+, simulated \d+\.\d{3} s, wall \d+\.\d{3} s, \d+\.\dx real time\n$)");

std::string FillTheBag() {
    return std::string(BF_INPUT_SCRIPTS) + "/fill-the-bag.txt";
}

}  // namespace

// Both exit codes follow the shell's convention of 128 plus the signal number: 128 + 15 = 143 for
// SIGTERM and 128 + 2 = 130 for SIGINT. An hour of simulated time is asked for so that the signal,
// not the time limit, ends the run.
TEST(GameProcess, StopSignalsEndAHeadlessRunCleanlyWithItsSaveAndSummary) {
    struct Case {
        int signal;
        const char* name;
        int exitCode;
    };
    for (const Case& c : {Case{SIGTERM, "SIGTERM", 143}, Case{SIGINT, "SIGINT", 130}}) {
        test::TempDir dir;
        const std::string log = dir / "bonefield.log";
        test::GameProcess game(
            {"--headless", "--seconds", "3600", "--input", FillTheBag(), "--data-dir", dir.path()});
        ASSERT_TRUE(game.started());
        // Into the pit and digging: every block mined is saved.
        ASSERT_TRUE(game.WaitForText(log, "experience to the next", PATIENCE_SECONDS)) << c.name << "\n"
                                                                                       << game.err();
        game.Signal(c.signal);
        ASSERT_TRUE(game.Wait(PATIENCE_SECONDS)) << c.name << ": the run goes on after the signal";
        // A process the signal had killed outright would report that signal here. Zero together
        // with the exit code below shows that the game caught it and went through its own
        // shutdown, which is also why the summary is printed.
        EXPECT_EQ(game.killedBy(), 0) << c.name << ": the game ends by itself";
        EXPECT_EQ(game.exitCode(), c.exitCode) << c.name;
        EXPECT_TRUE(std::regex_match(game.out(), SUMMARY)) << c.name << ": " << game.out();
        EXPECT_NE(game.Read(log).find(std::string(c.name) + " at "), std::string::npos) << c.name;

        std::string text;
        ASSERT_TRUE(Platform::ReadAllText(dir / "PlayerSave", text)) << c.name;
        game::SaveData save;
        const game::SaveData::LoadResult r = game::SaveData::Load(text, save);
        ASSERT_TRUE(r.readable) << c.name << ": " << r.error;
        // A load that had to alter values would list them, so an empty list means the save was
        // accepted exactly as written.
        EXPECT_TRUE(r.changes.empty()) << c.name;
        // The level is added so that a level-up cannot hide progress: level 1 with no experience
        // gives 1 and fails, while level 2 with no experience gives 2 and passes.
        EXPECT_GT(save.playerData.currentExp + save.playerData.playerLevel, 1)
            << c.name << ": the digging is saved";
        EXPECT_FALSE(fs::exists(dir / "PlayerSave.tmp")) << c.name;
    }
}

// Writing past the limit raises SIGXFSZ, which kills a process by default. If the signal is
// ignored or handled, the write fails with EFBIG instead, whose text "File too large" is looked
// for in the error output.
TEST(GameProcess, UnderAFileSizeLimitTheSaveIsARefusedWriteAndTheGamePlaysOn) {
    test::TempDir dir;
    // Smaller than a new game's save (1,111 bytes).
    test::GameProcess game({"--headless", "--seconds", "8", "--data-dir", dir.path()}, 1024);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.Wait(PATIENCE_SECONDS));
    EXPECT_EQ(game.killedBy(), 0) << "SIGXFSZ does not end the game";
    EXPECT_EQ(game.exitCode(), 0) << game.err();
    EXPECT_TRUE(std::regex_match(game.out(), SUMMARY)) << game.out();
    const std::string save = dir / "PlayerSave";
    EXPECT_NE(game.err().find("cannot write " + save + ": File too large"), std::string::npos) << game.err();
    EXPECT_NE(game.err().find("save not written to " + save), std::string::npos) << game.err();
    EXPECT_FALSE(fs::exists(save)) << "no partial save";
    // Neither the save nor its temporary neighbour may remain, so a later start finds no truncated
    // file.
    EXPECT_FALSE(fs::exists(save + ".tmp"));
}

// Three parties share one folder: a first game that holds it and keeps saving, a thread that keeps
// reading the save, and second games that are turned away. The wait for "loading complete" makes
// sure the first is well under way before the others start.
TEST(GameProcess, ASecondCopyOnTheFolderIsToldItIsInUseAndAReaderNeverSeesAPartialSave) {
    test::TempDir dir;
    const std::string log = dir / "bonefield.log";
    const std::string save = dir / "PlayerSave";
    // The same folder under another name: the lock holds for the folder, not for its path.
    const std::string alias = dir / "alias";
    fs::create_directory_symlink(dir.path(), alias);

    test::GameProcess first(
        {"--headless", "--seconds", "3600", "--input", FillTheBag(), "--data-dir", dir.path()});
    ASSERT_TRUE(first.WaitForText(log, "loading complete", PATIENCE_SECONDS)) << first.err();

    // Reads the save whole, again and again, as a backup tool or a curious player would.
    std::atomic<bool> reading{true};
    std::atomic<int> reads{0};
    // A plain string is enough without a lock, because the reader thread alone writes it and the
    // test looks at it after join.
    std::string bad;
    std::thread reader([&] {
        while (reading) {
            std::string text;
            // A failed read is retried without being counted, which covers the time before the
            // first save exists.
            if (!Platform::ReadAllText(save, text)) continue;
            game::SaveData s;
            const game::SaveData::LoadResult r = game::SaveData::Load(text, s);
            // The first bad text is kept for the failure message. An empty file is recorded as
            // "(empty)", since an empty string here means that nothing went wrong.
            if ((!r.readable || !r.changes.empty()) && bad.empty()) bad = text.empty() ? "(empty)" : text;
            ++reads;
        }
    });
    // The real path is tried again after the alias to show that a refused copy does not loosen the
    // first one's hold on the folder.
    for (const std::string& folder : {dir.path(), alias, dir.path()}) {
        test::GameProcess second(
            {"--headless", "--seconds", "30", "--input", FillTheBag(), "--data-dir", folder});
        ASSERT_TRUE(second.Wait(PATIENCE_SECONDS));
        EXPECT_EQ(second.exitCode(), 3) << folder;
        EXPECT_NE(second.err().find("is in use by another copy of bonefield"), std::string::npos)
            << second.err();
        EXPECT_EQ(second.out(), "") << "no summary: the second copy did not play";
    }
    // The first plays on, saving every block it mines, while the reader reads.
    EXPECT_TRUE(first.WaitForText(log, "simulated 120 of", PATIENCE_SECONDS));
    // The flag must be cleared before join, or the reader would loop forever and join would not
    // return.
    reading = false;
    reader.join();
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(PATIENCE_SECONDS));
    EXPECT_EQ(first.exitCode(), 143);
    EXPECT_EQ(bad, "") << "a reader saw a save that was not whole";
    // Without a minimum number of successful reads, the check on partial saves could pass with
    // hardly anything read.
    EXPECT_GT(reads.load(), 50);
    const std::string written = test::GameProcess::Read(log);
    // The second copies ask for 30 s and the first for 3600 s, so this text in the shared log
    // could come only from a second copy.
    EXPECT_EQ(written.find("headless, 30 s"), std::string::npos)
        << "the second copy wrote nothing, not even its log";
}
