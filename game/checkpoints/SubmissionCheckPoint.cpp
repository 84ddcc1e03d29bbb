/*
 * Runs a dig site's stations, where flags such as earnMoney, monument and helperHub decide which
 * role an object plays. The site's data has to be set before Initialize, which takes its fill
 * spans from it, and saved progress is loaded after that. A player entering the trigger starts a
 * hand-off that Update repeats on a timer, while GainUnlockFee, GainMonumentFee and BuildDino book
 * what was given; leaving stops it and saves. The pop-ups take turns through canShowSpeechBubble,
 * hideFtue and showingWrongItem, and their follow-up steps run from close callbacks, possibly
 * after the player has gone.
 */
#include "game/checkpoints/SubmissionCheckPoint.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/checkpoints/CodexCanvas.h"
#include "game/checkpoints/DNAShooter.h"
#include "game/checkpoints/DinosaurAI.h"
#include "game/checkpoints/DinosaurController.h"
#include "game/core/Amounts.h"
#include "game/core/Const.h"
#include "game/core/SaveManager.h"
#include "game/core/Util.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/HelperShopCollider.h"
#include "game/pets/PetShopCanvas.h"
#include "game/pets/PetShopCollider.h"
#include "game/player/PlayerController.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopUpAnimation.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {

constexpr int32_t INT32_TOP = Amounts::TOP;
using Amounts::SaturatingAdd;

void SetActive(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}

void SetLocalHeight(Transform* t, float y) {
    if (t) Util::SetLocalYPos(t, y);
}

AnalyticsManager* Analytics() {
    return AnalyticsManager::instance();
}

}  // namespace

// ---------------------------------------------------------------- pop-up helpers

void SubmissionCheckPoint::Open(PopUpAnimation* pop) {
    if (pop) pop->gameObject()->SetActive(true);
}

// Without a pop-up the follow-up runs at once, inside this call; with one it is handed to Disable
// and may run later. Callers therefore set their flags before calling and put whatever must wait
// for the close into `then`.
void SubmissionCheckPoint::Close(PopUpAnimation* pop, std::function<void()> then) {
    if (!pop) {
        if (then) then();
        return;
    }
    pop->Disable(std::move(then));
}

std::function<void()> SubmissionCheckPoint::RestoreRestingPopUp() {
    return [this] { Open(normalEarnMoneyPopUP); };
}

// ---------------------------------------------------------------- set-up

void SubmissionCheckPoint::SetMyEarnMoneyDinoData(const EarnMoneyDinoData& data) {
    myEarnMoneyDinoData = data;
    if (data.dinosaurSubmissionPrefab && *data.dinosaurSubmissionPrefab) {
        Transform* parent = dinoMoneySpawnPoint ? dinoMoneySpawnPoint : transform();
        dinosaurGO = World::Current()->Instantiate(*data.dinosaurSubmissionPrefab, parent);
    } else {
        Log::Error("{}: the site's record has no bone dinosaur model", gameObject()->name);
    }
    if (dinosaurGO) {
        earnMoneyDinosaurController = dinosaurGO->GetComponentInChildren<DinosaurController>(true);
        // The unscaled size is the base of the growth in BuildDino and of the test in
        // DinoAtFullSize, so it is read here, before loading can enlarge the model.
        oriDinoSize = dinosaurGO->transform()->localScale();
    }
    dinoStartFillAmt = data.startDinofillAmt;
    dinoKneeStartFillAmt = data.kneeStartFill;
    dinoMaxFillAmt = data.maxDinofillAmt;
    if (earnMoneyDinosaurController) SetLocalHeight(earnMoneyDinosaurController->quad, dinoStartFillAmt);
}

void SubmissionCheckPoint::SetLevelUnlockerMaxLevel() {
    isMaxLevelUnlocker = true;
    Util::SetActive(unlockText, false);
    SetActive(maxLevelCurator, true);
    // The curator's words draw over the other world labels.
    if (speechBubbleText)
        if (Canvas* canvas = Canvas::RootOf(speechBubbleText->gameObject()))
            canvas->SetSortingOrder(CURATOR_TEXT_RENDER_QUEUE);
}

void SubmissionCheckPoint::SetMyScienceLabData(const ScienceLabData& data) {
    myScienceLabData = data;
    costFinishMonument = data.bonesToComplete;
    if (costFinishMonument < 1) {
        // The fill divides by it, and a lab of no bones would be complete before its first.
        Log::Error("{}: the site's lab needs {} bones; using 1", gameObject()->name, costFinishMonument);
        costFinishMonument = 1;
    }
    if (dinosaurNameText) dinosaurNameText->text = data.dinosaurName;
    if (data.dinosaurLabPrefab && *data.dinosaurLabPrefab) {
        Transform* parent = dinoScienceLabSpawnPoint ? dinoScienceLabSpawnPoint : transform();
        scienceLabDinosaurGO = World::Current()->Instantiate(*data.dinosaurLabPrefab, parent);
    } else {
        Log::Error("{}: the site's record has no lab dinosaur model", gameObject()->name);
    }
    if (scienceLabDinosaurGO)
        scienceLabDinosaurController = scienceLabDinosaurGO->GetComponentInChildren<DinosaurController>(true);
    startMonumentfillAmt = data.startDinofillAmt;
    maxMonumentfillAmt = data.maxDinofillAmt;
    startKneeMonumentfillAmt = data.kneeStartFill;
    if (scienceLabDinosaurController)
        SetLocalHeight(scienceLabDinosaurController->quad, startMonumentfillAmt);
}

