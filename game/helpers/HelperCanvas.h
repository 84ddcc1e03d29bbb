#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace bf {
class Button;
class RectTransform;
}  // namespace bf

namespace bf::game {

class HelperUI;

// The helper shop: one entry per helper slot of the site the character stands on, where a slot
// is hired for gold or a rewarded advert, upgraded, and sent to the station or the science lab.
// One entry at a time offers its hire or upgrade for an advert.
class HelperCanvas : public Component {
  public:
    RectTransform* blackBG = nullptr;
    RectTransform* panel = nullptr;
    Button* closeButton = nullptr;
    std::vector<HelperUI*> helperList;  // in slot order

    // Binds the entries and the close button; called once by the UI manager.
    void Initialize();
    // Opens the panel for the current site, its entries filled from the live data and the
    // save (the tutorial argument has no effect). Ignored while it is open.
    void ShowHelperCavnas(bool tute);
    void HideHelperCanvas();
    // The wallet changed: the open entries' gold buttons follow it.
    void OnGoldChange(int gold);
    // The entry that offers the advert: a slot not hired yet, at random, else the cheapest
    // upgrade (the first slot on ties).
    void SetHelperAdsButton();
    // Tutorial pointer hooks; they change nothing.
    void SetHelperTuteFingerState(bool state);

    bool isOpen() const;
    // How many times the panel was asked to open.
    int32_t openRequests = 0;
};

}  // namespace bf::game
