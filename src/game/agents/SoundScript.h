#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

// The soldier agent's voice: it calls out an enemy it spotted and its reloads, and cries out when
// hurt and when its shield breaks in cover.
class SoundScript : public engine::Behaviour {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

    Clips damagedAudio;
    float oddsToPlayDamagedAudio = 0.5f;
    Clips suppressedAudio;
    float oddsToPlaySuppressedAudio = 0.5f;
    Clips spottedAudio;
    float oddsToPlaySpottedAudio = 0.5f;
    Clips reloadAudio;
    float oddsToPlayReloadAudio = 0.5f;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    // Plays one of the clips, chosen at random, with the given chance.
    void PlayAClip(const Clips& clips, float odds);
    void PlaySpotted() { PlayAClip(spottedAudio, oddsToPlaySpottedAudio); }
    void PlayReload() { PlayAClip(reloadAudio, oddsToPlayReloadAudio); }

    static void Describe(engine::FieldList<SoundScript> fields);
};

} // namespace game
