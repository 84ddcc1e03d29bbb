/*
 * Turns the registered components into a FramePlan once a frame and hands it, with the UI draw
 * list, to the GL backend. The UI list is emptied in the input phase and drawn in the render
 * phase, so whatever is added between the two reaches the screen. BuildFrame needs no GL: it
 * culls, sorts and batches the mesh renderers, then adds blob shadows and camera-facing line
 * strips. The component lists hold plain pointers that are not owned, so a component must
 * unregister before it dies. Their order is that of registration, and it decides which light, zone
 * or fallback camera wins.
 */
#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/CameraZone.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SeeThrough.h"

namespace bf {

namespace {

// Registering twice has no effect, so a renderer cannot be drawn twice. The search is linear in
// the length of the list.
template <class T>
void AddUnique(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}
// Swapping the last element into the gap would be quicker, but would change which light, camera or
// zone comes first. Removing a pointer that is not in the list does nothing.
template <class T>
void RemoveKeepingOrder(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The share of the way from `a` to `b` where the segment crosses the triangle, or a negative.
float SegmentHitsTriangle(const Vec3& a, const Vec3& b, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    // Solves for the crossing point in the triangle's own coordinates u and v (the Möller-Trumbore
    // method). d is left unnormalised, so t comes out as a share of the segment and not as a
    // distance.
    const Vec3 d = b - a, e1 = p1 - p0, e2 = p2 - p0;
    const Vec3 h = glm::cross(d, e2);
    const float det = glm::dot(e1, h);
    // The segment runs parallel to the triangle, or the triangle has no area; dividing by det
    // would blow up. The sign of det is not tested, so both faces of a triangle count.
    if (std::abs(det) < 1e-10f) return -1;
    const float inv = 1.0f / det;
    const Vec3 s = a - p0;
    const float u = glm::dot(s, h) * inv;
    if (u < 0 || u > 1) return -1;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    const float t = glm::dot(e2, q) * inv;
    // Both ends are excluded: a surface that merely touches the eye or the target point is no hit.
    return t > 0 && t < 1 ? t : -1;
}

}  // namespace

// The six planes of the view volume (a, b, c, d with the normal pointing inside).
struct Renderer::Frustum {
    Vec4 planes[6];
    // Each plane is a sum or difference of matrix rows, from the clip rule -w <= x, y, z <= w. GLM
    // indexes by column first, so the rows are gathered by hand. The planes are not normalised,
    // which is enough for a test that only looks at signs.
    explicit Frustum(const Mat4& m) {
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Outside(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // r is the box's reach along the plane normal. The box is outside when even its corner
            // furthest inside lies behind one plane. A box near a corner of the view may pass
            // without being visible, which costs a draw but loses nothing.
            float r = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w + r < 0) return true;
        }
        return false;
    }
};

// Camera, light and cut values are left as they were, and BuildFrame fills them in only when it
// finds a camera. Read them only while hasCamera is true.
void FramePlan::Clear() {
    instances.clear();
    batches.clear();
    shadows.clear();
    lines.Clear();
    firstTransparentBatch = 0;
    culled = 0;
    hasCamera = false;
}

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() = default;

void Renderer::OnPhase(Phase phase, float) {
    if (phase == Phase::Input) ui_.Clear();
    if (phase == Phase::Render && gl_) RenderFrame();
}

bool Renderer::AttachContext() {
    if (gl_) return true;
    auto gl = std::make_unique<GlBackend>();
    // gl_ is set only after Init succeeds, so a failed attach leaves the renderer headless. While
    // a backend is attached, further calls keep it; moving to another context takes a
    // DetachContext first.
    if (!gl->Init()) return false;
    gl_ = std::move(gl);
    return true;
}

// Registrations, the last plan and the UI list all survive, so drawing can resume after another
// AttachContext.
void Renderer::DetachContext() {
    gl_.reset();
}

void Renderer::Register(MeshRenderer* r) {
    AddUnique(renderers_, r);
}
void Renderer::Unregister(MeshRenderer* r) {
    RemoveKeepingOrder(renderers_, r);
}
void Renderer::Register(Camera* c) {
    AddUnique(cameras_, c);
}
void Renderer::Unregister(Camera* c) {
    RemoveKeepingOrder(cameras_, c);
}
void Renderer::Register(Light* l) {
    AddUnique(lights_, l);
}
void Renderer::Unregister(Light* l) {
    RemoveKeepingOrder(lights_, l);
}
void Renderer::Register(LineRenderer* l) {
    AddUnique(lineRenderers_, l);
}
void Renderer::Unregister(LineRenderer* l) {
    RemoveKeepingOrder(lineRenderers_, l);
}

void Renderer::Register(CameraFollow* f) {
    AddUnique(followers_, f);
}
void Renderer::Unregister(CameraFollow* f) {
    RemoveKeepingOrder(followers_, f);
}

void Renderer::Register(SeeThrough* s) {
    AddUnique(seeThroughs_, s);
}
void Renderer::Unregister(SeeThrough* s) {
    RemoveKeepingOrder(seeThroughs_, s);
}

void Renderer::Register(CameraZone* z) {
    AddUnique(zones_, z);
}
void Renderer::Unregister(CameraZone* z) {
    RemoveKeepingOrder(zones_, z);
}
const CameraZone* Renderer::ZoneAt(const Vec3& p) const {
    // Where zones overlap, the one registered first wins.
    for (const CameraZone* z : zones_)
        if (z->WorldBounds().Contains(p)) return z;
    return nullptr;
}

// Runs while the target can still be asked for its game object, and clears the pointers before
// they dangle. Any new component list that keeps a target needs the same loop here.
void Renderer::OnObjectDestroyed(GameObject* go) {
    for (CameraFollow* f : followers_)
        if (f->target && f->target->gameObject() == go) f->target = nullptr;
    for (SeeThrough* s : seeThroughs_)
        if (s->target && s->target->gameObject() == go) s->target = nullptr;
}

CutWindow Renderer::cutWindow() const {
    const SeeThrough* s = activeSeeThrough();
    return s ? s->Window() : CutWindow{};
}

const SeeThrough* Renderer::activeSeeThrough() const {
    Camera* cam = mainCamera();
    if (!cam) return nullptr;
    // Only a component on the main camera's own object counts, so switching the main camera
    // switches the window too.
    for (SeeThrough* s : seeThroughs_)
        if (s->gameObject() == cam->gameObject() && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Goes from cheap to costly: material and mesh checks, the caller's filter, the bounding box, then
// every triangle in world space. It returns the first renderer in registration order that blocks
// the segment, which need not be the one nearest the eye.
const MeshRenderer* Renderer::FindOccluder(const Vec3& eye, const Vec3& point,
                                           const std::function<bool(const MeshRenderer&)>& ignore) const {
    const SeeThrough* see = activeSeeThrough();
    const CutWindow cut = see ? see->Window() : CutWindow{};
    for (const MeshRenderer* r : renderers_) {
        // Transparent things do not hide what is behind them.
        if (!r->mesh || !r->material || r->material->transparent() || r->mesh->indices.empty()) continue;
        if (ignore && ignore(*r)) continue;
        const Mat4 model = r->transform()->localToWorldMatrix();
        if (!r->mesh->bounds().Transformed(model).SegmentHits(eye, point)) continue;
        const bool cuttable = see && see->Cuts(r->transform());
        const auto& v = r->mesh->vertices;
        const auto& idx = r->mesh->indices;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vec3 p0 = Vec3(model * Vec4(v[idx[i]].position, 1.0f));
            const Vec3 p1 = Vec3(model * Vec4(v[idx[i + 1]].position, 1.0f));
            const Vec3 p2 = Vec3(model * Vec4(v[idx[i + 2]].position, 1.0f));
            const float t = SegmentHitsTriangle(eye, point, p0, p1, p2);
            if (t < 0) continue;
            // Only this crossing is cut away. Another triangle of the same mesh may cross the
            // segment outside the window, so the search goes on.
            if (cuttable && cut.Removes(glm::mix(eye, point, t))) continue;
            return r;
        }
    }
    return nullptr;
}

// The first camera with the main tag wins; without one, the first registered camera stands in.
Camera* Renderer::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->CompareTag(Camera::MAIN_TAG)) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

Light* Renderer::mainLight() const {
    return lights_.empty() ? nullptr : lights_.front();
}

const FramePlan& Renderer::BuildFrame(int width, int height) {
    plan_.Clear();
    plan_.width = plan_.sceneWidth = width;
    plan_.height = plan_.sceneHeight = height;
    Camera* cam = mainCamera();
    if (!cam || width <= 0 || height <= 0) return plan_;
    plan_.hasCamera = true;
    // Caps the scene's resolution and keeps its shape: a 1920 x 1080 target with a limit of 720
    // gives 1280 x 720. The width stays at least 1 for very narrow targets. The projection below
    // uses the full target's aspect, so rounding does not distort it.
    if (cam->maxRenderHeight > 0 && height > cam->maxRenderHeight) {
        plan_.sceneHeight = cam->maxRenderHeight;
        plan_.sceneWidth = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(width) * cam->maxRenderHeight / height)));
    }
    plan_.clearColor = cam->backgroundColor;
    const Mat4 vp = cam->projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) *
                    cam->worldToCameraMatrix();
    plan_.viewProjection = vp;
    const Vec3 camPos = cam->transform()->position();
    const Vec3 camFwd = cam->transform()->forward();
    plan_.cameraPosition = camPos;
    if (Light* l = mainLight()) {
        // The light shines along its forward axis, and shading wants the way back to it. Intensity
        // scales the light's colour but not the ambient part.
        plan_.toLight = -glm::normalize(l->transform()->forward());
        plan_.lightColor = Vec3(l->color) * l->intensity;
        plan_.ambient = Vec3(l->ambientColor);
    } else {
        // Without a sun the scene still reads: a soft light from above and in front.
        plan_.toLight = glm::normalize(Vec3(0.3f, 1.0f, -0.6f));
        plan_.lightColor = Vec3(0.6f);
        plan_.ambient = Vec3(0.5f);
    }

    // With no see-through the window stays at its default, off, which also keeps the test further
    // down from reaching through a null pointer.
    const SeeThrough* see = activeSeeThrough();
    plan_.cut = see ? see->Window() : CutWindow{};

    const Frustum frustum(vp);
    items_.clear();
    for (const MeshRenderer* r : renderers_) {
        if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
        Mat4 model = r->transform()->localToWorldMatrix();
        Bounds b = r->mesh->bounds().Transformed(model);
        // Has to come before the culling test, which skips the rest of the loop for casters out of
        // view.
        if (r->castShadows) AddShadow(*r, b, frustum);
        if (frustum.Outside(b)) {
            ++plan_.culled;
            continue;
        }
        // Only what lies within the window's reach is drawn with the shader that cuts it: a
        // shader that may discard costs the early depth test on a software GL.
        const bool cutAway =
            plan_.cut.on && see->Cuts(r->transform()) &&
            Bounds{b.center, b.extents + Vec3(plan_.cut.radius)}.SegmentHits(plan_.cut.from, plan_.cut.to);
        // Depth is measured along the camera's forward axis to the centre of the box, not as a
        // straight distance, and is negative behind the camera.
        items_.push_back(Item{r, model, glm::dot(b.center - camPos, camFwd),
                              r->material->EffectiveRenderQueue(), cutAway});
    }
    // Opaque: by queue, then grouped by what a draw call shares, near to far inside a group and
    // the groups of a queue by their nearest member, so the depth test spares the most shading
    // (the things standing on the ground are drawn before the ground). Transparent: by queue,
    // then far to near.
    auto key = [](const Item& i) { return std::make_tuple(i.renderer->material->transparent(), i.queue); };
    auto group = [](const Item& i) {
        return std::make_tuple(i.renderer->material->shader, i.renderer->mesh.get(), i.renderer->texture(),
                               i.cutAway);
    };
    // Keys put opaque before transparent, then order by queue. Groups compare only to bring equal
    // ones together; the order among groups means nothing and is replaced by the pass over runs
    // below.
    std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
        if (key(a) != key(b)) return key(a) < key(b);
        if (a.renderer->material->transparent()) return a.depth > b.depth;
        if (group(a) != group(b)) return group(a) < group(b);
        return a.depth < b.depth;
    });
    {
        struct Run {
            size_t begin, end;
        };
        // A run is a stretch of opaque items with equal key and group. Its first item is its
        // nearest, so its depth stands for the run: with A at depths 2 and 9 and B at 5 and 6, A
        // is drawn whole before B, and each stays one batch.
        std::vector<Run> runs;
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item& it = items_[i];
            if (it.renderer->material->transparent()) break;  // transparent items keep their order
            if (runs.empty() || key(items_[runs.back().begin]) != key(it) ||
                group(items_[runs.back().begin]) != group(it))
                runs.push_back(Run{i, i + 1});
            else
                runs.back().end = i + 1;
        }
        std::stable_sort(runs.begin(), runs.end(), [&](const Run& a, const Run& b) {
            const Item &x = items_[a.begin], &y = items_[b.begin];
            if (key(x) != key(y)) return key(x) < key(y);
            return x.depth < y.depth;
        });
        sorted_.clear();
        for (const Run& r : runs)
            sorted_.insert(sorted_.end(), items_.begin() + static_cast<ptrdiff_t>(r.begin),
                           items_.begin() + static_cast<ptrdiff_t>(r.end));
        // sorted_ holds exactly the opaque items, which come first in items_, so the transparent
        // tail is left untouched.
        std::copy(sorted_.begin(), sorted_.end(), items_.begin());
    }

    plan_.instances.reserve(items_.size());
    bool seenTransparent = false;
    // Only neighbours are merged, which is why the sort has to come first. Three items that share
    // everything, followed by a different one, give a batch of 3 starting at instance 0 and a
    // batch of 1 starting at instance 3. Colour and texture offset and scale travel per instance
    // and do not split a batch.
    for (const Item& it : items_) {
        const MeshRenderer& r = *it.renderer;
        const bool transparent = r.material->transparent();
        if (transparent && !seenTransparent) {
            seenTransparent = true;
            plan_.firstTransparentBatch = plan_.batches.size();
        }
        const Texture* tex = r.texture();
        const auto index = static_cast<uint32_t>(plan_.instances.size());
        plan_.instances.push_back(
            InstanceData{it.model, r.color(), Vec4(r.textureOffset(), r.textureScale())});
        const DrawBatch* last = plan_.batches.empty() ? nullptr : &plan_.batches.back();
        if (last && last->mesh == r.mesh.get() && last->texture == tex &&
            last->shader == r.material->shader && last->queue == it.queue && last->cutAway == it.cutAway) {
            ++plan_.batches.back().instanceCount;
        } else {
            plan_.batches.push_back(
                DrawBatch{r.mesh.get(), tex, r.material->shader, it.queue, index, 1, it.cutAway});
        }
    }
    // With nothing transparent, the boundary sits at the end and the transparent range is empty.
    if (!seenTransparent) plan_.firstTransparentBatch = plan_.batches.size();

    for (const LineRenderer* l : lineRenderers_) AddLines(*l, camPos);
    return plan_;
}

