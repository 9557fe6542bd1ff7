#include "engine/pictures/Picture.hpp"

#include "engine/pictures/internal/PngRows.hpp"

#include "engine/resources/ResourceFile.hpp"
#include "engine/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/scene/Engine.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vorlix {

namespace {
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// The size from a PNG's IHDR chunk, without decoding anything.
bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::array<unsigned char, 24> head{};
    if (!ResourceFile::Open(file).ReadExact(head.data(), head.size())) return false;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head.data(), SIGNATURE, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = bigEndian32(head.data() + 16);
    const std::uint32_t h = bigEndian32(head.data() + 20);
    // PNG allows 2^31-1; a picture we would draw is far smaller.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// How many times a picture is halved for the screen: while both sides are at least twice
// the screen's (nothing draws a picture larger than the screen) or a side is too big to upload.
int halvingsFor(int w, int h, int screenWidth, int screenHeight) {
    int n = 0;
    while (w >= 2 && h >= 2 &&
           ((w >= 2 * screenWidth && h >= 2 * screenHeight) || w > Picture::MAX_UPLOAD_SIDE ||
            h > Picture::MAX_UPLOAD_SIDE)) {
        w /= 2;
        h /= 2;
        ++n;
    }
    return n;
}

// Box filter by 2^halvings on each side; a remainder of rows or columns is dropped.
void shrink(const std::uint8_t* src, int srcWidth, int rows, int halvings, std::uint8_t* dst) {
    const int k = 1 << halvings;
    const int outWidth = srcWidth / k;
    const int area = k * k;
    for (int x = 0; x < outWidth; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int y = 0; y < std::min(rows, k); ++y) {
            const std::uint8_t* p = src + (static_cast<size_t>(y) * srcWidth + static_cast<size_t>(x) * k) * 4;
            for (int i = 0; i < k; ++i) {
                for (int c = 0; c < 4; ++c) sum[c] += p[i * 4 + c];
            }
        }
        for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
    }
}

// A PNG read a band of rows at a time and reduced as it is read: neither the file's full-size
// pixels nor a surface of them exist at any time. Open is false, with `error` empty, for a
// file this cannot read (interlaced), which is then decoded whole. Read goes on until `stop`
// says so (asked after each band) or the picture is read, so that a decode can be shared out.
struct PngDecode {
    PngRows rows;
    int halvings = 0;
    int width = 0;
    int height = 0;
    int done = 0; // rows of `out`
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> band;

    bool Open(const std::filesystem::path& file, int screenWidth, int screenHeight, std::string& error) {
        if (!rows.Open(file, error)) return false;
        halvings = screenWidth > 0 ? halvingsFor(rows.Width(), rows.Height(), screenWidth, screenHeight) : 0;
        width = rows.Width() >> halvings;
        height = rows.Height() >> halvings;
        out.resize(static_cast<size_t>(width) * height * 4);
        if (halvings > 0) band.resize(static_cast<size_t>(rows.Width()) * (1 << halvings) * 4);
        return true;
    }
    // False with `error` on a broken file; true when read or stopped (Finished() tells).
    template <typename Stop>
    bool Read(std::string& error, Stop stop) {
        const int k = 1 << halvings;
        // Unreduced rows are read straight into place, this many at a time between checks.
        constexpr int ROWS_A_BAND = 32;
        while (done < height) {
            if (halvings == 0) {
                const int count = std::min(ROWS_A_BAND, height - done);
                if (!rows.Read(out.data() + static_cast<size_t>(done) * width * 4, count, error)) return fail();
                done += count;
            } else {
                if (!rows.Read(band.data(), k, error)) return fail();
                shrink(band.data(), rows.Width(), k, halvings, out.data() + static_cast<size_t>(done) * width * 4);
                ++done;
            }
            if (done < height && stop()) return true;
        }
        band = {};
        return true;
    }
    bool Finished() const { return done >= height; }

private:
    bool fail() {
        out.clear();
        return false;
    }
};

