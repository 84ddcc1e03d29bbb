#pragma once
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"

namespace bf {
class Animator;
class FloatingJoystick;
}  // namespace bf

namespace bf::content {

// The digger as a level designer sets it up: its tuning, its model with the pickaxe and the bag
// anchor, its body and pick-up volume, its animator, its name tag and guidance line.
struct CharacterTuning {
    // Walking and climbing speeds in world units per second, on the site's scale (a dirt block
    // is about two units across, the character 1.8 units tall).
    float speed = 7.0f;
    float climbSpeed = 4.0f;
    // A turn of the stick is mostly followed within a tenth of a second.
    float rotationSpeed = 12.0f;
    float vibrationBuffer = 0.5f;
    // Heavy enough that the helper hub's push of 2000 is a firm shove (20 units per second).
    float mass = 100.0f;
    float capsuleRadius = 0.4f;
    float capsuleHeight = 1.8f;
    // Bones within this reach of the character's middle are picked up.
    float collectorRadius = 1.1f;
};

// Where a new game puts the character: on the first site's surface, in front of the pit.
inline const Vec3 CHARACTER_START{0.0f, 0.0f, -13.0f};

// The pick-up volumes of the character and the helpers sit on these layers.
inline constexpr const char* PLAYER_LAYER = "Player";

// The colours of a digger figure; the defaults are the character's own.
struct DiggerColors {
    Color skin = Colors::FromBytes(240, 196, 160);
    Color shirt = Colors::FromBytes(230, 120, 40);
    Color overalls = Colors::FromBytes(60, 96, 160);
    Color boots = Colors::FromBytes(74, 52, 36);
    Color hat = Colors::FromBytes(250, 200, 30);
    Color eyes = Colors::FromBytes(30, 26, 24);
    Color handle = Colors::FromBytes(150, 100, 55);
    Color metal = Colors::FromBytes(160, 166, 176);
    Color bag = Colors::FromBytes(140, 96, 56);
    Color strap = Colors::FromBytes(96, 64, 36);
    bool hardHat = false;  // a builder's hard hat instead of the miner's helmet and lamp
};

// A digger's model under `model`: its parts, the animator with the idle, run, climb and mining
// clips (the mining clip raises "EndMining" at its end), and the bag's anchor.
struct DiggerFigure {
    Animator* animator = nullptr;
    Transform* bagPos = nullptr;
};
DiggerFigure BuildDiggerFigure(World& world, GameObject* model, const DiggerColors& colors);

// Builds the character at `position`: the object tagged "Player" that carries the
// PlayerController, with everything the controller needs filled in except the joystick.
GameObject* BuildCharacter(World& world, const Vec3& position = CHARACTER_START,
                           const CharacterTuning& tuning = {});

// The floating joystick over the whole screen, with its ring and knob, on a canvas of its own
// below the HUD.
FloatingJoystick* BuildJoystick(World& world);

}  // namespace bf::content
