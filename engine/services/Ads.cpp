/*
 * Picks the advertising network that the game's calls reach and ties it to the life of a world.
 * AdNetwork::Instance() hands back the installed network, or one shared fallback whose adverts
 * stay unloaded. AdFrame passes its world's Input phase on as OnFrame and its own destruction as
 * OnWorldEnd.
 */
#include "engine/services/Ads.h"

#include "engine/services/AdFrame.h"

namespace bf {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
    }
    return "?";
}

const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

namespace {
// The network when nothing is installed (scenes that tests build themselves): it starts, and
// never has an advert to give, so the game plays on as it would without a fill.
class NoFillNetwork : public AdNetwork {
    struct NoFillAd : Ad {
        AdKind k;
        explicit NoFillAd(AdKind kind) : k(kind) {}
        AdKind kind() const override { return k; }
        void Load() override {}
        bool IsLoaded() const override { return false; }
        void Show() override {}
        void Destroy() override {}
    };

  public:
    void SetPauseAppOnBackground(bool) override {}
    void SetTestDeviceIds(const std::vector<std::string>&) override {}
    void Initialize(std::function<void()>) override {}
    void SetAppStateListener(std::function<void(AppState)>) override {}
    // The events are dropped here, so neither loaded nor failedToLoad ever comes from these
    // adverts; a caller can only go by IsLoaded.
    AdPtr CreateAd(AdKind kind, const std::string&, AdEvents) override {
        return std::make_shared<NoFillAd>(kind);
    }
    void OpenAdInspector(std::function<void(const std::string&)> done) override {
        if (done) done("no advertising network is installed");
    }
    std::string TestUnitId(AdKind kind) const override { return AdKindName(kind); }
};
}  // namespace

AdNetwork& AdNetwork::Instance() {
    // Looked up on every call, so a network installed later takes over from the next call on.
    if (AdNetwork* n = installed()) return *n;
    static NoFillNetwork none;
    return none;
}

AdFrame::~AdFrame() {
    AdNetwork::Instance().OnWorldEnd(world_);
}

void AdFrame::OnPhase(Phase phase, float) {
    // One phase only: answering others too would move the network's clock several times a frame.
    if (phase == Phase::Input) AdNetwork::Instance().OnFrame(world_);
}

}  // namespace bf
