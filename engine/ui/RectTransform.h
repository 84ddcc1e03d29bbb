#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bf {

// A rectangle in a parent's local space: `min` is its lower-left corner, relative to the
// owner's pivot, y up.
struct Rect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

// The layout of a UI element, beside its object's Transform. The rectangle follows the parent's
// rectangle through the anchors (fractions of the parent, (0,0) its lower-left corner) plus
// `sizeDelta`; `pivot` is the point of the rectangle that sits at the anchored position.
//
// The Transform stays the truth for rotation and scale, and holds the derived local position
// (anchor reference point + anchored position). Moving the Transform directly (a tween, a
// SetPosition) is taken back into the anchored position at the next sync, so both ways of
// moving an element work. The layout pass (UISystem) runs every frame and places again what
// a changed rectangle moves: a parent's new size moves anchored children the way their
// anchors say. A change of the anchors, the pivot or the size stamps the element and every
// element above it, so the pass passes over subtrees where nothing changed.
class RectTransform final : public Component {
  public:
    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Both anchors at one point of the parent.
    void SetAnchors(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Anchored position with the local z.
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    Vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Sets the width (axis 0) or height (axis 1) the rectangle has under its current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors and pivot at one point of the parent with the given size (a common set-up).
    void Place(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotPoint = Vec2(0.5f));
    // Anchors (0,0)-(1,1): fills the parent, inset by the margins (left, bottom) and (right, top).
    void Stretch(Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f));

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Whether a world point, projected along the element's normal, falls inside the rectangle.
    bool ContainsWorldPoint(const Vec3& world) const;
    // The parent's RectTransform, if any.
    RectTransform* parentRect() const;
    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject* go);

    // Takes outside moves of the Transform into the anchored position, then writes the Transform
    // from the current anchors and parent rectangle.
    void Sync() const;
    // The layout pass's Sync, top-down: the parent element's rectangle is already known (null
    // when the parent is not a UI element). Returns this element's rectangle for its children.
    Rect SyncIn(const Rect* parentRect) const;

    // The layout pass skips inactive elements: one laid out before is placed again as it is
    // activated (a new one waits for the pass, as always).
    void OnEnable() override;

  private:
    friend class UISystem;
    // Stamps this element's shape, and the subtrees above it, as changed.
    void ShapeChanged();

    Vec2 AnchorReference() const;
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;
    Rect RectIn(Vec2 parentSize) const;
    void Pull() const;
    void Pull(bool hasParent) const;
    void Write(Vec2 ref) const;

    mutable Vec2 anchoredPosition_{0.0f};
    mutable Vec3 written_{0.0f};     // the local position this component last wrote
    mutable Vec2 writtenRef_{0.0f};  // the anchor reference it was written with
    mutable bool synced_ = false;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
    // Change stamps from one ever-growing counter: the last change of this element's anchors,
    // pivot or size, and the last one anywhere in its subtree (this element included).
    static inline uint64_t shapeCounter_ = 0;
    uint64_t shapeStamp_ = ++shapeCounter_;
    uint64_t subtreeShapeStamp_ = shapeStamp_;
};

}  // namespace bf
