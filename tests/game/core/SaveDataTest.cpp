/*
 * Tests the save record on its own, with no game running: how it is written as JSON text, read
 * back, and brought to a valid state. Parse deals with types and number ranges and reports what it
 * could not take as written, while Repair deals with what the values mean, such as list lengths
 * against the number of dig sites. The two report separately, through the repairs of the parse
 * result and the log that Repair returns. The repair tests start from FourSiteSave, which is valid
 * as built, and then damage it.
 */
#include "game/core/SaveData.h"

#include <gtest/gtest.h>

#include <string>

using namespace bf::game;

namespace {

// A save four dig sites into the game, every member away from its new-game value.
SaveData FourSiteSave() {
    // The amounts differ from site to site so that a mix-up between entries shows: the dirt levels
    // are 3, 13, 23 and 33. The repair tests below expect these exact values, so a change here
    // means changing them there too.
    SaveData s;
    PlayerSaveData& p = s.playerData;
    p.gold = 123456;
    p.gem = 78;
    p.playerLevel = 17;
    p.currentExp = 42;
    p.petSlotUnlockedCount = 3;
    p.shownCodex = true;
    // A slot holds a site index and a pet index, with -1 in both for an empty slot. Both equipped
    // pets are on sites below the count of four and in the owned lists filled below, and the list
    // is as long as petSlotUnlockedCount, so Repair has nothing to change.
    p.petEquipped = {{0, 2}, {-1, -1}, {3, 0}};
    LevelSaveData& l = s.levelData;
    l.levelUnlockedCount = 4;
    // Each turn adds one entry to every per-site list, which keeps them as long as
    // levelUnlockedCount. A list forgotten here would make the starting save itself need a repair,
    // and the tests that expect an empty log would fail.
    for (int i = 0; i < 4; ++i) {
        p.petsUnlocked.push_back({{2, 0, 5}});
        l.dirtAreaSaveDataList.push_back({10 * i + 3});
        l.monumentsUnlocked.push_back(i % 2 == 0);
        l.helperHubsUnlocked.push_back(i < 3);
        l.petHubsUnlocked.push_back(i != 1);
        AIShopSaveData shop;
        // A new AIShopSaveData already has its four slots, so slots 0 and 3 can be assigned by
        // index. Slots 1 and 2 keep their new values.
        shop.aiShopSaveData[0] = {true, i + 1, i == 2};
        shop.aiShopSaveData[3] = {true, 0, true};
        l.aiShopSaveData.push_back(shop);
        l.loggedDinoEventList.push_back(i == 0);
        l.checkPointUnlockAmtDataList.push_back({100 * i, 200, 300 + i, 4000});
        l.checkPointSubmittedAmtDataList.push_back({55 * i, 7});
    }
    s.tutorialSaveData = {true, true, false, true, false, true};
    s.settingsSaveData = {true, false};
    return s;
}

}  // namespace

// The whole text is compared, so the names, the order of the members and the absence of spaces all
// count. The bare record has zero sites and empty per-site lists; only the pet slot list starts
// with an entry, an empty slot.
TEST(SaveData, NewRecordWritesEveryMemberInOrderCompactly) {
    EXPECT_EQ(SaveData{}.ToJson(),
              R"({"playerData":{"gold":0,"gem":0,"playerLevel":1,"currentExp":0,"petSlotUnlockedCount":1,)"
              R"("shownCodex":false,"petsUnlocked":[],"petEquipped":[{"levelIndex":-1,"petDataIndex":-1}]},)"
              R"("levelData":{"levelUnlockedCount":0,"dirtAreaSaveDataList":[],"monumentsUnlocked":[],)"
              R"("helperHubsUnlocked":[],"petHubsUnlocked":[],"aiShopSaveData":[],"loggedDinoEventList":[],)"
              R"("checkPointUnlockAmtDataList":[],"checkPointSubmittedAmtDataList":[]},)"
              R"("tutorialSaveData":{"tutorialCompleted":false,"earnMoneyTute":false,"unlockShopTute":false,)"
              R"("unlockScienceLab":false,"donateScienceLab":false,"unlockNewLevel":false},)"
              R"("settingsSaveData":{"soundMute":false,"vibrationMute":false}})");
}

