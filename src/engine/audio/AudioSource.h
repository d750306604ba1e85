#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

#include <memory>
#include <vector>

namespace engine {

class AudioListener;

// How a 3D sound fades between minDistance (full volume) and maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear };

// Plays clips from a game object. spatialBlend 0 is a flat 2D sound; 1 is fully 3D, fading with
// the distance to the listener and panned by where it is to the listener's left or right.
// Disabling the source stops it; enabling it plays its clip when playOnAwake is set.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f;
    int priority = 128; // 0 is the most important

    // Plays the clip from the start, replacing what this source was playing (not its one-shots).
    void Play();
    // Plays a clip once over whatever is playing; any number may overlap. Stop ends them too.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Plays the clip when the audio clock reaches `dspTime` (AudioSettings::dspTime), on that frame.
    void PlayScheduled(double dspTime);
    void Stop();
    void Pause();
    void UnPause();

    // The clip is playing or scheduled, and not paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(FieldList<AudioSource> fields);

private:
    friend class AudioSystem;

    struct OneShot {
        AudioMixer::VoiceId voice;
        float volumeScale;
    };

    AudioMixer* Mixer() const;
    const AudioListener* Listener() const;
    void Start(std::uint64_t startFrame);
    AudioMixer::VoiceSettings SettingsFor(float volumeScale, bool looping) const;
    // Works out distance fading, pan and, over `deltaTime` of movement, the Doppler shift.
    void Follow(const AudioListener* listener, float deltaTime);
    // Once a frame: drops finished voices and hands the mixer what the listener now hears.
    void Refresh(AudioMixer& mixer, const AudioListener* listener, float deltaTime);

    AudioMixer::VoiceId voice_ = AudioMixer::kNoVoice;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    // What the last refresh worked out, reused by voices started before the next one.
    float attenuation_ = 1.0f;
    float pan_ = 0.0f;
    float doppler_ = 1.0f;
    Vector3 lastPosition_;
    Vector3 lastListenerPosition_;
    bool moved_ = false; // lastPosition_ holds a position from an earlier refresh
};

} // namespace engine
