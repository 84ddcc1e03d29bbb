#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/EarnMoneyDinoData.h"
#include "game/core/ScienceLabData.h"

namespace bf {
class Animator;
class Collider;
class Image;
class Sprite;
class Text;
}  // namespace bf

namespace bf::game {

class AINavMesh;
class DNAShooter;
class DinosaurAI;
class DinosaurController;
class HelperShopCollider;
class Level;
class PetShopCollider;
class PlayerController;
class PopUpAnimation;

// A place on a dig site's surface where the player or a helper hands something over: bones
// for gold at the earn-money station, every carried bone at double price after an advert at
// the ads station, gold for an unlock at the helper hub, the pet hub, the science lab and the
// level unlocker, bones for a dinosaur at an opened science lab. Its mode is chosen by its
// flags in the scene. The player standing in it starts "unloading": a hand-off tick every
// 0.05 s and, once a second of unloading has built up, an unlock payment every frame too.
class SubmissionCheckPoint : public Component {
  public:
    static constexpr float UNLOAD_TIME = 0.05f;
    static constexpr float MAX_UNLOAD_TIME = 1.0f;
    // The bone dinosaur grows to this much of its first size once full.
    static constexpr float DINO_MAX_GROWTH = 1.25f;
    // The max-level curator's bubble draws over the other world labels.
    static constexpr int CURATOR_TEXT_RENDER_QUEUE = 3005;
    // A speech bubble closes this long after the player's last bone was handed over.
    static constexpr float BUBBLE_CLOSE_DELAY = 1.0f;
    // The ads station's gauge fills for this long before the advert is asked for.
    static constexpr float ADS_FILL_SECONDS = 1.0f;

    // ---- the mode (scene settings; each checkpoint is exactly one of the six)
    bool earnMoney = false;
    bool adsStation = false;
    bool unlock = false;
    bool helperHub = false;
    bool petHub = false;
    bool monument = false;
    bool unlockLevel = false;

    // Which groups of settings apply to the configured mode (nothing reads them in play).
    bool showHelper() const { return !earnMoney && unlock && !petHub && !monument && !unlockLevel; }
    bool showPetHub() const { return !earnMoney && unlock && !helperHub && !monument && !unlockLevel; }
    bool showMonument() const { return !earnMoney && unlock && !helperHub && !petHub && !unlockLevel; }
    bool showLevel() const { return !earnMoney && unlock && !helperHub && !petHub && !monument; }
    bool speechBubble() const { return monument || earnMoney || unlockLevel; }

    // ---- the unlock display and prices (scene)
    Text* unlockText = nullptr;
    Image* fillUnlockIMG = nullptr;      // may be absent
    Collider* unlockCollider = nullptr;  // takes the payments
    GameObject* unlockers = nullptr;     // holds the price display
    int32_t firstSiteHelperUnlockCost = 25;  // the helper hub's price on the first site
    int32_t helperUnlockCostBase = 100;
    int32_t petHubUnlockCostBase = 100;
    int32_t firstSiteLevelUnlockCost = 300;  // the next site's price from the first site
    int32_t unlockLevelUnlockCostBase = 100;
    std::vector<int32_t> monumentUnlockPrice;  // the science lab's price per dig-site index

    // ---- what the unlocks show (scene)
    GameObject* tentGO = nullptr;
    HelperShopCollider* helperShopEntrance = nullptr;
    GameObject* petShopModel = nullptr;
    PetShopCollider* petShopCollider = nullptr;
    GameObject* petHubEntranceUI = nullptr;
    GameObject* maxLevelCurator = nullptr;

    // ---- pop-ups and speech bubbles (scene)
    PopUpAnimation* speechBubblePop = nullptr;
    Text* speechBubbleText = nullptr;
    std::vector<std::string> earnMoneySpeechBubbleStrings;
    PopUpAnimation* normalEarnMoneyPopUP = nullptr;  // the station's resting pop-up
    PopUpAnimation* ftuePopUp = nullptr;             // the first site's first-time pop-up

    // ---- the earn-money and ads stations (scene)
    Text* goldText = nullptr;  // gold per bone
    int32_t goldToMaxDinosaurBase = 100;
    Transform* dinoMoneySpawnPoint = nullptr;
    GameObject* flashMonBase = nullptr;  // shown at the very first bone
    Image* adsFilIMG = nullptr;          // the ads station's gauge

