/*
 * Writes mono float samples as a 16-bit PCM WAV file, header first, with put16 and put32 laying
 * out each number low byte first whatever the host's byte order.
 */
#include "tools/assetgen/WavWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace vorlix {

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

} // namespace

bool WavWriter::Write(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36. Three samples give 6
    // data bytes and a size of 42.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);   // block align
    put16(out, 16);  // bits per sample
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
        // 16383.5, rounded to 16384.
        const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
    }
    return static_cast<bool>(out);
}

} // namespace vorlix
