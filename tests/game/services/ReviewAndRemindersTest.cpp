/*
 * Checks how the game asks for a store review and how it schedules its three reminders. The review
 * cases set the fake service's error code and look at whether the dialog was launched or the store
 * page opened. The reminder tests call Start once for each start of the game; its world ends with
 * the call, so whatever lasts from one start to the next is in the notification service or the
 * data folder. The override has to be installed before Start, because the scheduling happens
 * inside it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/DesktopReview.h"
#include "engine/services/FakeReviewAndNotifications.h"
#include "game/services/AppReviewManager.h"
#include "game/services/PushNotificationManager.h"
#include "support/CaseNames.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;
using Type = PushNotificationManager::NOTIFICATIONTYPE;

namespace {

// ---------------------------------------------------------------- review

struct ReviewCase {
    const char* what;
    // Zero grants the request; the refusals below use 2.
    int errorCode;
    const char* storeLink;
    bool launched;
    bool storeOpened;
};

struct Review : ::testing::TestWithParam<ReviewCase> {
    // The service comes before its override and the world comes last, so the world is destroyed
    // while the override and the log capture are still in place.
    FakeReviewService service;
    ReviewService::Override use{service};
    LogCapture log;
    World world;
    // The final 1 replaces a value already in the environment. The tests judge an opened page by
    // Platform::lastOpenedURL alone.
    void SetUp() override { ::setenv("BF_NO_BROWSER", "1", 1); }
};

TEST_P(Review, TheStoresDialogOrElseTheStorePageOverHttpsOnly) {
    const ReviewCase& c = GetParam();
    auto* review = world.CreateObject("AppReviewManager")->AddComponent<AppReviewManager>();
    review->googlePlayStoreLink = c.storeLink;
    review->Initialize();
    service.errorCode = c.errorCode;
    // Read before the request so that a match counts only when this request brought it about: in
    // the refused https case the address must differ from the link now and equal it afterwards.
    const std::string before = Platform::lastOpenedURL();
    review->RequestAppReview();
    EXPECT_EQ(service.requests, 1);
    EXPECT_TRUE(log.Contains("Review callback"));
    EXPECT_EQ(log.Contains("Display review callback"), c.launched);
    EXPECT_EQ(service.launched.size(), c.launched ? 1u : 0u);
    EXPECT_EQ(Platform::lastOpenedURL() == c.storeLink && before != c.storeLink, c.storeOpened);
}

// The four refusals share one error code and differ in the link's scheme, so the scheme alone
// decides whether the page opens. The granted row has an https link too, and there the page must
// stay closed because the dialog was launched.
INSTANTIATE_TEST_SUITE_P(
    Cases, Review,
    ::testing::Values(
        ReviewCase{"granted", 0, "https://bonefield.example/a", true, false},
        ReviewCase{"refused opens the store page", 2, "https://bonefield.example/b", false, true},
        ReviewCase{"refused with a plain http page", 2, "http://bonefield.example/c", false, false},
        ReviewCase{"refused with a file address", 2, "file:///etc/passwd", false, false},
        ReviewCase{"refused with another scheme", 2, "market://details?id=x", false, false}),
    test::NameFromWhat{});

TEST(DesktopReviewDialog, ShowsOverTheGameAndTheAnswerClosesIt) {
    LogCapture log;
    World world;
    DesktopReview review;
    ReviewInfo info;
    // Starts at a value that is not success, so the check for 0 also proves that the callback ran
    // before RequestReviewFlow returned.
    int error = -1;
    review.RequestReviewFlow([&](const ReviewInfo& i, int e) {
        info = i;
        error = e;
    });
    EXPECT_EQ(error, 0);
    review.LaunchReviewFlow(info);
    // Fatal, since the next line dereferences the dialog.
    ASSERT_NE(review.dialog(), nullptr);
    EXPECT_TRUE(review.dialog()->activeInHierarchy());
    review.Answer(4);
    // The dialog is looked for after one more frame; the test does not ask that it vanish inside
    // Answer itself.
    world.Step(1.0f / 60);
    EXPECT_EQ(review.dialog(), nullptr);
    EXPECT_TRUE(log.Contains("rated the game 4 of 5 stars"));
}

// ---------------------------------------------------------------- reminders

struct Reminders : ::testing::Test {
    // Lives as long as the test, so a schedule file written by one Start is still there for the
    // next.
    test::ScopedDataDir data;

    // One start of the game: a world of its own with the manager as the scene sets it up.
    void Start() {
        World world;
        auto* push = world.CreateObject("PushNotificationManager")->AddComponent<PushNotificationManager>();
        // Seconds, and far enough apart that two reminders with swapped times would fall outside
        // each other's limits in the check below.
        push->firstNotiRefreshTime = 100;
        push->secondNotiRefreshTime = 2000;
        push->thirdNotiRefreshTime = 30000;
        // The fourth set must leave no trace: the expected calls below name three channels and no
        // tournament.
        push->notificationSets = {{Type::SCHEDULE1, "One", "first"},
                                  {Type::SCHEDULE2, "Two", "second"},
                                  {Type::SCHEDULE3, "Three", "third"},
                                  {Type::TOURNAMENT, "Four", "never"}};
        push->Initialize();
    }
};

TEST_F(Reminders, EveryStartCancelsAndSchedulesTheThreeAnewFromThatStart) {
    FakeNotifications fake;
    LocalNotifications::Override use(fake);
    for (int start = 0; start < 2; ++start) {
        // Assigning a new value empties the records but keeps the same object, so the override
        // still refers to it and the second pass sees only its own calls.
        fake = FakeNotifications();
        // Taken before Start, so the measured wait can be longer than the delay but not shorter.
        // For the first reminder it has to lie between 100 and 160 seconds, which leaves a slow
        // start a minute.
        const auto now = std::chrono::system_clock::now();
        Start();
        // Each reminder is cancelled before it is scheduled again, and its channel exists before
        // the schedule that names it. The second start has to repeat the very same nine calls.
        EXPECT_EQ(fake.calls, (std::vector<std::string>{"cancel 1", "channel SCHEDULE1", "schedule 1",
                                                        "cancel 2", "channel SCHEDULE2", "schedule 2",
                                                        "cancel 3", "channel SCHEDULE3", "schedule 3"}));
        const int delays[] = {100, 2000, 30000};
        // These texts stay the same whatever the delays are: a reminder due in 100 seconds still
        // says 24 hours.
        const char* descriptions[] = {"24 hours", "48 hours", "72 hours"};
        const char* titles[] = {"One", "Two", "Three"};
        const char* texts[] = {"first", "second", "third"};
        for (size_t i = 0; i < 3; ++i) {
            const NotificationChannel& ch = fake.channels[i];
            EXPECT_EQ(ch.name, titles[i]);
            EXPECT_EQ(ch.description, descriptions[i]);
            EXPECT_EQ(static_cast<int>(ch.importance), 3);
            const ScheduledNotification& n = fake.scheduled[i];
            EXPECT_EQ(n.channelId, ch.id);
            EXPECT_EQ(n.title, titles[i]);
            EXPECT_EQ(n.text, texts[i]);
            const auto due = std::chrono::duration_cast<std::chrono::seconds>(n.fireTime - now).count();
            EXPECT_GE(due, delays[i]);
            EXPECT_LE(due, delays[i] + 60) << "counted from this start";
        }
    }
}

TEST_F(Reminders, TheDesktopKeepsOneScheduleThatEachStartReplaces) {
    DesktopNotifications desktop;
    LocalNotifications::Override use(desktop);
    Start();
    // The second start has to replace what the first wrote, leaving three reminders and three
    // channels instead of six.
    Start();
    std::ifstream in(data / DesktopNotifications::FILE_NAME);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    // Fatal, so that the entries indexed below exist.
    ASSERT_EQ(doc["reminders"].size(), 3u);
    EXPECT_EQ(doc["reminders"][0]["channel"], "SCHEDULE1");
    EXPECT_EQ(doc["reminders"][2]["title"], "Three");
    EXPECT_EQ(doc["channels"].size(), 3u);
}

TEST_F(Reminders, ABrokenScheduleFileStartsANewOne) {
    DesktopNotifications desktop;
    LocalNotifications::Override use(desktop);
    // The stream is a temporary and closes at the end of the statement, so the broken text is on
    // disk before Start reads it.
    std::ofstream(data / DesktopNotifications::FILE_NAME) << "{not json";
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("is not a schedule"));
    std::ifstream in(data / DesktopNotifications::FILE_NAME);
    std::stringstream text;
    text << in.rdbuf();
    // The parser throws on malformed text, so leftovers of the broken file would fail the test
    // here as well as a wrong count.
    EXPECT_EQ(nlohmann::json::parse(text.str())["reminders"].size(), 3u);
}

}  // namespace
