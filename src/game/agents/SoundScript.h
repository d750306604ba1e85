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

// The soldier agent's voice: it cries out when hurt and when its shield breaks in cover.
class SoundScript : public engine::Behaviour {
public:
    using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

    Clips damagedAudio;
    float oddsToPlayDamagedAudio = 0.5f;
    Clips suppressedAudio;
    float oddsToPlaySuppressedAudio = 0.5f;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    // Plays one of the clips, chosen at random, with the given chance.
    void PlayAClip(const Clips& clips, float odds);

    static void Describe(engine::FieldList<SoundScript> fields);
};

} // namespace game
