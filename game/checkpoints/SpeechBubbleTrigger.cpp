/*
 * Makes a station's timed offer when the player comes near and takes it back when they leave or
 * the time runs out. The resting pop-up has to close before the bubble opens, so a shared flag
 * tells a late close whether the offer still stands.
 */
#include "game/checkpoints/SpeechBubbleTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/checkpoints/SubmissionCheckPoint.h"
#include "game/core/Const.h"
#include "game/ui/PopUpAnimation.h"

namespace bf::game {

void SpeechBubbleTrigger::OnTriggerEnter(Collider& other) {
    if (!submissionPointRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    StopCoroutine(offerRoutine);
    offerRoutine = StartCoroutine(Offer());
}

void SpeechBubbleTrigger::OnTriggerExit(Collider& other) {
    if (!submissionPointRef || !other.CompareTag(Const::PLAYER_TAG)) return;
    StopCoroutine(offerRoutine);
    offerRoutine = {};
    if (waitingOffer && *waitingOffer) {
        // Gone before the offer was made: it is not made, and the resting pop-up comes back.
        *waitingOffer = false;
        waitingOffer.reset();
        if (PopUpAnimation* rest = submissionPointRef->normalEarnMoneyPopUP) rest->Show();
        return;
    }
    CloseBubble();
}

Routine SpeechBubbleTrigger::Offer() {
    SubmissionCheckPoint* station = submissionPointRef;
    // Retires the offer of an earlier entry, whose callback holds its own pointer to the old flag
    // and may still be waiting.
    if (waitingOffer) *waitingOffer = false;
    waitingOffer = std::make_shared<bool>(true);
    auto speak = [station, offer = waitingOffer] {
        if (!*offer) return;
        *offer = false;
        station->ShowSpeechBubble(SubmissionCheckPoint::doublePriceString);
    };
    if (station->normalEarnMoneyPopUP) {
        station->normalEarnMoneyPopUP->Disable(speak);
    } else {
        speak();
    }
    // Counted from the entry, so the time the resting pop-up takes to close comes off the offer's
    // three seconds.
    co_await WaitSeconds(SECONDS);
    offerRoutine = {};
    CloseBubble();
}

void SpeechBubbleTrigger::CloseBubble() {
    SubmissionCheckPoint* station = submissionPointRef;
    station->HideSpeechBubble(0, nullptr, [station] {
        if (station->normalEarnMoneyPopUP) station->normalEarnMoneyPopUP->gameObject()->SetActive(true);
    });
}

}  // namespace bf::game
