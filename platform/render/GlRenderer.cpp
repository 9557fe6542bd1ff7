/*
 * Draws a DrawList with OpenGL ES 3: backdrop quads first, then the camera's boxes and sprites,
 * then the UI over them. Init has to succeed before Draw or ReadPixels does anything. One shader
 * program draws flat quads (pictures, labels, sprites, backgrounds), the other lit boxes. Pictures
 * are uploaded on first use by textureFor, which stores the texture's name in the Picture and a
 * record in the textures map; the two have to change together. The output size of the latest Draw
 * decides when textures uploaded at reduced size are thrown away, and is the size ReadPixels
 * reads.
 */
#include "platform/render/GlRenderer.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/system/Debug.hpp"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

namespace vorlix {

namespace {
// releaseTexture is handed to Picture as a plain function without an object, so it finds the
// renderer's map through this pointer.
GlRenderer* activeRenderer = nullptr;

// Stretches the unit square over u_rect: for a rect at (10, 20) sized 100 by 50, corner (1, 1)
// lands on (110, 70). The v coordinate is flipped, so the quad's upper edge takes u_uv.y, which is
// the first uploaded row. v_local is the offset from the centre of u_shape, from which the
// fragment shader measures the rounded corners.
const char* UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 a_corner;
uniform mat4 u_xform;
uniform vec4 u_rect;
uniform vec4 u_shape;
uniform vec4 u_uv;
out vec2 v_uv;
out vec2 v_local;
void main() {
    vec2 p = u_rect.xy + a_corner * u_rect.zw;
    v_local = p - (u_shape.xy + 0.5 * u_shape.zw);
    v_uv = vec2(mix(u_uv.x, u_uv.z, a_corner.x), mix(u_uv.w, u_uv.y, a_corner.y));
    gl_Position = u_xform * vec4(p, 0.0, 1.0);
}
)";

// Modes: 0 plain colour, 1 picture (or a label's white glyphs) times colour.
const char* UI_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec2 v_local;
uniform vec4 u_color;
uniform int u_mode;
uniform float u_radius;
uniform highp vec4 u_shape;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 c = u_color;
    if (u_mode == 1) c *= texture(u_tex, v_uv);
    if (u_radius > 0.0) {
        vec2 hs = 0.5 * abs(u_shape.zw);
        float r = min(u_radius, min(hs.x, hs.y));
        vec2 q = abs(v_local) - hs + vec2(r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float aa = max(fwidth(d), 1e-4);
        c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    }
    o_color = c;
}
)";

// v_local stays in cube units, -0.5 to 0.5. The fragment shader scales it by the box size: 0.4 in
// a box 2 wide is (0.5 - 0.4) * 2 = 0.2 from the face. Of the three face distances it keeps the
// middle one; on a face the smallest is 0, so the middle one is the distance to the nearest edge.
const char* MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normalMat;
uniform vec4 u_uvTransform;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_local;
void main() {
    v_normal = u_normalMat * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_local = a_pos;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

// Lambert light plus ambient; a thin highlight along the box's edges makes stacked blocks
// read as separate pieces even where two faces have nearly the same shade.
const char* MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_local;
uniform vec4 u_color;
uniform sampler2D u_tex;
uniform float u_useTex;
uniform vec3 u_towardLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_emission;
uniform vec3 u_boxSize;
uniform float u_edge;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_towardLight), 0.0);
    vec3 light = u_ambient + u_lightColor * diffuse;
    vec3 d = (0.5 - abs(v_local)) * u_boxSize;
    float toEdge = d.x + d.y + d.z - max(d.x, max(d.y, d.z)) - min(d.x, min(d.y, d.z));
    float edge = 1.0 - smoothstep(0.0, u_edge, toEdge);
    vec4 base = u_color;
    if (u_useTex > 0.5) base *= texture(u_tex, v_uv);
    vec3 lit = mix(base.rgb * light, vec3(1.0), 0.12 * edge);
    o_color = vec4(mix(lit, base.rgb, u_emission), base.a);
}
)";

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// the caller has nothing to tidy up.
unsigned compile(unsigned type, const char* source, std::string& error) {
    const unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 with `error` set when either shader or the link fails; whatever was created up to then
// is deleted on the way out.
unsigned link(const char* vertex, const char* fragment, std::string& error) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away with its program, so the two names need
    // not be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Unit cube faces in three groups (top and bottom, the faces across x, the faces across z),
// each face counter-clockwise seen from outside: u x v points into the box, as the
// left-handed view wants.
struct Face {
    // u runs towards the picture's right and v towards its top as the face is seen from outside.
    Vector3 normal, u, v;
};
// The order is fixed by the index buffer: drawWorld finds a face group by its position here, so
// moving a row would put materials on other faces.
constexpr Face FACES[6] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};
// Two faces of two triangles, three indices each: 2 * 2 * 3 = 12.
constexpr int INDICES_PER_GROUP = 12;

