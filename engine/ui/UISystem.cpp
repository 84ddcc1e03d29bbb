#include "engine/ui/UISystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace bf {

namespace {
enum PointerKind { DOWN, UP, CLICK };

// The active elements of a tree, top-down, each with the index of its parent element and the
// end of its subtree. Inactive subtrees wait: an element laid out before is placed again when it
// is activated.
template <class Element>
void CollectElements(GameObject* go, int parent, std::vector<Element>& out) {
    if (!go->activeInHierarchy()) return;
    int own = -1;  // below an object that is not an element, children have no parent rectangle
    if (auto* r = go->GetComponent<RectTransform>()) {
        own = static_cast<int>(out.size());
        out.push_back({r, parent, 0});
    }
    for (Transform* k : go->transform()->children()) CollectElements(k->gameObject(), own, out);
    if (own >= 0) out[static_cast<size_t>(own)].end = out.size();
}

Mat4 LocalMatrix(const Transform* t) {
    return glm::translate(Mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
           glm::scale(Mat4(1.0f), t->localScale());
}
}  // namespace

UISystem::UISystem(World& world) : world_(world) {}

Vec2 UISystem::ScreenToCanvasFrame(Vec2 p) {
    return Vec2(p.x, static_cast<float>(Screen::height) - p.y);
}
Vec2 UISystem::CanvasFrameToScreen(Vec2 p) {
    return Vec2(p.x, static_cast<float>(Screen::height) - p.y);
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) {
        canvases_.push_back(c);
        ++canvasesVersion_;
    }
}
void UISystem::RemoveCanvas(Canvas* c) {
    auto end = std::remove(canvases_.begin(), canvases_.end(), c);
    if (end == canvases_.end()) return;
    canvases_.erase(end, canvases_.end());
    ++canvasesVersion_;
}

void UISystem::AddJoystick(FloatingJoystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}
void UISystem::RemoveJoystick(FloatingJoystick* j) {
    joysticks_.erase(std::remove(joysticks_.begin(), joysticks_.end(), j), joysticks_.end());
    if (joystick_ == j) {
        joystick_ = nullptr;
        if (owner_ == Owner::Joystick) owner_ = Owner::None;
    }
}

void UISystem::OnObjectDestroyed(GameObject* go) {
    if (pressTarget_ == go) pressTarget_ = nullptr;
}

void UISystem::OnPhase(Phase phase, float) {
    if (phase == Phase::Input) {
        Layout();
        std::vector<PointerEvent> events = Input::Of(world_).pointerEvents();
        for (const PointerEvent& e : events) HandlePointer(e);
        // Presses queued before the focus went are not held either.
        if (cancelAfterEvents_ && !focused_) CancelPointer();
        cancelAfterEvents_ = false;
    } else if (phase == Phase::Render) {
        Layout();
        drawListFresh_ = false;
        // The renderer (priority 1000) draws it later in this phase. Without one (headless)
        // nothing draws, and the list is only built when asked for.
        if (Renderer* r = world_.TryGet<Renderer>(); r && r->hasContext()) r->uiDrawList().Append(drawList());
    }
}

std::vector<Canvas*> UISystem::SortedRoots(bool screenOnly) const {
    std::vector<Canvas*> roots;
    SortedRoots(screenOnly, roots);
    return roots;
}

void UISystem::SortedRoots(bool screenOnly, std::vector<Canvas*>& roots) const {
    roots.clear();
    for (Canvas* c : Roots())
        if (!screenOnly || c->renderMode() == Canvas::RenderMode::ScreenSpace) roots.push_back(c);
}

const std::vector<Canvas*>& UISystem::Roots() const {
    if (rootsKnown_ && rootsCanvases_ == canvasesVersion_ && rootsStructure_ == Transform::lastStructureStamp())
        return roots_;
    roots_.clear();
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    // Equal orders keep the order the canvases were enabled in.
    auto byOrder = [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); };
    if (!std::is_sorted(roots_.begin(), roots_.end(), byOrder)) std::stable_sort(roots_.begin(), roots_.end(), byOrder);
    rootsCanvases_ = canvasesVersion_;
    rootsStructure_ = Transform::lastStructureStamp();
    rootsKnown_ = true;
    return roots_;
}