TEST(SaveData, FullSaveSurvivesWriteAndReadUnchanged) {
    const SaveData original = FourSiteSave();
    const std::string text = original.ToJson();
    SaveData read;
    SaveData::ParseResult r = SaveData::Parse(text, read);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.repairs.empty());
    EXPECT_EQ(read, original);
    EXPECT_TRUE(read.Repair().empty()) << "a valid save is left as it is";
    // Writing the record again must give the same text, which also covers anything the equality
    // check above would not compare.
    EXPECT_EQ(read.ToJson(), text);
}

TEST(SaveData, HelperRecordCopyKeepsFourSlots) {
    struct Case {
        int slotsInDocument;
    };
    for (Case c : {Case{0}, Case{2}, Case{4}, Case{6}}) {
        AIShopSaveData raw;
        raw.aiShopSaveData.clear();
        for (int k = 0; k < c.slotsInDocument; ++k) raw.aiShopSaveData.push_back({true, k + 1, k % 2 == 1});
        // The copy constructor is what brings the list to four slots. From 6 slots the copy keeps
        // slots 0 to 3, and from 2 it keeps those and adds two new ones.
        const AIShopSaveData copy(raw);
        ASSERT_EQ(copy.aiShopSaveData.size(), 4u) << c.slotsInDocument;
        for (int k = 0; k < 4; ++k) {
            const AISaveData expected =
                k < c.slotsInDocument ? AISaveData{true, k + 1, k % 2 == 1} : AISaveData{};
            EXPECT_EQ(copy.aiShopSaveData[k], expected) << c.slotsInDocument << " slot " << k;
        }
    }
}

TEST(SaveData, HelperRecordsOfSixAndTwoLoadAsFour) {
    const std::string six = R"({"unlocked":true,"upgradeCount":1,"monumentRoute":false})";
    std::string doc = R"({"levelData":{"levelUnlockedCount":2,"aiShopSaveData":[{"aiShopSaveData":[)";
    // Builds six equal records for the first site. The second site gets one record that stands
    // out, with 9 upgrades, and one common one, so that both the order and the added slots can be
    // checked.
    for (int k = 0; k < 6; ++k) doc += (k ? "," : "") + six;
    doc +=
        R"(]},{"aiShopSaveData":[{"unlocked":true,"upgradeCount":9,"monumentRoute":true},)" + six + "]}]}}";
    SaveData s;
    ASSERT_TRUE(SaveData::Parse(doc, s).ok);
    // The checks read a copy of the parsed save, because copying the save copies its helper
    // records, and that is where the four-slot rule applies.
    const SaveData live(s);
    ASSERT_EQ(live.levelData.aiShopSaveData.size(), 2u);
    const auto& first = live.levelData.aiShopSaveData[0].aiShopSaveData;
    const auto& second = live.levelData.aiShopSaveData[1].aiShopSaveData;
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    for (const AISaveData& a : first) EXPECT_EQ(a, (AISaveData{true, 1, false}));
    EXPECT_EQ(second[0], (AISaveData{true, 9, true}));
    EXPECT_EQ(second[1], (AISaveData{true, 1, false}));
    EXPECT_EQ(second[2], AISaveData{});
    EXPECT_EQ(second[3], AISaveData{});
}

TEST(SaveData, AbsentMembersKeepNewRecordValues) {
    SaveData s;
    // A missing member is no fault: it keeps the value of a new record and adds nothing to the
    // repairs, unlike a member of the wrong type.
    auto r = SaveData::Parse(R"({"playerData":{"gold":5},"settingsSaveData":{"vibrationMute":true}})", s);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.repairs.empty());
    SaveData expected;
    expected.playerData.gold = 5;
    expected.settingsSaveData.vibrationMute = true;
    EXPECT_EQ(s, expected);
}