// Call it after SetMyEarnMoneyDinoData and SetMyScienceLabData: the fill spans are differences of
// heights those two store. It also comes before LoadUnlocked, which divides by the price worked
// out here. `levelIndex` counts from 0, so the first site either has a price of its own or starts
// the power at one.
void SubmissionCheckPoint::Initialize(Level* levelRef, int levelIndex) {
    myLevelRef = levelRef;
    myLevelIndex = levelIndex;
    moneyEarnPerBone = levelIndex + 1;

    if (earnMoney) {
        if (adsStation) {
            if (goldText) goldText->text = fmt::format("{}", 2 * (levelIndex + 1));
        } else {
            if (levelIndex == 0) ShowEarnMoneyFTUE();
            if (goldText) goldText->text = fmt::format("{}", moneyEarnPerBone);
            totalDiffDinoFill = dinoMaxFillAmt - dinoKneeStartFillAmt;
            // A fifth more gold per site: a base of 100 asks 120 at site 0 and 144 at site 1.
            // Growth to full size then ends at that sum times DINO_MAX_GROWTH; a factor of 1.25
            // would turn 120 into 150.
            goldToMaxDinosaur = Amounts::Truncated(std::pow(1.2f, static_cast<float>(levelIndex + 1)) *
                                                   static_cast<float>(goldToMaxDinosaurBase));
            goldToMaxSizeDinosaur =
                Amounts::Truncated(static_cast<float>(goldToMaxDinosaur) * DINO_MAX_GROWTH);
            if (goldToMaxDinosaur < 1 || goldToMaxSizeDinosaur <= goldToMaxDinosaur) {
                // The fill and the growth divide by these; a scene without sensible values
                // still fills, over one bone and grows over the next.
                Log::Error("{}: goldToMaxDinosaurBase {} gives no dinosaur to fill; using 1 and 2",
                           gameObject()->name, goldToMaxDinosaurBase);
                // A base of 1 shows the case: 1.2 is cut to 1, and 1 times a factor of 1.25 is cut
                // to 1 again. BuildDino would divide by their difference, 0, so the second sum is
                // lifted to 2.
                goldToMaxDinosaur = std::max(goldToMaxDinosaur, 1);
                goldToMaxSizeDinosaur = std::max(goldToMaxSizeDinosaur, goldToMaxDinosaur + 1);
            }
        }
    }

    if (helperHub) {
        // Doubles from site to site: 4 times the base at site 1, 8 times at site 2, 16 times at
        // site 3. Site 0 has a price of its own instead of the 2 times the formula would give.
        myUnlockCost = levelIndex == 0
                           ? firstSiteHelperUnlockCost
                           : Amounts::Truncated(4.0f * std::pow(2.0f, static_cast<float>(levelIndex - 1)) *
                                                static_cast<float>(helperUnlockCostBase));
    }
    if (petHub) {
        myUnlockCost = Amounts::Truncated(std::pow(1.5f, static_cast<float>(levelIndex + 1)) *
                                          static_cast<float>(petHubUnlockCostBase));
    }
    if (monument) {
        if (dnaShooter) dnaShooter->Initialize(this);
        if (levelIndex >= 0 && levelIndex < static_cast<int>(monumentUnlockPrice.size())) {
            myUnlockCost = monumentUnlockPrice[static_cast<size_t>(levelIndex)];
        } else {
            Log::Error("{}: no science lab price for site {}", gameObject()->name, levelIndex);
        }
        // Start minus top, the reverse of totalDiffDinoFill; MonumentFillHeight subtracts it to
        // match, so the two signs have to be changed together.
        totalDiffMonumentFill = startKneeMonumentfillAmt - maxMonumentfillAmt;
    }
    if (unlockLevel) {
        if (levelIndex == 0) {
            myUnlockCost = firstSiteLevelUnlockCost;
        } else {
            // Integer arithmetic first: a base of 100 gives 1700 / 6 = 283. Site 1 costs that,
            // site 2 costs 1.8 times it, 509.4 rounded to 509. The helper and pet hub formulas
            // truncate, this one rounds.
            const int32_t k = (17 * unlockLevelUnlockCostBase) / 6;
            myUnlockCost =
                Amounts::Rounded(std::pow(1.8f, static_cast<float>(levelIndex - 1)) * static_cast<float>(k));
        }
    }
    if (unlock && !unlocked) UpdateMoneyReceive();
}

// Restores a station from the save. A locked one gets its part payment back, so 250 paid of 1000
// shows a quarter-full image; an open one is put straight into its final state without charging.
// The price has to be known by then, which is why this follows Initialize.
void SubmissionCheckPoint::LoadUnlocked(bool isUnlocked, int amtUnlockSave) {
    unlocked = isUnlocked;
    if (!unlocked) {
        moneyReceived = amtUnlockSave;
        if (fillUnlockIMG && myUnlockCost > 0)
            fillUnlockIMG->fillAmount = static_cast<float>(moneyReceived) / static_cast<float>(myUnlockCost);
        UpdateMoneyReceive();
        return;
    }
    unlockStarted = true;  // nothing more to pay
    if (unlockCollider) unlockCollider->SetEnabled(false);
    SetActive(unlockers, false);
    if (monument) {
        OnUnlockScienceLab(true);
        UpdateMonumentUI(true);
    }
    if (petHub) OnPetHubUnlocked();
    if (helperHub) OnHelperHubUnlocked();
}

