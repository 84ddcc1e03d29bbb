/*
 * Turns one held pointer into a direction. PointerDown fixes the origin and moves the ring there,
 * PointerDrag measures from that origin, and PointerUp clears both the reading and the knob.
 * Pausing and disabling go through PointerUp too, so no direction outlives its press.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace bf {

namespace {
Vec3 FramePoint(Vec2 screenPoint) {
    return Vec3(UISystem::ScreenToCanvasFrame(screenPoint), 0.0f);
}
}  // namespace

Vec2 FloatingJoystick::Direction() const {
    if (paused_) return Vec2(0.0f);
    Input& input = Input::Of(*gameObject()->world());
    if (input.hasScriptedStick()) return input.scriptedStick();
    if (held_) return touch_;
    return input.KeyboardAxes();
}

void FloatingJoystick::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused) PointerUp();
}

bool FloatingJoystick::Accepts(Vec2 screenPoint) const {
    if (paused_ || !isActiveAndEnabled()) return false;
    auto* area = GetComponent<RectTransform>();
    return !area || area->ContainsWorldPoint(FramePoint(screenPoint));
}

// The ring's smaller side decides: 200 x 160 units with handleRange 1 gives 80. A ring with no
// size yet falls through to radius, and the final 1 keeps the division in PointerDrag away from
// zero.
float FloatingJoystick::Reach() const {
    if (background) {
        Vec2 size = background->rect().size;
        float r = 0.5f * std::min(size.x, size.y) * handleRange;
        if (r > 0.0f) return r;
    }
    return radius > 0.0f ? radius : 1.0f;
}

void FloatingJoystick::PointerDown(Vec2 screenPoint) {
    if (paused_) return;
    held_ = true;
    touch_ = Vec2(0.0f);
    originWorld_ = FramePoint(screenPoint);
    if (background) background->transform()->SetPosition(originWorld_);
    if (handle) handle->SetAnchoredPosition(Vec2(0.0f));
    ShowStick(true);
}

void FloatingJoystick::PointerDrag(Vec2 screenPoint) {
    if (!held_) return;
    // The drag in the ring's own frame (or the joystick's, without a ring), so a scaled
    // canvas reads the same on every screen.
    Transform* frame = background ? background->transform() : transform();
    Vec2 delta = Vec2(frame->InverseTransformPoint(FramePoint(screenPoint)) -
                      frame->InverseTransformPoint(originWorld_));
    float reach = Reach();
    Vec2 v = delta / reach;
    float len = glm::length(v);
    // Only longer drags are shortened: with a reach of 100, a drag of (300, 400) has length 5 and
    // becomes (0.6, 0.8).
    if (len > 1.0f) v /= len;
    // The dead zone silences the reading only; the knob below still follows the finger.
    touch_ = len < deadZone ? Vec2(0.0f) : v;
    if (handle) handle->SetAnchoredPosition(v * reach);
}

void FloatingJoystick::PointerUp() {
    held_ = false;
    touch_ = Vec2(0.0f);
    if (handle) handle->SetAnchoredPosition(Vec2(0.0f));
    ShowStick(false);
}

void FloatingJoystick::ShowStick(bool shown) {
    // A ring on the joystick's own object stays active, since hiding it would switch off this
    // component and Accepts would then refuse every press.
    if (background && background->gameObject() != gameObject()) background->gameObject()->SetActive(shown);
}

void FloatingJoystick::OnEnable() {
    UISystem::Of(*gameObject()->world()).AddJoystick(this);
    ShowStick(false);
}

void FloatingJoystick::OnDisable() {
    PointerUp();
    if (auto* ui = gameObject()->world()->TryGet<UISystem>()) ui->RemoveJoystick(this);
}

}  // namespace bf
