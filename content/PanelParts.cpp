/*
 * Builds the UI objects that panels are laid out from. Box makes a placed rect, Pic and Words add
 * an Image or a Text to one, and Sheet and CloseButton are made from Pic in turn. Callers nest the
 * pieces by passing one's transform as the next one's parent. Pic looks its sprite up while it
 * runs, so the icons have to be registered before a panel is built.
 */
#include "content/PanelParts.h"

#include "content/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/UIManager.h"

namespace bf::content::panel {

namespace {
const Vec2 REFERENCE{1080.0f, 1920.0f};
const Color SHADE{0.05f, 0.03f, 0.02f, 0.62f};
}  // namespace

RectTransform* Box(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* r = RectTransform::Of(w.CreateObject(name, parent));
    r->Place(anchor, pos, size);
    return r;
}

Image* Pic(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
           const std::string& sprite, Color color, bool takesPresses) {
    auto* image = Box(w, name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
    // An empty name leaves the sprite unset, for pictures filled in later and for plain tinted
    // areas.
    if (!sprite.empty()) image->sprite = SpriteRegistry::Find(sprite);
    image->preserveAspect = true;
    image->color = color;
    image->raycastTarget = takesPresses;
    return image;
}

Text* Words(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
            Color color, const std::string& text) {
    auto* t = Box(w, name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->wordWrap = false;
    t->text = text;
    return t;
}

RectTransform* Sheet(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size) {
    Image* rim = Pic(w, name, parent, Vec2(0.5f), pos, size, ICON_ROUNDED_BOX, PAPER_EDGE, true);
    rim->preserveAspect = false;
    // The face is 20 smaller each way and sits 6 higher, so the rim shows 10 at the sides, 4 at
    // the top and 16 at the bottom.
    Image* face =
        Pic(w, "Face", rim->transform(), Vec2(0.5f), Vec2(0, 6), size - Vec2(20), ICON_ROUNDED_BOX, PAPER);
    face->preserveAspect = false;
    // The rim is handed back, so what callers add to it comes after Face and lies over it.
    return rim->gameObject()->GetComponent<RectTransform>();
}

Button* PressButton(GameObject* go) {
    auto* b = go->AddComponent<Button>();
    go->AddComponent<game::ButtonAnimation>();
    return b;
}

Button* CloseButton(World& w, Transform* parent, Vec2 pos) {
    Image* x = Pic(w, "Close", parent, Vec2(1, 1), pos, Vec2(120), ICON_CLOSE, Colors::WHITE, true);
    return PressButton(x->gameObject());
}

RectTransform* Shade(World& w, Transform* canvas) {
    auto* r = RectTransform::Of(w.CreateObject("BlackBG", canvas));
    r->Stretch();
    auto* img = r->gameObject()->AddComponent<Image>();
    img->color = SHADE;
    return r;
}

Transform* PanelCanvas(World& w, const char* name, int order, game::UIManager& ui) {
    GameObject* go = w.CreateObject(name);
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = REFERENCE;
    scaler->matchWidthOrHeight = 0.5f;
    // The manager reaches the scaler through this list; a canvas built without PanelCanvas would
    // have to be added to it separately.
    ui.normalCanvasScalers.push_back(scaler);
    return go->transform();
}

}  // namespace bf::content::panel
