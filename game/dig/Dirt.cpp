/*
 * Takes a dirt block through its cycle: a spawn method empties it and fills it with bones, gems or
 * coins, SetColSate makes it minable, and a touch by the player or a helper breaks it. Breaking
 * turns the collider into a trigger, which shuts out further contacts until it is made solid
 * again. Contents come from the collectible manager's pools and stay listed here until they jump
 * out or are handed back. SetAnimation remembers the last trigger, and the break trigger also
 * starts the timed hiding.
 */
#include "game/dig/Dirt.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/collectibles/CollectibleGold.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/collectibles/GemCollectible.h"
#include "game/core/Const.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/AINavMesh.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"

namespace bf::game {

void Dirt::Initialize(const LevelTextureData& textures) {
    dirtAnimator = GetComponentInChildren<Animator>(true);
    myCollider = GetComponent<Collider>();
    if (!dirtLevelRef && transform()->parent())
        dirtLevelRef = transform()->parent()->gameObject()->GetComponent<DirtLevel>();
    controllerRef = PlayerController::instance();

    // Each block works on its own copies, so the textures set below do not reach other holders of
    // the source materials.
    if (dirtMat) dirtMat = std::make_shared<Material>(*dirtMat);
    if (grassMat) {
        grassMat = std::make_shared<Material>(*grassMat);
        grassMat->SetTexture(Material::MAIN_TEX, textures.grassTexture);
    }
    if (dirtMat)
        dirtMat->SetTexture(Material::MAIN_TEX,
                            darkDirt ? textures.darkDirtTexture : textures.lightDirtTexture);
    ChangeMaterial(grassMat);
}

void Dirt::ChangeMaterial(const MaterialRef& material) {
    for (MeshRenderer* r : dirtMeshes)
        if (r) r->material = material;
}

void Dirt::SetActive(bool state) {
    // Returning to idle also replaces the remembered trigger; otherwise the next break would be
    // dropped as a repeat.
    if (state) SetAnimation(Const::ANIMATE_DIRT_IDLE);
    gameObject()->SetActive(state);
}

void Dirt::SetAnimation(const std::string& trigger) {
    // A repeated trigger is ignored, so asking for the break twice cannot start a second hide
    // routine.
    if (trigger == prevAnimString) return;
    // The previous trigger is withdrawn before the new one is set, so that the two are not pending
    // together.
    if (dirtAnimator && !prevAnimString.empty()) dirtAnimator->ResetTrigger(prevAnimString);
    prevAnimString = trigger;
    if (dirtAnimator) dirtAnimator->SetTrigger(trigger);
    if (trigger == Const::ANIMATE_DIRT_BREAK) offDirtRoutine_ = StartCoroutine(OffDirt());
}

Routine Dirt::OffDirt() {
    co_await WaitSeconds(BREAK_HIDE_SECONDS);
    // The routine is at its end, so its handle is dropped before the block is hidden; from here
    // breakPending() is false.
    offDirtRoutine_ = {};
    SetActive(false);
    if (myCollider) myCollider->SetIsTrigger(false);
}

void Dirt::SetColSate(bool state) {
    active = state;
    // A pending hide belongs to the break before this reset. Left running, it would hide the
    // renewed block up to 0.65 seconds after that break.
    if (offDirtRoutine_) {
        StopCoroutine(offDirtRoutine_);
        offDirtRoutine_ = {};
    }
    SetAnimation(Const::ANIMATE_DIRT_IDLE);
    const Color tint = state ? Colors::WHITE : notActiveColor;
    for (MeshRenderer* r : dirtMeshes)
        if (r) r->SetColor(Material::COLOR, tint);
    if (!state && myCollider) myCollider->SetIsTrigger(false);
}

void Dirt::ClearCollectible() {
    CollectibleManager* pools = CollectibleManager::instance();
    // Without the manager nothing goes back to a pool, but the lists are emptied all the same.
    if (pools) {
        for (FossilCollectible* c : collectiblesContained)
            if (c) pools->PoolFossilCollectible(c);
        for (GemCollectible* c : collectiblesGemContained)
            if (c) pools->PoolGemCollectible(c);
        for (CollectibleGold* c : collectiblesGoldContained)
            if (c) pools->PoolGoldCollectible(c);
    }
    collectiblesContained.clear();
    collectiblesGemContained.clear();
    collectiblesGoldContained.clear();
}

void Dirt::Prepare(const MaterialRef& material, bool gold) {
    ChangeMaterial(material);
    isGold = gold;
    if (!gold && goldVFX) goldVFX->SetActive(false);
    ClearCollectible();
    // The sparkle comes on only once the old contents are gone.
    if (gold && goldVFX) goldVFX->SetActive(true);
}

void Dirt::SpawnCollectible() {
    // Emptying comes before the roll, so a block that rolls nothing ends up empty instead of
    // keeping its former contents.
    Prepare(dirtMat, false);
    LevelManager* levels = LevelManager::instance();
    CollectibleManager* pools = CollectibleManager::instance();
    if (!levels || !levels->RollCollectibleSpawnChance()) return;
    const int n = levels->RollCollectibleFossilSpawnAmt();
    if (!pools) return;
    // The textures are reached through layer, area and level. A gap in that chain does not stop
    // the spawn; the bones are then requested with null textures.
    const LevelTextureData* textures = nullptr;
    if (dirtLevelRef && dirtLevelRef->dirtAreaRef && dirtLevelRef->dirtAreaRef->myLevelRef)
        textures = &dirtLevelRef->dirtAreaRef->myLevelRef->myLevelData.levelTextureData;
    Random& rng = Random::Global();
    const Vec3 p = transform()->position();
    for (int i = 0; i < n; ++i) {
        // Bones scatter up to one unit around the centre: a block at (4, 2, 6) with uv (0.5, -0.5)
        // puts one at (4.5, 1.975, 5.5).
        const Vec2 uv = rng.InsideUnitCircle();
        FossilCollectible* bone = pools->SpawnFossilCollectible(
            {p.x + uv.x, p.y - BONE_DEPTH, p.z + uv.y}, myLevelIndex,
            textures ? textures->boneTexture : nullptr, textures ? textures->undugBoneTexture : nullptr);
        if (!bone) continue;
        Transform* t = bone->transform();
        // The bone keeps the pitch it came with; yaw and roll are random, the roll within 18
        // degrees either way.
        const float yaw = rng.Range(1.0f, 360.0f);
        const float roll = rng.Range(-18.0f, 18.0f);
        t->SetLocalEulerAngles({t->localEulerAngles().x, yaw, roll});
        collectiblesContained.push_back(bone);
    }
}

namespace {
// The coins or gems of a block of a gold or gem layer: whether it holds any and how many are
// rolled on the level manager; each lies at a random spot of the block's middle.
template <class T>
void SpawnPopOuts(const Vec3& at, bool (LevelManager::*holdsAny)(), int (LevelManager::*howMany)(),
                  T* (CollectibleManager::*spawn)(const Vec3&), std::vector<T*>& into) {
    LevelManager* levels = LevelManager::instance();
    CollectibleManager* pools = CollectibleManager::instance();
    // The caller's member pointers choose the rolls and the pool, so the same steps serve gems and
    // coins.
    if (!levels || !(levels->*holdsAny)()) return;
    const int n = (levels->*howMany)();
    if (!pools) return;
    for (int i = 0; i < n; ++i) {
        const Vec2 uv = Random::Global().InsideUnitCircle();
        if (T* item = (pools->*spawn)({at.x + uv.x, at.y, at.z + uv.y})) into.push_back(item);
    }
}
}  // namespace

void Dirt::SpawnGem() {
    Prepare(gemMat, false);
    SpawnPopOuts(transform()->position(), &LevelManager::RollCollectibleGemSpawnChance,
                 &LevelManager::RollCollectibleGemSpawnAmt, &CollectibleManager::SpawnGemCollectible,
                 collectiblesGemContained);
}

void Dirt::SpawnGold() {
    Prepare(goldMat, true);
    SpawnPopOuts(transform()->position(), &LevelManager::RollCollectibleGoldSpawnChance,
                 &LevelManager::RollCollectibleGoldSpawnAmt, &CollectibleManager::SpawnGoldCollectible,
                 collectiblesGoldContained);
}

namespace {
template <class T>
void MoveToHeight(const std::vector<T*>& items, float y) {
    for (T* item : items) {
        if (!item) continue;
        // Keeping x and z preserves the scatter given at spawning.
        const Vec3 p = item->transform()->position();
        item->transform()->SetPosition({p.x, y, p.z});
    }
}
}  // namespace

void Dirt::OffSetCollectible() {
    // Gems and coins go with their block too: left behind, they would lie in the block below.
    const float y = transform()->position().y;
    MoveToHeight(collectiblesContained, y);
    MoveToHeight(collectiblesGemContained, y);
    MoveToHeight(collectiblesGoldContained, y);
}

void Dirt::OnCollisionEnter(const Collision& collision) {
    OnBodyContact(collision.gameObject);
}

void Dirt::OnBodyContact(GameObject* other) {
    // A broken block's collider is a trigger: two bodies reaching it in the same step must not
    // break it twice.
    if (!other || (myCollider && myCollider->isTrigger())) return;
    const bool isPlayer = other->CompareTag(Const::PLAYER_TAG);
    const bool isHelper = other->CompareTag(Const::AI_TAG);
    AINavMesh* helper = nullptr;
    // The arrival is reported even when the block cannot be mined, because the active check comes
    // only afterwards.
    if (isPlayer) {
        if (controllerRef) controllerRef->OnEnterDirt();
    } else if (isHelper) {
        helper = other->GetComponentInParent<AINavMesh>();
        if (helper) helper->OnReachDirt();
    }
    // A body tagged as a helper but without an AINavMesh above it still gets past this and breaks
    // the block, just with no mining animation.
    if ((!isPlayer && !isHelper) || !active) return;

    if (isPlayer) {
        if (controllerRef) {
            // OnEnterDirt has already run, so onDirt is read as that call left it.
            if (controllerRef->onDirt) controllerRef->hitDirt = true;
            controllerRef->SetAnimation(Const::ANIMATE_MINING);
        }
        if (Player* player = Player::instance()) player->GainExp();
    } else if (helper) {
        helper->SetAnimation(Const::ANIMATE_MINING);
    }

    // The layer hears of the break while the contents are still listed and the collider is not yet
    // a trigger.
    if (dirtLevelRef) dirtLevelRef->OnDirtBreak(this);
    // No longer in the way, and no later touch can break it again.
    if (myCollider) myCollider->SetIsTrigger(true);

    for (FossilCollectible* bone : collectiblesContained)
        if (bone) bone->DoJump();
    for (GemCollectible* gem : collectiblesGemContained)
        if (gem) gem->DoJump();
    for (CollectibleGold* coin : collectiblesGoldContained)
        if (coin) coin->DoJump();
    // The items are let go without pooling: they have jumped out, and a later ClearCollectible
    // must not send them back to the pools from here.
    collectiblesContained.clear();
    collectiblesGemContained.clear();
    collectiblesGoldContained.clear();
    if (isGold && goldVFX) goldVFX->SetActive(false);
}

}  // namespace bf::game