void Renderer::AddShadow(const MeshRenderer&, const Bounds& b, const Frustum& frustum) {
    const float bottom = b.min().y;
    float ground = bottom;
    float fade = 1.0f;
    float found = 0;
    // Ground found above the caster's feet is ignored, and the shadow then lies at the feet at
    // full strength. With the default fade height of 4, a caster 1 unit up keeps 0.75 of its
    // strength, and from 4 units on it has no shadow. The lower limit on the divisor guards
    // against a fade height of zero.
    if (shadowGround && shadowGround(Vec3(b.center.x, bottom, b.center.z), found) && found <= bottom) {
        ground = found;
        fade = 1.0f - std::clamp((bottom - ground) / std::max(shadowFadeHeight, 1e-3f), 0.0f, 1.0f);
    }
    if (fade <= 0) return;
    // The disc is round, so the wider half of the footprint sets it: half sizes of 2 and 1 give a
    // radius of 2.3 at the default scale.
    const float radius = std::max(b.extents.x, b.extents.z) * shadowScale;
    if (radius <= 0) return;
    // A caster out of view may still throw its shadow into view: test the disc itself.
    if (frustum.Outside(Bounds{Vec3(b.center.x, ground, b.center.z), Vec3(radius, 0.05f, radius)})) return;
    plan_.shadows.push_back(ShadowBlob{Vec3(b.center.x, ground, b.center.z), radius, shadowStrength * fade});
}

