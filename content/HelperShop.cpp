/*
 * Builds the helper shop as a tree of UI objects under its own canvas and wires them into the game
 * components that run it. BuildHelperShop makes the shade, the sheet and one card per helper slot;
 * Entry builds a card with the pieces for all its states present at once, some of them sharing a
 * place. The name, price, carry and speed texts get no words here, since those come later through
 * the pointers stored in the entry. The finished shop is hidden and handed to the UI manager.
 */
#include "content/HelperShop.h"

#include <string>

#include "content/Icons.h"
#include "content/PanelParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Const.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/HelperUI.h"
#include "game/helpers/ScienceLabButton.h"
#include "game/ui/UIManager.h"

namespace bf::content {

namespace {

using namespace panel;

// Over the HUD (10), under the pet shop (30) and the pet inventory (25) never meet it.
constexpr int SHOP_ORDER = 28;
// Card width leaves 30 units free on either side of the 1000-wide sheet.
const Vec2 ENTRY_SIZE{940.0f, 330.0f};
constexpr float FIRST_ENTRY_Y = 405.0f;
// Has to stay above the card height of 330 or neighbours overlap; 345 leaves a gap of 15. Slot 0
// sits at y 405, slot 1 at 60, slot 2 at -285 and slot 3 at -630.
constexpr float ENTRY_SPACING = 345.0f;
const Color CARD_EMPTY = Colors::FromBytes(222, 206, 178);
const Color CREW_GREEN = Colors::FromBytes(70, 160, 80);
const Color HIRED_BACK = Colors::FromBytes(214, 236, 190);
const Color ADVERT_PURPLE = Colors::FromBytes(150, 96, 220);
const Color ROUTE_BACK = Colors::FromBytes(120, 84, 52);

// The rounded box is stretched to the size asked for: with its aspect preserved, a 300 by 90
// button would not fill its rectangle.
Image* Pill(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
    Image* back = Pic(w, name, parent, Vec2(0.5f), pos, size, ICON_ROUNDED_BOX, color, true);
    back->preserveAspect = false;
    return back;
}

// Takes and returns the same text, so that it can wrap a Words call inside an assignment.
Text* Left(Text* t) {
    t->alignment = TextAlignment::Left;
    return t;
}

// The slot counts from 0 and sets both the card's place and the number on its badge. The returned
// component belongs to the card's object.
game::HelperUI* Entry(World& w, Transform* parent, int slot) {
    const Vec2 at(0.0f, FIRST_ENTRY_Y - ENTRY_SPACING * static_cast<float>(slot));
    Image* back = Pill(w, "HelperEntry", parent, at, ENTRY_SIZE, CARD_EMPTY);
    // The card is a background, so it stays out of the press test; the buttons on it take the
    // presses.
    back->raycastTarget = false;
    auto* entry = back->gameObject()->AddComponent<game::HelperUI>();
    entry->bgIMG = back;
    // Both states use the same shape, so hired and not hired differ by the two colours below.
    entry->lockedSprite = entry->unlockedSprite = SpriteRegistry::Find(ICON_ROUNDED_BOX);
    entry->lockedColor = CARD_EMPTY;
    entry->unlockedColor = HIRED_BACK;
    Transform* t = back->transform();

    // The helper's badge: a hard-hat green disc with the slot's number.
    Pic(w, "Badge", t, Vec2(0.5f), Vec2(-360, 10), Vec2(170), ICON_ROUND, CREW_GREEN);
    Words(w, "Slot", t, Vec2(0.5f), Vec2(-360, 10), Vec2(160, 100), 80, Colors::WHITE,
          std::to_string(slot + 1));

    // Before hiring: who the helper is.
    entry->helperNameText = Left(Words(w, "Name", t, Vec2(0.5f), Vec2(-40, 80), Vec2(420, 70), 58, INK));
    entry->helperFlavourText =
        Left(Words(w, "Description", t, Vec2(0.5f), Vec2(-40, -40), Vec2(420, 150), 32, INK));
    // The description may run over several lines within its 420 by 150 box.
    entry->helperFlavourText->wordWrap = true;

    // Once hired: what it carries, how fast it goes, and where it takes the bones.
    GameObject* hired = Box(w, "Hired", t, Vec2(0.5f), Vec2(0.0f), ENTRY_SIZE)->gameObject();
    // The carry and speed rows hang under this one object, so switching it shows or hides them
    // together.
    Transform* h = hired->transform();
    Pic(w, "BagIcon", h, Vec2(0.5f), Vec2(-220, 95), Vec2(64), ICON_BONE);
    Left(Words(w, "CarryLabel", h, Vec2(0.5f), Vec2(-90, 95), Vec2(180, 50), 34, INK, "CARRY"));
    entry->carryCapText = Left(Words(w, "Carry", h, Vec2(0.5f), Vec2(40, 95), Vec2(160, 60), 46, INK));
    Pic(w, "SpeedIcon", h, Vec2(0.5f), Vec2(-220, 20), Vec2(64), ICON_ARROW);
    Left(Words(w, "SpeedLabel", h, Vec2(0.5f), Vec2(-90, 20), Vec2(180, 50), 34, INK, "SPEED"));
    entry->speedText = Left(Words(w, "Speed", h, Vec2(0.5f), Vec2(40, 20), Vec2(160, 60), 46, INK));
    entry->unlockedObject = hired;

    // A child of the card and not of the hired group, so hiding that group leaves this button as
    // it is; it needs its own switching.
    Image* route = Pill(w, "RouteButton", t, Vec2(-80, -90), Vec2(300, 90), ROUTE_BACK);
    auto* lab = route->gameObject()->AddComponent<game::ScienceLabButton>();
    lab->scienceButton = PressButton(route->gameObject());
    // Starts with the gold picture, the same one as the off sprite below, so a fresh button
    // already looks switched off.
    lab->buttonImage =
        Pic(w, "RouteIcon", route->transform(), Vec2(0.5f), Vec2(-100, 0), Vec2(64), ICON_GOLD);
    lab->offSprite = SpriteRegistry::Find(ICON_GOLD);
    lab->onSprite = SpriteRegistry::Find(ICON_BONE);
    Words(w, "RouteLabel", route->transform(), Vec2(0.5f), Vec2(30, 0), Vec2(200, 60), 36, Colors::WHITE,
          "ROUTE");
    entry->scienceLabButton = lab;

    // Takes exactly the route button's place and size. The two are alternatives, and showing both
    // would draw one over the other.
    GameObject* locked = Box(w, "LabLocked", t, Vec2(0.5f), Vec2(-80, -90), Vec2(300, 90))->gameObject();
    Pic(w, "Padlock", locked->transform(), Vec2(0.5f), Vec2(-110, 0), Vec2(64), ICON_LOCK);
    Left(Words(w, "LabLockedLabel", locked->transform(), Vec2(0.5f), Vec2(30, 0), Vec2(220, 50), 30, INK,
               "LAB LOCKED"));
    entry->lockedScienceLabIcon = locked;

    // The price side: the header, the gold button and, on one entry, the advert button.
    entry->helperHeaderButtonText = Words(w, "Header", t, Vec2(0.5f), Vec2(300, 110), Vec2(300, 60), 50, INK);
    Image* buy = Pill(w, "GoldButton", t, Vec2(300, 0), Vec2(300, 120), GREEN);
    entry->helperButton = PressButton(buy->gameObject());
    entry->helperButtonText =
        Words(w, "Price", buy->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(280, 90), 52, Colors::WHITE);
    // Lies on the same spot as the gold button, so it starts hidden; whoever shows it has to hide
    // the gold one.
    Image* advert = Pill(w, "AdsButton", t, Vec2(300, 0), Vec2(300, 120), ADVERT_PURPLE);
    entry->adsButton = PressButton(advert->gameObject());
    Words(w, "Free", advert->transform(), Vec2(0.5f), Vec2(0, 28), Vec2(280, 44), 32, Colors::WHITE,
          "WATCH AD");
    // The upper line is fixed wording, while this lower one is kept in the entry to be filled in
    // later.
    entry->adsText =
        Words(w, "AdsLabel", advert->transform(), Vec2(0.5f), Vec2(0, -24), Vec2(280, 56), 44, Colors::WHITE);
    advert->gameObject()->SetActive(false);

    Image* finger = Pic(w, "TuteFinger", t, Vec2(0.5f), Vec2(300, -110), Vec2(90), ICON_ARROW);
    // Turns the arrow picture a quarter turn about z, to suit its place below the buy button.
    finger->transform()->SetLocalEulerAngles(Vec3(0, 0, 90));
    entry->tuteFinger = finger->gameObject();
    entry->tuteFinger->SetActive(false);
    return entry;
}

}  // namespace

void BuildHelperShop(World& world, game::UIManager& ui) {
    // Comes before the first sprite lookup by name further down.
    EnsureIcons();
    Transform* canvas = PanelCanvas(world, "HelperShopCanvas", SHOP_ORDER, ui);
    auto* shop = canvas->gameObject()->AddComponent<game::HelperCanvas>();
    shop->blackBG = Shade(world, canvas);
    RectTransform* sheet = Sheet(world, "HelperShopPanel", canvas, Vec2(0, -20), Vec2(1000, 1640));
    Transform* p = sheet->transform();
    Words(world, "Title", p, Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 100), 80, INK, "HELPERS");
    Words(world, "Hint", p, Vec2(0.5f, 1), Vec2(0, -170), Vec2(900, 60), 36, INK,
          "They dig, carry and sell while you play");
    // Entries are pushed in slot order, so an entry's index in helperList is its slot number.
    for (int slot = 0; slot < game::Const::MAX_AI_LEVEL; ++slot)
        shop->helperList.push_back(Entry(world, p, slot));
    shop->panel = sheet;
    shop->closeButton = CloseButton(world, p, Vec2(-40, -40));
    // Hides the shade and the sheet but not the canvas object, which carries the shop component
    // and so stays active while the shop is closed.
    for (RectTransform* r : {shop->blackBG, sheet}) r->gameObject()->SetActive(false);
    ui.helperCanvas = shop;
}

}  // namespace bf::content
