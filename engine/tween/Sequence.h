#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace bf {

// A tween made of tweens laid out on one timeline. Build it in the frame it was made, from
// tweens made in that frame (they then play only as part of it):
//     Tweens::NewSequence().Append(a).Append(b).Join(c).AppendInterval(0.2f).AppendCallback(f);
// A tween in a sequence reads its start value when the sequence's time first reaches it, so
// relative steps follow each other. A sequence has linear easing unless given another one,
// which then shapes the whole timeline. Speed-based tweens cannot be laid out (their duration
// is not known yet): they play as ordinary tweens.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(Tween tween);
    // At the start of the last tween appended, inserted or prepended.
    Sequence& Join(Tween tween);
    // At `atTime` seconds into the sequence.
    Sequence& Insert(float atTime, Tween tween);
    // Before everything so far, which moves back by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

  private:
    friend class Tweens;
    Sequence(uint32_t owner, uint32_t slot, uint32_t generation) : Tween(owner, slot, generation) {}
};

}  // namespace bf
