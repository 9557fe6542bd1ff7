#pragma once

#include "engine/ui/Graphic.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace vorlix {

/// Text labels rendered by SDL_ttf (League Spartan, shipped in the resources) into white textures with the glyphs'
/// coverage as alpha, one per label, kept while the label shows the same text at the same size. The colour is not part
/// of the texture: a label that only changes colour costs nothing. Needs a current GL context, but for Prepare.
class TextCache {
public:
    struct Entry {
        unsigned texture = 0;
        int width = 0; ///< pixels
        int height = 0;
        /// The part with any glyph in it, a pixel wider all round (rows top first): the rest is
        /// not drawn. Empty for text of spaces only.
        int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
        std::string text;
        int requestedSize = 0; ///< the label's size in pixels
        int pixelSize = 0;     ///< the size drawn: smaller when the text had to fit its box
        int wrapWidth = 0;
        int boxHeight = 0;
        bool bold = false;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        std::uint64_t lastUsed = 0;
        std::vector<std::uint8_t> pending; ///< rendered by Prepare, uploaded by the next Get
    };

    /// Resource paths of the two weights (.otf), cut to the glyphs the game shows
    /// (scripts/subset-fonts remakes them): the body text's, and the display face of titles,
    /// numbers and buttons (the labels marked Bold).
    static constexpr const char* REGULAR_FONT = "fonts/LeagueSpartan-Medium";
    static constexpr const char* BOLD_FONT = "fonts/LeagueSpartan-Bold";
    static constexpr const char* FONT_EXTENSION = ".otf";
    /// Labels not drawn for this many frames give their texture back.
    static constexpr std::uint64_t EVICT_AFTER_FRAMES = 120;
    static constexpr int MAX_PIXEL_SIZE = 400;
    /// Smallest size a label is set in to make it fit; below it the drawing is scaled down.
    static constexpr int MIN_FIT_SIZE = 8;

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture of `label` at `pixelSize` inside a box of `boxWidth` x `boxHeight` pixels:
    /// wrapped to the box's width when the label wraps, and set in a smaller size (down to
    /// MIN_FIT_SIZE) when it does not fit. Null when the text cannot be drawn (no font, empty text).
    const Entry* Get(const Text& label, int pixelSize, int boxWidth, int boxHeight, std::uint64_t frame);
    /// What Get does short of the texture, with no GL context needed: the next Get with the
    /// same arguments only uploads the pixels.
    void Prepare(const Text& label, int pixelSize, int boxWidth, int boxHeight);
    void Forget(const Text* label);
    /// The GL context was replaced: every texture is gone, and each label is rendered again.
    void ForgetTextures() { entries.clear(); }
    /// Frees textures of labels that have not been drawn for a while.
    void Evict(std::uint64_t frame);
    size_t Size() const { return entries.size(); }

private:
    TTF_Font* font(bool bold, int pixelSize);
    /// The label's pixels in `coverage`, its size in `entry`; no GL.
    bool render(const Text& label, Entry& entry, std::vector<std::uint8_t>& coverage);
    /// Sets `entry`'s key, then renders at the largest size that fits; false when nothing can be drawn.
    bool renderToFit(const Text& label, Entry& entry, int pixelSize, int boxWidth, int boxHeight,
                     std::vector<std::uint8_t>& coverage);
    static bool sameKey(const Entry& entry, const Text& label, int pixelSize, int wrapWidth, int boxHeight);
    static void upload(Entry& entry, const std::vector<std::uint8_t>& coverage);

    std::unordered_map<const Text*, Entry> entries;
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    Face faces[2]; // regular, bold
    bool ttfReady = false;
    bool ttfFailed = false;
    bool missingFontLogged = false;
    std::uint64_t lastEviction = 0;
};

} // namespace vorlix