void SubmissionCheckPoint::LoadCollectibleAmt(int amt) {
    if (monument) {
        monumentMoneyReceived = amt;
        moneyStartedWith = amt;
        UpdateMonumentUI(true);
        // Nothing given keeps the marker at its start height: the formula's value for 0 is the
        // knee height, which is for a lab that has had its first bones.
        if (amt > 0 && scienceLabDinosaurController)
            SetLocalHeight(scienceLabDinosaurController->quad, MonumentFillHeight(amt));
        if (amt >= costFinishMonument) {
            monumentFinished = true;
            OnFinishScienceLab(true);
            return;
        }
        if (amt <= 0) ShowScienceLabFTUE();
        return;
    }
    if (!earnMoney || adsStation) return;
    moneyStartedWith = amt;
    moneyReceived = amt;
    BuildDino(true);
}

// ---------------------------------------------------------------- unlock payments

void SubmissionCheckPoint::UpdateMoneyReceive() {
    if (isMaxLevelUnlocker || !unlockText) return;
    unlockText->text = fmt::format("{}{}", myUnlockCost - moneyReceived, Const::GOLD_COIN);
}

// Books gold for an unlock and opens the station once the price is met. Amounts of zero or less
// are ignored, as is gold that arrives after unlockStarted is set. The role branches at the end
// set `unlocked` at once, except the science lab's, which leaves that to CompleteScienceLabUnlock.
void SubmissionCheckPoint::GainUnlockFee(int amt, bool updateUI) {
    if (amt <= 0 || unlocked || unlockStarted) return;
    moneyReceived = SaturatingAdd(moneyReceived, amt);
    if (fillUnlockIMG && myUnlockCost > 0)
        fillUnlockIMG->fillAmount = static_cast<float>(moneyReceived) / static_cast<float>(myUnlockCost);
    if (updateUI) UpdateMoneyReceive();
    // The pad's ticks stop at the price; a surplus paid any other way stays paid.
    if (moneyReceived < myUnlockCost) return;

    // Set before the effects because a science lab's `unlocked` stays false for a moment longer;
    // without this flag, gold arriving in that gap would pay and unlock a second time.
    unlockStarted = true;
    if (unlockCollider) unlockCollider->SetEnabled(false);
    SetActive(unlockers, false);
    if (AudioManager* audio = AudioManager::instance()) audio->PlayUnlockedSFX();
    Log::Info("{} of site {} unlocked for {} gold", gameObject()->name, myLevelIndex, moneyReceived);

    TutorialManager* tutorial = TutorialManager::instance();
    PlayerController* pc = PlayerController::instance();
    SaveManager* save = SaveManager::instance();
    if (monument) {
        StartCoroutine(
            Util::QuickIEnumerator(2 * Time::deltaTime(), nullptr, [this] { CompleteScienceLabUnlock(); }));
    }
    if (petHub) {
        unlocked = true;
        OnPetHubUnlocked();
    }
    if (helperHub) {
        unlocked = true;
        if (tutorial && !tutorial->tutorialCompleted) {
            UIManager* ui = UIManager::instance();
            if (ui && ui->helperCanvas) ui->helperCanvas->ShowHelperCavnas(true);
            if (save) save->SaveTutorialProgress(false, true, true, false, false, false);
            if (pc) pc->HidePath();
        }
        if (pc) pc->AddForceBackWards();
        OnHelperHubUnlocked();
    }
    if (unlockLevel) {
        unlocked = true;
        if (tutorial && !(tutorial->step11 && tutorial->tutorialCompleted)) {
            if (pc) pc->HidePath();
            if (save) save->SaveTutorialProgress(true, true, true, true, true, true);
            tutorial->tutorialCompleted = true;
            tutorial->step11 = false;
        }
        unloadingPlayer = false;
        gameObject()->SetActive(false);
        if (LevelManager* levels = LevelManager::instance()) levels->UnlockNewLevel();
    }
}

void SubmissionCheckPoint::OnHelperHubUnlocked() {
    SetActive(tentGO, true);
    if (helperShopEntrance) helperShopEntrance->gameObject()->SetActive(true);
    if (SaveManager* save = SaveManager::instance()) save->SaveNewUnlockedHelperHub(myLevelIndex);
    if (myLevelIndex == 0)
        if (AnalyticsManager* analytics = Analytics())
            analytics->LogAnalyticsEvent(AnalyticsManager::LOGEVENTTYPE::FTUE_UNLOCKED_HELPER, 0);
}

// Runs for a fresh unlock and again when LoadUnlocked restores the hub, so anything added here
// also happens on loading. OnHelperHubUnlocked is shared in the same way.
void SubmissionCheckPoint::OnPetHubUnlocked() {
    SetActive(petShopModel, true);
    if (petShopCollider) petShopCollider->gameObject()->SetActive(true);
    SetActive(petHubEntranceUI, true);
    if (SaveManager* save = SaveManager::instance()) save->SaveNewUnlockedPetHub(myLevelIndex);
}

void SubmissionCheckPoint::OnEnterHelperShop() {
    UIManager* ui = UIManager::instance();
    if (ui && ui->helperCanvas) ui->helperCanvas->ShowHelperCavnas(false);
}

