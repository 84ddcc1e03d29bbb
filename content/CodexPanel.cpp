/*
 * Builds the dinosaur codex in code: a HUD button with a badge, and a panel with two page tabs
 * over a grid of site cards. The page and card backgrounds are painted procedurally and cached
 * together, so the cards share the same sprites. The builder creates the widgets and stores
 * pointers to them in a CodexCanvas and in one CodexUI per card; both sets of page artwork are
 * handed over, and neither is chosen here. The button, badge, shade, panel, close button and card
 * flashes start inactive, and the finished codex is handed to the UI manager last.
 */
#include <memory>
#include <string>

#include "content/CodexPanel.h"
#include "content/Icons.h"
#include "content/PanelParts.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/CodexCanvas.h"
#include "game/checkpoints/CodexUI.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/UIManager.h"

namespace bf::content {

namespace {

using namespace panel;
using P = IconPainter;

// Each pair is the two colours of a page's fill; the dark one also tints that page's tab, so tab
// and page match.
const Color SAND = Colors::FromBytes(236, 204, 150), SAND_DARK = Colors::FromBytes(200, 156, 96);
const Color LEAF = Colors::FromBytes(132, 196, 110), LEAF_DARK = Colors::FromBytes(62, 130, 70);
const Color BADGE = Colors::FromBytes(230, 60, 50);

// Runs one of the paint functions below on a square canvas and wraps the pixels in a sprite. The
// painter and SetPixels must get the same size, since the byte buffer is sized by the painter.
// Clamping keeps the opposite edge from bleeding in at the border.
SpriteRef Painted(const std::string& name, int size, void (*paint)(P&)) {
    P painter(size);
    paint(painter);
    auto texture = std::make_shared<Texture>(name);
    texture->wrapMode = WrapMode::Clamp;
    texture->SetPixels(size, size, painter.Bytes());
    return std::make_shared<Sprite>(name, texture);
}

// The fossil page: warm sand with faint bones scattered in it.
void FossilPage(P& p) {
    p.Fill(P::Box(Vec2(0), Vec2(1.0f), 0.06f), SAND, SAND_DARK);
    const Vec2 spots[] = {{-0.6f, 0.6f},  {0.5f, 0.7f},    {-0.2f, 0.1f},
                          {0.65f, -0.2f}, {-0.65f, -0.5f}, {0.2f, -0.7f}};
    for (int i = 0; i < 6; ++i) {
        const Vec2 c = spots[i];
        const float turn = 40.0f * static_cast<float>(i);
        // A shaft with one knob at each end, set diagonally: the right one is 0.03 up, the left
        // one 0.03 down.
        auto bone = P::Union(
            P::Capsule(c - Vec2(0.12f, 0), c + Vec2(0.12f, 0), 0.03f),
            P::Union(P::Circle(c + Vec2(0.14f, 0.03f), 0.04f), P::Circle(c - Vec2(0.14f, 0.03f), 0.04f)));
        // Turning about the bone's own centre changes its angle but keeps it on its spot.
        p.Fill(P::Rotate(bone, turn, c), Color(1, 0.97f, 0.88f, 0.45f));
    }
}

// The dinosaur page: a green jungle with big leaves at its corners.
void DinoPage(P& p) {
    p.Fill(P::Box(Vec2(0), Vec2(1.0f), 0.06f), LEAF, LEAF_DARK);
    const Vec2 corners[] = {{-0.9f, 0.9f}, {0.9f, 0.9f}, {-0.9f, -0.9f}, {0.9f, -0.9f}, {0.0f, 0.95f}};
    for (int i = 0; i < 5; ++i) {
        const Vec2 c = corners[i];
        for (int k = 0; k < 3; ++k) {
            // Three leaves fan out from each point, 35 degrees apart, and each point starts a
            // quarter turn further on: point 2 has leaves at 180, 215 and 250 degrees. The capsule
            // starts at c, the pivot, so only its tip swings.
            const float turn = 90.0f * static_cast<float>(i) + 35.0f * static_cast<float>(k);
            auto leaf = P::Rotate(P::Capsule(c, c + Vec2(0.35f, 0), 0.07f), turn, c);
            p.Fill(leaf, Color(0.2f, 0.5f, 0.25f, 0.55f));
        }
    }
}

// The cards' backs: a sand card for a fossil, a leafy one for a live dinosaur.
void FossilCard(P& p) {
    // The box stops at 0.96 to leave a margin at the edge, and the outline below repeats the same
    // box so that the border follows the fill.
    p.Fill(P::Box(Vec2(0), Vec2(0.96f), 0.14f), Colors::FromBytes(255, 236, 200),
           Colors::FromBytes(228, 190, 130));
    p.Outline(P::Box(Vec2(0), Vec2(0.96f), 0.14f), 0.04f, Colors::FromBytes(150, 96, 52));
}
void DinoCard(P& p) {
    p.Fill(P::Box(Vec2(0), Vec2(0.96f), 0.14f), Colors::FromBytes(214, 242, 196),
           Colors::FromBytes(150, 206, 126));
    p.Outline(P::Box(Vec2(0), Vec2(0.96f), 0.14f), 0.04f, Colors::FromBytes(62, 120, 60));
}

struct CodexSprites {
    SpriteRef fossilPage, dinoPage, fossilCard, dinoCard;
};
const CodexSprites& Sprites() {
    // Painted on the first call and kept for the rest of the run, so building more cards costs no
    // more textures.
    static const CodexSprites s{
        Painted("codex_fossil_page", 256, FossilPage), Painted("codex_dino_page", 256, DinoPage),
        Painted("codex_fossil_card", 128, FossilCard), Painted("codex_dino_card", 128, DinoCard)};
    return s;
}

// A tab over the pages; both turn the page.
Button* Tab(World& w, const char* name, Transform* parent, Vec2 pos, const char* label, Color color) {
    Image* back = Pic(w, name, parent, Vec2(0.5f, 1), pos, Vec2(380, 110), ICON_ROUNDED_BOX, color, true);
    // The tab is far wider than it is high, so its picture has to stretch to the rectangle.
    back->preserveAspect = false;
    Words(w, "Label", back->transform(), Vec2(0.5f), Vec2(0, 0), Vec2(360, 90), 48, Colors::WHITE, label);
    return PressButton(back->gameObject());
}

// One card: its back, the picture (or a big question mark until the dinosaur is complete),
// the name on a strip under it, the site it comes from, and the white flashes of a new one.
game::CodexUI* Card(World& w, Transform* parent, Vec2 pos, int site) {
    const Vec2 size(430, 540);
    // No sprite is set yet: the card's CodexUI gets both backs below.
    Image* back = Pic(w, "CodexCard", parent, Vec2(0.5f), pos, size, {}, Colors::WHITE);
    back->preserveAspect = false;
    auto* card = back->gameObject()->AddComponent<game::CodexUI>();
    card->bgIMG = back;
    card->fossilSpriteBG = Sprites().fossilCard;
    card->dinoSpriteBG = Sprites().dinoCard;
    Transform* t = back->transform();
    // Sites count from 0 in code and from 1 on screen, so site 0 reads SITE 1.
    Words(w, "Site", t, Vec2(0.5f, 1), Vec2(0, -40), Vec2(400, 44), 32, INK,
          "SITE " + std::to_string(site + 1));
    card->dinoIMG = Pic(w, "Picture", t, Vec2(0.5f), Vec2(0, 40), Vec2(360), {});
    card->unknownIMG = Pic(w, "Unknown", t, Vec2(0.5f), Vec2(0, 40), Vec2(240), ICON_ROUND,
                           Color(0.3f, 0.22f, 0.16f, 0.35f));
    // A child of the unknown picture, so hiding that hides the question mark too.
    Words(w, "Mark", card->unknownIMG->transform(), Vec2(0.5f), Vec2(0, 0), Vec2(240), 170, Colors::WHITE,
          "?");
    card->dinoFlashIMG =
        Pic(w, "PictureFlash", t, Vec2(0.5f), Vec2(0, 40), Vec2(400), ICON_ROUND, Colors::WHITE);
    card->dinoFlashIMG->gameObject()->SetActive(false);
    Image* strip = Pic(w, "NameStrip", t, Vec2(0.5f, 0), Vec2(0, 70), Vec2(400, 84), ICON_ROUNDED_BOX,
                       Color(0.1f, 0.07f, 0.05f, 0.55f));
    strip->preserveAspect = false;
    card->dinoName =
        Words(w, "Name", strip->transform(), Vec2(0.5f), Vec2(0, 0), Vec2(390, 80), 40, Colors::WHITE, "?");
    // Same anchor, offset and size as the name strip, so the flash covers it exactly.
    card->nameFlashIMG =
        Pic(w, "NameFlash", t, Vec2(0.5f, 0), Vec2(0, 70), Vec2(400, 84), ICON_ROUNDED_BOX, Colors::WHITE);
    card->nameFlashIMG->preserveAspect = false;
    card->nameFlashIMG->gameObject()->SetActive(false);
    return card;
}

}  // namespace

// Set ui.inGameCanvas before calling this, or the button falls back to the codex's own canvas.
// With sites at 0 the panel is built without cards.
void BuildCodexPanel(World& world, game::UIManager& ui, int sites) {
    World& w = world;
    EnsureIcons();
    Transform* canvas = PanelCanvas(w, "CodexCanvas", 28, ui);
    auto* codex = canvas->gameObject()->AddComponent<game::CodexCanvas>();

    // The button on the right under the pets' one, hidden until the first dinosaur is complete;
    // its red badge says something new is in it. It sits with the HUD, under every panel: on
    // the codex's own canvas it would lie over the pets' panel and take its close button's taps.
    Transform* hud = ui.inGameCanvas ? ui.inGameCanvas->transform() : canvas;
    Image* show = Pic(w, "CodexButton", hud, Vec2(1, 1), Vec2(-92, -420), Vec2(112), ICON_ROUND,
                      Color(0.10f, 0.07f, 0.05f, 0.55f), true);
    Pic(w, "Bone", show->transform(), Vec2(0.5f), Vec2(0, 6), Vec2(80), ICON_BONE);
    Words(w, "Label", show->transform(), Vec2(0.5f), Vec2(0, -76), Vec2(180, 40), 30, Colors::WHITE, "CODEX");
    codex->codexButton = PressButton(show->gameObject());
    GameObject* badge =
        Pic(w, "AlertBadge", show->transform(), Vec2(1, 1), Vec2(-8, -8), Vec2(46), ICON_ROUND, BADGE)
            ->gameObject();
    Words(w, "Bang", badge->transform(), Vec2(0.5f), Vec2(0, 0), Vec2(46), 34, Colors::WHITE, "!");
    badge->SetActive(false);
    codex->alertBadge = badge;
    // Hides the bone, label and badge along with it, as they are its children. The badge keeps its
    // own inactive flag, so showing the button does not show the badge.
    show->gameObject()->SetActive(false);
    ui.notchedUI.push_back(show->gameObject()->GetComponent<RectTransform>());

    codex->blackBG = Shade(w, canvas);
    RectTransform* panel = Sheet(w, "CodexPanel", canvas, Vec2(0, -30), Vec2(1010, 1560));
    Transform* p = panel->transform();
    codex->pageTitle = Words(w, "Title", p, Vec2(0.5f, 1), Vec2(0, -90), Vec2(600, 100), 76, INK,
                             game::CodexCanvas::FOSSIL_PAGE_TITLE);
    // The tabs are 380 wide with centres 400 apart, which leaves a gap of 20 between them.
    codex->fossilPageButton = Tab(w, "FossilTab", p, Vec2(-200, -205), "FOSSILS", SAND_DARK);
    codex->dinoPageButton = Tab(w, "DinoTab", p, Vec2(200, -205), "DINOSAURS", LEAF_DARK);
    codex->panelBG = Pic(w, "PageBG", p, Vec2(0.5f), Vec2(0, -110), Vec2(960, 1200), {});
    codex->panelBG->preserveAspect = false;
    codex->fossilPageSprite = Sprites().fossilPage;
    codex->dinoPageSprite = Sprites().dinoPage;
    for (int k = 0; k < sites; ++k) {
        // Two columns, filled left to right and then down: card 0 is at (-230, 285), card 1 at
        // (230, 285), card 2 at (-230, -285). With cards of 430 by 540 the gaps are 30 both ways.
        // Four cards fill the 1200 high page; a fifth would be centred at y -855, below its edge
        // at -600.
        const float x = (k % 2 == 0 ? -1.0f : 1.0f) * 230.0f;
        const float y = 285.0f - static_cast<float>(k / 2) * 570.0f;
        // Cards are added in site order, so an index into codexUIList is the site's number.
        codex->codexUIList.push_back(Card(w, codex->panelBG->transform(), Vec2(x, y), k));
    }
    codex->closeButton = CloseButton(w, p, Vec2(-40, -40));
    codex->panel = panel;
    for (RectTransform* r : {codex->blackBG, panel}) r->gameObject()->SetActive(false);
    // Switched off by its own flag as well, so activating the panel alone does not bring it up.
    codex->closeButton->gameObject()->SetActive(false);
    ui.codexCanvas = codex;
}

}  // namespace bf::content
