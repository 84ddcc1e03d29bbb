#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/Ads.h"

namespace bf {

class Button;
class GameObject;
class Text;

// The desktop's advertising network: a network simulated inside the game. Adverts load after
// a short random delay (a share of loads fails, as with no fill), and every event comes from
// the simulator's own worker thread, as a phone network's do. A shown advert covers the game
// with a full-screen overlay drawn with the engine's UI: an interstitial with a close button,
// a rewarded advert counting down to its reward; a loaded banner is a strip at the bottom. The
// game is paused (time scale 0) while a full-screen advert is up.
//
// Its clock is the world's unscaled time, moved on once a frame by OnFrame, which also waits
// until the worker has delivered every event due by then; the worker delivers nothing at any
// other moment. A run with the same seed and input sees the same events on the same frames,
// headless or not, however long the worker takes.
class AdNetworkSimulator : public AdNetwork {
  public:
    struct Settings {
        float minLoadSeconds = 0.5f;
        float maxLoadSeconds = 2.0f;
        float failShare = 0.1f;      // of loads, 0 to 1
        float rewardSeconds = 5.0f;  // a rewarded advert's countdown to its reward
        double rewardAmount = 1.0;
        uint64_t seed = 1;
    };

    AdNetworkSimulator();
    ~AdNetworkSimulator() override;
    AdNetworkSimulator(const AdNetworkSimulator&) = delete;
    AdNetworkSimulator& operator=(const AdNetworkSimulator&) = delete;

    // Settings for the next world (and a fresh random sequence from their seed).
    void Configure(const Settings& settings);
    const Settings& settings() const { return settings_; }

    void SetPauseAppOnBackground(bool pause) override;
    void SetTestDeviceIds(const std::vector<std::string>& ids) override;
    void Initialize(std::function<void()> onComplete) override;
    void SetAppStateListener(std::function<void(AppState)> listener) override;
    AdPtr CreateAd(AdKind kind, const std::string& unitId, AdEvents events) override;
    void OpenAdInspector(std::function<void(const std::string&)> done) override;
    std::string TestUnitId(AdKind kind) const override;
    void OnFrame(World& world) override;
    void OnWorldEnd(World& world) override;

    // What the player sees: the full-screen advert up (if any), its seconds to the reward, and
    // whether the banner strip shows.
    bool showingFullScreen() const;
    AdKind showingKind() const;
    float secondsToReward() const;
    bool rewardEarned() const;
    bool bannerShowing() const;
    // The overlay's close button, as the player presses it.
    Button* closeButton() const { return closeButton_; }
    // Closes the advert up, as its close button does.
    void CloseShowing();

    struct SimAd;

  private:
    struct Job {
        double due;
        uint64_t seq;
        std::function<void()> run;
    };

    // Runs `run` on the worker once the clock reaches now + `delay`.
    void Post(double delay, std::function<void()> run);
    void WorkerLoop();
    bool HasDueJob() const;  // under the lock
    void Show(const std::shared_ptr<SimAd>& ad);
    void UpdateOverlay(World& world);
    void BuildOverlay(World& world);
    void Pause(World* world, bool paused);

    Settings settings_;
    Random random_;
    bool pauseOnBackground_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a job or a new clock
    std::condition_variable idle_;  // the main loop: the worker has caught up
    std::vector<Job> jobs_;
    uint64_t nextSeq_ = 0;
    double now_ = 0;
    bool busy_ = false;
    bool delivering_ = false;  // OnFrame waits for the due jobs: the worker may run them
    bool stop_ = false;
    std::thread worker_;
    uint64_t generation_ = 0;  // a world's end drops its jobs

    // Main loop only.
    std::shared_ptr<SimAd> showing_;
    double showStarted_ = 0;
    std::vector<std::weak_ptr<SimAd>> banners_;
    World* world_ = nullptr;
    float timeScaleBefore_ = 1;
    GameObject* overlay_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    GameObject* banner_ = nullptr;
    Text* titleText_ = nullptr;
    Text* countdownText_ = nullptr;
    Button* closeButton_ = nullptr;
};

}  // namespace bf
