#include "engine/services/Ads.h"

#include "engine/services/AdFrame.h"
#include "engine/services/AdNetworkSimulator.h"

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

AdNetwork& AdNetwork::Instance() {
    if (AdNetwork* n = installed()) return *n;
    static AdNetworkSimulator simulator;
    return simulator;
}

AdFrame::~AdFrame() {
    AdNetwork::Instance().OnWorldEnd(world_);
}

void AdFrame::OnPhase(Phase phase, float) {
    if (phase == Phase::Input) AdNetwork::Instance().OnFrame(world_);
}

}  // namespace bf
