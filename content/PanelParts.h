#pragma once
#include <string>

#include "engine/core/World.h"
#include "engine/render/Color.h"

namespace bf {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace bf

namespace bf::game {
class UIManager;
}

namespace bf::content {

// The pieces the game's panels are laid out from, for a phone held upright (reference
// 1080 x 1920): paper sheets with a darker rim, pictures, words, pressable buttons, the close
// cross, the shade behind a panel and the panel's own canvas.
namespace panel {

inline const Color PAPER = Colors::FromBytes(255, 244, 222);
inline const Color PAPER_EDGE = Colors::FromBytes(150, 96, 52);
inline const Color INK = Colors::FromBytes(84, 52, 30);
inline const Color GREEN = Colors::FromBytes(96, 196, 72);

RectTransform* Box(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size);
Image* Pic(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
           const std::string& sprite, Color color = Colors::WHITE, bool takesPresses = false);
Text* Words(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
            Color color, const std::string& text = {});
// A rounded panel with a darker rim.
RectTransform* Sheet(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size);
// A button on the object, which springs when pressed.
Button* PressButton(GameObject* go);
// The close cross in a panel's top right corner (pos from that corner).
Button* CloseButton(World& w, Transform* parent, Vec2 pos);
// The dark shade over the screen behind a panel; it takes every press while the panel is up.
RectTransform* Shade(World& w, Transform* canvas);
// A screen canvas drawn at `order`, scaled with the screen like the HUD.
Transform* PanelCanvas(World& w, const char* name, int order, game::UIManager& ui);

}  // namespace panel
}  // namespace bf::content
