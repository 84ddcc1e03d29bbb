#pragma once
#include <string>

namespace bf::content {

// The game's inline icons and HUD pictures, drawn at start-up (no image files). Labels show
// them with <sprite name=...>.
inline const std::string ICON_GOLD = "ui_goldicon";
inline const std::string ICON_GEM = "ui_gemicon";
inline const std::string ICON_ARROW = "ui_arrow";
inline const std::string ICON_SETTINGS = "ui_settings";
inline const std::string ICON_ROUND = "ui_round";  // a soft white disc for panels and bars

// Registers every icon in the sprite registry (again if already there).
void RegisterIcons();

}  // namespace bf::content