bool decodePngReduced(const std::filesystem::path& file, int screenWidth, int screenHeight, int& width, int& height,
                      bool& reduced, std::vector<std::uint8_t>& out, std::string& error) {
    PngDecode decode;
    if (!decode.Open(file, screenWidth, screenHeight, error)) return false;
    width = decode.width;
    height = decode.height;
    reduced = decode.halvings > 0;
    const bool read = decode.Read(error, [] { return false; });
    out = std::move(decode.out);
    return read;
}

// A picture PngRows cannot read (interlaced, or not a PNG), whole, by SDL_image. The browser
// build's packs hold only PNGs it can read (app/web/WebResources.cmake checks): there the
// second decoder stays out of the download.
SDL_Surface* loadWhole(const std::filesystem::path& file, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)file;
    error = "the browser build reads non-interlaced PNG only";
    return nullptr;
#else
    SDL_Surface* loaded = IMG_Load_RW(ResourceFile::Open(file).Release(), 1);
    if (!loaded) error = IMG_GetError();
    return loaded;
#endif
}

// RGBA8 rows top first, reduced by 2^halvings, or empty with a message. A reduced picture
// is converted a band of rows at a time, so the full-size RGBA copy never exists.
std::vector<std::uint8_t> decodeReduced(const std::filesystem::path& file, int screenWidth, int screenHeight,
                                        int& width, int& height, bool& reduced, std::string& error) {
    std::vector<std::uint8_t> out;
    if (decodePngReduced(file, screenWidth, screenHeight, width, height, reduced, out, error)) return out;
    if (!error.empty()) return out;
    SDL_Surface* loaded = loadWhole(file, error);
    if (!loaded) return out;
    const int halvings = screenWidth > 0 ? halvingsFor(loaded->w, loaded->h, screenWidth, screenHeight) : 0;
    const int k = 1 << halvings;
    width = loaded->w / k;
    height = loaded->h / k;
    reduced = halvings > 0;
    out.resize(static_cast<size_t>(width) * height * 4);
    SDL_LockSurface(loaded);
    const auto* pixels = static_cast<const std::uint8_t*>(loaded->pixels);
    int converted = 0;
    if (!reduced) {
        converted = SDL_ConvertPixels(width, height, loaded->format->format, pixels, loaded->pitch,
                                      SDL_PIXELFORMAT_RGBA32, out.data(), width * 4);
    } else {
        std::vector<std::uint8_t> band(static_cast<size_t>(loaded->w) * k * 4);
        for (int y = 0; y < height && converted == 0; ++y) {
            converted = SDL_ConvertPixels(loaded->w, k, loaded->format->format,
                                          pixels + static_cast<size_t>(y) * k * loaded->pitch, loaded->pitch,
                                          SDL_PIXELFORMAT_RGBA32, band.data(), loaded->w * 4);
            shrink(band.data(), loaded->w, k, halvings, out.data() + static_cast<size_t>(y) * width * 4);
        }
    }
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    if (converted != 0) {
        error = SDL_GetError();
        out.clear();
    }
    return out;
}

// Keeps only the box around what is not fully transparent (and one pixel of margin, so that
// filtering keeps the edge soft), when that box is at most CROP_WORTHWHILE of the picture.
constexpr float CROP_WORTHWHILE = 0.75f;
void cropTransparent(Picture::Upload& u) {
    const int w = u.width;
    const int h = u.height;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = u.rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0; // nothing shows: one pixel is enough
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(w - 1, x1 + 1);
    y1 = std::min(h - 1, y1 + 1);
    const int cw = x1 - x0 + 1;
    const int ch = y1 - y0 + 1;
    if (static_cast<float>(cw) * static_cast<float>(ch) >
        CROP_WORTHWHILE * static_cast<float>(w) * static_cast<float>(h))
        return;
    for (int y = 0; y < ch; ++y) {
        std::memmove(u.rgba.data() + static_cast<size_t>(y) * cw * 4,
                     u.rgba.data() + (static_cast<size_t>(y + y0) * w + x0) * 4, static_cast<size_t>(cw) * 4);
    }
    u.rgba.resize(static_cast<size_t>(cw) * ch * 4);
    u.rgba.shrink_to_fit();
    u.width = cw;
    u.height = ch;
    u.cropped = true;
    u.crop[0] = static_cast<float>(x0) / static_cast<float>(w);
    u.crop[1] = static_cast<float>(y0) / static_cast<float>(h);
    u.crop[2] = static_cast<float>(x1 + 1) / static_cast<float>(w);
    u.crop[3] = static_cast<float>(y1 + 1) / static_cast<float>(h);
}

