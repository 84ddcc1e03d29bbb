#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

// Tweens of an audio source. Their target is the source (Tweens::Kill(source) stops them) and
// they are killed when its object is destroyed.
namespace bf {

// Fades the source's volume from where it is to `endVolume`.
Tween DOFade(AudioSource* source, float endVolume, float duration);
// Bends the source's pitch from where it is to `endPitch`.
Tween DOPitch(AudioSource* source, float endPitch, float duration);

}  // namespace bf
