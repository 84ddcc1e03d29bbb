/*
 * Builds pieces of UI in code: each function creates a named object, adds and sets up its
 * component, and returns it for further changes. Overlay makes the canvas object, whose transform
 * can serve as `parent` for the other pieces. TextButton is put together from Box and Label, then
 * given its action.
 */
#include "engine/ui/UIBuild.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace bf::UIBuild {

GameObject* Overlay(World& world, const char* name, int sortingOrder) {
    GameObject* go = world.CreateObject(name);
    world.DontDestroyOnLoad(go);
    go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = Vec2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.5f;
    return go;
}

Image* Backdrop(World& world, const char* name, Transform* parent, Color color) {
    auto* r = RectTransform::Of(world.CreateObject(name, parent));
    r->Stretch();
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* Box(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
           const std::string& sprite) {
    auto* r = RectTransform::Of(world.CreateObject(name, parent));
    r->Place(anchor, pos, size);
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    // UISystem::Raycast skips graphics with this off, so a plain box lets presses through to
    // whatever lies beneath.
    image->raycastTarget = false;
    if (!sprite.empty()) image->sprite = SpriteRegistry::Find(sprite);
    return image;
}

Text* Label(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
            float fontSize, Color color, const std::string& text) {
    auto* r = RectTransform::Of(world.CreateObject(name, parent));
    r->Place(anchor, pos, size);
    auto* t = r->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->text = text;
    return t;
}

Button* TextButton(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   Color color, const std::string& text, float fontSize, Color textColor,
                   std::function<void()> onClick) {
    Image* back = Box(world, name, parent, anchor, pos, size, color);
    // Box switched this off; without it the box itself could not be hit.
    back->raycastTarget = true;
    // The label is a child of the box, so a press landing on it still finds the button:
    // HandlerObject climbs from the hit object through its parents.
    Label(world, "Label", back->transform(), Vec2(0.5f), Vec2(0.0f), size, fontSize, textColor, text);
    auto* button = back->gameObject()->AddComponent<Button>();
    // AddListener drops an empty function, so a button built without an action simply does
    // nothing.
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace bf::UIBuild
