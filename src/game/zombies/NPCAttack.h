#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
} // namespace engine

namespace game {

class AI;
class WeaponEffects;

// The zombie's attack: a short burst of ray shots at the brain's last sight of its target. Melee
// and ranged zombies differ only in their values (range, damage, effects). A dead zombie's muzzle
// flash goes dark and it attacks no more.
class NPCAttack : public engine::Behaviour {
public:
    // Within this distance the shot goes exactly where the target was seen.
    static constexpr float kExactShotDistance = 2.5f;

    float range = 100.0f;
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    float force = 20.0f;
    float damage = 10.0f;
    int burstShots = 0;
    int randomShots = 0;
    // Selects the impact effect kind.
    bool isMeleeAttack = false;
    engine::Ref<engine::MeshRenderer> muzzleFlash;
    engine::Ref<engine::Transform> muzzleFlashTransform;
    std::shared_ptr<const engine::AudioClip> firesnd;
    float fireFxRandPitch = 0.86f;
    float fireVol = 1.0f;

    bool doneShooting = true;
    int shotsFired = 0;
    int randShotsAmt = 0;
    bool shooting = false;
    float damageAmt = 0.0f;
    float shootStartTime = -100.0f;

    engine::Ref<AI> AIComponent;
    engine::Ref<WeaponEffects> weaponEffects;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Starts a burst: its first shot now (at most one per fireRate), the rest frame by frame.
    void Fire();
    void FireOneShot();

    static void Describe(engine::FieldList<NPCAttack> fields);

private:
    bool TargetStillValid() const;
    bool BattlePlayerGone() const;
    bool HitsFriend(const engine::GameObject& struck) const;
    glm::vec3 AimPoint() const;
    void ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction);
};

} // namespace game
