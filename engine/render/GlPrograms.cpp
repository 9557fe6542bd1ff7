/*
 * Holds the GLSL sources for UI, boxes and shadows and turns a variant into a linked program when
 * it is first asked for. Prepare and Use both lead to build, which tries a program binary kept
 * from an earlier start, and otherwise compiles, links and stores a new one; adopt then records
 * its id and uniform locations. The bound program is mirrored in `current` so that repeated uses
 * skip the GL call, which holds only while programs are bound through this class. Release drops
 * everything, and later uses build again.
 */
#include "engine/render/GlPrograms.hpp"

#include "platform/system/Debug.hpp"

#include <GLES3/gl3.h>

#include <optional>
#include <string_view>

namespace vorlix {

namespace {

// `#version 300 es` is put in front of every source: the language phones and WebGL2 speak.
const char* const VERSION = "#version 300 es\n";

// The corner runs 0..1 over the rectangle. Picture rows are stored top first while y points up, so
// the vertical coordinates are swapped: with u_uv (0, 0, 1, 1) the lower left corner samples (0,
// 1). Rounding measures from the centre of u_shape and not of u_rect, so a piece of a larger
// rounded shape can be drawn without getting corners of its own.
const char* const UI_VERTEX = R"(
layout(location = 0) in vec2 a_corner;
uniform mat4 u_xform;
uniform vec4 u_rect;
#ifdef TEXTURED
uniform vec4 u_uv;
out vec2 v_uv;
#endif
#ifdef ROUNDED
uniform vec4 u_shape;
out vec2 v_local;
#endif
void main() {
    vec2 p = u_rect.xy + a_corner * u_rect.zw;
#ifdef TEXTURED
    v_uv = vec2(mix(u_uv.x, u_uv.z, a_corner.x), mix(u_uv.w, u_uv.y, a_corner.y));
#endif
#ifdef ROUNDED
    v_local = p - (u_shape.xy + 0.5 * u_shape.zw);
#endif
    gl_Position = u_xform * vec4(p, 0.0, 1.0);
}
)";

// Rounded corners come from a distance function, smoothed over one pixel.
const char* const UI_FRAGMENT = R"(
precision mediump float;
uniform vec4 u_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_tex;
#endif
#ifdef ROUNDED
in vec2 v_local;
uniform float u_radius;
uniform highp vec4 u_shape;
#endif
out vec4 o_color;
void main() {
    vec4 c = u_color;
#ifdef TEXTURED
    c *= texture(u_tex, v_uv);
#endif
#ifdef ROUNDED
    vec2 hs = 0.5 * abs(u_shape.zw);
    float r = min(u_radius, min(hs.x, hs.y));
    vec2 q = abs(v_local) - hs + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float aa = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
#endif
    o_color = c;
}
)";

// Boxes are drawn many at a time: each instance brings its model matrix, colour, size and
// emission (and its picture's tiling) as attributes.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_boxSizeEmission;
uniform mat4 u_viewProjection;
uniform vec3 u_towardLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
flat out vec3 v_light;
flat out vec4 v_color;
flat out vec4 v_boxSizeEmission;
out vec3 v_local;
#ifdef TEXTURED
layout(location = 2) in vec2 a_uv;
layout(location = 9) in vec4 i_uvTransform;
out vec2 v_uv;
#endif
#ifdef WORLD_UV
flat out vec2 v_faceHalf;
flat out vec4 v_uvToFace;
#else
out vec4 v_toEdges;
#endif
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    // A face is flat: its light is the same all over it.
    vec3 n = normalize(transpose(inverse(mat3(model))) * a_normal);
    v_light = u_ambient + u_lightColor * max(dot(n, u_towardLight), 0.0);
    v_color = i_color;
    v_boxSizeEmission = i_boxSizeEmission;
    // The face's own two directions in world units: top and bottom span x and z, the faces
    // across x span z and y, those across z span x and y.
    vec3 a = abs(a_normal);
    vec3 size = i_boxSizeEmission.xyz;
    vec2 face = (a.y * a_pos.xz + a.x * vec2(a_pos.z, -a_pos.y) + a.z * vec2(a_pos.x, -a_pos.y)) *
                (a.y * size.xz + a.x * size.zy + a.z * size.xy);
    vec2 faceHalf = a.y * size.xz + a.x * size.zy + a.z * size.xy;
    faceHalf *= 0.5;