void Renderer::AddLines(const LineRenderer& line, const Vec3& camPos) {
    const auto& pts = line.positions();
    if (pts.size() < 2) return;
    const Mat4 toWorld = line.useWorldSpace ? Mat4(1.0f) : line.transform()->localToWorldMatrix();
    const Texture* tex = line.material ? line.material->mainTexture.get() : nullptr;
    const Color tint = line.material ? line.material->color : Colors::WHITE;
    // At least 1 after the check above, so dividing by it is fine.
    const float last = static_cast<float>(pts.size() - 1);
    std::vector<UiWorldVertex> v;
    std::vector<uint32_t> idx;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec3 a = Vec3(toWorld * Vec4(pts[i], 1.0f));
        const Vec3 b = Vec3(toWorld * Vec4(pts[i + 1], 1.0f));
        const Vec3 dir = b - a;
        // At right angles to both the segment and the view towards its middle, so the flat strip
        // turns its face to the camera.
        Vec3 side = glm::cross(dir, (a + b) * 0.5f - camPos);
        float len = glm::length(side);
        if (len < 1e-8f) continue;  // a zero-length segment, or one seen end-on
        side /= len;
        // Width, colour and texture u run by point index, not by length. With three points, the
        // middle one is at 0.5 however the points are spaced; widths of 0.4 and 0.2 give it 0.3,
        // or 0.15 to each side.
        const float ta = static_cast<float>(i) / last, tb = static_cast<float>(i + 1) / last;
        const float wa = Math::Lerp(line.startWidth, line.endWidth, ta) * 0.5f;
        const float wb = Math::Lerp(line.startWidth, line.endWidth, tb) * 0.5f;
        const Color ca = glm::mix(line.startColor, line.endColor, ta) * tint;
        const Color cb = glm::mix(line.startColor, line.endColor, tb) * tint;
        // Each segment gets four vertices of its own, since its side vector differs from its
        // neighbour's, and base offsets the indices of its two triangles.
        const auto base = static_cast<uint32_t>(v.size());
        v.push_back({a + side * wa, Vec2(ta, 0), ca});
        v.push_back({b + side * wb, Vec2(tb, 0), cb});
        v.push_back({b - side * wb, Vec2(tb, 1), cb});
        v.push_back({a - side * wa, Vec2(ta, 1), ca});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    plan_.lines.AddWorldTriangles(v, idx, tex);
}

