/*
 * Builds a small textured quad once and redraws it on demand as a cheap reference frame. The
 * constructor creates the program, vertex array and texture, Draw binds them anew each time, and
 * the destructor deletes them, so the same context must be current throughout. If linking gave no
 * program, Draw still clears the screen but leaves the quad out.
 */
#include "engine/render/FloorFrame.hpp"

#include "engine/render/internal/SmallProgram.hpp"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlix {

namespace {

// The quad's corners come from the vertex number: no buffer to upload.
const char* const VERTEX = R"(#version 300 es
out vec2 uv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const FRAGMENT = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main() { colour = texture(picture, uv); }
)";
constexpr int TEXTURE_SIDE = 256;

} // namespace

FloorFrame::FloorFrame() {
    program = LinkSmallProgram(VERTEX, FRAGMENT);
    glGenVertexArrays(1, &vao);
    // A gradient, so that the sampling is real work and not a constant.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(TEXTURE_SIDE) * TEXTURE_SIDE * 4);
    for (int y = 0; y < TEXTURE_SIDE; ++y) {
        // With a side of 256, x and y run 0..255 and fit a byte without wrapping: the texel at x
        // 10, y 20 becomes 10, 20, 245, 255.
        for (int x = 0; x < TEXTURE_SIDE; ++x) {
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * TEXTURE_SIDE + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(255 - x);
            p[3] = 255;
        }
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TEXTURE_SIDE, TEXTURE_SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without this
    // line the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FloorFrame::~FloorFrame() {
    if (program) glDeleteProgram(program);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (texture) glDeleteTextures(1, &texture);
}

void FloorFrame::Draw(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The scissor test also limits glClear, so it has to be off before the clear for the whole
    // screen to be wiped.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!program) return;
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    // A sampler object left on unit 0 would override the filters and wrapping set on the texture.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Vertex numbers 0 to 3 give the corners (0,0), (1,0), (0,1), (1,1), which a strip joins into
    // two triangles covering the screen.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace vorlix