TEST(SaveData, MembersOfTheWrongTypeKeepNewValuesAndAreReported) {
    struct Case {
        const char* doc;
        const char* reportMentions;
    };
    // Each document holds one wrong value, at a different depth: a single member, a list element
    // or a whole section. The second column is the part of the path the report must name, with the
    // index where a list element is at fault.
    const Case cases[] = {
        {R"({"playerData":{"gold":"lots"}})", "playerData.gold"},
        {R"({"playerData":{"shownCodex":1}})", "playerData.shownCodex"},
        {R"({"playerData":{"gem":2.5}})", "playerData.gem"},
        {R"({"playerData":[]})", "playerData"},
        {R"({"playerData":{"petEquipped":{}}})", "playerData.petEquipped"},
        {R"({"playerData":{"petsUnlocked":[{"petIndexUnlocked":[1,"x"]}]}})", "petIndexUnlocked[1]"},
        {R"({"levelData":{"monumentsUnlocked":[true,null]}})", "levelData.monumentsUnlocked[1]"},
        {R"({"levelData":{"dirtAreaSaveDataList":[7]}})", "levelData.dirtAreaSaveDataList[0]"},
        {R"({"tutorialSaveData":{"tutorialCompleted":"yes"}})", "tutorialSaveData.tutorialCompleted"},
        {R"({"settingsSaveData":false})", "settingsSaveData"},
    };
    for (const Case& c : cases) {
        SaveData s;
        auto r = SaveData::Parse(c.doc, s);
        ASSERT_TRUE(r.ok) << c.doc;
        // Exactly one report is expected even where a whole section is wrong: the section is named
        // once, not once for each member it would have held.
        ASSERT_EQ(r.repairs.size(), 1u) << c.doc;
        EXPECT_NE(r.repairs[0].find(c.reportMentions), std::string::npos) << r.repairs[0];
        EXPECT_EQ(s.playerData.gold, 0) << c.doc;
        EXPECT_FALSE(s.tutorialSaveData.tutorialCompleted) << c.doc;
    }
}

TEST(SaveData, ByteOrderMarkIsToleratedOnRead) {
    SaveData s;
    EXPECT_TRUE(SaveData::Parse("\xEF\xBB\xBF{\"playerData\":{\"gem\":4}}", s).ok);
    EXPECT_EQ(s.playerData.gem, 4);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(s.ToJson().rfind("{\"playerData\"", 0), 0u) << "and never written";
}

TEST(SaveData, NumbersBeyondThirtyTwoBitsAreClampedAndReported) {
    SaveData s;
    // A number written as 3.0 is whole and is taken as 3 with no report, so only gold and gem
    // count towards the two repairs. The 2.5 of the wrong-type test has no whole value and is
    // refused.
    auto r = SaveData::Parse(R"({"playerData":{"gold":5000000000,"gem":-9000000000,"currentExp":3.0}})", s);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.playerData.gold, 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be written as one int literal.
    EXPECT_EQ(s.playerData.gem, -2147483647 - 1);
    EXPECT_EQ(s.playerData.currentExp, 3);
    EXPECT_EQ(r.repairs.size(), 2u);
}

TEST(SaveData, TextThatIsNoSaveFailsToParse) {
    const std::string deep(100, '[');
    // This document is well-formed JSON of a little over 5 MiB, so its size is all there is to
    // refuse. The list and the bare number in the loop are well-formed too, but a save has to be
    // an object.
    const std::string huge = "{\"x\":\"" + std::string(5u << 20, 'a') + "\"}";
    for (const std::string& text : {std::string(), std::string("{"), std::string("[1,2]"), std::string("17"),
                                    std::string("{\"a\":1,}"), deep, huge}) {
        SaveData s;
        auto r = SaveData::Parse(text, s);
        EXPECT_FALSE(r.ok) << text.substr(0, 20);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(s, SaveData{}) << "a failed read leaves the record new";
    }
}

