#include "engine/tween/Tweens.h"
#include "engine/tween/TransformTweens.h"

namespace bf {

// First cut: the API compiles and every handle is inert; tweens arrive next.
struct Tweens::Entry {};

Tweens::Tweens(World& world) : world_(world), serial_(0) {}
Tweens::~Tweens() = default;
void Tweens::OnPhase(Phase, float) {}
void Tweens::OnObjectDestroyed(GameObject*) {}
Tween Tweens::MakeFloat(std::function<float()>, std::function<void(float)>, float, float) {
    return {};
}
Tween Tweens::MakeVec2(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float) {
    return {};
}
Tween Tweens::MakeVec3(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float) {
    return {};
}
Tween Tweens::MakeVec4(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float) {
    return {};
}
Tween Tweens::MakeTransform(Transform*, TransformProperty, Vec3, float, Vec4) {
    return {};
}
Sequence Tweens::MakeSequence() {
    return {};
}
int Tweens::KillTarget(const void*, bool) {
    return 0;
}
int Tweens::KillEverything(bool) {
    return 0;
}
bool Tweens::IsTweening(const void*) const {
    return false;
}
void Tweens::SetCapacities(int tweens, int sequences) {
    tweenCapacity_ = tweens;
    sequenceCapacity_ = sequences;
}
Tweens& Tweens::Current() {
    return World::Current()->Get<Tweens>();
}
Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float e, float d) {
    return Current().MakeFloat(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Vec2()> g, std::function<void(Vec2)> s, Vec2 e, float d) {
    return Current().MakeVec2(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Vec3()> g, std::function<void(Vec3)> s, Vec3 e, float d) {
    return Current().MakeVec3(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Vec4()> g, std::function<void(Vec4)> s, Vec4 e, float d) {
    return Current().MakeVec4(std::move(g), std::move(s), e, d);
}
Sequence Tweens::NewSequence() {
    return Current().MakeSequence();
}
int Tweens::Kill(const void* target, bool complete) {
    return Current().KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return Current().KillEverything(complete);
}
void Tweens::SetCapacity(int tweens, int sequences) {
    Current().SetCapacities(tweens, sequences);
}
Tweens::Entry* Tweens::Resolve(const Tween&) const {
    return nullptr;
}
Tweens* Tweens::FromSerial(uint32_t) {
    return nullptr;
}

Tween& Tween::SetEase(Ease, float) {
    return *this;
}
Tween& Tween::SetDelay(float) {
    return *this;
}
Tween& Tween::SetRelative(bool) {
    return *this;
}
Tween& Tween::SetSpeedBased(bool) {
    return *this;
}
Tween& Tween::SetLoops(int, LoopType) {
    return *this;
}
Tween& Tween::SetTarget(const void*) {
    return *this;
}
Tween& Tween::SetLink(GameObject*) {
    return *this;
}
Tween& Tween::OnComplete(std::function<void()>) {
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()>) {
    return *this;
}
void Tween::Kill(bool) {}
void Tween::Complete() {}
void Tween::Pause() {}
void Tween::Play() {}
bool Tween::IsActive() const {
    return false;
}
bool Tween::IsPlaying() const {
    return false;
}
float Tween::Elapsed() const {
    return 0;
}
float Tween::Duration() const {
    return 0;
}
float Tween::Delay() const {
    return 0;
}

Sequence& Sequence::Append(Tween) {
    return *this;
}
Sequence& Sequence::Join(Tween) {
    return *this;
}
Sequence& Sequence::Insert(float, Tween) {
    return *this;
}
Sequence& Sequence::Prepend(Tween) {
    return *this;
}
Sequence& Sequence::AppendInterval(float) {
    return *this;
}
Sequence& Sequence::PrependInterval(float) {
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()>) {
    return *this;
}
Sequence& Sequence::InsertCallback(float, std::function<void()>) {
    return *this;
}

float Easing::Evaluate(Ease, float t, float) {
    return t;
}
const char* Easing::Name(Ease) {
    return "Linear";
}

Tween DOMove(Transform*, const Vec3&, float) {
    return {};
}
Tween DOMoveX(Transform*, float, float) {
    return {};
}
Tween DOMoveY(Transform*, float, float) {
    return {};
}
Tween DOMoveZ(Transform*, float, float) {
    return {};
}
Tween DOLocalMove(Transform*, const Vec3&, float) {
    return {};
}
Tween DOLocalMoveX(Transform*, float, float) {
    return {};
}
Tween DOLocalMoveY(Transform*, float, float) {
    return {};
}
Tween DOLocalMoveZ(Transform*, float, float) {
    return {};
}
Tween DOJump(Transform*, const Vec3&, float, int, float) {
    return {};
}
Tween DOLocalJump(Transform*, const Vec3&, float, int, float) {
    return {};
}
Tween DORotate(Transform*, const Vec3&, float) {
    return {};
}
Tween DOLocalRotate(Transform*, const Vec3&, float) {
    return {};
}
Tween DOLookAt(Transform*, const Vec3&, float, const Vec3&) {
    return {};
}
Tween DOScale(Transform*, const Vec3&, float) {
    return {};
}
Tween DOScale(Transform*, float, float) {
    return {};
}
Tween DOPunchScale(Transform*, const Vec3&, float, int, float) {
    return {};
}

}  // namespace bf
