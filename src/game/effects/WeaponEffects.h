#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Particle.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class ParticleSystem;
} // namespace engine

namespace game {

class CameraControl;
class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

// The player's impact, bullet-mark, tracer and explosion effects, shared by the player's and the
// enemies' weapons and by every explosive. The effect objects are single re-used instances that
// are moved and replayed; marks come from the pool. Whatever is not configured is skipped.
class WeaponEffects : public engine::Behaviour {
public:
    static constexpr int kParticleBufferSize = 256;

    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;

    engine::Ref<engine::GameObject> metalImpact;
    // By the player's blood colour setting.
    std::vector<engine::Ref<engine::GameObject>> fleshImpact;
    engine::Ref<engine::GameObject> impactObj;

    engine::Ref<engine::GameObject> explosion;
    engine::Ref<engine::GameObject> explosionFog;
    engine::Ref<engine::GameObject> explosionObj;
    engine::Ref<engine::GameObject> zombieExplosion;
    engine::Ref<engine::GameObject> zombieExplosionObj;

    // Pool indices of the marks bullets and melee hits leave.
    std::vector<int> metalMarksID;
    std::vector<int> metalMarksMeleeID;
    int markObjID = 0;

    engine::Ref<engine::ParticleSystem> npcTracerParticles;
    engine::Ref<engine::ParticleSystem> playerTracerParticles;
    engine::Ref<engine::ParticleSystem> tracerParticles;
    std::vector<engine::Particle> activeParticles;
    int numParticlesAlive = 0;

    ClipList defaultImpactSounds;
    ClipList metalImpactSounds;
    ClipList fleshImpactSounds;
    ClipList defaultImpactSoundsMelee;
    ClipList metalImpactSoundsMelee;
    ClipList fleshImpactSoundsMelee;
    std::shared_ptr<const engine::AudioClip> hitSound;
    float hitVolumeAmt = 1.0f;
    engine::Ref<engine::ParticleSystem> partSys;
    // The view mode, which decides whose tracers the player's shots use.
    engine::Ref<CameraControl> CameraControlComponent;

    void Awake() override;
    void Start() override;

    // The impact of one bullet or melee hit: the effect for the surface, and its sound. Always
    // true: callers only need to know it was handled.
    virtual bool ImpactEffects(engine::Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack, bool meleeAttack,
                               const glm::vec3& rayNormal);
    // A mark from the pool on what the hit struck, keeping its own size whatever that is scaled by.
    virtual void BulletMarks(const engine::RaycastHit& hit, bool meleeAttack);
    virtual void BulletTracers(const glm::vec3& direction, const glm::vec3& position, float tracerDist,
                               float tracerDistSwim, bool isPlayer);
    // Type 0 the fiery blast, any other the fog. A second blast restarts the first one's particles
    // at the new place.
    void ExplosionEffect(const glm::vec3& position, int type);
    void ZombieExplosionEffect(const glm::vec3& position);

    // Emits the system's steady rate once, rounded half to even, as the game's one-off effects do.
    static void EmitRate(engine::ParticleSystem& particles);
    // One tracer: the system moves to `start`, emits its rate, and its newest particle flies along
    // `direction` at the system's start speed. `buffer` is the caller's re-used particle buffer.
    static int EmitTracer(engine::ParticleSystem& tracers, std::vector<engine::Particle>& buffer, const glm::vec3& start,
                          const glm::vec3& direction);
    // Moves the effect there and plays the particles of each of its direct children; returns the
    // last one played.
    static engine::ParticleSystem* PlayEffectAt(engine::GameObject& effect, const glm::vec3& position);

    static void Describe(engine::FieldList<WeaponEffects> fields);

private:
    // The clip for this hit from `clips`; the last one when the list is empty.
    void ChooseSound(const ClipList& clips);
    engine::GameObject* FleshImpactForBloodColour() const;
};

} // namespace game
