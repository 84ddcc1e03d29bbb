#include "app/Autoplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/collectibles/CollectibleGold.h"
#include "game/collectibles/CollectibleManager.h"
#include "game/collectibles/FossilCollectible.h"
#include "game/collectibles/GemCollectible.h"
#include "game/core/AIData.h"
#include "game/dig/Dirt.h"
#include "game/dig/DirtArea.h"
#include "game/dig/DirtLevel.h"
#include "game/dig/Ladder.h"
#include "game/dig/LadderTrigger.h"
#include "game/dig/Level.h"
#include "game/dig/Lift.h"
#include "game/dig/LiftTrigger.h"
#include "game/dig/LevelManager.h"
#include "game/helpers/HelperCanvas.h"
#include "game/helpers/HelperShopCollider.h"
#include "game/helpers/HelperUI.h"
#include "game/pets/PetCatalog.h"
#include "game/pets/PetInventoryCanvas.h"
#include "game/pets/PetShopCanvas.h"
#include "game/pets/PetShopCollider.h"
#include "game/pets/PetShopUI.h"
#include "game/player/Player.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UIManager.h"

namespace bf::app {

namespace {
// How often the bot looks again at what to do, in simulated seconds.
constexpr float DECIDE_EVERY = 0.25f;
// Standing still this long while pushing the stick counts as blocked.
constexpr float BLOCKED_SECONDS = 1.5f;
constexpr float WIGGLE_SECONDS = 0.6f;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

game::Level* Site(int index) {
    auto* lm = game::LevelManager::instance();
    if (!lm || index < 0 || index >= static_cast<int>(lm->activeLevelArea.size())) return nullptr;
    return lm->activeLevelArea[static_cast<size_t>(index)];
}

int32_t Remaining(const game::SubmissionCheckPoint* cp) {
    return std::max<int32_t>(0, cp->myUnlockCost - cp->moneyReceived);
}

// The pit's walls in x and z (a block is two units across: its centre lies one in from the wall).
bool PitBounds(game::Level* site, Vec2& lo, Vec2& hi) {
    game::DirtLevel* layer = site->dirtArea ? site->dirtArea->currentActiveDirtLevel : nullptr;
    if (!layer || layer->spawnedDirt.empty()) return false;
    lo = Vec2(std::numeric_limits<float>::max());
    hi = Vec2(std::numeric_limits<float>::lowest());
    // The blocks of a layer share one parent: its world matrix is made once, not once a block
    // (the same arithmetic as Transform::position, asked several times a frame).
    const Transform* parent = nullptr;
    Mat4 parentToWorld(1.0f);
    for (game::Dirt* dirt : layer->spawnedDirt) {
        if (!dirt) continue;
        const Transform* t = dirt->transform();
        if (t->parent() && t->parent() != parent) {
            parent = t->parent();
            parentToWorld = parent->localToWorldMatrix();
        }
        const Vec3 q =
            t->parent() ? Vec3(parentToWorld * Vec4(t->localPosition(), 1.0f)) : t->localPosition();
        lo = glm::min(lo, Vec2(q.x, q.z) - Vec2(1.0f));
        hi = glm::max(hi, Vec2(q.x, q.z) + Vec2(1.0f));
    }
    return true;
}

// Inside the pit's walls and below the surface around it.
bool InPit(game::Level* site, const Vec3& p, float surface) {
    Vec2 lo, hi;
    if (p.y > surface - 0.5f || !PitBounds(site, lo, hi)) return false;
    return p.x > lo.x - 0.2f && p.x < hi.x + 0.2f && p.z > lo.y - 0.2f && p.z < hi.y + 0.2f;
}

// Whether the segment a-b (in x and z) passes through the box lo-hi.
bool SegmentCrossesBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
    return Bounds::FromMinMax(Vec3(lo.x, -1.0f, lo.y), Vec3(hi.x, 1.0f, hi.y))
        .SegmentHits(Vec3(a.x, 0.0f, a.y), Vec3(b.x, 0.0f, b.y));
}

bool Shown(const Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// The first point to steer by from a to b round the box lo-hi (in x and z), by one of its
// corners or two neighbouring ones, whichever way is shorter; a corner already reached leads
// on to the next. Corners outside keepLo-keepHi (behind a wall) are not gone by.
Vec2 RoundTheBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi, Vec2 keepLo, Vec2 keepHi) {
    const Vec2 c[] = {{lo.x - 0.7f, lo.y - 0.7f},
                      {hi.x + 0.7f, lo.y - 0.7f},
                      {hi.x + 0.7f, hi.y + 0.7f},
                      {lo.x - 0.7f, hi.y + 0.7f}};
    auto usable = [&](Vec2 p) { return p.x > keepLo.x && p.x < keepHi.x && p.y > keepLo.y && p.y < keepHi.y; };
    auto clear = [&](Vec2 p, Vec2 q) { return !SegmentCrossesBox(p, q, lo, hi); };
    float best = std::numeric_limits<float>::max();
    Vec2 first = b;
    for (int i = 0; i < 4; ++i) {
        if (!usable(c[i]) || !clear(a, c[i])) continue;
        if (clear(c[i], b)) {
            const float cost = glm::length(c[i] - a) + glm::length(b - c[i]);
            if (cost < best) {
                best = cost;
                first = glm::length(c[i] - a) > 0.5f ? c[i] : b;
            }
        }
        for (int step : {1, 3}) {
            const Vec2 c2 = c[(i + step) % 4];
            if (!usable(c2) || !clear(c2, b)) continue;
            const float cost = glm::length(c[i] - a) + glm::length(c2 - c[i]) + glm::length(b - c2);
            if (cost < best) {
                best = cost;
                first = glm::length(c[i] - a) > 0.5f ? c[i] : c2;
            }
        }
    }
    return first;
}

// The lift's bottom end in x and z, while the lift is on.
bool LiftBottomBox(game::Level* site, Vec2& lo, Vec2& hi) {
    game::Lift* lift = site->dirtArea ? site->dirtArea->lift : nullptr;
    if (!lift || !Shown(lift->bottomLiftTrigger)) return false;
    const Collider* volume = lift->bottomLiftTrigger->gameObject()->GetComponent<Collider>();
    if (!volume || !volume->isActiveAndEnabled()) return false;
    const Bounds b = volume->bounds();
    lo = Vec2(b.min().x, b.min().z);
    hi = Vec2(b.max().x, b.max().z);
    return true;
}

// The site's open helper hub and its shop's entrance, or null.
Transform* HelperEntrance(game::Level* site) {
    if (site)
        for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints)
            if (cp && cp->helperHub && cp->unlocked && Shown(cp->helperShopEntrance))
                return cp->helperShopEntrance->transform();
    return nullptr;
}

