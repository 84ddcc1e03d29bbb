/*
 * Builds the in-game HUD, the loading and splash screens, the player's name tag and the templates
 * for floating texts, coins and helper tags. Small helpers place a rectangle and add an image,
 * label or bar to it; the larger builders combine these and store the parts that change during
 * play in the game components or the UI manager. Screen canvases share one reference size, while
 * the world-space ones are laid out in canvas units and shrunk by a scale. Icons are prepared at
 * the start of the public builders, and BuildHud must run before anything uses the UI manager's
 * HUD, loading or template fields.
 */
#include "content/Hud.h"

#include <vector>

#include "content/Icons.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/helpers/AIFloatingNameText.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/FloatingNameText.h"
#include "game/ui/FloatingUI.h"
#include "game/ui/InGameCanvas.h"
#include "game/ui/LevelUpTextAnimation.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/UIManager.h"

namespace bf::content {

namespace {

// Positions and sizes on the screen canvases are in units of this portrait size, not in device
// pixels.
const Vec2 REFERENCE{1080.0f, 1920.0f};
// Between the tall and wide screen shapes the HUD follows width and height alike.
constexpr float DEFAULT_MATCH = 0.5f;

// Translucent, so the scene stays visible behind the counters, the hole panel and the settings
// button.
const Color PANEL = Color(0.10f, 0.07f, 0.05f, 0.55f);
const Color BAR_BACK = Color(0.12f, 0.09f, 0.06f, 0.8f);
const Color BAR_FILL = Colors::FromBytes(255, 190, 40);
const Color EXP_FILL = Colors::FromBytes(90, 200, 255);
const Color LOADING_BACK = Colors::FromBytes(92, 62, 38);
const Color TEXT_SHADOWLESS = Colors::WHITE;

// World-space texts: canvas units to world units.
constexpr float FLOATING_TEXT_SCALE = 0.1f;  // a size-5 credit is half a unit tall
// A hundred canvas units make one world unit: the player's 400 by 200 tag canvas is 4 by 2 in the
// world.
constexpr float NAME_TAG_SCALE = 0.01f;
constexpr float NAME_TAG_HEIGHT = 260.0f;  // canvas units above the followed feet (helpers)
// The character's tag follows a point on top of its helmet and stands a little over it towards
// the top of the screen, clear of the figure and the bones on its back however steeply the
// camera looks down; it is drawn over the scene, so the pit's far wall, which it leans into in
// the back row, never hides it.
constexpr float PLAYER_TAG_ANCHOR_HEIGHT = 2.0f;  // world units above the feet
// Applied by the tag component as a lift on screen, separately from the anchor height, which is a
// real offset in the world.
constexpr float PLAYER_TAG_SCREEN_LIFT = 0.9f;    // world units towards the top of the screen

// The base of the picture and label helpers. The anchor is a fraction of the parent, with y 1 at
// the top, and the position is an offset from it, so things hung from the top edge have a negative
// y.
RectTransform* Rect(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                    Vec2 pivot = Vec2(0.5f)) {
    auto* r = RectTransform::Of(world.CreateObject(name, parent));
    r->Place(anchor, pos, size, pivot);
    return r;
}

// Without a sprite name the image keeps no sprite and shows as a plain coloured rectangle, which
// the panels and bars rely on.
Image* Picture(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
               const std::string& sprite = {}, Color color = Colors::WHITE, Vec2 pivot = Vec2(0.5f)) {
    auto* image = Rect(world, name, parent, anchor, pos, size, pivot)->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) image->sprite = SpriteRegistry::Find(sprite);
    image->color = color;
    // Pictures are decoration by default and let presses through; an image that should take
    // presses is added directly, as for the settings button and the title cover.
    image->raycastTarget = false;
    return image;
}

// Labels stay on one line, so a text longer than its box is not broken; the caller picks a width
// and font size that suit the longest text.
Text* Label(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
            float fontSize, TextAlignment alignment = TextAlignment::Center, Vec2 pivot = Vec2(0.5f)) {
    auto* text = Rect(world, name, parent, anchor, pos, size, pivot)->gameObject()->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->color = TEXT_SHADOWLESS;
    text->wordWrap = false;
    return text;
}

// A filled bar: its back and its fill, the fill growing from the left.
Image* Bar(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color fill) {
    // The name goes to the back; the moving part inside is always called "Fill".
    Image* back = Picture(world, name, parent, anchor, pos, size, {}, BAR_BACK);
    // Four units smaller than the back on every side, which leaves a dark rim: a 300 by 40 bar
    // gets a 292 by 32 fill.
    Image* bar =
        Picture(world, "Fill", back->transform(), Vec2(0.5f), Vec2(0.0f), size - Vec2(8.0f), {}, fill);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Starts empty, so nothing shows as filled before the first update from the game.
    bar->fillAmount = 0;
    // Returns the fill, not the whole bar. Hiding or moving the bar means going to the fill's
    // parent, as the name tag does for its experience bar.
    return bar;
}

// A counter: a dark pill with an icon and a number.
Text* Counter(World& world, const char* name, Transform* parent, Vec2 pos, const std::string& icon) {
    // Anchored and pivoted at the top left, so the position is the pill's own corner. The icon
    // covers x 10 to 94 and the number runs from 110 to 290 of the 300 units. The caller gets the
    // number's text and reaches the pill as its parent.
    Image* pill = Picture(world, name, parent, Vec2(0, 1), pos, Vec2(300, 96), {}, PANEL, Vec2(0, 1));
    Picture(world, "Icon", pill->transform(), Vec2(0, 0.5f), Vec2(52, 0), Vec2(84), icon);
    return Label(world, "Amount", pill->transform(), Vec2(0, 0.5f), Vec2(110, 0), Vec2(180, 80), 54,
                 TextAlignment::Left, Vec2(0, 0.5f));
}

// The size is in canvas units and the scale turns it into world units; children are laid out in
// canvas units too.
GameObject* WorldCanvas(World& world, const char* name, Transform* parent, Vec2 size, float scale) {
    GameObject* go = world.CreateObject(name, parent);
    go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    // Sets just the size; the place in the world is left to the component that moves the tag or
    // text.
    RectTransform::Of(go)->SetSizeDelta(size);
    go->transform()->SetLocalScale(Vec3(scale));
    return go;
}

// A screen-space canvas over everything, laid out for the reference phone.
Transform* OverlayCanvas(World& world, const char* name, int order, std::vector<CanvasScaler*>* scalers) {
    // Created without a parent, as a root object of the current scene.
    GameObject* canvasGo = world.CreateObject(name);
    canvasGo->AddComponent<Canvas>()->SetSortingOrder(order);
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = REFERENCE;
    scaler->matchWidthOrHeight = DEFAULT_MATCH;
    // The list is optional: the loading screen registers its scaler with the UI manager, and the
    // splash screen, which has no manager, passes null.
    if (scalers) scalers->push_back(scaler);
    return canvasGo->transform();
}

// The game's title card: an earthy cover with a bone-white disc and the name. It takes every
// press while it is up.
Image* TitleCover(World& world, const char* name, Transform* canvas) {
    // Stretched over the whole canvas, so the cover fits every screen shape and the picture and
    // title can be placed by fractions of the screen.
    auto* rect = RectTransform::Of(world.CreateObject(name, canvas));
    rect->Stretch();
    auto* cover = rect->gameObject()->AddComponent<Image>();
    // Keeps its default press handling, unlike images made by Picture, which switch it off.
    cover->color = LOADING_BACK;
    Picture(world, "Disc", rect->transform(), Vec2(0.5f, 0.6f), Vec2(0.0f), Vec2(260), ICON_ROUND,
            Colors::FromBytes(120, 84, 52));
    // Disc, bone and title share one anchor at 60 percent of the height, so they stay together on
    // tall and wide screens.
    Picture(world, "Bone", rect->transform(), Vec2(0.5f, 0.6f), Vec2(0.0f), Vec2(220), ICON_BONE);
    Label(world, "Title", rect->transform(), Vec2(0.5f, 0.6f), Vec2(0, -230), Vec2(900, 140), 110)->text =
        "bonefield";
    return cover;
}

// Order 100 puts this above the HUD at 10. The cover is built at the start and then kept hidden,
// so showing it later takes no building.
void BuildLoadingScreen(World& world, game::UIManager& ui) {
    Transform* canvas = OverlayCanvas(world, "LoadingCanvas", 100, &ui.normalCanvasScalers);
    ui.loadingPanel = TitleCover(world, "LoadingPanel", canvas);
    Transform* cover = ui.loadingPanel->transform();
    Label(world, "Loading", cover, Vec2(0.5f, 0.25f), Vec2(0, 70), Vec2(600, 70), 48)->text = "Loading...";
    // Shares the anchor of the "Loading..." label, which is raised by 70 units to stand clear of
    // the 44-high bar.
    ui.loadingFill2 = Bar(world, "LoadingBar", cover, Vec2(0.5f, 0.25f), Vec2(0.0f), Vec2(640, 44), BAR_FILL);
    ui.loadingPanel->gameObject()->SetActive(false);
}

// The builder runs once per instance, later than this call, so it asks for the current world at
// that time and holds no reference to the one that was current here.
TemplateRef FloatingTextTemplate() {
    return std::make_shared<const Template>([](Transform* parent) {
        World& world = *World::Current();
        GameObject* root = WorldCanvas(world, "FloatingText", parent, Vec2(400, 100), FLOATING_TEXT_SCALE);
        auto* floating = root->AddComponent<game::FloatingUI>();
        // Font size 5 at a scale of 0.1 gives letters about half a world unit high.
        floating->text = Label(world, "Text", root->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(400, 100), 5);
        floating->text->color = Colors::FromBytes(255, 230, 90);
        // Hides the text object but leaves the root active, so the floating component on the root
        // is not switched off with it.
        floating->text->gameObject()->SetActive(false);
        return root;
    });
}

// Has no canvas of its own, unlike the floating text and the helper tag, so its instances have to
// be placed under one to be drawn.
TemplateRef CoinIconTemplate() {
    return std::make_shared<const Template>([](Transform* parent) {
        GameObject* coin = World::Current()->CreateObject("CoinIcon", parent);
        RectTransform::Of(coin)->SetSizeDelta(Vec2(72));
        auto* image = coin->AddComponent<Image>();
        image->sprite = SpriteRegistry::Find(ICON_GOLD);
        // Coins drawn across the HUD must not catch presses meant for the buttons beneath.
        image->raycastTarget = false;
        return coin;
    });
}

TemplateRef HelperNameTagTemplate() {
    return std::make_shared<const Template>([](Transform* parent) {
        World& world = *World::Current();
        GameObject* root = WorldCanvas(world, "HelperNameTag", parent, Vec2(300, 80), NAME_TAG_SCALE);
        auto* tag = root->AddComponent<game::AIFloatingNameText>();
        // The label sits at 260 - 40 = 220 canvas units, or 2.2 world units above the tag's root.
        // With the root at the helper's feet, that is 0.4 above the top of its 1.8-high body.
        tag->aiNameText = Label(world, "Name", root->transform(), Vec2(0.5f), Vec2(0, NAME_TAG_HEIGHT - 40),
                                Vec2(300, 80), 40);
        return root;
    });
}

}  // namespace

