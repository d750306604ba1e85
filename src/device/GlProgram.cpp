/*
 * Builds a linked program from two shader bodies and looks up its uniforms. Each body is compiled
 * behind the common version header, both are linked, and the shader objects are then let go. A
 * failure at any step deletes what was made so far and throws with the driver's log. Uniform fills
 * its cache as names are first asked for. A current OpenGL context is needed throughout, the
 * destructor included.
 */
#include "device/GlProgram.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace device {

namespace {

GLuint Compile(std::string_view programName, GLenum stage, std::string_view body)
{
    // The header goes first because GLSL wants its version line ahead of any other code.
    const std::string source = std::string(kShaderHeader) + std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;

    std::string log(4096, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), &length, log.data());
    // The reported length leaves out the closing zero, so this trims the buffer to the message
    // itself.
    log.resize(static_cast<std::size_t>(length));
    glDeleteShader(shader);
    throw std::runtime_error(fmt::format("the {} shader of '{}' does not compile: {}",
                                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", programName, log));
}

} // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource)
{
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor will not run when the constructor throws, so the vertex shader has to be
        // freed here.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // GL keeps an attached shader alive until its program is deleted, so only the handles are
    // given up here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return;

    std::string log(4096, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), &length, log.data());
    log.resize(static_cast<std::size_t>(length));
    glDeleteProgram(program_);
    throw std::runtime_error(fmt::format("the shaders of '{}' do not link: {}", name, log));
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

GLint GlProgram::Uniform(std::string_view name) const
{
    for (const auto& [known, location] : uniforms_)
        if (known == name) return location;
    // The stored copy supplies the closing zero that GL needs and a string_view does not promise.
    // A result of -1 is kept too, so a missing uniform is also asked for just once.
    const std::string& added = uniforms_.emplace_back(std::string(name), -1).first;
    uniforms_.back().second = glGetUniformLocation(program_, added.c_str());
    return uniforms_.back().second;
}

} // namespace device