Transform* PetEntrance(game::Level* site) {
    if (site)
        for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints)
            if (cp && cp->petHub && cp->unlocked && Shown(cp->petShopCollider))
                return cp->petShopCollider->transform();
    return nullptr;
}

bool Owns(const game::Player& player, const std::shared_ptr<game::PetData>& pet) {
    return std::find(player.petsOwned.begin(), player.petsOwned.end(), pet) != player.petsOwned.end();
}

bool Wears(const game::Player& player, const std::shared_ptr<game::PetData>& pet) {
    return std::find(player.petsEquipped.begin(), player.petsEquipped.end(), pet) !=
           player.petsEquipped.end();
}

// The owned pet not worn that gives most, or null.
std::shared_ptr<game::PetData> BestSparePet(const game::Player& player) {
    std::shared_ptr<game::PetData> best;
    for (const auto& pet : player.petsOwned)
        if (pet && !Wears(player, pet) && (!best || pet->multiplier > best->multiplier)) best = pet;
    return best;
}

// The slot of the worn pet that gives least, or -1.
int WeakestWornSlot(const game::Player& player) {
    int slot = -1;
    for (size_t i = 0; i < player.petsEquipped.size(); ++i)
        if (player.petsEquipped[i] &&
            (slot < 0 || player.petsEquipped[i]->multiplier < player.petsEquipped[slot]->multiplier))
            slot = static_cast<int>(i);
    return slot;
}

// The price of the next pet slot, 0 when all three are usable.
int32_t NextSlotPrice(const game::Player& player, const game::PetInventoryCanvas* inventory) {
    const int usable = player.playerUnlockedInventoryCount;
    if (usable >= game::PetInventoryCanvas::SLOT_COUNT) return 0;
    const game::PetShopUI* slot = inventory && usable < static_cast<int>(inventory->equippedPetUIList.size())
                                      ? inventory->equippedPetUIList[static_cast<size_t>(usable)]
                                      : nullptr;
    return slot ? slot->myUnlockCost : 0;
}

}  // namespace

Autoplay::Autoplay(World& world, uint64_t seed) : world_(world), random_(seed ^ 0x5eedb07ULL) {}

bool Autoplay::GameReady() const {
    auto* ui = game::UIManager::instance();
    return world_.activeScene() == "Game" && game::PlayerController::instance() && game::Player::instance() &&
           game::LevelManager::instance() && ui &&
           !(ui->loadingPanel && ui->loadingPanel->gameObject()->activeInHierarchy());
}

Vec3 Autoplay::DiggerPosition() const {
    return game::PlayerController::instance()->transform()->position();
}

float Autoplay::DiggerRadius() const {
    const auto* body = game::PlayerController::instance()->gameObject()->GetComponent<CapsuleCollider>();
    return body ? body->radius() : 0.5f;
}

int Autoplay::Unlocks() const {
    int n = 0;
    auto* lm = game::LevelManager::instance();
    for (game::Level* level : lm->activeLevelArea)
        if (level)
            for (game::SubmissionCheckPoint* cp : level->submissionCheckPoints)
                if (cp && cp->unlock && cp->unlocked) ++n;
    return n;
}

