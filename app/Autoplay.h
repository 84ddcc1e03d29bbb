#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace bf {
class World;
class Button;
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
    // Simulated seconds without progress (gold, depth, unlocks, sites) before the log says the
    // bot is stuck, and what it was trying to do.
    static constexpr float STUCK_SECONDS = 90.0f;

    Autoplay(World& world, uint64_t seed);
    void Tick(float dt);

    // "site 1, depth 12, gold 340, unlocks 3, helpers 0, pets 0, bag 12/33, digging"
    std::string ProgressLine() const;
    std::string Summary() const;
    // The pools' sizes (bones, coins, gems), for the hourly line of a long run.
    std::string PoolLine() const;
    const std::string& goal() const { return goal_; }

  private:
    enum class Plan { Dig, Sell, Donate, Pay, Cross };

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
    game::SubmissionCheckPoint* CheapestUnlock(int site) const;
    bool NearestDigTarget(Vec3& out) const;

    World& world_;
    Random random_;
    float clock_ = 0;
    float decideIn_ = 0;
    Plan plan_ = Plan::Dig;
    std::string goal_ = "waiting for the game";
    Vec3 target_{0.0f};
    float arriveWithin_ = 0.5f;
    bool hasTarget_ = false;
    game::SubmissionCheckPoint* payingAt_ = nullptr;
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