#ifdef WORLD_UV
    // Each fragment finds where it lies on its face from its picture coordinates, so the
    // distance to the edges costs no varying of its own: a software rasteriser pays for
    // every one at every pixel.
    v_uv = face * i_uvTransform.xy + i_uvTransform.zw;
    vec2 scale = vec2(abs(i_uvTransform.x) > 1e-8 ? i_uvTransform.x : 1e-8,
                      abs(i_uvTransform.y) > 1e-8 ? i_uvTransform.y : 1e-8);
    v_uvToFace = vec4(1.0 / scale, -i_uvTransform.zw / scale);
    v_faceHalf = faceHalf;
#else
#ifdef TEXTURED
    v_uv = a_uv * i_uvTransform.xy + i_uvTransform.zw;
#endif
    // The distances to the face's four edges in world units, linear over the face.
    v_toEdges = vec4(faceHalf + face, faceHalf - face);
#endif
    v_local = a_pos;
    // Boxes stacked edge to edge leave pinholes along their shared edges where the two boxes'
    // vertices round differently: each box reaches a third of a unit past its top and bottom,
    // into its neighbours, which covers them. The faces are shaded as the box stands.
    vec3 drawn = a_pos;
    drawn.y += sign(a_pos.y) * 0.33 / max(i_boxSizeEmission.y, 0.01);
    gl_Position = u_viewProjection * (model * vec4(drawn, 1.0));
}
)";

// Lambert light plus ambient (per face, from the vertex shader); a thin highlight along the
// box's edges makes stacked blocks read as separate pieces even where two faces have nearly
// the same shade.
const char* const MESH_FRAGMENT = R"(
precision mediump float;
flat in vec3 v_light;
flat in vec4 v_color;
flat in highp vec4 v_boxSizeEmission;
#ifdef GLASS
in vec3 v_local;
#endif
uniform float u_edge;
#ifdef TEXTURED
in highp vec2 v_uv;
uniform sampler2D u_tex;
#endif
#ifdef WORLD_UV
flat in highp vec2 v_faceHalf;
flat in highp vec4 v_uvToFace;
#else
in highp vec4 v_toEdges;
#endif
out vec4 o_color;
void main() {
#ifdef WORLD_UV
    highp vec2 nearer = v_faceHalf - abs(v_uv * v_uvToFace.xy + v_uvToFace.zw);
#else
    highp vec2 nearer = min(v_toEdges.xy, v_toEdges.zw);
#endif
    float toEdge = min(nearer.x, nearer.y);
    float edge = 1.0 - smoothstep(0.0, u_edge, toEdge);
    vec4 base = v_color;
#ifdef TEXTURED
    base *= texture(u_tex, v_uv);
#endif
#ifdef GLASS
    // Glass and ice: a face that takes less light lets less of what lies behind it through,
    // so the sides stay darker than the top over a dark sky and a light one alike; the light
    // it sends on is the same share of its colour (lit * base.a, over the blend's alpha). The
    // edges catch the light brightest and a soft band of sheen crosses each face.
    float shade = clamp(dot(v_light, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
    float alpha = mix(base.a, 1.0, clamp(1.8 * (1.0 - shade), 0.0, 1.0));
    float band = v_local.x + v_local.z - v_local.y;
    // The sheen is the sky's reflection: strongest on the top, faint on the sides.
    float sheen = smoothstep(0.12, 0.0, abs(fract(band * 0.75 + 0.3) - 0.5) - 0.14) * shade * shade * shade;
    vec3 lit = mix(base.rgb * v_light * (base.a / alpha), vec3(1.0), 0.55 * edge + 0.16 * sheen);
    alpha = mix(alpha, 1.0, 0.6 * edge);
#else
    vec3 lit = mix(base.rgb * v_light, vec3(1.0), 0.12 * edge);
    float alpha = base.a;
#endif
    o_color = vec4(mix(lit, base.rgb, v_boxSizeEmission.w), alpha);
}
)";

// A shadow: dark, unlit, lying flat, fading out over the last 24 world units to its edges.
const char* const SHADOW_FRAGMENT = R"(
precision mediump float;
flat in vec4 v_color;
flat in highp vec4 v_boxSizeEmission;
in vec3 v_local;
out vec4 o_color;
void main() {
    vec2 d = (0.5 - abs(v_local.xz)) * v_boxSizeEmission.xz;
    float soft = smoothstep(0.0, 24.0, d.x) * smoothstep(0.0, 24.0, d.y);
    o_color = vec4(v_color.rgb, v_color.a * soft);
}
)";

// The defines go into both stages, because what the vertex stage writes must match what the
// fragment stage reads: WORLD_UV, for example, replaces v_toEdges by v_faceHalf and v_uvToFace in
// both. WORLD_UV needs TEXTURED beside it, since v_uv is declared there, and GLASS needs an
// opaque-to-clear alpha in the colour. The name serves for messages and also as the name under
// which the linked binary is kept.
struct VariantSource {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* defines;
};

