/*
 * Checks which event names and values reach the analytics service, and when. The name and start-up
 * tests put an AnalyticsManager into an otherwise empty world and call it directly, while the
 * Milestones tests play a checkpoint scene and read what the fake service received through Sent.
 * The override is installed before the manager is used, because the fake holds only what is sent
 * while it stands in place of the real service. The world is declared after the override, so it is
 * destroyed first, with the fake still installed.
 */
#include <gtest/gtest.h>

#include "engine/services/FakeAnalytics.h"
#include "game/checkpoints/CheckPointFixture.h"
#include "support/CaseNames.h"

using namespace bf;
using namespace bf::game;
using Event = AnalyticsManager::LOGEVENTTYPE;

namespace {

// What the analytics service received, as "NAME value".
std::vector<std::string> Sent(const FakeAnalytics& fake) {
    std::vector<std::string> out;
    for (const auto& e : fake.events) {
        // A wrong status is reported but does not stop the loop, so the caller still compares the
        // full list. An event named UNLOCKED_SITE_1 with value 1 becomes "UNLOCKED_SITE_1 1".
        EXPECT_EQ(e.status, ProgressionStatus::Complete) << e.name;
        out.push_back(e.name + " " + std::to_string(e.value));
    }
    return out;
}

// One call and the exact name it has to send; the key goes in as the event's value.
struct NameCase {
    const char* what;
    Event event;
    int key;
    const char* sent;
};

struct MilestoneName : ::testing::TestWithParam<NameCase> {};

TEST_P(MilestoneName, IsTheEventsNameWithTheKeyWhereTheKeyCounts) {
    const NameCase& c = GetParam();
    FakeAnalytics fake;
    AnalyticsService::Override use(fake);
    World world;
    auto* analytics = world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analytics->LogAnalyticsEvent(c.event, c.key);
    // Fatal, because the next two checks index the first event and would read past an empty list.
    ASSERT_EQ(fake.events.size(), 1u);
    EXPECT_EQ(fake.events[0].name, c.sent);
    EXPECT_EQ(fake.events[0].status, ProgressionStatus::Complete);
}

// Keys do not share a base: the second site is 1 and the first lab is 0, yet the first dinosaur is
// 1. The last two rows pass 7 and 3 to show that these names come out without any key.
INSTANTIATE_TEST_SUITE_P(
    Cases, MilestoneName,
    ::testing::Values(
        NameCase{"second site unlocked", Event::UNLOCKED_SITE, 1, "UNLOCKED_SITE_1"},
        NameCase{"third site unlocked", Event::UNLOCKED_SITE, 2, "UNLOCKED_SITE_2"},
        NameCase{"first dinosaur of bones", Event::COMPLETED_BONES, 1, "COMPLETED_BONES_1"},
        NameCase{"first science lab", Event::COMPLETED_MONUMENT, 0, "COMPLETED_MONUMENT_0"},
        NameCase{"helper hub key ignored", Event::FTUE_UNLOCKED_HELPER, 7, "FTUE_UNLOCKED_HELPER"},
        NameCase{"lab key ignored", Event::FTUE_DINOPARK_UNLOCKED, 3, "FTUE_DINOPARK_UNLOCKED"}),
    test::NameFromWhat{});

TEST(MilestoneName, AValueOutsideTheListSendsNothing) {
    FakeAnalytics fake;
    AnalyticsService::Override use(fake);
    World world;
    auto* analytics = world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    // The cast gets a number past the compiler that the enum does not name. The manager has to
    // stay silent rather than send a name made from the number.
    analytics->LogAnalyticsEvent(static_cast<Event>(9), 1);
    EXPECT_TRUE(fake.events.empty());
}

TEST(MilestoneServices, StartUpStartsAnalyticsAndKeepsTheAppOnlyWhenEveryDependencyIsThere) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        // Both fakes are new in each pass, so the single Initialize call is counted per start and
        // not over the two.
        FakeAnalytics fake;
        FakeAppServices app;
        app.status = status;
        AnalyticsService::Override useAnalytics(fake);
        AppServices::Override useApp(app);
        LogCapture log;
        World world;
        auto* analytics = world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        analytics->Initialize();
        // Analytics starts with either status. Only the ready flag, the app pointer and the log
        // line depend on it: UnavailableMissing gives false, null and a line naming the status.
        EXPECT_EQ(fake.initializeCalls, 1);
        const bool ok = status == DependencyStatus::Available;
        EXPECT_EQ(analytics->appServicesReady.load(), ok);
        EXPECT_EQ(analytics->app.load() != nullptr, ok);
        EXPECT_EQ(log.Contains("UnavailableMissing"), !ok);
    }
}

// ---------------------------------------------------------------- reached in play

struct Milestones : test::CheckPointScene {
    // Declared before the override that refers to it, since members are built in order and
    // destroyed in reverse.
    FakeAnalytics fake;
    AnalyticsService::Override use{fake};
    void SetUp() override {
        CheckPointScene::SetUp();
        Sites(1);
        world.Step(test::DT);
    }
};

TEST_F(Milestones, PayingTheFirstSitesUnlockerSendsUnlockedSiteOne) {
    // Still locked and so nearly paid that 5 gold finishes it within the 0.1 seconds run below.
    // The first site's unlocker opens the second site, hence key 1.
    Unlocker(0)->LoadUnlocked(false, 299);
    Gold(5);
    Enter(Unlocker(0));
    Run(0.1f);
    EXPECT_EQ(Sent(fake), (std::vector<std::string>{"UNLOCKED_SITE_1 1"}));
}

TEST_F(Milestones, OpeningTheFirstHelperHubAndScienceLabSendTheirFirstTimeEvents) {
    HelperHub()->LoadUnlocked(false, 23);
    Lab()->LoadUnlocked(false, 249);
    Gold(1000);
    pc->tickSpeed = 10;
    Enter(HelperHub());
    Run(1.2f);
    // The digger leaves the hub before entering the lab, so the two payments do not overlap and
    // the events arrive in the order of the visits.
    Leave(HelperHub());
    Enter(Lab());
    Run(1.2f);
    EXPECT_EQ(Sent(fake), (std::vector<std::string>{"FTUE_UNLOCKED_HELPER 0", "FTUE_DINOPARK_UNLOCKED 0"}));
}

TEST_F(Milestones, AHelperFinishingTheLabSendsNothing) {
    Lab()->LoadUnlocked(true, 0);
    // One bone short of a finished lab: the single bone given next completes it, here and in the
    // player's test below.
    Lab()->LoadCollectibleAmt(19);
    // A helper's donation: it goes in without the player's hand-off.
    Lab()->GainMonumentFee(1, false);
    Lab()->BuildMonument();
    // Checked first because an unfinished lab would also leave the list empty, and the test would
    // then prove nothing.
    ASSERT_TRUE(Lab()->monumentFinished);
    EXPECT_TRUE(fake.events.empty());
}

TEST_F(Milestones, ThePlayerFinishingTheFirstLabSendsCompletedMonumentZero) {
    Lab()->LoadUnlocked(true, 0);
    Lab()->LoadCollectibleAmt(19);
    Carry(1);
    // The same last bone, now handed over by the player's controller, which is what makes the
    // event go out. Both zeros belong to the first lab: one in the name, one as the value.
    pc->PayMonument(Lab()->scienceLabBoneTransformTarget, Lab());
    ASSERT_TRUE(Lab()->monumentFinished);
    EXPECT_EQ(Sent(fake), (std::vector<std::string>{"COMPLETED_MONUMENT_0 0"}));
}

}  // namespace
