#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/checkpoints/CodexNewState.h"
#include "game/core/SaveData.h"

namespace bf {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace bf

namespace bf::game {

class CodexUI;

// The dinosaur codex: one card per dig site on two pages, the fossil page (each site's bone
// dinosaur) and the dinosaur page (each site's live dinosaur). A completed dinosaur marks the
// codex new: the alert badge lights, the codex button appears the first time (and the codex
// opens by itself a second later), and the next time the matching page shows, its card flashes
// in. Both page buttons turn the page.
class CodexCanvas : public Component {
  public:
    static constexpr float OPEN_DELAY = 1.0f;  // after the first mark reveals the button

    Button* codexButton = nullptr;  // hidden until the first mark, or a save that recorded it
    RectTransform* blackBG = nullptr;
    RectTransform* panel = nullptr;
    Button* closeButton = nullptr;
    Button* fossilPageButton = nullptr;
    Button* dinoPageButton = nullptr;
    Image* panelBG = nullptr;
    SpriteRef dinoPageSprite;
    SpriteRef fossilPageSprite;
    Text* pageTitle = nullptr;          // says which page is up (may be absent)
    std::vector<CodexUI*> codexUIList;  // card k for dig site k
    GameObject* alertBadge = nullptr;
    bool onFossil = true;
    CodexNewState currentCodexNewState = CodexNewState::NONE;
    bool currentHasNew = false;
    int currentAnimatingIndex = -1;

    static inline const char* FOSSIL_PAGE_TITLE = "FOSSILS";
    static inline const char* DINO_PAGE_TITLE = "DINOSAURS";

    // Gives each card its site's record and wires the buttons; once, at start-up.
    void Initialize();
    // The saved codex state: the button shows if it was ever revealed.
    void OnLoad(const PlayerSaveData& data);
    // A dinosaur was completed: its site's index and FOSSIL, or -1 and DINO.
    void SetNew(int animatingIndex, CodexNewState state);
    void ShowCodexCanvas(CodexNewState state = CodexNewState::NONE);
    void HideCodexCanvas();
    void ChangePage();
    void UpdateCodexUI(bool hasNew, int animatingIndex, CodexNewState state = CodexNewState::NONE);
    // Whether site `index`'s dinosaur of the current page is complete.
    bool CheckUnlockedDino(int index) const;
    bool IsActive() const;
    bool IsOpen() const;

  private:
    bool Matches(CodexNewState state) const;
    void ApplyNew();
    void ShowPageLook();
};

}  // namespace bf::game