void UISystem::Layout() {
    Vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    Renderer* renderer = world_.TryGet<Renderer>();
    Camera* cam = renderer ? renderer->mainCamera() : nullptr;
    const Vec3 eye = cam ? cam->transform()->position() : Vec3(0.0f);
    const Vec3 up = cam ? cam->transform()->up() : Vec3(0.0f);
    // The list's storage is kept from frame to frame (taken while in use, should a layout
    // start another).
    std::vector<Canvas*> roots;
    roots.swap(layoutRoots_);
    roots.assign(Roots().begin(), Roots().end());
    for (Canvas* c : roots) {
        if (c->renderMode() == Canvas::RenderMode::ScreenSpace) {
            float s = c->scaleFactor();
            RectTransform* rt = c->rectTransform();
            rt->SetAnchors(Vec2(0.0f));
            rt->SetPivot(Vec2(0.5f));
            rt->SetSizeDelta(screen / s);
            // Screen canvases are roots: their local frame is the screen's (set again only when
            // something moved it, so the tree's change stamps hold while nothing changes).
            Transform* t = c->transform();
            if (t->localRotation() != Math::Identity()) t->SetLocalRotation(Math::Identity());
            if (t->localScale() != Vec3(s, s, 1.0f)) t->SetLocalScale(Vec3(s, s, 1.0f));
            const Vec2 centre = screen * 0.5f;
            if (Vec2(t->localPosition()) != centre || rt->anchoredPosition() != centre) rt->SetAnchoredPosition(centre);
        } else if (c->faceCamera && cam) {
            FaceCamera(c, eye, up);
        }
    }
    // With no shape set, no tree changed and no canvas come or gone since the last layout,
    // every canvas is laid out as it stands.
    if (layoutShape_ != RectTransform::shapeCounter_ || layoutStructure_ != Transform::lastStructureStamp() ||
        layoutCanvases_ != canvasesVersion_) {
        layoutShape_ = RectTransform::shapeCounter_;
        layoutStructure_ = Transform::lastStructureStamp();
        layoutCanvases_ = canvasesVersion_;
        for (Canvas* c : roots) LayOut(c);
    }
    layoutRoots_.swap(roots);
}

// Top-down, each element's rectangle handed to its children, over the walk the canvas keeps
// while its tree keeps its shape. Only what changed is placed again: an element whose anchors,
// pivot or size changed since the canvas was last laid out, or whose parent's rectangle came
// out different; a subtree with neither is passed over whole. A new walk places everything.
void UISystem::LayOut(Canvas* c) {
    Transform* root = c->transform();
    bool all = false;
    if (c->elementsStamp_ != root->structureStamp() || c->elements_.empty()) {
        c->elements_.clear();
        CollectElements(c->gameObject(), -1, c->elements_);
        c->elementsStamp_ = root->structureStamp();
        all = true;
    }
    const size_t n = c->elements_.size();
    if (n == 0) return;
    const uint64_t since = all ? 0 : c->laidOutStamp_;
    const uint64_t now = RectTransform::shapeCounter_;
    // The root element lies in its parent's rectangle when its parent is an element (looked for
    // again only when some tree changed its shape).
    if (all || c->outerStamp_ != Transform::lastStructureStamp()) {
        c->outer_ = c->elements_.front().rect->parentRect();
        c->outerStamp_ = Transform::lastStructureStamp();
    }
    RectTransform* outer = c->outer_;
    // Nothing changed in the whole tree.
    if (!outer && c->elements_.front().end == n && c->elements_.front().rect->subtreeShapeStamp_ <= since) {
        c->laidOutStamp_ = now;
        return;
    }
    Rect rootParent;
    bool rootParentMoved = false;
    if (outer) {
        rootParent = outer->rect();
        rootParentMoved = all || !(rootParent == c->outerRect_);
        c->outerRect_ = rootParent;
    }
    c->rects_.resize(n);
    c->moved_.resize(n);
    for (size_t i = 0; i < n;) {
        const Canvas::Element& e = c->elements_[i];
        RectTransform* r = e.rect;
        const bool parentMoved = all || (e.parent >= 0 ? c->moved_[static_cast<size_t>(e.parent)] != 0
                                                       : i == 0 && rootParentMoved);
        if (!parentMoved && r->subtreeShapeStamp_ <= since) {
            i = e.end;
            continue;
        }
        if (parentMoved || r->shapeStamp_ > since) {
            const Rect* parentRect = e.parent >= 0       ? &c->rects_[static_cast<size_t>(e.parent)]
                                     : (i == 0 && outer) ? &rootParent
                                                         : nullptr;
            const Rect placed = r->SyncIn(parentRect);
            c->moved_[i] = all || !(placed == c->rects_[i]);
            c->rects_[i] = placed;
        } else {
            c->moved_[i] = 0;
        }
        ++i;
    }
    c->laidOutStamp_ = now;
}