void SubmissionCheckPoint::OnEnterPetShop() {
    UIManager* ui = UIManager::instance();
    if (ui && ui->petShopCanvas) ui->petShopCanvas->ShowPetShopCavnas();
}

// Second half of a lab's unlock, after the short wait begun in GainUnlockFee. `unlocked` turns
// true first, which switches Update from gold to bones and lets PlayerLeft save the donated count.
void SubmissionCheckPoint::CompleteScienceLabUnlock() {
    unlocked = true;
    UpdateMonumentUI(true);
    OnUnlockScienceLab(false);
    unloadingPlayer = false;  // donations start in the donation volume
    ShowScienceLabFTUE();
    if (SaveManager* save = SaveManager::instance()) save->SaveNewUnlockedMonument(myLevelIndex);
    TutorialManager* tutorial = TutorialManager::instance();
    if (tutorial && !tutorial->tutorialCompleted) {
        tutorial->step9 = false;
        tutorial->step10 = true;
        tutorial->step11 = true;
        if (PlayerController* pc = PlayerController::instance()) pc->HidePath();
        if (SaveManager* save = SaveManager::instance())
            save->SaveTutorialProgress(false, true, true, true, false, false);
    }
}

void SubmissionCheckPoint::OnUnlockScienceLab(bool load) {
    OpenDoor(load);
    if (unlockCollider) unlockCollider->SetEnabled(false);
    if (buildCollider) buildCollider->SetEnabled(true);
    SetActive(monumentUnlockCanvas, false);
    SetActive(monumentBuiltCanvas, true);
    Log::Info("the science lab of site {} opens{}", myLevelIndex, load ? " (restored)" : "");
    if (load) return;
    LevelManager* levels = LevelManager::instance();
    if (levels && levels->currentLevel == 0)
        if (AnalyticsManager* analytics = Analytics())
            analytics->LogAnalyticsEvent(AnalyticsManager::LOGEVENTTYPE::FTUE_DINOPARK_UNLOCKED, 0);
}

// Both ways turn the doors from wherever they stand, so a second call would swing them by another
// DOOR_ANGLE. A restored lab gets them open at once; a fresh one lets the lock play for
// LOCK_SECONDS, then removes lock and fog as the doors start to turn.
void SubmissionCheckPoint::OpenDoor(bool isLoad) {
    GameObject* lock = lockAnimator ? lockAnimator->gameObject() : nullptr;
    if (isLoad) {
        const Quat left = Math::AngleAxis(DOOR_ANGLE, Math::UP),
                   right = Math::AngleAxis(-DOOR_ANGLE, Math::UP);
        if (leftDoor) leftDoor->SetRotation(left * leftDoor->rotation());
        if (rightDoor) rightDoor->SetRotation(right * rightDoor->rotation());
        SetActive(lock, false);
        SetActive(fogGO, false);
        return;
    }
    StartCoroutine(Util::QuickIEnumerator(
        LOCK_SECONDS,
        [this] {
            if (lockAnimator) lockAnimator->SetEnabled(true);  // the lock springs open
        },
        [this, lock] {
            SetActive(lock, false);
            SetActive(fogGO, false);
            if (leftDoor)
                DORotate(leftDoor, Vec3(0, DOOR_ANGLE, 0), DOOR_SECONDS).SetEase(Ease::Linear).SetRelative();
            if (rightDoor)
                DORotate(rightDoor, Vec3(0, -DOOR_ANGLE, 0), DOOR_SECONDS)
                    .SetEase(Ease::Linear)
                    .SetRelative();
        }));
}

void SubmissionCheckPoint::UpdateMonumentUI(bool isUnlocked) {
    if (!isUnlocked || !monumentBuiltText) return;
    monumentBuiltText->text = fmt::format("{} / {}", monumentMoneyReceived, costFinishMonument);
}

void SubmissionCheckPoint::PayTick() {
    // Once the price is reached the checkpoint takes no more gold, also while a science lab
    // finishes opening.
    if (unlockStarted) return;
    if (PlayerController* pc = PlayerController::instance()) pc->PayUnlock(transform(), this, false, -1);
}

// ---------------------------------------------------------------- the hand-off loop

void SubmissionCheckPoint::StartUnloading() {
    unloadingPlayer = true;
    currentTime = 0;
}

// Hands over goods while the player stands in the station. An unpaid station is paid once per
// unloadTime and, when the time spent handing over reaches maxUnloadTime, in each frame as well.
// PayTick can then run twice in one frame, and its unlockStarted check turns away the second call
// if the first has met the price.
void SubmissionCheckPoint::Update() {
    if (!unloadingPlayer) return;
    PlayerController* pc = PlayerController::instance();
    if (!pc || pc->onDirt) return;

    const float dt = Time::deltaTime();
    currentTime += dt;
    totalCurrentTime += dt;
    const bool paying = unlock && !unlocked;
    if (totalCurrentTime >= maxUnloadTime && paying) PayTick();
    if (currentTime < unloadTime) return;

    if (earnMoney && !adsStation) {
        Transform* target = dinosaurGO ? dinosaurGO->transform() : transform();
        pc->EarnMoney(
            target, moneyEarnPerBone, [this] { OnPlayerSoldBone(); }, this);
    } else if (paying) {
        PayTick();
    } else if (monument && unlocked) {
        pc->PayMonument(scienceLabBoneTransformTarget, this);
    }
    // The overshoot is dropped, not carried over: with unloadTime 0.1 and frames of 0.03 seconds
    // the hand-off falls on the fourth frame, at 0.12, and the next count starts from 0.
    currentTime = 0;
}

void SubmissionCheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Const::PLAYER_TAG) && !other.CompareTag(Const::AI_TAG)) return;
    if (PlayerController* pc = other.gameObject()->GetComponentInParent<PlayerController>()) {
        PlayerEntered(*pc);
        return;
    }
    if (AINavMesh* helper = other.gameObject()->GetComponentInParent<AINavMesh>()) HelperEntered(*helper);
}

// The order of the tests matters. The max-level unlocker comes first, or it could be taken for an
// unpaid station and start charging; unpaid stations come next, so a lab or hub takes gold before
// it offers its own service. Carried bones are asked for after that, since paying gold needs none.
void SubmissionCheckPoint::PlayerEntered(PlayerController& pc) {
    const bool carrying = pc.currentCollectibleCounter > 0;
    if (unlockLevel && isMaxLevelUnlocker) {
        ShowSpeechBubble(CheckUnfinishedDinosaur() ? maxLevelNotFullString : maxLevelFullString);
        return;
    }
    if (unlock && !unlocked) {
        StartUnloading();  // even with no gold
        return;
    }
    if (monument) {
        if (!carrying) return;
        Log::Info("giving {} bones to the science lab of site {}", pc.currentCollectibleCounter,
                  myLevelIndex);
        ShowSpeechBubble(RandomSpeechBubbleText());
        StartUnloading();
        return;
    }
    if (petHub) {
        OnEnterPetShop();
        return;
    }
    if (unlock) return;  // an unlocked helper hub or level unlocker
    if (!earnMoney || !carrying) return;
    if (adsStation) {
        StartAdsFill(pc);
        return;
    }
    StartUnloading();
}

// The sale hangs on the end of the fill: leaving before ADS_FILL_SECONDS are over cancels it
// through StopAdsFill and no bones are sold. A station without the image waits the same time on a
// plain timer. The player is held as a raw pointer, so it has to outlive the wait.
void SubmissionCheckPoint::StartAdsFill(PlayerController& pc) {
    adsFillTween.Kill();
    PlayerController* player = &pc;
    auto sell = [this, player] {
        if (adsFilIMG) adsFilIMG->fillAmount = 0;
        player->EarnMoneyAds(2 * moneyEarnPerBone, nullptr, this);
    };
    if (adsFilIMG) {
        adsFillTween = DOFillAmount(adsFilIMG, 1.0f, ADS_FILL_SECONDS).SetLink(gameObject()).OnComplete(sell);
    } else {
        adsFillRoutine = StartCoroutine(Util::QuickIEnumerator(ADS_FILL_SECONDS, nullptr, sell));
    }
}

void SubmissionCheckPoint::StopAdsFill() {
    // Relies on Kill dropping the tween without running its completion, which is where the sale
    // sits.
    adsFillTween.Kill();
    StopCoroutine(adsFillRoutine);
    adsFillRoutine = {};
    if (adsFilIMG) adsFilIMG->fillAmount = 0;
}

// Helpers do not use the Update loop: a single call on entry starts their delivery. The sale's
// callback goes straight to BuildDino, not OnPlayerSoldBone, so a helper's sale leaves the pop-ups
// meant for the player alone. An ad station's sale is not open to helpers.
void SubmissionCheckPoint::HelperEntered(AINavMesh& helper) {
    if (helper.currentCollectibleCounter <= 0) return;
    if (earnMoney && !adsStation) {
        if (helper.digging) return;
        Transform* target = dinosaurGO ? dinosaurGO->transform() : transform();
        helper.EarnMoney(target, moneyEarnPerBone, [this] { BuildDino(false); });
    } else if (monument) {
        helper.PayMonument(this, nullptr);
    }
}

void SubmissionCheckPoint::OnTriggerExit(Collider& other) {
    if (!other.CompareTag(Const::PLAYER_TAG) && !other.CompareTag(Const::AI_TAG)) return;
    if (other.gameObject()->GetComponentInParent<AINavMesh>()) {
        HelperLeft();
        return;
    }
    PlayerLeft();
}

void SubmissionCheckPoint::HelperLeft() {
    SaveManager* save = SaveManager::instance();
    if (!save) return;
    if (earnMoney && !adsStation) {
        if (!DinoAtFullSize()) save->SaveCollectibleAmt(myLevelIndex, moneyReceived, earnMoney, monument);
    } else if (monument && unlocked) {
        save->SaveCollectibleAmt(myLevelIndex, monumentMoneyReceived, earnMoney, monument);
    }
}