// Full size, as Pixels() promises.
std::vector<std::uint8_t> decode(const std::filesystem::path& file, int& width, int& height, std::string& error) {
    bool reduced = false;
    return decodeReduced(file, 0, 0, width, height, reduced, error);
}

} // namespace

// One picture's decode on the background thread; the main thread takes the result.
struct Picture::DecodeJob {
    std::filesystem::path file;
    int screenWidth = 0;
    int screenHeight = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> done{false};
    bool cancelled = false; // dropped unrun: its cache went
    std::chrono::steady_clock::time_point finishedAt;
    Upload upload;
    std::string error;

    // A decode shared out over calls on the thread that asks (DecodeAhead with a budget).
    std::unique_ptr<PngDecode> partial;
    bool stepped = false;

    void Run() {
        Upload result;
        std::string why;
        result.rgba = decodeReduced(file, screenWidth, screenHeight, result.width, result.height, result.reduced, why);
        finish(std::move(result), std::move(why));
    }
    // Decodes until `budgetMs` is spent (at least a band of rows; the cut of what is transparent
    // counts as one): true once done. Only on the thread that owns the picture.
    bool RunFor(double budgetMs) {
        const auto started = std::chrono::steady_clock::now();
        const auto over = [&started, budgetMs] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() >=
                   budgetMs;
        };
        stepped = true;
        std::string why;
        if (!partial) {
            partial = std::make_unique<PngDecode>();
            if (!partial->Open(file, screenWidth, screenHeight, why)) {
                partial.reset();
                // Not a picture read by rows (or a broken one): decoded whole, or failed, now.
                if (why.empty()) {
                    Run();
                } else {
                    finish({}, std::move(why));
                }
                return true;
            }
        }
        if (!partial->Finished()) {
            if (!partial->Read(why, over)) {
                partial.reset();
                finish({}, std::move(why));
                return true;
            }
            if (!partial->Finished() || over()) return false;
        }
        Upload result;
        result.width = partial->width;
        result.height = partial->height;
        result.reduced = partial->halvings > 0;
        result.rgba = std::move(partial->out);
        partial.reset();
        finish(std::move(result), {});
        return true;
    }
    void Wait() {
        // A decode shared out on this thread is finished here: nothing else would.
        if (stepped && !done) {
            RunFor(std::numeric_limits<double>::infinity());
            return;
        }
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done.load(); });
    }

private:
    void finish(Upload result, std::string why) {
        result.fullWidth = result.width;
        result.fullHeight = result.height;
        // Cut here, so that what waits for the renderer is only what shows.
        if (!result.rgba.empty()) cropTransparent(result);
        std::lock_guard lock(mutex);
        upload = std::move(result);
        error = std::move(why);
        finishedAt = std::chrono::steady_clock::now();
        done = true;
        finished.notify_all();
    }
};

namespace {
// One background thread per cache: decodes in order of loading, and keeps the memory a decode
// needs for one picture at a time.
class DecodeQueue {
public:
    void Push(std::shared_ptr<Picture::DecodeJob> job) {
        {
            std::lock_guard lock(mutex);
            if (!stopping) {
                jobs.push_back(std::move(job));
                if (!worker.joinable()) worker = std::thread([this] { run(); });
            }
        }
        if (job) job->Run(); // stopped: decoded here
        wake.notify_one();
    }
    void WaitAll() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    // The jobs not started are finished as cancelled, so that nothing waits for them.
    void Stop() {
        std::deque<std::shared_ptr<Picture::DecodeJob>> dropped;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(jobs);
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
        for (auto& job : dropped) {
            std::lock_guard lock(job->mutex);
            job->cancelled = true;
            job->done = true;
            job->finished.notify_all();
        }
    }
    ~DecodeQueue() { Stop(); }

private:
    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            std::shared_ptr<Picture::DecodeJob> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            job->Run();
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Picture::DecodeJob>> jobs;
    std::thread worker;
    bool busy = false;
    bool stopping = false;
};

// A counter, not shared state: serials stay unique across the engines of a process, so that
// nothing keyed by one mistakes a new picture for a freed one.
std::atomic<std::uint64_t> nextSerial{1};
} // namespace

