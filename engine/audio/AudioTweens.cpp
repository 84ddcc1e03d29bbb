/*
 * Builds tweens that go through the source's own getters and setters, so each value is clamped
 * there; a null source gives an empty Tween. The lambdas hold a bare pointer, hence the link to
 * the source's object.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace bf {

Tween DOFade(AudioSource* source, float endVolume, float duration) {
    if (!source) return {};
    return Tweens::To([source] { return source->volume(); }, [source](float v) { source->SetVolume(v); },
                      endVolume, duration)
        .SetTarget(source)
        .SetLink(source->gameObject());
}

Tween DOPitch(AudioSource* source, float endPitch, float duration) {
    if (!source) return {};
    return Tweens::To([source] { return source->pitch(); }, [source](float p) { source->SetPitch(p); },
                      endPitch, duration)
        .SetTarget(source)
        .SetLink(source->gameObject());
}

}  // namespace bf
