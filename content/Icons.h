#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace bf::content {

// The game's inline icons and HUD pictures, painted from shapes at start-up into one texture
// (no image files). Labels show them with <sprite name=...>; images take them by name.
inline const std::string ICON_GOLD = "ui_goldicon";
inline const std::string ICON_GEM = "ui_gemicon";
inline const std::string ICON_ARROW = "ui_arrow";
inline const std::string ICON_SETTINGS = "ui_settings";
inline const std::string ICON_ROUND = "ui_round";          // a soft white disc for panels and bars
inline const std::string ICON_ROUNDED_BOX = "ui_rounded";  // a white box with round corners
inline const std::string ICON_BONE = "ui_boneicon";
inline const std::string ICON_LOCK = "ui_lock";
inline const std::string ICON_STAR = "ui_star";
inline const std::string ICON_CHECK = "ui_check";
inline const std::string ICON_CLOSE = "ui_close";
inline const std::string ICON_PLUS = "ui_plus";
inline const std::string ICON_SOUND_ON = "ui_sound_on";            // a speaker sounding
inline const std::string ICON_SOUND_OFF = "ui_sound_off";          // a speaker struck through
inline const std::string ICON_VIBRATION_ON = "ui_vibration_on";    // a phone buzzing
inline const std::string ICON_VIBRATION_OFF = "ui_vibration_off";  // a still phone struck through
inline const std::string ICON_STICK_RING = "ui_joystick_ring";     // where the finger went down
inline const std::string ICON_STICK_KNOB = "ui_joystick_knob";     // follows the finger

// Registers every icon in the sprite registry (again if already there). They are painted once
// per run; later calls register the same pictures.
void RegisterIcons();

// Paints the whole set anew (RegisterIcons keeps the first painting for the run).
std::vector<SpriteRef> PaintIcons();
// The run's painting of the set, painted on first use (from any thread; nothing registered).
const std::vector<SpriteRef>& PaintedIcons();

// Registers them unless they are there already.
void EnsureIcons();

// Paints and registers the two the title card shows (the disc and the bone) unless they are
// there already: the splash shows them at once while the whole set is painted off the frame.
void RegisterSplashIcons();

// Every icon name, in the order they are painted.
const std::vector<std::string>& IconNames();

}  // namespace bf::content
