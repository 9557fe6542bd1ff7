/*
 * Turns labels into textures in two stages: drawing the text into plain memory, which needs no GL,
 * and uploading the pixels. Get runs both when a label's key has changed, and otherwise returns
 * the kept entry; Prepare runs the first alone and leaves the pixels in the entry for Get. Both go
 * through renderToFit, which calls render at falling sizes until the text fits. Entries are keyed
 * by the label's address and stay until Forget, ForgetTextures or an Evict sweep removes them.
 */
#include "engine/render/TextCache.hpp"

#include "engine/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlix {

// Fonts must be closed before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [label, entry] : entries) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
    }
    for (Face& face : faces) {
        if (face.font) TTF_CloseFont(face.font);
    }
    if (ttfReady) TTF_Quit();
}

// The returned face is shared by all labels of that weight, and a later call may resize it, so use
// it before asking for another. Failing to start the library or open a face is remembered and not
// tried again.
TTF_Font* TextCache::font(bool bold, int pixelSize) {
    if (ttfFailed) return nullptr;
    if (!ttfReady) {
        if (TTF_Init() != 0) {
            ttfFailed = true;
            Debug::LogWarning(std::string("Text: SDL_ttf cannot start (") + TTF_GetError() + "); labels are not drawn");
            return nullptr;
        }
        ttfReady = true;
    }
    // One face per weight, resized as needed: a face per size would hold its tables once for each.
    Face& face = faces[bold ? 1 : 0];
    if (!face.font) {
        if (face.failed) return nullptr;
        const char* resource = bold ? BOLD_FONT : REGULAR_FONT;
        const auto file = Resources::Find(resource, {FONT_EXTENSION});
        // Through SDL's streams, which read the packaged resources on every platform.
        SDL_RWops* stream = file ? SDL_RWFromFile(file->c_str(), "rb") : nullptr;
        // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once if opening
        // fails.
        face.font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
        if (!face.font) {
            face.failed = true;
            if (!missingFontLogged) {
                missingFontLogged = true;
                const std::string reason = file ? TTF_GetError() : "not in " + Resources::Root().string();
                Debug::LogWarning(std::string("Text: cannot open the font ") + resource + FONT_EXTENSION + " (" +
                                  reason + "); labels are not drawn");
            }
            return nullptr;
        }
        face.size = pixelSize;
    } else if (face.size != pixelSize) {
        // On failure the recorded size stays as it was, so the next request tries the resize
        // again.
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return face.font;
}

// Measures the text as a single line first, and takes the wrapped path only for a line break or a
// line wider than the wrap width.
bool TextCache::render(const Text& label, Entry& entry, std::vector<std::uint8_t>& coverage) {
    TTF_Font* f = font(entry.bold, entry.pixelSize);
    if (!f) return false;
    const std::string& s = entry.text;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    const bool multiline = s.find('\n') != std::string::npos;
    SDL_Surface* surface = nullptr;
    const SDL_Color white{255, 255, 255, 255};
    if (multiline || (entry.wrapWidth > 0 && w > entry.wrapWidth)) {
        int align = TTF_WRAPPED_ALIGN_CENTER;
        switch (label.Alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: align = TTF_WRAPPED_ALIGN_LEFT; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: align = TTF_WRAPPED_ALIGN_RIGHT; break;
        default: break;
        }
        // The alignment is a setting of the shared face, so it is set before each wrapped drawing;
        // another label may have left a different one. A wrap width of 0 then breaks lines only at
        // newlines.
        TTF_SetFontWrappedAlign(f, align);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, entry.wrapWidth)));
    } else {
        surface = TTF_RenderUTF8_Blended(f, s.c_str(), white);
    }
    if (!surface) return false;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!argb) return false;
    }
    // White with the glyphs' coverage as alpha, in the same format as pictures: one shader
    // program variant serves both (each variant costs the software driver a compile).
    coverage.assign(static_cast<size_t>(argb->w) * argb->h * 4, 255);
    // The bounds start inside out, so the first inked pixel sets all four, and x1 still at -1
    // means there was no ink.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    SDL_LockSurface(argb);
    // Source rows are stepped by the surface's pitch, which may include padding, while the output
    // rows are packed tight.
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<size_t>(y) * argb->pitch);
        std::uint8_t* out = coverage.data() + static_cast<size_t>(y) * argb->w * 4;
        for (int x = 0; x < argb->w; ++x) {
            const auto alpha = static_cast<std::uint8_t>(row[x] >> 24);
            out[x * 4 + 3] = alpha;
            if (alpha == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(argb);
    entry.width = argb->w;
    entry.height = argb->h;
    // A label's line height and side bearings are mostly empty: blending them costs a software
    // rasteriser as much as the glyphs. The pixel around keeps a smoothly scaled edge whole.
    if (x1 < 0) {
        entry.inkX = entry.inkY = entry.inkWidth = entry.inkHeight = 0;
    } else {
        // x1 and y1 are inclusive, so + 2 gives the exclusive end plus the margin. Ink in columns
        // 3 to 10 of 20 gives inkX 2 and inkWidth 12 - 2 = 10.
        entry.inkX = std::max(0, x0 - 1);
        entry.inkY = std::max(0, y0 - 1);
        entry.inkWidth = std::min(argb->w, x1 + 2) - entry.inkX;
        entry.inkHeight = std::min(argb->h, y1 + 2) - entry.inkY;
    }
    SDL_FreeSurface(argb);
    return true;
}

// Reuses the entry's texture name and replaces its storage, so a label whose text changes size
// keeps one texture. It stays bound afterwards.
void TextCache::upload(Entry& entry, const std::vector<std::uint8_t>& coverage) {
    if (!entry.texture) glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, coverage.data());
}