    // ---- the science lab (scene)
    Transform* scienceLabBoneTransformTarget = nullptr;  // where donated bones jump to
    DNAShooter* dnaShooter = nullptr;
    Collider* buildCollider = nullptr;     // the donation volume, on once the lab is open
    int32_t monumentRewardMultiplier = 2;  // what the site's stations pay more once it is complete
    GameObject* monumentFlash = nullptr;   // shown when the first bone arrives
    Transform* leftDoor = nullptr;
    Transform* rightDoor = nullptr;
    Animator* lockAnimator = nullptr;  // plays the unlocking when enabled
    GameObject* fogGO = nullptr;
    GameObject* monumentUnlockCanvas = nullptr;  // shown while locked
    GameObject* monumentBuiltCanvas = nullptr;   // shown once open
    Text* monumentBuiltText = nullptr;           // "given / needed", then COMPLETED
    Text* dinosaurNameText = nullptr;
    Image* multiplierRewardIMG = nullptr;  // the reward icon, switched on completion
    std::shared_ptr<Sprite> scienceLabUnlockedSprite;
    PopUpAnimation* scienceLabFTUE = nullptr;  // the lab's first-time pop-up
    // Parent of the lab dinosaur and of the live one; where the strands fly.
    Transform* dinoScienceLabSpawnPoint = nullptr;
    std::vector<Transform*> dinosaurWayPoint;  // where the live dinosaur walks

    // ---- run-time state
    Level* myLevelRef = nullptr;
    int myLevelIndex = 0;
    int32_t moneyEarnPerBone = 1;
    int32_t myUnlockCost = 0;
    int32_t moneyReceived = 0;
    bool unlocked = false;  // also a scene setting
    bool unloadingPlayer = false;
    float currentTime = 0;
    float totalCurrentTime = 0;  // never reset: a second visit pays every frame at once
    float unloadTime = UNLOAD_TIME;
    float maxUnloadTime = MAX_UNLOAD_TIME;
    bool isMaxLevelUnlocker = false;  // a level unlocker with no further site to open
    bool canShowSpeechBubble = true;
    bool exitBubble = false;
    bool showingWrongItem = false;
    int32_t moneyStartedWith = 0;

    // The bone dinosaur.
    EarnMoneyDinoData myEarnMoneyDinoData;
    GameObject* dinosaurGO = nullptr;
    DinosaurController* earnMoneyDinosaurController = nullptr;
    Vec3 oriDinoSize{1.0f};
    float dinoStartFillAmt = 0;
    float dinoKneeStartFillAmt = 0;
    float dinoMaxFillAmt = 0;
    float totalDiffDinoFill = 0;
    int32_t goldToMaxDinosaur = 0;
    int32_t goldToMaxSizeDinosaur = 0;
    bool hideFtue = false;
    bool hide = false;
    Tween adsFillTween;

    // The science lab.
    ScienceLabData myScienceLabData;
    int32_t costFinishMonument = 0;
    int32_t monumentMoneyReceived = 0;
    bool monumentFinished = false;
    DinosaurController* scienceLabDinosaurController = nullptr;
    GameObject* scienceLabDinosaurGO = nullptr;  // the model that fills inside the lab
    DinosaurAI* liveDinosaur = nullptr;          // released on completion
    float startMonumentfillAmt = 0;
    float maxMonumentfillAmt = 0;
    float startKneeMonumentfillAmt = 0;
    float totalDiffMonumentFill = 0;

    // Fixed texts.
    static inline const std::string wrongBoneString = "I can't make your dinosaur with these bones";
    static inline const std::string maxLevelNotFullString = "Discover all dinosaurs to continue.";
    static inline const std::string maxLevelFullString = "More site coming soon.";
    static inline const std::string firstSaleString = "This looks like a quadrupal Sauropod.";
    static inline const std::string doublePriceString =
        "Psst..I\u2019ll pay double for bones.My dog loves em";
    static inline const std::string completedString = "<color=green>COMPLETED</color>";
    // The lab's doors swing this far open, over this long, a second after the lock opens.
    static constexpr float DOOR_ANGLE = 120.0f;
    static constexpr float DOOR_SECONDS = 0.5f;
    static constexpr float LOCK_SECONDS = 1.0f;
    // The lab dinosaur fills this long after a bone was given.
    static constexpr float MONUMENT_FILL_DELAY = 1.2f;
    // The shooter sinks this far, over this long, when the lab is complete.
    static constexpr float SHOOTER_SINK = 50.0f;
    static constexpr float SHOOTER_SINK_SECONDS = 1.2f;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // ---- set-up by the dig site, in this order
    void SetMyEarnMoneyDinoData(const EarnMoneyDinoData& data);
    // Turns a level unlocker into one with no further site to open.
    void SetLevelUnlockerMaxLevel();
    void SetMyScienceLabData(const ScienceLabData& data);
    void Initialize(Level* levelRef, int levelIndex);
    // Restores a saved unlock, or a partial payment.
    void LoadUnlocked(bool isUnlocked, int amtUnlockSave);
    // Restores what a station paid out, or what a lab was given.
    void LoadCollectibleAmt(int amt);

