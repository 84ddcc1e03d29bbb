#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIMesh.h"

namespace bf {

class Canvas;
class FloatingJoystick;
class Graphic;

// The world's UI: lays out the canvases, routes pointer presses and builds what the UI draws.
//
// Each frame, in the Input phase (after Input has gathered the frame's events): layout, then
// every pointer event in order. A press over a graphic that is a raycast target, on an
// interactable screen-space canvas, belongs to the UI until its release (see PointerHandler);
// a press anywhere else goes to the topmost active floating joystick under it. World-space
// canvases do not take presses. In the Render phase: layout again (the frame may have moved
// things, the camera included), world-space canvases with `faceCamera` turned to the main
// camera, then the draw list.
class UISystem : public Subsystem {
  public:
    // After Input (-100) in the Input phase; before the renderer in the Render phase.
    static constexpr int PRIORITY = -50;

    explicit UISystem(World& world);
    void OnPhase(Phase phase, float dt) override;
    int Priority() const override { return PRIORITY; }
    void OnObjectDestroyed(GameObject* go) override;
    // Losing the focus lets go of the pointer: a release that happens in another window never
    // arrives, and the stick must not keep walking the character.
    void OnApplicationFocus(bool focus) override;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    // A canvas changed its sorting order or render mode.
    void CanvasOrderChanged() { ++canvasesVersion_; }
    void AddJoystick(FloatingJoystick* j);
    void RemoveJoystick(FloatingJoystick* j);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Places every canvas and element from the current screen size.
    void Layout();
    // Appends what the canvases draw this frame.
    void BuildDrawList(UiDrawList& out);
    // What the canvases draw as of the last Render phase (built there when a renderer draws
    // it, otherwise on the first call after it).
    const UiDrawList& drawList() const;

    // The topmost graphic under a screen point (pixels, top-left origin) that takes presses.
    Graphic* Raycast(Vec2 screenPoint) const;
    bool IsPointerOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // Routes one pointer event (the Input phase does this for the frame's events).
    void HandlePointer(const PointerEvent& e);
    // Whether the pointer that is down belongs to the UI (false when up or on the joystick).
    bool pointerOnUI() const { return owner_ == Owner::UI; }
    // Lets go of the pointer that is down without a click: the joystick reads 0, a pressed
    // element hears its pointer up.
    void CancelPointer();

    // Screen pixels (top-left origin, y down) to the screen canvases' frame (lower-left
    // origin, y up), and back.
    static Vec2 ScreenToCanvasFrame(Vec2 screenPoint);
    static Vec2 CanvasFrameToScreen(Vec2 framePoint);

    static UISystem& Of(World& w) { return w.Get<UISystem>(); }
    static UISystem& Current() { return World::Current()->Get<UISystem>(); }

  private:
    enum class Owner { None, UI, Joystick };
    struct Drawn {
        Graphic* graphic;
        Canvas* canvas;
        Mat4 world;  // the graphic's local-to-world matrix
    };
    std::vector<Canvas*> SortedRoots(bool screenOnly) const;
    void SortedRoots(bool screenOnly, std::vector<Canvas*>& out) const;
    // The active root canvases in drawing order, kept while no canvas comes, goes or changes its
    // order or mode and no tree changes its shape (activation included).
    const std::vector<Canvas*>& Roots() const;
    void FaceCamera(Canvas* c, const Vec3& eye, const Vec3& up) const;
    static void LayOut(Canvas* c);
    void Collect(Canvas* c, GameObject* go, std::vector<Drawn>& out) const;
    void Collect(Canvas* c, GameObject* go, const Mat4& parentMatrix, std::vector<Drawn>& out) const;
    void SendPointer(GameObject* target, int kind, const PointerEventData& e);
    GameObject* HandlerObject(GameObject* hit) const;
    void ReleasePointer(Vec2 position);

    World& world_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> layoutRoots_;  // the layout's copy of the roots, kept for its storage
    mutable std::vector<Canvas*> roots_;
    mutable uint64_t rootsCanvases_ = 0;
    mutable uint64_t rootsStructure_ = 0;
    mutable bool rootsKnown_ = false;
    uint64_t canvasesVersion_ = 0;
    // What the last layout of every canvas saw: the shape counter, the latest structure stamp
    // and the canvases' version.
    uint64_t layoutShape_ = 0;
    uint64_t layoutStructure_ = 0;
    uint64_t layoutCanvases_ = ~uint64_t(0);
    std::vector<FloatingJoystick*> joysticks_;
    UiDrawList drawList_;
    bool drawListFresh_ = false;
    UIMesh mesh_;
    Owner owner_ = Owner::None;
    GameObject* pressTarget_ = nullptr;
    FloatingJoystick* joystick_ = nullptr;
    Vec2 pressPosition_{0.0f};
    bool focused_ = true;
    bool cancelAfterEvents_ = false;
};

}  // namespace bf