// Compares the size asked for, not the size drawn: a label shrunk to fit would otherwise never
// match and be rendered again at each Get.
bool TextCache::sameKey(const Entry& entry, const Text& label, int pixelSize, int wrapWidth, int boxHeight) {
    return entry.text == label.GetText() && entry.requestedSize == pixelSize && entry.wrapWidth == wrapWidth &&
           entry.boxHeight == boxHeight && entry.bold == label.Bold && entry.alignment == label.Alignment;
}

bool TextCache::renderToFit(const Text& label, Entry& entry, int pixelSize, int boxWidth, int boxHeight,
                            std::vector<std::uint8_t>& coverage) {
    entry.text = label.GetText();
    entry.requestedSize = pixelSize;
    entry.wrapWidth = label.Wrap ? std::max(1, boxWidth) : 0;
    entry.boxHeight = boxHeight;
    entry.bold = label.Bold;
    entry.alignment = label.Alignment;
    // Smaller sizes until it fits: a smaller size also wraps into fewer, shorter lines.
    int size = pixelSize;
    // If the text is still too big after eight tries or at MIN_FIT_SIZE, the last rendering is
    // kept.
    for (int attempt = 0; attempt < 8; ++attempt) {
        entry.pixelSize = size;
        if (!render(label, entry, coverage)) {
            entry.width = entry.height = 0;
            return false;
        }
        const float fit = std::min(static_cast<float>(std::max(1, boxWidth)) / static_cast<float>(entry.width),
                                   static_cast<float>(std::max(1, boxHeight)) / static_cast<float>(entry.height));
        if (fit >= 1 || size <= MIN_FIT_SIZE) break;
        // Wrapped text shrinks in line length and line count together, so its area follows the
        // square of the size and the root of the ratio is enough. From size 40, a single line with
        // fit 0.75 goes to 30, and a wrapped label with fit 0.25 goes to 20. The clamp keeps one
        // step from more than halving the size.
        const float step = std::clamp(entry.wrapWidth > 0 ? std::sqrt(fit) : fit, 0.5f, 0.95f);
        size = std::max(MIN_FIT_SIZE,
                        std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * step))));
    }
    return true;
}

// The pointer lasts until the entry is removed, as the map's nodes do not move when it grows;
// another Get for the same label may rewrite what it points to.
const TextCache::Entry* TextCache::Get(const Text& label, int pixelSize, int boxWidth, int boxHeight,
                                       std::uint64_t frame) {
    if (label.GetText().empty()) return nullptr;
    // Clamped before the key is compared, so all sizes above MAX_PIXEL_SIZE share one rendering.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const int wrapWidth = label.Wrap ? std::max(1, boxWidth) : 0;
    Entry& entry = entries[&label];
    entry.lastUsed = frame;
    if (sameKey(entry, label, pixelSize, wrapWidth, boxHeight)) {
        if (entry.texture) return &entry;
        if (!entry.pending.empty()) {
            upload(entry, entry.pending);
            entry.pending = {};
            return &entry;
        }
    }
    // Pixels prepared for another text, size or box are of no use now.
    entry.pending = {};
    std::vector<std::uint8_t> coverage;
    if (!renderToFit(label, entry, pixelSize, boxWidth, boxHeight, coverage)) return nullptr;
    upload(entry, coverage);
    return &entry;
}

void TextCache::Prepare(const Text& label, int pixelSize, int boxWidth, int boxHeight) {
    if (label.GetText().empty()) return;
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    Entry& entry = entries[&label];
    // An entry that already has a texture or waiting pixels is left alone, even if its key
    // differs; Get compares the key and renders again if needed.
    if (entry.texture || !entry.pending.empty()) return;
    if (!renderToFit(label, entry, pixelSize, boxWidth, boxHeight, entry.pending)) entry.pending = {};
}

// The address is only looked up, not followed, and a label without an entry is ignored.
void TextCache::Forget(const Text* label) {
    auto it = entries.find(label);
    if (it == entries.end()) return;
    if (it->second.texture) glDeleteTextures(1, &it->second.texture);
    entries.erase(it);
}

void TextCache::Evict(std::uint64_t frame) {
    // Sweeps the map at most once per EVICT_AFTER_FRAMES, so a label can outlast the limit: last
    // used at frame 100, it survives a sweep at 220 and goes in the one at 340.
    if (frame < lastEviction + EVICT_AFTER_FRAMES) return;
    lastEviction = frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // Adding to lastUsed, not subtracting it from the frame, keeps the unsigned values from
        // wrapping when lastUsed is the later one.
        if (it->second.lastUsed + EVICT_AFTER_FRAMES < frame) {
            if (it->second.texture) glDeleteTextures(1, &it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace vorlix