struct Picture::Source {
    const Screen* screen = nullptr; // the engine's; null once it is gone
    bool backgroundDecoding = false;
    std::unordered_set<const Picture*> live;
    DecodeQueue queue;

    // What pictures are reduced for.
    Screen DecodeScreen() const { return screen ? *screen : Screen(); }
};

Picture::Picture(std::string picturePath, int w, int h, std::vector<std::uint8_t> rgba)
    : path(std::move(picturePath)), serial(nextSerial++), width(w), height(h), pixels(std::move(rgba)) {}

Picture::~Picture() {
    if (source) source->live.erase(this);
    if (!textureId) return;
    if (auto owner = textureOwner.lock()) owner->ReleaseTexture(textureId);
}

std::shared_ptr<Picture> Picture::Load(Engine& engine, std::string_view resourcePath) {
    return PictureCache::Of(engine).Load(resourcePath);
}

PictureCache::PictureCache(Engine& engine) : source(std::make_shared<Picture::Source>()) {
    source->screen = &engine.GetScreen();
}

PictureCache::~PictureCache() {
    // Pictures may outlive their engine: from now on they decode here, for a default screen.
    source->screen = nullptr;
    source->backgroundDecoding = false;
    source->queue.Stop();
}

PictureCache& PictureCache::Of(Engine& engine) { return engine.Service<PictureCache>(); }

