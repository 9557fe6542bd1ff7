/*
 * Loads pictures by resource path, decodes them to RGBA8 and hands the pixels over for texture
 * upload. Load reads only the size from a PNG header, so decoding waits until Pixels or
 * TakeUploadPixels asks, or runs ahead on a worker thread when background decoding is on. Pixels
 * yields the full-size copy, while upload pixels may be reduced to suit the screen. The cache, the
 * set of live pictures and the module flags have no lock; the worker touches only the queue and
 * its jobs, so everything else belongs on one thread.
 */
#include "platform/render/Picture.hpp"

#include "platform/resources/Resources.hpp"
#include "platform/system/Debug.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/Camera.hpp"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vorlix {

namespace {
// Weak references let a picture die with its last holder. An expired entry stays until Load
// overwrites it or TrimCache erases it.
std::unordered_map<std::string, std::weak_ptr<Picture>>& cache() {
    static std::unordered_map<std::string, std::weak_ptr<Picture>> pictures;
    return pictures;
}
// Every live picture, so that a lost GL context can be forgotten by all of them.
std::unordered_set<Picture*>& livePictures() {
    static std::unordered_set<Picture*> all;
    return all;
}
// While this is null, a dying picture leaves its texture handle alone.
Picture::TextureReleaser textureReleaser = nullptr;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// The size from a PNG's IHDR chunk, without decoding anything.
bool readPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width at 16 and height at 20, both big-endian. A shorter file fails the
    // read and is treated as not a PNG.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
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
    // Example: 4096 x 2048 on a 1024 x 512 screen is halved to 2048 x 1024, then to 1024 x 512,
    // and stops there with n = 2, provided both sides fit the upload limit. Requiring both sides
    // to be at least 2 keeps either from reaching 0.
    while (w >= 2 && h >= 2 && ((w >= 2 * screenWidth && h >= 2 * screenHeight) || w > Picture::MAX_UPLOAD_SIDE ||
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
    // Writes one output row per call. With a width of 5 and k = 2 there are 2 output pixels, and
    // the fifth column is not read.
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
        // Adding half the area rounds to nearest instead of down: for k = 2 a sum of 11 gives (11
        // + 2) / 4 = 3, where plain division would give 2.
        for (int c = 0; c < 4; ++c) dst[x * 4 + c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
    }
}

// RGBA8 rows top first, reduced by 2^halvings, or empty with a message. A reduced picture
// is converted a band of rows at a time, so the full-size RGBA copy never exists.
std::vector<std::uint8_t> decodeReduced(const std::filesystem::path& file, int screenWidth, int screenHeight, int& width,
                                        int& height, bool& reduced, std::string& error) {
    std::vector<std::uint8_t> out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return out;
    }
    // A screen width of 0 asks for full size, which is how decode() calls this; the upload limit
    // is then not applied either.
    const int halvings = screenWidth > 0 ? halvingsFor(loaded->w, loaded->h, screenWidth, screenHeight) : 0;
    const int k = 1 << halvings;
    width = loaded->w / k;
    height = loaded->h / k;
    reduced = halvings > 0;
    out.resize(static_cast<size_t>(width) * height * 4);
    // SDL requires some surfaces to be locked before their pixels may be read, so the pointer is
    // fetched only after this.
    SDL_LockSurface(loaded);
    const auto* pixels = static_cast<const std::uint8_t*>(loaded->pixels);
    int converted = 0;
    if (!reduced) {
        converted = SDL_ConvertPixels(width, height, loaded->format->format, pixels, loaded->pitch, SDL_PIXELFORMAT_RGBA32,
                                      out.data(), width * 4);
    } else {
        // Holds k full-width source rows, which shrink to one output row. Since height is the
        // source height divided by k, each band lies wholly inside the surface.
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
        // An empty result is the callers' only sign of failure, so partly converted rows must not
        // be left in it.
        out.clear();
    }
    return out;
}

// Full size, as Pixels() promises.
std::vector<std::uint8_t> decode(const std::filesystem::path& file, int& width, int& height, std::string& error) {
    bool reduced = false;
    return decodeReduced(file, 0, 0, width, height, reduced, error);
}

bool backgroundDecoding = false;
} // namespace