void Autoplay::Tick(float dt) {
    Input& input = Input::Of(world_);
    clock_ += dt;
    // A press lasts one frame.
    if (pointerDown_) {
        input.PushPointer(PointerEventType::Up, pointerAt_);
        pointerDown_ = false;
        return;
    }
    if (!GameReady()) {
        ReleaseStick();
        return;
    }
    auto* player = game::Player::instance();
    auto* lm = game::LevelManager::instance();
    game::Level* site = Site(lm->currentLevel);
    int depth = site && site->dirtArea ? site->dirtArea->upperCurrentLevel : 0;
    maxGold_ = std::max<int64_t>(maxGold_, player->Gold());
    maxDepth_ = std::max(maxDepth_, depth);
    const int64_t key = static_cast<int64_t>(player->Gold()) * 131 + depth * 7919 + Unlocks() * 104729 +
                        lm->currentLevel * 1299709 + player->collectibleAmt * 15485863 +
                        static_cast<int64_t>(player->Gem()) * 179424673 +
                        static_cast<int64_t>(player->petsOwned.size()) * 982451653;
    if (key != progressKey_) {
        progressKey_ = key;
        sinceProgress_ = 0;
        saidStuck_ = false;
    } else if ((sinceProgress_ += dt) >= STUCK_SECONDS && !saidStuck_) {
        const Vec3 p = DiggerPosition();
        Log::Warning(
            "autoplay: stuck for {:.0f} s while {} (the digger at ({:.1f}, {:.1f}, {:.1f}), site {}, bag "
            "{}/{}, "
            "gold {})",
            sinceProgress_, goal_, p.x, p.y, p.z, lm->currentLevel, player->collectibleAmt,
            player->maxCarryCapacity, player->Gold());
        std::vector<Vec3> corners;
        std::string path = "no path";
        if (hasTarget_ && world_.Get<Navigation>().CalculatePath(p, target_, corners)) {
            path = "path";
            for (const Vec3& c : corners) path += fmt::format(" ({:.1f}, {:.1f}, {:.1f})", c.x, c.y, c.z);
        }
        Log::Warning("autoplay: heading for ({:.1f}, {:.1f}, {:.1f}) by {}", target_.x, target_.y, target_.z,
                     path);
        saidStuck_ = true;
        ++stuckReports_;
    }
    panelWait_ -= dt;
    if ((decideIn_ -= dt) <= 0) {
        decideIn_ = DECIDE_EVERY;
        // The shops and the pets' panel are worked by their buttons; other panels that open by
        // themselves (a level-up) are closed the way a player would, by their own button.
        // A dialog over everything asks for a rating: not now. Whatever else shows over an open
        // panel (an advert, which stops the game's clock and with it the panel's own opening or
        // closing) is closed first: the panel's buttons cannot be touched until it is gone.
        if (PressButtonNamed({"notnow"})) return;
        // A rewarded advert counts down to its reward: closed before, it gives nothing.
        if (RewardComing()) {
            ReleaseStick();
            return;
        }
        const PanelState panels = WorkPanels();
        if (panels == PanelState::Worked) return;
        if (PressButtonNamed({"ok", "close", "exit", "continue", "collect"})) return;
        if (panels == PanelState::Covered) {
            ReleaseStick();
            return;
        }
        Decide();
    } else if (auto* ui = game::UIManager::instance();
               (ui->helperCanvas && ui->helperCanvas->isOpen()) ||
               (ui->petShopCanvas && ui->petShopCanvas->isOpen()) ||
               (ui->inventoryCanvas && ui->inventoryCanvas->isOpen())) {
        ReleaseStick();
        return;
    }
    Steer(dt);
    if (std::getenv("BF_AUTOPLAY_TRACE") &&
        static_cast<int>(clock_ * 2) != static_cast<int>((clock_ - dt) * 2)) {
        const Vec3 p = DiggerPosition();
        auto* pc = game::PlayerController::instance();
        Log::Info(
            "autoplay trace: at ({:.2f}, {:.2f}, {:.2f}) stick ({:.2f}, {:.2f}) target ({:.1f}, {:.1f}, "
            "{:.1f}) "
            "ladder {} dirt {} hit {} liftControl {}",
            p.x, p.y, p.z, lastStick_.x, lastStick_.y, target_.x, target_.y, target_.z, pc->onLadder,
            pc->onDirt, pc->hitDirt, pc->liftControl);
    }
}

game::SubmissionCheckPoint* Autoplay::CheapestUnlock(int siteIndex) const {
    game::Level* site = Site(siteIndex);
    if (!site) return nullptr;
    game::SubmissionCheckPoint* best = nullptr;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints) {
        if (!cp || !cp->unlock || cp->unlocked || cp->isMaxLevelUnlocker || !cp->unlockCollider) continue;
        if (!cp->unlockCollider->gameObject()->activeInHierarchy()) continue;
        if (!best || Remaining(cp) < Remaining(best)) best = cp;
    }
    return best;
}