// Turns a world-space canvas to the camera when the camera or the canvas moved since it last did.
void UISystem::FaceCamera(Canvas* c, const Vec3& eye, const Vec3& up) const {
    Transform* t = c->transform();
    if (c->facedStamp_ == t->worldChangeStamp() && c->facedEye_ == eye && c->facedUp_ == up) return;
    FaceAwayFrom(t, eye, up);
    c->facedEye_ = eye;
    c->facedUp_ = up;
    c->facedStamp_ = t->worldChangeStamp();
}

void UISystem::Collect(Canvas* c, GameObject* go, std::vector<Drawn>& out) const {
    const Transform* t = go->transform();
    Collect(c, go, t->parent() ? t->parent()->localToWorldMatrix() : Mat4(1.0f), out);
}

void UISystem::Collect(Canvas* c, GameObject* go, const Mat4& parentMatrix, std::vector<Drawn>& out) const {
    if (!go->activeInHierarchy() || go->destroyed()) return;
    // World matrices are built on the way down, one product per element.
    const Mat4 world = parentMatrix * LocalMatrix(go->transform());
    for (auto& comp : go->components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()))
            if (g->enabled() && !g->destroyed()) out.push_back({g, c, world});
    for (Transform* k : go->transform()->children()) Collect(c, k->gameObject(), world, out);
}

const UiDrawList& UISystem::drawList() const {
    if (!drawListFresh_) {
        auto* self = const_cast<UISystem*>(this);
        self->drawList_.Clear();
        self->BuildDrawList(self->drawList_);
        self->drawListFresh_ = true;
    }
    return drawList_;
}

void UISystem::BuildDrawList(UiDrawList& out) {
    const float screenHeight = static_cast<float>(Screen::height);
    std::vector<Drawn> drawn;
    std::vector<UiVertex> screenVerts;
    std::vector<UiWorldVertex> worldVerts;
    for (Canvas* c : SortedRoots(false)) {
        drawn.clear();
        Collect(c, c->gameObject(), drawn);
        bool world = c->renderMode() == Canvas::RenderMode::WorldSpace;
        for (const Drawn& d : drawn) {
            if (d.graphic->drawColor().a <= 0.0f) continue;
            mesh_.Clear();
            d.graphic->Populate(mesh_);
            // UI transforms are affine and the mesh lies in the element's plane: two axes and
            // an origin place every vertex.
            const Mat4& m = d.world;
            const Vec3 ax(m[0]), ay(m[1]), origin(m[3]);
            for (const UIMesh::Part& part : mesh_.parts()) {
                if (world) {
                    worldVerts.clear();
                    for (auto& v : part.vertices)
                        worldVerts.push_back({ax * v.position.x + ay * v.position.y + origin, v.uv, v.color});
                    out.AddWorldTriangles(worldVerts, part.indices, part.texture, c->drawOnTop);
                } else {
                    screenVerts.clear();
                    for (auto& v : part.vertices) {
                        Vec3 p = ax * v.position.x + ay * v.position.y + origin;
                        screenVerts.push_back({Vec2(p.x, screenHeight - p.y), v.uv, v.color});
                    }
                    out.AddTriangles(screenVerts, part.indices, part.texture);
                }
            }
        }
    }
}

