/*
 * Checks the level-up panel, the settings panel and the pause panel's sound switch in the shipped
 * scene, and what they leave in the save. Game bundles the fake services with one running world;
 * PlayerPanels owns the data folder and one Game, which Restart replaces to imitate closing and
 * starting the app. Buttons are clicked directly, then time is run for the panel's animation.
 * Saved reads the file from disk, so the tests see what a restart would load and not what is in
 * memory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/services/FakeAdNetwork.h"
#include "engine/services/FakeHaptics.h"
#include "engine/services/FakeReviewAndNotifications.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/SaveData.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/LevelUpCanvas.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"
#include "support/CaseNames.h"
#include "support/TestDataDir.h"

using namespace bf;
using namespace bf::game;

namespace {
constexpr float DT = 1.0f / 60;
// The rising text (1 s) and the panel's opening (0.5 s), with a frame to spare.
constexpr float RISE_AND_OPEN = 1.5f + 2 * DT;
// The closing takes half a second; two frames are added so that its last step has surely run.
constexpr float CLOSE = 0.5f + 2 * DT;

// The game scene as it ships, on fake phone services, started and loaded (a new game or the
// save in the data folder).
struct Game {
    // Each fake is declared before its override and all of them before the world. Members are
    // destroyed in reverse, so the world goes first, while its services still exist.
    FakeHaptics haptics;
    Haptics::Override hapticsOverride{haptics};
    FakeAdNetwork ads;
    AdNetwork::Override adsOverride{ads};
    FakeReviewService review;
    ReviewService::Override reviewOverride{review};
    LogCapture log;
    World world;

    Game() {
        content::RegisterScenes(world);
        world.LoadSceneNow(content::GAME_SCENE);
        // Stops at the log line that ends loading, or after 600 frames, which is 10 seconds of
        // game time.
        for (int i = 0; i < 600 && !log.Contains("loading complete"); ++i) world.Step(DT);
    }
    void Run(float seconds) { world.Run(seconds, DT); }
    // These accessors look the object up on each call, so after a restart they give the new game's
    // objects. A pointer kept from before a restart must not be used.
    Player* player() const { return Player::instance(); }
    UIManager* ui() const { return UIManager::instance(); }
    LevelUpCanvas* levelUp() const { return ui()->levelUpCanvas; }
    SettingsCanvas* settings() const { return ui()->settingsCanvas; }
    FloatingNameText* tag() const { return PlayerController::instance()->playerFloatingName; }
    // Mines experience point by point until the player reaches `level`, then waits for the
    // rising text and the panel.
    void LevelUpTo(int level) {
        while (player()->playerLevel < level) player()->GainExp();
        // Needed before looking at the panel, which opens only after the text has risen.
        Run(RISE_AND_OPEN);
    }
    void PressOk() {
        levelUp()->okButton->Click();
        Run(CLOSE);
    }
    bool PanelUp() const { return levelUp()->panel->activeInHierarchy(); }
    // The HUD's settings button, and the panel's opening.
    void OpenSettings() {
        ui()->inGameCanvas->settingsButton->Click();
        Run(0.5f + 2 * DT);
    }
};

struct PlayerPanels : ::testing::Test {
    // Declared before the game, so the folder is ready when the game loads and outlasts it.
    test::ScopedDataDir data;
    std::unique_ptr<Game> game = std::make_unique<Game>();
    void Restart() {
        // The old game has to be gone first. Without this line the new one would be built before
        // the assignment destroys the old, and two worlds and two sets of overrides would overlap.
        game.reset();
        game = std::make_unique<Game>();
    }
    SaveData Saved() const {
        std::ifstream in(data / "PlayerSave");
        std::stringstream text;
        text << in.rdbuf();
        SaveData save;
        // A failed parse is reported without stopping the test; the function returns a value, so a
        // fatal check cannot be used in it.
        EXPECT_TRUE(SaveData::Parse(text.str(), save).ok);
        return save;
    }
};

TEST_F(PlayerPanels, LevelTwoShowsTheLevelAndBothCapacitiesWithTheArrowAndOkBringsTheNameTagBack) {
    game->LevelUpTo(2);
    ASSERT_TRUE(game->PanelUp());
    EXPECT_TRUE(game->levelUp()->bg->activeInHierarchy());
    EXPECT_FALSE(game->tag()->expFillGO->activeSelf()) << "the tag waits for the panel";
    EXPECT_EQ(game->levelUp()->levelText->text, "LEVEL 2 \n <color=white><size= 85>LEVEL UP!</size></color>");
    // The raw strings are compared to the character, including the odd spaces and the single quote
    // in the colour tag. The parse below shows what such markup draws.
    EXPECT_EQ(game->levelUp()->carryCapText->text,
              "<size= 82>30 <sprite name=ui_arrow> <color=\"green>33</size></color>\n Carry Capacity ");

    // As the label renderer draws it: the level and the notice, both capacities, the arrow icon
    // between them and the new one in green.
    EXPECT_EQ(game->levelUp()->levelText->plainText(), "LEVEL 2 \n LEVEL UP!");
    auto known = [](std::string_view n) { return SpriteRegistry::Contains(n); };
    // The parser is told which sprite names exist. The new capacity is expected at 82, the size in
    // its tag, and not at the 56 passed here.
    auto items = RichText::Parse(game->levelUp()->carryCapText->text, 56, known);
    std::string drawn;
    bool greenNew = false;
    // Flattens the items into one string, with icons in brackets and line breaks as bars, so that
    // content and order are checked in one comparison.
    for (const RichTextItem& it : items) {
        if (it.kind == RichTextItem::Kind::Sprite) drawn += "[" + it.text + "]";
        if (it.kind == RichTextItem::Kind::LineBreak) drawn += "|";
        if (it.kind != RichTextItem::Kind::Text) continue;
        drawn += it.text;
        // Becomes true only if the new capacity is an item of its own. Green is tested as a range
        // of the channels, so the exact shade may change.
        if (it.text == "33")
            greenNew = it.hasColor && it.color.g > 0.4f && it.color.r < 0.1f && it.size == 82;
    }
    EXPECT_EQ(drawn, "30 [ui_arrow] 33| Carry Capacity ");
    EXPECT_TRUE(greenNew);

    game->levelUp()->okButton->Click();
    game->levelUp()->okButton->Click();  // a second tap while it closes does nothing
    // Looked at before any time runs: the first click has to disable the button at once, not when
    // the panel has closed.
    EXPECT_FALSE(game->levelUp()->okButton->interactable);
    game->Run(CLOSE);
    EXPECT_FALSE(game->PanelUp());
    EXPECT_FALSE(game->levelUp()->bg->activeInHierarchy());
    EXPECT_TRUE(game->tag()->expFillGO->activeSelf());
    EXPECT_TRUE(game->tag()->carryCapText->gameObject()->activeSelf());
}

// The counts are for reaching this one level, not totals since the start.
struct AskCase {
    const char* what;
    int level;
    int reviews;        // asked for on closing
    int interstitials;  // asked for on opening
};

struct LevelUpAsks : PlayerPanels, ::testing::WithParamInterface<AskCase> {};

TEST_P(LevelUpAsks, ForAReviewAtLevelThreeAndForAnInterstitialFromLevelFour) {
    const AskCase& c = GetParam();
    // Climbs through the lower levels and closes each panel, since a new game starts below them.
    for (int level = 2; level < c.level; ++level) {
        game->LevelUpTo(level);
        game->PressOk();
    }
    // The climb may have asked already: on the way to level four, a review was requested at level
    // three. Counting from here keeps it out, so that row expects 0.
    const int reviews = game->review.requests;
    const int interstitials = AdsManager::instance()->interstitialRequests;
    game->LevelUpTo(c.level);
    // Read while the panel is open, because the interstitial belongs to the opening and the review
    // to the closing.
    EXPECT_EQ(AdsManager::instance()->interstitialRequests - interstitials, c.interstitials);
    EXPECT_EQ(game->review.requests - reviews, 0) << "asked on closing only";
    game->PressOk();
    EXPECT_EQ(game->review.requests - reviews, c.reviews);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelUpAsks,
                         ::testing::Values(AskCase{"level two", 2, 0, 0}, AskCase{"level three", 3, 1, 0},
                                           AskCase{"level four", 4, 0, 1}, AskCase{"level five", 5, 0, 1}),
                         test::NameFromWhat{});

TEST_F(PlayerPanels, TheReviewIsAskedForOnceAtLevelThreeAndNeverAgainAlsoAfterARestart) {
    game->LevelUpTo(2);
    game->PressOk();
    game->LevelUpTo(3);
    // Two clicks before any time passes must still make only one request.
    game->levelUp()->okButton->Click();
    game->levelUp()->okButton->Click();
    game->Run(CLOSE);
    EXPECT_EQ(game->review.requests, 1);
    EXPECT_EQ(game->review.launched.size(), 1u);
    // The new game brings a new fake with its count at zero, so the last check covers everything
    // asked for after the restart.
    Restart();
    EXPECT_EQ(game->player()->playerLevel, 3);
    // Gives the loaded game time, so that a review asked for merely because the save is at level
    // three would be counted too.
    game->Run(2.0f);
    game->LevelUpTo(4);
    game->PressOk();
    EXPECT_EQ(game->review.requests, 0);
}

TEST_F(PlayerPanels, SoundOffMutesMusicAndEffectsAtOnceIsSavedAndKeepsTheGameSilentAfterARestart) {
    AudioManager* audio = AudioManager::instance();
    // Fatal, because the click below has to turn sound off and would turn it on if the game began
    // muted.
    ASSERT_FALSE(audio->bgmPlayer->mute());
    game->OpenSettings();
    SettingsCanvas* settings = game->settings();
    ASSERT_TRUE(settings->panel->activeInHierarchy());
    EXPECT_TRUE(settings->closeButton->gameObject()->activeInHierarchy()) << "once the panel has opened";
    EXPECT_EQ(settings->versionText->text, "v" + Platform::Version() + "(1)");
    EXPECT_TRUE(settings->soundOnText->activeSelf());
    EXPECT_FALSE(settings->soundOffText->activeSelf());

    settings->soundButton->Click();
    // No frame runs after the click, so the two flags, the three audio sources, the label and the
    // icon must all have changed inside it.
    EXPECT_TRUE(audio->SfxMute() && audio->BgmMute());
    EXPECT_TRUE(audio->bgmPlayer->mute() && audio->sfxPlayer->mute() && audio->loopSFXPlayer->mute());
    EXPECT_FALSE(settings->soundOnText->activeSelf());
    EXPECT_TRUE(settings->soundOffText->activeSelf());
    EXPECT_EQ(settings->soundButton->gameObject()->GetComponent<Image>()->sprite, settings->soundOffSprite);
    // Read straight after the click, with the panel still open: the setting is not held back until
    // closing.
    EXPECT_TRUE(Saved().settingsSaveData.soundMute);
    EXPECT_FALSE(Saved().settingsSaveData.vibrationMute);
    settings->closeButton->Click();
    game->Run(CLOSE);
    EXPECT_FALSE(settings->panel->activeInHierarchy());
    EXPECT_FALSE(settings->blackBG->activeInHierarchy());

    Restart();
    // Fetched again because the old manager was destroyed with its world. The settings pointer
    // above is stale for the same reason, so the lines below go through the game.
    audio = AudioManager::instance();
    // Checked before the settings are opened, which shows that loading the save is enough to mute
    // the sources.
    EXPECT_TRUE(audio->bgmPlayer->mute() && audio->sfxPlayer->mute() && audio->loopSFXPlayer->mute());
    EXPECT_FALSE(game->settings()->isSoundOn);
    EXPECT_TRUE(game->settings()->soundOffText->activeSelf());
    game->OpenSettings();
    // Switching back on has to undo both the mute and the saved flag, so the switch is not
    // one-way.
    game->settings()->soundButton->Click();
    EXPECT_FALSE(audio->bgmPlayer->mute());
    EXPECT_FALSE(Saved().settingsSaveData.soundMute);
}

TEST_F(PlayerPanels, VibrationOffStopsTheControllersVibrationsAndIsSaved) {
    PlayerController* pc = PlayerController::instance();
    const int before = game->haptics.pops;
    // Shows first that a vibration reaches the fake while the setting is on; without it, an
    // unchanged count later would mean nothing.
    pc->Vibrate(0);
    EXPECT_EQ(game->haptics.pops, before + 1);
    game->OpenSettings();
    game->settings()->vibrationButton->Click();
    EXPECT_FALSE(game->settings()->GetVibrationON());
    EXPECT_TRUE(game->settings()->vibrationOffText->activeSelf());
    EXPECT_TRUE(Saved().settingsSaveData.vibrationMute);
    // Five tries a second apart, so that a pause needed between two vibrations could not be what
    // keeps the count still.
    for (int i = 0; i < 5; ++i) {
        pc->Vibrate(0);
        game->Run(1.0f);
    }
    EXPECT_EQ(game->haptics.pops, before + 1);
    Restart();
    // Comes from the saved flag, since the restart built a new settings panel.
    EXPECT_FALSE(game->settings()->GetVibrationON());
}

}  // namespace

namespace {

TEST_F(PlayerPanels, ThePausePanelsSoundSwitchGoesThroughTheSettingsSoItIsSavedAndShown) {
    auto* pause = game->world.FindObjectOfType<PausePanel>(true);
    ASSERT_NE(pause, nullptr);
    pause->Pause();
    pause->soundButton->Click();
    EXPECT_TRUE(AudioManager::instance()->BgmMute() && AudioManager::instance()->SfxMute());
    // The settings panel was not opened here, yet its state and label follow the pause panel's
    // click. Muting the audio directly would leave both, and the save, as they were.
    EXPECT_FALSE(game->settings()->isSoundOn);
    EXPECT_TRUE(game->settings()->soundOffText->activeSelf());
    EXPECT_TRUE(Saved().settingsSaveData.soundMute);
    pause->Resume();
}

}  // namespace
