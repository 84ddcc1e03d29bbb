/*
 * Sets up one dig site and runs its helpers, navigation surfaces and checkpoints. Initialize
 * prepares the pit, the ground materials and the checkpoints; StartLevel then launches a coroutine
 * that bakes navigation if needed, spawns the hired helpers one after another and restores their
 * saved routes. Unlocking a bridge or the site itself opens a side collider and bakes again, so
 * the surfaces match the new walkable ground. The remaining methods find checkpoints by their
 * flags or pass changes on to matching helpers.
 */
#include "game/dig/Level.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/SaveManager.h"
#include "game/dig/Bridge.h"
#include "game/dig/DirtArea.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Portal.h"
#include "game/helpers/AIManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/ui/UIManager.h"

namespace bf::game {

void Level::Initialize(int level) {
    if (bridge) bridge->Initialize();
    myLevelIndex = level;
    // Kept as a reference to the manager's object so that OnDestroy can check whether it is still
    // there.
    if (LevelManager* manager = LevelManager::instance()) managerRef_ = manager->gameObject();
    if (dirtArea) dirtArea->Initialize(this, level);

    const LevelTextureData& textures = myLevelData.levelTextureData;
    auto dress = [](MaterialRef& material, const TextureRef& texture, MeshRenderer* renderer) {
        if (material) {
            // The material is copied before its texture changes, so other users of the shared
            // original keep their look.
            material = std::make_shared<Material>(*material);
            material->SetTexture(Material::MAIN_TEX, texture);
        }
        if (renderer) renderer->material = material;
    };
    dress(turfMaterial, textures.levelTurfTexture, turfRenderer);
    dress(earthMaterial, textures.earthTexure, earthRenderer);

    const LevelManager* manager = LevelManager::instance();
    const int levelCap = manager ? manager->levelCap : 0;
    const int dataCount = manager ? static_cast<int>(manager->levelDatas.size()) : 0;
    // The site is last when no index follows it under either limit: with a cap of 5 and 3 data
    // entries, index 2 is last because 3 >= 3. Without a manager both limits are 0 and every site
    // counts as last.
    const bool lastSite = myLevelIndex + 1 >= levelCap || myLevelIndex + 1 >= dataCount;
    for (SubmissionCheckPoint* cp : submissionCheckPoints) {
        if (!cp) continue;
        if (cp->earnMoney) {
            // The station's scene price, before its own initialisation sets the real one.
            if (dirtArea && dirtArea->dirtAreaPortal) dirtArea->dirtAreaPortal->moneyEarnPerBone = cp->moneyEarnPerBone;
            if (!cp->adsStation) cp->SetMyEarnMoneyDinoData(myLevelData.earnMoneyDinoData);
        }
        if (cp->unlockLevel && lastSite) cp->SetLevelUnlockerMaxLevel();
        if (cp->monument) cp->SetMyScienceLabData(myLevelData.levelScienceLabData);
        // Runs after the data setters above, so the checkpoint already holds its site data when it
        // initialises.
        cp->Initialize(this, myLevelIndex);
    }
}

void Level::OnDestroy() {
    GameObject* go = managerRef_.get();
    LevelManager* manager = go ? go->GetComponent<LevelManager>() : nullptr;
    if (!manager) return;
    // Clears the manager's pointer to this site, which would otherwise dangle once the site is
    // gone.
    for (Level*& slot : manager->activeLevelArea)
        if (slot == this) slot = nullptr;
}

void Level::StartLevel() {
    StartCoroutine(StartUp());
}

Routine Level::StartUp() {
    // The saved routes are read before the helpers spawn: the list must not be taken again
    // after a wait, when an unlock may have grown it.
    std::vector<AISaveData> entries;
    SaveManager* save = SaveManager::instance();
    if (save && save->currentSaveFile) {
        const auto& sites = save->currentSaveFile->levelData.aiShopSaveData;
        if (myLevelIndex >= 0 && myLevelIndex < static_cast<int>(sites.size()))
            entries = sites[static_cast<size_t>(myLevelIndex)].aiShopSaveData;
    }
    // Reads the flag and clears it in one step: a bake done by PrepareNavigation is used once, and
    // a later start bakes again.
    if (!std::exchange(navigationPrepared_, false)) BakeMesh();
    const auto& hired = myLevelData.levelAIData.unlockedList;
    for (size_t index = 0; index < hired.size(); ++index) {
        if (!hired[index]) continue;
        SpawnAI(static_cast<int>(index));
        // Spreads the spawns over time; slots that aren't hired are skipped without a wait.
        co_await WaitSeconds(waitForSecond);
    }
    // Loops over a copy, so a change to spawnedAI during the loop can't invalidate the iteration.
    // By now the list may also hold helpers added during the waits.
    for (AINavMesh* helper : std::vector<AINavMesh*>(spawnedAI)) {
        if (!helper) continue;
        int s = helper->myShopIndex;
        // A helper whose index has no saved entry keeps the route it spawned with.
        if (s >= 0 && s < static_cast<int>(entries.size()))
            UpdateAIRoute(s, entries[static_cast<size_t>(s)].monumentRoute);
    }
}

void Level::SpawnAI(int index) {
    AIManager* manager = AIManager::instance();
    if (!manager) return;
    AINavMesh* helper = manager->SpawnAI(aiStartPos, this);
    if (!helper) return;
    helper->SetMyData(myLevelData.levelAIData, index);
    if (UIManager* ui = UIManager::instance()) ui->SpawnAIName(helper);
    // Registered only after its data is set; the route and stat updates find helpers through this
    // list.
    spawnedAI.push_back(helper);
}

void Level::UpdateAIRoute(int botIndex, bool monumentRoute) {
    if (botIndex < 0) return;
    for (AINavMesh* helper : spawnedAI)
        if (helper && helper->myShopIndex == botIndex) helper->OnHelperUIChange(monumentRoute);
}

void Level::UpdateAIStats(int shopIndex) {
    for (AINavMesh* helper : spawnedAI)
        if (helper && helper->myShopIndex == shopIndex) helper->SetMyData(myLevelData.levelAIData, shopIndex);
}

void Level::UnlockBridge(bool isLoad) {
    // A loaded bridge is put in place at once, with the bake following directly.
    if (isLoad) {
        if (levelRightCollider) levelRightCollider->SetActive(false);
        if (bridge) bridge->LoadBridge();
        BakeMesh();
        return;
    }
    // For a fresh unlock the collider stays until this callback runs, which is handed to the
    // bridge animation. A site without a bridge opens immediately.
    auto open = [this] {
        if (levelRightCollider) levelRightCollider->SetActive(false);
        BakeMesh();
    };
    if (bridge)
        bridge->DoBridgeAnimation(open);
    else
        open();
}

void Level::BeingUnlocked() {
    if (levelLeftCollider) levelLeftCollider->SetActive(false);
    BakeMesh();
}

void Level::BakeMesh() {
    for (NavMeshSurface* surface : myNav)
        if (surface) surface->BuildNavMesh();
}

// Bakes ahead of StartLevel and leaves a flag, so that StartUp skips its own bake.
void Level::PrepareNavigation() {
    BakeMesh();
    navigationPrepared_ = true;
}

void Level::HideUnlockSubmission() {
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->unlockLevel) {
            cp->gameObject()->SetActive(false);
            // Marked as unlocked as well as hidden, so the state doesn't rest on visibility alone.
            cp->unlocked = true;
        }
}

void Level::OnFinishMonument(int extraMultiplier) {
    dinoLiveCompleted = true;
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->earnMoney) cp->GainMonumentBoost(extraMultiplier);
}

SubmissionCheckPoint* Level::GetMonumentCheckPoint() const {
    // The first match in list order wins, here and in the lookups below; each gives null when
    // nothing matches.
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->monument) return cp;
    return nullptr;
}

SubmissionCheckPoint* Level::GetEarnMoneyCheckPoint() const {
    // Stations flagged adsStation are passed over, even though they may also earn money.
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->earnMoney && !cp->adsStation) return cp;
    return nullptr;
}

SubmissionCheckPoint* Level::GetIdleHelperZone() const {
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->helperHub) return cp;
    return nullptr;
}

SubmissionCheckPoint* Level::GetLevelUnlocker() const {
    for (SubmissionCheckPoint* cp : submissionCheckPoints)
        if (cp && cp->unlockLevel) return cp;
    return nullptr;
}

}  // namespace bf::game
