#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/ServiceOverride.h"

namespace bf {

class World;

enum class AdKind { Banner, Interstitial, Rewarded };
const char* AdKindName(AdKind kind);

// The application as the advertising network sees it.
enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);

// What an advert tells its owner. Set before loading. The network may call any of these from
// a thread of its own, at any time until the advert is destroyed: handlers must only hand the
// news over to the game's main loop.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const std::string& currencyCode, int64_t valueMicros)> paid;
    // Rewarded adverts only: the player watched long enough for the reward.
    std::function<void(double amount)> earnedReward;
};

// One advert of a network: a banner, an interstitial or a rewarded advert.
class Ad {
  public:
    virtual ~Ad() = default;
    virtual AdKind kind() const = 0;
    virtual void Load() = 0;
    // Loaded and not yet shown (a banner: loaded).
    virtual bool IsLoaded() const = 0;
    // Full-screen adverts cover the game until the player closes them; a banner shows its strip.
    virtual void Show() = 0;
    // No events follow.
    virtual void Destroy() = 0;
};
using AdPtr = std::shared_ptr<Ad>;

// The advertising network a phone game links (banners, interstitials, rewarded adverts).
// Instance() is the installed one: the game's runner installs the desktop simulator
// (AdNetworkSimulator) for every run, tests install a fake. With nothing installed (a scene a
// test builds itself) adverts never load, so play goes on as without a fill. Every call is made
// from the game's main loop; events come back on whatever thread the network likes.
class AdNetwork : public ServiceSlot<AdNetwork> {
  public:
    virtual ~AdNetwork() = default;

    // Holds the game while a full-screen advert is up (the network's pause-on-background option).
    virtual void SetPauseAppOnBackground(bool pause) = 0;
    // Devices that get test adverts; child-directed treatment stays unspecified.
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    // Starts the network; `onComplete` may run on any thread.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // The application moving to the front or the back; may run on any thread.
    virtual void SetAppStateListener(std::function<void(AppState)> listener) = 0;
    // A banner is a standard-size strip at the bottom of the screen.
    virtual AdPtr CreateAd(AdKind kind, const std::string& unitId, AdEvents events) = 0;
    // The network's debugging screen; `done` gets an empty message on success.
    virtual void OpenAdInspector(std::function<void(const std::string& error)> done) = 0;
    // The network's published test unit of each kind.
    virtual std::string TestUnitId(AdKind kind) const = 0;

    // Called by the engine once a frame on the main loop (the AdFrame subsystem): the network
    // moves its clock on, and overlays it draws follow it.
    virtual void OnFrame(World& /*world*/) {}
    // The world it drew in is ending: whatever it showed there is gone.
    virtual void OnWorldEnd(World& /*world*/) {}

    static AdNetwork& Instance();

    // Adverts switched off for this run (the command line's --no-ads): the game shows none and
    // hands rewards over at once.
    static inline bool switchedOff = false;
};

}  // namespace bf
