/*
 * Keeps what the game asks of the advertising network instead of acting on it, so that a test can
 * inspect the request and answer it later. CreateAd moves the caller's events into a new FakeAd
 * and adds it to `ads`; the test fetches it through Last or Of and raises its events, which run
 * the callbacks directly in the calling thread. Initialize, SetAppStateListener and
 * OpenAdInspector only store their callbacks, and the test runs those itself.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/services/Ads.h"

namespace bf {

// Test stand-in for the advertising network: records every call and every advert made, and
// lets the test play the network's part by raising an advert's events itself (from any thread).
class FakeAdNetwork : public AdNetwork {
  public:
    struct FakeAd : Ad {
        AdKind adKind;
        std::string unitId;
        AdEvents events;
        int loads = 0, shows = 0, destroys = 0;
        bool loaded = false;  // set by the test (or by Loaded())

        FakeAd(AdKind k, std::string unit, AdEvents e)
            : adKind(k), unitId(std::move(unit)), events(std::move(e)) {}
        AdKind kind() const override { return adKind; }
        // Only counts: `loaded` stays false and no event is raised until the test calls Loaded()
        // or FailToLoad().
        void Load() override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        // Does not look at `loaded`, so a test can see from `shows` that an advert was shown too
        // early.
        void Show() override { ++shows; }
        // The advert stays in `ads` with its events intact, so the test can still raise one after
        // the game has destroyed it.
        void Destroy() override { ++destroys; }

        // The network's side: each raises the event as the network would.
        void Loaded() {
            // Set before the event, so a handler that asks IsLoaded() already gets true.
            loaded = true;
            if (events.loaded) events.loaded();
        }
        void FailToLoad(const std::string& m) {
            if (events.failedToLoad) events.failedToLoad(m);
        }
        void Opening() {
            if (events.opening) events.opening();
        }
        void Closed() {
            if (events.closed) events.closed();
        }
        void Impression() {
            if (events.impression) events.impression();
        }
        void FailToShow(const std::string& m) {
            if (events.failedToShow) events.failedToShow(m);
        }
        void Paid(const std::string& currency, int64_t micros) {
            if (events.paid) events.paid(currency, micros);
        }
        void EarnReward(double amount) {
            if (events.earnedReward) events.earnedReward(amount);
        }
    };

    bool pauseAppOnBackground = false;
    std::vector<std::string> testDeviceIds;
    int initializeCalls = 0;
    std::function<void()> initComplete;
    std::function<void(AppState)> appStateListener;
    std::vector<std::shared_ptr<FakeAd>> ads;
    std::function<void(const std::string&)> inspectorDone;

    void SetPauseAppOnBackground(bool pause) override { pauseAppOnBackground = pause; }
    void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDeviceIds = ids; }
    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        // Not run here: start-up stays pending until the test calls `initComplete`. A second
        // Initialize replaces the callback.
        initComplete = std::move(onComplete);
    }
    void SetAppStateListener(std::function<void(AppState)> listener) override {
        appStateListener = std::move(listener);
    }
    AdPtr CreateAd(AdKind kind, const std::string& unitId, AdEvents events) override {
        ads.push_back(std::make_shared<FakeAd>(kind, unitId, std::move(events)));
        // The list and the caller share the advert, so it outlives the caller's pointer.
        return ads.back();
    }
    void OpenAdInspector(std::function<void(const std::string&)> done) override {
        inspectorDone = std::move(done);
    }
    std::string TestUnitId(AdKind kind) const override { return std::string("test-") + AdKindName(kind); }

    // The adverts of one kind made so far, oldest first.
    std::vector<std::shared_ptr<FakeAd>> Of(AdKind kind) const {
        std::vector<std::shared_ptr<FakeAd>> out;
        for (const auto& a : ads)
            if (a->adKind == kind) out.push_back(a);
        return out;
    }
    // Null when no advert of this kind has been made.
    std::shared_ptr<FakeAd> Last(AdKind kind) const {
        auto all = Of(kind);
        return all.empty() ? nullptr : all.back();
    }
};

}  // namespace bf