void setColor(int location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
} // namespace

GlRenderer::GlRenderer() = default;

// Deletes GL names, so the context they were made in has to be current.
GlRenderer::~GlRenderer() {
    // Another renderer may have registered itself since; in that case its pointer and callback are
    // left in place.
    if (activeRenderer == this) {
        activeRenderer = nullptr;
        Picture::SetTextureReleaser(nullptr);
    }
    for (auto& [id, info] : textures) glDeleteTextures(1, &id);
    textures.clear();
    Picture::ForgetTextures();
    if (!ready) return;
    glDeleteProgram(ui.id);
    glDeleteProgram(mesh.id);
    glDeleteVertexArrays(1, &cubeVao);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &cubeVbo);
    glDeleteBuffers(1, &cubeIbo);
    glDeleteBuffers(1, &quadVbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteSamplers(1, &uiSampler);
    glDeleteSamplers(1, &worldSampler);
}

// Returns false with `error` set at the first failure. `ready` and the texture callback are set at
// the very end, so a failed Init leaves Draw idle.
bool GlRenderer::Init(std::string& error) {
    ui.id = link(UI_VERTEX, UI_FRAGMENT, error);
    if (!ui.id) return false;
    mesh.id = link(MESH_VERTEX, MESH_FRAGMENT, error);
    if (!mesh.id) return false;
    ui.xform = glGetUniformLocation(ui.id, "u_xform");
    ui.rect = glGetUniformLocation(ui.id, "u_rect");
    ui.shape = glGetUniformLocation(ui.id, "u_shape");
    ui.uv = glGetUniformLocation(ui.id, "u_uv");
    ui.color = glGetUniformLocation(ui.id, "u_color");
    ui.mode = glGetUniformLocation(ui.id, "u_mode");
    ui.radius = glGetUniformLocation(ui.id, "u_radius");
    ui.tex = glGetUniformLocation(ui.id, "u_tex");
    mesh.mvp = glGetUniformLocation(mesh.id, "u_mvp");
    mesh.normalMat = glGetUniformLocation(mesh.id, "u_normalMat");
    mesh.uvTransform = glGetUniformLocation(mesh.id, "u_uvTransform");
    mesh.color = glGetUniformLocation(mesh.id, "u_color");
    mesh.tex = glGetUniformLocation(mesh.id, "u_tex");
    mesh.useTex = glGetUniformLocation(mesh.id, "u_useTex");
    mesh.towardLight = glGetUniformLocation(mesh.id, "u_towardLight");
    mesh.lightColor = glGetUniformLocation(mesh.id, "u_lightColor");
    mesh.ambient = glGetUniformLocation(mesh.id, "u_ambient");
    mesh.emission = glGetUniformLocation(mesh.id, "u_emission");
    mesh.boxSize = glGetUniformLocation(mesh.id, "u_boxSize");
    mesh.edge = glGetUniformLocation(mesh.id, "u_edge");

    // The cube: position, normal, uv per vertex; four vertices and six indices a face.
    float vertices[6 * 4 * 8];
    // The 16-bit type has to match the GL_UNSIGNED_SHORT and the byte offset that drawWorld uses.
    unsigned short indices[6 * 6];
    for (int f = 0; f < 6; ++f) {
        const Face& face = FACES[f];
        // The signs go round the face from its lower left corner. For the top face, k = 0 gives
        // (-0.5, 0.5, -0.5) with uv (0, 1), and k = 2 gives (0.5, 0.5, 0.5) with uv (1, 0).
        // Corners are not shared between faces because normals and uvs differ.
        const float su[4] = {-1, 1, 1, -1};
        const float sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            const Vector3 p = face.normal * 0.5f + face.u * (su[k] * 0.5f) + face.v * (sv[k] * 0.5f);
            float* out = vertices + (f * 4 + k) * 8;
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            out[3] = face.normal.x;
            out[4] = face.normal.y;
            out[5] = face.normal.z;
            out[6] = (su[k] + 1) * 0.5f;
            out[7] = 1 - (sv[k] + 1) * 0.5f; // rows top first: the top of a face shows the picture's top
        }
        // Both triangles start at the face's first vertex: face 1 has base 4 and gets 4, 5, 6 and
        // 4, 6, 7.
        const unsigned short base = static_cast<unsigned short>(f * 4);
        const unsigned short tri[6] = {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                                       base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)};
        std::memcpy(indices + f * 6, tri, sizeof tri);
    }
    glGenVertexArrays(1, &cubeVao);
    glBindVertexArray(cubeVao);
    glGenBuffers(1, &cubeVbo);
    glBindBuffer(GL_ARRAY_BUFFER, cubeVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &cubeIbo);
    // The index buffer binding is stored in the bound vertex array, so this has to happen while
    // cubeVao is bound; drawWorld then binds cubeVao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cubeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex is 8 floats, 32 bytes: position at byte 0, normal at 12, uv at 24. The locations 0,
    // 1 and 2 are those written in MESH_VERTEX.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));

    // Lower left, lower right, upper left, upper right: the order a four-vertex triangle strip
    // needs to fill the square.
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // Bound when a draw has no picture, so that texture unit 0 does not keep the previous draw's
    // texture.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A bound sampler overrides the texture's own filter and wrap settings, so one texture can
    // serve both the UI and the world. This one reads no mip levels, so a texture with level 0
    // alone is complete for it.
    glGenSamplers(1, &uiSampler);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &worldSampler);
    // This filter needs the full mip chain; a texture lacking it would be incomplete and sample as
    // black. That is why textureFor is told when a picture is used in the world.
    glSamplerParameteri(worldSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(worldSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Lets a material's textureScale above 1 tile the picture over a face.
    glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // glUniform sets a value in the program in use, so each program is bound in turn. Both
    // samplers read texture unit 0 from here on.
    glUseProgram(ui.id);
    glUniform1i(ui.tex, 0);
    glUseProgram(mesh.id);
    glUniform1i(mesh.tex, 0);
    glUseProgram(0);

    // GL holds an error until it is asked for, so one check here covers the calls above.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    activeRenderer = this;
    Picture::SetTextureReleaser(&GlRenderer::releaseTexture);
    ready = true;
    return true;
}

// Erasing the record matters as much as deleting the texture: it holds a bare pointer to the
// Picture, through which dropReducedTextures writes.
void GlRenderer::releaseTexture(unsigned id) {
    if (!activeRenderer) return;
    glDeleteTextures(1, &id);
    activeRenderer->textures.erase(id);
}

// Returns the picture's texture, uploading it when needed, or 0 when there are no pixels to upload
// now. The needed sizes are texels across the whole picture, even if a part of it is drawn.
// `world` asks for mip levels.
unsigned GlRenderer::textureFor(const Picture& picture, bool world, int needWidth, int needHeight) {
    if (picture.textureId) {
        auto it = textures.find(picture.textureId);
        // A name that is not in the map has no record to judge its size by, so it is used as it
        // stands.
        if (it == textures.end()) return picture.textureId;
        TextureInfo& info = it->second;
        // REUPLOAD_GROWTH leaves some slack, so a picture that grows slowly on screen is not
        // uploaded again each frame. With a factor of 1.25, say, a texture 400 wide would serve
        // until more than 500 texels are needed.
        const bool tooSmall = info.reduced && !info.mips &&
                              (needWidth > info.fullWidth * REUPLOAD_GROWTH || needHeight > info.fullHeight * REUPLOAD_GROWTH);
        // A picture first shown in the UI and then on a box needs its full size and mip levels.
        if (!tooSmall && (info.mips || !world)) return picture.textureId;
        // Drawn bigger than it was uploaded for, or tiled in the world now: upload it again.
        glDeleteTextures(1, &it->first);
        // Goes after the delete above, which still reads the name through the iterator. The
        // picture's own name is cleared too, since the upload below may yield nothing this time
        // and a deleted name must not be drawn with.
        textures.erase(it);
        picture.textureId = 0;
    }
    // A picture still decoding in the background shows from a later frame on.
    if (!picture.TakeUpload(upload, false, world, needWidth, needHeight)) return 0;
    TextureInfo info{&picture, upload.width, upload.height, upload.fullWidth, upload.fullHeight, world, upload.reduced,
                     upload.cropped, Vector4(upload.crop[0], upload.crop[1], upload.crop[2], upload.crop[3])};
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.width, info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.rgba.data());
    // Works on the texture bound above and reads the pixels still held in `upload`, so it has to
    // come before `upload` is emptied.
    if (world) uploadMipLevels(info.width, info.height);
    picture.textureId = id;
    textures[id] = info;
    // Notes the largest output size that reduced textures were made for; dropReducedTextures
    // compares later frames with it. Draw has already stored the current frame's size in lastWidth
    // and lastHeight.
    if (upload.reduced) {
        reducedForWidth = std::max(reducedForWidth, lastWidth);
        reducedForHeight = std::max(reducedForHeight, lastHeight);
    }
    // The pixels are on the GPU now; a backdrop's worth of memory is not kept for the next upload.
    upload = Picture::Upload{};
    return id;
}