TEST(SaveData, RepairBringsBrokenSavesToTheNearestValidState) {
    // The lambdas capture nothing, so they convert to plain function pointers. The check returns
    // void, as the ASSERT macros need.
    struct Case {
        const char* name;
        void (*breakIt)(SaveData&);
        void (*check)(const SaveData&);
    };
    const Case cases[] = {
        {"per-site lists shorter than the site count get new entries",
         [](SaveData& s) {
             s.levelData.monumentsUnlocked.resize(2);
             s.levelData.aiShopSaveData.resize(1);
             s.playerData.petsUnlocked.clear();
         },
         [](const SaveData& s) {
             // Sites 0 and 1 keep true and false. Site 2 had true before the list was cut, but the
             // entry was lost, so it comes back as a new one.
             EXPECT_EQ(s.levelData.monumentsUnlocked, (std::vector<bool>{true, false, false, false}));
             ASSERT_EQ(s.levelData.aiShopSaveData.size(), 4u);
             EXPECT_EQ(s.levelData.aiShopSaveData[3], AIShopSaveData{});
             ASSERT_EQ(s.playerData.petsUnlocked.size(), 4u);
             EXPECT_TRUE(s.playerData.petsUnlocked[0].petIndexUnlocked.empty());
         }},
        {"per-site lists longer than the site count are cut",
         [](SaveData& s) {
             s.levelData.dirtAreaSaveDataList.push_back({9});
             s.levelData.checkPointSubmittedAmtDataList.resize(9);
         },
         [](const SaveData& s) {
             EXPECT_EQ(s.levelData.dirtAreaSaveDataList.size(), 4u);
             // The extra entry of 9 went on the end and the cut takes the end away, so site 3
             // still has its own 33.
             EXPECT_EQ(s.levelData.dirtAreaSaveDataList[3].upperDirtLevel, 33);
             EXPECT_EQ(s.levelData.checkPointSubmittedAmtDataList.size(), 4u);
         }},
        {"no dig site at all becomes the first site", [](SaveData& s) { s.levelData = LevelSaveData{}; },
         [](const SaveData& s) {
             EXPECT_EQ(s.levelData.levelUnlockedCount, 1);
             EXPECT_EQ(s.levelData.loggedDinoEventList.size(), 1u);
             EXPECT_EQ(s.levelData.aiShopSaveData.size(), 1u);
             EXPECT_EQ(s.playerData.petsUnlocked.size(), 1u);
             EXPECT_EQ(s.playerData.petEquipped[0], (PetEquippedSaveData{0, 2})) << "site 0 still exists";
             // Slot 2 held pet 0 of site 3. With one site left, the valid site indexes stop at 0,
             // so the slot is emptied while slot 0 keeps its pet.
             EXPECT_TRUE(s.playerData.petEquipped[2].empty()) << "site 3 is gone";
         }},
        {"a huge site count is capped", [](SaveData& s) { s.levelData.levelUnlockedCount = 2147483647; },
         [](const SaveData& s) {
             // The count is capped before the per-site lists are brought to its length; otherwise
             // they would have to grow to 2147483647 entries.
             EXPECT_EQ(s.levelData.levelUnlockedCount, 256);
             EXPECT_EQ(s.levelData.checkPointUnlockAmtDataList.size(), 256u);
         }},
        {"negative counts become the lowest the game allows",
         [](SaveData& s) {
             s.playerData.gold = -1;
             s.playerData.gem = -5;
             s.playerData.playerLevel = 0;
             s.playerData.currentExp = -3;
             s.levelData.dirtAreaSaveDataList[1].upperDirtLevel = -2;
             s.levelData.aiShopSaveData[2].aiShopSaveData[1].upgradeCount = -4;
             s.levelData.checkPointUnlockAmtDataList[0].bridgeCheckPointAmt = -7;
             s.levelData.checkPointSubmittedAmtDataList[3].monumentCheckPoint = -8;
         },
         [](const SaveData& s) {
             EXPECT_EQ(s.playerData.gold, 0);
             EXPECT_EQ(s.playerData.gem, 0);
             // The player level starts at 1, so its lowest value is 1 where the other counts go to
             // 0.
             EXPECT_EQ(s.playerData.playerLevel, 1);
             EXPECT_EQ(s.playerData.currentExp, 0);
             EXPECT_EQ(s.levelData.dirtAreaSaveDataList[1].upperDirtLevel, 0);
             EXPECT_EQ(s.levelData.aiShopSaveData[2].aiShopSaveData[1].upgradeCount, 0);
             EXPECT_EQ(s.levelData.checkPointUnlockAmtDataList[0].bridgeCheckPointAmt, 0);
             EXPECT_EQ(s.levelData.checkPointSubmittedAmtDataList[3].monumentCheckPoint, 0);
             EXPECT_EQ(s.playerData.gold, 0);
         }},
        {"more pet slots than three, and slot lists of the wrong length",
         [](SaveData& s) {
             s.playerData.petSlotUnlockedCount = 7;
             // Adds two slots holding (1, 1) behind the three real ones. Both the count of 7 and
             // the list of 5 must come down to 3, with the first three slots unchanged.
             s.playerData.petEquipped.resize(5, {1, 1});
         },
         [](const SaveData& s) {
             EXPECT_EQ(s.playerData.petSlotUnlockedCount, 3);
             EXPECT_EQ(s.playerData.petEquipped,
                       (std::vector<PetEquippedSaveData>{{0, 2}, {-1, -1}, {3, 0}}));
         }},
        {"too few pet slots in the list get empty ones",
         [](SaveData& s) { s.playerData.petEquipped.resize(1); },
         [](const SaveData& s) {
             EXPECT_EQ(s.playerData.petEquipped,
                       (std::vector<PetEquippedSaveData>{{0, 2}, {-1, -1}, {-1, -1}}));
         }},
        {"equipped pets on no site or with no pet index are emptied",
         [](SaveData& s) {
             // With four sites the indexes run from 0 to 3, so site 4 is just past the end. The
             // other two slots have a negative pet index and a negative site index; one bad half
             // empties the whole slot.
             s.playerData.petEquipped = {{4, 0}, {1, -3}, {-6, 2}};
         },
         [](const SaveData& s) {
             for (const auto& e : s.playerData.petEquipped) EXPECT_EQ(e, PetEquippedSaveData{});
         }},
        {"owned pets without repeats or negative indexes",
         [](SaveData& s) { s.playerData.petsUnlocked[1].petIndexUnlocked = {3, -1, 3, 0, 4, 0}; },
         [](const SaveData& s) {
             // The first copy of each pet stays where it was: from 3, -1, 3, 0, 4, 0 the list
             // keeps 3, 0, 4.
             EXPECT_EQ(s.playerData.petsUnlocked[1].petIndexUnlocked, (std::vector<int32_t>{3, 0, 4}));
         }},
    };
    for (const Case& c : cases) {
        SaveData s = FourSiteSave();
        c.breakIt(s);
        const auto log = s.Repair();
        EXPECT_FALSE(log.empty()) << c.name;
        c.check(s);
        // The second run must find nothing, so what Repair writes has to satisfy its own rules,
        // also where one change affects another, as a lower site count does for equipped pets.
        EXPECT_TRUE(s.Repair().empty()) << c.name << ": a repaired save needs no second repair";
    }
}

