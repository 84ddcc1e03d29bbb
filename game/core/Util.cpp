#include "game/core/Util.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/tween/TransformTweens.h"

namespace bf::game {

namespace {
// The panel animation each panel is running; handles of finished tweens are inert.
std::unordered_map<const Transform*, Tween>& PanelAnimations() {
    static std::unordered_map<const Transform*, Tween> running;
    return running;
}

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

Routine Util::QuickIEnumerator(float waitDuration, std::function<void()> preAction,
                               std::function<void()> postAction) {
    if (preAction) preAction();
    co_await WaitSeconds(waitDuration);
    if (postAction) postAction();
}

Tween Util::DoOpenPanelAnimation(Transform* rect, std::function<void()> callBack, float speed) {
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

void Util::SetActive(RectTransform* rect, bool state) { SetObjectActive(rect, state); }
void Util::SetActive(Text* label, bool state) { SetObjectActive(label, state); }
void Util::SetActive(Button* button, bool state) { SetObjectActive(button, state); }
void Util::SetActive(Image* image, bool state) { SetObjectActive(image, state); }

bool Util::CompareTag(const Collision& collision, std::string_view tag) {
    return collision.gameObject && collision.gameObject->CompareTag(tag);
}

void Util::ResetPosition(LineRenderer* line) {
    if (line) line->SetPositionCount(0);
}

}  // namespace bf::game