// Appends scalers to the UI manager's list and replaces its HUD, loading and template fields, so a
// second call on the same manager would leave a duplicate HUD in the scene.
void BuildHud(World& world, game::UIManager& ui) {
    EnsureIcons();

    GameObject* canvasGo = world.CreateObject("InGameCanvas");
    // The low order keeps the HUD beneath the loading screen at 100 and the helper shop at 28.
    canvasGo->AddComponent<Canvas>()->SetSortingOrder(10);
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->referenceResolution = REFERENCE;
    scaler->matchWidthOrHeight = DEFAULT_MATCH;
    ui.normalCanvasScalers.push_back(scaler);
    Transform* root = canvasGo->transform();

    auto* hud = canvasGo->AddComponent<game::InGameCanvas>();
    hud->playerGold = Counter(world, "Gold", root, Vec2(36, -60), ICON_GOLD);
    // The gold pill is 96 high and starts at -60, so it ends at -156; starting here at -172 leaves
    // 16 units between the two.
    hud->playerGem = Counter(world, "Gem", root, Vec2(36, -172), ICON_GEM);
    hud->playerGold->text = "0";
    hud->playerGem->text = "0";

    // Hung from the middle of the top edge, level with the counters and the settings button. Its
    // title is placed from the panel's top and its bar from the bottom.
    Image* holePanel =
        Picture(world, "Hole", root, Vec2(0.5f, 1), Vec2(0, -60), Vec2(360, 150), {}, PANEL, Vec2(0.5f, 1));
    hud->holeText =
        Label(world, "HoleText", holePanel->transform(), Vec2(0.5f, 1), Vec2(0, -40), Vec2(340, 70), 56);
    // Placeholder wording, as for the progress and the counters, shown until the game writes the
    // real values.
    hud->holeText->text = "HOLE 1";
    hud->holeProgressFill = Bar(world, "HoleProgress", holePanel->transform(), Vec2(0.5f, 0), Vec2(0, 38),
                                Vec2(300, 40), BAR_FILL);
    // Same anchor, place and size as the bar, so the numbers lie centred over the fill.
    hud->holeProgressText = Label(world, "HoleProgressText", holePanel->transform(), Vec2(0.5f, 0),
                                  Vec2(0, 38), Vec2(300, 40), 32);
    hud->holeProgressText->text = "0/100";

    // Anchored and pivoted at the top right, so the offset of -36 is the margin from the screen's
    // edge to the button's own edge.
    RectTransform* settings =
        Rect(world, "SettingsButton", root, Vec2(1, 1), Vec2(-36, -60), Vec2(112), Vec2(1, 1));
    // The round back is added directly and keeps its press handling, which gives the button an
    // area to be pressed; the gear on it lets presses through.
    auto* settingsBack = settings->gameObject()->AddComponent<Image>();
    settingsBack->sprite = SpriteRegistry::Find(ICON_ROUND);
    settingsBack->color = PANEL;
    Picture(world, "Gear", settings->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(84), ICON_SETTINGS);
    hud->settingsButton = settings->gameObject()->AddComponent<Button>();
    settings->gameObject()->AddComponent<game::ButtonAnimation>();

    // Tall phones keep the top row clear of the notch.
    for (Transform* t : {hud->playerGold->transform()->parent(), hud->playerGem->transform()->parent(),
                         holePanel->transform(), settings->transform()})
        ui.notchedUI.push_back(t->gameObject()->GetComponent<RectTransform>());

    // Handed over once the counters, hole panel and settings button are all wired.
    ui.inGameCanvas = hud;

    // Below the top row, clear of the counters and buttons, while the game's folder refuses the save.
    auto* notice = Rect(world, "SaveNotice", root, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f))
                       ->gameObject()
                       ->AddComponent<game::SaveNotice>();
    // A sibling of the notice object, not its parent: hiding the panel leaves the SaveNotice
    // component's object active, so it can bring the panel back. The panel's top at -390 is well
    // below the gem pill, which ends at -172 - 96 = -268.
    Image* noticePanel = Picture(world, "SaveNoticePanel", root, Vec2(0.5f, 1), Vec2(0, -390), Vec2(720, 76),
                                 {}, Colors::FromBytes(150, 30, 20, 220), Vec2(0.5f, 1));
    Label(world, "SaveNoticeText", noticePanel->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(700, 66), 38)
        ->text = "Progress is not being saved";
    notice->panel = noticePanel->gameObject();
    notice->panel->SetActive(false);

    // A plain root object outside the HUD canvas, because floating texts live in the world and
    // must not be scaled with the screen.
    ui.floatingUIHolder = world.CreateObject("FloatingTexts")->transform();
    ui.floatingUITemplate = FloatingTextTemplate();
    ui.coinUITemplate = CoinIconTemplate();
    ui.aiNameTemplate = HelperNameTagTemplate();

    // Builds the loading screen as a separate canvas, so hiding the HUD does not hide it.
    BuildLoadingScreen(world, ui);
}

