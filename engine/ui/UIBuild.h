#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace bf {

class Button;
class GameObject;
class Image;
class Text;
class Transform;
class World;

// Shorthands for the engine's own screens (the desktop stand-ins of phone services), laid out
// for a phone held upright (1080 x 1920 reference units).
namespace UIBuild {
// A screen-space canvas over everything below `sortingOrder`, kept across scene loads.
GameObject* Overlay(World& world, const char* name, int sortingOrder);
// A full-size backdrop under `parent` that takes every press.
Image* Backdrop(World& world, const char* name, Transform* parent, Color color);
// A plain rectangle (a sprite from the registry when one of that name exists).
Image* Box(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
           const std::string& sprite = {});
Text* Label(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
            float fontSize, Color color, const std::string& text = {});
// A box that runs `onClick` when pressed, with a label on it.
Button* TextButton(World& world, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                   Color color, const std::string& text, float fontSize, Color textColor,
                   std::function<void()> onClick);
}  // namespace UIBuild

}  // namespace bf