TEST(SaveData, RepairDropsPetsBeyondTheSitesPetLists) {
    SaveData s = FourSiteSave();  // owns pets 2, 0, 5 on every site; equips (0,2) and (3,0)
    SaveLimits limits;
    // Site 0 has pets 0 to 2 here, so pet 5 is dropped, the one log line expected. Site 1 has pets
    // 0 to 5 and keeps all three. A site past the end of this list is not checked against it.
    limits.petsPerSite = {3, 6};  // sites 2 and 3 are unknown to this build
    const auto log = s.Repair(limits);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(s.playerData.petsUnlocked[0].petIndexUnlocked, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(s.playerData.petsUnlocked[1].petIndexUnlocked, (std::vector<int32_t>{2, 0, 5}));
    EXPECT_EQ(s.playerData.petsUnlocked[3].petIndexUnlocked, (std::vector<int32_t>{2, 0, 5}));
    EXPECT_EQ(s.playerData.petEquipped[0], (PetEquippedSaveData{0, 2}));

    // Now site 0 has only pets 0 and 1. Pet 2 goes from the owned list, and the slot that held it
    // is emptied in the same repair.
    limits.petsPerSite = {2, 6, 6, 6};
    s.Repair(limits);
    EXPECT_TRUE(s.playerData.petEquipped[0].empty()) << "pet 2 of site 0 does not exist";
    EXPECT_EQ(s.playerData.petEquipped[2], (PetEquippedSaveData{3, 0}));
}
