#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Light;
class MeshRenderer;
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class PlayerWeapons;
class CameraControl;
class SmoothMouseLook;
class WeaponEffects;
enum class GameLanguage;

// One weapon the player can hold: its match statistics, trigger handling, the fire gate with its
// two rate clocks, the shot and what it hits, and the cycle around the shots (readying, sprint and
// lowered states, reloads, fire modes, pull and release, recoil).
class WeaponBehavior : public engine::Behaviour {
public:
    // Bonuses never make a weapon faster than this: below it a shot could go off every frame,
    // because the rate gate lets a shot pass at 0.8 of the rate.
    static constexpr float kMinimumFireRate = 0.05f;
    static constexpr int kEnemyLayer = 13;
    static constexpr int kBreakableLayer = 1;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kLiquidLayer = 18;

    // Identity
    int weaponNumber = 0;
    bool unarmed = false;
    bool NeedAssit = true;
    // Inventory
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool addsToTotalWeaps = true;
    bool droppable = true;
    // Taken from a pickup that stays in the scene: dropping it would make a second copy.
    bool dropWillDupe = false;
    engine::Ref<engine::GameObject> weaponDropObj;
    bool NeedBulletHole = true;
    bool isNeedBloodEffect = true;

    // Ammunition
    int ammo = 150;
    int bulletsLeft = 0;
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int maxAmmo = 999;
    bool doReload = true;
    bool nonReloadWeapon = false;

    // Damage and reach
    int damage = 10;
    float damageAmt = 0.0f;
    int force = 200;
    float range = 100.0f;
    float rangeAmt = 0.0f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100.0f;
    int bulletMask = -1;
    int liquidMask = -1;
    int hitCount = 0;

    // Rate and modes
    float fireRate = 0.097f;
    // Suppressed shots: zombies do not hear them.
    bool silentShots = false;
    bool semiAuto = false;
    bool semiState = false;
    bool burstFire = false;
    int burstShots = 3;
    bool burstAndAuto = false;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;
    bool fireModeSelectable = false;
    bool fireModeState = false;
    int projectileCount = 1;
    float shotSpread = 0.0f;
    float shotSpreadAmt = 0.0f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 2.0f;
    int bulletsJustFired = 0;

    // Timing
    float shootStartTime = -16.0f;
    double nextFireTime = 0.0;
    double lastFireTime = 0.0;
    double time = 0.0;
    double oldTime = 0.0;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    float oldTimeChecked = 0.0f;
    bool audioDisabled = false;

    // State
    bool canShoot = true;
    bool shooting = false;
    bool cantFireState = false;
    bool waterFireState = false;
    bool disableFiring = false;
    bool fireableUnderwater = false;
    bool lowerGunForSwim = false;
    float recoveryTime = 0.0f;
    float recoveryTimeAmt = 0.4f;
    float startTime = 0.0f;
    float readyTime = 0.6f;
    float readyTimeAmt = 0.0f;
    float offhandThrowReadyMod = 0.4f;
    bool isOffhandThrow = false;
    bool sprintState = false;
    bool sprintAnimState = false;
    bool hideAnimState = false;
    bool PistolSprintAnim = false;
    bool verticalWeapon = false;

    // Melee
    float meleeSwingDelay = 0.0f;
    float tpMeleeSwingDelay = 1.0f;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    bool meleeIfNoAmmo = false;
    bool allowDownwardMelee = true;
    float lastMeleeTime = 0.0f;
    bool meleeActive = false;
    bool meleeBlendState = false;
    bool swingSide = false;

    // Projectiles
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    float bulletOffset = 1.0f;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0.0f;
    float projRotUp = 0.0f;
    float projRotSide = 0.0f;
    float fuseTime = 2.0f;
    engine::Ref<engine::GameObject> projectile;
    engine::Ref<engine::Rigidbody> projBody;
    engine::Ref<engine::GameObject> bulletRpg2;

    // Reloading
    float reloadTime = 1.75f;
    float reloadLastTime = 1.2f;
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    float reloadStartTime = -16.0f;
    float reloadEndTime = -16.0f;
    float reloadLastStartTime = -16.0f;
    bool lastReload = false;
    bool sprintReloadState = false;

    // Pull and release
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;
    bool doReleaseFire = false;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    float pullTime = 0.5f;
    float pullTimer = 0.5f;
    float releaseTime = 0.5f;
    float releaseTimer = 0.5f;
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;
    int tpWeaponAnimType = 0;

    // Recoil
    bool useWeaponKick = true;
    float kickUp = 7.0f;
    float kickSide = 2.0f;
    float kickRoll = 15.0f;
    float kickUpAmt = 0.0f;
    float kickSideAmt = 0.0f;
    float kickRollAmt = 20.0f;
    engine::Quaternion kickRotation;
    float randZkick = 0.0f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    float viewClimbSide = 1.0f;
    float viewClimbRight = 0.75f;
    float viewKickIncrease = 1.75f;