// Needs no UI manager and nothing from BuildHud. It returns no pointer, so its canvas has to be
// removed by name or along with its scene.
void BuildSplashScreen(World& world) {
    // Uses the splash's own icon call instead of EnsureIcons, and makes it before TitleCover looks
    // up the disc and the bone.
    RegisterSplashIcons();
    Transform* canvas = OverlayCanvas(world, "SplashCanvas", 100, nullptr);
    Image* cover = TitleCover(world, "SplashCover", canvas);
    Label(world, "Tagline", cover->transform(), Vec2(0.5f, 0.6f), Vec2(0, -330), Vec2(900, 70), 46)->text =
        "dig up dinosaur fossils";
}

// The target may be null: the anchor then has no parent and stays at its fixed point, 2 units
// above the world's origin.
game::FloatingNameText* BuildPlayerNameTag(World& world, GameObject* target) {
    EnsureIcons();
    // The tag is a root object and not a child of the target, so it does not inherit the target's
    // turning or scale; the tag component works from the anchor instead.
    GameObject* root = WorldCanvas(world, "PlayerNameTag", nullptr, Vec2(400, 200), NAME_TAG_SCALE);
    root->GetComponent<Canvas>()->drawOnTop = true;
    auto* tag = root->AddComponent<game::FloatingNameText>();
    // Being a child of the target, the anchor moves with it and goes when the target is destroyed.
    GameObject* anchor = world.CreateObject("NameTagAnchor", target ? target->transform() : nullptr);
    anchor->transform()->SetLocalPosition(Vec3(0, PLAYER_TAG_ANCHOR_HEIGHT, 0));
    tag->target = anchor;
    tag->screenLift = PLAYER_TAG_SCREEN_LIFT;
    Transform* t = root->transform();
    // Shared base line of the badge, the carry count and the bag text; the experience bar and
    // level-up text are offset from it, so one change shifts the whole tag.
    const float y = 0;

    Picture(world, "LevelBadge", t, Vec2(0.5f), Vec2(-120, y), Vec2(76), ICON_ROUND,
            Colors::FromBytes(60, 150, 230));
    tag->levelText = Label(world, "Level", t, Vec2(0.5f), Vec2(-120, y), Vec2(76), 44);
    tag->levelText->text = "1";
    tag->carryCapText = Label(world, "Carry", t, Vec2(0.5f), Vec2(30, y), Vec2(220, 70), 46);
    tag->carryCapText->text = "0/30";
    // Lies exactly over the carry count and starts hidden. The two take turns, so showing this one
    // calls for hiding the count.
    Text* full = Label(world, "BagFull", t, Vec2(0.5f), Vec2(30, y), Vec2(220, 70), 46);
    full->text = "<color=#ff5040>FULL!</color>";
    tag->carryFullTextGO = full->gameObject();
    tag->carryFullTextGO->SetActive(false);
    // Centred 56 below the base line and 22 high, so its top is at -45, just clear of the badge,
    // whose lower edge is at -38.
    tag->expFillAmt = Bar(world, "ExpBar", t, Vec2(0.5f), Vec2(0, y - 56), Vec2(300, 22), EXP_FILL);
    // The fill's parent is the bar's back, so switching this object hides the whole bar and not
    // just the coloured part.
    tag->expFillGO = tag->expFillAmt->transform()->parent()->gameObject();

    // The rising text starts from its own place under this anchor each time it shows.
    RectTransform* levelUpAnchor = Rect(world, "LevelUpAnchor", t, Vec2(0.5f), Vec2(0, y + 40), Vec2(0.0f));
    Text* levelUp =
        Label(world, "LevelUpText", levelUpAnchor->transform(), Vec2(0.5f), Vec2(0.0f), Vec2(500, 100), 64);
    levelUp->text = "<color=#ffd040>LEVEL UP!</color>";
    tag->levelUpText = levelUp->gameObject()->AddComponent<game::LevelUpTextAnimation>();
    // Hidden after its animation component is attached, so the text does not show until a level is
    // gained.
    levelUp->gameObject()->SetActive(false);
    return tag;
}

}  // namespace bf::content