// One picture's decode on the background thread; the main thread takes the result.
struct Picture::DecodeJob {
    std::filesystem::path file;
    int screenWidth = 0;
    int screenHeight = 0;
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<bool> done{false};
    int width = 0;
    int height = 0;
    bool reduced = false;
    std::vector<std::uint8_t> rgba;
    std::string error;

    // Decodes into locals without the lock and publishes under it, setting `done` last. Whoever
    // sees `done` can therefore rely on the other results being filled in.
    void Run() {
        int w = 0;
        int h = 0;
        std::string why;
        bool smaller = false;
        std::vector<std::uint8_t> px = decodeReduced(file, screenWidth, screenHeight, w, h, smaller, why);
        std::lock_guard lock(mutex);
        width = w;
        height = h;
        reduced = smaller;
        rgba = std::move(px);
        error = std::move(why);
        done = true;
        finished.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done.load(); });
    }
};

namespace {
// One background thread: decodes in order of loading, and keeps the memory a decode needs
// for one picture at a time.
class DecodeQueue {
public:
    void Push(std::shared_ptr<Picture::DecodeJob> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            // The thread starts with the first job. It blocks on the mutex held here until the job
            // is queued and the lock released.
            if (!worker.joinable()) worker = std::thread([this] { run(); });
        }
        wake.notify_one();
    }
    void WaitAll() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough: the last job has already been popped while it is still
        // decoding, and `busy` covers that gap.
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }
    ~DecodeQueue() {
        {
            std::lock_guard lock(mutex);
            // Queued jobs are dropped, but one already decoding runs to its end before join
            // returns, because `stopping` is checked only between jobs.
            stopping = true;
            jobs.clear();
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

private:
    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            // This shared reference keeps the job alive even if its picture is destroyed during
            // the decode.
            std::shared_ptr<Picture::DecodeJob> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Unlocked while decoding, so Push on the loading thread does not wait for a whole
            // picture.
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

DecodeQueue& decodeQueue() {
    static DecodeQueue queue;
    return queue;
}
} // namespace

Picture::Picture(std::string picturePath, int w, int h, std::vector<std::uint8_t> rgba)
    : path(std::move(picturePath)), width(w), height(h), pixels(std::move(rgba)) {
    livePictures().insert(this);
}

Picture::~Picture() {
    livePictures().erase(this);
    if (textureId && textureReleaser) textureReleaser(textureId);
}

std::shared_ptr<Picture> Picture::Load(std::string_view resourcePath) {
    auto& pictures = cache();
    const std::string key(resourcePath);
    if (auto it = pictures.find(key); it != pictures.end()) {
        // lock() yields null for a picture that has died; the code then loads afresh and replaces
        // the entry.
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
    pictures[key] = picture;
    // Pictures from the non-PNG path already hold their pixels and need no job. The screen size is
    // copied into the job here, so the worker never reads Screen.
    if (backgroundDecoding && picture->pixels.empty()) {
        picture->job = std::make_shared<DecodeJob>();
        picture->job->file = picture->file;
        picture->job->screenWidth = Screen::Width();
        picture->job->screenHeight = Screen::Height();
        decodeQueue().Push(picture->job);
    }
    return picture;
}

std::shared_ptr<Picture> Picture::FromPixels(std::string name, int w, int h, std::vector<std::uint8_t> rgba) {
    // Four bytes per pixel: a 2 x 3 picture needs exactly 24. The result is not cached and has no
    // file, so its pixels cannot be decoded again.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return nullptr;
    return std::make_shared<Picture>(std::move(name), w, h, std::move(rgba));
}

void Picture::TrimCache() {
    std::erase_if(cache(), [](const auto& entry) { return entry.second.expired(); });
}

const std::vector<std::uint8_t>& Picture::Pixels() const {
    if (pixels.empty() && !file.empty() && !broken) {
        int w = width;
        int h = height;
        std::string error;
        pixels = decode(file, w, h, error);
        // The size was fixed at load, so a file that now decodes to another size is rejected.
        // `broken` stops later calls from retrying and logging again.
        if (pixels.empty() || w != width || h != height) {
            pixels.clear();
            broken = true;
            Debug::LogWarning("Picture: cannot decode '" + path + "' (" + (error.empty() ? "size changed" : error) + ")");
        }
    }
    return pixels;
}

void Picture::ReleasePixels() const {
    // Only pixels that can be decoded again from a file are dropped; the next Pixels() call does
    // so. References returned earlier by Pixels() then see an empty vector.
    if (file.empty()) return;
    pixels.clear();
    pixels.shrink_to_fit();
}

void Picture::SetBackgroundDecoding(bool enabled) {
    if (enabled) IMG_Init(IMG_INIT_PNG); // loads the decoder once, on this thread
    backgroundDecoding = enabled;
}

// Finished results stay in their jobs until TakeUploadPixels collects them.
void Picture::WaitForDecodes() { decodeQueue().WaitAll(); }

bool Picture::IsDecoding() const { return job && !job->done; }

bool Picture::TakeUploadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba, bool& reduced, bool wait, int minWidth,
                               int minHeight) const {
    if (!takeUploadPixels(w, h, rgba, reduced, wait)) return false;
    if (minWidth <= 0 || minHeight <= 0) return true;
    // Counts the halvings that keep both sides at or above the minimum. Example: 1024 x 512 with a
    // minimum of 200 x 100 passes at 512 x 256 and 256 x 128, then stops because 128 is below 200,
    // so k = 4.
    int halvings = 0;
    while ((w >> (halvings + 1)) >= minWidth && (h >> (halvings + 1)) >= minHeight) ++halvings;
    if (halvings == 0) return true;
    const int k = 1 << halvings;
    std::vector<std::uint8_t> small(static_cast<size_t>(w / k) * (h / k) * 4);
    for (int y = 0; y < h / k; ++y) {
        shrink(rgba.data() + static_cast<size_t>(y) * k * w * 4, w, k, halvings, small.data() + static_cast<size_t>(y) * (w / k) * 4);
    }
    rgba.swap(small);
    w /= k;
    h /= k;
    reduced = true;
    return true;
}

bool Picture::takeUploadPixels(int& w, int& h, std::vector<std::uint8_t>& rgba, bool& reduced, bool wait) const {
    if (broken) return false;
    if (job) {
        // False here means not ready yet rather than failed: `broken` stays unset and the caller
        // may ask again.
        if (!job->done && !wait) return false;
        job->Wait();
        // Taking the job out of the member makes its result single-use; a later call falls through
        // to the pixels in memory or decodes the file.
        std::shared_ptr<DecodeJob> finished = std::move(job);
        if (finished->rgba.empty()) {
            broken = true;
            Debug::LogWarning("Picture: cannot decode '" + path + "' (" + finished->error + ")");
            return false;
        }
        w = finished->width;
        h = finished->height;
        reduced = finished->reduced;
        rgba = std::move(finished->rgba);
        return true;
    }
    if (file.empty() || !pixels.empty()) {
        // Pixels in memory are uploaded as they are.
        if (pixels.empty()) return false;
        w = width;
        h = height;
        reduced = false;
        // Copied, not moved, since Pixels() must still be able to return them.
        rgba = pixels;
        return true;
    }
    std::string error;
    rgba = decodeReduced(file, Screen::Width(), Screen::Height(), w, h, reduced, error);
    if (rgba.empty()) {
        broken = true;
        Debug::LogWarning("Picture: cannot decode '" + path + "' (" + error + ")");
        return false;
    }
    return true;
}

void Picture::SetTextureReleaser(TextureReleaser releaser) { textureReleaser = releaser; }

void Picture::ForgetTextures() {
    // Handles are zeroed without calling the releaser: they went with the lost context, and a
    // later release could hit an unrelated texture given the same number in the new one.
    for (Picture* p : livePictures()) p->textureId = 0;
}

} // namespace vorlix
