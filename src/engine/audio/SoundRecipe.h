#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound described as layers of simple tones and noise, synthesised into a mono clip. The same
// recipe always gives the same samples, noise included (it comes from the recipe's seed).
//
//   { "duration": 0.3, "sampleRate": 44100, "seed": 7, "gain": 0.9,
//     "layers": [
//       { "wave": "square", "frequency": 880, "sweepTo": 220, "gain": 0.5, "start": 0, "length": 0.2,
//         "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.4, "release": 0.1 },
//         "lowPass": 4000 },
//       { "wave": "triangle", "gain": 0.3,
//         "notes": [ { "at": 0, "length": 0.15, "frequency": 261.63 }, { "at": 0.15, "length": 0.15, "frequency": 329.63 } ] } ] }
//
// Waves: sine, square, saw, triangle, noise (noise needs no frequency). A sweep glides the pitch
// exponentially over the layer. Each note plays the layer once at its own time, length and pitch.
// Layers are summed, scaled by the recipe's gain and held within -1..1.
class SoundRecipe {
public:
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    struct Envelope {
        float attack = 0.0f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.0f;
    };
    // One tone of the recipe: a layer, or one note of a layer.
    struct Tone {
        Wave wave = Wave::Sine;
        float frequency = 440.0f;
        float sweepTo = 0.0f; // 0: no sweep
        float gain = 1.0f;
        float start = 0.0f;
        float length = 0.0f;
        Envelope envelope;
        float lowPass = 0.0f; // cutoff in Hz; 0: none
        std::uint32_t seed = 1;
    };

    // Throws JsonError naming the file and the field for anything malformed or out of range.
    static SoundRecipe Parse(std::string_view text, std::string_view source);

    AudioClip Synthesize(std::string name) const;

    float duration = 1.0f;
    int sampleRate = 44100;
    float gain = 1.0f;
    std::vector<Tone> tones;
};

} // namespace engine
