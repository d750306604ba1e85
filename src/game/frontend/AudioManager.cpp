/*
 * Looks up the music channel once in Awake, then mutes or stops it on request; without that child
 * both calls do nothing.
 */
#include "game/frontend/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

void AudioManager::Awake()
{
    instance_ = this;
    if (engine::Transform* music = transform().Find("AudioSource_Music"))
        _musicAudioSource = music->gameObject().GetComponent<engine::AudioSource>();
}

void AudioManager::OnDestroy()
{
    // Another manager may have taken the slot in its own Awake, and its entry must survive this
    // one's end.
    if (instance_ == this) instance_ = nullptr;
}

void AudioManager::JustMuteGamingMusic(bool isMute)
{
    if (_musicAudioSource) _musicAudioSource->mute = isMute;
}

void AudioManager::StopPlayGameingMusic()
{
    if (!_musicAudioSource) return;
    _musicAudioSource->mute = true;
    _musicAudioSource->Stop();
    _musicAudioSource->loop = false;
}

} // namespace game
