#pragma once
// The OpenGL 3.3 core entry points, linked straight from the GL dispatch library. Only the
// renderer and the window include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
