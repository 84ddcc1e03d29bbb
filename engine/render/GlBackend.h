#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/UiDrawList.h"

namespace bf {

class Mesh;
class Texture;

// Executes frame plans with OpenGL 3.3 core in the context current on this thread.
class GlBackend {
  public:
    GlBackend() = default;
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the screen UI's shader and makes the buffers; false with a log line when it
    // cannot. The scene's shaders are compiled one a frame from the second drawn frame on, or
    // all at once by the first frame that draws a scene.
    bool Init();
    // Draws the plan, then the UI, into the current framebuffer; returns the number of draw calls.
    int Draw(const FramePlan& plan, const UiDrawList& ui);
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    void Finish() const;

  private:
    uint32_t BindTexture(const Texture* t, int unit = 0);
    void EnsureMesh(const Mesh& m);
    int DrawWorldTriangles(const UiDrawList& list);
    int DrawScreenUi(const UiDrawList& ui, int width, int height);
    // The offscreen target the scene is drawn into when it is drawn smaller than the window.
    bool EnsureSceneTarget(int width, int height);
    void FreeSceneTarget();
    // Compiles the next of the scene's shaders still to come; false once one fails (logged once,
    // and from then on only the screen's UI is drawn).
    bool CompileNextSceneProgram();
    // True once every scene shader is compiled, compiling those still to come first.
    bool SceneProgramsReady();

    uint64_t context_ = 0;
    uint32_t meshProgram_ = 0, meshCutProgram_ = 0, shadowProgram_ = 0, worldProgram_ = 0, screenProgram_ = 0;
    struct MeshUniforms {
        uint32_t program;
        int viewProj, toLight, lightColor, ambient, lit, opaque, tex, cutFrom, cutTo;
    };
    // The mesh shader, and the same with the see-through window cut out of it.
    MeshUniforms meshU_{}, meshCutU_{};
    static MeshUniforms MeshUniformsOf(uint32_t program);
    // The mesh, see-through mesh, shadow and world UI shaders, compiled in that order.
    static constexpr int SCENE_PROGRAMS = 4;
    int nextSceneProgram_ = 0;
    bool sceneProgramsFailed_ = false;
    int framesDrawn_ = 0;
    int shadowViewProj_ = -1, worldViewProj_ = -1, worldTex_ = -1, screenSize_ = -1, screenTex_ = -1;
    uint32_t instanceVbo_ = 0;
    uint32_t shadowVao_ = 0, shadowQuadVbo_ = 0, shadowInstanceVbo_ = 0;
    uint32_t worldVao_ = 0, worldVbo_ = 0, worldIbo_ = 0;
    uint32_t screenVao_ = 0, screenVbo_ = 0, screenIbo_ = 0;
    uint32_t whiteTex_ = 0;
    // Bytes each streamed buffer holds.
    size_t instanceCapacity_ = 0, shadowCapacity_ = 0, worldVboCapacity_ = 0, worldIboCapacity_ = 0,
           screenVboCapacity_ = 0, screenIboCapacity_ = 0;
    int width_ = 0, height_ = 0;
    uint32_t sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    Mat4 viewProjection_{1.0f};
};

}  // namespace bf
