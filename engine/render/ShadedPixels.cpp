/*
 * Counts fragments by letting the stencil buffer tally them while the caller draws, then turning
 * the tallies into a colour image that can be read back and summed. Begin makes the program and a
 * framebuffer of the asked size, clears the tallies and starts counting. Take may follow as often
 * as wanted, and each call restores the drawing state it changed for its own passes and restarts
 * the tally. It has to come before End, because its passes pick pixels by the stencil test that
 * End switches off.
 */
#include "engine/render/ShadedPixels.hpp"

#include "engine/render/internal/SmallProgram.hpp"

#include <GLES3/gl3.h>

#include <cstddef>

namespace vorlix {

namespace {

// A tally stops at 255, the largest value that also fits the 8-bit red channel it is copied into.
constexpr int STENCIL_BITS = 8;

// A full-screen quad from the vertex number, in one colour: each stencil bit is added into the
// red channel as its own value, so the channel ends up holding the count.
const char* const VERTEX = R"(#version 300 es
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const FRAGMENT = R"(#version 300 es
precision mediump float;
uniform float u_value;
out vec4 o_color;
void main() { o_color = vec4(u_value, 0.0, 0.0, 0.0); }
)";

// The stencil test itself turns nothing away, so counting leaves the picture as it was. GL_INCR
// saturates: a pixel shaded 300 times between two Takes counts as 255.
void countOn() {
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glStencilFunc(GL_ALWAYS, 0, 0xff);
    // Where the depth test passes (or there is none): the fragment is shaded.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

bool enabled(GLenum what) { return glIsEnabled(what) == GL_TRUE; }
void setEnabled(GLenum what, bool on) {
    if (on) {
        glEnable(what);
    } else {
        glDisable(what);
    }
}

} // namespace

ShadedPixels::~ShadedPixels() {
    release();
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
}

// Drops only what depends on the size; the program and vertex array stay for the next Begin. The
// zeroed size makes that Begin allocate again even for the same dimensions.
void ShadedPixels::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    framebuffer = colour = depthStencil = 0;
    width = height = 0;
}

bool ShadedPixels::Begin(int w, int h) {
    // A failure is remembered, so later calls return at once without trying the driver again,
    // until Forget clears it.
    if (failed || w <= 0 || h <= 0) return false;
    if (!program) {
        program = LinkSmallProgram(VERTEX, FRAGMENT);
        if (!program) {
            failed = true;
            return false;
        }
        valueLocation = glGetUniformLocation(program, "u_value");
        // The quad takes its corners from gl_VertexID, so this array stays empty and the draw
        // reads no vertex buffers.
        glGenVertexArrays(1, &vao);
    }
    if (w != width || h != height) {
        release();
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            failed = true;
            return false;
        }
        // The size is recorded only once the framebuffer is complete, so a matching size means
        // usable attachments.
        width = w;
        height = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    countOn();
    return true;
}

double ShadedPixels::Take() {
    if (!framebuffer) return 0;
    // The caller may have another framebuffer bound by now, so the binding is noted here and put
    // back after the read.
    GLint drawn = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawn);
    GLint oldProgram = 0, oldVao = 0, blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    const bool blend = enabled(GL_BLEND), depth = enabled(GL_DEPTH_TEST), scissor = enabled(GL_SCISSOR_TEST),
               cull = enabled(GL_CULL_FACE);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The quads must reach every pixel: a depth, scissor or culling test left on would drop some
    // and lower the sum. With its test off, depth is not written either.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program);
    glBindVertexArray(vao);
    // The tallies must hold still while the eight passes read them.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (int bit = 0; bit < STENCIL_BITS; ++bit) {
        const int value = 1 << bit;
        // Passes only where this bit of the tally is set. A tally of 5 is drawn at bits 0 and 2,
        // adding 1/255 and 4/255, and reads back as the byte 5.
        glStencilFunc(GL_EQUAL, value, static_cast<GLuint>(value));
        glUniform1f(valueLocation, static_cast<float>(value) / 255.0f);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    readBack.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    double sum = 0;
    // Red is the first of each pixel's four bytes, hence the stride.
    for (size_t i = 0; i < readBack.size(); i += 4) sum += readBack[i];
    // Done while the scissor test is still off, so the whole stencil returns to zero and not just
    // the caller's rectangle.
    glClear(GL_STENCIL_BUFFER_BIT);

    countOn();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
    glUseProgram(static_cast<GLuint>(oldProgram));
    glBindVertexArray(static_cast<GLuint>(oldVao));
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glDepthMask(depthWrites);
    setEnabled(GL_BLEND, blend);
    setEnabled(GL_DEPTH_TEST, depth);
    setEnabled(GL_SCISSOR_TEST, scissor);
    setEnabled(GL_CULL_FACE, cull);
    return sum;
}

void ShadedPixels::End() { glDisable(GL_STENCIL_TEST); }

// The old names mean nothing in the new context and could match other objects there, so they are
// dropped without being deleted.
void ShadedPixels::Forget() {
    framebuffer = colour = depthStencil = program = vao = 0;
    width = height = 0;
    failed = false;
}

} // namespace vorlix
