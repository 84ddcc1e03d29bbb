/*
 * Builds the level-up panel and the settings panel in code and hands them to the UI manager. Each
 * builder makes a canvas, puts its component on the canvas object, adds a shade and a sheet, and
 * fills the sheet with pictures, words and buttons. Along the way it stores pointers to the parts
 * that change at run time in that component, then hides the panel and sets the manager's pointer.
 * The icons have to be ready before either builder runs, because widgets and sprite lookups refer
 * to them by name.
 */
#include "content/PlayerPanels.h"

#include "content/Icons.h"
#include "content/PanelParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelUpCanvas.h"
#include "game/ui/SettingsCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::content {

namespace {

using namespace panel;

const Color RIBBON = Colors::FromBytes(245, 150, 40);
const Color RIBBON_INK = Colors::FromBytes(92, 44, 10);
const Color ROW_BACK = Colors::FromBytes(236, 220, 190);
const Color OFF_RED = Colors::FromBytes(214, 70, 56);

// Above the HUD and the shops, below the loading screen.
constexpr int LEVEL_UP_ORDER = 40;
// Higher than the level-up order, so settings lie on top if both panels are open.
constexpr int SETTINGS_ORDER = 45;

// A green pill with a word on it.
Button* PillButton(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, const char* word) {
    Image* back = Pic(w, name, parent, Vec2(0.5f), pos, size, ICON_ROUNDED_BOX, GREEN, true);
    // The box stretches to the asked size, such as 420 by 150 for OK, instead of keeping the
    // icon's own proportions.
    back->preserveAspect = false;
    Words(w, "Label", back->transform(), Vec2(0.5f), Vec2(0.0f), size, 72, Colors::WHITE, word);
    // The button sits on the background's own object, so the whole pill reacts and the word is
    // just a child of it.
    return PressButton(back->gameObject());
}

// Fills the LevelUpCanvas fields as the widgets are made. The component sits on the canvas object,
// which stays active, while the shade and the sheet below it are what gets shown and hidden.
void BuildLevelUp(World& w, game::UIManager& ui) {
    Transform* canvas = PanelCanvas(w, "LevelUpCanvas", LEVEL_UP_ORDER, ui);
    auto* levelUp = canvas->gameObject()->AddComponent<game::LevelUpCanvas>();
    levelUp->bg = Shade(w, canvas)->gameObject();

    RectTransform* sheet = Sheet(w, "LevelUpPanel", canvas, Vec2(0, 40), Vec2(900, 980));
    Transform* p = sheet->transform();
    Pic(w, "StarL", p, Vec2(0.5f, 1), Vec2(-330, -70), Vec2(90), ICON_STAR);
    Pic(w, "StarR", p, Vec2(0.5f, 1), Vec2(330, -70), Vec2(90), ICON_STAR);
    Image* ribbon =
        Pic(w, "Ribbon", p, Vec2(0.5f, 1), Vec2(0, -230), Vec2(780, 250), ICON_ROUNDED_BOX, RIBBON);
    ribbon->preserveAspect = false;
    // The text is a starting value; the component keeps the pointer so that it can be rewritten.
    levelUp->levelText = Words(w, "Level", ribbon->transform(), Vec2(0.5f), Vec2(0, 6), Vec2(760, 240), 64,
                               RIBBON_INK, "LEVEL 2");
    levelUp->levelText->lineSpacing = 1.05f;

    Image* row =
        Pic(w, "CapacityRow", p, Vec2(0.5f), Vec2(0, -20), Vec2(780, 280), ICON_ROUNDED_BOX, ROW_BACK);
    row->preserveAspect = false;
    Pic(w, "Bone", row->transform(), Vec2(0, 0.5f), Vec2(95, 40), Vec2(110), ICON_BONE);
    levelUp->carryCapText =
        Words(w, "Capacity", row->transform(), Vec2(0.5f), Vec2(40, 0), Vec2(640, 260), 56, INK, "30 33");
    levelUp->carryCapText->lineSpacing = 1.1f;

    levelUp->okButton = PillButton(w, "OkButton", p, Vec2(0, -350), Vec2(420, 150), "OK");
    levelUp->panel = sheet->gameObject();
    // Shade and sheet are siblings under the canvas, so hiding one does not hide the other and
    // both need switching.
    levelUp->bg->SetActive(false);
    levelUp->panel->SetActive(false);
    ui.levelUpCanvas = levelUp;
}

// One switch row: its name, the switch's picture (which the panel swaps) and its ON / OFF words.
Button* SwitchRow(World& w, Transform* panelT, float y, const char* name, const std::string& sprite,
                  GameObject*& onText, GameObject*& offText) {
    Image* row = Pic(w, name, panelT, Vec2(0.5f), Vec2(0, y), Vec2(740, 230), ICON_ROUNDED_BOX, ROW_BACK);
    row->preserveAspect = false;
    Transform* r = row->transform();
    Text* label = Words(w, "Name", r, Vec2(0, 0.5f), Vec2(200, 0), Vec2(340, 100), 54, INK, name);
    label->alignment = TextAlignment::Left;
    Image* picture =
        Pic(w, "Switch", r, Vec2(1, 0.5f), Vec2(-250, 0), Vec2(170), sprite, Colors::WHITE, true);
    Button* button = PressButton(picture->gameObject());
    // ON and OFF share one anchor, position and size, so exactly one of them should be active at a
    // time. Both go back through the reference parameters, straight into the caller's fields.
    onText = Words(w, "On", r, Vec2(1, 0.5f), Vec2(-85, 0), Vec2(150, 90), 58, GREEN, "ON")->gameObject();
    offText =
        Words(w, "Off", r, Vec2(1, 0.5f), Vec2(-85, 0), Vec2(150, 90), 58, OFF_RED, "OFF")->gameObject();
    // The row starts in the ON look, matching the ON sprite that both callers pass.
    offText->SetActive(false);
    return button;
}

// Works like BuildLevelUp, with two switch rows whose pictures and words the component can swap
// later.
void BuildSettings(World& w, game::UIManager& ui) {
    Transform* canvas = PanelCanvas(w, "SettingsCanvas", SETTINGS_ORDER, ui);
    auto* settings = canvas->gameObject()->AddComponent<game::SettingsCanvas>();
    settings->blackBG = Shade(w, canvas)->gameObject();

    RectTransform* sheet = Sheet(w, "SettingsPanel", canvas, Vec2(0, 40), Vec2(880, 960));
    Transform* p = sheet->transform();
    Pic(w, "Gear", p, Vec2(0.5f, 1), Vec2(-250, -110), Vec2(100), ICON_SETTINGS, INK);
    Words(w, "Title", p, Vec2(0.5f, 1), Vec2(40, -110), Vec2(460, 110), 80, INK, "SETTINGS");
    // Rows are 230 high and centred at 130 and -140, so they cover 15 to 245 and -255 to -25,
    // which leaves a gap of 40 between them.
    settings->soundButton =
        SwitchRow(w, p, 130, "SOUND", ICON_SOUND_ON, settings->soundOnText, settings->soundOffText);
    settings->vibrationButton = SwitchRow(w, p, -140, "VIBRATION", ICON_VIBRATION_ON,
                                          settings->vibrationOnText, settings->vibrationOffText);
    // Both looks of each switch are looked up once here, so the panel can swap pictures without
    // searching by name.
    settings->soundOnSprite = SpriteRegistry::Find(ICON_SOUND_ON);
    settings->soundOffSprite = SpriteRegistry::Find(ICON_SOUND_OFF);
    settings->vibrationOnSprite = SpriteRegistry::Find(ICON_VIBRATION_ON);
    settings->vibrationOffSprite = SpriteRegistry::Find(ICON_VIBRATION_OFF);
    settings->versionText = Words(w, "Version", p, Vec2(0.5f, 0), Vec2(0, 90), Vec2(600, 60), 40, INK, "v");
    settings->closeButton = CloseButton(w, p, Vec2(-75, -75));
    settings->panel = sheet->gameObject();
    settings->blackBG->SetActive(false);
    settings->panel->SetActive(false);
    // The close button is a child of the sheet but is switched off by itself as well. Activating
    // the panel alone therefore leaves it hidden; it has to be activated too.
    settings->closeButton->gameObject()->SetActive(false);
    ui.settingsCanvas = settings;
}

}  // namespace

// EnsureIcons comes first because both builders use the icon sprites.
void BuildPlayerPanels(World& world, game::UIManager& ui) {
    EnsureIcons();
    BuildLevelUp(world, ui);
    BuildSettings(world, ui);
}

}  // namespace bf::content
