/*
 * Drives mixer voices on behalf of a game object. One main voice and a list of one-shots are held
 * by id, and the mixer owns their playback state. Follow turns the positions of source and
 * listener into fading, pan and Doppler shift, SettingsFor combines these with the public fields,
 * and the result goes to the mixer when a voice starts and again on each Refresh. Changes to the
 * public fields therefore reach a sounding voice at the next Refresh.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <>
struct FieldCodec<AudioRolloffMode> : FieldCodecBase<AudioRolloffMode> {
    static void Read(const JsonValue& value, AudioRolloffMode& out, LoadContext& context)
    {
        if (value.IsString() && value.AsString() == "Logarithmic") out = AudioRolloffMode::Logarithmic;
        else if (value.IsString() && value.AsString() == "Linear") out = AudioRolloffMode::Linear;
        else context.FailExpected(value, "\"Logarithmic\" or \"Linear\"");
    }
};

namespace {
constexpr float kSpeedOfSound = 343.0f;

float Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance)
{
    minDistance = std::max(minDistance, 0.0001f);
    maxDistance = std::max(maxDistance, minDistance);
    if (distance <= minDistance) return 1.0f;
    if (mode == AudioRolloffMode::Linear)
        return maxDistance > minDistance ? Mathf::Clamp01((maxDistance - distance) / (maxDistance - minDistance)) : 0.0f;
    // Inverse distance up to maxDistance; farther away it fades no more.
    return minDistance / std::min(distance, maxDistance);
}
} // namespace

AudioMixer* AudioSource::Mixer() const
{
    auto* system = Runtime::Current().GetSubsystem<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

const AudioListener* AudioSource::Listener() const
{
    auto* system = Runtime::Current().GetSubsystem<AudioSystem>();
    return system ? system->listener() : nullptr;
}

AudioMixer::VoiceSettings AudioSource::SettingsFor(float volumeScale, bool looping) const
{
    const float blend = Mathf::Clamp01(spatialBlend);
    AudioMixer::VoiceSettings settings;
    // The blend mixes full gain with the faded gain: blend 0.5 and attenuation 0.25 give 0.625 of
    // the volume.
    settings.gain = mute ? 0.0f : std::max(volume, 0.0f) * volumeScale * (1.0f - blend + blend * attenuation_);
    settings.pan = blend * pan_;
    // The pitch is limited before the Doppler shift, so the mixer can receive up to 3 * 4 = 12.
    settings.pitch = std::clamp(pitch, 0.0f, 3.0f) * doppler_;
    settings.loop = looping;
    settings.priority = std::clamp(priority, 0, 256);
    return settings;
}

void AudioSource::Start(std::uint64_t startFrame)
{
    AudioMixer* mixer = Mixer();
    if (!mixer || !isActiveAndEnabled()) return;
    // Stopping first frees this source's slot, so a full mixer can reuse it for the new voice.
    mixer->Stop(voice_);
    paused_ = false;
    Follow(Listener(), 0.0f);
    // This is kNoVoice when the clip is null or more important sounds fill the mixer; the calls
    // made with it later then do nothing.
    voice_ = mixer->Play(clip, SettingsFor(1.0f, loop), startFrame);
}

void AudioSource::Play() { Start(0); }

void AudioSource::PlayScheduled(double dspTime)
{
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    // Rounding to the nearest frame recovers the exact frame from a time computed as frame / rate:
    // 0.5 s at 48000 is frame 24000. Negative times become frame 0.
    Start(static_cast<std::uint64_t>(std::llround(std::max(dspTime, 0.0) * mixer->sampleRate())));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale)
{
    AudioMixer* mixer = Mixer();
    if (!mixer || !oneShot || !isActiveAndEnabled()) return;
    Follow(Listener(), 0.0f);
    const AudioMixer::VoiceId voice = mixer->Play(std::move(oneShot), SettingsFor(volumeScale, false));
    // The scale is kept because Refresh replaces the voice's whole settings and has to work it in
    // again.
    if (voice != AudioMixer::kNoVoice) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop()
{
    AudioMixer* mixer = Mixer();
    if (mixer) {
        mixer->Stop(voice_);
        for (const OneShot& shot : oneShots_) mixer->Stop(shot.voice);
    }
    voice_ = AudioMixer::kNoVoice;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause()
{
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    paused_ = true;
    mixer->SetVoicePaused(voice_, true);
    for (const OneShot& shot : oneShots_) mixer->SetVoicePaused(shot.voice, true);
}

void AudioSource::UnPause()
{
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    paused_ = false;
    mixer->SetVoicePaused(voice_, false);
    for (const OneShot& shot : oneShots_) mixer->SetVoicePaused(shot.voice, false);
}

bool AudioSource::isPlaying() const
{
    const AudioMixer* mixer = Mixer();
    // The mixer counts a paused voice as playing, so the pause flag is tested here.
    return mixer && !paused_ && mixer->IsPlaying(voice_);
}

float AudioSource::time() const
{
    const AudioMixer* mixer = Mixer();
    return mixer ? static_cast<float>(mixer->Time(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (AudioMixer* mixer = Mixer()) mixer->SetTime(voice_, std::max(seconds, 0.0f));
}

void AudioSource::OnEnable()
{
    Runtime::Current().GetOrAddSubsystem<AudioSystem>().Add(*this);
    // A position stored before the source was disabled would otherwise read as one huge jump and
    // bend the pitch.
    moved_ = false;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
    if (auto* system = Runtime::Current().GetSubsystem<AudioSystem>()) system->Remove(*this);
}

void AudioSource::Refresh(AudioMixer& mixer, const AudioListener* listener, float deltaTime)
{
    std::erase_if(oneShots_, [&mixer](const OneShot& shot) { return !mixer.IsPlaying(shot.voice); });
    // Ids of ended voices are dropped; paused and scheduled ones still count as playing and stay.
    if (voice_ != AudioMixer::kNoVoice && !mixer.IsPlaying(voice_)) voice_ = AudioMixer::kNoVoice;
    if (voice_ == AudioMixer::kNoVoice && oneShots_.empty()) {
        // Positions are not tracked while silent, so the next sound must not measure its speed
        // from an old one.
        moved_ = false;
        return;
    }

    Follow(listener, deltaTime);
    mixer.Apply(voice_, SettingsFor(1.0f, loop));
    for (const OneShot& shot : oneShots_) mixer.Apply(shot.voice, SettingsFor(shot.volumeScale, false));
}

void AudioSource::Follow(const AudioListener* listener, float deltaTime)
{
    attenuation_ = 1.0f;
    pan_ = 0.0f;
    if (!listener) {
        doppler_ = 1.0f;
        moved_ = false;
        return;
    }
    const Vector3 position = transform().position();
    const Transform& ears = listener->transform();
    const Vector3 listenerPosition = ears.position();
    const Vector3 offset = position - listenerPosition;
    const float distance = offset.magnitude();
    attenuation_ = Attenuation(rolloffMode, distance, minDistance, maxDistance);
    // A source 3 to the right and 4 ahead is at distance 5 and gets pan 0.6. Almost on top of the
    // listener there is no usable direction, so the pan stays centred.
    if (distance > 1e-4f) pan_ = Mathf::Clamp(Vector3::Dot(offset / distance, ears.right()), -1.0f, 1.0f);
    // A voice started between frames keeps the last shift: movement is only known frame to frame.
    if (deltaTime <= 0.0f) return;
    doppler_ = 1.0f;
    if (moved_ && dopplerLevel > 0.0f && distance > 1e-4f) {
        // Speeds along the line between them, positive when closing in.
        const Vector3 towardListener = -offset / distance;
        const float sourceSpeed = Vector3::Dot((position - lastPosition_) / deltaTime, towardListener);
        const float listenerSpeed = Vector3::Dot((listenerPosition - lastListenerPosition_) / deltaTime, -towardListener);
        // A source closing in at 34.3 on a still listener gives 343 / 308.7, about 1.11. The floor
        // of 1 keeps the divisor positive at or above the speed of sound.
        const float shift = (kSpeedOfSound + listenerSpeed) / std::max(kSpeedOfSound - sourceSpeed, 1.0f);
        doppler_ = std::clamp(1.0f + (shift - 1.0f) * dopplerLevel * Mathf::Clamp01(spatialBlend), 0.25f, 4.0f);
    }
    lastPosition_ = position;
    lastListenerPosition_ = listenerPosition;
    moved_ = true;
}

void AudioSource::Describe(FieldList<AudioSource> fields)
{
    // Covers the public settings only; voices, pause and movement state are left out.
    fields.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("priority", &AudioSource::priority);
}

} // namespace engine
