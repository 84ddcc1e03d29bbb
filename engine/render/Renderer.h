#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/World.h"
#include "engine/render/FramePlan.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/UiDrawList.h"

namespace bf {

class MeshRenderer;
class Camera;
class Light;
class LineRenderer;
class CameraFollow;
class SeeThrough;
class CameraZone;
class GlBackend;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int batches = 0;
    int culled = 0;
    int shadows = 0;
};

// Draws the world through its main camera, then the UI, in Phase::Render. Without a GL context
// (headless runs and most tests) it keeps its books and draws nothing.
class Renderer : public Subsystem {
  public:
    // The UI fills the draw list in Phase::Render at a lower priority than this.
    static constexpr int PRIORITY = 1000;

    explicit Renderer(World& world);
    ~Renderer() override;

    void OnPhase(Phase phase, float dt) override;
    int Priority() const override { return PRIORITY; }
    void OnObjectDestroyed(GameObject* go) override;
    static Renderer& Of(World& w) { return w.Get<Renderer>(); }

    // Draws into the GL context current on this thread from now on (the window's, or a test's).
    // False, with a log line, when the context cannot run the renderer.
    bool AttachContext();
    void DetachContext();
    bool hasContext() const { return gl_ != nullptr; }

    // Works out the frame for a target of this size: culling, batching, sorting, shadows, lines.
    const FramePlan& BuildFrame(int width, int height);
    // Builds and draws a frame of Screen's size into the current framebuffer now.
    void RenderFrame();
    // Waits until the GPU has drawn everything asked of it (timing, benchmarks); no-op headless.
    void Finish() const;
    // The pixels of the framebuffer drawn last, rows from the top, RGBA.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes RGBA pixels (rows from the top) as a PNG, whole or not at all.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    UiDrawList& uiDrawList() { return ui_; }
    const RenderStats& stats() const { return stats_; }
    const FramePlan& lastPlan() const { return plan_; }

    Camera* mainCamera() const;
    // The see-through window of the main camera this frame (off when it has none).
    CutWindow cutWindow() const;
    // The first drawn opaque renderer that hides `point` from `eye`: a surface crossed by the
    // segment between them and not removed by the see-through window. Renderers
    // for which `ignore` says so (the looked-at object's own parts) do not count. Null when the
    // point can be seen.
    const MeshRenderer* FindOccluder(const Vec3& eye, const Vec3& point,
                                     const std::function<bool(const MeshRenderer&)>& ignore = {}) const;
    Light* mainLight() const;

    // Blob shadows: darkness at the centre, and the disc's size against the caster's footprint.
    float shadowStrength = 0.45f;
    float shadowScale = 1.15f;
    // Shadows fade out over this height between the caster's feet and the ground.
    float shadowFadeHeight = 4.0f;
    // Finds the ground under a point (true and its height); without one, or when it finds
    // nothing, a shadow lies at the bottom of its caster. Physics can plug a ray cast in here.
    std::function<bool(const Vec3& from, float& groundY)> shadowGround;

    // Components enrol themselves while enabled.
    void Register(MeshRenderer* r);
    void Unregister(MeshRenderer* r);
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(LineRenderer* l);
    void Unregister(LineRenderer* l);
    // Camera followers enrol for their whole life, so a destroyed target is never followed.
    void Register(CameraFollow* f);
    void Unregister(CameraFollow* f);
    void Register(SeeThrough* s);
    void Unregister(SeeThrough* s);
    void Register(CameraZone* z);
    void Unregister(CameraZone* z);
    // The first enabled camera zone holding `p`, or null.
    const CameraZone* ZoneAt(const Vec3& p) const;
    size_t rendererCount() const { return renderers_.size(); }

  private:
    void AddLines(const LineRenderer& line, const Vec3& cameraPos);
    // The main camera's enabled see-through window, or null.
    const SeeThrough* activeSeeThrough() const;
    struct Frustum;
    void AddShadow(const MeshRenderer& r, const Bounds& b, const Frustum& frustum);

    World& world_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lineRenderers_;
    std::vector<CameraFollow*> followers_;
    std::vector<SeeThrough*> seeThroughs_;
    std::vector<CameraZone*> zones_;
    UiDrawList ui_;
    FramePlan plan_;
    RenderStats stats_;
    std::unique_ptr<GlBackend> gl_;

    // Scratch space reused frame to frame.
    struct Item {
        const MeshRenderer* renderer;
        Mat4 model;
        float depth;
        int queue;
        bool cutAway;
    };
    std::vector<Item> items_;
    std::vector<Item> sorted_;
};

}  // namespace bf
