#pragma once

#include "engine/render/ProgramBinaryCache.hpp"

#include <array>
#include <cstddef>
#include <string>

namespace vorlix {

/// One shader program per kind of thing drawn, instead of one program that branches on
/// uniforms: a software rasteriser runs both sides of such a branch for every pixel, and a
/// phone's GPU likes short shaders too. Each variant is the shared source of its family with a
/// few `#define`s in front; adding one is a line in the table in GlPrograms.cpp and a value here.
enum class ShaderVariant {
    UiFlat,           ///< a plain colour
    UiPicture,        ///< a picture or a label's glyphs, times a colour
    UiRounded,        ///< a plain colour with rounded corners
    UiRoundedPicture, ///< a picture with rounded corners
    MeshFlat,         ///< a lit box of one colour
    MeshTextured,     ///< a lit box with a tiled picture
    MeshSurface,      ///< a lit box with a picture laid by the faces' world size (a material's grain)
    MeshGlass,        ///< see-through, with bright edges and a sheen, its picture laid by world size
    MeshShadow,       ///< an unlit soft-edged shadow
    Count
};

/// Uniforms of every variant; a variant without one reports location -1.
enum class Uniform {
    Xform,
    Rect,
    Shape,
    Uv,
    Color,
    Radius,
    Texture, // UI
    ViewProjection,
    TowardLight,
    LightColor,
    Ambient,
    Edge, // meshes
    Count
};

/// The shader programs of one GL context, each compiled and linked when first asked for, so a
/// start-up compiles only what its first frame draws. Everything GL this class makes is made in
/// `build` and deleted in `Release`.
class GlPrograms {
public:
    struct Program {
        unsigned id = 0;
        std::array<int, static_cast<size_t>(Uniform::Count)> locations{};
        int operator[](Uniform u) const { return locations[static_cast<size_t>(u)]; }
    };

    GlPrograms() = default;
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    /// Makes the variant's program current; null when it cannot be built (logged once).
    const Program* Use(ShaderVariant variant);
    /// Builds a variant now; false with the driver's message.
    bool Prepare(ShaderVariant variant, std::string& error);
    /// Someone else may have changed the current program: bind again at the next Use.
    void ForgetBinding() { current = 0; }
    /// Deletes every program (the context is still current).
    void Release();
    /// The context was replaced and took every program with it: nothing is deleted, and each
    /// variant is built again when next asked for.
    void Forget() {
        programs = {};
        failed = {};
        current = 0;
        loaded = 0;
    }
    /// Where linked programs are kept for the next start (GL ES 3.0 program binaries; a driver
    /// that offers none, as WebGL, compiles every time). Set before the first build.
    void KeepBinaries(ProgramBinaryCache cache) { binaries = std::move(cache); }
    /// Variants built so far.
    int BuiltCount() const;
    /// Of those, the ones linked from a kept binary rather than compiled.
    int LoadedCount() const { return loaded; }
    bool Built(ShaderVariant variant) const { return programs[static_cast<size_t>(variant)].id != 0; }
    /// The variant's name, for messages ("ui-picture").
    static const char* Name(ShaderVariant variant);

private:
    bool build(ShaderVariant variant, std::string& error);
    /// Links the variant from its kept binary; 0 when there is none that this driver takes.
    unsigned linkKept(ShaderVariant variant, std::uint64_t key);
    void keep(ShaderVariant variant, std::uint64_t key, unsigned id);
    /// The kept binary's key: the variant's sources and the driver that linked it.
    std::uint64_t binaryKey(ShaderVariant variant) const;
    /// Uniform locations, the sampler unit; the program is left current.
    void adopt(ShaderVariant variant, unsigned id);

    ProgramBinaryCache binaries;
    int loaded = 0;
    std::array<Program, static_cast<size_t>(ShaderVariant::Count)> programs{};
    std::array<bool, static_cast<size_t>(ShaderVariant::Count)> failed{};
    unsigned current = 0;
};

} // namespace vorlix