// Fills levels 1 and up of the bound texture from `upload.rgba`, averaging blocks of 2 by 2
// texels. The caller has uploaded level 0.
void GlRenderer::uploadMipLevels(int w, int h) {
    // Made here rather than with glGenerateMipmap: the software driver compiles a blit program
    // for that, which alone costs about 100 ms on the first frame.
    std::vector<std::uint8_t> level = upload.rgba;
    // Sizes halve rounding down, but not below 1, until both are 1: 5 by 2 gives 2 by 1, then 1 by
    // 1. GL expects just these sizes, and a chain that stops early leaves the texture incomplete.
    for (int n = 1; w > 1 || h > 1; ++n) {
        const int nw = std::max(1, w / 2);
        const int nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            // The limit matters once a side is 1: with h = 1 both rows become row 0, which is then
            // counted twice instead of reading past the end.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const int sum = level[(static_cast<size_t>(y0) * w + x0) * 4 + c] + level[(static_cast<size_t>(y0) * w + x1) * 4 + c] +
                                    level[(static_cast<size_t>(y1) * w + x0) * 4 + c] + level[(static_cast<size_t>(y1) * w + x1) * 4 + c];
                    // Adding 2 rounds to the nearest value: 10, 11, 11 and 11 sum to 43 and give
                    // 45 / 4 = 11, where plain division would give 10.
                    next[(static_cast<size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level.swap(next);
        w = nw;
        h = nh;
    }
}

// Forgets reduced textures once the output outgrows the size they were made for. After 1280 by
// 720, a frame of 1920 by 1080 drops them and one of 800 by 600 keeps them; turning to 720 by 1280
// drops them as well, since one larger side is enough.
void GlRenderer::dropReducedTextures(int width, int height) {
    if (width <= reducedForWidth && height <= reducedForHeight) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.reduced) {
            // With the name cleared, the next textureFor uploads the picture again instead of
            // using a deleted texture.
            it->second.picture->textureId = 0;
            glDeleteTextures(1, &it->first);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Zero also keeps Draw from calling this until another reduced texture is uploaded.
    reducedForWidth = reducedForHeight = 0;
}

// Expects the caller to have bound the UI program, quadVao and a sampler. `uv` is left, top,
// right, bottom. `shape` is the outline that the corner radius applies to, for when `rect` is just
// a part of it; null means `rect` itself.
void GlRenderer::drawQuad(const Matrix4& xform, const Rect& rect, const Vector4& uv, const Color& color, int mode,
                          float radius, unsigned texture, const Rect* shape) {
    const Rect& outline = shape ? *shape : rect;
    glUniformMatrix4fv(ui.xform, 1, GL_FALSE, glm::value_ptr(xform));
    glUniform4f(ui.rect, rect.x, rect.y, rect.width, rect.height);
    glUniform4f(ui.shape, outline.x, outline.y, outline.width, outline.height);
    glUniform4f(ui.uv, uv.x, uv.y, uv.z, uv.w);
    setColor(ui.color, color);
    glUniform1i(ui.mode, mode);
    glUniform1f(ui.radius, radius);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.triangles += 2;
}

void GlRenderer::drawImage(const DrawList::Ui& item, const Matrix4& screen) {
    unsigned texture = 0;
    // A rect 200 wide, drawn at 2 pixels per unit and showing half the picture's width, needs 200
    // * 2 / 0.5 = 800 texels across. The column's length gives the scale even when the item is
    // turned, and the lower limit on the uv span avoids dividing by zero.
    if (item.picture) {
        // Texels needed across the whole picture, from the size it is drawn at and the part shown.
        const float across = glm::length(Vector2(item.toPixels[0])) * std::fabs(item.rect.width) /
                             std::max(1e-3f, std::fabs(item.uv.z - item.uv.x));
        const float down = glm::length(Vector2(item.toPixels[1])) * std::fabs(item.rect.height) /
                           std::max(1e-3f, std::fabs(item.uv.w - item.uv.y));
        texture = textureFor(*item.picture, false, static_cast<int>(std::ceil(across)), static_cast<int>(std::ceil(down)));
        if (!texture) return;
        const TextureInfo& info = textures[texture];
        if (info.cropped) {
            // Only the picture's visible part is in the texture: draw that part of the rectangle.
            const Vector4& a = item.uv;
            const Vector4& c = info.crop;
            // Overlap of the part to show with the part uploaded, in whole-picture coordinates.
            // Showing 0 to 1 with a crop of 0.25 to 0.75 in a rect at x = 0, 100 wide, gives x
            // from 25 to 75 and texture u from 0 to 1.
            const float u0 = std::max(a.x, c.x), u1 = std::min(a.z, c.z);
            const float v0 = std::max(a.y, c.y), v1 = std::min(a.w, c.w);
            // Besides skipping an empty overlap, this keeps the divisions below from having a zero
            // span.
            if (u0 >= u1 || v0 >= v1) return;
            const Rect& r = item.rect;
            const float x0 = r.x + (u0 - a.x) / (a.z - a.x) * r.width;
            const float x1 = r.x + (u1 - a.x) / (a.z - a.x) * r.width;
            // v grows downwards while y grows upwards, so v is measured from the rect's top: in a
            // rect at y = 0, 40 high, v = 0.25 is y = 30.
            const float yTop = r.yMax() - (v0 - a.y) / (a.w - a.y) * r.height;
            const float yBottom = r.yMax() - (v1 - a.y) / (a.w - a.y) * r.height;
            const Vector4 uv((u0 - c.x) / (c.z - c.x), (v0 - c.y) / (c.w - c.y), (u1 - c.x) / (c.z - c.x),
                             (v1 - c.y) / (c.w - c.y));
            // The full rect goes along as the outline, so rounding stays at the item's real
            // corners and not at those of the cut piece.
            drawQuad(screen * item.toPixels, {x0, yBottom, x1 - x0, yTop - yBottom}, uv, item.color, 1, item.cornerRadius,
                     texture, &item.rect);
            return;
        }
    }
    drawQuad(screen * item.toPixels, item.rect, item.uv, item.color, item.picture ? 1 : 0, item.cornerRadius, texture);
}

// Glyphs are made at the size they will have in pixels, then measured back into the item's units
// by dividing by pixelsPerUnit.
void GlRenderer::drawText(const DrawList::Ui& item, const Matrix4& screen, const DrawList& list) {
    const Text& label = *item.text;
    const float ppu = list.pixelsPerUnit;
    // Font size 20 at 1.5 pixels per unit asks for 30-pixel glyphs.
    const int pixelSize = static_cast<int>(std::lround(label.FontSize * ppu));
    // The room is rounded down to whole pixels, so no more is asked for than the rectangle has.
    const TextCache::Entry* entry =
        texts.Get(label, pixelSize, static_cast<int>(std::floor(item.rect.width * ppu)),
                  static_cast<int>(std::floor(item.rect.height * ppu)), frame);
    if (!entry || entry->width <= 0 || entry->height <= 0) return;
    float w = entry->width / ppu;
    float h = entry->height / ppu;
    const Rect& r = item.rect;
    // Text that does not fit is drawn smaller rather than outside its rectangle.
    if (w > r.width || h > r.height) {
        // One factor for both sides keeps the letters' proportions: 120 by 20 in a rect of 60 by
        // 30 gives min(0.5, 1.5) = 0.5, so 60 by 10.
        const float s = std::min(r.width / w, r.height / h);
        w *= s;
        h *= s;
    }
    // Centred is the starting point; the two switches below each move one axis, and anchors they
    // do not name stay centred on it.
    float x = r.x + (r.width - w) * 0.5f;
    float y = r.y + (r.height - h) * 0.5f;
    switch (label.Alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        x = r.x;
        break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        x = r.xMax() - w;
        break;
    default:
        break;
    }
    switch (label.Alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        y = r.yMax() - h;
        break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        y = r.y;
        break;
    default:
        break;
    }
    // Unscaled, unturned text lands on whole pixels, where it is sharpest.
    const Matrix4& m = item.toPixels;
    // The exact comparison of w holds when the text was not shrunk above, since both sides are
    // then the same division. Shrunk, turned or scaled text is resampled anyway and keeps its
    // place.
    if (std::fabs(m[0][1]) < 1e-4f && std::fabs(m[1][0]) < 1e-4f && std::fabs(m[0][0] - ppu) < 1e-3f &&
        std::fabs(m[1][1] - ppu) < 1e-3f && w == entry->width / ppu) {
        const Vector2 p(m * Vector4(x, y, 0, 1));
        // A left edge at pixel 10.3 is moved by -0.3 pixels, divided by ppu to get back to the
        // item's units.
        x += (std::round(p.x) - p.x) / ppu;
        y += (std::round(p.y) - p.y) / ppu;
    }
    drawQuad(screen * item.toPixels, {x, y, w, h}, {0, 0, 1, 1}, item.color, 1, 0, entry->texture);
}

// Draws in list order with no depth test, so later items cover earlier ones.
void GlRenderer::drawUi(const std::vector<DrawList::Ui>& items, const DrawList& list) {
    if (items.empty()) return;
    // Puts the origin at the lower left with y upwards, in pixels; toPixels brings items into this
    // space.
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
    glUseProgram(ui.id);
    glBindVertexArray(quadVao);
    glBindSampler(0, uiSampler);
    glActiveTexture(GL_TEXTURE0);
    bool scissor = false;
    Rect current;
    for (const DrawList::Ui& item : items) {
        if (item.clipped) {
            // Neighbouring items with the same clip share one scissor setting.
            if (!scissor || !(current == item.clip)) {
                // Edges are rounded outwards so partly covered pixels stay visible: 10.4 to 20.2
                // becomes 10 to 21.
                const int x0 = static_cast<int>(std::floor(item.clip.x));
                const int y0 = static_cast<int>(std::floor(item.clip.y));
                const int x1 = static_cast<int>(std::ceil(item.clip.xMax()));
                const int y1 = static_cast<int>(std::ceil(item.clip.yMax()));
                glEnable(GL_SCISSOR_TEST);
                // glScissor rejects a negative size and would leave the previous box in force;
                // zero hides the item instead.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
                scissor = true;
                current = item.clip;
            }
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        if (item.kind == DrawList::Ui::Kind::Text) {
            drawText(item, screen, list);
        } else {
            drawImage(item, screen);
        }
    }
    // Left on, the scissor would also cut the next pass, the world's depth clear included.
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawWorld(const DrawList& list) {
    const DrawList::View& view = list.camera;
    // Blended as a quad instead of cleared, so a half-transparent background lets the backdrop
    // show through.
    if (view.background.a > 0) {
        glUseProgram(ui.id);
        glBindVertexArray(quadVao);
        const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
        drawQuad(screen, {0, 0, static_cast<float>(list.width), static_cast<float>(list.height)}, {0, 0, 1, 1},
                 view.background, 0, 0, 0);
    }
    const Matrix4 viewProjection = view.projection * view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear leaves depth alone while the mask is off, so the mask comes first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!list.meshes.empty()) {
        glUseProgram(mesh.id);
        glBindVertexArray(cubeVao);
        glBindSampler(0, worldSampler);
        glActiveTexture(GL_TEXTURE0);
        glUniform3f(mesh.towardLight, list.light.towardLight.x, list.light.towardLight.y, list.light.towardLight.z);
        glUniform3f(mesh.lightColor, list.light.color.x, list.light.color.y, list.light.color.z);
        glUniform3f(mesh.ambient, list.light.ambient.x, list.light.ambient.y, list.light.ambient.z);
        glUniform1f(mesh.edge, EDGE_WIDTH);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        for (size_t i = 0; i < list.meshes.size(); ++i) {
            const DrawList::Mesh& m = list.meshes[i];
            // From here on meshes are tested against depth but do not write it, so they do not
            // hide one another. This relies on the list holding the opaque meshes first.
            if (i == list.firstTransparentMesh) glDepthMask(GL_FALSE);
            const Material& material = *m.material;
            unsigned texture = 0;
            if (material.texture) {
                texture = textureFor(*material.texture, true);
                // A broken picture hides the mesh; one that is merely not ready yet leaves it
                // drawn in its plain colour.
                if (!texture && material.texture->IsBroken()) continue;
            }
            const Matrix4 mvp = viewProjection * m.model;
            // The inverse transpose keeps normals at right angles to faces when a box is scaled
            // unevenly; the shader normalizes their length.
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m.model)));
            // A mirrored model, such as one scaled by -1 on one axis, reverses the winding;
            // without the switch, culling would remove its outer faces.
            glFrontFace(glm::determinant(glm::mat3(m.model)) < 0 ? GL_CW : GL_CCW);
            glUniformMatrix4fv(mesh.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
            glUniformMatrix3fv(mesh.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
            glUniform4f(mesh.uvTransform, material.textureScale.x, material.textureScale.y, material.textureOffset.x,
                        material.textureOffset.y);
            setColor(mesh.color, material.color);
            glUniform1f(mesh.useTex, texture ? 1.0f : 0.0f);
            glUniform1f(mesh.emission, material.emission);
            glUniform3f(mesh.boxSize, m.boxSize.x, m.boxSize.y, m.boxSize.z);
            glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
            // A negative group means the whole cube, 36 indices. Group 1 starts at index 12, byte
            // 24, and draws 12.
            const int first = m.faceGroup < 0 ? 0 : m.faceGroup * INDICES_PER_GROUP;
            const int count = m.faceGroup < 0 ? 3 * INDICES_PER_GROUP : INDICES_PER_GROUP;
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(unsigned short)));
            ++stats.drawCalls;
            stats.triangles += count / 3;
        }
        // The quads drawn after this may face either way, so culling must not reach them.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
    if (!list.sprites.empty()) {
        // Set again here because the mesh loop may have had no transparent mesh to turn it off.
        // Sprites are hidden by nearer boxes but do not hide what follows.
        glDepthMask(GL_FALSE);
        glUseProgram(ui.id);
        glBindVertexArray(quadVao);
        glBindSampler(0, worldSampler);
        for (const DrawList::Sprite& s : list.sprites) {
            const unsigned texture = textureFor(*s.picture, true);
            if (!texture) continue;
            // A unit square around the origin, so the model matrix alone gives place and size.
            drawQuad(viewProjection * s.model, {-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, s.color, 1, 0, texture);
        }
    }
    // Needed for the next frame too, whose depth clear obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Sets the GL state it depends on at the start, so what other code left switched on does not leak
// into the frame.
void GlRenderer::Draw(const DrawList& list) {
    if (!ready) return;
    ++frame;
    stats = DrawStats{};
    // Comes before any drawing, so dropped pictures can be uploaded again within this same frame.
    if (reducedForWidth > 0) dropReducedTextures(list.width, list.height);
    // Stored before the passes because textureFor notes these sizes when it uploads a reduced
    // picture.
    lastWidth = list.width;
    lastHeight = list.height;
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: alpha 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawUi(list.backdrop, list);
    if (list.camera.active) drawWorld(list);
    drawUi(list.ui, list);
    glBindVertexArray(0);
    texts.Evict(frame);
    if (frame % RELEASE_CHECK_FRAMES == 0) Picture::ReleaseUntakenDecodes(UNTAKEN_DECODE_SECONDS);
}

// Call it after Draw and before the frame is presented, as a swapped buffer need not keep its
// contents. It reads the framebuffer bound at the time and waits for the GPU to finish.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!ready || lastWidth <= 0 || lastHeight <= 0) return false;
    width = lastWidth;
    height = lastHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> raw(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // GL rows start at the bottom; pictures start at the top. The window is opaque.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 is copied from GL row 2.
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // An error left by an earlier GL call also gives false here, although the buffer has been
    // filled.
    return glGetError() == GL_NO_ERROR;
}

// Drops cached text for this object's own labels; its children are not visited.
void GlRenderer::ObjectDestroyed(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* label = dynamic_cast<const Text*>(c.get())) texts.Forget(label);
    }
}

} // namespace vorlix