// In the order of ShaderVariant.
// const, not constexpr: the sources are pointers that clang does not read at compile time.
const VariantSource VARIANTS[] = {
    {"ui-flat", UI_VERTEX, UI_FRAGMENT, ""},
    {"ui-picture", UI_VERTEX, UI_FRAGMENT, "#define TEXTURED\n"},
    {"ui-rounded", UI_VERTEX, UI_FRAGMENT, "#define ROUNDED\n"},
    {"ui-rounded-picture", UI_VERTEX, UI_FRAGMENT, "#define TEXTURED\n#define ROUNDED\n"},
    {"mesh-flat", MESH_VERTEX, MESH_FRAGMENT, ""},
    {"mesh-textured", MESH_VERTEX, MESH_FRAGMENT, "#define TEXTURED\n"},
    {"mesh-surface", MESH_VERTEX, MESH_FRAGMENT, "#define TEXTURED\n#define WORLD_UV\n"},
    {"mesh-glass", MESH_VERTEX, MESH_FRAGMENT, "#define TEXTURED\n#define WORLD_UV\n#define GLASS\n"},
    {"mesh-shadow", MESH_VERTEX, SHADOW_FRAGMENT, ""},
};
// This catches a missing or extra row but not two rows in the wrong order, which would silently
// give a variant another one's shader.
static_assert(std::size(VARIANTS) == static_cast<size_t>(ShaderVariant::Count), "one source per variant");

// In the order of Uniform.
constexpr const char* UNIFORM_NAMES[] = {
    "u_xform", "u_rect",           "u_shape",       "u_uv",         "u_color",   "u_radius",
    "u_tex",   "u_viewProjection", "u_towardLight", "u_lightColor", "u_ambient", "u_edge",
};
// Here too only the number is checked. A swapped pair would send values to the wrong uniform.
static_assert(std::size(UNIFORM_NAMES) == static_cast<size_t>(Uniform::Count), "one name per uniform");

