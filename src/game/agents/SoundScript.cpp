/*
 * Plays the soldier's calls through one audio source. Each kind of call has its own clips and
 * odds, and PlayAClip makes the draw for the kinds that are played here.
 */
#include "game/agents/SoundScript.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"

namespace game {

void SoundScript::Awake()
{
    // A source already set in the fields wins over the one on this object.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void SoundScript::PlayAClip(const Clips& clips, float odds)
{
    // With odds of 0.25 a draw of 0.1 plays and one of 0.3 stays silent.
    if (clips.empty() || !audioSource || engine::Random::value() >= odds) return;
    const auto& clip = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    // An empty slot in the list is a silent pick; no other clip is drawn in its place.
    if (clip) audioSource->PlayOneShot(clip);
}

void SoundScript::Describe(engine::FieldList<SoundScript> fields)
{
    fields.Field("damagedAudio", &SoundScript::damagedAudio)
        .Field("oddsToPlayDamagedAudio", &SoundScript::oddsToPlayDamagedAudio)
        .Field("suppressedAudio", &SoundScript::suppressedAudio)
        .Field("oddsToPlaySuppressedAudio", &SoundScript::oddsToPlaySuppressedAudio)
        .Field("spottedAudio", &SoundScript::spottedAudio)
        .Field("oddsToPlaySpottedAudio", &SoundScript::oddsToPlaySpottedAudio)
        .Field("reloadAudio", &SoundScript::reloadAudio)
        .Field("oddsToPlayReloadAudio", &SoundScript::oddsToPlayReloadAudio)
        .Field("audioSource", &SoundScript::audioSource);
}

} // namespace game