    // Aim data, refreshed every frame
    engine::Ray weaponRay;
    engine::Vector3 weaponLookDirection{0.0f, 0.0f, 0.0f};
    engine::Vector3 lookDirection{0.0f, 0.0f, 0.0f};
    engine::Vector3 direction{0.0f, 0.0f, 0.0f};

    // Presentation
    engine::Vector3 gunAngles{0.0f, 0.0f, 0.0f};
    engine::Vector3 gunAnglesTarget{0.0f, 0.0f, 0.0f};
    engine::Vector3 gunAngleVel{0.0f, 0.0f, 0.0f};
    engine::Ref<engine::GameObject> weaponMesh;
    bool shadeWeapon = false;
    bool manualShadingMode = false;
    bool shaded = false;
    engine::Ref<engine::Transform> sunLightObj;
    engine::Ref<engine::MeshRenderer> ignoreMeshShading;
    float updateInterval = 0.25f;
    float lastUpdate = 0.0f;
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color smoothedColor{1.0f, 1.0f, 1.0f, 1.0f};
    float weapRollAmt = 1.0f;
    float weapRollAmtSmoothed = 0.0f;
    float rollAngleVel = 0.0f;
    float strafeSmoothed = 0.0f;
    float strafeRoll = 0.5f;
    float blockRoll = 30.0f;
    float backstabRoll = 30.0f;
    bool useLight = false;
    bool useZoomSwitch = false;
    bool lightOn = false;
    engine::Ref<engine::Light> spot;
    engine::Ref<engine::Light> point;
    engine::Ref<engine::MeshRenderer> lightConeMesh;

    // Zoom data read by the aiming components
    float zoomFOV = 55.0f;
    bool canZoom = true;
    bool zoomIsBlock = false;
    // Blocking, for weapons whose zoom is a block: the share of a blocked hit taken away, the
    // least facing (dot of the attacker's direction and the player's forward) that still blocks.
    float blockDefenseAmt = 0.5f;
    float blockCoverage = 0.45f;
    bool onlyBlockMelee = false;
    bool hitCancelsBlock = true;
    std::shared_ptr<const engine::AudioClip> blockSound;
    bool showZoomedCrosshair = false;
    bool cantMoveOnZoom = false;

