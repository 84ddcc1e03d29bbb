#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace bf {

void Canvas::FindParts() const {
    if (rect_ && partsStamp_ == transform()->structureStamp()) return;
    rect_ = RectTransform::Of(gameObject());  // a new one takes a new stamp
    scaler_ = GetComponent<CanvasScaler>();
    partsStamp_ = transform()->structureStamp();
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == renderMode_) return;
    renderMode_ = mode;
    OrderChanged();
}

void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    OrderChanged();
}

void Canvas::OrderChanged() const {
    if (auto* ui = gameObject()->world()->TryGet<UISystem>()) ui->CanvasOrderChanged();
}

RectTransform* Canvas::rectTransform() const {
    FindParts();
    return rect_;
}

bool Canvas::isRootCanvas() const {
    // Known while the whole tree keeps its shape (a canvas added above renews it).
    const Transform* top = transform();
    while (top->parent()) top = top->parent();
    if (top == rootCheckTop_ && top->structureStamp() == rootCheckStamp_) return rootCheck_;
    rootCheck_ = true;
    for (Transform* t = transform()->parent(); t && rootCheck_; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) rootCheck_ = false;
    rootCheckTop_ = top;
    rootCheckStamp_ = top->structureStamp();
    return rootCheck_;
}

float Canvas::scaleFactor() const {
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
    FindParts();
    const CanvasScaler* scaler = scaler_;
    if (!scaler || !scaler->enabled()) return 1.0f;
    return scaler->ScaleFor(Vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
}

Canvas* Canvas::RootOf(const GameObject* go) {
    Canvas* root = nullptr;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current()) UISystem::Of(*w).Layout();
}

void Canvas::Awake() {
    rectTransform();
}
void Canvas::OnEnable() {
    UISystem::Of(*gameObject()->world()).AddCanvas(this);
}
void Canvas::OnDisable() {
    if (auto* ui = gameObject()->world()->TryGet<UISystem>()) ui->RemoveCanvas(this);
}

void FaceAwayFrom(Transform* t, const Vec3& eye, const Vec3& viewerUp) {
    Vec3 forward = t->position() - eye;
    if (glm::length(forward) < 1e-5f) return;
    forward = glm::normalize(forward);
    // Leaning its top towards the viewer's up keeps it level on the viewer's screen wherever it
    // stands in the view; the world's up would tilt a label low in the frame of a steep camera
    // by as much as the vertical lines there lean.
    Vec3 up = viewerUp;
    if (glm::length(up) < 1e-5f || std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = Math::UP;
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = Math::FORWARD;
    t->SetRotation(Math::LookRotation(forward, up));
}

}  // namespace bf