bool Autoplay::NearestDigTarget(Vec3& out) const {
    auto* lm = game::LevelManager::instance();
    game::Level* site = Site(lm->currentLevel);
    if (!site || !site->dirtArea) return false;
    const Vec3 me = DiggerPosition();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    // Bones that lie free first: they are what the bag is for.
    if (auto* cm = game::CollectibleManager::instance())
        for (game::FossilCollectible* bone : cm->spawnedFossilCollectibles) {
            if (!bone || !bone->canCollect || bone->taken || bone->unload ||
                bone->fossilID != lm->currentLevel)
                continue;
            if (!bone->gameObject()->activeInHierarchy()) continue;
            const Vec3 p = bone->transform()->position();
            const float d = Flat(p, me) + std::abs(p.y - me.y) * 4;
            if (d < best) {
                best = d;
                out = p;
                found = true;
            }
        }
    if (found) return true;
    game::DirtLevel* layer = site->dirtArea->currentActiveDirtLevel;
    if (!layer) return false;
    for (game::Dirt* dirt : layer->spawnedDirt) {
        if (!dirt || !dirt->active || !dirt->gameObject()->activeInHierarchy()) continue;
        const Vec3 p = dirt->transform()->position();
        // Nearest first, with a pull towards the front rows so the layer is cleared in sweeps.
        const float d = Flat(p, me);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

int32_t Autoplay::Reserve(int site) const {
    game::SubmissionCheckPoint* unlock = CheapestUnlock(site);
    return unlock ? Remaining(unlock) : -1;
}

bool Autoplay::CanSpare(int32_t price, int site) const {
    const int32_t gold = game::Player::instance()->Gold();
    if (price <= 0 || gold < price) return false;
    const int32_t reserve = Reserve(site);
    // Nothing left to unlock here: half the purse at most on one purchase.
    if (reserve < 0) return int64_t{price} * 2 <= gold;
    // Small next to the unlock, and from a purse already half way there.
    return int64_t{price} * 4 <= reserve && gold - price >= reserve / 2;
}

int32_t Autoplay::FirstHelperPrice(int siteIndex) const {
    game::Level* site = Site(siteIndex);
    if (!HelperEntrance(site)) return 0;
    const game::AIData& data = site->myLevelData.levelAIData;
    if (std::find(data.unlockedList.begin(), data.unlockedList.end(), true) != data.unlockedList.end())
        return 0;
    return data.baseData.baseUnlockCost;
}

// Helpers carry bones for as long as the game runs: a site's first is hired as soon as the
// purse holds its price, the others unless the next unlock costs less (that comes first).
// Upgrades only from what the purse can spare.
Autoplay::HelperBuy Autoplay::WantedHelper(int siteIndex) const {
    game::Level* site = Site(siteIndex);
    if (!HelperEntrance(site)) return {};
    const game::AIData& data = site->myLevelData.levelAIData;
    const int32_t gold = game::Player::instance()->Gold();
    const int32_t reserve = Reserve(siteIndex);
    const int32_t hire = data.baseData.baseUnlockCost;
    const bool first = FirstHelperPrice(siteIndex) > 0;
    HelperBuy cheapest;
    for (int slot = 0; slot < static_cast<int>(data.unlockedList.size()); ++slot) {
        if (!data.unlockedList[static_cast<size_t>(slot)]) {
            if (hire > 0 && gold >= hire && (first || reserve < 0 || hire <= reserve))
                return {slot, hire, true};
            continue;
        }
        const int32_t price = game::HelperUI::UpgradePrice(data, slot, siteIndex);
        if (cheapest.slot < 0 || price < cheapest.price) cheapest = {slot, price, false};
    }
    if (cheapest.slot >= 0 && CanSpare(cheapest.price, siteIndex)) return cheapest;
    return {};
}

// A roll while a pet of this site is still missing and the gems cover it.
bool Autoplay::WantsRoll(int siteIndex) const {
    if (!PetEntrance(Site(siteIndex))) return false;
    const auto* pets = game::PetCatalog::SitePets(siteIndex);
    auto* player = game::Player::instance();
    if (!pets || player->Gem() < game::PetShopCanvas::RollCost(siteIndex)) return false;
    for (const auto& pet : *pets)
        if (pet && !Owns(*player, pet)) return true;
    return false;
}

// A pet owned that would raise the multiplier: a free slot for it, a slot worth buying for it
// (slots pay like helpers: each worn pet adds its whole multiplier), or a weaker pet to swap.
bool Autoplay::WantsInventory() const {
    auto* player = game::Player::instance();
    auto* ui = game::UIManager::instance();
    const auto spare = BestSparePet(*player);
    if (!spare || !ui->inventoryCanvas) return false;
    if (static_cast<int>(player->petsEquipped.size()) < player->playerUnlockedInventoryCount) return true;
    const int32_t slotPrice = NextSlotPrice(*player, ui->inventoryCanvas);
    const int32_t reserve = Reserve(game::LevelManager::instance()->currentLevel);
    if (slotPrice > 0 && player->Gold() >= slotPrice && (reserve < 0 || slotPrice <= reserve)) return true;
    const int weakest = WeakestWornSlot(*player);
    return weakest >= 0 && spare->multiplier > player->petsEquipped[static_cast<size_t>(weakest)]->multiplier;
}

bool Autoplay::RewardComing() const {
    for (Text* text : world_.FindObjectsOfType<Text>())
        if (text->gameObject()->name == "Countdown" && text->gameObject()->activeInHierarchy() &&
            text->text.rfind("Reward in", 0) == 0)
            return true;
    return false;
}

bool Autoplay::CoveredOver(const RectTransform* backdrop) const {
    if (!backdrop || !backdrop->gameObject()->activeInHierarchy()) return false;
    const auto corners = backdrop->GetWorldCorners();
    const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    Graphic* hit = UISystem::Of(world_).Raycast(UISystem::CanvasFrameToScreen(Vec2(centre.x, centre.y)));
    // The backdrop, the panel and its cards all hang under the panel's own canvas.
    const Transform* canvas = backdrop->transform()->parent();
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == canvas) return false;
    return true;
}

Autoplay::PanelState Autoplay::WorkPanels() {
    auto* ui = game::UIManager::instance();
    const RectTransform* backdrop = nullptr;
    if (ui->helperCanvas && ui->helperCanvas->isOpen())
        backdrop = ui->helperCanvas->blackBG;
    else if (ui->petShopCanvas && ui->petShopCanvas->isOpen())
        backdrop = ui->petShopCanvas->blackBG;
    else if (ui->inventoryCanvas && ui->inventoryCanvas->isOpen())
        backdrop = ui->inventoryCanvas->blackBG;
    else
        return PanelState::None;
    ReleaseStick();
    if (CoveredOver(backdrop)) return PanelState::Covered;
    if (panelWait_ > 0) return PanelState::Worked;
    if (ui->helperCanvas && ui->helperCanvas->isOpen()) WorkHelperShop();
    else if (ui->petShopCanvas && ui->petShopCanvas->isOpen()) WorkPetShop();
    else WorkInventory();
    return PanelState::Worked;
}

void Autoplay::WorkHelperShop() {
    game::HelperCanvas* shop = game::UIManager::instance()->helperCanvas;
    // Opening or closing: the close button shows once the panel stands.
    if (!Shown(shop->closeButton) || !shop->closeButton->IsInteractable()) return;
    const int site = game::LevelManager::instance()->currentLevel;
    const HelperBuy want = WantedHelper(site);
    if (want.slot >= 0) {
        Button* press = nullptr;
        int slot = want.slot;
        for (game::HelperUI* entry : shop->helperList) {
            if (!entry || (want.hire ? entry->hired() : entry->myIndex != want.slot)) continue;
            if (Shown(entry->helperButton) && entry->helperButton->IsInteractable()) {
                press = entry->helperButton;
                slot = entry->myIndex;
                break;
            }
            // The entry that offers its hire or upgrade for an advert has only that button.
            if (!press && Shown(entry->adsButton)) {
                press = entry->adsButton;
                slot = entry->myIndex;
            }
        }
        if (press && Press(press)) {
            Log::Info(
                "autoplay: {} helper {} of site {} ({} gold{})", want.hire ? "hiring" : "upgrading", slot,
                site, want.price,
                press == shop->helperList[static_cast<size_t>(slot)]->adsButton ? ", by an advert" : "");
            ++(want.hire ? hires_ : upgrades_);
            panelWait_ = 0.3f;
            return;
        }
    }
    if (Press(shop->closeButton)) {
        panelWait_ = 0.8f;
        stepOut_ = true;
        stepOutFrom_ = DiggerPosition();
    }
}

void Autoplay::WorkPetShop() {
    game::PetShopCanvas* shop = game::UIManager::instance()->petShopCanvas;
    const int site = game::LevelManager::instance()->currentLevel;
    const bool outcome = Shown(shop->outcomePanel);
    Button* close = outcome ? shop->closeOutcomeButton : shop->closeButton;
    if (!Shown(close)) return;  // still opening
    if (WantsRoll(site) && Press(outcome ? shop->rollOutcomeButton : shop->rollButton)) {
        Log::Info("autoplay: rolling a pet at site {} ({} gems)", site, game::PetShopCanvas::RollCost(site));
        ++rolls_;
        panelWait_ = 0.3f;
        return;
    }
    if (Press(close)) {
        panelWait_ = 0.8f;
        stepOut_ = true;
        stepOutFrom_ = DiggerPosition();
    }
}

void Autoplay::WorkInventory() {
    auto* player = game::Player::instance();
    game::PetInventoryCanvas* inventory = game::UIManager::instance()->inventoryCanvas;
    if (!Shown(inventory->closeButton)) return;  // still opening
    const auto spare = BestSparePet(*player);
    const int usable = player->playerUnlockedInventoryCount;
    const int32_t price = NextSlotPrice(*player, inventory);
    const int32_t reserve = Reserve(game::LevelManager::instance()->currentLevel);
    const int weakest = WeakestWornSlot(*player);
    auto slotButton = [&](int slot) -> Button* {
        if (slot < 0 || slot >= static_cast<int>(inventory->equippedPetUIList.size())) return nullptr;
        game::PetShopUI* card = inventory->equippedPetUIList[static_cast<size_t>(slot)];
        return card && Shown(card->equipButton) ? card->equipButton : nullptr;
    };
    Button* press = nullptr;
    std::string what;
    if (spare && static_cast<int>(player->petsEquipped.size()) < usable) {
        for (game::PetShopUI* card : inventory->petUIList)
            if (card && card->myData == spare && Shown(card->equipButton)) press = card->equipButton;
        what = fmt::format("equipping {}", spare->petName);
    } else if (spare && price > 0 && player->Gold() >= price && (reserve < 0 || price <= reserve)) {
        press = slotButton(usable);
        what = fmt::format("buying pet slot {} ({} gold)", usable, price);
    } else if (spare && weakest >= 0 &&
               spare->multiplier > player->petsEquipped[static_cast<size_t>(weakest)]->multiplier) {
        press = slotButton(weakest);
        what = fmt::format("taking off {} for {}",
                           player->petsEquipped[static_cast<size_t>(weakest)]->petName, spare->petName);
    }
    if (press && Press(press)) {
        Log::Info("autoplay: {}", what);
        ++equips_;
        panelWait_ = 0.3f;
        return;
    }
    if (Press(inventory->closeButton)) {
        // Nothing more to do here until the pets or the slots change.
        inventoryDoneKey_ = InventoryKey();
        panelWait_ = 0.8f;
    }
}

int64_t Autoplay::InventoryKey() const {
    auto* player = game::Player::instance();
    return static_cast<int64_t>(player->petsOwned.size()) * 1000 +
           static_cast<int64_t>(player->petsEquipped.size()) * 10 + player->playerUnlockedInventoryCount +
           (player->Gold() >= NextSlotPrice(*player, game::UIManager::instance()->inventoryCanvas) ? 100000
                                                                                                   : 0);
}

void Autoplay::GoToShop(Transform* entrance, const std::string& goal) {
    const Vec3 me = DiggerPosition();
    const Vec3 at = entrance->position();
    // Stood on the entrance and nothing opened: out and in again.
    if (!stepOut_ && Flat(me, at) < 0.4f) {
        stepOut_ = true;
        stepOutFrom_ = me;
    }
    plan_ = Plan::Shop;
    goal_ = goal;
    hasTarget_ = true;
    arriveWithin_ = 0.3f;
    target_ = at;
    if (stepOut_) {
        Vec3 away = at - entrance->parent()->position();
        away.y = 0;
        away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(0, 0, -1);
        target_ = at + away * 3.0f;
        goal_ = "stepping out of the shop's entrance, to walk in again";
    }
}

void Autoplay::Decide() {
    auto* player = game::Player::instance();
    auto* pc = game::PlayerController::instance();
    auto* lm = game::LevelManager::instance();
    if (pc->onLift) {
        goal_ = "riding the lift";
        hasTarget_ = false;
        return;
    }
    game::Level* site = Site(lm->currentLevel);
    if (!site) return;
    const Vec3 me = DiggerPosition();
    if (stepOut_ && Flat(me, stepOutFrom_) > 2.5f) stepOut_ = false;
    // The pets' panel from the HUD, when an owned pet would raise the multiplier.
    if (!payingAt_ && !pc->onLadder && WantsInventory() && InventoryKey() != inventoryDoneKey_ &&
        Press(game::UIManager::instance()->inventoryCanvas->showPetInventoryButton)) {
        goal_ = "looking at the pets";
        panelWait_ = 0.3f;
        return;
    }
    // Paying: stay on the pad while the ticks take gold.
    if (payingAt_) {
        if (payingAt_->unlocked || player->Gold() <= 0) {
            if (payingAt_->unlocked) Log::Info("autoplay: {} is open", payingAt_->gameObject()->name);
            payingAt_ = nullptr;
        } else {
            plan_ = Plan::Pay;
            return;
        }
    }
    const bool full = player->IsCarryFull();
    // A sale goes on until the bag is empty (one bone every 0.05 s).
    const bool selling = plan_ == Plan::Sell && player->collectibleAmt > 0;
    game::SubmissionCheckPoint* station = nullptr;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints)
        if (cp && cp->earnMoney) station = cp;
    Vec3 dig;
    const bool canDig = NearestDigTarget(dig);
    // An open science lab that is not complete takes a full bag (the whole bag, one bone at a
    // time) before the station does.
    game::SubmissionCheckPoint* lab = nullptr;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints)
        if (cp && cp->monument && cp->unlocked && !site->dinoLiveCompleted && cp->buildCollider &&
            cp->buildCollider->gameObject()->activeInHierarchy())
            lab = cp;
    const bool donating = plan_ == Plan::Donate && player->collectibleAmt > 0;
    if (lab && site->aiMonumentPos && (full || donating)) {
        plan_ = Plan::Donate;
        goal_ = fmt::format("donating {} bones to the science lab", player->collectibleAmt);
        target_ = site->aiMonumentPos->position();
        arriveWithin_ = 0.4f;
        hasTarget_ = true;
        return;
    }
    // Sell a full bag; sell what is carried too when the pit holds nothing more to take.
    if ((full || selling || (!canDig && player->collectibleAmt > 0)) && station) {
        plan_ = Plan::Sell;
        goal_ = fmt::format("selling {} bones at the station", player->collectibleAmt);
        // Where the site sends its helpers to sell: the middle of the station's selling volume.
        target_ = site->aiMoneyPos ? site->aiMoneyPos->position() : station->transform()->position();
        arriveWithin_ = 0.4f;
        hasTarget_ = true;
        return;
    }
    // Spend on the cheapest unlock of this site once the purse covers it. Once the first-time
    // guidance is done, the site's first helper comes before any unlock that costs as much,
    // but for the science lab (a completed lab doubles what the site's bones fetch).
    if (player->collectibleAmt == 0 || full) {
        auto* tutorial = game::TutorialManager::instance();
        const int32_t helper =
            tutorial && tutorial->tutorialCompleted ? FirstHelperPrice(lm->currentLevel) : 0;
        if (game::SubmissionCheckPoint* unlock = CheapestUnlock(lm->currentLevel);
            unlock && player->Gold() >= Remaining(unlock) && Remaining(unlock) > 0 &&
            (helper <= 0 || Remaining(unlock) < helper || unlock->monument)) {
            plan_ = Plan::Pay;
            payingAt_ = unlock;
            goal_ = fmt::format("paying {} gold into {}", Remaining(unlock), unlock->gameObject()->name);
            // The middle of the pad, which need not stand where the checkpoint does.
            const Collider* pad = unlock->unlockCollider;
            target_ = pad->transform()->TransformPoint(Vec3(pad->center().x, 0.0f, pad->center().z));
            arriveWithin_ = 0.3f;
            hasTarget_ = true;
            return;
        }
    }
    // Shopping, on the way out of the pit or from the surface: helpers, then pets.
    const bool shopping = player->collectibleAmt == 0 || !InPit(site, me, site->transform()->position().y);
    if (shopping) {
        if (const HelperBuy want = WantedHelper(lm->currentLevel); want.slot >= 0) {
            GoToShop(HelperEntrance(site),
                     fmt::format("{} helper {} for {} gold", want.hire ? "hiring" : "upgrading", want.slot,
                                 want.price));
            return;
        }
        if (WantsRoll(lm->currentLevel)) {
            GoToShop(PetEntrance(site), fmt::format("rolling a pet for {} gems",
                                                    game::PetShopCanvas::RollCost(lm->currentLevel)));
            return;
        }
    }
    // A next site that is open: cross to it once nothing here is affordable (what is left
    // unpaid is too dear for now, and the next site pays better) and the site has its first
    // helper, unless that costs more than twice what the next site did.
    int32_t nextSitePrice = 0;
    for (game::SubmissionCheckPoint* cp : site->submissionCheckPoints)
        if (cp && cp->unlockLevel) nextSitePrice = cp->myUnlockCost;
    const int32_t firstHelper = FirstHelperPrice(lm->currentLevel);
    const bool hireFirst = firstHelper > 0 && firstHelper <= int64_t{nextSitePrice} * 2;
    if (lm->currentLevel + 1 < static_cast<int>(lm->activeLevelArea.size()) && player->collectibleAmt == 0 &&
        !hireFirst) {
        if (game::Level* next = Site(lm->currentLevel + 1); next && next->dirtArea) {
            plan_ = Plan::Cross;
            goal_ = fmt::format("crossing the bridge to site {}", lm->currentLevel + 1);
            target_ = next->dirtArea->transform()->position();
            arriveWithin_ = 2.0f;
            hasTarget_ = true;
            return;
        }
    }
    if (canDig) {
        plan_ = Plan::Dig;
        goal_ = fmt::format("digging at depth {} ({} bones in the bag)",
                            site->dirtArea ? site->dirtArea->upperCurrentLevel : 0, player->collectibleAmt);
        target_ = dig;
        arriveWithin_ = 0.0f;  // a block is dug by running into it, not by standing on it
        hasTarget_ = true;
        return;
    }
    goal_ = "waiting for the pit";
    hasTarget_ = false;
}