void Renderer::RenderFrame() {
    if (!gl_) return;
    // plan refers to the renderer's own plan_, which the next BuildFrame overwrites.
    const FramePlan& plan = BuildFrame(Screen::width, Screen::height);
    stats_ = RenderStats{};
    stats_.instances = static_cast<int>(plan.instances.size());
    stats_.batches = static_cast<int>(plan.batches.size());
    stats_.culled = plan.culled;
    stats_.shadows = static_cast<int>(plan.shadows.size());
    // The backend reports its own draw calls; the other counts come from the plan.
    stats_.drawCalls = gl_->Draw(plan, ui_);
}

void Renderer::Finish() const {
    if (gl_) gl_->Finish();
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!gl_) {
        Log::Error("Renderer: no GL context to read pixels from");
        return false;
    }
    return gl_->ReadPixels(rgba, width, height);
}

bool Renderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widening before the multiplication keeps a large picture from overflowing int. A 2 x 3
    // picture must come with exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Screenshot: no picture to write to {}", path);
        return false;
    }
    // The PNG is encoded in memory first, so a failing encoder never touches the file at path.
    std::string bytes;
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba.data(), width * 4) || bytes.empty()) {
        Log::Error("Screenshot: the PNG encoder failed for {}", path);
        return false;
    }
    if (!Platform::WriteAllTextAtomic(path, bytes, false)) return false;
    Log::Info("Screenshot: wrote {} ({} x {})", path, width, height);
    return true;
}

}  // namespace bf
