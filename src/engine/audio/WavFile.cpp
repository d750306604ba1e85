/*
 * Decodes a WAV file held in memory into a clip of float samples. Decode walks the chunks, checks
 * the format and remembers where the data lies, then converts the samples after the walk, so the
 * two chunks may come in either order. If one of them is repeated, the last counts.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {
constexpr int kMaxSampleRate = 384000;

// Little-endian, and the caller checks the bounds. The casts to unsigned char keep bytes above 127
// from spreading their sign into the higher bits.
std::uint32_t ReadU32(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

struct Format {
    int channels;
    int sampleRate;
};
} // namespace

AudioClip WavFile::Decode(std::string_view bytes, std::string_view source, std::string name)
{
    auto fail = [source](std::string_view reason) -> std::runtime_error {
        return std::runtime_error(fmt::format("{}: {}", source, reason));
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        throw fail("not a RIFF/WAVE file");

    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = ReadU32(bytes, at + 4);
        at += 8;
        // Compared with what remains rather than by adding size to at, so a huge size cannot wrap
        // around.
        if (size > bytes.size() - at) throw fail(fmt::format("chunk '{}' runs past the end of the file", id));
        const std::string_view body = bytes.substr(at, size);
        if (id == "fmt ") {
            // The last field read, the bits per sample, ends at byte 16.
            if (size < 16) throw fail("the format chunk is too short");
            const int encoding = ReadU16(body, 0);
            const int channels = ReadU16(body, 2);
            const std::uint32_t rate = ReadU32(body, 4);
            const int bits = ReadU16(body, 14);
            if (encoding != 1) throw fail(fmt::format("encoding {} is not PCM", encoding));
            if (bits != 16) throw fail(fmt::format("{}-bit samples; only 16-bit PCM is read", bits));
            if (channels < 1 || channels > 2) throw fail(fmt::format("{} channels; one or two are read", channels));
            if (rate == 0 || rate > kMaxSampleRate) throw fail(fmt::format("sample rate {} is out of range", rate));
            format = Format{channels, static_cast<int>(rate)};
        } else if (id == "data") {
            data = body;
        }
        // A chunk of 5 bytes moves on by 6. A missing pad byte at the end of the file only ends
        // the loop.
        at += size + (size & 1u); // chunks are padded to an even length
    }
    if (!format) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * 2;
    // A stereo frame takes 4 bytes, so 6 bytes are refused; an empty chunk passes and gives no
    // samples.
    if (data->size() % frameBytes != 0) throw fail("the data chunk does not hold whole sample frames");

    // Interleaved channels stay interleaved. The signed cast restores negative values, so -32768
    // becomes -1 and 32767 just under 1.
    std::vector<float> samples(data->size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<std::int16_t>(ReadU16(*data, i * 2))) / 32768.0f;
    return AudioClip(std::move(name), format->channels, format->sampleRate, std::move(samples));
}

} // namespace engine
