/*
 * Turns a JSON sound description into a flat list of tones and renders them into a mono clip.
 * Parse checks the fields through Fields, fills in defaults and expands a layer with notes into
 * one tone per note, so Synthesize knows nothing of layers. Synthesize takes each tone through
 * oscillator, low-pass and envelope, then adds it to a shared buffer. The recipe's gain and the
 * clamp follow the sum, so overlapping tones may pass 1 on the way.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/core/Mathf.h"
#include "engine/data/JsonReader.h"
#include "engine/data/LoadContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {

namespace {
constexpr float kMaxDuration = 60.0f;

// Reads the members of one JSON object, refusing keys it does not know.
class Fields {
public:
    // Unknown keys are refused on construction, before a value is read, so a misspelt optional
    // field is an error instead of silently becoming its default.
    Fields(const JsonValue& object, LoadContext& context, std::string path,
           std::initializer_list<std::string_view> known)
        : object_(object), context_(context), path_(std::move(path))
    {
        if (!object.IsObject()) Fail(object, "", "expected an object");
        for (const auto& [key, value] : object.members())
            if (std::find(known.begin(), known.end(), key) == known.end()) Fail(value, key, "unknown field");
    }

    const JsonValue& object() const { return object_; }
    const JsonValue* Find(std::string_view key) const { return object_.Find(key); }

    // The range applies only to a value that is present; the fallback is returned unchecked.
    // Callers use this for "none": sweepTo and lowPass fall back to 0 although a written value
    // must be at least 1.
    float Number(std::string_view key, float fallback, float min, float max, bool required = false) const
    {
        const JsonValue* value = object_.Find(key);
        if (!value) {
            if (required) Fail(object_, key, "is required");
            return fallback;
        }
        if (!value->IsNumber()) Fail(*value, key, fmt::format("expected a number, found {}", value->KindName()));
        const double number = value->AsDouble();
        if (number < min || number > max) Fail(*value, key, fmt::format("{} is outside {}..{}", number, min, max));
        return static_cast<float>(number);
    }

    // An empty key blames the object itself. A missing field has no value of its own, so callers
    // pass the enclosing object as the place of the error.
    [[noreturn]] void Fail(const JsonValue& at, std::string_view key, std::string_view reason) const
    {
        auto scope = context_.FieldScope(key.empty() ? path_ : Join(key));
        context_.Fail(at, reason);
    }

    // Nested readers build their paths from this: "layers[0]" joined with "envelope", then
    // "attack", reads "layers[0].envelope.attack".
    std::string Join(std::string_view key) const { return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key); }

private:
    // Borrowed, as is the context: both must outlive the reader.
    const JsonValue& object_;
    LoadContext& context_;
    std::string path_;
};

SoundRecipe::Wave ReadWave(const Fields& fields)
{
    const JsonValue* value = fields.Find("wave");
    if (!value) fields.Fail(fields.object(), "wave", "is required");
    static constexpr std::pair<std::string_view, SoundRecipe::Wave> kWaves[] = {
        {"sine", SoundRecipe::Wave::Sine}, {"square", SoundRecipe::Wave::Square}, {"saw", SoundRecipe::Wave::Saw},
        {"triangle", SoundRecipe::Wave::Triangle}, {"noise", SoundRecipe::Wave::Noise}};
    // A value that is not a string falls through to the same error as an unknown name.
    if (value->IsString())
        for (const auto& [name, wave] : kWaves)
            if (value->AsString() == name) return wave;
    fields.Fail(*value, "wave", "expected one of sine, square, saw, triangle, noise");
}

// Expects phase within 0..1, one full cycle. Only noise ignores it and instead advances the
// caller's generator state by one step per sample.
float WaveValue(SoundRecipe::Wave wave, double phase, std::uint32_t& noise)
{
    switch (wave) {
    case SoundRecipe::Wave::Sine: return static_cast<float>(std::sin(2.0 * Mathf::PI * phase));
    case SoundRecipe::Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    case SoundRecipe::Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    case SoundRecipe::Wave::Triangle: return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
    case SoundRecipe::Wave::Noise:
        // xorshift32: cheap, and the same seed gives the same hiss on every platform.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Scales the 32-bit state from 0..2^32 to -1..1.
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// Rises from 0 to 1 over the attack, falls to sustain over the decay, then holds. With attack
// 0.01, decay 0.1 and sustain 0.5, t = 0.06 gives 1 - 0.5 * 0.05 / 0.1 = 0.75; a release of 0.1 in
// a tone of length 0.11 halves that to 0.375. A zero attack or decay fails its comparison, so it
// is never divided by.
float EnvelopeLevel(const SoundRecipe::Envelope& envelope, float t, float length)
{
    float level = envelope.sustain;
    if (t < envelope.attack) level = t / envelope.attack;
    else if (t < envelope.attack + envelope.decay)
        level = 1.0f + (envelope.sustain - 1.0f) * (t - envelope.attack) / envelope.decay;
    // The release fades whatever the level is, so a short tone still ends at silence.
    if (envelope.release > 0.0f) level *= Mathf::Clamp01((length - t) / envelope.release);
    return level;
}
} // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text, std::string_view source)
{
    LoadContext context{std::string(source)};
    const JsonValue root = JsonReader::Parse(text, source);
    const Fields top(root, context, "", {"duration", "sampleRate", "seed", "gain", "layers"});

    SoundRecipe recipe;
    // Read first because the limits and defaults of start, length and note times depend on it.
    recipe.duration = top.Number("duration", 0.0f, 0.001f, kMaxDuration, true);
    recipe.sampleRate = static_cast<int>(top.Number("sampleRate", 44100.0f, 8000.0f, 96000.0f));
    if (const JsonValue* rate = top.Find("sampleRate"); rate && !rate->IsInteger())
        top.Fail(*rate, "sampleRate", "expected a whole number");
    std::uint32_t seed = 1;
    if (const JsonValue* value = top.Find("seed")) {
        // The range is checked on the 64-bit value, so the cast to 32 bits below loses nothing.
        if (!value->IsInteger() || value->AsInt64() < 0 || value->AsInt64() > 0xffffffffLL)
            top.Fail(*value, "seed", "expected a whole number from 0 to 4294967295");
        seed = static_cast<std::uint32_t>(value->AsInt64());
    }
    recipe.gain = top.Number("gain", 1.0f, 0.0f, 16.0f);

    const JsonValue* layers = top.Find("layers");
    if (!layers || !layers->IsArray() || layers->size() == 0)
        top.Fail(layers ? *layers : root, "layers", "expected a non-empty array of layers");
    for (std::size_t index = 0; index < layers->size(); ++index) {
        const JsonValue& layerValue = layers->items()[index];
        const Fields layer(layerValue, context, fmt::format("layers[{}]", index),
                           {"wave", "frequency", "sweepTo", "gain", "start", "length", "envelope", "lowPass", "notes"});
        Tone tone;
        tone.wave = ReadWave(layer);
        // Noise has no pitch and notes bring their own, so only a pitched layer without notes must
        // give a frequency.
        const bool needsPitch = tone.wave != Wave::Noise && !layer.Find("notes");
        tone.frequency = layer.Number("frequency", 440.0f, 1.0f, 20000.0f, needsPitch);
        tone.sweepTo = layer.Number("sweepTo", 0.0f, 1.0f, 20000.0f);
        tone.gain = layer.Number("gain", 1.0f, 0.0f, 16.0f);
        tone.start = layer.Number("start", 0.0f, 0.0f, recipe.duration);
        // By default a layer lasts to the end of the recipe: duration 2 and start 0.5 give 1.5.
        // Since start is at most duration, this is not negative.
        tone.length = layer.Number("length", recipe.duration - tone.start, 0.0f, kMaxDuration);
        tone.lowPass = layer.Number("lowPass", 0.0f, 1.0f, 48000.0f);
        // Mixed with the layer's place so that two noise layers of one recipe differ.
        tone.seed = (seed + 1u) * 2654435761u + static_cast<std::uint32_t>(index) * 40503u;
        // xorshift cannot leave a zero state; noise from it would be a constant -1.
        if (tone.seed == 0) tone.seed = 1;
        if (const JsonValue* envelope = layer.Find("envelope")) {
            const Fields adsr(*envelope, context, layer.Join("envelope"), {"attack", "decay", "sustain", "release"});
            tone.envelope.attack = adsr.Number("attack", 0.0f, 0.0f, kMaxDuration);
            tone.envelope.decay = adsr.Number("decay", 0.0f, 0.0f, kMaxDuration);
            tone.envelope.sustain = adsr.Number("sustain", 1.0f, 0.0f, 1.0f);
            tone.envelope.release = adsr.Number("release", 0.0f, 0.0f, kMaxDuration);
        }
        const JsonValue* notes = layer.Find("notes");
        if (!notes) {
            recipe.tones.push_back(tone);
            continue;
        }
        if (!notes->IsArray()) layer.Fail(*notes, "notes", "expected an array of notes");
        // An empty array adds no tones, so such a layer is silent.
        for (std::size_t n = 0; n < notes->size(); ++n) {
            const Fields note(notes->items()[n], context, layer.Join(fmt::format("notes[{}]", n)),
                              {"at", "length", "frequency"});
            // The copy keeps the layer's wave, gain, envelope and low-pass; "at" counts from the
            // layer's start, not the recipe's.
            Tone played = tone;
            played.start = tone.start + note.Number("at", 0.0f, 0.0f, recipe.duration, true);
            played.length = note.Number("length", 0.0f, 0.0f, kMaxDuration, true);
            played.frequency = note.Number("frequency", 0.0f, 1.0f, 20000.0f, tone.wave != Wave::Noise);
            // A note holds its pitch, so the layer's sweepTo has no effect on it.
            played.sweepTo = 0.0f;
            played.seed = tone.seed + static_cast<std::uint32_t>(n) * 977u;
            recipe.tones.push_back(played);
        }
    }
    return recipe;
}

AudioClip SoundRecipe::Synthesize(std::string name) const
{
    const auto frames = static_cast<std::size_t>(std::lround(static_cast<double>(duration) * sampleRate));
    std::vector<float> samples(frames, 0.0f);
    const double rate = sampleRate;
    for (const Tone& tone : tones) {
        const auto first = static_cast<std::size_t>(std::lround(tone.start * rate));
        // Tones are cut at the end of the clip. One that starts beyond it, as a late note can,
        // gets first > last and the loop does not run.
        const auto last = std::min(frames, first + static_cast<std::size_t>(std::lround(tone.length * rate)));
        // The logarithm of the pitch ratio makes equal times cover equal intervals: 880 to 220 Hz
        // gives ln(0.25), so halfway the factor is 0.5 and the pitch 440 Hz.
        const double glide = tone.sweepTo > 0.0f ? std::log(tone.sweepTo / tone.frequency) : 0.0;
        // Coefficient of a one-pole low-pass: 4000 Hz at a rate of 44100 gives about 0.43, and 1
        // lets the raw wave through unchanged.
        const float smoothing =
            tone.lowPass > 0.0f ? static_cast<float>(1.0 - std::exp(-2.0 * Mathf::PI * tone.lowPass / rate)) : 1.0f;
        std::uint32_t noise = tone.seed;
        double phase = 0.0;
        float filtered = 0.0f;
        for (std::size_t frame = first; frame < last; ++frame) {
            const auto t = static_cast<float>(static_cast<double>(frame - first) / rate);
            const double progress = tone.length > 0.0f ? t / tone.length : 0.0;
            const double frequency = tone.frequency * std::exp(glide * progress);
            const float raw = WaveValue(tone.wave, phase, noise);
            // Adding up phase step by step keeps the wave continuous while the pitch glides.
            // Taking off the floor also handles steps above one cycle: 20000 Hz at a rate of 8000
            // advances 2.5 and leaves 0.5.
            phase += frequency / rate;
            phase -= std::floor(phase);
            filtered += smoothing * (raw - filtered);
            samples[frame] += filtered * tone.gain * EnvelopeLevel(tone.envelope, t, tone.length);
        }
    }
    for (float& sample : samples) sample = std::clamp(sample * gain, -1.0f, 1.0f);
    return AudioClip(std::move(name), 1, sampleRate, std::move(samples));
}

} // namespace engine
