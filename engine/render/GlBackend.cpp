/*
 * Executes a finished FramePlan and a UI draw list through OpenGL, and reports how many draws and
 * blits that took. Init must succeed first with a context current; it builds the screen UI program
 * and the streaming buffers, while the scene's programs are linked later, in a fixed sequence.
 * Draw then paints opaque batches, shadows, transparent batches and world-space triangles, scales
 * the scene to the window if it had its own target, and lays the screen UI on top. Meshes and
 * textures are uploaded when first drawn, into GPU copies kept on the objects and tagged with
 * context and version, so a stale copy is noticed.
 */
#include "engine/render/GlBackend.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContextRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace bf {

namespace {

// Locations 3 to 6 are the columns of the instance's matrix, and all locations must match
// EnsureMesh and the pointers set in Draw. Light is worked out per vertex. Dividing the normal by
// the squared column lengths before the matrix multiplies it leaves one division by the scale:
// with a scale of (4, 1, 1), the normal (0.7, 0.7, 0) becomes (0.04, 0.7, 0) and then (0.18, 0.7,
// 0), leaning away from the stretched axis as it should.
constexpr const char* MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uLit;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
    vUv = aUv * iUv.zw + iUv.xy;
    vec3 light = vec3(1.0);
    if (uLit == 1) {
        // Normals through the inverse scale, so stretched blocks keep square-on lighting.
        vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
        vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
        light = uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
    }
    vec4 c = iColor * aColor;
    vColor = vec4(c.rgb * light, c.a);
}
)";

constexpr const char* MESH_FS = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uOpaque;
uniform vec4 uCutFrom;  // the eye; w: the window's radius
uniform vec4 uCutTo;    // where the window ends; w: its dithered rim
out vec4 oColor;
const float DITHER[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0,
                                   13.0, 5.0);
void main() {
#ifdef SEE_THROUGH
    {
        // The see-through window: nothing inside the tube round the line of sight, and a 4 x 4
        // ordered dither thinning the rim into a fade.
        vec3 axis = uCutTo.xyz - uCutFrom.xyz;
        float len = length(axis);
        vec3 dir = axis / max(len, 1e-4);
        vec3 rel = vWorld - uCutFrom.xyz;
        float t = dot(rel, dir);
        if (t > 0.0 && t < len) {
            float inside = (uCutFrom.w - length(rel - dir * t)) / max(uCutTo.w, 1e-4);
            ivec2 q = ivec2(gl_FragCoord.xy) & 3;
            if (inside > (DITHER[q.x + q.y * 4] + 0.5) / 16.0) discard;
        }
    }
#endif
    vec4 c = texture(uTex, vUv) * vColor;
    if (uOpaque == 1) c.a = 1.0;
    oColor = c;
}
)";

// Spreads a unit quad flat in x and z by the blob's radius and lifts it 0.02 off the ground. iBlob
// takes centre and radius as one vec4, so the radius must directly follow the centre in
// ShadowBlob.
constexpr const char* SHADOW_VS = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vStrength;
void main() {
    vec3 p = iBlob.xyz + vec3(aCorner.x * iBlob.w, 0.02, aCorner.y * iBlob.w);
    gl_Position = uViewProj * vec4(p, 1.0);
    vCorner = aCorner;
    vStrength = iStrength;
}
)";