void SubmissionCheckPoint::PlayerLeft() {
    if (unlockLevel && isMaxLevelUnlocker) {
        HideSpeechBubble(0);
        return;
    }
    if (adsStation) {
        StopAdsFill();
        return;
    }
    // No hand-off was running, so there is nothing to save. This also covers a lab opened under
    // the player's feet, because CompleteScienceLabUnlock clears the flag.
    if (!unloadingPlayer) return;
    unloadingPlayer = false;
    currentTime = 0;
    SaveManager* save = SaveManager::instance();
    if (unlock && unlocked) {
        if (PlayerController* pc = PlayerController::instance()) pc->tickSpeed = 1;
        if (monument) {
            // The lab's own leaving: the bubbles close and the donated count is kept.
            if (showingWrongItem) HideWrongBoneScienceLabPopUI();
            showingWrongItem = false;
            HideSpeechBubble(BUBBLE_CLOSE_DELAY);
            if (save) save->SaveCollectibleAmt(myLevelIndex, monumentMoneyReceived, false, true);
        }
    } else if (earnMoney) {
        if (showingWrongItem) {
            HideWrongBoneMoneyPopUI();
            showingWrongItem = false;
        }
        // A sale's bubble may still be waiting for the resting pop-up to close. Then
        // HideSpeechBubble finds none up and returns, the bubble opens after the player has left,
        // and ShowSpeechBubble sees this flag and schedules its closing.
        exitBubble = true;
        HideSpeechBubble(BUBBLE_CLOSE_DELAY, nullptr, [this] {
            exitBubble = false;
            Open(normalEarnMoneyPopUP);
        });
        if (!DinoAtFullSize() && save) save->SaveCollectibleAmt(myLevelIndex, moneyReceived, true, false);
    } else if (unlock) {
        if (save)
            save->SaveCheckPointUnlockFee(myLevelIndex, moneyReceived, helperHub, monument, petHub,
                                          unlockLevel);
    }
}

// ---------------------------------------------------------------- speech bubbles

void SubmissionCheckPoint::ShowSpeechBubble(const std::string& text) {
    if (!speechBubbleText) {
        Log::Error("{} speech bubble null", gameObject()->name);
        return;
    }
    const bool showing = speechBubblePop && speechBubblePop->gameObject()->activeSelf();
    if (showing || !canShowSpeechBubble) return;
    StopCoroutine(hideBubbleRoutine);
    hideBubbleRoutine = {};
    canShowSpeechBubble = false;
    Open(speechBubblePop);
    speechBubbleText->text = text;
    if (exitBubble) {
        // The player already left: this late bubble closes itself.
        HideSpeechBubble(BUBBLE_CLOSE_DELAY, nullptr, [this] {
            exitBubble = false;
            Open(normalEarnMoneyPopUP);
        });
    }
}

// Closes the bubble in steps: wait out the delay, close the pop-up, then free the slot and run
// endCallBack. With no bubble up neither callback runs. A new call during the wait replaces the
// old one, whose endCallBack is then lost, so a step that restores another pop-up has to be in the
// latest call.
void SubmissionCheckPoint::HideSpeechBubble(float delay, std::function<void()> startCallBack,
                                            std::function<void()> endCallBack) {
    if (!speechBubbleText) {
        Log::Error("{} speech bubble null", gameObject()->name);
        return;
    }
    if (canShowSpeechBubble) return;  // no bubble is up
    StopCoroutine(hideBubbleRoutine);
    hideBubbleRoutine = StartCoroutine(
        Util::QuickIEnumerator(delay, std::move(startCallBack), [this, end = std::move(endCallBack)] {
            hideBubbleRoutine = {};
            Close(speechBubblePop, [this, end] {
                canShowSpeechBubble = true;
                if (end) end();
            });
        }));
}

std::string SubmissionCheckPoint::RandomSpeechBubbleText() const {
    if (earnMoneySpeechBubbleStrings.empty()) {
        Log::Error("{}: no speech bubble texts", gameObject()->name);
        return {};
    }
    const int count = static_cast<int>(earnMoneySpeechBubbleStrings.size());
    return earnMoneySpeechBubbleStrings[static_cast<size_t>(Random::Global().Range(0, count))];
}

// Decides between the two max-level texts. Fewer open sites than levelCap count as unfinished, so
// 4 of 5 gives true without looking at a dinosaur; after that, one site lacking its bone or its
// live dinosaur is enough.
bool SubmissionCheckPoint::CheckUnfinishedDinosaur() const {
    const LevelManager* levels = LevelManager::instance();
    if (!levels) return false;
    if (static_cast<int>(levels->activeLevelArea.size()) < levels->levelCap) return true;
    for (const Level* level : levels->activeLevelArea)
        if (level && (!level->dinoBoneCompleted || !level->dinoLiveCompleted)) return true;
    return false;
}

// ---------------------------------------------------------------- the bone dinosaur

bool SubmissionCheckPoint::DinoAtFullSize() const {
    // Growth is the same on the three axes, so x stands for the size. BuildDino caps the scale at
    // this very product, which lets the comparison hold exactly. No model counts as not full.
    return dinosaurGO && dinosaurGO->transform()->localScale().x >= oriDinoSize.x * DINO_MAX_GROWTH;
}

