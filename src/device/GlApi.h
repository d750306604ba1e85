#pragma once

// The one place that picks the OpenGL flavour: desktop OpenGL 3.3 core, or OpenGL ES 3.0 for
// builds made with FIRELINE_GLES. Shaders are written in the subset both understand and get
// their version line from kShaderHeader.
#ifdef FIRELINE_GLES
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace device {

#ifdef FIRELINE_GLES
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
inline constexpr const char* kImGuiGlslVersion = "#version 300 es";
inline constexpr bool kUsesGles = true;
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kImGuiGlslVersion = "#version 330 core";
inline constexpr bool kUsesGles = false;
#endif

} // namespace device
