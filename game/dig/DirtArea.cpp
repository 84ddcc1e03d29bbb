#include "game/dig/DirtArea.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveManager.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Ladder.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/Portal.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {
constexpr const char* MAX_DEPTH_TEXT = "MAX";

MaterialRef CopyWithTexture(const MaterialRef& source, const TextureRef& texture) {
    if (!source) return nullptr;
    auto copy = std::make_shared<Material>(*source);
    copy->SetTexture(Material::MAIN_TEX, texture);
    return copy;
}
}  // namespace

void DirtArea::SetLocalHeight(Transform* t, float y) {
    if (!t) return;
    Vec3 p = t->localPosition();
    t->SetLocalPosition({p.x, y, p.z});
}

float DirtArea::TriggerDepth() const {
    return yOffset * static_cast<float>(upperCurrentLevel) * WORLD_PER_PIT_UNIT;
}

void DirtArea::Initialize(Level* level, int levelIndex) {
    myLevelRef = level;
    myLevelIndex = levelIndex;
    LevelTextureData textures;
    if (level) textures = level->myLevelData.levelTextureData;

    if (topFrame) topFrame->material = CopyWithTexture(topFrame->material, textures.levelCoverTexture);
    // Both wall looks start from the light material: the dark one only differs by its texture.
    const MaterialRef lightBase = lightTopFrameMat;
    lightTopFrameMat = CopyWithTexture(lightBase, textures.frameLDTexture);
    darkTopFrameMat = CopyWithTexture(lightBase, textures.frameDLTexture);

    Vec3 b(0.0f);
    for (size_t i = 0; i < dirtLevels.size(); ++i) {
        DirtLevel* layer = dirtLevels[i];
        if (!layer) continue;
        layer->Initialize();
        if (i == 0) {
            b = layer->GetPrefabSize();
            yOffset = b.y;
        }
        Transform* t = layer->transform();
        t->SetLocalPosition(t->localPosition() -
                            Vec3(0.0f, yOffset * static_cast<float>(lowerCurrentLevel), 0.0f));
        layer->Initialize(size, i == 0 ? DirtLevelType::EMPTY : DirtLevelType::FOSSIL);
        ++lowerCurrentLevel;
    }

    if (dirtAreaPortal)
        dirtAreaPortal->OffSetPortalXZ(static_cast<float>(size.x) / 2.5f * b.x,
                                       -((static_cast<float>(size.y) - 2.5f) * b.z));

    SetNewActiveDirtLevel();

    if (navMesh) {
        navMesh->size = {b.x * static_cast<float>(size.x), NAV_THICKNESS, b.z * static_cast<float>(size.y)};
        Transform* t = navMesh->transform();
        t->SetLocalPosition(t->localPosition() + Vec3(-b.x * 0.5f, -yOffset, -b.z * 0.5f));
        StartCoroutine(RebuildNavAfterFrame());
    }

    SetWallMat();
    if (ladder) ladder->Initialize();
    if (lift) lift->Initialize();
    PlaceDepthFollowers();
}

void DirtArea::PlaceDepthFollowers() {
    const float t = TriggerDepth();
    if (lift) lift->OffSetBottomLiftTrigger(t);
    if (ladder) ladder->OffSetBottomLiftTrigger(t);
    if (dirtAreaPortal) dirtAreaPortal->OffSetPortalY(t);
}

Routine DirtArea::RebuildNavAfterFrame() {
    co_await WaitSeconds(Time::deltaTime());
    RebuildNavigation();
}

void DirtArea::RebuildNavigation() {
    if (navMesh) navMesh->BuildNavMesh();
}

DirtLevel* DirtArea::NextDirtLevel() const {
    // The nearest layer below the active one. In a two-layer pit that is simply the other
    // layer; with more, taking the first one in list order would skip the layer right below
    // and leave it as a floor that can never be mined.
    const float activeY = currentActiveDirtLevel ? currentActiveDirtLevel->transform()->localPosition().y
                                                 : std::numeric_limits<float>::infinity();
    DirtLevel* best = nullptr;
    float bestY = -std::numeric_limits<float>::infinity();
    DirtLevel* firstInactive = nullptr;
    for (DirtLevel* layer : dirtLevels) {
        if (!layer || layer->active) continue;
        if (!firstInactive) firstInactive = layer;
        const float y = layer->transform()->localPosition().y;
        if (y <= activeY && y > bestY) {
            best = layer;
            bestY = y;
        }
    }
    return best ? best : firstInactive;
}