// Turns the gold total into fill and size. Take knee height 1, top 4, g = 120 and s = 150: 60 gold
// puts the marker at 1 + 3 * 0.5 = 2.5 and 120 puts it at 4. Past that t grows from 0, so 135
// gives 0.5, halfway from the first size to the full one. Loading shows the saved total without
// adding a bone.
void SubmissionCheckPoint::BuildDino(bool isLoad) {
    if (!isLoad) {
        if (moneyReceived <= 0) SetActive(flashMonBase, true);
        // Progress counts gold, not bones, so a boosted station fills sooner: 120 gold are 120
        // bones at 1 each but 40 at 3.
        moneyReceived = SaturatingAdd(moneyReceived, moneyEarnPerBone);
    }
    const float m = static_cast<float>(moneyReceived);
    const float g = static_cast<float>(goldToMaxDinosaur);
    const float s = static_cast<float>(goldToMaxSizeDinosaur);
    const float y = dinoKneeStartFillAmt + totalDiffDinoFill * (m / g);
    // From the first size at full to a quarter more at full size, growing with the gold.
    const float t = (m - g) / (s - g);
    Vec3 grown = oriDinoSize + (oriDinoSize * DINO_MAX_GROWTH - oriDinoSize) * t;
    if (grown.x >= oriDinoSize.x * DINO_MAX_GROWTH) grown = oriDinoSize * DINO_MAX_GROWTH;

    Transform* marker = earnMoneyDinosaurController ? earnMoneyDinosaurController->quad : nullptr;
    Transform* model = dinosaurGO ? dinosaurGO->transform() : nullptr;
    auto setScale = [model](const Vec3& scale) {
        if (model) model->SetLocalScale(scale);
    };

    if (isLoad) {
        if (moneyReceived >= 1) SetLocalHeight(marker, y);
        if (moneyReceived >= goldToMaxDinosaur) {
            setScale(grown);
            if (myLevelRef) myLevelRef->dinoBoneCompleted = true;
        }
    }
    if (DinoAtFullSize()) return;
    // The marker's height before this bone: the bone that lifts it to the top fills the model,
    // the next one completes it.
    if (marker && marker->localPosition().y >= dinoMaxFillAmt) {
        // Loading restores the look without the one-off events. In play loggedDinoEvent, saved for
        // the site, keeps the sound, the codex mark and the analytics entry to a single time.
        if (isLoad) {
            SetLocalHeight(marker, y);
        } else if (myLevelRef && !myLevelRef->myLevelData.loggedDinoEvent) {
            myLevelRef->myLevelData.loggedDinoEvent = true;
            if (AnalyticsManager* analytics = Analytics())
                analytics->LogAnalyticsEvent(AnalyticsManager::LOGEVENTTYPE::COMPLETED_BONES,
                                             myLevelIndex + 1);
            if (SaveManager* save = SaveManager::instance()) save->SaveLoggedDinoData(myLevelIndex);
            if (AudioManager* audio = AudioManager::instance()) audio->PlayDinoCompletedSFX();
            myLevelRef->dinoBoneCompleted = true;
            UIManager* ui = UIManager::instance();
            if (ui && ui->codexCanvas) ui->codexCanvas->SetNew(myLevelIndex, CodexNewState::FOSSIL);
            Log::Info("the bone dinosaur of site {} is complete", myLevelIndex);
        }
        setScale(grown);
        return;
    }
    if (moneyReceived >= 1) SetLocalHeight(marker, y);
}

void SubmissionCheckPoint::GainMonumentBoost(int extraMultiplier) {
    if (extraMultiplier <= 0) return;
    const int64_t boosted = static_cast<int64_t>(moneyEarnPerBone) * extraMultiplier;
    // Multiplied in 64 bits and capped at half the top, since an ad station doubles the result and
    // that must still fit. Boosts stack: 3 a bone boosted by 2 and again by 2 gives 12.
    moneyEarnPerBone = static_cast<int32_t>(std::min<int64_t>(boosted, INT32_TOP / 2));
    const int32_t shown = adsStation ? 2 * moneyEarnPerBone : moneyEarnPerBone;
    if (goldText) goldText->text = fmt::format("{}", shown);
    Log::Info("{} of site {} pays {} gold a bone", gameObject()->name, myLevelIndex, shown);
}

// ---------------------------------------------------------------- station pop-ups

void SubmissionCheckPoint::ShowEarnMoneyFTUE() {
    Close(normalEarnMoneyPopUP, [this] { Open(ftuePopUp); });
}

void SubmissionCheckPoint::OnPlayerSoldBone() {
    HideEarnMoneyFTUE();
    BuildDino(false);
}

// The first sale retires the first-time pop-up for good; later ones close the resting pop-up to
// make room for a bubble. Bones can sell faster than a pop-up closes, so `hide` keeps a second
// close from starting until the first is done. The special first-sale text needs site 0 and a
// station that was loaded with nothing.
void SubmissionCheckPoint::HideEarnMoneyFTUE() {
    if (!hideFtue) {
        hideFtue = true;
        Close(ftuePopUp, [this] {
            ShowSpeechBubble(moneyStartedWith <= 0 && myLevelIndex == 0 ? firstSaleString
                                                                        : RandomSpeechBubbleText());
        });
        return;
    }
    if (hide) return;
    hide = true;
    Close(normalEarnMoneyPopUP, [this] {
        hide = false;
        ShowSpeechBubble(RandomSpeechBubbleText());
    });
}

void SubmissionCheckPoint::ShowWrongBoneMoneyPopUI() {
    if (showingWrongItem) return;
    showingWrongItem = true;
    // The text is set at once and again as the bubble opens: a sale's bubble still waiting on
    // the same pop-up's close shows first and must not leave its own words in it.
    auto show = [this] {
        Open(speechBubblePop);
        if (speechBubbleText && showingWrongItem) speechBubbleText->text = wrongBoneString;
    };
    if (hideFtue) {
        Close(normalEarnMoneyPopUP, show);
    } else {
        Close(ftuePopUp, [this, show] { Close(normalEarnMoneyPopUP, show); });
    }
    if (speechBubbleText) speechBubbleText->text = wrongBoneString;
}

void SubmissionCheckPoint::HideWrongBoneMoneyPopUI() {
    Close(speechBubblePop, [this] { Open(hideFtue ? normalEarnMoneyPopUP : ftuePopUp); });
}

// ---------------------------------------------------------------- the science lab's side

