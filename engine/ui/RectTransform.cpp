/*
 * Lays an element out from its anchors, pivot, size and anchored position, and keeps this in step
 * with the Transform's local position, which other code may move. Pull reads an outside move back
 * into anchoredPosition_, then Write pushes the layout into the Transform; written_ and
 * writtenRef_ remember the last result so the two can be told apart. The anchor, pivot and size
 * delta setters just stamp the change, and the position follows at the next Sync or SyncIn.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace bf {

// Just the direct parent counts: a plain Transform between two elements makes the lower one lay
// out as if its parent had no size.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

void RectTransform::ShapeChanged() {
    const uint64_t s = ++shapeCounter_;
    shapeStamp_ = s;
    subtreeShapeStamp_ = s;
    // Ancestors take the stamp for their subtree alone, and the walk goes on past those without a
    // RectTransform.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<RectTransform>()) r->subtreeShapeStamp_ = s;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    ShapeChanged();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    ShapeChanged();
}
void RectTransform::SetAnchors(Vec2 v) {
    SetAnchorMin(v);
    SetAnchorMax(v);
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    ShapeChanged();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ShapeChanged();
}

Rect RectTransform::rect() const {
    Vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size;
    return RectIn(parentSize);
}

Rect RectTransform::RectIn(Vec2 parentSize) const {
    // Anchors 0 to 1 in an 800-wide parent with a size delta of -20 give 780; with equal anchors
    // the size is the size delta.
    Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-size * pivot_, size};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    return p ? AnchorReferenceIn(p->rect()) : Vec2(0.0f);
}

Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    // Parent min -100, width 200, anchors 0 to 0.5 and pivot 0.5 give -100 + 200 * 0.25 = -50.
    return pr.min + pr.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::Pull() const {
    // Whether there is a parent element matters only to the first pull.
    Pull(synced_ || parentRect() != nullptr);
}

void RectTransform::Pull(bool hasParent) const {
    const Vec3& lp = transform()->localPosition();
    if (!synced_) {
        synced_ = true;
        written_ = lp;
        if (!hasParent) {
            // A root (a canvas placed in the world) stays where its Transform put it.
            anchoredPosition_ = Vec2(lp);
            writtenRef_ = Vec2(0.0f);
            return;
        }
        // A new element starts from its anchored position (0 unless set), whatever the
        // Transform held; the next write places it.
        writtenRef_ = Vec2(lp) - anchoredPosition_;
        return;
    }
    // Something else moved the Transform. The offset is taken from the reference of the last
    // write, as the parent may have changed shape since: reference 50, moved to 75, gives 25.
    if (lp != written_) {
        anchoredPosition_ = Vec2(lp) - writtenRef_;
        written_ = lp;
    }
}

void RectTransform::OnEnable() {
    if (synced_) Sync();
}

void RectTransform::Sync() const {
    Pull();
    Write(AnchorReference());
}

Rect RectTransform::SyncIn(const Rect* parentRect) const {
    Pull(parentRect != nullptr);
    Write(parentRect ? AnchorReferenceIn(*parentRect) : Vec2(0.0f));
    return RectIn(parentRect ? parentRect->size : Vec2(0.0f));
}

void RectTransform::Write(Vec2 ref) const {
    Vec3 lp(ref + anchoredPosition_, transform()->localPosition().z);
    // The reference is compared too: it can shift by 10 while the anchored position shifts by -10,
    // and writtenRef_ must still follow.
    if (lp != written_ || ref != writtenRef_) {
        const_cast<Transform*>(transform())->SetLocalPosition(lp);
        written_ = lp;
        writtenRef_ = ref;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Pull();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // Takes in an outside move first; otherwise Sync's own Pull would find it and overwrite p.
    Pull();
    anchoredPosition_ = p;
    Sync();
}

Vec3 RectTransform::anchoredPosition3D() const {
    return Vec3(anchoredPosition(), transform()->localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    Pull();
    Vec3 lp = transform()->localPosition();
    lp.z = p.z;
    transform()->SetLocalPosition(lp);
    written_.z = p.z;
    SetAnchoredPosition(Vec2(p));
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // The upper-right corner stays put: raising the minimum by 10 shrinks the size by 10 and, at
    // pivot 0.5, moves the position by 5.
    Vec2 delta = v - offsetMin();
    SetSizeDelta(sizeDelta_ - delta);
    SetAnchoredPosition(anchoredPosition() + delta * (Vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 delta = v - offsetMax();
    SetSizeDelta(sizeDelta_ + delta);
    SetAnchoredPosition(anchoredPosition() + delta * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize(0.0f);
    if (RectTransform* p = parentRect()) parentSize = p->rect().size;
    int i = axis == 0 ? 0 : 1;
    Vec2 d = sizeDelta_;
    // Solves RectIn for the size delta: 300 wide in an 800-wide parent with anchors 0 to 1 needs
    // -500.
    d[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
    Sync();
}

void RectTransform::Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotPoint) {
    SetAnchors(anchor);
    SetPivot(pivotPoint);
    SetSizeDelta(size);
    // Comes last because it places the element using the anchors and pivot set above.
    SetAnchoredPosition(anchoredPos);
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    SetAnchorMin(Vec2(0.0f));
    SetAnchorMax(Vec2(1.0f));
    SetSizeDelta(-(insetMin + insetMax));
    // Insets 10 and 30 at pivot 0.5 give a size delta of -40 and a position of -10.
    SetAnchoredPosition(insetMin * (Vec2(1.0f) - pivot_) - insetMax * pivot_);
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    // Brings the local position up to date before the matrix is read.
    Sync();
    Rect r = rect();
    Mat4 m = transform()->localToWorldMatrix();
    auto w = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
    return {w(r.min.x, r.min.y), w(r.min.x, r.max().y), w(r.max().x, r.max().y), w(r.max().x, r.min.y)};
}

bool RectTransform::ContainsWorldPoint(const Vec3& world) const {
    Sync();
    Vec3 local = transform()->InverseTransformPoint(world);
    return rect().Contains(Vec2(local));
}

}  // namespace bf
