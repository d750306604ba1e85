#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Subsystem.h"

#include <memory>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

// Runs the game's sound: owns the mixer and the output device, and once a frame hands the mixer
// what the listener hears of every source. It starts with a silent device, so a headless run's
// audio clock follows its frames; the windowed program installs the real device.
class AudioSystem : public Subsystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioDevice* device() const { return device_.get(); }
    // Replaces the device; nullptr leaves the mixer without one, so the audio clock stands still.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // The listener that hears: the first enabled one.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);

    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;

private:
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;     // enabled sources; each removes itself when disabled
    std::vector<AudioListener*> listeners_; // likewise, in order of enabling
};

} // namespace engine