float SubmissionCheckPoint::MonumentFillHeight(int32_t given) const {
    // With knee height 2 and top 6 the span is -4, so 25 of 50 bones give 2 + 4 * 0.5 = 4. The
    // divisor is at least 1 once SetMyScienceLabData has run.
    return startKneeMonumentfillAmt -
           totalDiffMonumentFill * (static_cast<float>(given) / static_cast<float>(costFinishMonument));
}

// Adds donated bones until the lab is finished. A surplus in the last gift is kept, so 5 given at
// 48 of 50 counts 53. The fill marker is not moved here; BuildMonument does that.
void SubmissionCheckPoint::GainMonumentFee(int amt, bool updateUI) {
    if (amt < 1 || monumentFinished) return;
    if (monumentMoneyReceived <= 0) SetActive(monumentFlash, true);
    monumentMoneyReceived = SaturatingAdd(monumentMoneyReceived, amt);
    if (updateUI) UpdateMonumentUI(true);
    if (monumentMoneyReceived >= costFinishMonument) OnFinishScienceLab(false);
}

void SubmissionCheckPoint::BuildMonument() {
    // Worked out before the wait, so a donation shows the count at its own call even if more bones
    // arrive during the delay.
    const float h = MonumentFillHeight(monumentMoneyReceived);
    StartCoroutine(Util::QuickIEnumerator(MONUMENT_FILL_DELAY, nullptr, [this, h] {
        if (scienceLabDinosaurController) SetLocalHeight(scienceLabDinosaurController->quad, h);
    }));
}

void SubmissionCheckPoint::OnFinishScienceLab(bool isLoad) {
    monumentFinished = true;
    // A lab completes once: a second call would boost the stations and release a dinosaur again.
    if (monumentCompleted) return;
    // A flag of its own is needed because monumentFinished is already true when LoadCollectibleAmt
    // calls.
    monumentCompleted = true;
    UIManager* ui = UIManager::instance();
    if (ui && ui->codexCanvas) ui->codexCanvas->SetNew(-1, CodexNewState::DINO);
    if (monumentBuiltText) monumentBuiltText->text = completedString;
    if (AudioManager* audio = AudioManager::instance()) audio->PlayDinoCompletedSFX();
    // Also done on loading: Initialize sets moneyEarnPerBone back to the site's base value, so the
    // reward has to be applied anew.
    if (myLevelRef) myLevelRef->OnFinishMonument(monumentRewardMultiplier);
    if (multiplierRewardIMG && scienceLabUnlockedSprite)
        multiplierRewardIMG->sprite = scienceLabUnlockedSprite;
    SetActive(scienceLabDinosaurGO, false);
    const TemplateRef& live = myScienceLabData.dinosaurAIPrefab;
    if (live && *live) {
        Transform* parent = dinoScienceLabSpawnPoint ? dinoScienceLabSpawnPoint : transform();
        GameObject* dino = World::Current()->Instantiate(*live, parent);
        liveDinosaur = dino ? dino->GetComponentInChildren<DinosaurAI>(true) : nullptr;
        if (liveDinosaur) liveDinosaur->Initialize(dinosaurWayPoint);
    } else {
        Log::Error("{}: the site's record has no live dinosaur", gameObject()->name);
    }
    Log::Info("the science lab of site {} is complete: {} bones{}", myLevelIndex, monumentMoneyReceived,
              isLoad ? " (restored)" : "");
    GameObject* shooter = dnaShooter ? dnaShooter->gameObject() : nullptr;
    if (isLoad) {
        SetActive(shooter, false);
        return;
    }
    if (SaveManager* save = SaveManager::instance())
        save->SaveCollectibleAmt(myLevelIndex, monumentMoneyReceived, false, true);
    if (shooter)
        DOMoveY(shooter->transform(), -SHOOTER_SINK, SHOOTER_SINK_SECONDS)
            .SetRelative()
            .SetEase(Ease::InBack)
            .OnComplete([shooter] { shooter->SetActive(false); });
}

void SubmissionCheckPoint::ShowScienceLabFTUE() {
    if (showingWrongItem) return;
    canShowSpeechBubble = false;  // no speech bubble while it shows
    Open(scienceLabFTUE);
}

void SubmissionCheckPoint::HideScienceLabFTUE() {
    if (hideFtue) return;
    hideFtue = true;
    Close(scienceLabFTUE, [this] { canShowSpeechBubble = false; });
}

// Opens the bubble directly instead of through ShowSpeechBubble, which would refuse while the
// first-time pop-up holds canShowSpeechBubble down. showingWrongItem keeps further wrong bones
// from reopening it until PlayerLeft clears the flag.
void SubmissionCheckPoint::ShowWrongBoneScienceLabPopUI() {
    if (showingWrongItem) return;
    showingWrongItem = true;
    auto show = [this] {
        Open(speechBubblePop);
        if (speechBubbleText) speechBubbleText->text = wrongBoneString;
    };
    if (hideFtue) {
        show();
    } else {
        Close(scienceLabFTUE, show);
    }
}

void SubmissionCheckPoint::HideWrongBoneScienceLabPopUI() {
    // Read before the close, since hideFtue may have changed by the time the callback runs.
    const bool ftueWasUp = !hideFtue;
    Close(speechBubblePop, [this, ftueWasUp] {
        if (ftueWasUp) ShowScienceLabFTUE();
    });
}

}  // namespace bf::game
