#pragma once

#include "device/GlApi.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace device {

// A linked shader program. Compile or link failures throw std::runtime_error with the driver's
// log, naming the program, since a renderer without its shaders cannot draw anything.
class GlProgram {
public:
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the driver optimised away; setting -1 is a no-op in GL. Each name is asked
    // of the driver once: its lookup parses and hashes the name on every call.
    GLint Uniform(std::string_view name) const;

private:
    GLuint program_ = 0;
    mutable std::vector<std::pair<std::string, GLint>> uniforms_; // a program has a dozen or so
};

} // namespace device
