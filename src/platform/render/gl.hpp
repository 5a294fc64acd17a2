#pragma once
// OpenGL 3.3 core for the renderer's own .cpp files only; no public header
// includes this. Mesa's libOpenGL exports every core entry point, so the
// prototypes are used directly instead of a loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
