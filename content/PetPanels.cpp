/*
 * Builds the pet shop and the pet inventory, each on its own canvas, and hands their components to
 * the UIManager. Both fill their lists with cards from the same Card function, which sets the
 * common parts; the caller then adds what only its cards need, such as a lock or an equipped mark.
 * The shades and sheets are switched off at the end, while the canvases stay active, and with them
 * the button that opens the inventory. Sprites are looked up during building, so the icons are
 * registered first.
 */
#include <string>

#include "content/Icons.h"
#include "content/PanelParts.h"
#include "content/Pets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/pets/PetShopCanvas.h"
#include "game/pets/PetShopUI.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/UIManager.h"

namespace bf::content {

namespace {

using namespace panel;

const Color SLOT_BACK = Colors::FromBytes(236, 220, 190);
const Color CARD_EMPTY = Colors::FromBytes(222, 206, 178);
// Card backs by tier: meadow green, sky blue, royal purple.
const Color TIER_COLORS[3] = {Colors::FromBytes(150, 204, 110), Colors::FromBytes(96, 170, 236),
                              Colors::FromBytes(190, 110, 230)};

// A green pill with a label, and a gem icon with the price under it.
Button* RollButton(World& w, const char* name, Transform* parent, Vec2 pos, const char* label, Text*& cost) {
    Image* back = Pic(w, name, parent, Vec2(0.5f), pos, Vec2(560, 170), ICON_ROUNDED_BOX, GREEN, true);
    back->preserveAspect = false;
    Words(w, "Label", back->transform(), Vec2(0.5f), Vec2(0, 30), Vec2(520, 80), 60, Colors::WHITE, label);
    Pic(w, "Gem", back->transform(), Vec2(0.5f), Vec2(-50, -38), Vec2(56), ICON_GEM);
    cost = Words(w, "Cost", back->transform(), Vec2(0.5f), Vec2(30, -38), Vec2(140, 60), 48, Colors::WHITE,
                 "10");
    // Left alignment lets a longer price grow to the right, away from the gem.
    cost->alignment = TextAlignment::Left;
    return PressButton(back->gameObject());
}

// One card: a tier-tinted back, the picture, the name, the multiplier and the chance (or tier).
game::PetShopUI* Card(World& w, Transform* parent, Vec2 pos, Vec2 size, float scale) {
    Image* back = Pic(w, "PetCard", parent, Vec2(0.5f), pos, size, ICON_ROUNDED_BOX, CARD_EMPTY, true);
    back->preserveAspect = false;
    auto* card = back->gameObject()->AddComponent<game::PetShopUI>();
    card->tierIMG = back;
    for (int i = 0; i < 3; ++i) card->tierColors[i] = TIER_COLORS[i];
    card->emptyColor = CARD_EMPTY;
    Transform* t = back->transform();
    // Rows are measured down from the card's top edge, and scale shrinks offsets, pictures and
    // fonts but not the card itself, so size and scale must be chosen together. A card 216 high at
    // 0.62 has its top at 108 and its last row at 108 - 322 * 0.62 = -91.6, just above the bottom
    // edge at -108.
    const float top = size.y * 0.5f;
    Pic(w, "Frame", t, Vec2(0.5f), Vec2(0, top - 110 * scale), Vec2(180 * scale), ICON_ROUND,
        Color(1, 1, 1, 0.55f));
    card->petIMG = Pic(w, "Picture", t, Vec2(0.5f), Vec2(0, top - 110 * scale), Vec2(170 * scale), {});
    card->nameText = Words(w, "Name", t, Vec2(0.5f), Vec2(0, top - 222 * scale),
                           Vec2(size.x - 10, 40 * scale), 28 * scale, INK);
    card->multiplierText = Words(w, "Multiplier", t, Vec2(0.5f), Vec2(0, top - 272 * scale),
                                 Vec2(size.x - 10, 56 * scale), 50 * scale, Colors::WHITE);
    card->chanceText = Words(w, "Chance", t, Vec2(0.5f), Vec2(0, top - 322 * scale),
                             Vec2(size.x - 10, 44 * scale), 34 * scale, INK);
    // The press area over the whole card: hidden on shop cards, and on a slot not yet offered.
    Image* press = Pic(w, "Press", t, Vec2(0.5f), Vec2(0.0f), size, {}, Colors::CLEAR, true);
    // The area is invisible but still takes presses. It is added last, so it lies over the picture
    // and the words.
    press->preserveAspect = false;
    card->equipButton = PressButton(press->gameObject());
    return card;
}

void BuildShop(World& w, game::UIManager& ui) {
    Transform* canvas = PanelCanvas(w, "PetShopCanvas", 30, ui);
    auto* shop = canvas->gameObject()->AddComponent<game::PetShopCanvas>();
    shop->blackBG = Shade(w, canvas);

    RectTransform* panel = Sheet(w, "PetShopPanel", canvas, Vec2(0, -20), Vec2(1000, 1460));
    Transform* p = panel->transform();
    Pic(w, "StarL", p, Vec2(0.5f, 1), Vec2(-250, -90), Vec2(80), ICON_STAR);
    Pic(w, "StarR", p, Vec2(0.5f, 1), Vec2(250, -90), Vec2(80), ICON_STAR);
    Words(w, "Title", p, Vec2(0.5f, 1), Vec2(0, -90), Vec2(400, 100), 80, INK, "PET SHOP");
    Words(w, "Hint", p, Vec2(0.5f, 1), Vec2(0, -175), Vec2(900, 60), 36, INK,
          "Roll a pet! Equipped pets multiply your gold");
    const Vec2 cardSize(290, 380);
    // Three columns and two rows, filled row by row. Card 4 is in column 1 and row 1, so x = 0 and
    // y = 280 - 400 = -120. Steps of 305 and 400 leave gaps of 15 and 20 between the cards.
    for (int k = 0; k < 6; ++k) {
        const float x = (static_cast<float>(k % 3) - 1.0f) * 305.0f;
        const float y = 280.0f - static_cast<float>(k / 3) * 400.0f;
        shop->petShopUIList.push_back(Card(w, p, Vec2(x, y), cardSize, 1.0f));
    }
    shop->rollButton = RollButton(w, "RollButton", p, Vec2(0, -590), "ROLL", shop->rollCostText);
    shop->closeButton = CloseButton(w, p, Vec2(-75, -75));
    shop->panel = panel;

    // The outcome sheet is a sibling of the shop sheet, not its child, so either can show without
    // the other. Being added later, it lies on top.
    RectTransform* outcome = Sheet(w, "OutcomePanel", canvas, Vec2(0, 0), Vec2(900, 1180));
    Transform* o = outcome->transform();
    Words(w, "Title", o, Vec2(0.5f, 1), Vec2(0, -100), Vec2(800, 100), 76, INK, "NEW PET!");
    Pic(w, "Glow", o, Vec2(0.5f), Vec2(0, 190), Vec2(520), ICON_STAR, Color(1, 0.95f, 0.6f, 0.8f));
    shop->outcomePetIMG = Pic(w, "Picture", o, Vec2(0.5f), Vec2(0, 190), Vec2(380), {});
    shop->outcomeDescText = Words(w, "Description", o, Vec2(0.5f), Vec2(0, -200), Vec2(820, 240), 54, INK);
    shop->outcomeDescText->lineSpacing = 1.1f;
    shop->rollOutcomeButton =
        RollButton(w, "RollAgainButton", o, Vec2(0, -440), "ROLL AGAIN", shop->rollOutcomeCostText);
    shop->closeOutcomeButton = CloseButton(w, o, Vec2(-75, -75));
    shop->outcomePanel = outcome;

    // Shade and sheets are separate children of the canvas, so each has to be hidden by itself.
    for (RectTransform* r : {shop->blackBG, panel, outcome}) r->gameObject()->SetActive(false);
    ui.petShopCanvas = shop;
}

void BuildInventory(World& w, game::UIManager& ui) {
    Transform* canvas = PanelCanvas(w, "PetInventoryCanvas", 25, ui);
    auto* inv = canvas->gameObject()->AddComponent<game::PetInventoryCanvas>();

    // The show button sits on the right under the settings button, always on screen.
    Image* show = Pic(w, "PetsButton", canvas, Vec2(1, 1), Vec2(-92, -250), Vec2(112), ICON_ROUND,
                      Color(0.10f, 0.07f, 0.05f, 0.55f), true);
    Pic(w, "Paw", show->transform(), Vec2(0.5f), Vec2(0, 6), Vec2(76), ICON_PAW);
    Words(w, "Label", show->transform(), Vec2(0.5f), Vec2(0, -76), Vec2(160, 40), 30, Colors::WHITE, "PETS");
    inv->showPetInventoryButton = PressButton(show->gameObject());
    ui.notchedUI.push_back(show->gameObject()->GetComponent<RectTransform>());

    // The shade is added after the show button, so it covers that button while the inventory is
    // open.
    inv->blackBG = Shade(w, canvas);
    RectTransform* panel = Sheet(w, "PetInventoryPanel", canvas, Vec2(0, -30), Vec2(1010, 1620));
    Transform* p = panel->transform();
    Pic(w, "Paw", p, Vec2(0.5f, 1), Vec2(-240, -88), Vec2(74), ICON_PAW);
    Words(w, "Title", p, Vec2(0.5f, 1), Vec2(20, -88), Vec2(420, 100), 76, INK, "MY PETS");
    inv->totalMultiplierText =
        Words(w, "Multiplier", p, Vec2(0.5f, 1), Vec2(0, -170), Vec2(800, 60), 44, INK);
    Words(w, "EquippedLabel", p, Vec2(0.5f, 1), Vec2(0, -235), Vec2(800, 50), 34, INK,
          "FOLLOWING YOU (tap to take off)");
    const Vec2 slotSize(270, 330);
    for (int k = 0; k < game::PetInventoryCanvas::SLOT_COUNT; ++k) {
        // The slots stand at x = -300, 0 and 300, which centres a row of three. A fourth would
        // land at 600, past the sheet's half width of 505, so another slot count needs a new
        // layout. The extra 14 in size leaves a border of 7 round the card.
        Image* slotBack = Pic(w, "Slot", p, Vec2(0.5f, 1), Vec2((static_cast<float>(k) - 1) * 300.0f, -430),
                              slotSize + Vec2(14), ICON_ROUNDED_BOX, SLOT_BACK);
        slotBack->preserveAspect = false;
        game::PetShopUI* card = Card(w, slotBack->transform(), Vec2(0.0f), slotSize, 0.86f);
        // A locked slot: a padlock with its gold price over the card.
        Image* lock = Pic(w, "Locked", card->transform(), Vec2(0.5f), Vec2(0.0f), slotSize, ICON_ROUNDED_BOX,
                          Color(0.16f, 0.12f, 0.1f, 0.8f));
        // The lock starts as the card's last child, above the press area. Taking over the press
        // area's sibling index below moves it underneath, still over the picture and words, so an
        // offered slot can be pressed.
        lock->preserveAspect = false;
        Pic(w, "Padlock", lock->transform(), Vec2(0.5f), Vec2(0, 50), Vec2(130), ICON_LOCK);
        // The lock sits under the press area; the price shows with the offer, on the press area.
        lock->transform()->SetSiblingIndex(card->equipButton->transform()->GetSiblingIndex());
        Transform* offer = card->equipButton->transform();
        card->unlockCostText =
            Words(w, "Price", offer, Vec2(0.5f), Vec2(0, -70), Vec2(240, 60), 46, Colors::WHITE);
        // The tag puts the gold icon in the text, and {0} keeps the place for the price.
        card->unlockCostTextFormat = "<sprite name=" + ICON_GOLD + ">{0}";
        card->lockedIMG = lock;
        // Matches the card's position in equippedPetUIList, so keep the two in step when the order
        // changes.
        card->uiIndex = k;
        inv->equippedPetUIList.push_back(card);
    }
    Words(w, "OwnedLabel", p, Vec2(0.5f, 1), Vec2(0, -640), Vec2(800, 50), 34, INK,
          "YOUR PETS (tap to equip)");
    const Vec2 cardSize(220, 216);
    // A grid of four by four; the 1.5 centres the columns at -348, -116, 116 and 348. Card 6 is in
    // column 2 and row 1, so x = 116 and y = -765 - 226 = -991. The last row ends at -1443 - 108 =
    // -1551, within the sheet's 1620.
    for (int k = 0; k < 16; ++k) {
        const float x = (static_cast<float>(k % 4) - 1.5f) * 232.0f;
        const float y = -765.0f - static_cast<float>(k / 4) * 226.0f;
        game::PetShopUI* card = Card(w, p, Vec2(0.0f), cardSize, 0.62f);
        // Card anchors to its parent's middle, but these rows are counted from the sheet's top, so
        // the card is placed again with a top anchor.
        card->GetComponent<RectTransform>()->Place(Vec2(0.5f, 1), Vec2(x, y), cardSize);
        // The mark lies above the press area but takes no presses, so a tap on it still reaches
        // the card.
        card->equippedMark =
            Pic(w, "Equipped", card->transform(), Vec2(1, 1), Vec2(-30, -30), Vec2(60), ICON_CHECK);
        inv->petUIList.push_back(card);
    }
    inv->closeButton = CloseButton(w, p, Vec2(-75, -75));
    inv->panel = panel;
    // The show button is left out here: it has to stay visible to open the panel.
    for (RectTransform* r : {inv->blackBG, panel}) r->gameObject()->SetActive(false);
    ui.inventoryCanvas = inv;
}

}  // namespace

void BuildPetPanels(World& world, game::UIManager& ui) {
    // Both calls come before building: the paw and the other icons are fetched by name as the
    // pictures are made.
    EnsureIcons();
    EnsurePetIcons();
    BuildShop(world, ui);
    BuildInventory(world, ui);
}

}  // namespace bf::content
