#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/SaveData.h"
#include "game/core/Singleton.h"

namespace bf {
class CanvasScaler;
class Image;
class RectTransform;
}  // namespace bf

namespace bf::game {

class AINavMesh;
class CodexCanvas;
class FloatingUI;
class HelperCanvas;
class InGameCanvas;
class LevelUpCanvas;
class PetInventoryCanvas;
class PetShopCanvas;
class SettingsCanvas;

// Owns the canvases, the HUD, the loading screen and the pools of floating texts and coin icons.
class UIManager : public Singleton<UIManager> {
  public:
    static constexpr float TALL_SCREEN_RATIO = 0.51f;
    static constexpr float WIDE_SCREEN_RATIO = 0.6f;
    static constexpr float NATIVE_SIZE_SHRINK = 0.95f;
    static constexpr float COIN_FLIGHT_SECONDS = 0.35f;
    static constexpr float LOADING_FADE_SECONDS = 0.1f;
    static constexpr float LOADING_FILL_SECONDS = 1.0f;

    InGameCanvas* inGameCanvas = nullptr;
    SettingsCanvas* settingsCanvas = nullptr;       // the settings panel
    LevelUpCanvas* levelUpCanvas = nullptr;         // the level-up panel
    PetShopCanvas* petShopCanvas = nullptr;         // the pet shop
    PetInventoryCanvas* inventoryCanvas = nullptr;  // the pet inventory
    HelperCanvas* helperCanvas = nullptr;           // the helper shop
    CodexCanvas* codexCanvas = nullptr;             // the dinosaur codex
    TemplateRef aiNameTemplate;                     // a helper's name tag (carries an AIFloatingNameText)
    TemplateRef floatingUITemplate;                 // one floating text (carries a FloatingUI)
    Transform* floatingUIHolder = nullptr;
    TemplateRef coinUITemplate;  // a gold-coin icon
    Image* loadingPanel = nullptr;
    Image* loadingFill2 = nullptr;
    std::vector<GameObject*> coinUIPool;
    std::vector<FloatingUI*> floatingUIPool;

    // Scene lists for the aspect-ratio layout.
    std::vector<CanvasScaler*> normalCanvasScalers;
    std::vector<CanvasScaler*> reverseCanvasScalers;
    std::vector<RectTransform*> notchedUI;
    std::vector<RectTransform*> botchedUI;
    std::vector<RectTransform*> nativeSizedUI;

    void Awake() override;
    // Lays the screen out for its shape, then sets up the HUD and the panels in their order.
    void Initialize();
    void OnLoad(const SaveData& data);
    void ToggleLoadingScren(bool state);
    // Creates a helper's name tag.
    void SpawnAIName(AINavMesh* ai);
    // Every gold change: the helper shop's buttons follow it.
    void OnGoldChange(int currentAmt);
    // A floating text in the world that rises and fades.
    void ShowFloatingText(const std::string& text, const Vec3& position, float duration = 0.5f,
                          float fontSize = 5, float fadeDelay = 0);
    // A coin icon that flies from where the camera sees `position` to the HUD gold counter.
    void ShowCoinUI(const Vec3& position);
    FloatingUI* SpawnNewFloatUI();
    GameObject* SpawnNewCoinUI();
    void AspectRatioHandling();
    // The HUD's site label and depth bar show the current site and pit again.
    void RefreshHoleProgress();

    float currentAspectRatio() const { return currentAspectRatio_; }
    Vec2 loggedScreenSize() const { return loggedScreenSize_; }

  private:
    Vec2 loggedScreenSize_{0.0f};
    float currentAspectRatio_ = 0;
    Vec2 notchedOffset_{0.0f, -100.0f};
    Vec2 botchedOffset_{0.0f, 18.0f};
    Tween loadingFade_;
    Tween loadingFill_;
};

}  // namespace bf::game
