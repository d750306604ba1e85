#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

// The scene's audio service as far as the match uses it: the sound and music switches and the
// music channel (the child "AudioSource_Music") that a match mutes and stops.
class AudioManager : public engine::Behaviour {
public:
    static AudioManager* Instance() { return instance_; }

    engine::Ref<engine::AudioSource> _musicAudioSource;
    bool _isSoundVolumeOn = true;
    bool _isMusicVolumeOn = true;

    bool isSoundVolumeOn() const { return _isSoundVolumeOn; }
    bool isMusicVolumeOn() const { return _isMusicVolumeOn; }

    void Awake() override;
    void OnDestroy() override;

    void JustMuteGamingMusic(bool isMute);
    // Mutes and stops the music channel and clears its looping.
    void StopPlayGameingMusic();

private:
    static inline AudioManager* instance_ = nullptr;
};

} // namespace game