void Autoplay::Steer(float dt) {
    auto* pc = game::PlayerController::instance();
    if (pc->onLift) {
        ReleaseStick();
        return;
    }
    const Vec3 me = DiggerPosition();
    // Blocked: a push somewhere else for a moment.
    if (wiggleFor_ > 0) {
        wiggleFor_ -= dt;
        StickTowards(wiggle_);
        return;
    }
    if (!hasTarget_) {
        ReleaseStick();
        return;
    }
    if (pc->onLadder) {
        // Up the rungs when the goal is above, down when below; held up on the rungs (a block
        // under the ladder), a push sideways lets go.
        if ((stillFor_ += dt) > BLOCKED_SECONDS) {
            if (std::abs(me.y - lastPosition_.y) < 0.2f) {
                wiggleFor_ = WIGGLE_SECONDS;
                wiggle_ = Vec2(random_.Value() < 0.5f ? -1.0f : 1.0f, 0.0f);
            }
            stillFor_ = 0;
            lastPosition_ = me;
        }
        StickTowards(Vec2(0.0f, target_.y > me.y - 0.5f ? 1.0f : -1.0f));
        return;
    }
    if (!WalkTo(target_, arriveWithin_)) {
        ReleaseStick();
        stillFor_ = 0;
        lastPosition_ = me;
        return;
    }
    // Blocked: hardly any way made over the last moments while pushing (a body pressed into a
    // wall shivers in place, so single frames are no measure).
    if ((stillFor_ += dt) > BLOCKED_SECONDS) {
        if (Flat(me, lastPosition_) < 0.3f) {
            wiggleFor_ = WIGGLE_SECONDS;
            const float a = random_.Range(0.0f, 6.2831853f);
            wiggle_ = Vec2(std::cos(a), std::sin(a));
        }
        stillFor_ = 0;
        lastPosition_ = me;
    }
}

