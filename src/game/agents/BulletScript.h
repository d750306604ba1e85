#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"
#include "game/enemies/KillType.h"

namespace engine {
class Transform;
}

namespace game {

class WeaponEffects;

// A soldier agent's bullet: it flies by ray steps, and the frame it strikes something it hurts
// the player or an enemy agent (friends of the shooter are spared) or leaves a miss mark, then
// stops. In a battle the player takes less from it at low levels.
class BulletScript : public engine::Behaviour {
public:
    float speed = 1000.0f;
    float maxLifeTime = 3.0f;
    float damage = 16.0f;
    float bulletForce = 100.0f;
    float timeToDestroyAfterHitting = 0.5f;
    float homingTrackingSpeed = 3.0f;
    // Squared.
    float minDistToDetonate = 0.25f;
    // What it flies into: scene and breakable geometry, unmarked surfaces, the player's hit
    // volume and enemies.
    int hitMask = (1 << 0) | (1 << 1) | (1 << 9) | (1 << 11) | (1 << 13);

    int bulletId = -1;
    KillType killType = KillType::ShotGun;
    engine::Ref<engine::Transform> target;
    // The shooter's body, which its own bullets pass through.
    engine::Ref<engine::Transform> shooter;
    int level = 0;
    bool hasHit = false;
    engine::Ref<WeaponEffects> weaponEffects;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The match level that scales a bullet's damage to the player in a battle.
    static int CurrentLevel();
    // A battle bullet's damage to the player at a level: a fifth at level 0, a third at 1 and 2,
    // half at 3 and 4, all of it from 5.
    static float PlayerDamageAtLevel(float damage, int level);

    static void Describe(engine::FieldList<BulletScript> fields);

private:
    engine::Routine HitAtEndOfFrame(engine::RaycastHit hit, glm::vec3 direction);
    void ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction);
    bool FirstHit(const glm::vec3& from, const glm::vec3& direction, float distance, engine::RaycastHit& hit) const;
};

} // namespace game
