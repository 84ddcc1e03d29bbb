/*
 * Builds one layer of diggable blocks, refills it on later calls and counts its breaks. The
 * Initialize without arguments has to run first, because it finds the pit and measures the block
 * size that spaces the grid. The sized Initialize then creates the blocks on its first call,
 * reuses them afterwards and leaves the layer inactive until SetActiveLevel. Breaks arrive through
 * OnDirtBreak, and the one that completes the count passes control to the pit's OnDirtLevelFinish.
 */
#include "game/dig/DirtLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Const.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/Level.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {
constexpr const char* GOLD_LAYER_TEXT = "GOLD LAYER BELOW!";
constexpr const char* GEM_LAYER_TEXT = "GEM LAYER BELOW!";
constexpr float LAYER_TEXT_DURATION = 1;
constexpr float LAYER_TEXT_FONT_SIZE = 10;
constexpr float LAYER_TEXT_FADE_DELAY = 1;

// A rich layer announces itself once per build, over the character's head.
void AnnounceLayer(const char* text) {
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    PlayerController* pc = PlayerController::instance();
    ui->ShowFloatingText(text, pc ? pc->transform()->position() : Vec3(0.0f), LAYER_TEXT_DURATION,
                         LAYER_TEXT_FONT_SIZE, LAYER_TEXT_FADE_DELAY);
}
}  // namespace

void DirtLevel::Initialize() {
    dirtAreaRef = GetComponentInParent<DirtArea>();
    if (!dirtPrefab || !*dirtPrefab) {
        Log::Error("dirt layer '{}' has no block template", gameObject()->name);
        return;
    }
    // Templates are functions: build one block out of sight, read its box, and let it go.
    World& world = *gameObject()->world();
    GameObject* holder = world.CreateObject("DirtMeasure");
    // Switched off before the block is created under it, so the measuring block is never active in
    // the scene.
    holder->SetActive(false);
    GameObject* block = world.Instantiate(*dirtPrefab, holder->transform());
    BoxCollider* box = block ? block->GetComponent<BoxCollider>() : nullptr;
    // The collider size is multiplied by the scale per axis: a box 2 wide at local scale 0.5 gives
    // a spacing of 1. Without a collider prefabSize keeps its earlier value, zero at first.
    if (box)
        prefabSize = box->size() * block->transform()->localScale();
    else
        Log::Error("dirt block template of '{}' has no box collider", gameObject()->name);
    world.Destroy(holder);
}

// The break count and active flag are reset before anything else, so a recycled layer starts its
// count from zero.
void DirtLevel::Initialize(glm::ivec2 size, DirtLevelType type) {
    dirtBroken = 0;
    active = false;
    const int siteIndex = dirtAreaRef ? dirtAreaRef->myLevelIndex : 0;
    // Each side is clamped on its own, so a negative size gives zero blocks and two negative sides
    // can't multiply into a positive count.
    const size_t count = static_cast<size_t>(std::max(0, size.x) * std::max(0, size.y));
    // An empty list marks the first build. Later calls keep the blocks they find, so a different
    // size changes the layout but not the number of blocks.
    if (spawnedDirt.empty()) {
        if (!dirtPrefab || !*dirtPrefab) return;
        LevelTextureData textures;
        if (dirtAreaRef && dirtAreaRef->myLevelRef)
            textures = dirtAreaRef->myLevelRef->myLevelData.levelTextureData;
        World& world = *gameObject()->world();
        spawnedDirt.reserve(count);
        for (size_t n = 0; n < count; ++n) {
            GameObject* go = world.Instantiate(*dirtPrefab, transform());
            Dirt* block = go ? go->GetComponent<Dirt>() : nullptr;
            if (!block) {
                Log::Error("dirt block template of '{}' builds no Dirt", gameObject()->name);
                if (go) world.Destroy(go);
                return;
            }
            block->Initialize(textures);
            block->myLevelIndex = siteIndex;
            spawnedDirt.push_back(block);
        }
    } else {
        for (Dirt* block : spawnedDirt) {
            block->SetActive(true);
            block->myLevelIndex = siteIndex;
            // A rebuilt layer waits with its blocks' state off; SetActiveLevel turns it on.
            block->SetColSate(false);
        }
    }

    const Vec3 b = prefabSize;
    // Half the grid's extent, subtracted from each position below. With 8 columns of width 1
    // totalX is 4, so the block origins run from -4 to 3.
    totalX = b.x * static_cast<float>(size.x) * 0.5f;
    totalZ = b.z * static_cast<float>(size.y) * 0.5f;
    for (int i = 0; i < size.y; ++i)
        for (int j = 0; j < size.x; ++j) {
            // Row by row: with 8 columns, row 2 and column 3 give index 19.
            const size_t n = static_cast<size_t>(i * size.x + j);
            if (n >= spawnedDirt.size()) break;
            spawnedDirt[n]->transform()->SetLocalPosition(
                {b.x * static_cast<float>(j) - totalX, 0.0f, b.z * static_cast<float>(i) - totalZ});
        }

    // Contents go in last, once the blocks exist and stand at their grid positions.
    switch (type) {
        case DirtLevelType::FOSSIL:
            SpawnCollectible();
            break;
        case DirtLevelType::GEM:
            AnnounceLayer(GEM_LAYER_TEXT);
            SpawnGemCollectible();
            break;
        case DirtLevelType::GOLD:
            AnnounceLayer(GOLD_LAYER_TEXT);
            SpawnGoldCollectible();
            break;
        case DirtLevelType::EMPTY:
            break;
    }
}

void DirtLevel::SetActiveLevel() {
    for (Dirt* block : spawnedDirt) block->SetColSate(true);
    active = true;
}

void DirtLevel::SetDisableLevel() {
    for (Dirt* block : spawnedDirt) block->SetColSate(false);
    active = false;
}

void DirtLevel::ClearDirtCollectibles() {
    for (Dirt* block : spawnedDirt) block->ClearCollectible();
}

void DirtLevel::OnCappedLevelOffSet() {
    for (Dirt* block : spawnedDirt) block->OffSetCollectible();
}

void DirtLevel::SpawnCollectible() {
    for (Dirt* block : spawnedDirt) block->SpawnCollectible();
}

void DirtLevel::SpawnGemCollectible() {
    for (Dirt* block : spawnedDirt) block->SpawnGem();
}

void DirtLevel::SpawnGoldCollectible() {
    for (Dirt* block : spawnedDirt) block->SpawnGold();
}

void DirtLevel::OnDirtBreak(Dirt* block) {
    if (!block) return;
    // A block that belongs to another layer doesn't add to this layer's count.
    if (block->dirtLevelRef == this) ++dirtBroken;
    // With 64 blocks, breaks 1 to 63 play the animation and the 64th falls through to the finish.
    if (dirtBroken < static_cast<int>(spawnedDirt.size())) {
        block->SetAnimation(Const::ANIMATE_DIRT_BREAK);
        return;
    }
    // The last block: no break animation, the whole layer is recycled a frame later.
    if (dirtAreaRef) dirtAreaRef->OnDirtLevelFinish();
}

}  // namespace bf::game
