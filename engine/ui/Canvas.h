#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace bf {

class CanvasScaler;

// The root of a tree of UI elements.
//
// ScreenSpace: drawn over the 3D scene. The canvas covers the screen; its units are screen
// pixels divided by the scale of a CanvasScaler on the same object (1 without one). The
// canvas object's world frame is the screen's: x right, y up, origin at the lower-left corner,
// in pixels, so an element's world position is the screen point it sits on (the frame the
// camera's world-to-screen conversion gives).
//
// WorldSpace: a rectangle in the 3D world, placed by the canvas object's Transform (its
// RectTransform's size sets the rectangle, usually with a small scale); with `faceCamera` it
// turns every frame to face the main camera so it reads upright and unmirrored.
//
// Canvases draw in `sortingOrder` (higher on top; equal orders in the order they were
// enabled); inside a canvas children draw after their parents, in sibling order. A canvas
// below another one is just part of the outer canvas.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool faceCamera = false;
    // World space: drawn over the scene instead of depth-tested against it, so nothing that
    // stands in front of it (a wall, a building) hides it; for a tag that must always be read.
    bool drawOnTop = false;
    // Pointer presses reach this canvas's buttons (screen space only).
    bool interactable = true;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // Pixels per canvas unit (screen space; 1 for world space).
    float scaleFactor() const;
    // The root canvas this object belongs to, if any.
    static Canvas* RootOf(const GameObject* go);

    // Lays out every canvas of the current world now (positions are otherwise refreshed at
    // the start and the end of each frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UISystem;
    // Its own RectTransform and scaler, looked for again when its object's structure stamp moves
    // (a component added or removed takes a new one).
    void FindParts() const;
    // The world's UI sorts its canvases again.
    void OrderChanged() const;
    RenderMode renderMode_ = RenderMode::ScreenSpace;
    int sortingOrder_ = 0;
    mutable RectTransform* rect_ = nullptr;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable uint64_t partsStamp_ = 0;
    // The layout's walk of the tree, kept while the tree's structure stamp holds: the active
    // elements top-down, each with the index of its parent element (-1: its parent is not one)
    // and the index just past its subtree.
    struct Element {
        RectTransform* rect;
        int parent;
        size_t end;
    };
    std::vector<Element> elements_;
    // As of the last layout: each element's rectangle, whether it came out different then, the
    // shape stamp the layout saw everything up to, and the rectangle of an element above the
    // canvas that holds it.
    std::vector<Rect> rects_;
    std::vector<uint8_t> moved_;
    uint64_t elementsStamp_ = 0;
    uint64_t laidOutStamp_ = 0;
    Rect outerRect_;
    RectTransform* outer_ = nullptr;
    uint64_t outerStamp_ = 0;
    // Whether it is a root canvas, as of the structure stamp of the top of its tree.
    mutable const Transform* rootCheckTop_ = nullptr;
    mutable uint64_t rootCheckStamp_ = 0;
    mutable bool rootCheck_ = true;
    // Where the camera was when a world-space canvas last turned to it.
    Vec3 facedEye_{0.0f};
    Vec3 facedUp_{0.0f};
    uint64_t facedStamp_ = 0;
};

// Turns `t` so its forward axis runs along the line from `eye` through it: seen from the eye,
// its x runs right and its y up, so text on it reads unmirrored, and its top leans towards
// `viewerUp` (the viewer's up), so it stands level on the viewer's screen anywhere in the view.
// Without a viewer's up (zero, or along the line) the world's up stands in. Nothing happens
// when the eye stands on the point.
void FaceAwayFrom(Transform* t, const Vec3& eye, const Vec3& viewerUp);

}  // namespace bf
