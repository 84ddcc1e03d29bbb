#pragma once
// The OpenGL entry points, linked straight from the GL dispatch library: OpenGL 3.3 core on the
// desktop, OpenGL ES 3.0 (WebGL2) in the browser. The renderer uses only what both have; the
// shaders differ in their first lines alone (GLSL_HEADER). Only the renderer and the window
// include this.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
namespace bf {
inline constexpr const char* GLSL_HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
namespace bf {
inline constexpr const char* GLSL_HEADER = "#version 330 core\n";
}
#endif
