#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/SpriteRegistry.h"
#include "game/core/PetShopData.h"

namespace bf::game {
class LevelManager;
class UIManager;
}  // namespace bf::game

namespace bf::content {

// The pets as the designers made them: six per dig site (two of each tier), each a small animal
// of its own shape and colours built from primitives, with a walk and a rest, a picture for the
// cards, and a navigation agent that follows the character.
enum class PetBody { Hopper, Runner, Crawler, Bird, Bug, Dragon };

struct PetLook {
    const char* name;
    game::PetTier tier;
    PetBody body;
    Color main, second, accent;
    float size;  // 1 is a fox-sized pet, about knee-high to the digger
    // Extras that tell pets of one body apart.
    bool shell = false, longEars = false, pointEars = false, horns = false, antlers = false, wings = false,
         crest = false;
    float tail = 0.5f;  // tail length, 0 for none
};

// The looks of site `site`'s pets, in the order of its pet list.
const std::vector<PetLook>& SitePetLooks(int site);

// Site `site`'s pet list: names, tiers, the tier rule's multipliers and weights, pictures and
// follower templates (the pictures are painted on first use).
game::PetShopData SitePetShop(int site);

// The follower template of one look: the model with its animator, the agent and the follower.
TemplateRef PetTemplate(const PetLook& look);

// The sprite name of a pet's picture.
std::string PetSpriteName(const PetLook& look);
// The paw on the inventory's show button.
inline const std::string ICON_PAW = "ui_paw";
// The run's painting of the pet pictures and the paw, painted on first use (from any thread;
// nothing registered).
const std::vector<SpriteRef>& PaintedPetIcons();
// Paints the pets' pictures and the paw into the sprite registry (once per run).
void EnsurePetIcons();

// The pet shop with its outcome panel and the pet inventory with its show button, laid out for
// a phone held upright; fills in the manager's two canvases.
void BuildPetPanels(World& world, game::UIManager& ui);

}  // namespace bf::content
