#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/KillType.h"

#include <glm/vec3.hpp>

namespace engine {
class Rigidbody;
}

namespace game {

class HealthScript;

// One body part of a soldier agent: scales the hits it takes and hands them to the agent's health
// record. A multiplier of exactly 3 marks the head.
class HitBox : public engine::Behaviour {
public:
    static constexpr float headMultiplyer = 3.0f;

    float damageMultiplyer = 1.0f;
    engine::Ref<HealthScript> myScript;
    engine::Ref<engine::Rigidbody> myRigidBody;
    bool canDoSingleHealthBoxDamage = true;

    void Awake() override;

    // The sum of the damage this part took in the current frame. Worked out when asked, so that
    // the many parts of a battle need no call every frame to start it again at 0.
    float damageTakenThisFrame() const;

    void Damage(float damage, int targetId, KillType killType);
    void Damage(float damage, float force, const glm::vec3& dir, int targetId, KillType killType);
    void ApplyDamage(float damage, int targetId);
    void ApplyDamage(float damage, float force, const glm::vec3& dir, int targetId);
    void SingleHitBoxDamage(float damage, int targetId);

    bool isHead() const { return damageMultiplyer == headMultiplyer; }

    static void Describe(engine::FieldList<HitBox> fields);

private:
    engine::Routine PushNextFrame(glm::vec3 impulse);
    float damageThisFrame_ = 0.0f;
    int frameOfDamage_ = -1;
};

} // namespace game
