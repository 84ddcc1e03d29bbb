#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/BackgroundWriter.h"
#include "game/core/AIData.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf::game {

// Owns the in-memory save and the save file. The file is read once, by the loading sequence,
// and rewritten whole after every change; progress changes only through the operations whose
// names begin with Save.
//
// The file is replaced atomically (a temporary file renamed over it), so a crash leaves the
// old save or the new one, never a mix. A file that cannot be read is kept aside under a
// timestamped name and a new game starts; a file that breaks the game's rules is repaired,
// with a copy of the original kept aside. A write the disk refuses loses nothing: the save
// stays in memory, the old file stays whole and the next save tries again.
class SaveManager : public Singleton<SaveManager> {
  public:
    // How long the loading screen stays up.
    static constexpr float LOADING_SECONDS = 1.25f;
    // Whether each save waits for the disk to hold it (fsync). A killed game loses nothing
    // either way; only a power cut within the last few seconds could. See docs/save-file.md.
    static constexpr bool SYNC_WRITES = false;
    // A save is a few hundred bytes per dig site; a file far larger is not a save.
    static constexpr size_t MAX_FILE_BYTES = SaveData::MAX_BYTES;
    // Whether saves are written off the frame: Save() copies the record and returns, a worker
    // thread serialises it and replaces the file (versions arriving during a write are
    // coalesced into the next one). The file is flushed when the manager goes (a scene change,
    // the end of the game), when the focus is lost and before the save is deleted. The
    // game's runner turns it on; off, each Save() writes before it returns.
    static inline bool backgroundWrites = false;

    // The in-memory save, the only copy of progress. Empty until the loading sequence runs
    // (or a save operation runs before it).
    std::optional<SaveData> currentSaveFile;
    // Save files written since the start.
    int32_t writeCount = 0;

    void Awake() override;
    // The Z key deletes the save file (where a keyboard is attached).
    void Update() override;
    // The last saves reach the file before the manager goes, or while the game is away.
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    // Does nothing.
    void Initialize();
    // Starts the loading sequence: loading screen, the save read (or a new game made), the
    // records handed to the managers, a wait, the loading screen hidden, the game started.
    void LoadingSequence();

    // currentSaveFile = a new save. Does not write the file.
    void MakeNewSave();
    // Writes currentSaveFile over the save file. False when the disk refused; nothing is lost,
    // the next save tries again and so does the save manager itself every RETRY_SECONDS. The
    // first refusal is logged (and each new reason), not every one.
    bool Save();
    // Whether the last write was refused: progress is in memory only (the HUD says so).
    bool writesRefused() const { return refusedWrites_ > 0; }
    // How often refused progress is tried again while no other save comes.
    static constexpr float RETRY_SECONDS = 2.0f;
    // Waits until every save made so far is on the file system. False when the last write
    // was refused.
    bool FlushSaves();
    // Deletes the save file; the in-memory save stays, so the next save writes it again.
    void DeleteSave();

    void SavePlayerGold(int32_t gold);
    void SavePlayerGem(int32_t gem);
    void SavePlayerExp(int32_t exp);
    void SavePlayerLevel(int32_t level);
    void SaveCodexShownState();
    // Counts above 3 are ignored; otherwise one more empty pet slot.
    void SavePlayerPetSlotUnlockCount(int32_t count);
    // levelIndex < 0 empties the slot.
    void SavePlayerPetEquip(int32_t uiIndex, int32_t levelIndex, int32_t petIndex);
    // One more dig site: a new entry in every per-site list.
    void SaveNewUnlockedLevel();
    // Helper slot `index` of the current site from the site's helper data.
    void SaveAIData(const AIData& data, int32_t index, bool monumentRoute);
    // The current site's bone dinosaur completion was logged.
    void SaveLoggedDinoData();
    // Site `levelIndex`'s bone dinosaur completion was logged (a helper may complete a site
    // the player is not on).
    void SaveLoggedDinoData(int32_t levelIndex);
    // Restoring a save records its unlocks again: one already recorded writes nothing.
    void SaveNewUnlockedHelperHub(int32_t level);
    void SaveNewUnlockedMonument(int32_t level);
    void SaveNewUnlockedPetHub(int32_t level);
    // Sets `amt` into each flagged unlock amount of the site.
    void SaveCheckPointUnlockFee(int32_t levelIndex, int32_t amt, bool helper = false, bool monument = false,
                                 bool petHub = false, bool bridge = false);
    // Sets `amt` into the flagged handed-in amounts of the site.
    void SaveCollectibleAmt(int32_t levelIndex, int32_t amt, bool earnMoney, bool monument);
    // A pet of the current site's shop is now owned (once).
    void SaveNewPetUnlocked(int32_t index);
    void SaveDirtAreaLevel(int32_t index, int32_t level);
    void SaveTutorialProgress(bool completed, bool earnMoneyTute, bool unlockShopTute,
                              bool unlockScienceLabTute, bool donateScienceLabTute, bool unlockNewLevelTute);
    void SaveSettings(bool isSoundOn, bool isVibrationOn);

    // The data folder followed by "/PlayerSave".
    static std::string SavePath();

    // The loading sequence's steps in the order they ran, one line each
    // ("LevelManager.OnLoad", ...).
    const std::vector<std::string>& loadingSteps() const { return loadingSteps_; }

  private:
    Routine Loading();
    // Reads the save file into currentSaveFile; false when there is none to read (or it could
    // not be read and was moved aside), which makes this a first start.
    bool ReadSaveFile(const std::string& path);
    void KeepUnreadableAside(const std::string& path, const std::string& reason);
    // Copies `text` to a new, timestamped name beside the save.
    void KeepCopyAside(const std::string& path, const std::string& text, const char* tag);
    // What the scene's dig sites allow a loaded save to name.
    static SaveLimits Limits();
    Routine HandOverLoadedSave();
    void StartNewGame();
    // Records and logs one loading step; a missing manager is logged and its step skipped.
    template <class M, class F>
    void Step(M* manager, const char* what, F&& call);
    void Step(const char* what);

    SaveData& EnsureSave();
    // Where saves go: the save path, or the file a link there leads to.
    std::string WritePath() const;
    // Notes a refused write; logs `why` and `line` unless they repeat the last refusal.
    bool Refused(const std::string& line, const std::string& why);
    // What a write of the save came to (on the main thread, whichever thread wrote it).
    void WriteEnded(bool ok, const std::string& why);
    // Takes in the background writer's latest outcome, once.
    void HearFromWriter();
    // The site the player stands on.
    static int32_t CurrentSite();

    std::vector<std::string> loadingSteps_;
    std::unique_ptr<BackgroundWriter> writer_;  // the save file's, with background writes
    uint64_t heardVersion_ = 0;                 // the writer's last outcome taken in
    // Whether what lies at the save path is this run's: read, found missing or written by it.
    bool fileIsOurs_ = false;
    // Set when an unreadable file could not be moved aside: writing would destroy it.
    bool keepFileUntouched_ = false;
    // When the save path is a link to a file: that file, which saves replace.
    std::string linkedFile_;
    int refusedWrites_ = 0;  // since the last write that went through
    std::string lastRefusal_;
    float retryIn_ = 0;
};

}  // namespace bf::game
