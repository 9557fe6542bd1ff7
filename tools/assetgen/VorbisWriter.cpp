/*
 * Encodes mono float samples into an Ogg Vorbis file with libvorbis, and reads such a file back
 * into floats. Encoding runs through one Encoder: samples go into its analysis buffer, come out as
 * blocks, become packets and then Ogg pages, and the pages are written to disk. The order of calls
 * is fixed: the three headers first, then sample chunks with a drain after each, then the end mark
 * and a last flush.
 */
#include "tools/assetgen/VorbisWriter.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <fstream>

namespace vorlix {

namespace {

// The page only points into the stream's own memory, so it must be written before the next call on
// that stream.
void writePage(std::ofstream& out, const ogg_page& page) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

/// The libvorbis encoder's state, released in reverse order of creation.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    // If libvorbis refuses the rate or quality, `ready` stays false and only `info` has been set
    // up. The destructor then clears just that, and the caller must test `ready` before using the
    // other members.
    Encoder(int sampleRate, std::uint32_t serial, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) return;
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, static_cast<int>(serial));
        ready = true;
    }
    ~Encoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            vorbis_comment_clear(&comment);
        }
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    /// Turns what the analysis has buffered so far into pages.
    void drain(std::ofstream& out) {
        ogg_packet packet;
        ogg_page page;
        // A block comes out only once enough samples are buffered; the rest wait in `dsp` for the
        // next chunk or the end mark.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here because the bitrate manager collects the block and hands out
            // its packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) writePage(out, page);
            }
        }
    }
};

} // namespace

bool VorbisWriter::Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate,
                         std::uint32_t serial, float quality) {
    Encoder encoder(sampleRate, serial, quality);
    if (!encoder.ready) return false;
    // A failed open is not tested here: the stream stays in its failed state, page writes do
    // nothing, and the final return gives false.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);

    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    // The headers end on a page of their own, as decoders expect.
    ogg_page page;
    while (ogg_stream_flush(&encoder.stream, &page)) writePage(out, page);

    constexpr std::size_t CHUNK = 4096;
    for (std::size_t start = 0; start < samples.size(); start += CHUNK) {
        // The last chunk may be short: 10000 samples go in as 4096, 4096 and 1808.
        const std::size_t count = std::min(CHUNK, samples.size() - start);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) buffer[0][i] = std::clamp(samples[start + i], -1.0f, 1.0f);
        vorbis_analysis_wrote(&encoder.dsp, static_cast<int>(count));
        encoder.drain(out);
    }
    // A count of zero marks the end, which lets the next drain fetch the blocks still held back.
    vorbis_analysis_wrote(&encoder.dsp, 0); // end of stream
    encoder.drain(out);
    while (ogg_stream_flush(&encoder.stream, &page)) writePage(out, page);
    return static_cast<bool>(out);
}

std::optional<std::vector<float>> VorbisWriter::Decode(const std::filesystem::path& file) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return std::nullopt;
    std::vector<float> out;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // `got` counts samples per channel and may be below 4096 without being the end; only 0 is
        // the end. The `pcm` memory belongs to `vf`, so it is copied before the next read.
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        // An error midway drops what was decoded so far, so a caller gets no partial result.
        if (got < 0) {
            ov_clear(&vf);
            return std::nullopt;
        }
        if (got == 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + got);
    }
    ov_clear(&vf);
    return out;
}

} // namespace vorlix
