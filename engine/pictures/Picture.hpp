#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlix {

class Engine;

/// A picture (PNG) loaded by resource path ("ui/icons/play") through an engine's PictureCache.
/// Pixels are RGBA8, rows top first; the renderer uploads them on first use.
///
/// Loading reads only the file's header (the size): the pixels are decoded when first asked
/// for, and what the renderer uploads is decoded for it alone and dropped once on the GPU,
/// so a headless run or a backdrop that sits in video memory costs no pixel memory.
class Picture {
public:
    /// `engine`'s cached picture at `path`, or null when the path names no picture (never a crash).
    static std::shared_ptr<Picture> Load(Engine& engine, std::string_view path);
    /// A picture made from pixels in memory (tests, generated textures).
    static std::shared_ptr<Picture> FromPixels(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& Path() const { return path; }
    int Width() const { return width; }
    int Height() const { return height; }
    /// The pixels, decoded from the file on first use; empty when the file cannot be decoded.
    const std::vector<std::uint8_t>& Pixels() const;
    /// True once decoding the file has failed; the renderer then draws nothing for it.
    bool IsBroken() const { return broken; }

    /// Who holds a picture's texture, told when the picture goes so that it can free it.
    class TextureOwner {
    public:
        virtual void ReleaseTexture(unsigned textureId) = 0;

    protected:
        ~TextureOwner() = default;
    };
    /// Renderer-owned texture handle (0 until uploaded), valid while `textureOwner` lives.
    mutable unsigned textureId = 0;
    mutable std::weak_ptr<TextureOwner> textureOwner;
    /// Different for every picture the process makes, even at a freed one's address.
    std::uint64_t Serial() const { return serial; }

    /// Pixels ready for the renderer to upload.
    struct Upload {
        int width = 0; ///< of `rgba`
        int height = 0;
        int fullWidth = 0; ///< the whole picture at the upload's scale, before any crop
        int fullHeight = 0;
        bool reduced = false;         ///< smaller than the picture
        bool cropped = false;         ///< only the part inside `crop`
        float crop[4] = {0, 0, 1, 1}; ///< left, top, right, bottom: fractions of the picture, rows top first
        std::vector<std::uint8_t> rgba;
    };
    /// The pixels to upload, reduced by halves while both sides are at least twice the
    /// screen's (nothing draws a picture larger than the screen) or a side is over
    /// MAX_UPLOAD_SIDE. For the UI (not `forWorld`) also cut to what is not transparent when
    /// that saves at least a quarter (full-screen layers that show a sun or a strip of hills),
    /// and reduced further while they stay at least `minWidth` x `minHeight` (the size drawn).
    /// False while a background decode runs and `wait` is false, or when the picture cannot
    /// be decoded.
    bool TakeUpload(Upload& out, bool wait, bool forWorld, int minWidth = 0, int minHeight = 0) const;
    /// Decodes now, on this thread, what a later TakeUpload will take (nothing when it is
    /// uploaded, in memory, decoding or broken): the work of a first frame done before its
    /// GL context exists. With a `budgetMs` above 0 it stops once that is spent (after at least
    /// a band of rows) and goes on at the next call; true once it is done. A TakeUpload before
    /// then finishes it.
    bool DecodeAhead(double budgetMs = 0) const;
    /// True while a background decode of this picture has not finished.
    bool IsDecoding() const;
    static constexpr int MAX_UPLOAD_SIDE = 2048;

    /// A background decode (Picture.cpp).
    struct DecodeJob;
    /// What the pictures of one cache share with it, and keep when they outlive it (Picture.cpp).
    struct Source;

    Picture(std::string path, int width, int height, std::vector<std::uint8_t> rgba);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

private:
    bool takeUpload(Upload& out, bool wait, bool forWorld) const;
    void startDecode() const;

    std::string path;
    std::uint64_t serial;
    int width;
    int height;
    mutable std::vector<std::uint8_t> pixels;
    std::filesystem::path file; // set for pictures decoded from disk
    mutable bool broken = false;
    mutable std::shared_ptr<DecodeJob> job; // a background decode for upload
    std::shared_ptr<Source> source;         // null for pictures made from pixels

    friend class PictureCache;
};

using PicturePtr = std::shared_ptr<Picture>;

/// An engine's pictures: cached by path while anything holds them, decoded for its screen, in
/// windowed runs on a background thread of its own.
class PictureCache {
public:
    explicit PictureCache(Engine& engine);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    static PictureCache& Of(Engine& engine);

    /// The picture at `path`, or null when the path names no picture (never a crash).
    std::shared_ptr<Picture> Load(std::string_view path);
    /// Drops cached pictures nobody holds any more.
    void Trim();
    /// Windowed runs: pictures start decoding on the background thread when they are loaded,
    /// so that the frame that first shows one does not wait for it (it shows once decoded).
    void SetBackgroundDecoding(bool enabled);
    /// Waits until every background decode has finished (screenshots, tests).
    void WaitForDecodes();
    /// Frees background decodes that finished more than `seconds` ago and were never taken
    /// (pictures loaded but not shown, like cards scrolled out of view); such a picture is
    /// decoded again, in the background, when it is first drawn.
    void ReleaseUntakenDecodes(double seconds);

private:
    std::shared_ptr<Picture::Source> source;
    std::unordered_map<std::string, std::weak_ptr<Picture>> pictures;
};

} // namespace vorlix
