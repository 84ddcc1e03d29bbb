#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace bf {
class World;
class Button;
class RectTransform;
class Transform;
}  // namespace bf

namespace bf::game {
class SubmissionCheckPoint;
}

namespace bf::app {

// A bot that plays the game as a person does: it looks at the game (where the digger, the
// bones and the blocks are, the bag, the gold, the prices, the panels) and answers through the
// input a person has, the joystick's axes and presses on the on-screen buttons. It never calls
// the game's operations nor edits its state. Tick it once before every frame.
class Autoplay {
  public:
    // Simulated seconds without progress (gold, gems, depth, bag, unlocks, pets owned, site)
    // before the log says the bot is stuck, and what it was trying to do.
    static constexpr float STUCK_SECONDS = 90.0f;

    Autoplay(World& world, uint64_t seed);
    void Tick(float dt);

    // "site 1, depth 12, gold 340, unlocks 3, helpers 0, pets 0, bag 12/33, digging"
    std::string ProgressLine() const;
    std::string Summary() const;
    // The pools' sizes (bones, coins, gems) and how many of each are out of them now, for the
    // hourly line of a long run.
    std::string PoolLine() const;
    const std::string& goal() const { return goal_; }

  private:
    enum class Plan { Dig, Sell, Donate, Pay, Cross, Shop };
    // A helper to hire or upgrade on the site the digger stands on.
    struct HelperBuy {
        int slot = -1;
        int32_t price = 0;
        bool hire = false;
    };

    bool GameReady() const;
    void Decide();
    void Steer(float dt);
    bool WalkTo(const Vec3& target, float arriveWithin);
    bool PressButtonNamed(const std::vector<std::string>& names);
    bool Press(Button* button);
    void StickTowards(Vec2 direction);
    void ReleaseStick();
    int Unlocks() const;
    Vec3 DiggerPosition() const;
    float DiggerRadius() const;
    game::SubmissionCheckPoint* CheapestUnlock(int site) const;
    bool NearestDigTarget(Vec3& out) const;
    // What the purse is kept for: the rest of the site's cheapest unpaid unlock, -1 when none.
    int32_t Reserve(int site) const;
    // Whether the purse can spare `price` for something that earns (an upgrade, a pet slot)
    // without putting off the next unlock for long.
    bool CanSpare(int32_t price, int site) const;
    // The hire price of the site's first helper while none is hired and the hub is open, else 0.
    int32_t FirstHelperPrice(int site) const;
    HelperBuy WantedHelper(int site) const;
    bool WantsRoll(int site) const;
    bool WantsInventory() const;
    // The helper shop, the pet shop and the pet inventory, worked by their buttons while open.
    // Covered: one is open but something shows over it (an advert), to be answered first.
    enum class PanelState { None, Worked, Covered };
    PanelState WorkPanels();
    // Whether a rewarded advert on screen still counts down to its reward ("Reward in 3 s").
    bool RewardComing() const;
    // Whether what a finger touches in the middle of a panel's backdrop is not the panel's.
    bool CoveredOver(const RectTransform* backdrop) const;
    void WorkHelperShop();
    void WorkPetShop();
    void WorkInventory();
    // Walks onto a shop's entrance; out of it first when it is already stood on.
    void GoToShop(Transform* entrance, const std::string& goal);

    World& world_;
    Random random_;
    // Simulated seconds played (a float summing 1/60 s steps would be minutes off after hours).
    double clock_ = 0;
    float decideIn_ = 0;
    Plan plan_ = Plan::Dig;
    std::string goal_ = "waiting for the game";
    Vec3 target_{0.0f};
    float arriveWithin_ = 0.5f;
    bool hasTarget_ = false;
    game::SubmissionCheckPoint* payingAt_ = nullptr;
    // A shop's entrance opens its panel when walked into: out of it before going in again.
    bool stepOut_ = false;
    Vec3 stepOutFrom_{0.0f};
    // Panels animate open and shut: the next press waits this long.
    float panelWait_ = 0;
    int hires_ = 0, upgrades_ = 0, rolls_ = 0, equips_ = 0;
    // The pets as they stood when the inventory was last closed: not opened again for them.
    int64_t inventoryDoneKey_ = -1;
    int64_t InventoryKey() const;
    // A button pressed last frame, released this one.
    bool pointerDown_ = false;
    Vec2 pointerAt_{0.0f};
    // Getting unstuck: a push in a random direction for a while.
    Vec3 lastPosition_{0.0f};
    float stillFor_ = 0;
    float wiggleFor_ = 0;
    Vec2 wiggle_{0.0f};
    Vec2 lastStick_{0.0f};
    // Progress, for the stuck line.
    int64_t progressKey_ = -1;
    float sinceProgress_ = 0;
    bool saidStuck_ = false;
    int stuckReports_ = 0;
    int pressed_ = 0;
    int64_t maxGold_ = 0;
    int maxDepth_ = 0;
};

}  // namespace bf::app