// Full strength out to 0.3 of the radius, then a smooth fade to nothing at the edge: at 0.65 it is
// half the strength. The quad's corners lie about 1.41 out and so stay clear, which makes the
// square look round.
constexpr const char* SHADOW_FS = R"(
in vec2 vCorner;
in float vStrength;
out vec4 oColor;
void main() {
    float a = vStrength * (1.0 - smoothstep(0.3, 1.0, length(vCorner)));
    oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Positions are already in world space, so there is no model matrix, and the colour passes through
// unlit. The attribute locations equal those of SCREEN_VS, which lets SetUiLayout serve both.
constexpr const char* WORLD_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Takes pixels counted from the top left and flips y for GL. On an 800 x 600 screen, (0, 0)
// becomes (-1, 1) and (400, 150) becomes (0, 0.5).
constexpr const char* SCREEN_VS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Linked with both WORLD_VS and SCREEN_VS, so the names vUv and vColor must stay the same in all
// three.
constexpr const char* TINTED_FS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

// Returns 0 after logging the compiler's message, and then leaves no shader object behind. On
// success the caller owns the shader.
GLuint Compile(GLenum type, const char* src, const char* what, const char* defines = "") {
    GLuint s = glCreateShader(type);
    // The header has to come first because GLSL accepts nothing but comments and blanks before
    // #version; the defines follow it so that they take effect in the whole source.
    const char* parts[] = {GLSL_HEADER, defines, src};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Renderer: the {} shader does not compile: {}", what, log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns a linked program, or 0 once the reason is logged. The extra defines reach the fragment
// shader only.
GLuint Link(const char* vs, const char* fs, const char* what, const char* fsDefines = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    // Both stages are compiled before either result is looked at, so one run logs the errors of
    // both.
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what, fsDefines);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program, so deleting
    // the program later is enough.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("Renderer: the {} shader does not link: {}", what, log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Vertex layout shared by the world-space and screen-space UI streams.
template <class V>
void SetUiLayout(int positionSize) {
    // The layout is stored in the vertex array bound now and reads from the GL_ARRAY_BUFFER bound
    // now, so the caller must bind both first. Only the position's size differs: 3 floats in the
    // world, 2 on the screen.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, color)));
}

// Streams a frame's data into a buffer that keeps its storage from frame to frame: it grows
// when the data outgrows it and is otherwise only overwritten, so a frame allocates nothing.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // An index buffer's binding belongs to the current vertex array, so for
    // GL_ELEMENT_ARRAY_BUFFER the right vertex array must already be bound.
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // At least doubling keeps slowly growing data from reallocating each time: a capacity of
        // 1000 becomes 2000 for 1200 bytes, but 5000 for 5000. The old contents are lost, which is
        // fine as the data is written again from the start.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Uploads levels 1.. of a texture's mip chain, each the 2 x 2 average of the level above (an odd
// last row or column is left out; a side one pixel long stays one), built on the CPU: a software GL builds
// them with blit shaders it compiles on first use, 50-70 ms of a start-up frame per texture shape. Returns
// the last level.
int UploadSmallerLevels(int width, int height, const uint8_t* level0) {
    // The texture must be bound, and the caller uploads level 0 itself. A 5 x 3 image gives 2 x 1
    // and then 1 x 1, so 2 is returned; a 1 x 1 image gives 0.
    std::vector<uint8_t> above, below;
    const uint8_t* src = level0;
    int level = 0;
    while (width > 1 || height > 1) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        uint8_t* dst = below.data();
        for (int y = 0; y < h; ++y) {
            // The clamps matter once a side is a single pixel: with a height of 1, row 1 does not
            // exist, so row 0 is read twice and the average stays right.
            const uint8_t* row0 = src + static_cast<size_t>(std::min(2 * y, height - 1)) * width * 4;
            const uint8_t* row1 = src + static_cast<size_t>(std::min(2 * y + 1, height - 1)) * width * 4;
            for (int x = 0; x < w; ++x) {
                const size_t x0 = static_cast<size_t>(std::min(2 * x, width - 1)) * 4;
                const size_t x1 = static_cast<size_t>(std::min(2 * x + 1, width - 1)) * 4;
                // Adding 2 before the division rounds to nearest: 10, 10, 11 and 12 sum to 43 and
                // give 11 instead of 10. Four times 255 still gives 255, so the byte cannot
                // overflow.
                for (size_t c = 0; c < 4; ++c)
                    *dst++ = static_cast<uint8_t>(
                        (unsigned{row0[x0 + c]} + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        // The level just made becomes the source of the next one, and its old source is reused as
        // the output. GL has already copied the pixels, and src must be taken again because the
        // vectors have traded storage.
        above.swap(below);
        src = above.data();
        width = w;
        height = h;
    }
    return level;
}

// Straight alpha for colour; the framebuffer's alpha stays opaque so screenshots are too.
void BlendStraightAlpha() {
    // The colour factors mix by the source's alpha, while the alpha factors 0 and 1 keep what is
    // already there. This relies on Draw clearing alpha to 1 and on opaque meshes writing 1.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace

// GL names mean something only in their own context. If Init never found one, or another is live
// now, deleting these numbers could destroy objects that belong to somebody else.
GlBackend::~GlBackend() {
    if (context_ == 0 || context_ != GlContextRegistry::Live()) return;
    for (GLuint p : {meshProgram_, meshCutProgram_, shadowProgram_, worldProgram_, screenProgram_})
        if (p) glDeleteProgram(p);
    const GLuint buffers[] = {instanceVbo_, shadowQuadVbo_, shadowInstanceVbo_, worldVbo_,
                              worldIbo_,    screenVbo_,     screenIbo_};
    // GL ignores zeros in these lists, so a backend whose Init stopped half way needs no checks
    // here.
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    const GLuint vaos[] = {shadowVao_, worldVao_, screenVao_};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(vaos)), vaos);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
    FreeSceneTarget();
}

// Also copes with a half-made target, since each name is tested. Zeroing the names and the size
// makes EnsureSceneTarget build afresh.
void GlBackend::FreeSceneTarget() {
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

// Keeps the current target while the size is unchanged and rebuilds it otherwise. A false result
// leaves nothing allocated, and the caller then draws straight to the window. The caller binds the
// target itself.
bool GlBackend::EnsureSceneTarget(int width, int height) {
    if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height) return true;
    FreeSceneTarget();
    glGenTextures(1, &sceneColor_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Done before the result is examined, so that success and failure both leave the window's
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error(
            "Renderer: the {} x {} scene target cannot be made; drawing the scene at the window's size",
            width, height);
        FreeSceneTarget();
        return false;
    }
    sceneWidth_ = width;
    sceneHeight_ = height;
    Log::Info("Renderer: the scene is drawn at {} x {} and scaled to the window", width, height);
    return true;
}

// Returns false if no context is live, the screen program cannot be built or GL reports an error.
// The context number recorded here tags each texture and mesh copy made later.
bool GlBackend::Init() {
    context_ = GlContextRegistry::Live();
    if (context_ == 0) {
        Log::Error("Renderer: no GL context is current");
        return false;
    }
    // Only what any first frame needs (a splash, a loading card: screen-space UI) is compiled
    // here; the scene's shaders follow one a frame from the second frame on, or all at once
    // when a frame needs them first.
    screenProgram_ = Link(SCREEN_VS, TINTED_FS, "screen UI");
    if (!screenProgram_) return false;
    screenSize_ = glGetUniformLocation(screenProgram_, "uScreen");
    screenTex_ = glGetUniformLocation(screenProgram_, "uTex");
    // Progress starts over because programs linked in an earlier context cannot be used in this
    // one.
    nextSceneProgram_ = 0;
    sceneProgramsFailed_ = false;
    framesDrawn_ = 0;

    // Gets no storage until the first Stream, and no attribute pointers here: Draw sets those for
    // each batch in the mesh's own vertex array.
    glGenBuffers(1, &instanceVbo_);

    // Shadows: one quad, many discs.
    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glGenBuffers(1, &shadowQuadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowQuadVbo_);
    // Two triangles covering -1 to 1. This attribute has no divisor, so it steps per vertex while
    // the two below step once per disc.
    const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &shadowInstanceVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
    glEnableVertexAttribArray(1);
    // Four floats starting at the centre take in the radius as well. The pointer remembers the
    // buffer's name and not its storage, so it stays valid when Stream enlarges the buffer.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), Offset(offsetof(ShadowBlob, center)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob),
                          Offset(offsetof(ShadowBlob, strength)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &worldVao_);
    glBindVertexArray(worldVao_);
    glGenBuffers(1, &worldVbo_);
    glGenBuffers(1, &worldIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    // The index binding is recorded in the vertex array, so binding worldVao_ later brings this
    // buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo_);
    SetUiLayout<UiWorldVertex>(3);

    glGenVertexArrays(1, &screenVao_);
    glBindVertexArray(screenVao_);
    glGenBuffers(1, &screenVbo_);
    glGenBuffers(1, &screenIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo_);
    SetUiLayout<UiVertex>(2);
    // Unbinding stops a later index buffer binding from being recorded in screenVao_.
    glBindVertexArray(0);

    glGenTextures(1, &whiteTex_);
    // One white texel replaces a missing or empty texture. Multiplying by it changes nothing, so
    // the shaders need no untextured variant.
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        Log::Error("Renderer: GL error {:#x} while setting up", err);
        return false;
    }
    // Static, so the driver's details are logged once when several backends are set up in turn on
    // the same context.
    static uint64_t reported = 0;
    if (reported != context_)
        Log::Info("Renderer: {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    reported = context_;
    return true;
}

// A uniform the program does not use gets location -1, and GL ignores writes to -1. The plain mesh
// program has no cut uniforms for that reason, yet Draw can fill both mesh programs with the same
// code.
GlBackend::MeshUniforms GlBackend::MeshUniformsOf(uint32_t program) {
    MeshUniforms u{};
    u.program = program;
    u.viewProj = glGetUniformLocation(program, "uViewProj");
    u.toLight = glGetUniformLocation(program, "uToLight");
    u.lightColor = glGetUniformLocation(program, "uLightColor");
    u.ambient = glGetUniformLocation(program, "uAmbient");
    u.lit = glGetUniformLocation(program, "uLit");
    u.opaque = glGetUniformLocation(program, "uOpaque");
    u.tex = glGetUniformLocation(program, "uTex");
    u.cutFrom = glGetUniformLocation(program, "uCutFrom");
    u.cutTo = glGetUniformLocation(program, "uCutTo");
    return u;
}

// Links one program per call and returns true only if it did. False means either that all are
// built or that one failed; a failure is remembered, so a broken shader is not compiled again each
// frame.
bool GlBackend::CompileNextSceneProgram() {
    if (sceneProgramsFailed_) return false;
    // The counter is both the number of programs built and the next case: at 2, both mesh programs
    // exist and the shadow program comes next. It moves on only after a successful link.
    switch (nextSceneProgram_) {
        case 0:
            meshProgram_ = Link(MESH_VS, MESH_FS, "mesh");
            if (!meshProgram_) break;
            meshU_ = MeshUniformsOf(meshProgram_);
            ++nextSceneProgram_;
            return true;
        case 1:
            // A shader that may discard loses the early depth test on a software GL, which then
            // shades every hidden surface too: only surfaces the see-through window may cut use
            // this one.
            meshCutProgram_ = Link(MESH_VS, MESH_FS, "see-through mesh", "#define SEE_THROUGH\n");
            if (!meshCutProgram_) break;
            meshCutU_ = MeshUniformsOf(meshCutProgram_);
            ++nextSceneProgram_;
            return true;
        case 2:
            shadowProgram_ = Link(SHADOW_VS, SHADOW_FS, "shadow");
            if (!shadowProgram_) break;
            shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
            ++nextSceneProgram_;
            return true;
        case 3:
            worldProgram_ = Link(WORLD_VS, TINTED_FS, "world UI");
            if (!worldProgram_) break;
            worldViewProj_ = glGetUniformLocation(worldProgram_, "uViewProj");
            worldTex_ = glGetUniformLocation(worldProgram_, "uTex");
            ++nextSceneProgram_;
            return true;
        default:
            return false;
    }
    // Reached only by the breaks above, that is, after a failed link.
    sceneProgramsFailed_ = true;
    Log::Error("Renderer: the scene's shaders cannot be built on this GL; only the screen's UI is drawn");
    return false;
}

// Links whatever is still to come within the current frame. SCENE_PROGRAMS must equal the number
// of cases above: a larger value would end in the default case and never report ready, a smaller
// one would let Draw use programs that do not exist.
bool GlBackend::SceneProgramsReady() {
    while (nextSceneProgram_ < SCENE_PROGRAMS)
        if (!CompileNextSceneProgram()) return false;
    return true;
}

// Binds the texture to the unit, first bringing its GPU copy up to date, and returns the GL name.
// Pixels, filter and wrap are tracked apart, so an unchanged texture costs little more than the
// bind.
uint32_t GlBackend::BindTexture(const Texture* t, int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!t || t->width() == 0 || t->height() == 0) {
        glBindTexture(GL_TEXTURE_2D, whiteTex_);
        return whiteTex_;
    }
    Texture::GpuCopy& g = t->gpu();
    if (g.context != context_ || g.id == 0) {
        // A copy from a closed context is gone with it.
        g = Texture::GpuCopy{};
        glGenTextures(1, &g.id);
        g.context = context_;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    const bool bilinear = t->filterMode == FilterMode::Bilinear;
    const int filter = static_cast<int>(t->filterMode), wrap = static_cast<int>(t->wrapMode);
    // A copy uploaded for point sampling has no smaller levels: switching it to bilinear
    // uploads it again with them.
    if (g.version != t->version() || (bilinear && g.filter != filter)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        const int levels = bilinear ? UploadSmallerLevels(t->width(), t->height(), t->pixels().data()) : 0;
        // GL treats a mipmapped texture as incomplete if a level up to this limit is missing, and
        // the default limit is far higher. A 64 x 16 bilinear texture gets levels 1 to 6; a
        // point-sampled one stops at 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
        g.version = t->version();
        // Forces the block below to set the filters again after an upload, so this must stay ahead
        // of that check.
        g.filter = -1;
    }
    // Going from bilinear to point sampling ends up here without an upload: the smaller levels
    // stay in place and are simply not sampled.
    if (g.filter != filter) {
        // Bilinear inside the nearest mip level: a software renderer pays dearly for blending two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
        g.filter = filter;
    }
    if (g.wrap != wrap) {
        const GLint mode = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
        g.wrap = wrap;
    }
    return g.id;
}

// Leaves the mesh's vertex array bound, which the attribute pointers and the draw that follow
// depend on. The layout is set once per context, the data again whenever the mesh's version
// changes.
void GlBackend::EnsureMesh(const Mesh& m) {
    Mesh::GpuCopy& g = m.gpu();
    if (g.context != context_ || g.vao == 0) {
        g = Mesh::GpuCopy{};
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        g.context = context_;
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, color)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        // The instance attributes are enabled and made to step once per copy, but have no pointer
        // yet. Draw must set all six before drawing, as their offsets depend on the batch.
        for (GLuint loc = 3; loc <= 8; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    } else {
        glBindVertexArray(g.vao);
    }
    if (g.version != m.version()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                     m.vertices.data(), GL_STATIC_DRAW);
        // No bind is needed for the indices: the vertex array is bound on both paths above and
        // carries its index buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        g.version = m.version();
    }
}

// Returns 0 without touching GL when the window has no area. Without a camera, or without working
// scene shaders, the frame is the clear colour with the screen UI over it.
int GlBackend::Draw(const FramePlan& plan, const UiDrawList& ui) {
    int calls = 0;
    // Stored before the size check, so that ReadPixels refuses to read after a frame of no size.
    width_ = plan.width;
    height_ = plan.height;
    if (width_ <= 0 || height_ <= 0) return 0;
    viewProjection_ = plan.viewProjection;
    // A scene drawn smaller than the window goes to its own target, then is scaled up.
    const bool scaled = plan.hasCamera && plan.sceneWidth > 0 && plan.sceneHeight > 0 &&
                        (plan.sceneWidth != width_ || plan.sceneHeight != height_) &&
                        EnsureSceneTarget(plan.sceneWidth, plan.sceneHeight);
    // EnsureSceneTarget comes last in the condition, so a target is made only for a frame that
    // needs one. If it fails, scaled is false and the scene is drawn at the window's full size.
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, plan.sceneWidth, plan.sceneHeight);
    } else {
        glViewport(0, 0, width_, height_);
    }
    // Clearing obeys the scissor rectangle and the depth mask, so both are reset before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(plan.clearColor.r, plan.clearColor.g, plan.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (plan.hasCamera && SceneProgramsReady()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // meshes wind clockwise seen from the front (left-handed frame)
        glDisable(GL_BLEND);

        // Uniform values belong to a program, so each mesh program needs its own. The see-through
        // one is skipped when the window is off, because no batch selects it then.
        for (const MeshUniforms* u : {&meshU_, &meshCutU_}) {
            if (u == &meshCutU_ && !plan.cut.on) continue;
            glUseProgram(u->program);
            glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
            glUniform3fv(u->toLight, 1, glm::value_ptr(plan.toLight));
            glUniform3fv(u->lightColor, 1, glm::value_ptr(plan.lightColor));
            glUniform3fv(u->ambient, 1, glm::value_ptr(plan.ambient));
            glUniform1i(u->tex, 0);
            glUniform4f(u->cutFrom, plan.cut.from.x, plan.cut.from.y, plan.cut.from.z, plan.cut.radius);
            glUniform4f(u->cutTo, plan.cut.to.x, plan.cut.to.y, plan.cut.to.z, plan.cut.softEdge);
        }
        Stream(GL_ARRAY_BUFFER, instanceVbo_, instanceCapacity_, plan.instances.data(),
               plan.instances.size() * sizeof(InstanceData));

        // Draws a range of batches in the order given. The remembered program starts empty on each
        // call, because the shadows switch programs between the opaque and the transparent range.
        auto drawBatches = [&](size_t from, size_t to) {
            const MeshUniforms* current = nullptr;
            for (size_t i = from; i < to; ++i) {
                const DrawBatch& b = plan.batches[i];
                const MeshUniforms& u = plan.cut.on && b.cutAway ? meshCutU_ : meshU_;
                if (&u != current) glUseProgram(u.program);
                current = &u;
                glUniform1i(u.lit, b.shader == ShaderKind::Lit ? 1 : 0);
                // Every kind but Transparent has its alpha forced to 1, whatever the texture or
                // tint holds.
                glUniform1i(u.opaque, b.shader == ShaderKind::Transparent ? 0 : 1);
                BindTexture(b.texture);
                EnsureMesh(*b.mesh);
                // EnsureMesh may have left the mesh's own vertex buffer bound, and the pointers
                // below would then read instances from it. They are stored in the vertex array
                // that EnsureMesh bound, so it has to come first.
                glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
                // Neither GL 3.3 nor ES 3.0 can start at a given instance, so the pointers are
                // moved instead. With 96-byte instances, first instance 10 starts at byte 960, its
                // colour at 1024 and its texture transform at 1040.
                const size_t base = b.firstInstance * sizeof(InstanceData);
                for (GLuint c = 0; c < 4; ++c)
                    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                          Offset(base + offsetof(InstanceData, model) + c * sizeof(Vec4)));
                glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      Offset(base + offsetof(InstanceData, color)));
                glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      Offset(base + offsetof(InstanceData, uvTransform)));
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices.size()),
                                        GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
                ++calls;
            }
        };
        drawBatches(0, plan.firstTransparentBatch);

        // From here on surfaces are tested against the opaque depth but write none, so they blend
        // over one another in drawing order.
        glDepthMask(GL_FALSE);
        BlendStraightAlpha();
        if (!plan.shadows.empty()) {
            // A disc is flat and its winding is not matched to the meshes', so culling is off. The
            // negative offset pulls it towards the viewer and, with the small lift in the shader,
            // keeps it from flickering against the ground.
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -1.0f);
            glUseProgram(shadowProgram_);
            glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(plan.viewProjection));
            glBindVertexArray(shadowVao_);
            Stream(GL_ARRAY_BUFFER, shadowInstanceVbo_, shadowCapacity_, plan.shadows.data(),
                   plan.shadows.size() * sizeof(ShadowBlob));
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(plan.shadows.size()));
            ++calls;
            glDisable(GL_POLYGON_OFFSET_FILL);
            // The transparent meshes that follow rely on culling again.
            glEnable(GL_CULL_FACE);
        }
        if (plan.firstTransparentBatch < plan.batches.size()) {
            drawBatches(plan.firstTransparentBatch, plan.batches.size());
        }
        // Lines and world-space UI may be seen from either side. The plan's lines come first, so
        // the UI blends over them.
        glDisable(GL_CULL_FACE);
        calls += DrawWorldTriangles(plan.lines);
        calls += DrawWorldTriangles(ui);
    }
    // Only colour is copied, since GL does not allow linear filtering for depth. The screen UI is
    // drawn after this and so keeps the window's full resolution.
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, plan.sceneWidth, plan.sceneHeight, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        ++calls;
    }
    calls += DrawScreenUi(ui, width_, height_);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (GLenum err = glGetError(); err != GL_NO_ERROR) Log::Error("Renderer: GL error {:#x} in a frame", err);
    // Once the first picture is made, the shaders still to come are compiled one a frame.
    if (framesDrawn_++ > 0 && nextSceneProgram_ < SCENE_PROGRAMS) CompileNextSceneProgram();
    return calls;
}

