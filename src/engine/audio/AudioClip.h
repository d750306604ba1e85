#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound held in memory: interleaved float samples from -1 to 1, one or two channels.
// Clips are shared and never change once made, so the mixer may read them from the audio thread
// while the game thread holds the same clip.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    // The clip at a resource path ("Music/Sound_Button"): "<path>.json" is a sound recipe that is
    // synthesised, "<path>.wav" a 16-bit PCM recording. Loaded once per path and shared. A missing
    // or broken file is logged with the file's name and gives nullptr.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static void ClearCache();

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames: one value per channel each.
    int samples() const { return frames_; }
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    float Sample(int frame, int channel) const { return data_[static_cast<std::size_t>(frame * channels_ + channel)]; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    std::vector<float> data_;
};

} // namespace engine
