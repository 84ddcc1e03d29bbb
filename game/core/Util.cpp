/*
 * Small stateless wrappers sit beside the panel animations, which share one map from a panel's
 * transform to its latest tween. Opening and closing both stop the recorded tween, start their own
 * and record it, which is how a newer animation replaces an older one. The number shortener works
 * in integers alone, and the object toggles all go through one null-checked helper.
 */
#include "game/core/Util.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bf::game {

namespace {
// The panel animation each panel is running; handles of finished tweens are inert.
std::unordered_map<const Transform*, Tween>& PanelAnimations() {
    static std::unordered_map<const Transform*, Tween> running;
    return running;
}

// The transform serves only as a lookup key and is not dereferenced, so an entry may outlast its
// panel until a later call finds its tween inactive.
void ReplacePanelAnimation(const Transform* rect, Tween tween) {
    auto& running = PanelAnimations();
    // Forget finished ones so destroyed panels do not pile up.
    std::erase_if(running, [](const auto& entry) { return !entry.second.IsActive(); });
    running[rect] = tween;
}

void StopPanelAnimation(const Transform* rect) {
    auto& running = PanelAnimations();
    if (auto it = running.find(rect); it != running.end()) {
        it->second.Kill();
        running.erase(it);
    }
}
}  // namespace

// The callbacks are taken by value so that the coroutine keeps its own copies while it waits,
// after the caller's have gone.
Routine Util::QuickIEnumerator(float waitDuration, std::function<void()> preAction,
                               std::function<void()> postAction) {
    if (preAction) preAction();
    co_await WaitSeconds(waitDuration);
    if (postAction) postAction();
}

Tween Util::DoOpenPanelAnimation(Transform* rect, std::function<void()> callBack, float speed) {
    // Without a panel an empty handle comes back and callBack is not run.
    if (!rect) return {};
    StopPanelAnimation(rect);
    rect->SetLocalScale(Vec3(0.0f));
    Tween t = DOScale(rect, 1.0f, speed).SetEase(Ease::OutBack).OnComplete([callBack = std::move(callBack)] {
        if (callBack) callBack();
    });
    ReplacePanelAnimation(rect, t);
    return t;
}

Tween Util::DOClosePanelAnimation(Transform* rect, std::function<void()> callBack) {
    if (!rect) return {};
    StopPanelAnimation(rect);
    Tween t = DOScale(rect, 0.0f, PANEL_ANIMATION_SECONDS)
                  .SetEase(Ease::InBack)
                  .OnComplete([rect, callBack = std::move(callBack)] {
                      rect->SetLocalScale(Vec3(1.0f));
                      if (callBack) callBack();
                  });
    ReplacePanelAnimation(rect, t);
    return t;
}

std::string Util::ShortNumber(int32_t value) {
    // Widened to 64 bits because negating the lowest int32_t, -2147483648, would overflow in 32;
    // here it comes out as "-2.1B".
    const int64_t v = value;
    const int64_t size = v < 0 ? -v : v;
    if (size < 10000) return std::to_string(value);
    struct Unit {
        int64_t scale;
        char sign;
    };
    // Largest first, so the first unit that fits is the right one: 1250000 takes M, not K.
    const Unit units[] = {{1000000000, 'B'}, {1000000, 'M'}, {1000, 'K'}};
    for (const Unit& u : units) {
        if (size < u.scale) continue;
        const std::string minus = v < 0 ? "-" : "";
        const int64_t whole = size / u.scale;
        if (whole >= 100) return minus + std::to_string(whole) + u.sign;
        // Integer division cuts instead of rounding: 12399 gives whole 12 and 399 * 10 / 1000 = 3,
        // so "12.3K", while 12050 gives a tenth of 0 and prints "12K".
        const int64_t tenth = size % u.scale * 10 / u.scale;
        return minus + std::to_string(whole) + (tenth ? "." + std::to_string(tenth) : "") + u.sign;
    }
    return std::to_string(value);
}

void Util::SetYPos(Transform* t, float y) {
    Vec3 p = t->position();
    p.y = y;
    t->SetPosition(p);
}

void Util::SetLocalYPos(Transform* t, float y) {
    Vec3 p = t->localPosition();
    p.y = y;
    t->SetLocalPosition(p);
}

void Util::ChangeIMGAlpha(Image* image, float alpha) {
    if (image) image->SetAlpha(alpha);
}

namespace {
void SetObjectActive(const Component* c, bool state) {
    if (c) c->gameObject()->SetActive(state);
}
}  // namespace

void Util::SetActive(RectTransform* rect, bool state) {
    SetObjectActive(rect, state);
}
void Util::SetActive(Text* label, bool state) {
    SetObjectActive(label, state);
}
void Util::SetActive(Button* button, bool state) {
    SetObjectActive(button, state);
}
void Util::SetActive(Image* image, bool state) {
    SetObjectActive(image, state);
}

bool Util::CompareTag(const Collision& collision, std::string_view tag) {
    return collision.gameObject && collision.gameObject->CompareTag(tag);
}

void Util::ResetPosition(LineRenderer* line) {
    if (line) line->SetPositionCount(0);
}

}  // namespace bf::game