void DirtArea::SetNewActiveDirtLevel() {
    if (!currentActiveDirtLevel) {
        for (DirtLevel* layer : dirtLevels)
            if (layer && !layer->active) {
                currentActiveDirtLevel = layer;
                layer->SetActiveLevel();
                break;
            }
    } else {
        DirtLevel* finished = currentActiveDirtLevel;
        DirtLevel* next = NextDirtLevel();
        const Vec3 finishedPos = finished->transform()->localPosition();
        if (next) {
            float bottom = -yOffset * static_cast<float>(lowerCurrentLevel + 1);
            if (lowerCurrentLevel < levelCap) {
                // The helpers walk on the top of the layer right below the new active one.
                if (navMesh)
                    SetLocalHeight(navMesh->transform(), next->transform()->localPosition().y - yOffset);
            } else {
                bottom = CycleStackInPlace(finished, next);
            }
            finished->transform()->SetLocalPosition({finishedPos.x, bottom, finishedPos.z});
        }
        finished->SetDisableLevel();

        DirtLevelType type = DirtLevelType::FOSSIL;
        LevelManager* levels = LevelManager::instance();
        PlayerController* pc = PlayerController::instance();
        const bool playerDugIt = levels && pc && levels->currentLevel == myLevelIndex && pc->onDirt;
        if (playerDugIt && levels->levelToStartGem >= 10) {
            ++playerDuggedLevelAmt;
            if (playerDuggedLevelAmt >= levels->everyXLevelToTrigger && levels->RollGoldLevel()) {
                type = DirtLevelType::GOLD;
                playerDuggedLevelAmt = 0;
            }
        }
        // Gems are the only currency of pet rolls: a layer the character finished that the gold
        // roll left as fossils comes back full of gems when the gem roll hits, from the depth
        // this layer brings the pit to on.
        if (playerDugIt && type == DirtLevelType::FOSSIL &&
            upperCurrentLevel + 1 >= levels->gemLayerStartDepth && levels->RollGemLevel())
            type = DirtLevelType::GEM;
        finished->Initialize(size, type);
        FlashDirtLevel();
        if (next) {
            currentActiveDirtLevel = next;
            next->SetActiveLevel();
        }

        if (lowerCurrentLevel < levelCap) {
            if (ladderItems && !ladderItems->activeSelf()) {
                ladderItems->SetActive(true);
                if (sideColliders) sideColliders->SetActive(true);
            }
            ++upperCurrentLevel;
            OnNotLevelOne();
            UpdateDepthText();
            ++lowerCurrentLevel;
            if (frontWall)
                frontWall->transform()->SetLocalPosition(frontWall->transform()->localPosition() -
                                                         Vec3(0.0f, yOffset, 0.0f));
            PlaceDepthFollowers();
            SetWallMat();
            // The baked surface stays where it was baked: the helpers need it on the new floor.
            RebuildNavigation();
        }
    }
    if (!isLiftOn && upperCurrentLevel >= LIFT_DEPTH) TurnOnLift();
    if (!isPortalOn && upperCurrentLevel >= PORTAL_DEPTH) TurnOnPortal();
}

float DirtArea::CycleStackInPlace(DirtLevel* finished, DirtLevel* next) {
    // At the cap the pit stops deepening: the next layer takes the finished one's place, the
    // layers under it follow it up one layer each, and the finished one goes right under them,
    // so the stack cycles where it stands with no gap left in it. The character stands on the
    // next layer's top: it is held still and carried up with it, onto the new active layer,
    // rather than left inside the layer for the physics to push it out underneath.
    const Vec3 top = finished->transform()->localPosition();
    const float floorFrom = next->transform()->position().y;
    std::vector<DirtLevel*> below;
    for (DirtLevel* layer : dirtLevels)
        if (layer && layer != finished && layer != next) below.push_back(layer);
    std::stable_sort(below.begin(), below.end(), [](DirtLevel* a, DirtLevel* b) {
        return a->transform()->localPosition().y > b->transform()->localPosition().y;
    });
    below.insert(below.begin(), next);
    float y = top.y;
    for (DirtLevel* layer : below) {
        const Vec3 p = layer->transform()->localPosition();
        layer->transform()->SetLocalPosition({p.x, y, p.z});
        layer->OnCappedLevelOffSet();
        y -= yOffset;
    }
    if (PlayerController* pc = PlayerController::instance())
        pc->OnCappedLevel(myLevelIndex, floorFrom, next->transform()->position().y);
    return y;
}

void DirtArea::OnDirtLevelFinish() {
    StartCoroutine(FinishAfterFrame());
}

Routine DirtArea::FinishAfterFrame() {
    // The block that broke last finishes its own contact handling before the stack moves.
    co_await WaitSeconds(Time::deltaTime());
    SetNewActiveDirtLevel();
    if (SaveManager* save = SaveManager::instance()) save->SaveDirtAreaLevel(myLevelIndex, upperCurrentLevel);
}