Graphic* UISystem::Raycast(Vec2 screenPoint) const {
    Vec2 frame = ScreenToCanvasFrame(screenPoint);
    std::vector<Canvas*> roots = SortedRoots(true);
    std::vector<Drawn> drawn;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (!(*it)->interactable) continue;
        drawn.clear();
        Collect(*it, (*it)->gameObject(), drawn);
        for (auto d = drawn.rbegin(); d != drawn.rend(); ++d) {
            Graphic* g = d->graphic;
            if (!g->raycastTarget) continue;
            Vec3 local = g->transform()->InverseTransformPoint(Vec3(frame, 0.0f));
            if (g->HitTest(Vec2(local))) return g;
        }
    }
    return nullptr;
}

GameObject* UISystem::HandlerObject(GameObject* hit) const {
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        for (auto& c : go->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return go;
        if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

void UISystem::SendPointer(GameObject* target, int kind, const PointerEventData& e) {
    if (!target || target->destroyed()) return;
    std::vector<Component*> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (kind == DOWN) h->OnPointerDown(e);
        if (kind == UP) h->OnPointerUp(e);
        if (kind == CLICK) h->OnPointerClick(e);
    }
}

void UISystem::ReleasePointer(Vec2 position) {
    Owner owner = owner_;
    owner_ = Owner::None;
    if (owner == Owner::Joystick) {
        FloatingJoystick* j = joystick_;
        joystick_ = nullptr;
        if (j) j->PointerUp();
    } else if (owner == Owner::UI) {
        GameObject* target = pressTarget_;
        pressTarget_ = nullptr;
        if (!target || target->destroyed()) return;
        PointerEventData e{position, pressPosition_, target};
        SendPointer(target, UP, e);
        if (!target->destroyed() &&
            HandlerObject(Raycast(position) ? Raycast(position)->gameObject() : nullptr) == target)
            SendPointer(target, CLICK, e);
    }
}

void UISystem::OnApplicationFocus(bool focus) {
    focused_ = focus;
    if (focus) return;
    CancelPointer();
    cancelAfterEvents_ = true;
}

void UISystem::CancelPointer() {
    Owner owner = owner_;
    owner_ = Owner::None;
    if (owner == Owner::Joystick) {
        FloatingJoystick* j = joystick_;
        joystick_ = nullptr;
        if (j) j->PointerUp();
    } else if (owner == Owner::UI) {
        GameObject* target = pressTarget_;
        pressTarget_ = nullptr;
        if (target && !target->destroyed())
            SendPointer(target, UP, PointerEventData{pressPosition_, pressPosition_, target});
    }
}

void UISystem::HandlePointer(const PointerEvent& e) {
    switch (e.type) {
        case PointerEventType::Down: {
            // A press while one is held (a release lost on the way) ends the first.
            if (owner_ != Owner::None) ReleasePointer(e.position);
            pressPosition_ = e.position;
            if (Graphic* hit = Raycast(e.position)) {
                owner_ = Owner::UI;
                pressTarget_ = HandlerObject(hit->gameObject());
                SendPointer(pressTarget_, DOWN, PointerEventData{e.position, e.position, pressTarget_});
                return;
            }
            FloatingJoystick* best = nullptr;
            int bestOrder = 0;
            for (FloatingJoystick* j : joysticks_) {
                if (!j->isActiveAndEnabled() || j->paused() || !j->Accepts(e.position)) continue;
                Canvas* c = Canvas::RootOf(j->gameObject());
                int order = c ? c->sortingOrder() : 0;
                if (!best || order >= bestOrder) best = j, bestOrder = order;
            }
            if (best) {
                owner_ = Owner::Joystick;
                joystick_ = best;
                best->PointerDown(e.position);
            }
            break;
        }
        case PointerEventType::Move:
            if (owner_ == Owner::Joystick && joystick_) joystick_->PointerDrag(e.position);
            break;
        case PointerEventType::Up:
            ReleasePointer(e.position);
            break;
    }
}

}  // namespace bf
