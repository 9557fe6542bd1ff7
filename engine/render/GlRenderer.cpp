#include "engine/render/GlRenderer.hpp"

#include "engine/render/GlPrograms.hpp"
#include "platform/gl/GlContext.hpp"

#include "engine/scene/GameObject.hpp"
#include "platform/system/Debug.hpp"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace vorlix {

namespace {
// Unit cube faces in three groups (top and bottom, the faces across x, the faces across z),
// each face counter-clockwise seen from outside: u x v points into the box, as the
// left-handed view wants.
struct Face {
    Vector3 normal, u, v;
};
constexpr Face FACES[6] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};
constexpr int INDICES_PER_GROUP = 12;

void setColor(int location, const Color& c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
} // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    dropPictureTextures(true);
    if (!ready) return;
    releaseBackdrop();
    releaseScene();
    programs.Release();
    glDeleteVertexArrays(1, &cubeVao);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteBuffers(1, &cubeVbo);
    glDeleteBuffers(1, &cubeIbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &quadVbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteSamplers(1, &uiSampler);
    glDeleteSamplers(1, &worldSampler);
    glDeleteSamplers(1, &exactSampler);
}

bool GlRenderer::Init(std::string& error) {
    madeIn = GlContext::Generation();
    // Every frame draws pictures; the other variants are built when first drawn.
    if (!programs.Prepare(ShaderVariant::UiPicture, error)) return false;

    // The cube: position, normal, uv per vertex; four vertices and six indices a face.
    float vertices[6 * 4 * 8];
    unsigned short indices[6 * 6];
    for (int f = 0; f < 6; ++f) {
        const Face& face = FACES[f];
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
        const unsigned short base = static_cast<unsigned short>(f * 4);
        const unsigned short tri[6] = {
            base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
            base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)};
        std::memcpy(indices + f * 6, tri, sizeof tri);
    }
    glGenVertexArrays(1, &cubeVao);
    glBindVertexArray(cubeVao);
    glGenBuffers(1, &cubeVbo);
    glBindBuffer(GL_ARRAY_BUFFER, cubeVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &cubeIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cubeIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    // Per box: its model matrix, colour, size and emission, tiling; pointed at for each run drawn.
    glGenBuffers(1, &instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (unsigned a = 0; a < INSTANCE_ATTRIBUTES; ++a) {
        glEnableVertexAttribArray(FIRST_INSTANCE_ATTRIBUTE + a);
        glVertexAttribDivisor(FIRST_INSTANCE_ATTRIBUTE + a, 1);
    }

    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &quadVao);
    glBindVertexArray(quadVao);
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // Not a power of two in size, as pictures and labels mostly are not: the software driver
    // specialises its shaders on that, and the first frame's plain colours, pictures and labels
    // then share one (white sampled anywhere is exactly one).
    const std::vector<unsigned char> white(3 * 3 * 4, 255);
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenSamplers(1, &uiSampler);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &worldSampler);
    glSamplerParameteri(worldSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(worldSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(worldSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The composed backdrop is copied pixel for pixel.
    glGenSamplers(1, &exactSampler);
    glSamplerParameteri(exactSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(exactSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    ready = true;
    return true;
}

void GlRenderer::TextureRegister::ReleaseTexture(unsigned id) {
    glDeleteTextures(1, &id);
    renderer.textures.erase(id);
}

void GlRenderer::dropPictureTextures(bool deleteThem) {
    for (auto& [id, info] : textures) {
        if (deleteThem) glDeleteTextures(1, &id);
        if (info.picture->textureId == id) info.picture->textureId = 0;
    }
    textures.clear();
}

unsigned GlRenderer::ownTexture(const Picture& picture) const {
    if (!picture.textureId || picture.textureOwner.lock() != textureRegister) return 0;
    return picture.textureId;
}

unsigned GlRenderer::textureFor(const Picture& picture, bool world, int needWidth, int needHeight) {
    if (ownTexture(picture)) {
        auto it = textures.find(picture.textureId);
        if (it == textures.end()) return picture.textureId;
        TextureInfo& info = it->second;
        const bool tooSmall = info.reduced && !info.mips &&
                              (needWidth > info.fullWidth * REUPLOAD_GROWTH ||
                               needHeight > info.fullHeight * REUPLOAD_GROWTH);
        // A picture first shown in the UI and then on a box needs its full size and mip levels.
        if (!tooSmall && (info.mips || !world)) return picture.textureId;
        // Drawn bigger than it was uploaded for, or tiled in the world now: upload it again.
        glDeleteTextures(1, &it->first);
        textures.erase(it);
        picture.textureId = 0;
    }
    // A picture still decoding in the background shows from a later frame on, but not in the
    // first frame: a window never opens on a screen with its pictures missing.
    if (!picture.TakeUpload(upload, frame <= 1, world, needWidth, needHeight)) return 0;
    TextureInfo info{
        &picture,         upload.width,      upload.height,
        upload.fullWidth, upload.fullHeight, world,
        upload.reduced,   upload.cropped,    Vector4(upload.crop[0], upload.crop[1], upload.crop[2], upload.crop[3])};
    info.opaque = true;
    for (size_t i = 3; i < upload.rgba.size() && info.opaque; i += 4) info.opaque = upload.rgba[i] == 255;
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, info.width, info.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.rgba.data());
    if (world) uploadMipLevels(info.width, info.height);
    picture.textureId = id;
    picture.textureOwner = textureRegister;
    textures[id] = info;
    if (upload.reduced) {
        reducedForWidth = std::max(reducedForWidth, lastWidth);
        reducedForHeight = std::max(reducedForHeight, lastHeight);
    }
    // The pixels are on the GPU now; a backdrop's worth of memory is not kept for the next upload.
    upload = Picture::Upload{};
    return id;
}

void GlRenderer::uploadMipLevels(int w, int h) {
    // Made here rather than with glGenerateMipmap: the software driver compiles a blit program
    // for that, which alone costs about 100 ms on the first frame.
    std::vector<std::uint8_t> level = upload.rgba;
    for (int n = 1; w > 1 || h > 1; ++n) {
        const int nw = std::max(1, w / 2);
        const int nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y) {
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const int sum = level[(static_cast<size_t>(y0) * w + x0) * 4 + c] +
                                    level[(static_cast<size_t>(y0) * w + x1) * 4 + c] +
                                    level[(static_cast<size_t>(y1) * w + x0) * 4 + c] +
                                    level[(static_cast<size_t>(y1) * w + x1) * 4 + c];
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

void GlRenderer::dropReducedTextures(int width, int height) {
    if (width <= reducedForWidth && height <= reducedForHeight) return;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.reduced) {
            it->second.picture->textureId = 0;
            glDeleteTextures(1, &it->first);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    reducedForWidth = reducedForHeight = 0;
}

void GlRenderer::setBlending(bool on) {
    if (on == blending) return;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    blending = on;
}

bool GlRenderer::isOpaque(unsigned texture) const {
    if (texture && (texture == composed.texture || texture == scene.texture || texture == whiteTexture)) return true;
    auto it = textures.find(texture);
    return it != textures.end() && it->second.opaque;
}

void GlRenderer::drawQuad(const Matrix4& xform, const Rect& rect, const Vector4& uv, const Color& color, bool textured,
                          float radius, unsigned texture, const Rect* shape, bool opaqueCopy) {
    const bool rounded = radius > 0;
    ShaderVariant variant = textured ? (rounded ? ShaderVariant::UiRoundedPicture : ShaderVariant::UiPicture)
                                     : (rounded ? ShaderVariant::UiRounded : ShaderVariant::UiFlat);
    if (variant == ShaderVariant::UiFlat && frame <= FRAMES_WITHOUT_FLAT_VARIANT && !programs.Built(variant)) {
        // The picture variant over the white texture gives the same pixels (the colour times
        // one): the first frame waits for one program fewer, the plain one is built after it
        // (so the next frame is drawn even if it shows the same).
        settled = false;
        variant = ShaderVariant::UiPicture;
        textured = true;
        texture = whiteTexture;
        glBindSampler(0, uiSampler);
    }
    const GlPrograms::Program* p = programs.Use(variant);
    if (!p) return;
    // Blending costs a read of every covered pixel: the screen-sized copy of the backdrop goes
    // without. Small UI items keep it, so that the driver builds fewer programs of its own.
    setBlending(!opaqueCopy || rounded || color.a < 1 || (textured && !isOpaque(texture)));
    const Rect& outline = shape ? *shape : rect;
    const GlPrograms::Program& u = *p;
    glUniformMatrix4fv(u[Uniform::Xform], 1, GL_FALSE, glm::value_ptr(xform));
    glUniform4f(u[Uniform::Rect], rect.x, rect.y, rect.width, rect.height);
    setColor(u[Uniform::Color], color);
    if (textured) {
        glUniform4f(u[Uniform::Uv], uv.x, uv.y, uv.z, uv.w);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
    }
    if (rounded) {
        glUniform4f(u[Uniform::Shape], outline.x, outline.y, outline.width, outline.height);
        glUniform1f(u[Uniform::Radius], radius);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats.drawCalls;
    stats.triangles += 2;
    if (counting) countQuad(xform, rect);
}

void GlRenderer::countQuad(const Matrix4& xform, const Rect& rect) {
    stats.covered[static_cast<size_t>(pass)] += coverage::OfRect(xform, rect, lastWidth, lastHeight);
}

void GlRenderer::setPass(PixelPass next) {
    if (next == pass) return;
    if (counting) stats.pixels[static_cast<size_t>(pass)] += shaded.Take();
    pass = next;
}

unsigned GlRenderer::uiTexture(const DrawList::Ui& item) {
    // Texels needed across the whole picture, from the size it is drawn at and the part shown.
    const float across = glm::length(Vector2(item.toPixels[0])) * std::fabs(item.rect.width) /
                         std::max(1e-3f, std::fabs(item.uv.z - item.uv.x));
    const float down = glm::length(Vector2(item.toPixels[1])) * std::fabs(item.rect.height) /
                       std::max(1e-3f, std::fabs(item.uv.w - item.uv.y));
    return textureFor(*item.picture, false, static_cast<int>(std::ceil(across)), static_cast<int>(std::ceil(down)));
}

void GlRenderer::drawImage(const DrawList::Ui& item, const Matrix4& screen) {
    unsigned texture = 0;
    if (item.picture) {
        texture = uiTexture(item);
        if (!texture) {
            if (!item.picture->IsBroken()) ++missingPictures;
            return;
        }
        const TextureInfo& info = textures[texture];
        if (info.cropped) {
            // Only the picture's visible part is in the texture: draw that part of the rectangle.
            const Vector4& a = item.uv;
            const Vector4& c = info.crop;
            const float u0 = std::max(a.x, c.x), u1 = std::min(a.z, c.z);
            const float v0 = std::max(a.y, c.y), v1 = std::min(a.w, c.w);
            if (u0 >= u1 || v0 >= v1) return;
            const Rect& r = item.rect;
            const float x0 = r.x + (u0 - a.x) / (a.z - a.x) * r.width;
            const float x1 = r.x + (u1 - a.x) / (a.z - a.x) * r.width;
            const float yTop = r.yMax() - (v0 - a.y) / (a.w - a.y) * r.height;
            const float yBottom = r.yMax() - (v1 - a.y) / (a.w - a.y) * r.height;
            const Vector4 uv((u0 - c.x) / (c.z - c.x), (v0 - c.y) / (c.w - c.y), (u1 - c.x) / (c.z - c.x),
                             (v1 - c.y) / (c.w - c.y));
            drawQuad(screen * item.toPixels, {x0, yBottom, x1 - x0, yTop - yBottom}, uv, item.color, true,
                     item.cornerRadius, texture, &item.rect);
            return;
        }
    }
    drawQuad(screen * item.toPixels, item.rect, item.uv, item.color, item.picture != nullptr, item.cornerRadius,
             texture);
}

GlRenderer::TextSize GlRenderer::textSize(const DrawList::Ui& item, float pixelsPerUnit) {
    return {static_cast<int>(std::lround(item.text->FontSize * pixelsPerUnit)),
            static_cast<int>(std::floor(item.rect.width * pixelsPerUnit)),
            static_cast<int>(std::floor(item.rect.height * pixelsPerUnit))};
}

void GlRenderer::drawText(const DrawList::Ui& item, const Matrix4& screen, const DrawList& list) {
    const Text& label = *item.text;
    const float ppu = list.pixelsPerUnit;
    const TextSize size = textSize(item, ppu);
    const TextCache::Entry* entry = texts.Get(label, size.pixels, size.boxWidth, size.boxHeight, frame);
    if (!entry || entry->width <= 0 || entry->height <= 0) return;
    float w = entry->width / ppu;
    float h = entry->height / ppu;
    const Rect& r = item.rect;
    // Text that does not fit is drawn smaller rather than outside its rectangle.
    if (w > r.width || h > r.height) {
        const float s = std::min(r.width / w, r.height / h);
        w *= s;
        h *= s;
    }
    float x = r.x + (r.width - w) * 0.5f;
    float y = r.y + (r.height - h) * 0.5f;
    switch (label.Alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: x = r.x; break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: x = r.xMax() - w; break;
    default: break;
    }
    switch (label.Alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: y = r.yMax() - h; break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: y = r.y; break;
    default: break;
    }
    // Unscaled, unturned text lands on whole pixels, where it is sharpest.
    const Matrix4& m = item.toPixels;
    if (std::fabs(m[0][1]) < 1e-4f && std::fabs(m[1][0]) < 1e-4f && std::fabs(m[0][0] - ppu) < 1e-3f &&
        std::fabs(m[1][1] - ppu) < 1e-3f && w == entry->width / ppu) {
        const Vector2 p(m * Vector4(x, y, 0, 1));
        x += (std::round(p.x) - p.x) / ppu;
        y += (std::round(p.y) - p.y) / ppu;
    }
    drawQuad(screen * item.toPixels, {x, y, w, h}, {0, 0, 1, 1}, item.color, true, 0, entry->texture);
}

void GlRenderer::drawUi(const std::vector<DrawList::Ui>& items, const DrawList& list) {
    if (items.empty()) return;
    const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
    glBindVertexArray(quadVao);
    glBindSampler(0, uiSampler);
    glActiveTexture(GL_TEXTURE0);
    bool scissor = false;
    Rect current;
    for (const DrawList::Ui& item : items) {
        if (item.clipped) {
            if (!scissor || !(current == item.clip)) {
                const int x0 = static_cast<int>(std::floor(item.clip.x));
                const int y0 = static_cast<int>(std::floor(item.clip.y));
                const int x1 = static_cast<int>(std::ceil(item.clip.xMax()));
                const int y1 = static_cast<int>(std::ceil(item.clip.yMax()));
                glEnable(GL_SCISSOR_TEST);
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
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::prepareInstances(const DrawList& list) {
    instances.resize(list.meshes.size() * INSTANCE_FLOATS);
    meshTextures.resize(list.meshes.size());
    meshVariants.resize(list.meshes.size());
    for (size_t i = 0; i < list.meshes.size(); ++i) {
        const DrawList::Mesh& m = list.meshes[i];
        const Material& material = *m.material;
        unsigned texture = 0;
        if (material.texture) {
            texture = textureFor(*material.texture, true);
            if (!texture && material.texture->IsBroken()) texture = SKIPPED_MESH;
            if (!texture) settled = false;
        }
        meshTextures[i] = texture;
        meshVariants[i] = meshVariant(material, texture);
        // The variants that lay a picture by world size always sample one: white while none.
        if (texture == 0 &&
            (meshVariants[i] == ShaderVariant::MeshSurface || meshVariants[i] == ShaderVariant::MeshGlass)) {
            meshTextures[i] = whiteTexture;
        }
        float* out = instances.data() + i * INSTANCE_FLOATS;
        std::memcpy(out, glm::value_ptr(m.model), 16 * sizeof(float));
        const float rest[12] = {material.color.r,
                                material.color.g,
                                material.color.b,
                                material.color.a,
                                m.boxSize.x,
                                m.boxSize.y,
                                m.boxSize.z,
                                material.emission,
                                material.textureScale.x,
                                material.textureScale.y,
                                material.textureOffset.x,
                                material.textureOffset.y};
        std::memcpy(out + 16, rest, sizeof rest);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
}

ShaderVariant GlRenderer::meshVariant(const Material& material, unsigned texture) {
    switch (material.surface) {
    case Material::Surface::Glass: return ShaderVariant::MeshGlass;
    case Material::Surface::Shadow: return ShaderVariant::MeshShadow;
    case Material::Surface::Lit: break;
    }
    if (material.worldMapped) return ShaderVariant::MeshSurface;
    return texture != 0 ? ShaderVariant::MeshTextured : ShaderVariant::MeshFlat;
}

void GlRenderer::drawMeshes(const DrawList& list, size_t begin, size_t end) {
    if (begin >= end) return;
    const Matrix4 viewProjection = list.camera.projection * list.camera.view;
    glBindVertexArray(cubeVao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBindSampler(0, worldSampler);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const auto mirrored = [&list](size_t i) { return glm::determinant(glm::mat3(list.meshes[i].model)) < 0; };
    // Runs of boxes that share program, picture, face group, winding and blending go in one draw.
    for (size_t first = begin; first < end;) {
        const unsigned texture = meshTextures[first];
        if (texture == SKIPPED_MESH) {
            ++first;
            continue;
        }
        const int faceGroup = list.meshes[first].faceGroup;
        const bool flip = mirrored(first);
        const ShaderVariant variant = meshVariants[first];
        size_t last = first + 1;
        while (last < end && meshTextures[last] == texture && list.meshes[last].faceGroup == faceGroup &&
               mirrored(last) == flip && meshVariants[last] == variant) {
            ++last;
        }
        const bool textured = texture != 0;
        const GlPrograms::Program* p = programs.Use(variant);
        if (p) {
            const GlPrograms::Program& u = *p;
            if (lightSetFor[static_cast<size_t>(variant)] != frame) {
                lightSetFor[static_cast<size_t>(variant)] = frame;
                glUniformMatrix4fv(u[Uniform::ViewProjection], 1, GL_FALSE, glm::value_ptr(viewProjection));
                glUniform3f(u[Uniform::TowardLight], list.light.towardLight.x, list.light.towardLight.y,
                            list.light.towardLight.z);
                glUniform3f(u[Uniform::LightColor], list.light.color.x, list.light.color.y, list.light.color.z);
                glUniform3f(u[Uniform::Ambient], list.light.ambient.x, list.light.ambient.y, list.light.ambient.z);
                glUniform1f(u[Uniform::Edge], EDGE_WIDTH);
            }
            setBlending(first >= list.firstTransparentMesh || (textured && !isOpaque(texture)));
            // A run is all of one shader, and opaque and see-through boxes are never in one run.
            const Material::Surface surface = list.meshes[first].material->surface;
            setPass(surface == Material::Surface::Glass    ? PixelPass::Glass
                    : surface == Material::Surface::Shadow ? PixelPass::Effects
                    : first < list.firstTransparentMesh    ? PixelPass::Opaque
                                                           : PixelPass::Effects);
            glFrontFace(flip ? GL_CW : GL_CCW);
            if (textured) glBindTexture(GL_TEXTURE_2D, texture);
            const std::uintptr_t base = first * INSTANCE_FLOATS * sizeof(float);
            for (unsigned a = 0; a < INSTANCE_ATTRIBUTES; ++a) {
                glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + a, 4, GL_FLOAT, GL_FALSE,
                                      INSTANCE_FLOATS * sizeof(float),
                                      reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
            }
            const int firstIndex = faceGroup < 0 ? 0 : faceGroup * INDICES_PER_GROUP;
            const int count = faceGroup < 0 ? 3 * INDICES_PER_GROUP : INDICES_PER_GROUP;
            const auto instanceCount = static_cast<GLsizei>(last - first);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstIndex) *
                                                            sizeof(unsigned short)),
                                    instanceCount);
            ++stats.drawCalls;
            stats.triangles += count / 3 * instanceCount;
            if (counting) {
                for (size_t i = first; i < last; ++i) {
                    stats.covered[static_cast<size_t>(pass)] += coverage::OfBox(viewProjection, list.meshes[i].model,
                                                                                faceGroup, lastWidth, lastHeight);
                }
            }
        }
        first = last;
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::drawWorld(const DrawList& list, bool backdropBehind) {
    const DrawList::View& view = list.camera;
    if (view.background.a > 0) {
        setPass(PixelPass::Backdrop);
        glBindVertexArray(quadVao);
        const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
        drawQuad(screen, {0, 0, static_cast<float>(list.width), static_cast<float>(list.height)}, {0, 0, 1, 1},
                 view.background, false, 0, 0);
    }
    // The depth buffer is as the frame's start cleared it: nothing before the world writes depth.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    prepareInstances(list);
    drawMeshes(list, 0, list.firstTransparentMesh);
    glDepthMask(GL_FALSE);
    if (backdropBehind) drawComposedBackdrop(list, true);
    drawMeshes(list, list.firstTransparentMesh, list.meshes.size());
    if (!list.sprites.empty()) {
        setPass(PixelPass::Effects);
        const Matrix4 viewProjection = view.projection * view.view;
        glBindVertexArray(quadVao);
        glBindSampler(0, worldSampler);
        for (const DrawList::Sprite& sprite : list.sprites) {
            const unsigned texture = textureFor(*sprite.picture, true);
            if (!texture) {
                if (!sprite.picture->IsBroken()) settled = false;
                continue;
            }
            drawQuad(viewProjection * sprite.model, {-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, sprite.color, true, 0, texture);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderer::rebuildForNewContext() {
    // The old context took every object with it: the names are forgotten, not deleted.
    dropPictureTextures(false);
    texts.ForgetTextures();
    programs.Forget();
    shaded.Forget();
    composed = ComposedBackdrop{};
    scene = ScaledScene{};
    lastBackdrop = BackdropKey{};
    stillFrames = 0;
    blending = true;
    cubeVao = cubeVbo = cubeIbo = instanceVbo = quadVao = quadVbo = whiteTexture = 0;
    uiSampler = worldSampler = exactSampler = 0;
    reducedForWidth = reducedForHeight = 0;
    ready = false;
    std::string error;
    if (Init(error)) {
        Debug::Log("GlRenderer: drawing again in a new GL context");
    } else {
        Debug::Log("GlRenderer: cannot draw in the new GL context: " + error);
    }
}

bool GlRenderer::sameBackdrop(const DrawList& list, const BackdropKey& key) {
    if (list.width != key.width || list.height != key.height || !(list.clearColor == key.clearColor) ||
        list.backdrop.size() != key.items.size()) {
        return false;
    }
    for (size_t i = 0; i < list.backdrop.size(); ++i) {
        const DrawList::Ui& a = list.backdrop[i];
        const ComposedItem& b = key.items[i];
        if (a.toPixels != b.toPixels || !(a.rect == b.rect) || a.uv != b.uv || !(a.color == b.color) ||
            (a.picture ? a.picture->Serial() : 0) != b.picture || a.cornerRadius != b.cornerRadius ||
            a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip))) {
            return false;
        }
    }
    return true;
}

void GlRenderer::composeBackdrop(const DrawList& list) {
    const bool sameSize = composed.texture && composed.width == list.width && composed.height == list.height;
    if (sameSize && composed.complete) {
        // New layers: the old picture stays until every new one can be drawn (they decode in the
        // background), so a change of location never shows a half-made backdrop.
        bool allReady = true;
        for (const DrawList::Ui& item : list.backdrop) {
            if (item.picture && !item.picture->IsBroken() && !uiTexture(item)) allReady = false;
        }
        if (!allReady) return;
    }
    if (composed.width != list.width || composed.height != list.height || !composed.texture) {
        releaseBackdrop();
        glGenTextures(1, &composed.texture);
        glBindTexture(GL_TEXTURE_2D, composed.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, list.width, list.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &composed.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, composed.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, composed.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
            releaseBackdrop();
            composed.unsupported = true;
            Debug::LogWarning("GlRenderer: no framebuffer for the backdrop; its layers are drawn every frame");
            return;
        }
        composed.width = list.width;
        composed.height = list.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, composed.framebuffer);
    }
    // The same steps as drawing the layers straight to the screen, so the pixels are the same.
    glViewport(0, 0, list.width, list.height);
    glClear(GL_COLOR_BUFFER_BIT);
    missingPictures = 0;
    drawUi(list.backdrop, list);
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
    glViewport(0, 0, viewWidth, viewHeight);
    const int width = composed.width, height = composed.height;
    remember(list, composed);
    composed.width = width;
    composed.height = height;
    // A picture still decoding is missing from it: compose again next frame.
    composed.complete = missingPictures == 0;
    if (composed.complete) releaseComposedLayers(list);
}

void GlRenderer::remember(const DrawList& list, BackdropKey& key) {
    key.width = list.width;
    key.height = list.height;
    key.clearColor = list.clearColor;
    key.items.clear();
    for (const DrawList::Ui& a : list.backdrop) {
        key.items.push_back({a.toPixels, a.rect, a.uv, a.color, a.picture ? a.picture->Serial() : 0, a.cornerRadius,
                             a.clipped, a.clip});
    }
}

void GlRenderer::releaseComposedLayers(const DrawList& list) {
    // The layers live on in the composed picture; their textures (megabytes each) are given back,
    // and decoded again should the backdrop change. One drawn elsewhere this frame is kept.
    const auto drawnElsewhere = [&list](const Picture* picture) {
        return std::any_of(list.ui.begin(), list.ui.end(),
                           [picture](const DrawList::Ui& u) { return u.picture == picture; }) ||
               std::any_of(list.sprites.begin(), list.sprites.end(),
                           [picture](const DrawList::Sprite& s) { return s.picture == picture; }) ||
               std::any_of(list.meshes.begin(), list.meshes.end(),
                           [picture](const DrawList::Mesh& m) { return m.material->texture.get() == picture; });
    };
    for (const DrawList::Ui& item : list.backdrop) {
        const Picture* picture = item.picture;
        if (!picture || !ownTexture(*picture) || drawnElsewhere(picture)) continue;
        const unsigned id = picture->textureId;
        picture->textureId = 0;
        glDeleteTextures(1, &id);
        textures.erase(id);
    }
}

bool GlRenderer::prepareScene(int w, int h) {
    if (scene.unsupported) return false;
    if (scene.texture && scene.width == w && scene.height == h) return true;
    releaseScene();
    glGenTextures(1, &scene.texture);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &scene.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &scene.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (!complete) {
        releaseScene();
        scene.unsupported = true;
        Debug::LogWarning("GlRenderer: no framebuffer for a scaled scene; it is drawn at full resolution");
        return false;
    }
    scene.width = w;
    scene.height = h;
    return true;
}

void GlRenderer::releaseScene() {
    if (scene.framebuffer) glDeleteFramebuffers(1, &scene.framebuffer);
    if (scene.depth) glDeleteRenderbuffers(1, &scene.depth);
    if (scene.texture) glDeleteTextures(1, &scene.texture);
    const bool unsupported = scene.unsupported;
    scene = ScaledScene{};
    scene.unsupported = unsupported;
}

void GlRenderer::releaseBackdrop() {
    if (composed.framebuffer) glDeleteFramebuffers(1, &composed.framebuffer);
    if (composed.texture) glDeleteTextures(1, &composed.texture);
    composed.framebuffer = 0;
    composed.texture = 0;
    composed.width = composed.height = 0;
    composed.items.clear();
}

bool GlRenderer::prepareBackdrop(const DrawList& list) {
    // Labels change without their draw item saying so: a backdrop with text is drawn as it is.
    const bool composable = !list.backdrop.empty() && !composed.unsupported &&
                            std::none_of(list.backdrop.begin(), list.backdrop.end(),
                                         [](const DrawList::Ui& u) { return u.kind == DrawList::Ui::Kind::Text; });
    if (!composable) return false;
    if (composed.complete && sameBackdrop(list, composed)) return composed.texture != 0;
    // The first backdrop is composed once it has held still for a few frames: the game's first
    // frames draw it as it is, and start-up builds no programs for the composition.
    stillFrames = sameBackdrop(list, lastBackdrop) ? stillFrames + 1 : 0;
    remember(list, lastBackdrop);
    const bool haveOld = composed.texture && composed.complete && composed.width == list.width &&
                         composed.height == list.height;
    if (!haveOld && stillFrames < STILL_FRAMES_BEFORE_COMPOSING) {
        settled = false; // drawn as layers until composed
        return false;
    }
    composeBackdrop(list);
    return composed.texture != 0;
}

void GlRenderer::drawComposedBackdrop(const DrawList& list, bool behindWorld) {
    // At depth 1 everywhere: behind the world it shows only where no opaque box was drawn, so
    // what they hide is never shaded. In the menus it is depth-tested too (the buffer is cleared
    // to the far plane), one state for the driver to build its program for.
    Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
    screen[0][2] = screen[1][2] = screen[2][2] = 0;
    screen[3][2] = 1;
    if (!behindWorld) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    }
    setPass(PixelPass::Backdrop);
    glBindVertexArray(quadVao);
    // Pixel for pixel, or smoothly into a scene drawn smaller than the screen.
    glBindSampler(0, viewWidth == list.width ? exactSampler : uiSampler);
    glActiveTexture(GL_TEXTURE0);
    // The composed layers cover the screen: one opaque copy, rows as GL keeps them (bottom first).
    // (A program of its own for the copy saved nothing measurable and costs the driver a
    // megabyte: the picture variant does it.)
    drawQuad(screen, {0, 0, static_cast<float>(list.width), static_cast<float>(list.height)}, {0, 1, 1, 0},
             Color::White(), true, 0, composed.texture, nullptr, true);
    if (!behindWorld) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderer::DeferContext(ContextMaker maker, double budgetMs) {
    contextMaker = std::move(maker);
    prepareBudgetMs = budgetMs;
    preparedItems = 0;
    prepareBegun = false;
}

bool GlRenderer::prepareWithoutContext(const DrawList& list) {
    const auto started = std::chrono::steady_clock::now();
    const auto spent = [&started] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };
    // The frame that built the scene has done enough: shared out, the work begins in the next.
    if (prepareBudgetMs > 0 && !prepareBegun) {
        prepareBegun = true;
        return false;
    }
    // Items already prepared cost a look-up each: a still first screen starts where it stopped.
    std::size_t index = 0;
    bool didOne = false;
    for (const std::vector<DrawList::Ui>* items : {&list.backdrop, &list.ui}) {
        for (const DrawList::Ui& item : *items) {
            if (index++ < preparedItems) continue;
            const bool text = item.kind == DrawList::Ui::Kind::Text;
            if (text || item.picture) {
                if (prepareBudgetMs > 0 && didOne && spent() >= prepareBudgetMs) return false;
                if (text) {
                    const TextSize size = textSize(item, list.pixelsPerUnit);
                    texts.Prepare(*item.text, size.pixels, size.boxWidth, size.boxHeight);
                } else if (!item.picture->DecodeAhead(prepareBudgetMs > 0 ? std::max(prepareBudgetMs - spent(), 1e-9)
                                                                          : 0)) {
                    return false; // a big picture goes on in the next frame
                }
                didOne = true;
            }
            preparedItems = index;
        }
    }
    return true;
}

void GlRenderer::Draw(const DrawList& list) {
    if (contextMaker) {
        // The frame's own work first, then the context: a browser gets its GPU process ready
        // meanwhile, and the first frame waits for it only once.
        if (!prepareWithoutContext(list)) {
            settled = false;
            return;
        }
        ContextMaker make = std::move(contextMaker);
        contextMaker = nullptr;
        std::string error;
        if (!make(error)) {
            Debug::Log("GlRenderer: cannot draw: " + error);
            failed = true;
            return;
        }
    }
    if (madeIn != 0 && madeIn != GlContext::Generation()) rebuildForNewContext();
    if (!ready) return;
    ++frame;
    stats = DrawStats{};
    if (reducedForWidth > 0) dropReducedTextures(list.width, list.height);
    lastWidth = list.width;
    lastHeight = list.height;
    glViewport(0, 0, list.width, list.height);
    glDisable(GL_SCISSOR_TEST);
    // A counted frame is drawn off the screen, into the counter's framebuffer.
    counting = countPixels && shaded.Begin(list.width, list.height);
    target = counting ? shaded.Framebuffer() : pictureTarget;
    drawTarget = target;
    if (pictureTarget != 0 && !counting) glBindFramebuffer(GL_FRAMEBUFFER, pictureTarget);
    viewWidth = list.width;
    viewHeight = list.height;
    drawAgain = counting;
    pass = PixelPass::Backdrop;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending = true;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    programs.ForgetBinding();
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    missingPictures = 0;
    settled = true;
    // Behind a world whose camera clears nothing, the composed backdrop is drawn after the
    // opaque boxes, where they left the screen empty.
    const bool backdropBehind = list.camera.active && list.camera.background.a <= 0 && prepareBackdrop(list);
    // On a dense screen the backdrop and the world may be drawn at a share of its pixels, and
    // scaled up under the HUD.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(list.width) * sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(list.height) * sceneScale)));
    // (A counted frame is drawn whole: the counter's stencil is the screen's size.)
    const bool scaled = list.camera.active && !counting && pictureTarget == 0 && sceneWidth < list.width &&
                        prepareScene(sceneWidth, sceneHeight);
    if (scaled) {
        drawTarget = scene.framebuffer;
        viewWidth = sceneWidth;
        viewHeight = sceneHeight;
        glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
        glViewport(0, 0, viewWidth, viewHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (scene.texture && !list.camera.active) {
        releaseScene(); // the menus have no world to scale
    }
    if (!backdropBehind) {
        if (prepareBackdrop(list)) {
            drawComposedBackdrop(list, false);
        } else {
            drawUi(list.backdrop, list);
        }
    }
    if (list.camera.active) drawWorld(list, backdropBehind);
    if (scaled) {
        drawTarget = target;
        viewWidth = list.width;
        viewHeight = list.height;
        glBindFramebuffer(GL_FRAMEBUFFER, drawTarget);
        glViewport(0, 0, viewWidth, viewHeight);
        // One opaque, smoothly sampled copy of the scene to the screen's size (rows bottom first).
        setPass(PixelPass::Backdrop);
        glBindVertexArray(quadVao);
        glBindSampler(0, uiSampler);
        glActiveTexture(GL_TEXTURE0);
        const Matrix4 screen = glm::ortho(0.0f, static_cast<float>(list.width), 0.0f, static_cast<float>(list.height));
        drawQuad(screen, {0, 0, static_cast<float>(list.width), static_cast<float>(list.height)}, {0, 1, 1, 0},
                 Color::White(), true, 0, scene.texture, nullptr, true);
    }
    setPass(PixelPass::Hud);
    drawUi(list.ui, list);
    if (counting) {
        stats.pixels[static_cast<size_t>(pass)] += shaded.Take();
        shaded.End();
        glBindFramebuffer(GL_FRAMEBUFFER, pictureTarget);
        target = pictureTarget;
    }
    glBindVertexArray(0);
    if (missingPictures > 0) settled = false;
    texts.Evict(frame);
}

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
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::DrawPicture(const DrawList& list, std::vector<std::uint8_t>& rgba) {
    if (!ready || list.width <= 0 || list.height <= 0) return false;
    GLuint colour = 0;
    GLuint depth = 0;
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, list.width, list.height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, list.width, list.height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool drawn = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (drawn) {
        pictureTarget = framebuffer;
        Draw(list);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        int width = 0;
        int height = 0;
        drawn = ReadPixels(width, height, rgba);
        pictureTarget = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    // The screen still shows the frame before: the next one is drawn whatever it shows.
    drawAgain = true;
    return drawn;
}

bool GlRenderer::ShowsLastDraw() const { return ready && !drawAgain && madeIn == GlContext::Generation(); }

void GlRenderer::WaitUntilDrawn() {
    // glFinish does not wait in a browser; reading a pixel does.
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void GlRenderer::ObjectDestroyed(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (auto* label = dynamic_cast<const Text*>(c.get())) texts.Forget(label);
    }
}

} // namespace vorlix
