#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace bf::game {

class SubmissionCheckPoint;

// A volume by a station: the player walking by hears it offer double for bones for a few
// seconds.
class SpeechBubbleTrigger : public Component {
  public:
    // How long the offer stays up.
    static constexpr float SECONDS = 3.0f;

    SubmissionCheckPoint* submissionPointRef = nullptr;  // the station it speaks for

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    Routine Offer();
    // Closes the bubble at once; the resting pop-up comes back.
    void CloseBubble();

    RoutineHandle offerRoutine;
    // The offer waiting for the resting pop-up to close: true while it may still speak. Leaving
    // before the pop-up has gone sets it false, so the late close shows nothing.
    std::shared_ptr<bool> waitingOffer;
};

}  // namespace bf::game
