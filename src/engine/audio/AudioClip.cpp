/*
 * Turns a resource path into a shared clip. Load looks in a cache for the whole process first; on
 * a miss it synthesises a recipe or decodes a recording, and both results pass through the
 * constructor, which checks the format. Errors thrown on the way end as a log line and a null
 * clip.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/data/JsonError.h"
#include "engine/data/Resources.h"

#include <stdexcept>
#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache;
    return cache;
}

std::string ClipName(std::string_view path)
{
    // "Music/Sound_Button" gives "Sound_Button"; a path without a slash is its own name.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<const AudioClip> LoadUncached(std::string_view path)
{
    const std::string recipeFile = std::string(path) + ".json";
    const std::string recordingFile = std::string(path) + ".wav";
    try {
        // The recipe wins when both files exist. A recipe that fails to parse throws past the
        // recording, so there is no falling back to it.
        if (const auto text = Resources::ReadText(recipeFile))
            return std::make_shared<const AudioClip>(SoundRecipe::Parse(*text, recipeFile).Synthesize(ClipName(path)));
        if (const auto bytes = Resources::ReadText(recordingFile))
            return std::make_shared<const AudioClip>(WavFile::Decode(*bytes, recordingFile, ClipName(path)));
    } catch (const std::runtime_error& error) {
        // JsonError and WAV errors both carry the file name in their message.
        Log::Error("AudioClip: {}", error.what());
        return nullptr;
    }
    Log::Error("AudioClip: no sound at '{}' (looked for {} and {})", path, recipeFile, recordingFile);
    return nullptr;
}
} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples))
{
    if (channels_ < 1 || channels_ > 2) throw std::invalid_argument("AudioClip: a clip has one or two channels");
    if (frequency_ <= 0) throw std::invalid_argument("AudioClip: the sample rate must be positive");
    // Five samples in two channels would leave half a frame, so they are refused.
    if (data_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip: the samples do not fill whole frames");
    frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path)
{
    // Keyed by the content root too, so that pointing the resources elsewhere never serves a
    // clip from the previous folder.
    const std::string key = Resources::root().string() + '\n' + std::string(path);
    auto& cache = Cache();
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    auto clip = LoadUncached(path);
    // Failures are not cached, so the next Load tries the files again.
    if (clip) cache.emplace(key, clip);
    return clip;
}

// Clips still held elsewhere live on; a later Load of the same path makes a separate object.
void AudioClip::ClearCache() { Cache().clear(); }

} // namespace engine
