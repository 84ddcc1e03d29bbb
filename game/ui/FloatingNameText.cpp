/*
 * Drives the tag over the character and the level-up show. Initialize must come before the first
 * LevelUp, because it gives the rising text its end action. LevelUp hides the tag's parts and
 * shows the rising text; when that ends the level-up panel opens, and its OK calls ResetName.
 * LateUpdate keeps the tag facing the camera and on the followed point. The widgets are optional
 * and tested before use.
 */
#include "game/ui/FloatingNameText.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/Player.h"
#include "game/services/AudioManager.h"
#include "game/ui/Billboard.h"
#include "game/ui/LevelUpCanvas.h"
#include "game/ui/LevelUpTextAnimation.h"
#include "game/ui/UIManager.h"

namespace bf::game {

namespace {
constexpr const char* CARRY_CAP_FORMAT = "{0}/{1}";

void Show(GameObject* go, bool state) {
    if (go) go->SetActive(state);
}
// Switches the whole object the component sits on, not just the component.
void Show(Component* c, bool state) {
    if (c) c->gameObject()->SetActive(state);
}
}  // namespace

void FloatingNameText::Initialize() {
    targetCamera = GameCameraOrNull();
    // The rising text's end opens the level-up panel, whose OK brings the tag back.
    if (levelUpText)
        levelUpText->Initialize([this] {
            UIManager* ui = UIManager::instance();
            // Without a panel there is no OK to wait for, so the tag comes back at once; otherwise
            // it would stay hidden after LevelUp.
            if (ui && ui->levelUpCanvas)
                ui->levelUpCanvas->ShowLevelUpCanvas([this] { ResetName(); });
            else
                ResetName();
        });
}

void FloatingNameText::ShowCarry(int carrying, int capacity) {
    if (carryCapText) carryCapText->text = fmt::format(CARRY_CAP_FORMAT, carrying, capacity);
}

void FloatingNameText::OnNewSave() {
    if (levelText) levelText->text = std::to_string(1);  // a new game starts at level 1
    Player* player = Player::instance();
    ShowCarry(0, player ? player->maxCarryCapacity : 0);
    if (expFillAmt) expFillAmt->fillAmount = 0;
}

void FloatingNameText::OnLoad(const PlayerSaveData& saveData) {
    if (levelText) levelText->text = std::to_string(saveData.playerLevel);
    Player* player = Player::instance();
    // The bag is empty after a load.
    ShowCarry(0, player ? player->maxCarryCapacity : 0);
    // expToLevel is the divisor, so at 0 the bar is left as it was. The casts keep the fraction:
    // 30 of 120 gives 0.25, where integer division would give 0.
    if (expFillAmt && player && player->expToLevel > 0)
        expFillAmt->fillAmount =
            static_cast<float>(player->collectedExp) / static_cast<float>(player->expToLevel);
}

void FloatingNameText::UpdateFloatingNameText(int level, int currentCarrying, int maxCarrying,
                                              float expFill) {
    if (levelText) levelText->text = std::to_string(level);
    // At capacity the notice replaces the count: 9 of 10 shows "9/10", 10 of 10 shows the notice.
    // The sound belongs to that branch, so it is requested on every update made with a full bag,
    // not only on the one that fills it.
    if (currentCarrying < maxCarrying) {
        Show(carryFullTextGO, false);
        Show(carryCapText, true);
        ShowCarry(currentCarrying, maxCarrying);
    } else {
        Show(carryFullTextGO, true);
        Show(carryCapText, false);
        if (AudioManager* audio = AudioManager::instance()) audio->PlayFullBagSFX();
    }
    if (expFillAmt) expFillAmt->fillAmount = expFill;
}

void FloatingNameText::LevelUp() {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayLevelUpSFX();
    // A level-up during the show starts the rising text over.
    if (levelUpText && levelUpText->gameObject()->activeSelf()) levelUpText->gameObject()->SetActive(false);
    Show(levelUpText, true);
    HideName();
}

void FloatingNameText::HideName() {
    Show(expFillGO, false);
    Show(carryCapText, false);
    Show(carryFullTextGO, false);
}

// Brings back the count, not the notice; the next UpdateFloatingNameText chooses between them
// again.
void FloatingNameText::ResetName() {
    Show(expFillGO, true);
    Show(carryCapText, true);
    Show(carryFullTextGO, false);
}

void FloatingNameText::LateUpdate() {
    // The game's camera, or in a scene without a game manager the main one.
    const Camera* camera = targetCamera ? targetCamera : Camera::main();
    FaceAwayFromCamera(transform(), camera);
    // Without a target the tag keeps its place and only turns.
    if (GameObject* followed = target.get()) {
        Vec3 at = followed->transform()->position();
        if (camera) at += camera->transform()->up() * screenLift;
        transform()->SetPosition(at);
    }
}

}  // namespace bf::game
