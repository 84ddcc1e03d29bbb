/*
 * Builds a dig site in its own world for tests to drive, without loading a scene. The constructor
 * creates the objects and wires them into the pit's fields, then lists the site with the level
 * manager; Initialize hands over to that manager's start-up. After that a test digs with
 * BreakLayer, which only delivers contacts, or DigLayer, which also runs frames. The raw pointers
 * refer to objects made in the rig's world, so they are for use only while the rig exists.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Level.h"
#include "game/dig/LevelManager.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/Portal.h"
#include "game/player/PlayerController.h"

namespace bf::test {

// A small dig site: one pit of `cols` x `rows` blocks in `layers` layers, with its ladder,
// lift, portal, frames, walls, label and flash, laid out the way the game's sites are (the pit
// counts in hundredths of a world unit, its layers stacked from its top down).
struct PitRig {
    static constexpr float BLOCK = 3.0f;  // world units
    static constexpr float PIT_UNITS = 100.0f;

    World w;
    game::LevelManager* levels = nullptr;
    game::PlayerController* controller = nullptr;
    game::Level* level = nullptr;
    game::DirtArea* pit = nullptr;
    GameObject* player = nullptr;  // a body tagged "Player"
    GameObject* helper = nullptr;  // a body tagged "AI"
    // Kept by the rig as well as given to the pit, so a test can compare it with the top frame's
    // material, which starts out as a different one, "Cover".
    MaterialRef light = std::make_shared<Material>("FrameLight");

    // Only wires the site up and starts nothing, so a test can still change fields before calling
    // Initialize. Without a controller, the `controller` pointer stays null.
    explicit PitRig(int cols = 4, int rows = 4, int layers = 2, bool withController = true) {
        levels = w.CreateObject("LevelManager")->AddComponent<game::LevelManager>();
        // One record for the one site that is listed at the end of the constructor.
        levels->levelDatas.resize(1);
        if (withController) controller = w.CreateObject("Controller")->AddComponent<game::PlayerController>();
        player = w.CreateObject("Player");
        player->tag = "Player";
        helper = w.CreateObject("Helper");
        helper->tag = "AI";

        auto* site = w.CreateObject("Site");
        level = site->AddComponent<game::Level>();
        auto* pitGo = w.CreateObject("Pit", site->transform());
        // Everything parented to the pit inherits this scale and is therefore measured in pit
        // units. The ladder and the lift hang on the site instead and stay clear of it.
        pitGo->transform()->SetLocalScale(Vec3(game::DirtArea::WORLD_PER_PIT_UNIT));
        pit = pitGo->AddComponent<game::DirtArea>();
        level->dirtArea = pit;
        pit->size = {cols, rows};
        pit->lowerCurrentLevel = -1;
        // One template shared by all layers; being const, no layer can change it for the others.
        auto block = std::make_shared<const Template>(BlockTemplate);
        // In pit units: 3 world units times 100 gives 300.
        const float layerHeight = BLOCK * PIT_UNITS;
        for (int i = 0; i < layers; ++i) {
            auto* layerGo = w.CreateObject("Layer", pitGo->transform());
            layerGo->transform()->SetLocalPosition({0.0f, -layerHeight, 0.0f});
            auto* layer = layerGo->AddComponent<game::DirtLevel>();
            layer->dirtPrefab = block;
            pit->dirtLevels.push_back(layer);
        }
        auto child = [&](const char* name) { return w.CreateObject(name, pitGo->transform()); };
        pit->fullFrame = child("FullFrame");
        pit->cutOffFrame = child("CutOffFrame");
        // Of each full and cut-off pair, the full one starts active and the cut-off one inactive.
        pit->cutOffFrame->SetActive(false);
        pit->fullBarrier = child("FullBarrier");
        pit->cutOffBarrier = child("CutOffBarrier");
        pit->cutOffBarrier->SetActive(false);
        pit->topFrame = child("TopFrame")->AddComponent<MeshRenderer>();
        pit->topFrame->material = std::make_shared<Material>("Cover");
        pit->frontWall = child("FrontWall")->AddComponent<MeshRenderer>();
        pit->lightTopFrameMat = light;
        pit->depthText = child("Depth")->AddComponent<Text>();
        pit->sideColliders = child("SideColliders");
        pit->sideColliders->SetActive(false);
        pit->ladderItems = child("LadderItems");
        pit->ladderItems->SetActive(false);
        pit->frontRightCollider = child("FrontRightCollider");
        pit->nextLevelFlashIMG = child("Flash")->AddComponent<Image>();
        // The image object stays active and is merely transparent at the start.
        pit->nextLevelFlashIMG->SetAlpha(0.0f);
        pit->navMesh = child("PitNav")->AddComponent<NavMeshSurface>();
        pit->navMesh->collectObjects = NavCollectObjects::Volume;

        auto* ladderGo = w.CreateObject("Ladder", site->transform());
        pit->ladder = ladderGo->AddComponent<game::Ladder>();
        pit->ladder->downTrigger = w.CreateObject("LadderBottom", ladderGo->transform())->AddComponent<game::LadderTrigger>();
        pit->ladder->upTrigger = w.CreateObject("LadderTop", ladderGo->transform())->AddComponent<game::LadderTrigger>();

        pit->liftGO = w.CreateObject("Lift", site->transform());
        pit->lift = pit->liftGO->AddComponent<game::Lift>();
        pit->lift->bottomLiftTrigger = w.CreateObject("LiftBottom", pit->liftGO->transform())->AddComponent<game::LiftTrigger>();
        // Switched off only once its component and bottom trigger are in place. The pit keeps both
        // the object and the component, so the lift can be reached while inactive.
        pit->liftGO->SetActive(false);

        auto* portalGo = w.CreateObject("Portal", pitGo->transform());
        pit->dirtAreaPortal = portalGo->AddComponent<game::Portal>();
        portalGo->SetActive(false);

        // Comes last, when the pit's references are filled in, so the manager never lists a
        // half-built site.
        levels->activeLevelArea.push_back(level);
    }

    // The block is 300 pit units wide, which under the pit's scale comes to 3 world units. It is
    // created under the given parent rather than through a world.
    static GameObject* BlockTemplate(Transform* parent) {
        auto* go = GameObject::Create("Block", parent);
        go->transform()->SetLocalScale(Vec3(BLOCK * PIT_UNITS));
        // The offset is in the block's own space, before scaling: half a unit at scale 300 is 150
        // pit units, so the collider's middle lies 1.5 world units below the block's origin.
        go->AddComponent<BoxCollider>()->SetCenter({0.0f, -0.5f, 0.0f});
        auto* dirt = go->AddComponent<game::Dirt>();
        dirt->dirtMeshes.push_back(go->AddComponent<MeshRenderer>());
        dirt->grassMat = std::make_shared<Material>("Grass");
        dirt->dirtMat = std::make_shared<Material>("Dirt");
        dirt->gemMat = std::make_shared<Material>("Gem");
        dirt->goldMat = std::make_shared<Material>("Gold");
        dirt->goldVFX = GameObject::Create("Sparkle", go->transform());
        dirt->goldVFX->SetActive(false);
        return go;
    }

    void Initialize() { levels->Initialize(); }

    // Read from the pit on each call, so the answer may differ before and after a DigLayer; keep
    // the pointer if the old layer is still to be checked.
    game::DirtLevel* active() const { return pit->currentActiveDirtLevel; }
    float layerHeight() const { return pit->yOffset; }

    // The body (the player's by default) touches every block of the active layer in grid order.
    void BreakLayer(GameObject* body = nullptr) {
        // Taken once, so all contacts go to the same layer even if the pit switches its active one
        // meanwhile. There has to be an active layer, since the pointer is used unchecked.
        game::DirtLevel* layer = active();
        for (game::Dirt* block : layer->spawnedDirt) block->OnBodyContact(body ? body : player);
    }
    // Breaks the active layer and lets the pit recycle it.
    void DigLayer(GameObject* body = nullptr) {
        BreakLayer(body);
        // Breaking the blocks advances no time by itself; these two frames are what the pit gets
        // to react in.
        w.Step(1.0f / 60);
        w.Step(1.0f / 60);
    }
};

}  // namespace bf::test
