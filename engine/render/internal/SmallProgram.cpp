/*
 * Turns two shader sources into a linked GL program, or 0 when a compile or the link fails,
 * leaving no GL object behind in that case. It needs a current GL context.
 */
#include "engine/render/internal/SmallProgram.hpp"

#include <GLES3/gl3.h>

namespace vorlix {

namespace {

unsigned compile(unsigned type, const char* source) {
    const unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

unsigned LinkSmallProgram(const char* vertex, const char* fragment) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment);
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader attached to a living program is only flagged here and goes when the program does,
    // so this fits success and failure alike.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

} // namespace vorlix