std::shared_ptr<Picture> PictureCache::Load(std::string_view resourcePath) {
    const std::string key(resourcePath);
    if (auto it = pictures.find(key); it != pictures.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto file = Resources::Find(resourcePath, {".png", ""});
    if (!file) return nullptr;
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> rgba;
    if (!readPngSize(*file, w, h)) {
        // Not a PNG: let SDL_image try its other formats, and keep what it decodes.
        std::string error;
        rgba = decode(*file, w, h, error);
        if (rgba.empty()) {
            Debug::LogWarning("Picture: '" + key + "' is not a picture (" + error + ")");
            return nullptr;
        }
    }
    auto picture = std::make_shared<Picture>(key, w, h, std::move(rgba));
    picture->file = *file;
    picture->source = source;
    source->live.insert(picture.get());
    pictures[key] = picture;
    if (source->backgroundDecoding && picture->pixels.empty()) picture->startDecode();
    return picture;
}

std::shared_ptr<Picture> Picture::FromPixels(std::string name, int w, int h, std::vector<std::uint8_t> rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;
    return std::make_shared<Picture>(std::move(name), w, h, std::move(rgba));
}

void PictureCache::Trim() {
    std::erase_if(pictures, [](const auto& entry) { return entry.second.expired(); });
}

const std::vector<std::uint8_t>& Picture::Pixels() const {
    if (pixels.empty() && !file.empty() && !broken) {
        int w = width;
        int h = height;
        std::string error;
        pixels = decode(file, w, h, error);
        if (pixels.empty() || w != width || h != height) {
            pixels.clear();
            broken = true;
            Debug::LogWarning("Picture: cannot decode '" + path + "' (" + (error.empty() ? "size changed" : error) +
                              ")");
        }
    }
    return pixels;
}

void PictureCache::SetBackgroundDecoding(bool enabled) {
    if (enabled) IMG_Init(IMG_INIT_PNG); // loads the decoder once, on this thread
    source->backgroundDecoding = enabled;
}

void PictureCache::WaitForDecodes() { source->queue.WaitAll(); }

bool Picture::IsDecoding() const { return job && !job->done && !job->stepped; }

void Picture::startDecode() const {
    job = std::make_shared<DecodeJob>();
    job->file = file;
    const Screen screen = source->DecodeScreen();
    job->screenWidth = screen.Width();
    job->screenHeight = screen.Height();
    source->queue.Push(job);
}

bool Picture::DecodeAhead(double budgetMs) const {
    if (job && job->stepped && !job->done) return job->RunFor(budgetMs > 0 ? budgetMs : INFINITY);
    if (textureId || job || broken || file.empty() || !pixels.empty()) return true;
    // The job the background thread would run, run here: TakeUpload takes its result the same way.
    job = std::make_shared<DecodeJob>();
    job->file = file;
    const Screen screen = source ? source->DecodeScreen() : Screen();
    job->screenWidth = screen.Width();
    job->screenHeight = screen.Height();
    if (budgetMs > 0) return job->RunFor(budgetMs);
    job->Run();
    return true;
}

void PictureCache::ReleaseUntakenDecodes(double seconds) {
    const auto now = std::chrono::steady_clock::now();
    for (const Picture* p : source->live) {
        if (!p->job || !p->job->done) continue;
        if (std::chrono::duration<double>(now - p->job->finishedAt).count() > seconds) p->job.reset();
    }
}

bool Picture::TakeUpload(Upload& out, bool wait, bool forWorld, int minWidth, int minHeight) const {
    if (!takeUpload(out, wait, forWorld)) return false;
    if (forWorld || minWidth <= 0 || minHeight <= 0) return true;
    // Further halvings while the part shown stays at least as big as it is drawn.
    int halvings = 0;
    while ((out.fullWidth >> (halvings + 1)) >= minWidth && (out.fullHeight >> (halvings + 1)) >= minHeight &&
           (out.width >> (halvings + 1)) >= 1 && (out.height >> (halvings + 1)) >= 1) {
        ++halvings;
    }
    if (halvings == 0) return true;
    const int k = 1 << halvings;
    const int w = out.width / k;
    const int h = out.height / k;
    std::vector<std::uint8_t> small(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        shrink(out.rgba.data() + static_cast<size_t>(y) * k * out.width * 4, out.width, k, halvings,
               small.data() + static_cast<size_t>(y) * w * 4);
    }
    out.rgba.swap(small);
    out.width = w;
    out.height = h;
    out.fullWidth /= k;
    out.fullHeight /= k;
    out.reduced = true;
    return true;
}

bool Picture::takeUpload(Upload& out, bool wait, bool forWorld) const {
    if (broken) return false;
    if (job) {
        if (!job->done && !wait && !job->stepped) return false;
        job->Wait();
        std::shared_ptr<DecodeJob> finished = std::move(job);
        if (finished->cancelled) return takeUpload(out, wait, forWorld);
        if (finished->upload.rgba.empty()) {
            broken = true;
            Debug::LogWarning("Picture: cannot decode '" + path + "' (" + finished->error + ")");
            return false;
        }
        // A box tiles the whole picture: a cut one is decoded again below.
        if (!forWorld || !finished->upload.cropped) {
            out = std::move(finished->upload);
            return true;
        }
    }
    out = Upload{};
    if (file.empty() || !pixels.empty()) {
        // Pixels in memory are uploaded as they are.
        if (pixels.empty()) return false;
        out.width = width;
        out.height = height;
        out.rgba = pixels;
    } else {
        if (source && source->backgroundDecoding) {
            // Not decoded (or decoded and let go): shown once a background decode has it.
            startDecode();
            return false;
        }
        std::string error;
        const Screen screen = source ? source->DecodeScreen() : Screen();
        out.rgba = decodeReduced(file, screen.Width(), screen.Height(), out.width, out.height, out.reduced, error);
        if (out.rgba.empty()) {
            broken = true;
            Debug::LogWarning("Picture: cannot decode '" + path + "' (" + error + ")");
            return false;
        }
    }
    out.fullWidth = out.width;
    out.fullHeight = out.height;
    if (!forWorld) cropTransparent(out);
    return true;
}

} // namespace vorlix
