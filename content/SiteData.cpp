/*
 * Turns a table of four site themes into the level records the game runs on. A theme supplies
 * colours, a seed, the lab's dinosaur and the helpers' numbers; Textures paints from the colours
 * and Record fills in the lab and helper data. SiteLevelDatas then adds the bone dinosaur and the
 * pet shop, which come from other modules under the same site index. The painted textures are kept
 * for the whole run and shared, while the records are made afresh on each call.
 */
#include <memory>
#include <string>
#include <vector>

#include "content/BoneDinosaur.h"
#include "content/DigSite.h"
#include "content/LiveDinosaur.h"
#include "content/Pets.h"
#include "engine/render/ProceduralTexture.h"

namespace bf::content {

namespace {

// What makes one site look and play like itself.
struct SiteTheme {
    const char* name;  // as the designers call it
    Color grass, grassDark;
    Color soil, soilDark;  // the light and the dark dirt
    Color earth;
    Color bone;
    // Textures uses this seed and the nine after it, one for each texture. The themes' seeds are
    // spaced so that these ranges do not meet: 11 to 20, 23 to 32, 37 to 46 and 53 to 62.
    uint32_t seed;
    // The science lab's dinosaur (the kind of the site's bone dinosaur) and the bones it needs:
    // the first lab is done with a bag and a half of the first site's bones.
    const char* dinosaur;
    int32_t labBones;
    // Helpers: names and a line about each, carry capacity, speed, prices.
    const char* helpers[4];
    const char* helperLines[4];
    int32_t baseCarry;
    float baseSpeed;
    int32_t hirePrice;
    int32_t upgradePrice;
};

// The position in this table is the site index, also passed to the dinosaur and pet functions, so
// reordering or adding a site must be matched there. Values are filled in by position and must
// follow the field order of SiteTheme.
const SiteTheme THEMES[4] = {
    {"Fern Meadow",
     {0.38f, 0.68f, 0.26f, 1},
     {0.22f, 0.46f, 0.16f, 1},
     {0.60f, 0.42f, 0.26f, 1},
     {0.40f, 0.27f, 0.16f, 1},
     {0.42f, 0.29f, 0.18f, 1},
     {0.93f, 0.89f, 0.77f, 1},
     11,
     "Brachiosaurus",
     45,
     {"Digby", "Marla", "Otto", "Pip"},
     {"Slow and steady; never drops a bone.", "Knows every layer by its smell.",
      "Digs with both hands at once.", "Small, quick and always first down."},
     6,
     3.5f,
     250,
     100},
    {"Red Canyon",
     {0.62f, 0.60f, 0.30f, 1},
     {0.45f, 0.40f, 0.18f, 1},
     {0.74f, 0.42f, 0.25f, 1},
     {0.52f, 0.26f, 0.14f, 1},
     {0.55f, 0.30f, 0.18f, 1},
     {0.95f, 0.86f, 0.72f, 1},
     23,
     "Tyrannosaurus",
     90,
     {"Rusty", "Sable", "Bram", "Cleo"},
     {"Grew up among the red rocks.", "Reads the canyon walls like a book.", "Swings a pick twice his size.",
      "Never tires in the midday heat."},
     8,
     3.8f,
     1200,
     200},
    {"Frost Hollow",
     {0.70f, 0.80f, 0.82f, 1},
     {0.50f, 0.62f, 0.66f, 1},
     {0.55f, 0.52f, 0.50f, 1},
     {0.36f, 0.34f, 0.34f, 1},
     {0.40f, 0.38f, 0.38f, 1},
     {0.90f, 0.92f, 0.94f, 1},
     37,
     "Triceratops",
     180,
     {"Tundra", "Ivo", "Frida", "Nils"},
     {"Warm hands, cold nerves.", "Finds bones under any frost.", "Has not felt cold in years.",
      "Hums while he digs; the ice cracks."},
     10,
     4.1f,
     6000,
     500},
    {"Ash Volcano",
     {0.42f, 0.40f, 0.36f, 1},
     {0.28f, 0.26f, 0.24f, 1},
     {0.36f, 0.30f, 0.30f, 1},
     {0.20f, 0.16f, 0.16f, 1},
     {0.24f, 0.19f, 0.18f, 1},
     {0.88f, 0.82f, 0.70f, 1},
     53,
     "Stegosaurus",
     360,
     {"Cinder", "Basalt", "Ash", "Magma"},
     {"Does not mind the heat at all.", "Hard as the rock she digs.", "Quiet, tireless, covered in soot.",
      "Digs faster when the ground rumbles."},
     12,
     4.4f,
     30000,
     1000},
};

// Takes a texture kind's defaults by value and replaces just the colours and the seed, so the
// other settings stay as the defaults have them.
ProceduralTextureParams Params(ProceduralTextureParams p, Color base, Color dark, uint32_t seed) {
    p.baseColor = base;
    p.darkColor = dark;
    // A quarter brighter, capped at 1: a channel of 0.60 becomes 0.75, and 0.93 would be 1.16 and
    // becomes 1.
    p.lightColor = glm::min(base * 1.25f, Color(1.0f));
    // Scaling a colour scales its alpha too. The undug bone's base arrives with alpha 0.65, which
    // would give about 0.81 here, so the light colour is made opaque again.
    p.lightColor.a = 1;
    p.seed = seed;
    return p;
}

// Derives ten textures from a theme's few colours by scaling them, each with its own seed so that
// two of the same kind do not repeat one pattern.
game::LevelTextureData Textures(const SiteTheme& s) {
    using P = ProceduralTexture;
    game::LevelTextureData t;
    t.grassTexture = P::Grass(Params(P::GrassDefaults(), s.grass, s.grassDark, s.seed));
    t.levelTurfTexture = P::Grass(Params(P::GrassDefaults(), s.grass * 0.92f, s.grassDark, s.seed + 1));
    t.lightDirtTexture = P::Dirt(Params(P::DirtDefaults(), s.soil, s.soilDark, s.seed + 2));
    t.darkDirtTexture = P::Dirt(Params(P::DirtDefaults(), s.soilDark, s.soilDark * 0.7f, s.seed + 3));
    t.earthTexure = P::Dirt(Params(P::DirtDefaults(), s.earth, s.earth * 0.7f, s.seed + 4));
    t.frameLDTexture = P::Dirt(Params(P::DirtDefaults(), s.soil * 1.1f, s.soil * 0.8f, s.seed + 5));
    t.frameDLTexture = P::Dirt(Params(P::DirtDefaults(), s.soilDark * 0.9f, s.soilDark * 0.6f, s.seed + 6));
    t.levelCoverTexture = P::Wood(Params(P::WoodDefaults(), s.soil * 0.9f, s.soilDark * 0.7f, s.seed + 7));
    t.boneTexture = P::Bone(Params(P::BoneDefaults(), s.bone, s.bone * 0.78f, s.seed + 8));
    // Darkened bone with the dark soil as its second colour, so a bone still in the ground looks
    // dirtier than a dug one.
    t.undugBoneTexture = P::Bone(Params(P::BoneDefaults(), s.bone * 0.65f, s.soilDark, s.seed + 9));
    return t;
}

// Leaves the bone dinosaur's record and the pet shop unset; SiteLevelDatas adds them. The site
// must be a valid index into THEMES, as it is not checked.
game::LevelData Record(int site, const game::LevelTextureData& textures) {
    const SiteTheme& s = THEMES[site];
    game::LevelData d;
    d.levelTextureData = textures;
    game::ScienceLabData& lab = d.levelScienceLabData;
    lab.dinosaurName = s.dinosaur;
    lab.bonesToComplete = s.labBones;
    const BoneDinosaurFill fill = LabDinosaurFillHeights(site);
    lab.startDinofillAmt = fill.start;
    lab.kneeStartFill = fill.knee;
    lab.maxDinofillAmt = fill.top;
    lab.dinosaurLabPrefab = LabDinosaurTemplate(site);
    lab.dinosaurAIPrefab = LiveDinosaurTemplate(site);
    lab.dinoSprite = LiveDinosaurPicture(site);
    // A reference into the record, so the lines below write straight into d.
    game::AIBaseData& ai = d.levelAIData.baseData;
    // The bound matches the size of both theme arrays; change them together.
    for (int i = 0; i < 4; ++i) {
        ai.nameList.emplace_back(s.helpers[i]);
        ai.descList.emplace_back(s.helperLines[i]);
    }
    ai.baseDigCapacity = s.baseCarry;
    // This step and the speed step below are the same for each site; the base values and prices
    // come from the theme.
    ai.digCapacityUpgrade = 2;
    ai.baseMovementSpeed = s.baseSpeed;
    ai.moveSpeedPercentUpgrade = 0.3f;
    ai.baseUnlockCost = s.hirePrice;
    ai.baseUpgradeCost = s.upgradePrice;
    // Four zeros, as many as there are helpers, so each record starts without upgrades.
    d.levelAIData.upgradeCount = {0, 0, 0, 0};
    return d;
}

}  // namespace

int SiteCount() {
    // Taken from the table, so a new theme is counted without a change here.
    return static_cast<int>(std::size(THEMES));
}

namespace {
// Painted once per run and shared by every scene built afterwards.
const std::vector<game::LevelTextureData>& SiteTextures() {
    // A local static is initialised once even if two threads arrive together; the second waits.
    // This lets the preparing worker and a scene builder both call it.
    static const std::vector<game::LevelTextureData> textures = [] {
        std::vector<game::LevelTextureData> out;
        for (const SiteTheme& s : THEMES) out.push_back(Textures(s));
        return out;
    }();
    return textures;
}
}  // namespace

// Called for its side effects: the textures are stored in SiteTextures, and the pictures are
// requested early so that the scene need not wait for them.
void PaintSitePictures() {
    SiteTextures();
    for (int i = 0; i < SiteCount(); ++i) {
        BoneDinosaurPicture(i);
        LiveDinosaurPicture(i);
    }
}

std::vector<game::LevelData> SiteLevelDatas() {
    // The pets' records hold run-time state, so each scene gets records of its own.
    const std::vector<game::LevelTextureData>& textures = SiteTextures();
    std::vector<game::LevelData> records;
    for (size_t i = 0; i < std::size(THEMES); ++i) {
        // SiteTextures is filled in table order, so textures[i] belongs to theme i.
        records.push_back(Record(static_cast<int>(i), textures[i]));
        records.back().earnMoneyDinoData = BoneDinosaurRecord(static_cast<int>(i));
        // Has to follow the assignment above, which replaces the whole bone dinosaur record and
        // would overwrite the sprite.
        records.back().earnMoneyDinoData.dinoBoneSprite = BoneDinosaurPicture(static_cast<int>(i));
        records.back().levelPetShopData = SitePetShop(static_cast<int>(i));
    }
    return records;
}

}  // namespace bf::content
