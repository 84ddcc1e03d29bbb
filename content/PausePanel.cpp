/*
 * Builds the pause screen from the outside in, canvas, shade, sheet, then title and buttons, and
 * stores the parts in the game::PausePanel component it returns. That component sits on the canvas
 * while its panel field is the shade below, so switching the shade off hides the sheet and the
 * buttons but leaves the component active.
 */
#include "content/PausePanel.h"

#include "content/Icons.h"
#include "content/PanelParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PausePanel.h"

namespace bf::content {

namespace {

// Over every other panel.
constexpr int PAUSE_ORDER = 40;
const Vec2 SHEET_SIZE{640.0f, 760.0f};
const Vec2 BUTTON_SIZE{460.0f, 130.0f};
// The buttons' heights on the sheet, from its middle.
constexpr float RESUME_Y = 110.0f;
// The buttons stand 170 apart and are 130 high, which leaves gaps of 40. The lowest ends at -230 -
// 65 = -295, inside the sheet's lower edge at -380.
constexpr float SOUND_Y = -60.0f;
constexpr float QUIT_Y = -230.0f;

Button* WideButton(World& w, const char* name, Transform* parent, float y, Color color, const char* label,
                   Text** words = nullptr) {
    Image* face =
        panel::Pic(w, name, parent, Vec2(0.5f), Vec2(0, y), BUTTON_SIZE, ICON_ROUNDED_BOX, color, true);
    face->preserveAspect = false;
    Text* t = panel::Words(w, "Label", face->transform(), Vec2(0.5f), Vec2(0.0f), BUTTON_SIZE, 56,
                           Colors::WHITE, label);
    // Only the sound button passes a pointer here, to keep its label in soundText.
    if (words) *words = t;
    return panel::PressButton(face->gameObject());
}

}  // namespace

game::PausePanel* BuildPausePanel(World& world, game::UIManager& ui) {
    Transform* canvas = panel::PanelCanvas(world, "PauseCanvas", PAUSE_ORDER, ui);
    auto* pause = canvas->gameObject()->AddComponent<game::PausePanel>();
    RectTransform* shade = panel::Shade(world, canvas);
    pause->panel = shade->gameObject();
    RectTransform* sheet = panel::Sheet(world, "PauseSheet", shade->transform(), Vec2(0.0f), SHEET_SIZE);
    panel::Words(world, "Title", sheet->transform(), Vec2(0.5f), Vec2(0, 270), Vec2(560, 110), 80, panel::INK,
                 "PAUSED");
    pause->resumeButton = WideButton(world, "Resume", sheet->transform(), RESUME_Y, panel::GREEN, "RESUME");
    pause->soundButton =
        WideButton(world, "Sound", sheet->transform(), SOUND_Y, Colors::FromBytes(70, 150, 220),
                   game::PausePanel::SOUND_ON, &pause->soundText);
    pause->quitButton =
        WideButton(world, "Quit", sheet->transform(), QUIT_Y, Colors::FromBytes(210, 80, 60), "QUIT");
    return pause;
}

}  // namespace bf::content