void DirtArea::SetDirtLevel(int level) {
    // A pit restored at depth 0 stays as it was just built, its bones under the grass with it:
    // emptied, a player who restarts before the first layer is dug would dig the next layers for
    // nothing.
    if (level <= 0) return;
    for (DirtLevel* layer : dirtLevels)
        if (layer) layer->ClearDirtCollectibles();

    OnNotLevelOne();
    if (ladderItems && !ladderItems->activeSelf()) {
        ladderItems->SetActive(true);
        if (sideColliders) sideColliders->SetActive(true);
    }
    const int a = std::min(level, levelCap);
    lowerCurrentLevel = upperCurrentLevel = a;
    UpdateDepthText();

    DirtLevel* found = nullptr;
    for (DirtLevel* layer : dirtLevels)
        if (layer && !layer->active) {
            found = layer;
            break;
        }
    DirtLevel* previous = currentActiveDirtLevel;
    if (found) {
        if (previous) {
            SetLocalHeight(previous->transform(), -yOffset * static_cast<float>(a + 1));
            if (navMesh) SetLocalHeight(navMesh->transform(), -yOffset * static_cast<float>(a + 1));
            previous->SetDisableLevel();
            previous->Initialize(size, DirtLevelType::FOSSIL);
        }
        SetLocalHeight(found->transform(), -yOffset * static_cast<float>(a));
        found->Initialize(size, DirtLevelType::EMPTY);
        currentActiveDirtLevel = found;
        found->SetActiveLevel();
    }
    // Layers beyond those two go on underneath, so that none is left behind in the shaft as a
    // floor that can never be mined; the stack counter then points below the last of them.
    int bottom = a + 1;
    for (DirtLevel* layer : dirtLevels) {
        if (!layer || layer == found || layer == previous) continue;
        SetLocalHeight(layer->transform(), -yOffset * static_cast<float>(++bottom));
        layer->SetDisableLevel();
        layer->Initialize(size, DirtLevelType::FOSSIL);
    }
    lowerCurrentLevel = bottom;

    if (frontWall)
        frontWall->transform()->SetLocalPosition(frontWall->transform()->localPosition() -
                                                 Vec3(0.0f, yOffset * static_cast<float>(a), 0.0f));
    if (!isLiftOn && upperCurrentLevel >= LIFT_DEPTH) TurnOnLift();
    if (!isPortalOn && upperCurrentLevel >= PORTAL_DEPTH) TurnOnPortal();
    SetWallMat();
    PlaceDepthFollowers();
    RebuildNavigation();
}

void DirtArea::UpdateDepthText() {
    if (UIManager* ui = UIManager::instance()) ui->RefreshHoleProgress();
    if (!depthText) return;
    try {
        if (upperCurrentLevel >= PORTAL_DEPTH)
            depthText->text = fmt::format(fmt::runtime(depthStringFormat), MAX_DEPTH_TEXT);
        else
            depthText->text = fmt::format(fmt::runtime(depthStringFormat), upperCurrentLevel);
    } catch (const fmt::format_error& e) {
        Log::Error("depth label format '{}' is not usable: {}", depthStringFormat, e.what());
    }
}

void DirtArea::OnNotLevelOne() {
    if (!fullFrame || !fullFrame->activeSelf()) return;
    if (fullBarrier) fullBarrier->SetActive(false);
    if (cutOffBarrier) cutOffBarrier->SetActive(true);
    fullFrame->SetActive(false);
    if (cutOffFrame) cutOffFrame->SetActive(true);
    if (topFrame) topFrame->gameObject()->SetActive(false);
}

void DirtArea::SetWallMat() {
    if (!frontWall) return;
    frontWall->material = upperCurrentLevel % 2 != 0 ? lightTopFrameMat : darkTopFrameMat;
}

void DirtArea::TurnOnLift() {
    isLiftOn = true;
    if (liftGO) liftGO->SetActive(true);
    if (frontRightCollider) frontRightCollider->SetActive(false);
}

void DirtArea::TurnOnPortal() {
    isPortalOn = true;
    if (dirtAreaPortal) dirtAreaPortal->gameObject()->SetActive(true);
}

void DirtArea::FlashDirtLevel() {
    Image* img = nextLevelFlashIMG;
    if (!img) return;
    Tweens::Kill(img);
    img->SetAlpha(1.0f);
    Tweens::To([img] { return img->alpha(); }, [img](float a) { img->SetAlpha(a); }, 0.0f, FLASH_SECONDS)
        .SetTarget(img)
        .SetLink(img->gameObject());
}

}  // namespace bf::game
