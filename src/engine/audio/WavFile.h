#pragma once

#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>

namespace engine {

// Reads RIFF/WAVE recordings: 16-bit PCM, one or two channels. Chunks other than "fmt " and
// "data" are skipped.
class WavFile {
public:
    // Throws std::runtime_error "<source>: <reason>" for anything that is not such a recording.
    static AudioClip Decode(std::string_view bytes, std::string_view source, std::string name);
};

} // namespace engine
