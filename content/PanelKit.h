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

// The shops' and panels' shared look: cream paper sheets with a brown rim and brown ink over a
// dimmed game, green buttons, laid out for a phone held upright (1080 x 1920 reference units).
namespace panel {

inline const Vec2 REFERENCE{1080.0f, 1920.0f};
inline const Color SHADE{0.05f, 0.03f, 0.02f, 0.62f};
inline const Color PAPER = Colors::FromBytes(255, 244, 222);
inline const Color PAPER_EDGE = Colors::FromBytes(150, 96, 52);
inline const Color INK = Colors::FromBytes(84, 52, 30);
inline const Color GREEN = Colors::FromBytes(96, 196, 72);
inline const Color SLOT_BACK = Colors::FromBytes(236, 220, 190);
inline const Color CARD_EMPTY = Colors::FromBytes(222, 206, 178);

// An empty rect under `parent`.
RectTransform* Box(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size);
// A picture (keeping its aspect); it takes presses only when asked.
Image* Pic(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
           const std::string& sprite, Color color = Colors::WHITE, bool takesPresses = false);
// A one-line label.
Text* Words(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
            Color color, const std::string& text = {});
// A rounded paper sheet with a darker rim.
RectTransform* Sheet(World& w, const char* name, Transform* parent, Vec2 pos, Vec2 size);
// Makes the object a button that springs when pressed.
Button* PressButton(GameObject* go);
// The round close button in a corner.
Button* CloseButton(World& w, Transform* parent, Vec2 pos);
// The dimming cover over the whole screen; it takes every press while a panel is up.
RectTransform* Shade(World& w, Transform* canvas);
// A screen canvas of its own, drawn in `order`, laid out with the screen's shape.
Transform* PanelCanvas(World& w, const char* name, int order, game::UIManager& ui);

}  // namespace panel

}  // namespace bf::content
