/*
 * Loads the player's progress in a coroutine behind the loading screen, hands it to the game's
 * managers, and afterwards keeps the file in step with the record in memory. The save operations
 * share one path: EnsureSave supplies the record, the operation changes it, and Save writes it
 * directly or gives a copy to a background writer. Either way the outcome ends up in WriteEnded,
 * which keeps the refusal count that Update uses to time its retries. ReadSaveFile has to run
 * before the first ordinary save, because it decides whether the file at the save path may be
 * overwritten and where a link leads.
 */
#include "game/core/SaveManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {

// "PlayerSave.unreadable-20250314-093012": a name beside the save that no file holds yet.
std::string FreeNameBeside(const std::string& path, const char* tag) {
    // The stamp is local time to the second, 15 characters for this format, so two names made
    // within one second collide and need the counter below.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + "." + tag + "-" + stamp;
    std::string name = base;
    // The first pass tests the bare name and later passes the numbered ones: if the bare name and
    // "-2" are taken, the result is "-3". The bound keeps the search finite, so after "-999" the
    // name is returned even if it is taken.
    for (int n = 2; Platform::Inspect(name) != Platform::PathKind::NOTHING && n < 1000; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

template <class T>
bool InRange(int32_t index, const std::vector<T>& list) {
    // Negative indices are turned away before the cast, so a caller that passes this test can cast
    // the index to size_t itself. An empty list accepts no index.
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

void SaveManager::Awake() {
    RegisterSingleton();
}

// The writer's outcome is taken in first, so the retry test below works with this frame's
// knowledge. The countdown runs only while a refusal is outstanding, because the left side of the
// && is tested first: from 2 seconds, with frames of 0.016 s, a retry comes after about 125
// frames.
void SaveManager::Update() {
    HearFromWriter();
    if (Input::Current().GetKeyDown(Key::Z)) DeleteSave();
    // Refused progress is written as soon as the disk takes it, even with nothing new to save.
    if (refusedWrites_ > 0 && (retryIn_ -= Time::deltaTime()) <= 0) Save();
}

void SaveManager::OnDestroy() {
    // The flush has to come before the reset: it takes in the last outcome while there is still a
    // writer to ask, and no later Update will do it.
    FlushSaves();  // and says how the last write went
    writer_.reset();
}

void SaveManager::OnApplicationFocus(bool focus) {
    if (!focus) FlushSaves();
}

void SaveManager::Initialize() {}

void SaveManager::LoadingSequence() {
    StartCoroutine(Loading());
}

std::string SaveManager::SavePath() {
    return Platform::PersistentDataPath() + Const::PLAYER_SAVE_PATH;
}

// ---------------------------------------------------------------- loading

void SaveManager::Step(const char* what) {
    // Recorded and logged before the step's work begins, so if a step never returns, the last line
    // names it.
    loadingSteps_.emplace_back(what);
    Log::Info("loading: {}", what);
}

template <class M, class F>
void SaveManager::Step(M* manager, const char* what, F&& call) {
    // A skipped step still enters loadingSteps_, so the list keeps its order and length and only
    // the error log tells the two cases apart.
    if (!manager) {
        loadingSteps_.emplace_back(what);
        Log::Error("loading: {} skipped, its manager is missing from the game scene", what);
        return;
    }
    Step(what);
    call(*manager);
}

Routine SaveManager::Loading() {
    // The start time is taken before the first step, so reading the file and building the sites
    // count towards the minimum time of the loading screen.
    const std::string path = SavePath();
    const float began = Time::time();
    Step(UIManager::instance(), "UIManager.ToggleLoadingScren(true)",
         [](UIManager& ui) { ui.ToggleLoadingScren(true); });
    if (ReadSaveFile(path))
        co_await HandOverLoadedSave();
    else
        StartNewGame();
    // The helpers' ground is rebuilt here, one site a frame, rather than every site's at once in
    // the first playable frame (a late game's four take about 90 ms).
    for (size_t i = 0;; ++i) {
        // The manager and its list are looked up again in each round, before and after the frame's
        // pause, because either may have changed while the coroutine was suspended. A pointer kept
        // across co_await could dangle. The loop ends at the first index past the list, or when
        // the manager is gone.
        const LevelManager* before = LevelManager::instance();
        if (!before || i >= before->activeLevelArea.size()) break;
        co_await NextFrame();
        LevelManager* levels = LevelManager::instance();
        if (levels && i < levels->activeLevelArea.size() && levels->activeLevelArea[i])
            levels->activeLevelArea[i]->PrepareNavigation();
    }
    // The wait counts from the loading screen's first frame, the frames of the handover included.
    co_await WaitSeconds(std::max(0.0f, LOADING_SECONDS - (Time::time() - began)));
    Step(UIManager::instance(), "UIManager.ToggleLoadingScren(false)",
         [](UIManager& ui) { ui.ToggleLoadingScren(false); });
    Step(GameManager::instance(), "GameManager.OnLoadComplete", [](GameManager& gm) { gm.OnLoadComplete(); });
}

// Returning false means a new game, whatever the cause. currentSaveFile is assigned only at the
// very end, so a failed read leaves no half-loaded record in memory.
bool SaveManager::ReadSaveFile(const std::string& path) {
    fileIsOurs_ = true;  // whatever happens below, what lies at `path` afterwards is this run's
    std::string what, target;
    switch (Platform::Inspect(path, &what, &target)) {
        case Platform::PathKind::NOTHING:
            Log::Info("no save file at {}: a new game starts", path);
            return false;
        case Platform::PathKind::OTHER:
            // Never opened: it could be a pipe that blocks or a device that never ends.
            KeepUnreadableAside(path, "it is " + what + ", not a file");
            return false;
        case Platform::PathKind::LINK_TO_FILE:
            // The player's own arrangement (a save kept elsewhere): followed, and the file it
            // leads to is what each save replaces, whole; the link stays.
            linkedFile_ = target;
            Log::Info("the save file {} is a link to {}: that file is read, and replaced whole at each save",
                      path, target);
            break;
        case Platform::PathKind::FILE:
            break;
    }
    std::string text;
    // The size limit goes along with the read, and a read that fails for whatever reason is
    // treated like a damaged file: kept aside, not overwritten.
    if (!Platform::ReadAllText(path, text, MAX_FILE_BYTES)) {
        KeepUnreadableAside(path, "it cannot be read");
        return false;
    }
    SaveData loaded;
    // Parsed into a local record against what this scene offers. An unreadable text ends the
    // attempt, while a readable one that broke rules comes back with a list of the changes made to
    // it.
    SaveData::LoadResult r = SaveData::Load(text, loaded, Limits());
    if (!r.readable) {
        KeepUnreadableAside(path, r.error);
        return false;
    }
    // The copy is made from the text as read, before any save can replace the file. The repaired
    // record itself is not written here; it reaches the disk with the next Save.
    if (!r.changes.empty()) {
        for (const std::string& change : r.changes) Log::Warning("save file repaired: {}", change);
        KeepCopyAside(path, text, "before-repair");
    }
    currentSaveFile = std::move(loaded);
    Log::Info("save loaded from {}", path);
    return true;
}

void SaveManager::KeepUnreadableAside(const std::string& path, const std::string& reason) {
    linkedFile_.clear();  // a link is moved aside as it is; what it leads to stays untouched
    const std::string aside = FreeNameBeside(path, "unreadable");
    // With replace off, a file that took the chosen name since it was tested is not to be
    // overwritten. After a successful move the save path is free, and the new game's first save
    // can use it.
    if (Platform::Rename(path, aside, /*replace=*/false)) {
        Log::Error("the save file {} cannot be loaded ({}); it is kept as {} and a new game starts", path,
                   reason, aside);
        return;
    }
    // Writing a new game over it would destroy the only copy of the player's progress.
    keepFileUntouched_ = true;
    Log::Error(
        "the save file {} cannot be loaded ({}) and cannot be moved to {}; a new game starts and will not "
        "be written over it",
        path, reason, aside);
}

void SaveManager::KeepCopyAside(const std::string& path, const std::string& text, const char* tag) {
    const std::string aside = FreeNameBeside(path, tag);
    if (Platform::WriteAllTextAtomic(aside, text, SYNC_WRITES))
        Log::Warning("the save file {} as it was is kept as {}", path, aside);
    else
        Log::Error("the save file {} as it was could not be kept as {}", path, aside);
}

SaveLimits SaveManager::Limits() {
    SaveLimits limits;
    if (LevelManager* lm = LevelManager::instance()) {
        // The site count is the smaller of the sites defined and the cap: 6 sites with a cap of 4
        // give 4. The pet counts below are still listed for each defined site, in site order, so a
        // site's index finds its own count. Without a level manager the limits keep their
        // defaults.
        limits.siteCount =
            std::min(static_cast<int32_t>(lm->levelDatas.size()), static_cast<int32_t>(lm->levelCap));
        for (const LevelData& site : lm->levelDatas)
            limits.petsPerSite.push_back(static_cast<int32_t>(site.levelPetShopData.petDatas.size()));
    }
    return limits;
}

Routine SaveManager::HandOverLoadedSave() {
    // This reference is used across several frames, so currentSaveFile must not be emptied until
    // the handover has finished.
    SaveData& s = *currentSaveFile;
    // A late game rebuilds its sites one a frame behind the loading screen (each is tens of
    // milliseconds of building), so no frame holds them all.
    const int sites = s.levelData.levelUnlockedCount;
    // Site 0 is built within this step and the others follow one per frame: with 4 unlocked sites,
    // sites 1 to 3 take three more frames. The remaining managers get their records only after the
    // last site, so they load with the sites already in place.
    Step(LevelManager::instance(), "LevelManager.OnLoad", [&](LevelManager& m) {
        if (sites > 0) m.OnLoadSite(s.levelData, 0);
    });
    for (int i = 1; i < sites && LevelManager::instance(); ++i) {
        co_await NextFrame();
        if (LevelManager* m = LevelManager::instance()) m->OnLoadSite(s.levelData, i);
    }
    Step(Player::instance(), "Player.OnLoad", [&](Player& m) { m.OnLoad(s.playerData); });
    Step(PlayerController::instance(), "PlayerController.OnLoad",
         [&](PlayerController& m) { m.OnLoad(s.playerData); });
    Step(TutorialManager::instance(), "TutorialManager.OnLoad",
         [&](TutorialManager& m) { m.OnLoad(s.tutorialSaveData); });
    Step(AudioManager::instance(), "AudioManager.OnLoad",
         [&](AudioManager& m) { m.OnLoad(s.settingsSaveData); });
    Step(UIManager::instance(), "UIManager.OnLoad", [&](UIManager& m) { m.OnLoad(s); });
}

// The empty record is made before any manager starts, so what they save on the way lands in it.
// The closing Save puts the new game on disk even if no manager saved anything.
void SaveManager::StartNewGame() {
    Step("MakeNewSave");
    MakeNewSave();
    Step(LevelManager::instance(), "LevelManager.OnNewSave", [](LevelManager& m) { m.OnNewSave(); });
    Step(PlayerController::instance(), "PlayerController.OnNewSave",
         [](PlayerController& m) { m.OnNewSave(); });
    Step(TutorialManager::instance(), "TutorialManager.DoStep1", [](TutorialManager& m) {
        m.tutorialCompleted = false;
        m.DoStep1();
    });
    Step(AudioManager::instance(), "AudioManager.OnNewSave", [](AudioManager& m) { m.OnNewSave(); });
    Step("Save");
    Save();
}

// ---------------------------------------------------------------- the file

void SaveManager::MakeNewSave() {
    currentSaveFile.emplace();
}

// Lets a save operation run before loading has: it then starts from a new record instead of
// reading an empty optional.
SaveData& SaveManager::EnsureSave() {
    if (!currentSaveFile) MakeNewSave();
    return *currentSaveFile;
}

std::string SaveManager::WritePath() const {
    return linkedFile_.empty() ? SavePath() : linkedFile_;
}

// The order of the tests matters. The guard for an unreadable file comes before anything that
// writes, and an unread file is copied aside before it is replaced. With background writes, true
// means only that the copy was handed over; the disk's answer arrives later through
// HearFromWriter.
bool SaveManager::Save() {
    const SaveData& save = EnsureSave();
    const std::string path = WritePath();
    if (keepFileUntouched_)
        return Refused(
            fmt::format("save not written: {} holds an unreadable save that could not be moved aside", path),
            {});
    if (!fileIsOurs_) {
        // Saving before the loading sequence replaces a file this run never read: keep it.
        fileIsOurs_ = true;
        std::string old;
        if (Platform::Exists(path) && Platform::ReadAllText(path, old, MAX_FILE_BYTES))
            KeepCopyAside(path, old, "replaced");
    }
    if (backgroundWrites) {
        // The writer is made at the first save and made anew when the target changes, as when
        // DeleteSave drops a link. Its own refusal log is off because Refused already reports,
        // once per reason.
        if (!writer_ || writer_->path() != path)
            writer_ = std::make_unique<BackgroundWriter>(path, SYNC_WRITES, nullptr, /*logRefusals=*/false);
        // The lambda owns its copy of the record, so the game may go on changing currentSaveFile
        // while the worker thread serialises.
        writer_->Submit([copy = save] { return copy.ToJson(); });
        return true;
    }
    std::string why;
    const bool ok = Platform::WriteAllTextAtomic(path, save.ToJson(), SYNC_WRITES, &why);
    WriteEnded(ok, why);
    if (ok) ++writeCount;
    return ok;
}

void SaveManager::WriteEnded(bool ok, const std::string& why) {
    const std::string path = WritePath();
    if (!ok) {
        Refused(
            fmt::format("save not written to {}; the progress stays in memory and the next save tries again",
                        path),
            why);
        return;
    }
    // The count is read for the message before it is cleared. Clearing lastRefusal_ as well lets
    // the same fault be logged again if it returns after a good write.
    if (refusedWrites_ > 0)
        Log::Info("save written to {} again, after {} refused writes: nothing was lost", path,
                  refusedWrites_);
    refusedWrites_ = 0;
    lastRefusal_.clear();
}

void SaveManager::HearFromWriter() {
    if (!writer_) return;
    const BackgroundWriter::Outcome last = writer_->lastOutcome();
    // An unchanged version means this outcome was already counted; without the test, one refusal
    // would be counted again in every frame and keep pushing the retry back.
    if (last.version == heardVersion_) return;
    heardVersion_ = last.version;
    WriteEnded(last.ok, last.why);
}

// Returns false so that Save can pass the result straight on. Each refusal restarts the retry
// countdown, including those of ordinary saves, so the timer measures from the latest attempt.
bool SaveManager::Refused(const std::string& line, const std::string& why) {
    ++refusedWrites_;
    retryIn_ = RETRY_SECONDS;
    // A disk that refuses one write refuses the next hundred: said once, until the reason changes.
    if (why + line != lastRefusal_) {
        if (!why.empty()) Log::Error(why);
        Log::Error(line);
        lastRefusal_ = why + line;
    }
    return false;
}

bool SaveManager::FlushSaves() {
    // Without a writer each save finished before it returned, so the count alone tells whether the
    // last one went through.
    if (!writer_) return refusedWrites_ == 0;
    const bool ok = writer_->Flush();
    // Taken in here rather than at the next Update, so writesRefused() is up to date as soon as
    // the flush returns.
    HearFromWriter();
    return ok;
}

void SaveManager::DeleteSave() {
    const std::string path = SavePath();
    FlushSaves();  // a save still on its way would bring the file back
    // Once the player has deleted it, an unreadable file no longer needs guarding.
    if (Platform::Exists(path) && Platform::Delete(path)) keepFileUntouched_ = false;
    linkedFile_.clear();  // a deleted link is gone; the next save writes a file of its own
    Log::Info("Delete save");
}

int32_t SaveManager::CurrentSite() {
    LevelManager* lm = LevelManager::instance();
    return lm ? lm->currentLevel : 0;
}

// ---------------------------------------------------------------- save operations

void SaveManager::SavePlayerGold(int32_t gold) {
    // The simple setters store the new total, not a difference: with 100 gold saved, passing 120
    // leaves 120.
    EnsureSave().playerData.gold = gold;
    Save();
}

void SaveManager::SavePlayerGem(int32_t gem) {
    EnsureSave().playerData.gem = gem;
    Save();
}

void SaveManager::SavePlayerExp(int32_t exp) {
    EnsureSave().playerData.currentExp = exp;
    Save();
}

void SaveManager::SavePlayerLevel(int32_t level) {
    EnsureSave().playerData.playerLevel = level;
    Save();
}

void SaveManager::SaveCodexShownState() {
    EnsureSave().playerData.shownCodex = true;
    Save();
}

void SaveManager::SavePlayerPetSlotUnlockCount(int32_t count) {
    PlayerSaveData& p = EnsureSave().playerData;
    if (count > 3) return;
    p.petSlotUnlockedCount = count;
    p.petEquipped.emplace_back();
    Save();
}

void SaveManager::SavePlayerPetEquip(int32_t uiIndex, int32_t levelIndex, int32_t petIndex) {
    PlayerSaveData& p = EnsureSave().playerData;
    if (!InRange(uiIndex, p.petEquipped)) {
        Log::Error("SavePlayerPetEquip: no pet slot {} ({} unlocked); nothing saved", uiIndex,
                   p.petEquipped.size());
        return;
    }
    // A negative levelIndex stores a default entry and petIndex is ignored. The slot stays in the
    // list, so the slots after it keep their positions.
    p.petEquipped[static_cast<size_t>(uiIndex)] =
        levelIndex >= 0 ? PetEquippedSaveData{levelIndex, petIndex} : PetEquippedSaveData{};
    Save();
}

void SaveManager::SaveNewUnlockedLevel() {
    EnsureSave().AddSite();
    Save();
}

void SaveManager::SaveAIData(const AIData& data, int32_t index, bool monumentRoute) {
    LevelSaveData& l = EnsureSave().levelData;
    const int32_t site = CurrentSite();
    // The index has to fit both the fixed number of helper slots and the caller's own upgrade
    // list, and the site has to have an entry in the save. A failed test leaves the record
    // unchanged and writes nothing.
    if (!InRange(site, l.aiShopSaveData) || index < 0 || index >= Const::MAX_AI_LEVEL ||
        !InRange(index, data.upgradeCount)) {
        Log::Error("SaveAIData: no helper slot {} on site {}; nothing saved", index, site);
        return;
    }
    AISaveData& slot = l.aiShopSaveData[static_cast<size_t>(site)].aiShopSaveData[static_cast<size_t>(index)];
    slot.unlocked = data.unlockedList[static_cast<size_t>(index)];
    slot.upgradeCount = data.upgradeCount[static_cast<size_t>(index)];
    slot.monumentRoute = monumentRoute;
    Save();
}

void SaveManager::SaveLoggedDinoData() {
    SaveLoggedDinoData(CurrentSite());
}

void SaveManager::SaveLoggedDinoData(int32_t site) {
    LevelSaveData& l = EnsureSave().levelData;
    if (!InRange(site, l.loggedDinoEventList)) {
        Log::Error("SaveLoggedDinoData: no site {}; nothing saved", site);
        return;
    }
    l.loggedDinoEventList[static_cast<size_t>(site)] = true;
    Save();
}

namespace {
// Sets a site's unlock flag in `list` and saves, once; an index outside the list is logged with
// `outOfBound` and nothing changes.
void SaveUnlockFlag(SaveManager& save, std::vector<bool>& list, int32_t level, const char* outOfBound) {
    if (!InRange(level, list)) {
        Log::Error("{}", outOfBound);
        return;
    }
    if (list[static_cast<size_t>(level)]) return;
    // The list has to be part of the save's own currentSaveFile, since that record is what Save
    // writes. A flag set in a separate vector would never reach the file.
    list[static_cast<size_t>(level)] = true;
    save.Save();
}
}  // namespace

void SaveManager::SaveNewUnlockedHelperHub(int32_t level) {
    SaveUnlockFlag(*this, EnsureSave().levelData.helperHubsUnlocked, level, "SAVING HELPER OUT OF BOUND");
}

void SaveManager::SaveNewUnlockedMonument(int32_t level) {
    SaveUnlockFlag(*this, EnsureSave().levelData.monumentsUnlocked, level, "SAVING MONUMENT OUT OF BOUND");
}

void SaveManager::SaveNewUnlockedPetHub(int32_t level) {
    SaveUnlockFlag(*this, EnsureSave().levelData.petHubsUnlocked, level, "SAVING PET OUT OF BOUND");
}

// The amount replaces the stored one and is not added to it. With amt 40 and only helper set, the
// helper amount becomes 40 and the other three stay as they were; several flags would all receive
// the same 40. A site outside the list is ignored without a log line.
void SaveManager::SaveCheckPointUnlockFee(int32_t levelIndex, int32_t amt, bool helper, bool monument,
                                          bool petHub, bool bridge) {
    std::vector<CheckPointUnlockSaveData>& list = EnsureSave().levelData.checkPointUnlockAmtDataList;
    if (!InRange(levelIndex, list)) return;
    CheckPointUnlockSaveData& e = list[static_cast<size_t>(levelIndex)];
    if (helper) e.helperCheckPointAmt = amt;
    if (monument) e.monumentCheckPointAmt = amt;
    if (petHub) e.petHubCheckPointAmt = amt;
    if (bridge) e.bridgeCheckPointAmt = amt;
    Save();
}

void SaveManager::SaveCollectibleAmt(int32_t levelIndex, int32_t amt, bool earnMoney, bool monument) {
    std::vector<CheckPointSubmittedSaveData>& list = EnsureSave().levelData.checkPointSubmittedAmtDataList;
    if (!InRange(levelIndex, list)) return;
    CheckPointSubmittedSaveData& e = list[static_cast<size_t>(levelIndex)];
    if (earnMoney) e.earnMoneyCheckPoint = amt;
    if (monument) e.monumentCheckPoint = amt;
    Save();
}

// The pet is recorded under the site the player is on, so the same index on another site is a
// different pet. The list is searched first, which keeps each index in it once and saves a write
// for a pet already owned.
void SaveManager::SaveNewPetUnlocked(int32_t index) {
    std::vector<PlayerPetUnlocked>& sites = EnsureSave().playerData.petsUnlocked;
    const int32_t site = CurrentSite();
    if (!InRange(site, sites)) return;
    std::vector<int32_t>& owned = sites[static_cast<size_t>(site)].petIndexUnlocked;
    for (int32_t have : owned)
        if (have == index) return;
    owned.push_back(index);
    Save();
}

void SaveManager::SaveDirtAreaLevel(int32_t index, int32_t level) {
    std::vector<DirtAreaSaveData>& list = EnsureSave().levelData.dirtAreaSaveDataList;
    if (!InRange(index, list)) return;
    list[static_cast<size_t>(index)].upperDirtLevel = level;
    Save();
}

void SaveManager::SaveTutorialProgress(bool completed, bool earnMoneyTute, bool unlockShopTute,
                                       bool unlockScienceLabTute, bool donateScienceLabTute,
                                       bool unlockNewLevelTute) {
    // The values are matched to the fields by position. All six are bools, so exchanging two of
    // them would still compile and store the wrong progress. The whole record is replaced, so the
    // caller passes the steps already done as well.
    EnsureSave().tutorialSaveData = {
        completed,         earnMoneyTute, unlockShopTute, unlockScienceLabTute, donateScienceLabTute,
        unlockNewLevelTute};
    Save();
}

void SaveManager::SaveSettings(bool isSoundOn, bool isVibrationOn) {
    SettingsSaveData& s = EnsureSave().settingsSaveData;
    // The save holds mutes while the caller passes what is switched on, hence the negation: sound
    // on is stored as soundMute false.
    s.soundMute = !isSoundOn;
    s.vibrationMute = !isVibrationOn;
    Save();
}

}  // namespace bf::game