// Returns 0 and fills `error` on failure; on success the caller owns the shader and must delete
// it.
unsigned compile(unsigned type, const VariantSource& v, const char* body, std::string& error) {
    const unsigned shader = glCreateShader(type);
    // GL joins the three strings into one source. The version line must come first, and the
    // defines must precede the body that tests them.
    const char* parts[3] = {VERSION, v.defines, body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // One KiB bounds the message: a longer log is cut but still ends in a null.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader ") + v.name + ": " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

const char* GlPrograms::Name(ShaderVariant variant) { return VARIANTS[static_cast<size_t>(variant)].name; }

// The key covers all the source text and the driver's own identity, so editing a shader or
// changing the driver gives another key and a binary kept under the old one is not taken for
// current.
std::uint64_t GlPrograms::binaryKey(ShaderVariant variant) const {
    const VariantSource& v = VARIANTS[static_cast<size_t>(variant)];
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        // glGetString may return null, from which a string_view cannot be built; an empty text
        // stands in.
        return std::string_view(s ? s : "");
    };
    return ProgramBinaryCache::Digest(
        {VERSION, v.defines, v.vertex, v.fragment, text(GL_VENDOR), text(GL_RENDERER), text(GL_VERSION)});
}

// A result of 0 means that no kept binary could be used, and build then goes on to compile. It is
// not reported as an error.
unsigned GlPrograms::linkKept(ShaderVariant variant, std::uint64_t key) {
    std::optional<ProgramBinaryCache::Binary> binary = binaries.Load(Name(variant), key);
    if (!binary) return 0;
    const unsigned id = glCreateProgram();
    // This takes the place of compiling and linking, and the driver reports its verdict through
    // the same link status.
    glProgramBinary(id, binary->format, binary->bytes.data(), static_cast<GLsizei>(binary->bytes.size()));
    int ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Refused (another driver build, a damaged file): compiled and kept anew. A format the
        // driver does not know leaves an error flag, which is not the frame's.
        while (glGetError() != GL_NO_ERROR) {}
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

// Keeping is optional: each failure here just returns, the program stays usable, and the next
// start compiles it again. It must follow a successful link, since the binary is read from the
// linked program.
void GlPrograms::keep(ShaderVariant variant, std::uint64_t key, unsigned id) {
    int length = 0;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramBinaryCache::Binary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(id, length, &written, &format, binary.bytes.data());
    // An error flag still pending from an earlier GL call also counts here and makes the binary go
    // unstored.
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    // The length asked for is the size of the buffer; the bytes actually written may be fewer, and
    // only those belong in the file.
    binary.bytes.resize(static_cast<size_t>(written));
    binary.format = format;
    if (!binaries.Store(Name(variant), key, binary)) {
        Debug::LogWarning(std::string("GlRenderer: cannot keep the program ") + Name(variant) + " for the next start");
    }
}

// Both ways of getting a program end here, so a loaded one and a compiled one are set up alike. It
// leaves the program bound.
void GlPrograms::adopt(ShaderVariant variant, unsigned id) {
    Program& p = programs[static_cast<size_t>(variant)];
    p.id = id;
    // A uniform that the variant does not have, such as u_radius in a flat one, gets location -1,
    // which GL ignores when a value is set.
    for (size_t u = 0; u < p.locations.size(); ++u) p.locations[u] = glGetUniformLocation(id, UNIFORM_NAMES[u]);
    // glUniform1i writes to the bound program, so binding has to come first; `current` is updated
    // with it to stay in step.
    glUseProgram(id);
    current = id;
    // The value stays with the program, so pointing the sampler at texture unit 0 once is enough.
    if (p[Uniform::Texture] >= 0) glUniform1i(p[Uniform::Texture], 0);
}

// On failure `error` says which stage or link broke and the variant's entry stays empty. On
// success the new program is bound, whatever was bound before.
bool GlPrograms::build(ShaderVariant variant, std::string& error) {
    const VariantSource& v = VARIANTS[static_cast<size_t>(variant)];
    int formats = 0;
    // A driver may offer no binary formats at all. The count then stays 0, and both loading and
    // storing are skipped.
    if (binaries.Enabled()) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    const bool keeping = formats > 0;
    const std::uint64_t key = keeping ? binaryKey(variant) : 0;
    if (keeping) {
        if (const unsigned id = linkKept(variant, key)) {
            adopt(variant, id);
            // Counts only programs taken from kept binaries, so comparing it with BuiltCount shows
            // how many had to be compiled, as long as nothing has been released.
            ++loaded;
            return true;
        }
    }
    const unsigned vs = compile(GL_VERTEX_SHADER, v, v.vertex, error);
    if (!vs) return false;
    const unsigned fs = compile(GL_FRAGMENT_SHADER, v, v.fragment, error);
    if (!fs) {
        // The vertex shader is already compiled and no program owns it yet, so it has to be
        // deleted here.
        glDeleteShader(vs);
        return false;
    }
    const unsigned id = glCreateProgram();
    // The hint takes effect at the next link, so it must be set before glLinkProgram.
    if (keeping) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Detached, the shaders' compiled forms (megabytes in a software driver) are freed now
    // rather than kept for the life of the program.
    glDetachShader(id, vs);
    glDetachShader(id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    // Both stages can compile and still fail to link, for instance when their varyings disagree in
    // type.
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("program ") + v.name + ": " + log;
        glDeleteProgram(id);
        return false;
    }
    if (keeping) keep(variant, key, id);
    adopt(variant, id);
    return true;
}

// Lets a caller build ahead of drawing and handle the error itself. It neither reads nor sets the
// `failed` mark, so it tries again even after Use has given up. A variant already built returns at
// once and leaves the binding alone.
bool GlPrograms::Prepare(ShaderVariant variant, std::string& error) {
    if (programs[static_cast<size_t>(variant)].id) return true;
    return build(variant, error);
}

// Null means the variant cannot be drawn with, and callers must check for it. The pointer leads to
// the entry in `programs`, which Release empties, so fetch it again after that.
const GlPrograms::Program* GlPrograms::Use(ShaderVariant variant) {
    const size_t index = static_cast<size_t>(variant);
    Program& p = programs[index];
    if (!p.id) {
        if (failed[index]) return nullptr;
        std::string error;
        if (!build(variant, error)) {
            // Without this mark a broken shader would be compiled and logged again at every draw;
            // with it there is one attempt and one warning until Release.
            failed[index] = true;
            Debug::LogWarning("GlRenderer: " + error);
            return nullptr;
        }
    }
    // After a fresh build, adopt has already bound the program, so this is skipped then.
    if (current != p.id) {
        glUseProgram(p.id);
        current = p.id;
    }
    return &p;
}

// The context that owns the programs must still be current. Clearing `failed` gives every variant
// a new chance.
void GlPrograms::Release() {
    for (Program& p : programs) {
        if (p.id) glDeleteProgram(p.id);
        p = Program{};
    }
    failed = {};
    // A new program may receive the same id as a deleted one. Resetting this makes the next Use
    // bind it instead of taking it for bound already.
    current = 0;
}

int GlPrograms::BuiltCount() const {
    int n = 0;
    // Each comparison adds 0 or 1. Loaded and compiled programs count alike; failed or released
    // ones do not.
    for (const Program& p : programs) n += p.id != 0;
    return n;
}

} // namespace vorlix