    // The unlock price text: what is left to pay, with the coin icon.
    void UpdateMoneyReceive();
    // One payment tick's gold; the unlock opens once the price is reached.
    void GainUnlockFee(int amt, bool updateUI);
    void OnHelperHubUnlocked();
    void OnPetHubUnlocked();
    void OnEnterHelperShop();
    void OnExitHelperShop() {}
    void OnEnterPetShop();
    void OnExitPetShop() {}

    // ---- speech bubbles
    void ShowSpeechBubble(const std::string& text);
    void HideSpeechBubble(float delay, std::function<void()> startCallBack = nullptr,
                          std::function<void()> endCallBack = nullptr);
    std::string RandomSpeechBubbleText() const;
    // Whether some dinosaur is still to be completed (the max-level curator asks).
    bool CheckUnfinishedDinosaur() const;

    // ---- the earn-money and ads stations
    // One bone's worth of fill and growth (isLoad false), or the loaded amount shown.
    void BuildDino(bool isLoad);
    bool CheckDinoBoneFinished() const { return moneyReceived >= goldToMaxDinosaur; }
    // Whether the bone dinosaur has grown to its full size.
    bool DinoAtFullSize() const;
    void ShowEarnMoneyFTUE();
    void HideEarnMoneyFTUE();
    void ShowWrongBoneMoneyPopUI();
    void HideWrongBoneMoneyPopUI();
    // The site's live dinosaur was finished: each bone pays extraMultiplier times as much.
    void GainMonumentBoost(int extraMultiplier);

    // ---- the science lab
    // One donated bone (amt 1): counted, shown, and the lab completed at its last bone. The
    // player and the helpers call it alike, then BuildMonument.
    void GainMonumentFee(int amt, bool updateUI);
    // The lab dinosaur fills up to the count given so far, a moment after the bone arrived.
    void BuildMonument();
    void ShowWrongBoneScienceLabPopUI();
    void HideWrongBoneScienceLabPopUI();
    void ShowScienceLabFTUE();
    void HideScienceLabFTUE();
    bool CheckFinishedMonument() const { return monumentFinished; }
    // Opens the paid science lab (load: restoring a save, at once and without analytics).
    void OnUnlockScienceLab(bool load);
    void OpenDoor(bool isLoad);
    void UpdateMonumentUI(bool isUnlocked);
    // The last bone was given: the live dinosaur comes out (isLoad: restored, no animations).
    void OnFinishScienceLab(bool isLoad);
    // The lab dinosaur's marker height for `given` bones.
    float MonumentFillHeight(int32_t given) const;

    // The price has been paid in full (a science lab may still be opening).
    bool UnlockPaid() const { return unlockStarted; }

  private:
    // One payment tick through the player.
    void PayTick();
    // What happens when the player walks in; the helper's hand-offs.
    void PlayerEntered(PlayerController& player);
    void HelperEntered(AINavMesh& helper);
    void PlayerLeft();
    void HelperLeft();
    void StartUnloading();
    // The ads station's gauge: full after a second, then the advert sale.
    void StartAdsFill(PlayerController& player);
    void StopAdsFill();
    // The station's on-sold action: the pop-ups, then the dinosaur.
    void OnPlayerSoldBone();
    // The science lab's unlock, two frame times after the last payment.
    void CompleteScienceLabUnlock();
    // Shows a pop-up's object (it springs open) or closes it, then runs `then`.
    static void Open(PopUpAnimation* pop);
    static void Close(PopUpAnimation* pop, std::function<void()> then);
    // The end action of the bubble hides: the resting pop-up comes back.
    std::function<void()> RestoreRestingPopUp();

    RoutineHandle hideBubbleRoutine;
    RoutineHandle adsFillRoutine;    // the gauge's second when the station has no gauge image
    bool unlockStarted = false;      // the price was reached; the unlock steps ran
    bool monumentCompleted = false;  // the lab's completion steps ran
};

}  // namespace bf::game