    // Feedback. `muzzleFlash` is the first-person flash; its presence marks a weapon with a flash.
    engine::Ref<engine::MeshRenderer> muzzleFlash;
    engine::Ref<engine::MeshRenderer> TPmuzzleRenderer;
    // The flash renderer of the current view.
    engine::Ref<engine::MeshRenderer> muzzleRendererComponent;
    engine::Color muzzleFlashColor{glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)};
    float muzzleFlashReduction = 6.5f;
    engine::Ref<engine::Light> muzzleLightComponent;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.0f;
    bool muzzActive = true;
    bool useTracers = true;
    float tracerDist = 0.0f;
    float tracerSwimDist = 0.0f;
    float tracerDistTp = 0.0f;
    engine::Vector3 tracerOffset{0.0f, 0.0f, 0.0f};
    float smokeForward = 0.15f;
    // Smoke and flame: objects whose particle systems emit at each shot.
    bool useMuzzleSmoke = true;
    engine::Ref<engine::GameObject> muzzleSmokeParticles;
    engine::Vector3 muzzleSmokeOffset{0.0f, 0.0f, 0.0f};
    float muzzleSmokeAlpha = 0.25f;
    engine::Ref<engine::Transform> thirdPersonSmokePos;
    bool useBarrelSmoke = true;
    engine::Ref<engine::GameObject> barrelSmokeParticles;
    int barrelSmokeShots = 5;
    engine::Vector3 barrelSmokeOffset{0.0f, 0.0f, 0.0f};
    float barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    bool useFlameFire = false;
    engine::Ref<engine::GameObject> FlameFireSystemParticles;
    engine::Vector3 FlameFireOffset{0.0f, 0.0f, 0.0f};
    float FlameFireForward = 0.15f;
    // Shells
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    engine::Ref<engine::Transform> shellEjectPosition;
    engine::Ref<engine::Transform> shellEjectPositionZoom;
    engine::Ref<engine::Transform> shellEjectPositionTP;
    float shellEjectDelay = 0.0f;
    engine::Vector3 shellScale{1.0f, 1.0f, 1.0f};
    float shellForce = 0.2f;
    float shellUp = 0.75f;
    float shellSide = 1.0f;
    float shellForward = 0.1f;
    float shellRotateUp = 0.25f;
    float shellRotateSide = 0.25f;
    int shellDuration = 5;
    engine::Vector3 shellEjectDirection{0.0f, 0.0f, 0.0f};

    // Sound
    std::shared_ptr<const engine::AudioClip> fireSnd;
    std::shared_ptr<const engine::AudioClip> meleeSnd;
    std::shared_ptr<const engine::AudioClip> noammoSnd;
    std::shared_ptr<const engine::AudioClip> reloadSnd;
    std::shared_ptr<const engine::AudioClip> reloadLastSnd;
    std::shared_ptr<const engine::AudioClip> readySnd;
    std::shared_ptr<const engine::AudioClip> pullSnd;
    engine::Ref<engine::AudioSource> firefx;
    engine::Ref<engine::AudioSource> otherfx;
    engine::Ref<engine::AudioSource> autoFireAsource1;
    engine::Ref<engine::AudioSource> autoFireAsource2;
    float fireVol = 0.9f;
    float otherVol = 1.0f;
    float firePitch = 1.0f;
    bool curAutofireAsource = false;

    // Animators; each is optional and skipped when absent
    engine::Ref<engine::Animator> weaponMeshAnimator;
    engine::Ref<engine::Animator> cameraAnimator;
    engine::Ref<engine::Animator> bodyAnimator;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void InitializeWeapon();
    void Fire();
    engine::Routine FireOneShot();
    engine::Vector3 SprayDirection();
    void HitObject(const engine::RaycastHit& hit, const glm::vec3& directionArg, bool isSecondCast);
    engine::Routine Reload();
    bool CheckForReload();
    void WeaponKick();
    void CancelWeaponPull(bool neutralAnim);
    void AudioSourcesMusicChanged();
    void PlayerAltAutoFireSources(double playTime);

    // A damage number from pool 6 over the hit; it returns to the pool by itself.
    void ShowBloodText(float shownDamage, float oldDamage, const engine::RaycastHit& hit);
    engine::Routine ShowRpgBullet();
    engine::Routine MuzzFlash();
    engine::Routine BarrelSmoke();
    void EmitTracers(const glm::vec3& tracerDirection);
    engine::Routine SpawnShell();
    void ShowNoAmmoTips();
    void ShowTips(const std::string& str);
    // The empty-magazine message in the game's language.
    static const char* NoAmmoMessage(GameLanguage language);

    bool IsMeleeWeapon() const { return meleeSwingDelay != 0.0f; }
    bool IsShellWeapon() const { return bulletsToReload != bulletsPerClip; }
    bool IsReloading() const;

    static void Describe(engine::FieldList<WeaponBehavior> fields);

private:
    static bool MatchRunning();
    void TakeReferences();
    void ValidateConfiguration();
    void ApplyBonuses();
    void UpdateAimData();
    void UpdateReloadTriggers();
    void UpdateLoweredState();
    void SetReady();
    void UpdateEmptyClick();
    void UpdateFireModeSwitch();
    void UpdatePullAndRelease();
    void UpdateQuickMelee();
    void UpdateTrigger();
    void UpdateGunAngles();
    void UpdateFlashDecay();
    void UpdateWeaponLight();
    void UpdateShading();
    void SwitchLight();
    void MagazineTransfer();
    void PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float volume);
    void ClearOtherClip();
    void SetReloading(bool value);
    bool FireHeld() const;
    bool Zoomed() const;
    bool AnimationPlayedPast(float fraction) const;
    void Trigger(engine::Animator* animator, const char* name) const;
    engine::Transform& CameraTransform() const;
    bool ThirdPerson() const;
    // Where smoke, flame and tracers start for the current view.
    glm::vec3 MuzzlePoint(const glm::vec3& offset, float forward, bool zoomed) const;
    void EmitSmoke(engine::GameObject& smoke, const glm::vec3& position, float alpha);
    void ShootRay(const glm::vec3& origin, const glm::vec3& rayDirection, const glm::vec3& resolveDirection);
    void MeleeCast();
    void LaunchProjectile();

    engine::Ref<FPSPlayer> fpsPlayer_;
    engine::Ref<FPSRigidBodyWalker> walker_;
    engine::Ref<InputControl> input_;
    engine::Ref<Ironsights> ironsights_;
    engine::Ref<SmoothMouseLook> mouseLook_;
    engine::Ref<PlayerWeapons> playerWeapons_;
    engine::Ref<WeaponEffects> weaponEffects_;
    engine::Ref<engine::Animator> weaponObjectAnimator_;
    engine::Ref<engine::Transform> camera_;
    engine::Ref<CameraControl> view_;
    // The reload flag for scenes whose player has no aiming component to hold it.
    bool reloading_ = false;
    // The renderers whose materials follow the shading colour.
    std::vector<engine::Ref<engine::MeshRenderer>> shadedRenderers_;
    bool subscribed_ = false;
};

} // namespace game
