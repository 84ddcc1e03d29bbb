/*
 * Checks that analytics events and crash reports reach the disk, by writing them into a temporary
 * data folder and reading the files back. Analytics events are added and then flushed before their
 * file is read. A crash report goes through three steps: Install sets the folder, a signal or a
 * direct call writes the report, and LogEarlierReport logs it and moves it aside.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Platform.h"
#include "engine/services/DesktopAnalytics.h"
#include "support/TestDataDir.h"

namespace bf {
namespace {

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// expectation in the caller.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DesktopAnalytics, EachEventIsOneJsonLineWithTimeNameAndValue) {
    test::ScopedDataDir data;
    {
        DesktopAnalytics analytics;
        analytics.Initialize();
        analytics.AddProgressionEvent(ProgressionStatus::Complete, "UNLOCKED_SITE_1", 1);
        analytics.AddProgressionEvent(ProgressionStatus::Complete, "FTUE_UNLOCKED_HELPER", 0);
        analytics.Flush();
    }
    std::istringstream lines(Read(data / DesktopAnalytics::FILE_NAME));
    std::vector<nlohmann::json> events;
    // The parser throws on a line that is not complete JSON, so a broken or split line fails the
    // test here.
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "UNLOCKED_SITE_1");
    EXPECT_EQ(events[0]["value"], 1);
    EXPECT_EQ(events[0]["status"], "complete");
    EXPECT_EQ(events[1]["name"], "FTUE_UNLOCKED_HELPER");
    const std::string time = events[0]["time"];
    // The time differs on each run, so only its length, 24 characters, and the closing Z are
    // compared.
    EXPECT_EQ(time.size(), std::string("2026-12-25T04:05:06.789Z").size());
    EXPECT_EQ(time.back(), 'Z');
}

TEST(DesktopAnalytics, EventsTheDiskRefusesAreKeptAndWrittenWhenItTakesThemAgain) {
    test::ScopedDataDir data;
    const std::string file = data / DesktopAnalytics::FILE_NAME;
    LogCapture log;
    DesktopAnalytics analytics;
    analytics.Initialize();
    ::mkdir(file.c_str(), 0755);  // a folder where the file should be: every append fails
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "COMPLETED_BONES_1", 1);
    // This flush fails, and the event must stay waiting for a later one.
    analytics.Flush();
    EXPECT_TRUE(log.Contains("cannot append to"));
    ::rmdir(file.c_str());
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "COMPLETED_MONUMENT_0", 0);
    // The folder is gone now, so this flush has to write the kept event along with the new one.
    analytics.Flush();
    const std::string text = Read(file);
    EXPECT_NE(text.find("COMPLETED_BONES_1"), std::string::npos);
    EXPECT_NE(text.find("COMPLETED_MONUMENT_0"), std::string::npos);
}

TEST(CrashReports, AReportNamesTheSignalTheVersionAndABacktraceAndTheNextStartLogsIt) {
    test::ScopedDataDir data;
    CrashReport::Install(data.path());
    EXPECT_TRUE(CrashReport::installed());
    // Called directly and not through a signal, so the test goes on and can read the report.
    CrashReport::WriteReport(SIGSEGV);
    const std::string report = Read(data / CrashReport::FILE_NAME);
    EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find(std::string("version: ") + Platform::Version()), std::string::npos);
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    // The heading with its line break is 11 characters long, so at least two more must follow it.
    EXPECT_GT(report.size(), report.find("backtrace:\n") + 12) << "frames follow";

    LogCapture log;
    EXPECT_TRUE(CrashReport::LogEarlierReport(data.path()));
    EXPECT_TRUE(log.Contains("an earlier run crashed"));
    EXPECT_FALSE(Platform::Exists(data / CrashReport::FILE_NAME));
    // The report was moved to this name, which is why the next call finds nothing to log.
    EXPECT_TRUE(Platform::Exists(data / CrashReport::PREVIOUS_FILE_NAME));
    EXPECT_FALSE(CrashReport::LogEarlierReport(data.path())) << "logged once";
    // Points later reports at the folder of the whole run, since this test's own folder lasts only
    // until the end of the test.
    CrashReport::Install(test::RunDataDir());
}

TEST(CrashReportsDeathTest, AFatalSignalLeavesAReportAndStillEndsTheProcess) {
    test::ScopedDataDir data;
    const std::string dir = data.path();
    // The block runs in a child process. The handler is installed and the signal raised there,
    // while the test process lives on to read the report from the shared folder.
    EXPECT_DEATH(
        {
            CrashReport::Install(dir);
            std::raise(SIGABRT);
        },
        "");
    EXPECT_NE(Read(data / CrashReport::FILE_NAME).find("SIGABRT"), std::string::npos);
}

}  // namespace
}  // namespace bf
