/*
 * Sets up the game's canvases, fits them to the screen's shape and passes loaded data and gold
 * changes on to the panels concerned. It also runs the loading screen, creates helper name tags
 * and shows floating texts and flying coins. Texts and coins come from two pools that grow when no
 * entry is free; a text is free when its inUse flag is clear, a coin when its object is inactive.
 * Canvases and templates may be unset, in which case the step that needs them is skipped.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/checkpoints/CodexCanvas.h"
#include "game/helpers/AIFloatingNameText.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/AINavMesh.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/pets/PetShopCanvas.h"
#include "game/player/Player.h"
#include "game/ui/Billboard.h"
#include "game/ui/FloatingUI.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/LevelUpCanvas.h"
#include "game/ui/SettingsCanvas.h"

namespace bf::game {

void UIManager::Awake() {
    RegisterSingleton();
}

// The layout is fitted before the panels set themselves up.
void UIManager::Initialize() {
    AspectRatioHandling();
    // The panels in their order: the HUD, then the pet shop, the helper shop, the level-up panel,
    // the pet inventory, the settings and the codex, each as the game gains it.
    if (inGameCanvas) inGameCanvas->Initialize();
    if (petShopCanvas) petShopCanvas->Initialize();
    if (helperCanvas) helperCanvas->Initialize();
    if (levelUpCanvas) levelUpCanvas->Initialize();
    if (inventoryCanvas) inventoryCanvas->Initialize();
    if (settingsCanvas) settingsCanvas->Initialize();
    if (codexCanvas) codexCanvas->Initialize();
}

void UIManager::OnLoad(const SaveData& data) {
    if (settingsCanvas) settingsCanvas->OnLoad(data.settingsSaveData);
    if (codexCanvas) codexCanvas->OnLoad(data.playerData);
}

void UIManager::AspectRatioHandling() {
    int width = Screen::width;
    int height = Screen::height;
    Log::Info("{}:{}", width, height);
    // Width over height: 1080x2400 gives 0.45 and takes the tall branch, 1920x1080 gives about
    // 1.78 and takes the wide one, and 1080x1920 gives 0.5625, which lies between the limits and
    // changes nothing. A height of 0 gives 0, which counts as tall.
    currentAspectRatio_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
    Log::Info("Aspect Ratio: {}", currentAspectRatio_);
    loggedScreenSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));

    if (currentAspectRatio_ < TALL_SCREEN_RATIO) {
        // The two lists get opposite values, so one group of canvases scales by width while the
        // other scales by height.
        for (CanvasScaler* s : normalCanvasScalers) s->matchWidthOrHeight = 0;
        for (CanvasScaler* s : reverseCanvasScalers) s->matchWidthOrHeight = 1;
        for (RectTransform* r : notchedUI) r->SetAnchoredPosition(r->anchoredPosition() + notchedOffset_);
        for (RectTransform* r : botchedUI) r->SetAnchoredPosition(r->anchoredPosition() + botchedOffset_);
        for (RectTransform* r : nativeSizedUI) {
            Vec2 size = r->size() * NATIVE_SIZE_SHRINK;
            // Axis 0 is the width and axis 1 the height.
            r->SetSizeWithCurrentAnchors(0, size.x);
            r->SetSizeWithCurrentAnchors(1, size.y);
        }
    } else if (currentAspectRatio_ > WIDE_SCREEN_RATIO) {
        for (CanvasScaler* s : normalCanvasScalers) s->matchWidthOrHeight = 1;
        for (CanvasScaler* s : reverseCanvasScalers) s->matchWidthOrHeight = 0;
    }
}

void UIManager::ToggleLoadingScren(bool state) {
    if (!loadingPanel) return;
    // A fade-out still running would otherwise work against the new fade and hide a panel that has
    // just been shown again.
    loadingFade_.Kill();
    if (state) {
        loadingPanel->gameObject()->SetActive(true);
        loadingPanel->SetAlpha(1.0f);
        loadingFade_ = DOFade(loadingPanel, 1.0f, LOADING_FADE_SECONDS);
        // The bar fills from empty at a steady rate over one second; it follows the clock, not the
        // progress of any loading.
        if (loadingFill2) {
            loadingFill_.Kill();
            loadingFill2->fillAmount = 0;
            loadingFill_ = DOFillAmount(loadingFill2, 1.0f, LOADING_FILL_SECONDS).SetEase(Ease::Linear);
        }
    } else {
        // The callback holds the image itself, so it hides the one that was faded even if
        // loadingPanel is changed meanwhile.
        Image* panel = loadingPanel;
        loadingFade_ = DOFade(panel, 0.0f, LOADING_FADE_SECONDS).OnComplete([panel] {
            panel->gameObject()->SetActive(false);
        });
    }
}

// Copies the template and ties the tag to the helper's object and name; the tag is not pooled.
void UIManager::SpawnAIName(AINavMesh* ai) {
    if (!ai || !aiNameTemplate) return;
    GameObject* tag = gameObject()->world()->Instantiate(*aiNameTemplate);
    if (auto* name = tag ? tag->GetComponent<AIFloatingNameText>() : nullptr) {
        name->Initialize(ai->gameObject(), ai->GetMyName());
    } else {
        Log::Error("UIManager: the helper name tag template has no AIFloatingNameText");
    }
}

void UIManager::RefreshHoleProgress() {
    if (inGameCanvas) inGameCanvas->UpdateHoleProgress();
}

void UIManager::OnGoldChange(int currentAmt) {
    if (helperCanvas) helperCanvas->OnGoldChange(currentAmt);
}

// Adds the new text to the pool at once but leaves its wording and position to the caller. Returns
// null when the template is unset or lacks a FloatingUI.
FloatingUI* UIManager::SpawnNewFloatUI() {
    if (!floatingUITemplate) return nullptr;
    GameObject* go = gameObject()->world()->Instantiate(*floatingUITemplate, floatingUIHolder);
    auto* floating = go ? go->GetComponent<FloatingUI>() : nullptr;
    if (!floating) {
        Log::Error("UIManager: the floating text template has no FloatingUI");
        return nullptr;
    }
    floatingUIPool.push_back(floating);
    return floating;
}

// Takes the first free text in the pool. Three texts in use at once need three entries; a fourth
// call creates another only if none of them is free by then.
void UIManager::ShowFloatingText(const std::string& text, const Vec3& position, float duration,
                                 float fontSize, float fadeDelay) {
    for (FloatingUI* f : floatingUIPool) {
        if (f->inUse) continue;
        f->Initialize(text, duration, fontSize, fadeDelay);
        f->transform()->SetPosition(position);
        return;
    }
    if (FloatingUI* f = SpawnNewFloatUI()) {
        f->transform()->SetPosition(position);
        f->Initialize(text, duration, fontSize, fadeDelay);
    }
}

// The coin becomes a child of the HUD canvas, so without that canvas none is made.
GameObject* UIManager::SpawnNewCoinUI() {
    if (!coinUITemplate || !inGameCanvas) return nullptr;
    GameObject* coin = gameObject()->world()->Instantiate(*coinUITemplate, inGameCanvas->transform());
    if (coin) coinUIPool.push_back(coin);
    return coin;
}

void UIManager::ShowCoinUI(const Vec3& position) {
    Camera* camera = GameCameraOrNull();
    // Turns the world position into a screen point for the icon; without a camera the coin starts
    // at the screen's origin.
    Vec3 screen = camera ? camera->WorldToScreenPoint(position) : Vec3(0.0f);
    Vec3 start(screen.x, screen.y, 0.0f);

    GameObject* coin = nullptr;
    // An inactive coin has finished its flight and can be used again.
    for (GameObject* c : coinUIPool) {
        if (!c->activeSelf()) {
            coin = c;
            coin->transform()->SetPosition(start);
            coin->SetActive(true);
            break;
        }
    }
    if (!coin) {
        coin = SpawnNewCoinUI();
        if (!coin) return;
        coin->transform()->SetPosition(start);
    }
    Transform* goldText = inGameCanvas ? inGameCanvas->GetPlayerGoldText() : nullptr;
    // The target is read once, at the start of the flight. Without a gold label the coin stays
    // where it is for the same 0.35 seconds.
    Vec3 end = goldText ? goldText->position() : start;
    DOMove(coin->transform(), end, COIN_FLIGHT_SECONDS).OnComplete([coin] {
        // Hiding the coin is what returns it to the pool. The gold label is refreshed here, so the
        // number changes as the coin arrives.
        coin->SetActive(false);
        if (Player* player = Player::instance()) player->UpdatePlayerGoldUI();
    });
}

}  // namespace bf::game