// Pushes the stick along the navigation path to `target`; false once there. The pit's floor
// and the surface meet only at the ladder: the way between them goes up or down its rungs.
bool Autoplay::WalkTo(const Vec3& target, float arriveWithin) {
    const Vec3 me = DiggerPosition();
    if (Flat(me, target) <= arriveWithin && std::abs(me.y - target.y) < 2.5f) return false;
    auto* lm = game::LevelManager::instance();
    game::Level* site = Site(lm->currentLevel);
    if (site && site->dirtArea && site->dirtArea->ladder && site->dirtArea->upperCurrentLevel > 0) {
        const float surface = site->transform()->position().y;
        const bool meInPit = InPit(site, me, surface);
        const bool targetInPit = InPit(site, target, surface);
        game::Ladder* ladder = site->dirtArea->ladder;
        if (meInPit && !targetInPit && ladder->downTrigger) {
            const Vec3 foot = ladder->downTrigger->transform()->position();
            if (Flat(me, foot) > 0.6f) return WalkTo(Vec3(foot.x, me.y, foot.z), 0.5f), true;
            StickTowards(Vec2(0.0f, 1.0f));  // into the rungs: the climb starts
            return true;
        }
        if (!meInPit && targetInPit && ladder->topOfLadder) {
            const Vec3 top = ladder->topOfLadder->transform()->position();
            if (Flat(me, top) > 0.6f) return WalkTo(Vec3(top.x, me.y, top.z), 0.5f), true;
            StickTowards(Vec2(0.0f, -1.0f));  // over the rim onto the rungs: the climb down starts
            return true;
        }
    }
    std::vector<Vec3> corners;
    Vec3 next = target;
    // Out of the pit the path starts on the surface, never on the pit's floor below.
    Vec3 from = me;
    if (site && site->dirtArea && !InPit(site, me, site->transform()->position().y))
        from.y = std::max(me.y, site->transform()->position().y) + 1.0f;
    const bool pathFound = world_.Get<Navigation>().CalculatePath(from, target, corners);
    if (std::getenv("BF_AUTOPLAY_TRACE") && std::getenv("BF_AUTOPLAY_PATHS")) {
        std::string path;
        for (const Vec3& c : corners) path += fmt::format(" ({:.1f}, {:.1f}, {:.1f})", c.x, c.y, c.z);
        Log::Info("autoplay path from ({:.1f}, {:.1f}, {:.1f}):{}", from.x, from.y, from.z, path);
    }
    if (pathFound && corners.size() >= 2) {
        // The first corner far enough away to steer by; a climb or a drop (a ladder or lift link)
        // is walked into horizontally.
        for (size_t i = 1; i < corners.size(); ++i) {
            next = corners[i];
            if (Flat(corners[i], me) > 0.3f) break;
        }
    }
    // On the surface the way goes round an opened pit, never over its edge; round an untouched
    // one too on the way to somewhere else (its first layer is walked into only to dig it).
    Vec2 lo, hi;
    const float surface = site ? site->transform()->position().y : 0.0f;
    if (site && site->dirtArea && PitBounds(site, lo, hi) && !InPit(site, me, surface) &&
        (site->dirtArea->upperCurrentLevel > 0 || !InPit(site, target, surface))) {
        lo -= Vec2(0.8f);
        hi += Vec2(0.8f);
        const Vec2 a(me.x, me.z), b(next.x, next.z);
        if (a.x > lo.x && a.x < hi.x && a.y > lo.y && a.y < hi.y) {
            // On the rim: first away from the edge, straight out from the nearest wall.
            const float gaps[] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
            const Vec2 outs[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            int side =
                static_cast<int>(std::min_element(std::begin(gaps), std::end(gaps)) - std::begin(gaps));
            next = Vec3(a.x + outs[side].x * 2.0f, me.y, a.y + outs[side].y * 2.0f);
        } else if (SegmentCrossesBox(a, b, lo, hi)) {
            const Vec2 first = RoundTheBox(a, b, lo, hi, Vec2(std::numeric_limits<float>::lowest()),
                                           Vec2(std::numeric_limits<float>::max()));
            next = Vec3(first.x, me.y, first.y);
        }
    }
    // In the pit the lift's bottom end (on from depth 100) carries whoever walks into it up to
    // the surface: the way to a block goes round it on the pit's side, a block in front of it
    // is walked at from that side, and the stick lets go before the digger would step in.
    Vec2 liftLo, liftHi;
    const bool nearLift = site && InPit(site, me, surface) && InPit(site, target, surface) &&
                          LiftBottomBox(site, liftLo, liftHi);
    if (nearLift) {
        const float body = DiggerRadius();
        const Vec2 lo2 = liftLo - Vec2(body + 0.6f), hi2 = liftHi + Vec2(body + 0.6f);
        // The pit's side of the lift: towards the middle of the pit, in z.
        Vec2 pitLo, pitHi;
        PitBounds(site, pitLo, pitHi);
        const float pitSide = (pitLo.y + pitHi.y) * 0.5f < (liftLo.y + liftHi.y) * 0.5f ? -1.0f : 1.0f;
        const Vec2 a(me.x, me.z), b(next.x, next.z);
        const Vec2 t(target.x, target.z);
        auto inside = [](Vec2 p, Vec2 l, Vec2 h) { return p.x > l.x && p.x < h.x && p.y > l.y && p.y < h.y; };
        if (inside(a, lo2, hi2)) {
            // At its edge already (brought down by the lift, or on a block that broke): back out
            // into the pit first, before the next layer down drops the digger into it.
            next = Vec3(me.x, me.y, pitSide < 0 ? lo2.y - 0.3f : hi2.y + 0.3f);
        } else if (inside(t, lo2, hi2)) {
            // A block in front of the lift: first to the spot before it, then straight at it.
            const Vec2 before(t.x, pitSide < 0 ? lo2.y - 0.3f : hi2.y + 0.3f);
            const bool inFront = std::abs(a.x - t.x) < 0.4f && (a.y - before.y) * pitSide <= 0.4f;
            if (!inFront) {
                Vec2 first = before;
                if (SegmentCrossesBox(a, before, lo2, hi2))
                    first = RoundTheBox(a, before, lo2, hi2, pitLo, pitHi);
                next = Vec3(first.x, me.y, first.y);
            } else {
                next = target;
            }
        } else if (SegmentCrossesBox(a, b, lo2, hi2)) {
            const Vec2 first = RoundTheBox(a, b, lo2, hi2, pitLo, pitHi);
            next = Vec3(first.x, me.y, first.y);
        }
    }
    Vec2 d(next.x - me.x, next.z - me.z);
    if (glm::length(d) < 1e-3f) d = Vec2(target.x - me.x, target.z - me.z);
    // Over a block: on through it the way the digger was going (a block breaks when run into).
    if (glm::length(d) < 0.35f && glm::length(lastStick_) > 0.5f) d = lastStick_;
    if (glm::length(d) < 1e-3f) return false;
    d = glm::normalize(d);
    if (nearLift) {
        // A step more would touch the lift's end: no further that way.
        const Vec2 ahead = Vec2(me.x, me.z) + d * (DiggerRadius() + 0.5f);
        if (ahead.x > liftLo.x && ahead.x < liftHi.x && ahead.y > liftLo.y && ahead.y < liftHi.y) {
            ReleaseStick();
            return true;
        }
    }
    StickTowards(d);
    return true;
}

void Autoplay::StickTowards(Vec2 direction) {
    Input& input = Input::Of(world_);
    // The stick's x is the world's x, its y the world's z.
    lastStick_ = glm::clamp(direction, Vec2(-1.0f), Vec2(1.0f));
    input.SetStick(lastStick_);
}

void Autoplay::ReleaseStick() {
    Input& input = Input::Of(world_);
    if (input.hasScriptedStick()) input.ClearStick();
}

bool Autoplay::Press(Button* button) {
    auto* rt = button->gameObject()->GetComponent<RectTransform>();
    if (!rt) return false;
    const auto corners = rt->GetWorldCorners();
    const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Vec2 screen = UISystem::CanvasFrameToScreen(Vec2(centre.x, centre.y));
    // Only what a finger could touch there: the topmost graphic must be the button's.
    Graphic* hit = UISystem::Of(world_).Raycast(screen);
    if (std::getenv("BF_AUTOPLAY_TRACE"))
        Log::Info("autoplay trace: {} at ({:.0f}, {:.0f}) shows {}", button->gameObject()->name, screen.x,
                  screen.y, hit ? hit->gameObject()->name : std::string("nothing"));
    if (!hit) return false;
    for (Transform* t = hit->transform(); t; t = t->parent())
        if (t == button->transform()) {
            ReleaseStick();
            Input::Of(world_).PushPointer(PointerEventType::Down, screen);
            pointerDown_ = true;
            pointerAt_ = screen;
            ++pressed_;
            Log::Info("autoplay: pressing {}", button->gameObject()->name);
            return true;
        }
    return false;
}

bool Autoplay::PressButtonNamed(const std::vector<std::string>& names) {
    for (Button* b : world_.FindObjectsOfType<Button>()) {
        if (!b->IsInteractable() || !b->gameObject()->activeInHierarchy()) continue;
        const std::string name = Lower(b->gameObject()->name);
        for (const std::string& want : names)
            if (name.find(want) != std::string::npos && Press(b)) return true;
    }
    return false;
}

std::string Autoplay::ProgressLine() const {
    if (!GameReady()) return "autoplay: waiting for the game";
    auto* player = game::Player::instance();
    auto* lm = game::LevelManager::instance();
    game::Level* site = Site(lm->currentLevel);
    int helpers = 0;
    for (game::Level* level : lm->activeLevelArea)
        if (level) helpers += static_cast<int>(level->spawnedAI.size());
    return fmt::format(
        "autoplay: site {}, depth {}, gold {}, gems {}, unlocks {}, sites {}, helpers {}, pets {} of {} "
        "worn (x{}), bag {}/{}, level {}; {}",
        lm->currentLevel, site && site->dirtArea ? site->dirtArea->upperCurrentLevel : 0, player->Gold(),
        player->Gem(), Unlocks(), lm->activeLevelArea.size(), helpers, player->petsEquipped.size(),
        player->petsOwned.size(), game::PetShopUI::FormatFloat(player->totalMultiplier),
        player->collectibleAmt, player->maxCarryCapacity, player->playerLevel, goal_);
}

std::string Autoplay::PoolLine() const {
    auto* cm = game::CollectibleManager::instance();
    if (!cm) return "pools: none";
    // Out of the pool: shown, or riding in a hidden carrier's bag (a bone that keeps its site).
    size_t bones = 0, coins = 0, gems = 0;
    for (const auto* b : cm->spawnedFossilCollectibles)
        bones += b->gameObject()->activeInHierarchy() || b->fossilID != -1;
    for (const auto* c : cm->spawnedGoldCollectibles) coins += c->gameObject()->activeInHierarchy();
    for (const auto* g : cm->spawnedGemCollectibles) gems += g->gameObject()->activeInHierarchy();
    return fmt::format("pools: {} bones ({} out), {} coins ({} out), {} gems ({} out)",
                       cm->spawnedFossilCollectibles.size(), bones, cm->spawnedGoldCollectibles.size(), coins,
                       cm->spawnedGemCollectibles.size(), gems);
}

std::string Autoplay::Summary() const {
    return fmt::format(
        "autoplay summary: {:.0f} s played, most gold {}, deepest {}, {} presses ({} hires, {} upgrades, {} "
        "pet "
        "rolls, {} pet changes), {} stuck reports; {}",
        clock_, maxGold_, maxDepth_, pressed_, hires_, upgrades_, rolls_, equips_, stuckReports_,
        ProgressLine());
}

}  // namespace bf::app
