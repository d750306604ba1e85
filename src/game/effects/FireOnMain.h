#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/render/Particle.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

namespace game {

// The gunner of the menu scenes: it fires three-shot bursts every half second at its target, with
// the flash, tracers, the shot animation and the shot sound.
class FireOnMain : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> npcTracerParticles;
    float fireRate = 0.097f;
    engine::Ref<engine::MeshRenderer> muzzleFlash;
    engine::Ref<engine::Transform> targetPos;
    float eyeHeight = 1.5f;
    std::shared_ptr<const engine::AudioClip> firesnd;
    engine::Ref<engine::AudioSource> aSource;
    float shootStartTime = 0.0f;
    bool mFlashState = false;
    bool shooting = false;
    std::vector<engine::Particle> activeParticles;
    int numParticlesAlive = 0;
    engine::Ref<engine::Animator> ani;
    float time = 0.0f;
    int index = 3;
    float insettime = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    static void Describe(engine::FieldList<FireOnMain> fields);

private:
    void Fire();
    void FireOneShot();
};

} // namespace game