// Relies on Draw for the depth test, the blending, the culling and viewProjection_. With no
// commands it returns before changing any state.
int GlBackend::DrawWorldTriangles(const UiDrawList& list) {
    if (list.worldCommands().empty()) return 0;
    glUseProgram(worldProgram_);
    glUniformMatrix4fv(worldViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform1i(worldTex_, 0);
    glBindVertexArray(worldVao_);
    Stream(GL_ARRAY_BUFFER, worldVbo_, worldVboCapacity_, list.worldVertices().data(),
           list.worldVertices().size() * sizeof(UiWorldVertex));
    Stream(GL_ELEMENT_ARRAY_BUFFER, worldIbo_, worldIboCapacity_, list.worldIndices().data(),
           list.worldIndices().size() * sizeof(uint32_t));
    int calls = 0;
    for (const UiDrawList::Command& c : list.worldCommands()) {
        BindTexture(c.texture);
        // Such a command ignores the scene's depth and shows through walls; the test comes back
        // right after the draw so that the next command is hidden normally.
        if (c.onTop) glDisable(GL_DEPTH_TEST);
        // The start is given in bytes: first index 6 becomes byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(c.firstIndex * sizeof(uint32_t)));
        if (c.onTop) glEnable(GL_DEPTH_TEST);
        ++calls;
    }
    return calls;
}

// Sets all the state it needs, because a frame without a camera has set up neither blending nor
// depth testing. Commands are drawn in list order, later ones over earlier ones.
int GlBackend::DrawScreenUi(const UiDrawList& ui, int width, int height) {
    if (ui.commands().empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    BlendStraightAlpha();
    glUseProgram(screenProgram_);
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(screenTex_, 0);
    glBindVertexArray(screenVao_);
    Stream(GL_ARRAY_BUFFER, screenVbo_, screenVboCapacity_, ui.vertices().data(),
           ui.vertices().size() * sizeof(UiVertex));
    Stream(GL_ELEMENT_ARRAY_BUFFER, screenIbo_, screenIboCapacity_, ui.indices().data(),
           ui.indices().size() * sizeof(uint32_t));
    int calls = 0;
    for (const UiDrawList::Command& c : ui.commands()) {
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts scissor rows from the bottom.
            const int x0 = static_cast<int>(std::floor(c.clip.x));
            const int y0 = static_cast<int>(std::floor(c.clip.y));
            const int x1 = static_cast<int>(std::ceil(c.clip.x + c.clip.width));
            const int y1 = static_cast<int>(std::ceil(c.clip.y + c.clip.height));
            // With a height of 600, a clip from y 100 to 150 becomes row 450 and a height of 50.
            // Rounding outwards keeps partly covered pixels: x 10.4 and width 5.2 give columns 10
            // to 16. The sizes stop at 0 because GL rejects negative ones.
            glScissor(x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            // Otherwise the previous command's rectangle would still cut this one.
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(c.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       Offset(c.firstIndex * sizeof(uint32_t)));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

// Blocks until the GL has carried out everything issued so far.
void GlBackend::Finish() const {
    glFinish();
}

// Reads the last drawn frame as RGBA rows, top row first, from the window's framebuffer that Draw
// leaves bound. If GL reports an error it returns false, with the size and the vector already
// changed.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (width_ <= 0 || height_ <= 0) {
        Log::Error("Renderer: no frame drawn yet to read");
        return false;
    }
    width = width_;
    height = height_;
    const size_t row = static_cast<size_t>(width_) * 4;
    // Read straight into the caller's pixels and turned upright in place: a big window's
    // picture is held once, not twice.
    rgba.resize(row * static_cast<size_t>(height_));
    // Rows are packed without padding, which the row arithmetic below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        Log::Error("Renderer: reading pixels failed (GL error {:#x})", err);
        return false;
    }
    // GL delivers the bottom row first, so rows are swapped from both ends inwards. With 5 rows, 0
    // trades with 4 and 1 with 3, and the middle one stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgba.data() + static_cast<size_t>(top) * row,
                         rgba.data() + static_cast<size_t>(top + 1) * row,
                         rgba.data() + static_cast<size_t>(bottom) * row);
    return true;
}

}  // namespace bf
