#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf::game {

// The records of the save file. Members are declared in the order they are written; the
// file mirrors these structs one to one (SaveData::ToJson / SaveData::Parse).

// The pets owned on one dig site: indexes into that site's pet list, in the order they were
// obtained, without repeats.
struct PlayerPetUnlocked {
    std::vector<int32_t> petIndexUnlocked;

    bool operator==(const PlayerPetUnlocked&) const = default;
};

// One pet slot. levelIndex -1 means the slot holds no pet.
struct PetEquippedSaveData {
    int32_t levelIndex = -1;
    int32_t petDataIndex = -1;

    PetEquippedSaveData() = default;
    PetEquippedSaveData(int32_t levelIndex, int32_t petDataIndex)
        : levelIndex(levelIndex), petDataIndex(petDataIndex) {}
    bool empty() const { return levelIndex < 0; }

    bool operator==(const PetEquippedSaveData&) const = default;
};

struct PlayerSaveData {
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t playerLevel = 1;
    int32_t currentExp = 0;
    int32_t petSlotUnlockedCount = 1;
    bool shownCodex = false;
    std::vector<PlayerPetUnlocked> petsUnlocked;  // per dig site
    std::vector<PetEquippedSaveData> petEquipped =
        std::vector<PetEquippedSaveData>(1);  // per unlocked pet slot

    bool operator==(const PlayerSaveData&) const = default;
};

struct DirtAreaSaveData {
    int32_t upperDirtLevel = 0;  // dirt layers dug out at the site

    bool operator==(const DirtAreaSaveData&) const = default;
};

struct AISaveData {
    bool unlocked = false;
    int32_t upgradeCount = 0;
    bool monumentRoute = false;  // delivers to the science lab instead of the earn-money station

    bool operator==(const AISaveData&) const = default;
};

// A site's helper slots: always exactly SLOT_COUNT entries, index = slot. Copying keeps the
// first SLOT_COUNT entries of the source and fills up with empty slots.
struct AIShopSaveData {
    static constexpr int32_t SLOT_COUNT = 4;  // the helper slots of a dig site

    std::vector<AISaveData> aiShopSaveData;

    AIShopSaveData() : aiShopSaveData(SLOT_COUNT) {}
    AIShopSaveData(const AIShopSaveData& other);
    AIShopSaveData& operator=(const AIShopSaveData& other);

    bool operator==(const AIShopSaveData&) const = default;
};

// Gold paid so far toward each unlock checkpoint of a site.
struct CheckPointUnlockSaveData {
    int32_t helperCheckPointAmt = 0;
    int32_t monumentCheckPointAmt = 0;
    int32_t petHubCheckPointAmt = 0;
    int32_t bridgeCheckPointAmt = 0;

    bool operator==(const CheckPointUnlockSaveData&) const = default;
};

// Running amounts handed in at a site's earn-money station and science lab.
struct CheckPointSubmittedSaveData {
    int32_t earnMoneyCheckPoint = 0;
    int32_t monumentCheckPoint = 0;

    bool operator==(const CheckPointSubmittedSaveData&) const = default;
};

// Every array holds one entry per unlocked dig site, entry i for site i.
struct LevelSaveData {
    int32_t levelUnlockedCount = 0;
    std::vector<DirtAreaSaveData> dirtAreaSaveDataList;
    std::vector<bool> monumentsUnlocked;
    std::vector<bool> helperHubsUnlocked;
    std::vector<bool> petHubsUnlocked;
    std::vector<AIShopSaveData> aiShopSaveData;
    std::vector<bool> loggedDinoEventList;
    std::vector<CheckPointUnlockSaveData> checkPointUnlockAmtDataList;
    std::vector<CheckPointSubmittedSaveData> checkPointSubmittedAmtDataList;

    bool operator==(const LevelSaveData&) const = default;
};

struct TutorialSaveData {
    bool tutorialCompleted = false;
    bool earnMoneyTute = false;
    bool unlockShopTute = false;
    bool unlockScienceLab = false;
    bool donateScienceLab = false;
    bool unlockNewLevel = false;

    bool operator==(const TutorialSaveData&) const = default;
};

struct SettingsSaveData {
    bool soundMute = false;
    bool vibrationMute = false;

    bool operator==(const SettingsSaveData&) const = default;
};

// What the game knows about its dig sites when it checks a loaded file: how many sites it can
// have and how many pets each site's shop holds. Sites beyond the pet list have their pet
// indexes checked for sign only.
//
// The bounds are the largest values a save may hold. They lie far beyond any game a person can
// play, and the game's arithmetic carries every value up to them (gold, gems and the amounts
// paid into checkpoints may reach the 32-bit top: those purses stop there instead of wrapping).
struct SaveLimits {
    static constexpr int32_t MAX_SITES = 256;
    static constexpr int32_t MAX_PLAYER_LEVEL = 100'000;
    static constexpr int32_t MAX_EXP = 100'000'000;
    static constexpr int32_t MAX_DEPTH = 1'000'000;
    static constexpr int32_t MAX_HELPER_UPGRADES = 1'000;

    int32_t siteCount = 0;  // dig sites this build of the game can have; 0: not known
    std::vector<int32_t> petsPerSite;
};

// The whole save file.
struct SaveData {
    PlayerSaveData playerData;
    LevelSaveData levelData;
    TutorialSaveData tutorialSaveData;
    SettingsSaveData settingsSaveData;

    bool operator==(const SaveData&) const = default;

    // One compact JSON object, members in declaration order, UTF-8 without a byte-order mark.
    std::string ToJson() const;

    // One more dig site bought: its records appended, each as a new site starts.
    void AddSite();

    // A save is a few hundred bytes per dig site; a text beyond this is not a save, and is
    // refused before it is parsed.
    static constexpr size_t MAX_BYTES = 1u << 20;

    struct ParseResult {
        bool ok = false;
        std::string error;                 // why the text is not a save file (when !ok)
        std::vector<std::string> repairs;  // members that could not be read and kept new values
    };
    // Reads a document into `out`, which should be a new record: members absent from the
    // document keep their values. Members of the wrong type keep their values too and are
    // listed in `repairs`, and so is a member named twice in one object (the last one is
    // read). Fails only when the text is not a JSON object of at most MAX_BYTES.
    //
    // Lists of changes stay short whatever the file holds: a kind of change (the same line
    // but for its numbers) is listed a few times, then once more with the count of the rest.
    static ParseResult Parse(std::string_view text, SaveData& out);

    // Brings a loaded save to the nearest state the game's rules allow (per-site arrays as
    // long as levelUnlockedCount, counts in range, indexes pointing at real sites, slots and
    // pets). Returns one line per change; a valid save is left untouched.
    std::vector<std::string> Repair(const SaveLimits& limits = {});

    struct LoadResult {
        bool readable = false;
        std::string error;                 // why the text is not a save file (when !readable)
        std::vector<std::string> changes;  // what had to be changed to make the save valid
    };
    // The loader: parses `text` into a new record, copies it into `out` with the records' copy
    // constructors and repairs what breaks the game's rules. When the text is not readable,
    // `out` is left as it was.
    static LoadResult Load(std::string_view text, SaveData& out, const SaveLimits& limits = {});
};

}  // namespace bf::game
