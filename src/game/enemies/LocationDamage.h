#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class Rigidbody;
}

namespace game {

class AI;

// One limb of a zombie-type enemy: scales the player's hits and hands every hit to the enemy's
// health record. The limb that carries the headShot clip is the head.
class LocationDamage : public engine::Behaviour {
public:
    engine::Ref<AI> AIComponent;
    float damageMultiplier = 1.0f;
    float damageForce = 2.75f;
    std::shared_ptr<const engine::AudioClip> headShot;
    bool headShotState = false;
    float sloMoKillChance = 0.0f;
    float sloMoTime = 0.9f;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Rigidbody> thisRigidBody;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion);

    static void Describe(engine::FieldList<LocationDamage> fields);
};

} // namespace game
