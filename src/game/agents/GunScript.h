#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/enemies/KillType.h"

#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class BaseScript;
class WeaponEffects;
class WeaponItem;

// The soldier agent's gun. Once the match is on (and, in a solo match, once it has a target) it
// runs one firing cycle after another: now and then a grenade, then a volley of bursts at the
// target while the line is clear, then a pause or a reload. Its identifier is the fighter that
// its bullets and grenades credit.
class GunScript : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    KillType killType = KillType::ShotGun;
    int targetId = 0;
    // The weapon this gun stands for, by its catalogue number (the inventory's numbering): the
    // killer card of the revival panel shows its name and picture. 0 for none.
    int currentWeapon = 0;

    engine::Prefab bulletObject;
    engine::Ref<engine::Transform> bulletSpawn;
    Clip bulletSound;
    float bulletSoundVolume = 1.0f;
    engine::Prefab muzzleFlash;
    engine::Ref<engine::Transform> muzzleFlashSpawn;
    float flashDestroyTime = 0.3f;
    Clip reloadSound;
    float reloadSoundVolume = 1.0f;

    int pelletsPerShot = 1;
    bool isRocketLauncher = false;
    float minDistToDetonate = 0.5f;
    int minRoundsPerVolley = 1;
    int maxRoundsPerVolley = 10;
    float rateOfFire = 2.0f;
    float burstFireRate = 12.0f;
    int shotsPerBurst = 1;
    int bulletsUntilReload = 60;
    float reloadTime = 2.0f;
    float minPauseTime = 1.0f;
    float randomPauseTimeAdd = 2.0f;
    float inaccuracy = 1.0f;
    // Full cone angles in content; halved at wake-up.
    float maxFiringAngle = 10.0f;
    float maxSecondaryFireAngle = 40.0f;
    // Held squared after wake-up.
    float minimumDistToFireGun = 0.0f;
    float maximumDistToFireGun = 9999.0f;

    // Grenades
    engine::Prefab secondaryFireObject;
    engine::Ref<engine::Transform> grenadeSpawn;
    bool canDropGrenda = false;
    float oddsToSecondaryFire = 0.1f;
    float minDistForSecondaryFire = 10.0f;
    float maxDistForSecondaryFire = 50.0f;
    float minTimeBetweenSecondaryFire = 4.0f;
    int throwGrenadeTimes = 2;
    // Lowered by one every frame; grenades only once it is below zero.
    int timer = 30;

    float coverTransitionTime = 0.45f;
    float soundRadius = 7.0f;
    bool checkForFriendlyFire = false;
    std::string friendlyTag;
    float distInFrontOfTargetAllowedForCover = 3.0f;

    // State
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::Transform> LOSTargetTransform;
    bool aware = false;
    bool isFiring = false;
    bool isWaiting = false;
    bool isReloading = false;
    bool canCurrentlyFire = true;
    int currentBulletsUntilReload = 60;
    bool canThrowGrenade = true;
    engine::Vector3 lastPosTargetSeen{0.0f};
    std::vector<int> enemyTeams;
    engine::Ref<BaseScript> baseScript;

    static constexpr const char* kNoBulletWarning = "Can't fire because there is no bullet object selected!";

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void AssignTarget(engine::Transform* target, engine::Transform* losTarget);
    void EndEngage();
    void SetAware() { aware = true; }
    void SetCanCurrentlyFire(bool canFire) { canCurrentlyFire = canFire; }
    void ChangeTargets(engine::Transform* los, engine::Transform* target);
    bool IsFiring() const { return isFiring; }
    bool IsReloading() const { return isReloading; }
    // The catalogue record of `currentWeapon`; nullptr without a catalogue or for a number it
    // does not hold.
    const WeaponItem* CurrentWeaponItem() const;

    // Whether the match lets a firing cycle start this frame.
    bool GateOpen() const;
    // Rounds in one volley: a random count between the volley bounds (upper one excluded),
    // never more than the magazine holds.
    int RoundsThisVolley() const;
    // The grenade attempt of a firing cycle; true when a throw was started.
    bool FireOneGrenade();
    // The direction one pellet flies: at the target when it lies within the aim cone, else
    // straight out of the muzzle; then spread by the inaccuracy.
    glm::vec3 AimDirection(const glm::vec3& muzzleForward, const glm::vec3& toTarget) const;
    void FireOneShot();

    static void Describe(engine::FieldList<GunScript> fields);

private:
    engine::Routine BulletFiringCycle();
    engine::Routine Fire();
    engine::Routine GrenadeCooldown();
    // Nothing on the sight layers short of the target, and no friend in the way.
    bool LineToTargetClear() const;
    glm::vec3 MuzzlePosition() const;

    engine::Ref<WeaponEffects> weaponEffects_;
    int minBurstsPerVolley_ = 1;
    int maxBurstsPerVolley_ = 10;
};

} // namespace game
