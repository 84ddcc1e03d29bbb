#include "content/CheckPoints.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "content/Icons.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/checkpoints/DNAShooter.h"
#include "game/checkpoints/MonumentBuiltCollider.h"
#include "game/checkpoints/SpeechBubbleTrigger.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"
#include "game/helpers/HelperShopCollider.h"
#include "game/pets/PetShopCollider.h"
#include "game/ui/Flash.h"
#include "game/ui/PopUpAnimation.h"

namespace bf::content {

const CheckPointTuning& CheckPointPrices() {
    static const CheckPointTuning tuning;
    return tuning;
}

const std::vector<std::string>& StationSpeech() {
    static const std::vector<std::string> lines{
        "Ooh, a fine femur!",          "Every bone tells a story.",
        "Keep them coming!",           "That one still has dirt on it.",
        "Careful, that's a rare one!", "Our dinosaur is taking shape!",
    };
    return lines;
}

const std::vector<std::string>& ScienceLabSpeech() {
    static const std::vector<std::string> lines{
        "Perfect for the DNA!",
        "Fragile! Handle with care.",
        "We're close to bringing it back!",
        "More bones, more dinosaur!",
    };
    return lines;
}

namespace {

// World-space canvases: about 180 canvas units to one world unit, so a pop-up is a few units
// across, as wide as the station it floats over.
constexpr float CANVAS_SCALE = 0.0055f;
// The pop-ups and bubbles float this high over a checkpoint.
constexpr float BUBBLE_HEIGHT = 4.6f;
const Color INK = Colors::FromBytes(70, 44, 24);
const Color PAPER = Colors::FromBytes(255, 250, 240);
const Color PANEL = Color(0.12f, 0.08f, 0.05f, 0.78f);
const Color GOLD_FILL = Color(1.0f, 0.76f, 0.16f, 0.9f);

// ---------------------------------------------------------------- looks

MaterialRef Look(const char* name, const TextureRef& texture, Color tint,
                 ShaderKind shader = ShaderKind::Lit) {
    auto m = std::make_shared<Material>(name, shader);
    m->mainTexture = texture;
    m->color = tint;
    return m;
}

struct Looks {
    MaterialRef wood, darkWood, metal, canvas, white, red, green, blue, yellow, fur, glass, fog, pad, frame;
    Looks() {
        const TextureRef woodTex = ProceduralTexture::Wood();
        const TextureRef metalTex = ProceduralTexture::Metal();
        wood = Look("StationWood", woodTex, Colors::WHITE);
        darkWood = Look("StationDarkWood", woodTex, Color(0.62f, 0.5f, 0.42f, 1));
        metal = Look("StationMetal", metalTex, Colors::WHITE);
        canvas = Look("TentCanvas", nullptr, Colors::FromBytes(238, 140, 52));
        white = Look("LabWhite", nullptr, Colors::FromBytes(236, 240, 244));
        red = Look("Red", nullptr, Colors::FromBytes(214, 72, 58));
        green = Look("Green", nullptr, Colors::FromBytes(86, 176, 96));
        blue = Look("Blue", nullptr, Colors::FromBytes(70, 130, 210));
        yellow = Look("Yellow", nullptr, Colors::FromBytes(250, 204, 60));
        fur = Look("Fur", nullptr, Colors::FromBytes(170, 112, 60));
        glass = Look("LabGlass", nullptr, Color(0.6f, 0.85f, 1.0f, 0.55f), ShaderKind::Transparent);
        fog = Look("LabFog", nullptr, Color(0.85f, 0.9f, 0.95f, 0.6f), ShaderKind::Transparent);
        pad = Look("PaymentPad", nullptr, Color(1.0f, 0.85f, 0.3f, 0.25f), ShaderKind::Transparent);
        frame = Look("StandHere", nullptr, Colors::FromBytes(255, 214, 70), ShaderKind::Unlit);
    }
};
const Looks& Mat() {
    static const Looks looks;
    return looks;
}

// ---------------------------------------------------------------- building blocks

GameObject* Empty(World& w, const char* name, Transform* parent, const Vec3& at = Vec3(0.0f)) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

MeshRenderer* Part(World& w, const char* name, Transform* parent, const Vec3& at, const Vec3& size,
                   const MaterialRef& look, PrimitiveType shape = PrimitiveType::Box,
                   const Vec3& euler = Vec3(0.0f)) {
    GameObject* go = Empty(w, name, parent, at);
    go->transform()->SetLocalScale(size);
    go->transform()->SetLocalEulerAngles(euler);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(shape);
    r->material = look;
    return r;
}

BoxCollider* Volume(GameObject* go, const Vec3& center, const Vec3& size) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

// Something the character and the helpers walk round rather than through: a solid box of
// `size` at `at`.
BoxCollider* Solid(World& w, const char* name, Transform* parent, const Vec3& at, const Vec3& size) {
    auto* box = Empty(w, name, parent, at)->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// Where to stand: a bright outline on the ground around a volume's footprint.
void Frame(World& w, Transform* parent, const Vec3& at, float width, float depth, const MaterialRef& look) {
    constexpr float BAR = 0.12f, HIGH = 0.04f;
    Part(w, "FrameFront", parent, at + Vec3(0, HIGH, -depth * 0.5f), Vec3(width, 0.04f, BAR), look);
    Part(w, "FrameBack", parent, at + Vec3(0, HIGH, depth * 0.5f), Vec3(width, 0.04f, BAR), look);
    Part(w, "FrameLeft", parent, at + Vec3(-width * 0.5f, HIGH, 0), Vec3(BAR, 0.04f, depth), look);
    Part(w, "FrameRight", parent, at + Vec3(width * 0.5f, HIGH, 0), Vec3(BAR, 0.04f, depth), look);
}

// A world-space canvas of `size` canvas units at `at`, turned to the camera when it floats.
Transform* WorldCanvas(World& w, const char* name, Transform* parent, const Vec3& at, Vec2 size,
                       bool faceCamera) {
    GameObject* go = Empty(w, name, parent, at);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    canvas->faceCamera = faceCamera;
    RectTransform::Of(go)->SetSizeDelta(size);
    go->transform()->SetLocalScale(Vec3(CANVAS_SCALE));
    return go->transform();
}

RectTransform* Rect(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* r = RectTransform::Of(w.CreateObject(name, parent));
    r->Place(Vec2(0.5f), pos, size);
    return r;
}

Image* Picture(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, const std::string& sprite,
               Color color = Colors::WHITE) {
    auto* image = Rect(w, name, parent, pos, size)->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) image->sprite = SpriteRegistry::Find(sprite);
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Text* Label(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size, float fontSize, Color color,
            const std::string& text = {}) {
    auto* label = Rect(w, name, parent, pos, size)->gameObject()->AddComponent<Text>();
    label->fontSize = fontSize;
    label->color = color;
    label->wordWrap = false;
    label->text = text;
    return label;
}

// A pop-up: a rounded card that springs open whenever it is shown.
game::PopUpAnimation* PopUp(World& w, const char* name, Transform* canvas, Vec2 size, Color color,
                            bool shown) {
    Image* card = Picture(w, name, canvas, Vec2(0.0f), size, ICON_ROUNDED_BOX, color);
    auto* pop = card->gameObject()->AddComponent<game::PopUpAnimation>();
    pop->rectTransform = card->rectTransform();
    card->gameObject()->SetActive(shown);
    return pop;
}

// The speech bubble over a checkpoint: a white card with a pointer and a line of text.
void SpeechBubble(World& w, game::SubmissionCheckPoint& cp, Transform* canvas) {
    cp.speechBubblePop = PopUp(w, "SpeechBubble", canvas, Vec2(560, 170), PAPER, false);
    Transform* card = cp.speechBubblePop->transform();
    Picture(w, "Pointer", card, Vec2(0, -78), Vec2(56), ICON_ROUNDED_BOX, PAPER)
        ->transform()
        ->SetLocalEulerAngles(Vec3(0, 0, 45));
    cp.speechBubbleText = Label(w, "SpeechText", card, Vec2(0.0f), Vec2(520, 150), 34, INK);
    cp.speechBubbleText->wordWrap = true;
}

// A price tag inside a pop-up: a bone, an arrow, the price and a coin.
Text* PriceTag(World& w, Transform* card) {
    Picture(w, "Bone", card, Vec2(-130, 0), Vec2(100), ICON_BONE);
    Picture(w, "Arrow", card, Vec2(-45, 0), Vec2(60), ICON_ARROW, INK);
    Text* price = Label(w, "Price", card, Vec2(40, 0), Vec2(110, 100), 64, INK, "1");
    Picture(w, "Coin", card, Vec2(135, 0), Vec2(90), ICON_GOLD);
    return price;
}

// Where a pad's price sign stands: far enough behind and over the pad that the name tag of the
// digger standing on it, seen by the camera high behind, floats below the sign, not over it.
const Vec3 UNLOCK_SIGN_AT{0.0f, 3.4f, 1.9f};
// The science lab's pad, out in front of its hall on the camera side of the lane that runs
// from the bridge of the site before past the hall's doors: someone walking straight on off the
// bridge passes behind the pad, not over it.
constexpr float LAB_PAD_Z = -6.8f;

// The sign of an unlock checkpoint: its name, what is left to pay and a gauge that fills with
// each payment, over a glowing pad that marks where to stand.
void UnlockDisplay(World& w, game::SubmissionCheckPoint& cp, const char* title, const std::string& icon,
                   const Vec3& signAt, const Vec3& padAt) {
    GameObject* unlockers = Empty(w, "Unlockers", cp.transform());
    cp.unlockers = unlockers;
    Part(w, "Pad", unlockers->transform(), padAt + Vec3(0, 0.02f, 0), Vec3(2.8f, 0.02f, 2.8f), Mat().pad);
    Frame(w, unlockers->transform(), padAt, 3.0f, 3.0f, Mat().frame);
    Transform* sign = WorldCanvas(w, "PriceSign", unlockers->transform(), signAt, Vec2(340, 240), true);
    Image* back = Picture(w, "Back", sign, Vec2(0.0f), Vec2(340, 240), ICON_ROUNDED_BOX, PANEL);
    cp.fillUnlockIMG =
        Picture(w, "Fill", back->transform(), Vec2(0.0f), Vec2(320, 220), ICON_ROUNDED_BOX, GOLD_FILL);
    cp.fillUnlockIMG->type = Image::Type::Filled;
    cp.fillUnlockIMG->fillMethod = Image::FillMethod::Vertical;
    cp.fillUnlockIMG->fillAmount = 0;
    Picture(w, "Icon", back->transform(), Vec2(0, 62), Vec2(80), icon);
    Label(w, "Title", back->transform(), Vec2(0, 0), Vec2(320, 50), 36, Colors::WHITE, title);
    cp.unlockText = Label(w, "Price", back->transform(), Vec2(0, -62), Vec2(320, 70), 54, Colors::WHITE);
}

// ---------------------------------------------------------------- the stations

// The middle of the station's plinth: behind its selling pad and off to the side away from the
// pit, so the way from the pit to the pad passes the plinth's end instead of crossing it.
const Vec3 PLINTH_AT{-3.5f, 0.0f, 3.2f};

// The earn-money station stands where the player sells: the pad with the volume where bones are
// sold, on the camera side, and behind it the bone dinosaur on its plinth with the price tag
// over it and the flash of the first bone.
void DressStation(World& w, game::SubmissionCheckPoint& cp) {
    const CheckPointTuning& tuning = CheckPointPrices();
    Transform* t = cp.transform();
    cp.goldToMaxDinosaurBase = tuning.goldToMaxDinosaurBase;
    cp.earnMoneySpeechBubbleStrings = StationSpeech();
    Volume(cp.gameObject(), Vec3(0, 1.5f, 0), Vec3(5.0f, 3.0f, 3.0f));
    Frame(w, t, Vec3(0.0f), 4.6f, 2.6f, Mat().frame);

    Part(w, "Plinth", t, PLINTH_AT + Vec3(0, 0.2f, 0), Vec3(7.0f, 0.4f, 3.0f), Mat().wood);
    Solid(w, "PlinthBlock", t, PLINTH_AT + Vec3(0, 0.75f, 0), Vec3(7.0f, 1.5f, 3.0f));
    Part(w, "PlinthTrim", t, PLINTH_AT + Vec3(0, 0.42f, -1.5f), Vec3(7.1f, 0.06f, 0.1f), Mat().darkWood);
    GameObject* spawn = Empty(w, "DinoSpawn", t, PLINTH_AT + Vec3(0.2f, 0.4f, 0));
    spawn->transform()->SetLocalScale(Vec3(0.75f));
    cp.dinoMoneySpawnPoint = spawn->transform();

    // The first bone ever sold lights the plinth up.
    auto* flash = Part(w, "FirstBoneFlash", t, PLINTH_AT + Vec3(0, 0.45f, 0), Vec3(6.6f, 0.02f, 2.6f),
                       std::make_shared<Material>("StationFlash", ShaderKind::Transparent));
    flash->material->color = Color(1, 1, 1, 0);
    flash->gameObject()->AddComponent<game::Flash>()->alpha = Color(1.0f, 0.95f, 0.7f, 0.0f);
    flash->gameObject()->SetActive(false);
    cp.flashMonBase = flash->gameObject();

    Transform* canvas =
        WorldCanvas(w, "StationCanvas", t, PLINTH_AT + Vec3(0, BUBBLE_HEIGHT, -1.0f), Vec2(600, 300), true);
    cp.normalEarnMoneyPopUP = PopUp(w, "PriceTag", canvas, Vec2(380, 140), PAPER, true);
    cp.goldText = PriceTag(w, cp.normalEarnMoneyPopUP->transform());
    cp.ftuePopUp = PopUp(w, "FirstTime", canvas, Vec2(500, 150), Colors::FromBytes(255, 214, 80), false);
    Picture(w, "Bone", cp.ftuePopUp->transform(), Vec2(-180, 0), Vec2(100), ICON_BONE);
    Label(w, "Hint", cp.ftuePopUp->transform(), Vec2(50, 0), Vec2(360, 120), 40, INK, "Sell bones here!");
    SpeechBubble(w, cp, canvas);
}

// The ads station: a kennel with a hungry dog, its price tag (double) with the gauge that
// fills before the advert, and around it the volume where the dog's owner calls out.
void DressAdsStation(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    cp.earnMoneySpeechBubbleStrings = StationSpeech();
    Volume(cp.gameObject(), Vec3(0, 1.5f, -1.6f), Vec3(3.0f, 3.0f, 2.6f));
    Frame(w, t, Vec3(0, 0, -1.6f), 2.8f, 2.4f, Mat().frame);

    // The kennel.
    Part(w, "Kennel", t, Vec3(0, 0.7f, 1.0f), Vec3(2.0f, 1.4f, 1.8f), Mat().red);
    Solid(w, "KennelBlock", t, Vec3(0, 0.75f, 1.0f), Vec3(2.0f, 1.5f, 1.8f));
    Part(w, "RoofLeft", t, Vec3(-0.55f, 1.75f, 1.0f), Vec3(1.4f, 0.12f, 2.0f), Mat().darkWood,
         PrimitiveType::Box, Vec3(0, 0, 35));
    Part(w, "RoofRight", t, Vec3(0.55f, 1.75f, 1.0f), Vec3(1.4f, 0.12f, 2.0f), Mat().darkWood,
         PrimitiveType::Box, Vec3(0, 0, -35));
    Part(w, "Door", t, Vec3(0, 0.5f, 0.09f), Vec3(0.8f, 0.9f, 0.02f),
         Look("KennelDoor", nullptr, Colors::FromBytes(50, 30, 20)));
    // The dog in front of it, and its empty bowl.
    Transform* dog = Empty(w, "Dog", t, Vec3(1.3f, 0, -0.2f))->transform();
    dog->SetLocalEulerAngles(Vec3(0, -30, 0));
    Part(w, "Body", dog, Vec3(0, 0.55f, 0), Vec3(0.5f, 0.45f, 0.9f), Mat().fur);
    Part(w, "Head", dog, Vec3(0, 0.95f, -0.45f), Vec3(0.42f, 0.4f, 0.42f), Mat().fur);
    Part(w, "Snout", dog, Vec3(0, 0.88f, -0.72f), Vec3(0.22f, 0.18f, 0.2f), Mat().fur);
    Part(w, "Nose", dog, Vec3(0, 0.93f, -0.83f), Vec3(0.08f, 0.08f, 0.04f), Mat().metal);
    for (float x : {-0.22f, 0.22f}) {
        Part(w, "Ear", dog, Vec3(x, 1.1f, -0.42f), Vec3(0.1f, 0.28f, 0.18f), Mat().darkWood);
        for (float z : {-0.3f, 0.3f})
            Part(w, "Leg", dog, Vec3(x * 0.8f, 0.17f, z), Vec3(0.12f, 0.34f, 0.12f), Mat().fur);
    }
    Part(w, "Tail", dog, Vec3(0, 0.85f, 0.5f), Vec3(0.08f, 0.4f, 0.08f), Mat().fur, PrimitiveType::Box,
         Vec3(-30, 0, 0));
    Part(w, "Bowl", t, Vec3(-1.2f, 0.1f, -0.3f), Vec3(0.6f, 0.2f, 0.6f), Mat().blue, PrimitiveType::Cylinder);

    Transform* canvas =
        WorldCanvas(w, "AdsCanvas", t, Vec3(0, BUBBLE_HEIGHT - 0.6f, 1.0f), Vec2(600, 300), true);
    cp.normalEarnMoneyPopUP = PopUp(w, "PriceTag", canvas, Vec2(380, 140), PAPER, true);
    Transform* card = cp.normalEarnMoneyPopUP->transform();
    cp.goldText = PriceTag(w, card);
    // The gauge: a ring round the play sign at the tag's corner that fills while the player waits.
    Picture(w, "GaugeBack", card, Vec2(190, 70), Vec2(96), ICON_ROUND, PANEL);
    cp.adsFilIMG = Picture(w, "Gauge", card, Vec2(190, 70), Vec2(96), ICON_ROUND, GOLD_FILL);
    cp.adsFilIMG->type = Image::Type::Filled;
    cp.adsFilIMG->fillMethod = Image::FillMethod::Radial360;
    cp.adsFilIMG->fillOrigin = 2;
    cp.adsFilIMG->fillAmount = 0;
    Picture(w, "Play", card, Vec2(192, 70), Vec2(54), ICON_ARROW, Colors::WHITE);
    Label(w, "Double", card, Vec2(0, -95), Vec2(360, 50), 34, Colors::FromBytes(255, 226, 120),
          "x2 for an advert");
    SpeechBubble(w, cp, canvas);

    // Walking by, the owner calls out.
    GameObject* callOut = Empty(w, "CallOut", t);
    Volume(callOut, Vec3(0, 1.5f, -1.0f), Vec3(9.0f, 3.0f, 8.0f));
    callOut->AddComponent<game::SpeechBubbleTrigger>()->submissionPointRef = &cp;
}

// ---------------------------------------------------------------- the hubs

// The helper hub: a pad with its price, and once paid the helpers' tent with its entrance.
void DressHelperHub(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    cp.firstSiteHelperUnlockCost = CheckPointPrices().firstSiteHelperUnlockCost;
    cp.helperUnlockCostBase = CheckPointPrices().helperUnlockCostBase;
    cp.unlockCollider = Volume(cp.gameObject(), Vec3(0, 1.5f, -1.5f), Vec3(3.0f, 3.0f, 3.0f));
    UnlockDisplay(w, cp, "HELPERS", ICON_PLUS, UNLOCK_SIGN_AT, Vec3(0, 0, -1.5f));

    GameObject* tent = Empty(w, "Tent", t, Vec3(0, 0, 1.5f));
    Part(w, "SideLeft", tent->transform(), Vec3(-0.65f, 1.1f, 0), Vec3(0.12f, 2.6f, 3.2f), Mat().canvas,
         PrimitiveType::Box, Vec3(0, 0, -32));
    Part(w, "SideRight", tent->transform(), Vec3(0.65f, 1.1f, 0), Vec3(0.12f, 2.6f, 3.2f), Mat().canvas,
         PrimitiveType::Box, Vec3(0, 0, 32));
    Solid(w, "TentBlock", tent->transform(), Vec3(0, 1.0f, 0), Vec3(2.6f, 2.0f, 3.0f));
    Part(w, "Opening", tent->transform(), Vec3(0, 0.7f, -1.5f), Vec3(1.0f, 1.4f, 0.04f),
         Look("TentInside", nullptr, Colors::FromBytes(90, 50, 24)));
    Part(w, "Pole", tent->transform(), Vec3(0, 2.6f, -1.5f), Vec3(0.08f, 1.0f, 0.08f), Mat().darkWood);
    Part(w, "Flag", tent->transform(), Vec3(0.3f, 2.95f, -1.5f), Vec3(0.5f, 0.3f, 0.03f), Mat().yellow);
    tent->SetActive(false);
    cp.tentGO = tent;

    GameObject* entrance = Empty(w, "ShopEntrance", t, Vec3(0, 0, -1.2f));
    Volume(entrance, Vec3(0, 1.0f, 0), Vec3(2.0f, 2.0f, 1.6f));
    Part(w, "Mat", entrance->transform(), Vec3(0, 0.03f, 0), Vec3(1.8f, 0.04f, 1.4f), Mat().red);
    cp.helperShopEntrance = entrance->AddComponent<game::HelperShopCollider>();
    cp.helperShopEntrance->helperCheckPointRef = &cp;
    entrance->SetActive(false);
}

// The pet hub: a pad with its price, and once paid the pet shop with its sign and entrance.
void DressPetHub(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    cp.petHubUnlockCostBase = CheckPointPrices().petHubUnlockCostBase;
    cp.unlockCollider = Volume(cp.gameObject(), Vec3(0, 1.5f, -1.5f), Vec3(3.0f, 3.0f, 3.0f));
    UnlockDisplay(w, cp, "PET SHOP", ICON_STAR, UNLOCK_SIGN_AT, Vec3(0, 0, -1.5f));

    GameObject* shop = Empty(w, "PetShop", t, Vec3(0, 0, 1.8f));
    Part(w, "Walls", shop->transform(), Vec3(0, 1.1f, 0), Vec3(3.2f, 2.2f, 2.4f), Mat().white);
    Solid(w, "ShopBlock", shop->transform(), Vec3(0, 1.1f, 0), Vec3(3.2f, 2.2f, 2.4f));
    Part(w, "Roof", shop->transform(), Vec3(0, 2.3f, 0), Vec3(3.4f, 0.2f, 2.6f), Mat().blue);
    for (int i = 0; i < 6; ++i)  // the striped awning
        Part(w, "Awning", shop->transform(), Vec3(-1.35f + 0.54f * static_cast<float>(i), 1.9f, -1.45f),
             Vec3(0.54f, 0.12f, 0.7f), i % 2 == 0 ? Mat().red : Mat().white, PrimitiveType::Box,
             Vec3(-20, 0, 0));
    Part(w, "Window", shop->transform(), Vec3(-0.8f, 1.1f, -1.21f), Vec3(1.0f, 0.8f, 0.02f), Mat().glass);
    Part(w, "Door", shop->transform(), Vec3(0.7f, 0.8f, -1.21f), Vec3(0.8f, 1.6f, 0.02f), Mat().darkWood);
    shop->SetActive(false);
    cp.petShopModel = shop;

    GameObject* entrance = Empty(w, "ShopEntrance", t, Vec3(0.7f, 0, -0.3f));
    Volume(entrance, Vec3(0, 1.0f, 0), Vec3(1.6f, 2.0f, 1.6f));
    Part(w, "Mat", entrance->transform(), Vec3(0, 0.03f, 0), Vec3(1.4f, 0.04f, 1.2f), Mat().blue);
    cp.petShopCollider = entrance->AddComponent<game::PetShopCollider>();
    cp.petShopCollider->petShopCheckPointRef = &cp;
    entrance->SetActive(false);

    Transform* sign = WorldCanvas(w, "PetShopSign", t, Vec3(0, 3.4f, 0.6f), Vec2(320, 100), true);
    Image* board = Picture(w, "Board", sign, Vec2(0.0f), Vec2(320, 100), ICON_ROUNDED_BOX, PANEL);
    Picture(w, "Star", board->transform(), Vec2(-115, 0), Vec2(64), ICON_STAR);
    Label(w, "Name", board->transform(), Vec2(30, 0), Vec2(240, 80), 40, Colors::WHITE, "PET SHOP");
    sign->gameObject()->SetActive(false);
    cp.petHubEntranceUI = sign->gameObject();
}

// ---------------------------------------------------------------- the science lab

// Where the lab's pen lies beside the hall (in the lab's frame): the live dinosaur walks
// inside it and the lab dinosaur stands at its middle.
constexpr float PEN_X0 = 6.5f, PEN_X1 = 19.0f, PEN_Z0 = -1.0f, PEN_Z1 = 6.5f;
// The donation pad beside the hall, between it and the pen, with the shooter behind it.
const Vec3 DONATION_AT{4.3f, 0.0f, 0.8f};
// The lab dinosaur is built near the pen's gate, in sight of the pad.
const Vec3 LAB_DINOSAUR_AT{PEN_X0 + 3.2f, 0.0f, 3.0f};

// The padlock on the doors, and its clip: the shackle springs up, the body turns and drops.
Animator* Padlock(World& w, Transform* parent, const Vec3& at) {
    GameObject* lock = Empty(w, "Lock", parent, at);
    Transform* body =
        Part(w, "Body", lock->transform(), Vec3(0), Vec3(0.5f, 0.42f, 0.16f), Mat().yellow)->transform();
    Transform* shackle =
        Part(w, "Shackle", lock->transform(), Vec3(0, 0.32f, 0), Vec3(0.34f, 0.3f, 0.06f), Mat().metal)
            ->transform();
    auto* anim = lock->AddComponent<Animator>();
    AnimationClip open("Unlock", game::SubmissionCheckPoint::LOCK_SECONDS);
    open.SetPose([body, shackle](float t) {
        const float u = std::clamp(t / game::SubmissionCheckPoint::LOCK_SECONDS, 0.0f, 1.0f);
        const float pop = std::min(1.0f, u * 4.0f);
        shackle->SetLocalPosition(Vec3(0, 0.32f + 0.22f * pop, 0));
        const float fall = std::max(0.0f, u - 0.45f) / 0.55f;
        body->SetLocalPosition(Vec3(0, -1.1f * fall * fall, -0.2f * fall));
        body->SetLocalEulerAngles(Vec3(0, 0, 50 * fall));
        shackle->SetLocalEulerAngles(Vec3(0, 0, 50 * fall));
        if (fall > 0) shackle->SetLocalPosition(Vec3(0, 0.54f - 1.1f * fall * fall, -0.2f * fall));
    });
    anim->AddState(std::move(open));
    anim->SetEnabled(false);  // the lab enables it when it opens
    return anim;
}

// The DNA shooter: a machine on a post whose barrel hums while idle and kicks back with every
// strand, and its glowing strand: a little twisting helix.
void DnaShooter(World& w, game::SubmissionCheckPoint& cp, const Vec3& at) {
    GameObject* go = Empty(w, "DNAShooter", cp.transform(), at);
    Part(w, "Base", go->transform(), Vec3(0, 0.3f, 0), Vec3(1.0f, 0.6f, 1.0f), Mat().metal,
         PrimitiveType::Cylinder);
    Part(w, "Post", go->transform(), Vec3(0, 0.9f, 0), Vec3(0.3f, 0.8f, 0.3f), Mat().metal,
         PrimitiveType::Cylinder);
    // Not solid: it stands on the way from the pit to the donation pad, by the pen's fence.
    Transform* head = Empty(w, "Head", go->transform(), Vec3(0, 1.45f, 0))->transform();
    Part(w, "Housing", head, Vec3(0), Vec3(0.7f, 0.55f, 0.6f), Mat().white);
    Transform* barrel = Empty(w, "Barrel", head)->transform();
    Part(w, "Tube", barrel, Vec3(0.55f, 0, 0), Vec3(0.28f, 0.5f, 0.28f), Mat().green, PrimitiveType::Cylinder,
         Vec3(0, 0, 90));
    auto glowLook = Look("ShooterGlow", nullptr, Color(0.45f, 1.0f, 0.7f, 1), ShaderKind::Unlit);
    Part(w, "Glow", barrel, Vec3(0.82f, 0, 0), Vec3(0.2f), glowLook, PrimitiveType::Sphere);
    Transform* muzzle = Empty(w, "Muzzle", barrel, Vec3(0.9f, 0, 0))->transform();

    auto* anim = go->AddComponent<Animator>();
    AnimationClip idle("DNA_Idle", 1.6f, true);
    idle.SetPose([barrel](float t) { barrel->SetLocalPosition(Vec3(0, 0.03f * std::sin(t * 3.9f), 0)); });
    AnimationClip shoot("DNA_Shoot", 0.2f, true);
    shoot.SetPose([barrel](float t) {
        const float kick = std::max(0.0f, 1.0f - t / 0.12f);
        barrel->SetLocalPosition(Vec3(-0.18f * kick, 0, 0));
    });
    anim->AddState(std::move(idle));
    anim->AddState(std::move(shoot));
    anim->SetDefaultState("DNA_Idle");
    anim->AddTransition("DNA_Shoot", "DNA_Shoot");
    anim->AddTransition("DNA_Idle", "DNA_Idle");

    auto* shooter = go->AddComponent<game::DNAShooter>();
    shooter->shooterAnimator = anim;
    shooter->spawnDNAPoint = muzzle;
    static const TemplateRef strand = std::make_shared<const Template>([](Transform* parent) {
        GameObject* root = GameObject::Create("DNAStrand", parent);
        Transform* helix = GameObject::Create("Helix", root->transform())->transform();
        static const MaterialRef a = Look("StrandA", nullptr, Color(0.4f, 1.0f, 0.65f, 1), ShaderKind::Unlit);
        static const MaterialRef b = Look("StrandB", nullptr, Color(0.5f, 0.85f, 1.0f, 1), ShaderKind::Unlit);
        for (int i = 0; i < 8; ++i) {
            const float y = -0.35f + 0.1f * static_cast<float>(i), turn = 0.8f * static_cast<float>(i);
            for (int k = 0; k < 2; ++k) {
                const float ang = turn + 3.14159f * static_cast<float>(k);
                GameObject* bead = GameObject::Create("Bead", helix);
                bead->transform()->SetLocalPosition(Vec3(0.16f * std::cos(ang), y, 0.16f * std::sin(ang)));
                bead->transform()->SetLocalScale(Vec3(0.11f));
                auto* r = bead->AddComponent<MeshRenderer>();
                r->mesh = Mesh::Primitive(PrimitiveType::Sphere, MeshDetail::Low);
                r->material = k == 0 ? a : b;
            }
        }
        // It spins as it flies.
        auto* spin = root->AddComponent<Animator>();
        AnimationClip clip("Spin", 0.5f, true);
        clip.SetPose([helix](float t) { helix->SetLocalEulerAngles(Vec3(0, 720.0f * t, 0)); });
        spin->AddState(std::move(clip));
        root->SetActive(false);
        return root;
    });
    shooter->dnaPrefab = strand;
    cp.dnaShooter = shooter;
}

// How thick the pen's fence stands for the digger and the helpers: a little more than its posts,
// and as high as them, too high to step over.
constexpr float PEN_FENCE_THICKNESS = 0.3f, PEN_FENCE_HEIGHT = 1.2f;

// The pen beside the lab: a fence round it, solid like the pit's rails, so the digger walking on
// from the ladder's top stops at it and the helpers and pets walk round it (the site's walkable
// surface is baked round its solid boxes); the glowing pad where the dinosaur is built up from
// DNA, the flash of the first bone and the waypoints the live dinosaur walks between (all inside
// the fence; it is moved from one to the next, not as a body, so the fence never stops it).
void Pen(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    GameObject* pen = Empty(w, "Pen", t);
    const float cx = (PEN_X0 + PEN_X1) * 0.5f, cz = (PEN_Z0 + PEN_Z1) * 0.5f;
    const float wx = PEN_X1 - PEN_X0, wz = PEN_Z1 - PEN_Z0;
    Part(w, "Sand", pen->transform(), Vec3(cx, 0.015f, cz), Vec3(wx, 0.03f, wz),
         Look("PenSand", nullptr, Colors::FromBytes(214, 190, 140)));
    struct Side {
        Vec3 from, to;
    };
    const Side sides[] = {{Vec3(PEN_X0, 0, PEN_Z0), Vec3(PEN_X1, 0, PEN_Z0)},
                          {Vec3(PEN_X1, 0, PEN_Z0), Vec3(PEN_X1, 0, PEN_Z1)},
                          {Vec3(PEN_X1, 0, PEN_Z1), Vec3(PEN_X0, 0, PEN_Z1)},
                          {Vec3(PEN_X0, 0, PEN_Z1), Vec3(PEN_X0, 0, PEN_Z0)}};
    for (const Side& side : sides) {
        const Vec3 d = side.to - side.from;
        const float len = glm::length(d);
        const int posts = static_cast<int>(len / 2.0f);
        for (int i = 0; i <= posts; ++i)
            Part(w, "Post", pen->transform(),
                 side.from + d * (static_cast<float>(i) / static_cast<float>(posts)) + Vec3(0, 0.6f, 0),
                 Vec3(0.2f, 1.2f, 0.2f), Mat().darkWood);
        const Vec3 mid = (side.from + side.to) * 0.5f;
        const bool alongX = std::abs(d.x) > std::abs(d.z);
        const Vec3 rail = alongX ? Vec3(len, 0.12f, 0.1f) : Vec3(0.1f, 0.12f, len);
        for (float y : {0.5f, 1.0f}) Part(w, "Rail", pen->transform(), mid + Vec3(0, y, 0), rail, Mat().wood);
        // Each side's box runs over the corner posts so the corners stay shut.
        const float along = len + PEN_FENCE_THICKNESS;
        // It has no friction: the digger stepping off the ladder's top is still dropping when
        // it meets the front side, and a rough fence would hold it up in the air while pushed.
        Solid(w, "PenFence", pen->transform(), mid + Vec3(0, PEN_FENCE_HEIGHT * 0.5f, 0),
              alongX ? Vec3(along, PEN_FENCE_HEIGHT, PEN_FENCE_THICKNESS)
                     : Vec3(PEN_FENCE_THICKNESS, PEN_FENCE_HEIGHT, along))
            ->SetFriction(0.0f);
    }
    GameObject* spawn = Empty(w, "DinoSpawn", t, LAB_DINOSAUR_AT);
    cp.dinoScienceLabSpawnPoint = spawn->transform();
    auto padLook = Look("DNAPad", nullptr, Color(0.4f, 1.0f, 0.7f, 0.35f), ShaderKind::Transparent);
    Part(w, "DNAPad", pen->transform(), LAB_DINOSAUR_AT + Vec3(0, 0.04f, 0), Vec3(6.0f, 0.02f, 3.4f), padLook,
         PrimitiveType::Cylinder);

    auto* flash = Part(
        w, "FirstBoneFlash", pen->transform(), LAB_DINOSAUR_AT + Vec3(0, 0.06f, 0), Vec3(6.4f, 0.02f, 3.8f),
        std::make_shared<Material>("LabFlash", ShaderKind::Transparent), PrimitiveType::Cylinder);
    flash->material->color = Color(1, 1, 1, 0);
    flash->gameObject()->AddComponent<game::Flash>()->alpha = Color(0.6f, 1.0f, 0.75f, 0.0f);
    flash->gameObject()->SetActive(false);
    cp.monumentFlash = flash->gameObject();

    const Vec3 points[] = {{PEN_X0 + 2.5f, 0, PEN_Z0 + 1.8f},
                           {PEN_X1 - 2.5f, 0, PEN_Z0 + 1.8f},
                           {PEN_X1 - 2.5f, 0, PEN_Z1 - 1.8f},
                           {PEN_X0 + 2.5f, 0, PEN_Z1 - 1.8f},
                           {cx, 0, cz}};
    for (const Vec3& at : points) {
        const std::string name = fmt::format("WayPoint{}", cp.dinosaurWayPoint.size());
        cp.dinosaurWayPoint.push_back(Empty(w, name.c_str(), pen->transform(), at)->transform());
    }
}

// The science lab: a white hall with a glass dome, its doors shut behind a padlock and fog
// swirling in the dome and the doorway; the price sign in front. Once open: the doorway shows
// the lab inside, the donation pad in front takes bones, the display counts them under the
// dinosaur's name, and the DNA shooter by the pen fires at the dinosaur being built there.
void DressScienceLab(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    cp.monumentUnlockPrice = CheckPointPrices().monumentUnlockPrice;
    cp.monumentRewardMultiplier = CheckPointPrices().monumentRewardMultiplier;
    cp.earnMoneySpeechBubbleStrings = ScienceLabSpeech();
    cp.unlockCollider = Volume(cp.gameObject(), Vec3(0, 1.5f, LAB_PAD_Z), Vec3(3.0f, 3.0f, 2.4f));
    // The price sign hangs high over the pad's far edge: the line to it ends over the pad, and
    // the name tag of the digger on the pad floats below it.
    UnlockDisplay(w, cp, "SCIENCE LAB", ICON_LOCK, Vec3(0, 6.0f, LAB_PAD_Z + 1.0f), Vec3(0, 0, LAB_PAD_Z));
    cp.monumentUnlockCanvas = cp.unlockers;

    GameObject* hall = Empty(w, "Hall", t, Vec3(0, 0, 1.0f));
    Part(w, "Walls", hall->transform(), Vec3(0, 1.6f, 0), Vec3(6.0f, 3.2f, 4.4f), Mat().white);
    Solid(w, "HallBlock", hall->transform(), Vec3(0, 1.6f, 0), Vec3(6.0f, 3.2f, 4.4f));
    Part(w, "Roof", hall->transform(), Vec3(0, 3.3f, 0), Vec3(6.3f, 0.2f, 4.7f), Mat().metal);
    Part(w, "Dome", hall->transform(), Vec3(0, 3.4f, 0.2f), Vec3(3.0f, 2.2f, 3.0f), Mat().glass,
         PrimitiveType::Sphere);
    Part(w, "Stripe", hall->transform(), Vec3(0, 2.7f, -2.21f), Vec3(6.0f, 0.25f, 0.02f), Mat().green);
    // Inside the doorway: the lab's dark room with its glowing screen and racks of test tubes.
    Transform* room = Empty(w, "Inside", hall->transform(), Vec3(0, 0, -2.205f))->transform();
    Part(w, "Back", room, Vec3(0, 1.1f, 0), Vec3(2.2f, 2.2f, 0.01f),
         Look("LabInside", nullptr, Colors::FromBytes(36, 52, 70)));
    Part(w, "Screen", room, Vec3(0, 1.55f, -0.005f), Vec3(1.3f, 0.7f, 0.01f),
         Look("LabScreen", nullptr, Color(0.35f, 0.95f, 0.65f, 1), ShaderKind::Unlit));
    for (int i = 0; i < 5; ++i)
        Part(w, "Tube", room, Vec3(-0.6f + 0.3f * static_cast<float>(i), 0.7f, -0.01f),
             Vec3(0.1f, 0.36f, 0.01f), i % 2 == 0 ? Mat().blue : Mat().red);
    // The doors swing about their outer edges.
    Transform* doors[2] = {};
    for (float side : {-1.0f, 1.0f}) {
        GameObject* hinge =
            Empty(w, side < 0 ? "LeftDoor" : "RightDoor", hall->transform(), Vec3(side * 1.1f, 0, -2.22f));
        Part(w, "Leaf", hinge->transform(), Vec3(-side * 0.55f, 1.1f, 0), Vec3(1.1f, 2.2f, 0.08f),
             Mat().metal);
        Part(w, "Handle", hinge->transform(), Vec3(-side * 0.95f, 1.1f, -0.07f), Vec3(0.06f, 0.3f, 0.06f),
             Mat().darkWood);
        doors[side < 0 ? 0 : 1] = hinge->transform();
    }
    // A turn of +120 degrees about up swings the left door's free edge (to its right) out
    // towards the front; -120 does the same for the right door.
    cp.leftDoor = doors[0];
    cp.rightDoor = doors[1];
    cp.lockAnimator = Padlock(w, hall->transform(), Vec3(0, 1.2f, -2.35f));
    GameObject* fog = Empty(w, "Fog", hall->transform());
    const Vec3 wisps[] = {{0, 3.5f, 0.2f},  {-0.7f, 3.3f, -0.3f},  {0.7f, 3.4f, 0.5f},
                          {0, 0.6f, -2.5f}, {-0.8f, 1.2f, -2.45f}, {0.8f, 0.9f, -2.45f}};
    for (const Vec3& at : wisps)
        Part(w, "Wisp", fog->transform(), at, Vec3(1.3f, 0.9f, 0.5f) * (at.y > 3 ? 1.5f : 1.0f), Mat().fog,
             PrimitiveType::Sphere);
    cp.fogGO = fog;

    GameObject* donation = Empty(w, "Donation", t, DONATION_AT);
    cp.buildCollider = Volume(donation, Vec3(0, 1.5f, 0), Vec3(2.4f, 3.0f, 2.6f));
    cp.buildCollider->SetEnabled(false);
    donation->AddComponent<game::MonumentBuiltCollider>()->monumentCheckPoint = &cp;
    // Bones go in through a hatch in the hall's side.
    Part(w, "Hatch", hall->transform(), Vec3(3.01f, 0.9f, DONATION_AT.z - 1.0f), Vec3(0.02f, 1.0f, 1.2f),
         Look("LabHatch", nullptr, Colors::FromBytes(36, 52, 70)));
    cp.scienceLabBoneTransformTarget = Empty(w, "BonePile", t, Vec3(3.0f, 0.6f, DONATION_AT.z))->transform();

    // Shown once open: the donation pad and the display of bones given, the reward to come.
    GameObject* opened = Empty(w, "Opened", t);
    Frame(w, opened->transform(), DONATION_AT, 2.4f, 2.6f, Mat().frame);
    Transform* built =
        WorldCanvas(w, "BuiltDisplay", opened->transform(), Vec3(0, 2.75f, -2.6f), Vec2(420, 230), true);
    built->SetLocalScale(Vec3(CANVAS_SCALE * 0.9f));
    Image* board = Picture(w, "Board", built, Vec2(0.0f), Vec2(420, 230), ICON_ROUNDED_BOX, PANEL);
    cp.dinosaurNameText = Label(w, "Name", board->transform(), Vec2(0, 72), Vec2(400, 60), 40, Colors::WHITE);
    Picture(w, "Bone", board->transform(), Vec2(-140, 2), Vec2(80), ICON_BONE);
    cp.monumentBuiltText =
        Label(w, "Given", board->transform(), Vec2(35, 2), Vec2(300, 80), 52, Colors::WHITE, "");
    cp.multiplierRewardIMG = Picture(w, "Reward", board->transform(), Vec2(-140, -72), Vec2(60), ICON_LOCK);
    Label(w, "RewardText", board->transform(), Vec2(35, -72), Vec2(300, 56), 32,
          Colors::FromBytes(255, 226, 120),
          fmt::format("x{} BONE PRICE", CheckPointPrices().monumentRewardMultiplier));
    cp.scienceLabUnlockedSprite = SpriteRegistry::Find(ICON_CHECK);
    opened->SetActive(false);
    cp.monumentBuiltCanvas = opened;

    Pen(w, cp);
    DnaShooter(w, cp, Vec3(PEN_X0 - 1.0f, 0, LAB_DINOSAUR_AT.z - 0.4f));

    Transform* canvas =
        WorldCanvas(w, "LabCanvas", t, DONATION_AT + Vec3(0, BUBBLE_HEIGHT, 0), Vec2(600, 300), true);
    cp.scienceLabFTUE =
        PopUp(w, "FirstTime", canvas, Vec2(520, 170), Colors::FromBytes(160, 240, 190), false);
    Picture(w, "Bone", cp.scienceLabFTUE->transform(), Vec2(-190, 0), Vec2(100), ICON_BONE);
    Label(w, "Hint", cp.scienceLabFTUE->transform(), Vec2(50, 0), Vec2(380, 150), 36, INK,
          "Bring bones here\nto bring it back to life!");
    SpeechBubble(w, cp, canvas);
}

// ---------------------------------------------------------------- the level unlocker

// The level unlocker: a striped barrier before the bridge with the price of the next site,
// and the curator who waits there on the last site.
void DressLevelUnlocker(World& w, game::SubmissionCheckPoint& cp) {
    Transform* t = cp.transform();
    cp.firstSiteLevelUnlockCost = CheckPointPrices().firstSiteLevelUnlockCost;
    cp.unlockLevelUnlockCostBase = CheckPointPrices().unlockLevelUnlockCostBase;
    cp.unlockCollider = Volume(cp.gameObject(), Vec3(-1.5f, 1.5f, 0), Vec3(3.0f, 3.0f, 3.0f));
    UnlockDisplay(w, cp, "NEXT SITE", ICON_ARROW, Vec3(1.5f, 3.6f, 2.4f), Vec3(-1.5f, 0, 0));
    for (float z : {-1.6f, 1.6f})
        Part(w, "Post", cp.unlockers->transform(), Vec3(1.0f, 0.6f, z), Vec3(0.2f, 1.2f, 0.2f),
             Mat().darkWood);
    for (int i = 0; i < 5; ++i)
        Part(w, "Stripe", cp.unlockers->transform(), Vec3(1.0f, 1.0f, -1.2f + 0.6f * static_cast<float>(i)),
             Vec3(0.12f, 0.3f, 0.6f), i % 2 == 0 ? Mat().red : Mat().white);

    GameObject* curator = Empty(w, "Curator", t, Vec3(0, 0, 1.5f));
    Part(w, "Coat", curator->transform(), Vec3(0, 0.8f, 0), Vec3(0.7f, 1.6f, 0.7f), Mat().white,
         PrimitiveType::Cylinder);
    Part(w, "Head", curator->transform(), Vec3(0, 1.85f, 0), Vec3(0.5f),
         Look("Skin", nullptr, Colors::FromBytes(240, 196, 160)), PrimitiveType::Sphere);
    Part(w, "Hair", curator->transform(), Vec3(0, 2.05f, 0.05f), Vec3(0.52f, 0.2f, 0.5f), Mat().metal);
    Part(w, "Glasses", curator->transform(), Vec3(0, 1.88f, -0.25f), Vec3(0.4f, 0.08f, 0.04f),
         Mat().darkWood);
    Part(w, "Clipboard", curator->transform(), Vec3(0.3f, 1.0f, -0.35f), Vec3(0.35f, 0.45f, 0.04f),
         Mat().wood);
    curator->SetActive(false);
    cp.maxLevelCurator = curator;

    Transform* canvas =
        WorldCanvas(w, "CuratorCanvas", t, Vec3(0, BUBBLE_HEIGHT, 1.5f), Vec2(600, 300), true);
    SpeechBubble(w, cp, canvas);
}

}  // namespace

void DressCheckPoint(World& world, game::SubmissionCheckPoint& checkPoint) {
    EnsureIcons();
    if (checkPoint.earnMoney && checkPoint.adsStation) {
        DressAdsStation(world, checkPoint);
    } else if (checkPoint.earnMoney) {
        DressStation(world, checkPoint);
    } else if (checkPoint.helperHub) {
        DressHelperHub(world, checkPoint);
    } else if (checkPoint.petHub) {
        DressPetHub(world, checkPoint);
    } else if (checkPoint.monument) {
        DressScienceLab(world, checkPoint);
    } else if (checkPoint.unlockLevel) {
        DressLevelUnlocker(world, checkPoint);
    }
}

}  // namespace bf::content
