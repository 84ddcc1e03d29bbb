#pragma once
#include <vector>

#include "engine/core/World.h"
#include "game/core/LevelData.h"

namespace bf::game {
class LevelManager;
}

namespace bf::content {

// The dig sites as a level designer lays them out. World units: a dirt block is 2 across and
// 2 high, the character 1.8 tall. A site is 52 wide along x and 48 deep along z around its
// pit; sites stand one site spacing (64.5) apart, joined by a bridge over the gap between them.
struct DigSiteLayout {
    static constexpr float BLOCK = 2.0f;
    static constexpr int PIT_BLOCKS = 8;  // blocks per side of the pit
    static constexpr int PIT_LAYERS = 3;
    static constexpr float PIT_HALF = BLOCK * PIT_BLOCKS * 0.5f;  // the hole spans +-8 in x and z
    static constexpr float HALF_WIDTH = 26.0f;                    // the surface spans +-26 in x
    static constexpr float FRONT = -28.0f;                        // and -28 to 20 in z
    static constexpr float BACK = 20.0f;
    // The level manager's site spacing at its default, and the gap the bridge spans.
    static constexpr float SITE_SPACING = 64.5f;
    static constexpr float GAP = SITE_SPACING - 2 * HALF_WIDTH;
    // The pit's shaft walls, ladder and lift reach this far down: past the depth cap's 2000.
    static constexpr float SHAFT_DEPTH = 2010.0f;
    // The bridge to the next site leaves the right edge here and is this wide.
    static constexpr float BRIDGE_Z = 10.0f;
    static constexpr float BRIDGE_WIDTH = 4.0f;
    static constexpr int BRIDGE_PLANKS = 20;
};

// One dig site: surface, pit with its three layers, ladder, lift, portal, frames and walls,
// depth sign, flash, bridge with its pass points, the checkpoints' places, the helpers' anchor
// points and the navigation surfaces. The game scene holds one; the level manager builds the
// others from the same template.
GameObject* BuildDigSite(Transform* parent);
TemplateRef DigSiteTemplate();

// A dirt block: its collider, look, animator with the break animation, and gold sparkle.
GameObject* BuildDirtBlock(Transform* parent);
TemplateRef DirtBlockTemplate();

// The four sites' records: textures, dinosaurs, helpers and pets.
std::vector<game::LevelData> SiteLevelDatas();
// Paints what the sites' records show (their textures, the bone and live dinosaurs' pictures)
// ahead of the first SiteLevelDatas; not to be called while another thread builds a scene.
void PaintSitePictures();
// How many dig sites the designers made.
int SiteCount();

// Puts the first site in the scene and gives the level manager its template and records.
void SetUpDigSites(World& world, game::LevelManager& levels);

}  // namespace bf::content
