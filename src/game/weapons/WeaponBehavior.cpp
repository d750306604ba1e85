/*
 * Runs one held weapon, from taking its scene references and applying progression bonuses to
 * firing, reloading, quick melee, throwing and the visual effects of a shot. Update drives it in a
 * fixed order: reload and lowered-weapon state are settled first, then pulls and melee, and last
 * the trigger, which calls Fire. Fire holds the gates and the shot schedule, and starts named
 * routines that spend the round, cast rays or launch pooled projectiles, and show flash, smoke and
 * shells. The steps talk through shared fields such as canShoot, doReleaseFire, meleeActive,
 * shootStartTime and the reload flag, so moving a step changes what the later ones see in that
 * frame. Start has to run before the first Update, because the bonuses, clamps and volumes are set
 * there.
 */
#include "game/weapons/WeaponBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/BreakableObject.h"
#include "game/effects/ExplosionBlast.h"
#include "game/effects/ShellEjection.h"
#include "game/effects/TransformUpdates.h"
#include "game/enemies/CharacterDamage.h"
#include "game/enemies/HealthScript.h"
#include "game/enemies/HitBox.h"
#include "game/enemies/KillType.h"
#include "game/enemies/LocationDamage.h"
#include "game/frontend/GameLanguage.h"
#include "game/frontend/LoadingOnces.h"
#include "game/hud/SimpleHUD.h"
#include "game/player/CameraControl.h"
#include "game/weapons/DamageNumber.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/effects/GameUtility.h"
#include "game/effects/GrenadeObject.h"
#include "game/effects/PelObjectPool.h"
#include "game/effects/WeaponEffects.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventManager.h"
#include "game/events/EventStringEnum.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/Ironsights.h"
#include "game/player/SmoothMouseLook.h"
#include "game/progression/CharacterManager.h"
#include "game/progression/EquipUIData.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/WeaponManager.h"
#include "game/progression/equip.h"
#include "game/hud/ChangeControlMotion.h"
#include "game/weapons/PlayerWeapons.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Talent numbers handed to TalentLoader by ApplyBonuses. Ammo and damage are raised through
// ApplyIncrease, while zoom and fire rate are multiplied by ReductionFactor, since for those two a
// smaller value is the better one.
constexpr int kAmmoTalent = 5;
constexpr int kZoomTalent = 6;
constexpr int kFireRateTalent = 7;
constexpr int kDamageTalent = 10;
// Reloads and readying wait this long after a level loads, so a restart never starts reloading.
constexpr float kLevelSettleTime = 2.0f;
// Barrel smoke shows this long after the burst that raised it, and holds off while firing goes on.
constexpr float kBarrelSmokeDelay = 0.45f;
// BarrelSmoke treats a shot no older than this as firing still going on, provided the trigger is
// held and no reload is running.
constexpr float kBarrelSmokeFireGap = 0.1f;

// Growth of spread and view climb under sustained fire: one past the allowance grows as
// (shots over the allowance + 1) to the power 1.2 / k, so it keeps rising from the flat 1.2.
float SustainedFireGrowth(int shotsFired, int allowance, float k)
{
    // Both callers come here only with shotsFired above the allowance, so the base is at least 2.
    // With k = 1.2 the exponent is 1, and the sixth shot on an allowance of four gives 6 - 4 + 1 =
    // 3. A larger k flattens the curve, and k must not be zero.
    return std::pow(static_cast<float>(shotsFired - allowance + 1), 1.2f / k);
}

} // namespace

// Brings the authored values into range before anything uses them, then registers for volume
// changes and applies the bonuses last. The clamps therefore work on the authored limits. Clamping
// after the bonuses would cut off the ammo talent, which raises ammo without raising maxAmmo.
void WeaponBehavior::Start()
{
    TakeReferences();
    ValidateConfiguration();
    if (!unarmed) {
        // A melee swing leaves FireOneShot before the round is deducted, so bulletsLeft stays as
        // set here. Filling it keeps the empty-magazine test at the top of Fire from refusing
        // every swing of a weapon that has doReload set.
        if (IsMeleeWeapon())
            bulletsLeft = bulletsPerClip;
        else
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
    }
    if (!unarmed && !IsMeleeWeapon()) {
        // The flash and its light start dark; the flash colour comes from its material.
        if (engine::MeshRenderer* flash = muzzleFlash.get()) {
            if (const engine::Material* material = flash->sharedMaterial())
                muzzleFlashColor = material->GetColor("_TintColor");
            flash->SetEnabled(false);
        }
        if (engine::MeshRenderer* flash = TPmuzzleRenderer.get()) flash->SetEnabled(false);
        // The flash currently in use. MuzzFlash and UpdateFlashDecay point this at the
        // third-person renderer when that view is active, and the fading works on whichever one it
        // names.
        muzzleRendererComponent = muzzleFlash;
        if (engine::Light* light = muzzleLightComponent.get()) light->SetEnabled(false);
    }
    // The shade colour and sun are shared by the weapons under one root. If the sun is left null,
    // UpdateShading treats the weapon as lit.
    if (PlayerWeapons* root = playerWeapons_.get()) {
        shadeColor = root->shadeColor;
        sunLightObj = root->sunLightObj;
    }
    // The renderers are collected once, so a mesh added under weaponMesh later will not take the
    // shade tint. The one named by ignoreMeshShading is left out and keeps its own colour.
    if (engine::GameObject* mesh = weaponMesh.get())
        for (engine::MeshRenderer* renderer : mesh->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer != ignoreMeshShading.get()) shadedRenderers_.emplace_back(renderer);
    // Flash alpha lost per second. MuzzFlash starts the alpha between 0.4 and 0.5, so at 6.5 the
    // flash is gone in roughly 0.06 to 0.08 seconds, at 3.5 in about 0.11 to 0.14, and at 2.0 in
    // 0.2 to 0.25. UpdateFireModeSwitch sets it again when the mode changes.
    muzzleFlashReduction = projectileCount >= 2 ? 2.0f : (semiAuto ? 3.5f : 6.5f);
    // The bullet mask with the liquid layer's bit cleared. ShootRay uses it for the second cast,
    // which starts on the water surface and has to pass through it.
    liquidMask = bulletMask & ~(1 << kLiquidLayer);
    // Dated before the clock starts, so a weapon whose interval is under one second counts its
    // last shot as long over even at time zero.
    shootStartTime = -1.0f;
    shotSpreadAmt = shotSpread;
    gunAngles = gunAnglesTarget;
    transform().SetLocalEulerAngles(gunAngles);
    // std::clamp is undefined when the upper bound lies below the lower one, and
    // ValidateConfiguration reports on maxAmmo without raising a negative one. The inner max keeps
    // the bound at zero or above.
    ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
    // How long Fire waits after the weapon comes back up from a sprint or climb, counted from the
    // recoveryTime that SetReady stamps.
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;

    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnVolumeChanged, this, &WeaponBehavior::AudioSourcesMusicChanged);
    // Tells OnDestroy that there is a listener to remove.
    subscribed_ = true;
    // Calling the handler directly sets the starting volumes from the saved sound setting, without
    // waiting for the first change event. It needs the audio sources that TakeReferences found.
    AudioSourcesMusicChanged();
    ApplyBonuses();
}

// Raises fields that are too low to a usable minimum and logs each correction. The two ammo checks
// at the end only log; the actual cut is made by the clamps in Start, which run right after this.
void WeaponBehavior::ValidateConfiguration()
{
    // Authored values that would stall or break the cycle are reported and held to a usable range.
    const auto atLeast = [this](const char* field, auto& value, auto minimum) {
        // Asking for value >= minimum, rather than rejecting value < minimum, means a NaN fails
        // the test as well and is replaced.
        if (value >= minimum) return;
        engine::Log::Error("WeaponBehavior on '{}': field '{}' is {}, below {}; using {}", gameObject().name(), field,
                           value, minimum, minimum);
        value = minimum;
    };
    atLeast("fireRate", fireRate, kMinimumFireRate);
    atLeast("reloadTime", reloadTime, 0.0f);
    atLeast("reloadLastTime", reloadLastTime, 0.0f);
    atLeast("readyTime", readyTime, 0.0f);
    atLeast("range", range, 0.0f);
    atLeast("projectileCount", projectileCount, 0);
    atLeast("bulletsPerClip", bulletsPerClip, 0);
    // A burst of zero shots would satisfy the end test in UpdateTrigger before the first Fire
    // call, so a burst weapon would never shoot.
    atLeast("burstShots", burstShots, 1);
    // UpdatePullAndRelease charges the pull only while the timer is below this limit. At zero the
    // timer would never run and fireHoldMult would stay at 0, however long the trigger was held.
    atLeast("maxHoldTime", maxHoldTime, 0.01f);
    // Melee weapons are left out because Start fills their magazine whatever was authored.
    if (!unarmed && !IsMeleeWeapon() && bulletsLeft > bulletsPerClip)
        engine::Log::Error("WeaponBehavior on '{}': field 'bulletsLeft' is {}, more than bulletsPerClip {}; the magazine "
                           "is filled to {}",
                           gameObject().name(), bulletsLeft, bulletsPerClip, bulletsPerClip);
    if (ammo > maxAmmo)
        engine::Log::Error("WeaponBehavior on '{}': field 'ammo' is {}, more than maxAmmo {}; the reserve holds {}",
                           gameObject().name(), ammo, maxAmmo, maxAmmo);
}

// The listener was registered with this object's address, so it has to go before the object does.
// Clearing the flag makes a second call do nothing, and a weapon destroyed before Start has
// nothing to remove.
void WeaponBehavior::OnDestroy()
{
    if (!subscribed_) return;
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnVolumeChanged, this, &WeaponBehavior::AudioSourcesMusicChanged);
    subscribed_ = false;
}

// Looks up the player's components, the camera and the audio sources. It runs again in
// InitializeWeapon, so objects that appeared after Start are picked up. A missing component is
// left null, and the methods below test for that and fall back to neutral behaviour, such as a
// player who stands still.
void WeaponBehavior::TakeReferences()
{
    playerWeapons_ = GetComponentInParent<PlayerWeapons>();
    fpsPlayer_ = engine::GameObject::FindObjectOfType<FPSPlayer>();
    if (FPSPlayer* player = fpsPlayer_.get()) {
        engine::GameObject& body = player->gameObject();
        walker_ = body.GetComponent<FPSRigidBodyWalker>();
        input_ = body.GetComponent<InputControl>();
        ironsights_ = body.GetComponent<Ironsights>();
        mouseLook_ = body.GetComponent<SmoothMouseLook>();
        weaponEffects_ = body.GetComponent<WeaponEffects>();
    }
    weaponObjectAnimator_ = GetComponent<engine::Animator>();
    if (engine::Camera* main = engine::Camera::main()) view_ = main->GetComponent<CameraControl>();
    if (!view_) view_ = engine::GameObject::FindObjectOfType<CameraControl>();
    // Picks the first that exists of the main camera, the parent of the weapon root, this object's
    // parent and this object itself, so camera_ is set in every case.
    if (engine::Camera* main = engine::Camera::main())
        camera_ = &main->transform();
    else if (playerWeapons_ && playerWeapons_->transform().parent())
        camera_ = playerWeapons_->transform().parent();
    else
        camera_ = transform().parent() ? transform().parent() : &transform();

    if (PlayerWeapons* root = playerWeapons_.get()) {
        // The order of the audio components on the weapon root decides their roles: the first
        // plays shots, the second everything else, and the third alternates with the first for
        // scheduled automatic fire. firefx and autoFireAsource1 are the same source, so a change
        // to one shows in the other.
        std::vector<engine::AudioSource*> sources = root->gameObject().GetComponents<engine::AudioSource>();
        if (sources.size() > 0) firefx = autoFireAsource1 = sources[0];
        if (sources.size() > 1) otherfx = sources[1];
        if (sources.size() > 2) autoFireAsource2 = sources[2];
    }
}

// Adds the weapon upgrade, the character and the equipment as flat amounts, and then scales the
// sums by the talents. The fields are changed in place, so a second call would stack the bonuses
// on top of the first. fireRate is the time between shots, which is why a faster weapon comes from
// subtracting.
void WeaponBehavior::ApplyBonuses()
{
    // With a weapon root present, the number comes from the weapon it currently has selected, not
    // from this object's own field. Number 0 takes no bonus of any kind.
    const int n = playerWeapons_ ? playerWeapons_->currentWeapon : weaponNumber;
    if (n == 0) return;

    if (const WeaponManager* catalogue = WeaponManager::Instance()) {
        if (const WeaponItem* item = catalogue->GetWeaponByNumber(n)) {
            const auto whole = [item](int index) { return item->UpgradeBonusWhole(index); };
            // Two stars shorten the interval, three also add bonus 1 and four also add bonus 2.
            // For a gun, bonus 1 goes to the reserve and its limit together; for a knife it goes
            // into damage instead. Any other star count adds nothing.
            switch (item->stars) {
            case 4:
                fireRate -= item->UpgradeBonus(0);
                if (item->isGun) {
                    maxAmmo += whole(1);
                    ammo += whole(1);
                    damage += whole(2);
                } else if (item->isKnife) {
                    damage += whole(2) + whole(1);
                }
                break;
            case 3:
                fireRate -= item->UpgradeBonus(0);
                if (item->isGun) {
                    maxAmmo += whole(1);
                    ammo += whole(1);
                } else if (item->isKnife) {
                    damage += whole(1);
                }
                break;
            case 2:
                fireRate -= item->UpgradeBonus(0);
                break;
            default:
                break;
            }
        }
    }

    if (const CharacterManager* characters = CharacterManager::Instance()) {
        // The character's bullet bonus raises the reserve and its limit by the same amount, so the
        // room left in the reserve does not change.
        if (const CharacterItem* character = characters->SelectedCharacter()) {
            fireRate -= character->fireRate;
            ammo += character->bullet;
            maxAmmo += character->bullet;
            damage += character->power;
        }
    }

    // The position in the list selects which piece the bonus lookups use, so the order of the list
    // matters. Fractions are dropped piece by piece: two pieces worth 2.6 damage add 2 + 2 = 4,
    // not 5.
    const std::vector<EquipmentsDatas>& pieces = equip::Equips();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int level = pieces[i].Level;
        const int bullets = static_cast<int>(EquipUIData::GetBulletAdd(i, level));
        ammo += bullets;
        maxAmmo += bullets;
        damage += static_cast<int>(EquipUIData::GetDamageAdd(i, level));
        fireRate -= EquipUIData::GetSpeedAdd(i, level);
    }

    // Whole-number talents go through the loader's exact product: in single precision 100 x 1.15
    // truncates to 114.
    ammo = TalentLoader::ApplyIncrease(kAmmoTalent, ammo);
    damage = TalentLoader::ApplyIncrease(kDamageTalent, damage);
    zoomFOV *= TalentLoader::ReductionFactor(kZoomTalent);
    fireRate *= TalentLoader::ReductionFactor(kFireRateTalent);

    // The subtractions above can take the interval to zero or below, which the earlier check in
    // ValidateConfiguration could not foresee. Fire adds fireRate to nextFireTime after every
    // shot, so without a positive value the schedule would stop moving forward.
    fireRate = std::max(fireRate, kMinimumFireRate);
}

// Prepares the weapon for use when it is brought up. The first part refreshes references, sound
// clips and the pull state every time. The ready phase after it runs only for an armed, usable
// weapon during a switch and once the level has settled; it sets startTime and readyTimeAmt, which
// hold back shots, automatic reloads and quick melee.
void WeaponBehavior::InitializeWeapon()
{
    TakeReferences();
    if (firefx) {
        firefx->spatialBlend = 0.0f;
        firefx->clip = fireSnd;
    }
    if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
    // Fire treats a gap longer than this since the last shot as a pause and restarts its schedule
    // from the present moment.
    firingPauseMinimumTime = fireRate;
    // This stops whatever otherfx is playing, so it has to come before the ready sound further
    // down.
    CancelWeaponPull(false);
    muzzActive = true;
    if (useLight) SwitchLight();

    // A weapon with an empty reserve is still readied if it reloads, because rounds may remain in
    // its magazine, or if it has a swing delay.
    const bool canReady = ammo > 0 || doReload || meleeSwingDelay > 0.0f;
    if (unarmed || !canReady || engine::Time::timeSinceLevelLoad() <= kLevelSettleTime) return;
    if (!playerWeapons_ || !playerWeapons_->switching) return;
    // A reload left over from the last time the weapon was out must not complete during the ready
    // phase.
    StopRoutine("Reload");
    SetReloading(false);
    startTime = engine::Time::time();
    // Snapping to the target and clearing the speed keeps leftover smoothing from swinging the
    // weapon as it appears.
    gunAngles = gunAnglesTarget;
    gunAngleVel = engine::Vector3(0.0f, 0.0f, 0.0f);
    transform().SetLocalEulerAngles(gunAngles);
    // The flag is used up here. A throw from the off hand gets its own scaled ready time and skips
    // both the ready sound and the animation.
    if (isOffhandThrow) {
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    PlayOther(readySnd, otherVol);
    if (!playerWeapons_->offhandThrowActive) Trigger(weaponMeshAnimator.get(), "Ready");
}

// Turns the saved sound switch into the two volumes used across the class: 1.0 for general sounds
// and 0.9 for shots, or 0 for both when sound is off. It is called once from Start and again on
// each volume event.
void WeaponBehavior::AudioSourcesMusicChanged()
{
    const bool on = ArchiveData::GetInstance().GetSoundIsOn();
    otherVol = on ? 1.0f : 0.0f;
    fireVol = on ? 0.9f : 0.0f;
    // This loop also sets the shot source to the general volume, so the firefx line after it has
    // to come later to put the shot volume back.
    if (PlayerWeapons* root = playerWeapons_.get())
        for (engine::AudioSource* source : root->gameObject().GetComponents<engine::AudioSource>()) source->volume = otherVol;
    if (otherfx) otherfx->volume = otherVol;
    if (firefx) firefx->volume = fireVol;
}

// The flag on the player's Ironsights wins when there is one, so weapons used by the same player
// share a single reload state. SetReloading writes both copies, which keeps the local one valid
// for a scene without that component.
bool WeaponBehavior::IsReloading() const { return ironsights_ ? ironsights_->reloading : reloading_; }

void WeaponBehavior::SetReloading(bool value)
{
    reloading_ = value;
    if (ironsights_) ironsights_->reloading = value;
}

bool WeaponBehavior::FireHeld() const { return input_ && input_->fireHold; }

bool WeaponBehavior::Zoomed() const { return fpsPlayer_ && fpsPlayer_->zoomed; }

// The empty click and the fire mode switch ask for 0.65, so they wait until about two thirds of
// the current state on layer 0 has played.
bool WeaponBehavior::AnimationPlayedPast(float fraction) const
{
    // Without an animator (or its controller) there is no animation to wait for.
    const engine::Animator* animator = weaponObjectAnimator_.get();
    if (!animator || !animator->controller() || animator->layerCount() == 0) return true;
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime > fraction;
}

// Ignores a null animator or one without a controller, so callers can pass optional references
// unchecked.
void WeaponBehavior::Trigger(engine::Animator* animator, const char* name) const
{
    if (animator && animator->controller()) animator->SetTrigger(name);
}

// Falls back to the weapon's own transform while camera_ is unset, so callers may use the
// reference at any time.
engine::Transform& WeaponBehavior::CameraTransform() const { return camera_ ? *camera_ : transform(); }

// Ready, reload, pull, click and light sounds share this one source, so a new one takes the place
// of the last. With no clip assigned, the call returns before it touches whatever is playing.
void WeaponBehavior::PlayOther(const std::shared_ptr<const engine::AudioClip>& clip, float volume)
{
    if (!otherfx || !clip) return;
    otherfx->clip = clip;
    otherfx->volume = volume;
    otherfx->Play();
}

void WeaponBehavior::ClearOtherClip()
{
    if (otherfx) otherfx->clip = nullptr;
}

bool WeaponBehavior::MatchRunning()
{
    // A weapon acts only while the match is on; a scene without a controller runs it normally.
    const GameController* battle = GameController::instance;
    const GameControllerNormalMode* solo = GameControllerNormalMode::instance;
    // Either controller can hold the weapon back, and one that is absent has no say.
    return !(battle && battle->CurState() != GameStatu::INGAME) && !(solo && solo->CurState() != GameStatu::INGAME);
}

// The order of the steps carries meaning. UpdateReloadTriggers still sees canShoot from the frame
// before, and UpdateLoweredState then renews it for the trigger. UpdatePullAndRelease has to run
// before UpdateTrigger, so that a finished release is fired in the same frame. The old flash is
// faded before a new shot can raise another.
void WeaponBehavior::Update()
{
    if (!MatchRunning()) return;
    // While time stands still the aim is left as it was; shading and the steps below have no such
    // test here.
    if (engine::Time::timeScale() > 0.0f && engine::Time::deltaTime() > 0.0f) UpdateAimData();
    UpdateShading();
    if (unarmed) return;
    // A scene without a player object counts as dead, so an armed weapon goes no further than its
    // shading.
    const bool alive = fpsPlayer_ && fpsPlayer_->hitPoints >= 1.0f;
    if (!alive) {
        // A throw that was due when the player died will not be fired, so the shared flag is
        // released here. Otherwise it would go on blocking quick melee and trigger pulls.
        if (doReleaseFire && playerWeapons_) playerWeapons_->offhandThrowActive = false;
        return;
    }
    UpdateReloadTriggers();
    UpdateLoweredState();
    UpdateEmptyClick();
    UpdateFireModeSwitch();
    UpdateFlashDecay();
    if (input_ && input_->reloadPress) CheckForReload();
    UpdatePullAndRelease();
    UpdateQuickMelee();
    UpdateTrigger();
    UpdateGunAngles();
    UpdateWeaponLight();
    // True while the closing animation of a shell reload runs. The value -16 that other methods
    // store as the start time lies far enough back to read as finished.
    lastReload = engine::Time::time() < reloadLastStartTime + reloadLastTime;
}

// Eases the weapon's local rotation toward gunAnglesTarget, axis by axis. The speed for each axis
// is kept in gunAngleVel between frames.
void WeaponBehavior::UpdateGunAngles()
{
    const float dt = engine::Time::smoothDeltaTime();
    if (dt <= 0.0f) return;
    // Smoothed the short way round, so an angle never winds up past a full turn.
    for (int axis = 0; axis < 3; ++axis)
        gunAngles[axis] = engine::Mathf::SmoothDampAngle(gunAngles[axis], gunAnglesTarget[axis], gunAngleVel[axis], 0.14f, dt);
    SetLocalRotationIfChanged(transform(), engine::Quaternion::Euler(gunAngles));
}

// Finds out now and then whether something stands between the player and the sun, and blends the
// weapon's material colour toward the shade colour or white. The check runs once per
// updateInterval, while the blend runs every frame until it arrives.
void WeaponBehavior::UpdateShading()
{
    const float now = engine::Time::time();
    if (shadeWeapon && sunLightObj) {
        // In manual mode the cast is skipped and shaded keeps whatever value it was given; the
        // blending below still follows it.
        if (!manualShadingMode && now - lastUpdate > updateInterval) {
            lastUpdate = now;
            const engine::Transform& cam = CameraTransform();
            // The line starts a quarter of a unit below the camera, and whatever bulletMask covers
            // counts as blocking the sun.
            shaded = engine::Physics::Linecast(cam.position() - cam.up() * 0.25f, sunLightObj->position(), bulletMask);
        }
    } else {
        shaded = false;
    }
    const engine::Color target = shaded ? shadeColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Only the red channel decides that the darkening has gone far enough, so the shade colour
    // should be darker than white in red.
    if (shaded && smoothedColor.r <= shadeColor.r) return;
    if (smoothedColor == target) return;
    // The share of the remaining gap closed this frame. At 0.02 seconds it is 10 percent; on a
    // frame of 0.3 seconds it would be 1.5, which would overshoot the target, so it is held at 1.
    const float step = std::min(1.0f, 5.0f * engine::Time::smoothDeltaTime());
    smoothedColor = engine::Color(glm::mix(glm::vec4(smoothedColor), glm::vec4(target), step));
    // Close enough is the colour itself, so the materials stop being written once it is reached.
    if (glm::all(glm::lessThan(glm::abs(glm::vec4(smoothedColor) - glm::vec4(target)), glm::vec4(0.002f))))
        smoothedColor = target;
    // A renderer destroyed since Start reads as null here and is skipped.
    for (const auto& renderer : shadedRenderers_)
        if (renderer)
            for (engine::Material* material : renderer->materials()) material->SetColor("_Color", smoothedColor);
}

// Applies lightOn to the lamps and the cone without changing it. UpdateWeaponLight does the
// toggling, and InitializeWeapon calls this to restore the remembered state when the weapon comes
// up.
void WeaponBehavior::SwitchLight()
{
    if (engine::Light* light = spot.get()) light->SetEnabled(lightOn);
    if (engine::Light* light = point.get()) light->SetEnabled(lightOn);
    if (engine::MeshRenderer* cone = lightConeMesh.get()) cone->SetEnabled(lightOn);
}

void WeaponBehavior::UpdateWeaponLight()
{
    if (!useLight || !input_) return;
    // With useZoomSwitch set, the zoom button works the light as well. The empty-magazine click
    // doubles as the sound of the switch.
    if (!(input_->flashlightPress || (input_->zoomPress && useZoomSwitch))) return;
    PlayOther(noammoSnd, otherVol);
    lightOn = !lightOn;
    SwitchLight();
}

// Smooths the roll and strafe values after Update has handled the frame's shots. A backstab pose
// takes precedence over blocking, and both drop to zero until one full shot interval has passed.
void WeaponBehavior::LateUpdate()
{
    const float dt = engine::Time::smoothDeltaTime();
    if (!MatchRunning() || engine::Time::timeScale() <= 0.0f || engine::Time::deltaTime() <= 0.0f || dt <= 0.0f) return;
    // The weapon rolls only once the shot's own motion has settled.
    const bool settled = engine::Time::time() - shootStartTime > fireRate;
    const bool backstab = fpsPlayer_ && fpsPlayer_->canBackstab;
    if (!settled)
        weapRollAmt = 0.0f;
    else if (backstab)
        weapRollAmt = backstabRoll;
    else if (Zoomed() && zoomIsBlock)
        weapRollAmt = blockRoll;
    else
        weapRollAmt = 0.0f;
    weapRollAmtSmoothed = engine::Mathf::SmoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, 0.1f, dt);
    const float strafe = walker_ ? walker_->inputX : 0.0f;
    // Closes 7 times dt of the gap each frame, or 14 percent at 0.02 seconds. The cap at 1 stops a
    // long frame from shooting past the input value.
    strafeSmoothed += (strafe - strafeSmoothed) * std::min(1.0f, 7.0f * dt);
}

// Takes the direction from the weapon's parent but the starting point from the camera. A forward
// vector too short to normalise gives a zero look direction instead of dividing by almost nothing.
void WeaponBehavior::UpdateAimData()
{
    engine::Transform& pivot = transform().parent() ? *transform().parent() : transform();
    const glm::vec3 forward = pivot.forward();
    weaponRay = engine::Ray(CameraTransform().position(), forward);
    weaponLookDirection = glm::length(forward) > 0.00001f ? engine::Vector3(glm::normalize(forward))
                                                          : engine::Vector3(0.0f, 0.0f, 0.0f);
}

// Does two separate jobs: it starts a reload when the magazine runs empty, and it breaks off or
// completes a running one when the player sprints, hides the weapon or wants to shoot. Quick melee
// suspends both.
void WeaponBehavior::UpdateReloadTriggers()
{
    if (!doReload || meleeActive) return;
    const float now = engine::Time::time();
    // Without a walker in the scene the player stands still with the weapon up.
    const FPSRigidBodyWalker* walkerState = walker_.get();
    const bool sprintingMoving = walkerState && walkerState->sprintActive && walkerState->moving;
    const bool sprintReload = walkerState && walkerState->sprintReload;
    const bool hidden = walkerState && walkerState->hideWeapon;
    const bool fireHeld = FireHeld();
    // Sprinting while moving blocks a reload, unless the walker allows reloading at a sprint, fire
    // is held or the sprint is being cancelled.
    const bool freeToReload =
        !(sprintingMoving && !(sprintReload || fireHeld || (walkerState && walkerState->cancelSprint)));
    const bool readyOver = now > startTime + readyTimeAmt;
    const bool switching = playerWeapons_ && playerWeapons_->switching;

    // The empty magazine is refilled only after the last shot's interval and the ready time are
    // over, so neither of those animations is cut short.
    if (freeToReload && !hidden && bulletsLeft < 1 && now - shootStartTime > fireRate &&
        (canShoot || sprintReload) && ammo > 0 && !IsReloading() && !switching && readyOver)
        StartRoutine("Reload", Reload());

    // Lets a player who holds fire break into a shell reload once two steps have been loaded. With
    // bulletsToReload at 1, that means two shells, the latest of them more than reloadTime ago.
    const bool shellsEnough = IsShellWeapon() && fireHeld && bulletsReloaded >= 2 * bulletsToReload &&
                              now - reloadEndTime > reloadTime;
    if ((freeToReload && !hidden && !shellsEnough) || !IsReloading()) return;

    // Everything below abandons or completes a reload in progress, never an idle weapon.
    SetReloading(false);
    StopRoutine("Reload");
    if (IsShellWeapon()) {
        bulletsReloaded = 0;
        // These starting times lie so far back that waits measured from them count as over.
        // bulletsReloaded at 0 also lets the next reload load its first shell without a wait.
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16.0f;
    }
    if (engine::Animator* cameraAnim = cameraAnimator.get()) {
        cameraAnim->speed = 1.0f;
        Trigger(cameraAnim, "CamIdle");
    }
    // A magazine reload broken off past its halfway point counts as done. With a reloadTime of 2,
    // stopping at 1.2 seconds fills the magazine, while stopping at 0.8 leaves it as it was.
    // sprintReloadState allows this once, until UpdateLoweredState clears it.
    if (!IsShellWeapon() && now - reloadStartTime > reloadTime * 0.5f && !sprintReloadState) {
        MagazineTransfer();
        sprintReloadState = true;
    } else {
        ClearOtherClip();
        if (!IsShellWeapon()) {
            Trigger(weaponMeshAnimator.get(), "Reload");
            StartRoutine("ShowRpgBullet", ShowRpgBullet());
        }
    }
}

// sprintState is true while the weapon is up and false while it is lowered. The time is stamped
// only on the change, so calling this every frame does not keep restarting the recovery wait in
// Fire.
void WeaponBehavior::SetReady()
{
    if (!sprintState) {
        recoveryTime = engine::Time::time();
        sprintState = true;
    }
    canShoot = true;
}

// Decides from the player's movement whether the weapon is up and may shoot, and then plays the
// matching sprint animation. It leaves its answer in canShoot for the steps that follow in Update.
void WeaponBehavior::UpdateLoweredState()
{
    if (!walker_) {
        SetReady();
        return;
    }
    const FPSRigidBodyWalker& walker = *walker_;
    // Hiding the weapon drops any pull or off-hand throw. Climbing also forbids shooting, while a
    // weapon hidden for another reason stays ready.
    if (walker.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState = true;
        if (playerWeapons_) {
            playerWeapons_->pullGrenadeState = false;
            playerWeapons_->grenadeThrownState = false;
            playerWeapons_->offhandThrowActive = false;
        }
        if (walker.lowerGunForClimb) {
            if (ironsights_) ironsights_->climbMove = IsMeleeWeapon() ? -1.4f : -0.4f;
            canShoot = false;
            sprintState = false;
        } else {
            SetReady();
        }
    } else {
        hideAnimState = false;
        if (ironsights_) ironsights_->climbMove = 0.0f;
        const bool crawling = walker.prone;
        // Situations that keep the weapon up in spite of a sprint or crawl: a reload that
        // sprinting may not continue, crouching, aiming a gun, a cancelled sprint, a jump, a fall
        // of more than 0.75, or holding fire while not prone.
        const bool exception = !(walker.sprintActive || crawling) || (IsReloading() && !walker.sprintReload) ||
                               walker.crouched || (Zoomed() && !IsMeleeWeapon()) || walker.cancelSprint ||
                               (!walker.grounded && walker.jumping) || walker.fallingDistance > 0.75f ||
                               (FireHeld() && !crawling);
        const bool forwardInput = walker.inputY > 0.0f;
        // Pressed keys alone do not count as moving. When sprinting works only forward, strafing
        // without forward input is treated as standing, so the weapon stays up. A prone player who
        // presses sideways is taken to be moving.
        const bool notMoving = ((!forwardInput && (walker.forwardSprintOnly || !walker.moving)) ||
                                (forwardInput && !walker.forwardSprintOnly && !walker.moving)) &&
                               (walker.inputX == 0.0f || !crawling);
        // Clearing sprintReloadState here re-arms the rule that completes a half-finished reload,
        // ready for the next sprint.
        if (exception) {
            SetReady();
            sprintReloadState = false;
        } else if (notMoving) {
            SetReady();
        } else {
            // Marks the weapon as lowered, so the next SetReady stamps a fresh recovery time.
            sprintState = false;
            canShoot = false;
        }
    }

    engine::Animator* objectAnim = weaponObjectAnimator_.get();
    // The animation has its own test, because the weapon should come up for a crouch or a reload
    // whatever canShoot says. sprintAnimState makes each trigger fire once per change rather than
    // once per frame.
    const bool reverse = canShoot || walker.hideWeapon || walker.crouched || IsReloading() || walker.cancelSprint ||
                         !walker.moving;
    if (reverse) {
        if (sprintAnimState) {
            if (playerWeapons_) playerWeapons_->sprintSwitchTime = engine::Time::time();
            Trigger(objectAnim, "SprintingReverse");
            sprintAnimState = false;
        }
    } else if (!sprintAnimState) {
        if (playerWeapons_) playerWeapons_->sprintSwitchTime = engine::Time::time();
        Trigger(objectAnim, "Sprinting");
        sprintAnimState = true;
    }
}

// Plays one click per press. Clearing cantFireState blocks repeats until UpdateTrigger sees the
// trigger released. A weapon with meleeIfNoAmmo stays silent, because UpdateQuickMelee uses that
// press for a blow.
void WeaponBehavior::UpdateEmptyClick()
{
    if (!FireHeld() || !canShoot || !cantFireState || !doReload || bulletsLeft >= 1 || ammo >= 1 || meleeIfNoAmmo ||
        !AnimationPlayedPast(0.65f))
        return;
    PlayOther(noammoSnd, otherVol);
    ShowNoAmmoTips();
    shooting = false;
    cantFireState = false;
}

// Changes the mode once per press, with fireModeState as the latch. With burstAndAuto set, the
// cycle runs semi, burst, full automatic and back to semi. Without it, semiAuto is simply switched
// on and off and burstFire stays as authored.
void WeaponBehavior::UpdateFireModeSwitch()
{
    const bool pressed = input_ && (input_->fireModePress || input_->xboxDpadUpPress);
    if (!pressed) {
        fireModeState = true;
        return;
    }
    if (!fireModeState || !canShoot || IsReloading() || !AnimationPlayedPast(0.65f)) return;
    // Burst and release state from the old mode is dropped, so it cannot set off a shot in the new
    // one.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    const bool multiPellet = projectileCount >= 2;
    if (semiAuto) {
        semiAuto = false;
        muzzleFlashReduction = multiPellet ? 2.0f : 6.5f;
        if (burstAndAuto && !burstFire) burstFire = true;
    } else {
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = multiPellet ? 2.0f : 3.5f;
    }
    fireModeState = false;
    PlayOther(noammoSnd, otherVol);
}

// Handles the reload key. Returning true means the Reload routine was started, but that routine
// makes its own checks and may still end without loading anything.
bool WeaponBehavior::CheckForReload()
{
    const float now = engine::Time::time();
    if (IsReloading() || ammo <= 0 || bulletsLeft >= bulletsPerClip || now - shootStartTime <= fireRate || FireHeld() ||
        !doReload)
        return false;
    sprintReloadState = true;
    StartRoutine("Reload", Reload());
    return true;
}

// Runs weapons that fire when the trigger is let go, such as thrown ones. Holding charges the
// pull; letting go waits out pullTime, plays the release and waits out releaseTime; then
// doReleaseFire tells UpdateTrigger to shoot. With a pullTime of 0.5 and a releaseTime of 0.3, a
// quick tap at second 10 lets go at about 10.5 and fires at about 10.8.
void WeaponBehavior::UpdatePullAndRelease()
{
    if (!fireOnRelease || ammo <= 0 || meleeActive) return;
    if (playerWeapons_ && playerWeapons_->displayingGrenade) return;
    if (walker_ && (walker_->holdingObject || walker_->hideWeapon)) return;
    const float now = engine::Time::time();
    const bool offhandThrow = playerWeapons_ && playerWeapons_->offhandThrowActive;
    const bool isGrenadeWeapon = playerWeapons_ && playerWeapons_->grenadeWeapon == weaponNumber;
    // The grenade key can hold the pull in place of the fire button, but only on the weapon
    // registered as the grenade. During an off-hand throw the fire button is ignored here.
    const bool pulling = ((FireHeld() && !offhandThrow) || (isGrenadeWeapon && playerWeapons_->pullGrenadeState)) &&
                         now - shootStartTime > fireRate && now > releaseTimer + releaseTime;
    if (pulling) {
        // fireHoldMult is the charge from 0 to 1: one second held out of a maxHoldTime of 2 gives
        // 0.5. LaunchProjectile turns it into throwing force and a shorter fuse.
        if (fireHoldTimer < maxHoldTime) {
            fireHoldTimer += engine::Time::deltaTime();
            fireHoldMult = std::min(fireHoldTimer / maxHoldTime, 1.0f);
        }
        // Both flags must be clear, so the pull starts once and not again while an earlier release
        // is still playing.
        if (!pullAnimState && !releaseAnimState) {
            Trigger(weaponMeshAnimator.get(), "Pull");
            if (tpWeaponAnimType == 6) Trigger(bodyAnimator.get(), "BowPull");
            PlayOther(pullSnd, otherVol);
            pullTimer = now;
            pullAnimState = releaseAnimState = fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // Letting go of fire while the grenade is held ends the pull and spends one grenade. With
        // pullGrenadeState cleared, the next frames fall through to the release steps below.
        if (isGrenadeWeapon && playerWeapons_->pullGrenadeState && input_ && input_->grenadeHold && input_->fireUp) {
            playerWeapons_->pullGrenadeState = false;
            input_->grenadeHold = false;
            // Grenades picked up this match go first; the archive's stock is spent only after them.
            if (ChangeControlMotion* panel = ChangeControlMotion::Instance; panel && panel->pickGrendaNum >= 1) {
                --panel->pickGrendaNum;
            } else {
                ArchiveData& archive = ArchiveData::GetInstance();
                archive.SetGrenadeNum(archive.GetGrenadeNum() - 1);
            }
        }
        return;
    }
    if (fireOnReleaseState) {
        // A short tap still plays the whole pull, because the release waits for both pullTime and
        // the ready time.
        if (now > pullTimer + pullTime && now > startTime + readyTimeAmt) {
            pullAnimState = false;
            releaseTimer = now;
            // A magazine reload suppresses the release animation here and the shot itself below. A
            // shell reload suppresses neither.
            const bool magazineReload = IsReloading() && !IsShellWeapon();
            if (!magazineReload) {
                Trigger(weaponMeshAnimator.get(), "Fire");
                if (tpWeaponAnimType == 7) Trigger(bodyAnimator.get(), "Throw");
            }
            fireOnReleaseState = false;
        }
        return;
    }
    if (now > releaseTimer + releaseTime) {
        if (releaseAnimState) {
            if (!(IsReloading() && !IsShellWeapon())) doReleaseFire = true;
            if (otherfx) otherfx->Stop();
            releaseAnimState = false;
        }
        // Signals to the weapon root that the off-hand throw has run its course.
        if (offhandThrow && isGrenadeWeapon) playerWeapons_->grenadeThrownState = true;
    }
}

// Forgets the current pull and its charge without firing. doReleaseFire is left alone, so a
// release that has already finished is not taken back. The sound source is stopped whatever it was
// playing.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim)
{
    fireOnReleaseState = pullAnimState = releaseAnimState = false;
    fireHoldTimer = fireHoldMult = 0.0f;
    if (otherfx) otherfx->Stop();
    if (neutralAnim && weaponNumber != 0) Trigger(weaponMeshAnimator.get(), "Neutral");
}

void WeaponBehavior::UpdateQuickMelee()
{
    const float now = engine::Time::time();
    // Ends the blow once meleeAttackTime is over. Until then meleeActive blocks the trigger,
    // reload triggers and pulls.
    if (meleeActive && now > lastMeleeTime + meleeAttackTime) {
        meleeActive = false;
        if (IsShellWeapon()) meleeBlendState = false;
    }
    if (!offhandMeleeAttack || !input_) return;
    if (walker_ && (walker_->holdingObject || walker_->hideWeapon)) return;
    // A blow while looking steeply down is refused unless the weapon permits it.
    if (mouseLook_ && mouseLook_->inputY <= -70.0f && !allowDownwardMelee) return;
    // With both magazine and reserve empty, pressing fire counts as a request for a blow on
    // weapons that have meleeIfNoAmmo set.
    const bool wanted = input_->meleePress ||
                        (meleeIfNoAmmo && !IsMeleeWeapon() && ammo == 0 && bulletsLeft == 0 && input_->firePress);
    const bool crawlingMoving = walker_ && walker_->prone && walker_->moving;
    const bool offhandThrow = playerWeapons_ && playerWeapons_->offhandThrowActive;
    if (!wanted || meleeActive || now - shootStartTime <= fireRate || now - lastMeleeTime <= meleeAttackTime ||
        offhandThrow || fireHoldMult != 0.0f || now <= startTime + readyTimeAmt || crawlingMoving || burstState)
        return;
    meleeActive = true;
    lastMeleeTime = now;
    meleeBlendState = true;
    // Zeroing the schedule lets the blow through the interval tests in Fire, which would otherwise
    // measure from the last shot. meleeActive must already be set as well, because Fire uses it to
    // pass over the ammunition and recovery tests.
    lastFireTime = nextFireTime = 0.0;
    StopRoutine("Reload");
    SetReloading(false);
    ClearOtherClip();
    Fire();
}

// Turns the trigger state into calls to Fire according to the fire mode. Fire may be called every
// frame, because it keeps the interval itself. The method also ages the counters that depend on
// the time since the last shot.
void WeaponBehavior::UpdateTrigger()
{
    const float now = engine::Time::time();
    const bool fireHeld = FireHeld();
    if (fireHeld || fireOnRelease) {
        // A weapon that fires on release waits for doReleaseFire, whether the trigger is held or
        // not; others are blocked only during a blow.
        const bool blocked = fireOnRelease ? (!doReleaseFire || waterFireState) : meleeActive;
        if (blocked) {
            semiState = burstHold = false;
        } else if (semiAuto) {
            // Fire refuses a semi-automatic shot while semiState is set. Clearing it first, as the
            // auto-shoot setting does, makes the weapon repeat while held; otherwise it stays set
            // until the trigger is released.
            if (ArchiveData::GetInstance().GetAutoShootIsOn()) {
                semiState = burstHold = false;
                Fire();
                semiState = true;
            } else {
                Fire();
                semiState = true;
            }
        } else if (!burstFire) {
            Fire();
        } else if (!burstState && !burstHold) {
            // burstHold stays set until release, so holding the trigger gives one burst and not a
            // chain of them.
            burstState = true;
            if (burstShotsFired < burstShots) burstHold = true;
        }
    } else {
        semiState = burstHold = false;
    }

    // Outside the trigger test on purpose: a short tap still fires the whole burst. FireOneShot
    // counts the shots, and lowering the weapon, reloading or switching drops the remainder.
    if (burstState && burstFire) {
        const bool switching = playerWeapons_ && playerWeapons_->switching;
        if (!canShoot || IsReloading() || switching || now <= startTime + readyTimeAmt) {
            burstState = false;
            burstShotsFired = 0;
        } else if (burstShotsFired < burstShots) {
            Fire();
        }
        if (burstShotsFired >= burstShots) {
            burstState = false;
            burstShotsFired = 0;
        }
    }

    if (now - shootStartTime > 0.2f) shooting = false;
    // After a pause of the interval plus 0.2 seconds the count of sustained fire starts over, and
    // with it the growth of spread and climb. At an interval of 0.1 that takes 0.3 seconds.
    if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;

    if (!fireHeld) {
        cantFireState = true;
        waterFireState = false;
        // Samples the audio clock every two seconds while the trigger is up. Fire compares the
        // clock with this sample to learn whether it is running.
        if (now - oldTimeChecked > 2.0f) {
            oldTimeChecked = now;
            oldTime = engine::AudioSettings::dspTime();
        }
    }
}

// Passes a request through the gates, reserves a slot in the schedule and starts the routines of
// the shot. A refused request simply returns, and the caller may try again in the next frame. A
// quick melee passes over the tests for ammunition, water, reload, lowering and recovery, but not
// the ready time or the schedule.
void WeaponBehavior::Fire()
{
    // A weapon with a magazine needs a round in it, and one without draws straight on the reserve.
    // A semi-automatic also needs a fresh press.
    if (!meleeActive && ((doReload && bulletsLeft <= 0) || (!doReload && ammo < 1) || (semiAuto && semiState))) return;

    // While the player holds breath, only a weapon that is fireable underwater and not lowered for
    // swimming may shoot. waterFireState also blocks release weapons in UpdateTrigger until the
    // trigger is let go.
    if (walker_ && walker_->holdingBreath && !meleeActive && !(fireableUnderwater && !lowerGunForSwim)) {
        if (cantFireState) {
            PlayOther(noammoSnd, 1.0f);
            ShowNoAmmoTips();
            cantFireState = false;
            waterFireState = true;
        }
        return;
    }

    const float now = engine::Time::time();
    // A magazine reload blocks the shot outright. A shell reload may be interrupted once the
    // magazine holds two steps' worth and reloadTime has passed since the last shell.
    if (IsReloading() && !meleeActive) {
        if (!IsShellWeapon()) return;
        if (bulletsLeft < 2 * bulletsToReload || now - reloadEndTime <= reloadTime) return;
    }

    const bool switching = playerWeapons_ && playerWeapons_->switching;
    // A finished release or a blow goes ahead even with the weapon lowered or a switch in
    // progress.
    if (!((canShoot && !switching) || doReleaseFire || meleeActive)) return;
    if (!(now > recoveryTime + recoveryTimeAmt || doReleaseFire || meleeActive)) return;
    if (now <= startTime + readyTimeAmt) return;

    const double audioClock = engine::AudioSettings::dspTime();
    double t = 0.0;
    // Fast weapons are timed on the audio clock, provided it has moved since the idle sample. Slow
    // weapons, or a clock that stands still, use game time. Times from the two clocks cannot be
    // compared, so the schedule is cleared on the change to game time.
    if (audioClock != oldTime && fireRate < 0.3f) {
        t = audioClock;
        audioDisabled = false;
    } else {
        t = engine::Time::time();
        if (!audioDisabled) {
            lastFireTime = nextFireTime = 0.0;
            audioDisabled = true;
        }
    }

    // Refuses anything sooner than 80 percent of the interval after the last scheduled shot, even
    // where schedulingTime would let it in earlier.
    if (t < lastFireTime + 0.8 * fireRate) return;
    // After a pause the schedule restarts at the present moment. Without this, nextFireTime would
    // lag behind and missed shots would be made up in a rush.
    if (t > lastFireTime + firingPauseMinimumTime) nextFireTime = t;
    // In slow motion the interval must have passed in game time too, whatever the audio clock
    // says.
    if (engine::Time::timeScale() < 1.0f && now - shootStartTime < fireRate) return;
    // A shot is accepted up to schedulingTime early, so its sound can be queued for the exact
    // moment. With an interval of 0.1, the last shot at 5.0 and a schedulingTime of 0.01, requests
    // pass just after 5.09 and the sound is set for 5.1.
    if (t <= nextFireTime - schedulingTime) return;

    time = t;
    firePitch = engine::Random::Range(0.96f, 1.0f);
    if (meleeActive) {
        if (firefx && meleeSnd) firefx->PlayOneShot(meleeSnd, fireVol);
    } else if (engine::Time::timeScale() != 1.0f || audioDisabled) {
        // A game-time schedule means nothing on the audio clock: the sound goes at once.
        if (firefx && fireSnd) firefx->PlayOneShot(fireSnd, fireVol);
    } else {
        PlayerAltAutoFireSources(nextFireTime);
    }
    // Hides the loaded round's model; ShowRpgBullet brings it back during a reload.
    if (bulletRpg2) bulletRpg2->SetActive(false);

    // The next slot is counted from the planned time and not from t, so frame timing does not add
    // up and slow the rate of fire.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;

    if (IsShellWeapon()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16.0f;
    }
    // A swing still waiting for its delay, or a reload still waiting for its time, is dropped
    // here. Rounds move only at the end of that wait, so an interrupted magazine reload costs no
    // ammunition.
    StopRoutine("FireOneShot");
    StopRoutine("Reload");
    SetReloading(false);
    ClearOtherClip();
    if (!IsMeleeWeapon() && !meleeActive) {
        // Counted before the routines are started, so the spread, kick and barrel smoke of this
        // shot already include it.
        ++bulletsJustFired;
        StartRoutine("MuzzFlash", MuzzFlash());
        if (spawnShell) StartRoutine("SpawnShell", SpawnShell());
    }
    StartRoutine("FireOneShot", FireOneShot());

    if (walker_ && walker_->holdingObject) return;
    shootStartTime = now;
    shooting = true;
    // One release gives one shot; without this UpdateTrigger would go on firing.
    doReleaseFire = false;
}

// Queues the shot sound on two sources in turn, so that a new shot does not take over the source
// on which the last one is still ringing out.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime)
{
    if (firefx) firefx->clip = fireSnd;
    if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
    engine::AudioSource* source = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    if (source && fireSnd) {
        source->clip = fireSnd;
        source->volume = fireVol;
        source->PlayScheduled(playTime);
    }
    curAutofireAsource = !curAutofireAsource;
}

// Carries out an accepted shot or swing. A melee attack waits for its moment in the animation and
// then casts. A firearm kicks, spends its round and sends out its pellets at once.
engine::Routine WeaponBehavior::FireOneShot()
{
    // Copied before any wait, because UpdateQuickMelee may clear meleeActive while this routine is
    // suspended.
    const bool quickMelee = meleeActive;
    if (quickMelee && walker_ && walker_->sprintActive) co_await engine::Wait(0.15f);
    // Starts the count of flesh hits over; HitObject shows impact effects for the first three of
    // an attack.
    hitCount = 0;

    if (IsMeleeWeapon() || quickMelee) {
        const bool canBackstab = fpsPlayer_ && fpsPlayer_->canBackstab;
        // Ordinary swings alternate between left and right through swingSide. A possible backstab
        // uses the right swing whatever came before, and a quick melee plays its own animation
        // without disturbing the alternation.
        if (quickMelee || (!swingSide && !canBackstab)) {
            if (engine::Animator* cameraAnim = cameraAnimator.get()) cameraAnim->speed = 1.6f;
            Trigger(cameraAnimator.get(), "CamMeleeSwingLeft");
            if (quickMelee) {
                Trigger(weaponMeshAnimator.get(), "Melee");
                Trigger(bodyAnimator.get(), "OffhandMelee");
            } else {
                Trigger(weaponMeshAnimator.get(), "MeleeSwingLeft");
                Trigger(bodyAnimator.get(), "SwingLeft");
                swingSide = true;
            }
        } else {
            if (engine::Animator* cameraAnim = cameraAnimator.get()) cameraAnim->speed = 1.7f;
            Trigger(cameraAnimator.get(), "CamMeleeSwingRight");
            Trigger(weaponMeshAnimator.get(), "MeleeSwingRight");
            Trigger(bodyAnimator.get(), "SwingRight");
            swingSide = false;
        }
        // Delays the cast so that the hit falls within the swing and not at its start.
        const float delay = quickMelee ? offhandMeleeDelay : meleeSwingDelay;
        if (delay > 0.0f) co_await engine::Wait(delay);
        // A quick melee casts once whatever the pellet count; a melee weapon casts per pellet.
        const int casts = quickMelee ? 1 : projectileCount;
        for (int cast = 0; cast < casts; ++cast) {
            direction = SprayDirection();
            MeleeCast();
        }
        co_return;
    }

    if (useWeaponKick) {
        WeaponKick();
        Trigger(weaponMeshAnimator.get(), "Fire");
    }
    // One round is spent however many pellets fly: a weapon with a projectileCount of 8 still uses
    // 1.
    if (doReload)
        bulletsLeft -= 1;
    else
        ammo -= 1;
    if (burstFire) ++burstShotsFired;
    Trigger(bodyAnimator.get(), "Fire");

    for (int pellet = 0; pellet < projectileCount; ++pellet) {
        direction = SprayDirection();
        // Pool index 0 stands for a weapon without a flying projectile; its pellets are resolved
        // at once by ray.
        if (projectilePoolIndex != 0) {
            LaunchProjectile();
            continue;
        }
        const engine::Transform& cam = CameraTransform();
        const glm::vec3 rayDirection =
            mouseLook_ && mouseLook_->dzAiming ? glm::vec3(weaponLookDirection + direction) : glm::vec3(direction);
        ShootRay(cam.position(), rayDirection, weaponLookDirection + direction);
        if (useTracers) EmitTracers(direction);
    }
    fireHoldTimer = fireHoldMult = 0.0f;
}

// Resolves one pellet by ray. If it strikes water, the surface takes the hit first, and a second
// ray carries on from that point with the liquid layer masked out. The second hit still does
// damage, but HitObject shows no impact effects for it.
void WeaponBehavior::ShootRay(const glm::vec3& origin, const glm::vec3& rayDirection, const glm::vec3& resolveDirection)
{
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, rayDirection, hit, range, bulletMask)) return;
    HitObject(hit, resolveDirection, false);
    if (!hit.gameObject || !hit.gameObject->CompareTag("Water")) return;
    engine::RaycastHit below;
    if (engine::Physics::Raycast(hit.point, direction, below, range, liquidMask)) HitObject(below, direction, true);
}

// Sweeps a sphere of 0.3 times the player's capsule radius, so 0.15 for the default of 0.5, and
// tries a thin ray along the same line if the sphere finds nothing.
void WeaponBehavior::MeleeCast()
{
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    const float radius = (walker_ ? walker_->capsuleRadius : 0.5f) * 0.3f;
    const engine::Transform& cam = CameraTransform();
    const glm::vec3 castDirection = weaponLookDirection + direction;
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(cam.position(), radius, castDirection, hit, rangeAmt, bulletMask) ||
        engine::Physics::Raycast(cam.position(), castDirection, hit, rangeAmt, bulletMask))
        HitObject(hit, direction, false);
}

void WeaponBehavior::LaunchProjectile()
{
    // The pull is spent by the shot whether or not the scene has a pool to launch from.
    const float holdMult = fireHoldMult;
    fireHoldTimer = fireHoldMult = 0.0f;
    PelObjectPool* pool = PelObjectPool::instance;
    if (!pool) return;
    const engine::Transform& cam = CameraTransform();
    const float forwardDistance = mouseLook_ && mouseLook_->dzAiming ? 0.5f : projSpawnForward;
    const glm::vec3 spawnPoint = cam.position() + cam.forward() * forwardDistance * bulletOffset;
    engine::GameObject* launched = pool->SpawnPooledObj(projectilePoolIndex, spawnPoint, cam.rotation());
    projectile = launched;
    if (!launched) return;
    engine::Rigidbody* body = launched->GetComponent<engine::Rigidbody>();
    projBody = body;
    // With pullProjectileForce set, the throw grows with the hold: a force of 20, a minimum of 5
    // and half a charge give 20 x 0.5 + 5 = 15.
    projectileForceAmt = pullProjectileForce ? projectileForce * holdMult + minimumProjForce : projectileForce;
    if (body) {
        // A pooled body may still carry the motion of its last flight, which would add to the new
        // impulse.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->AddForce(glm::vec3(direction) * projectileForceAmt, engine::ForceMode::Impulse);
        if (projRotUp > 0.0f || projRotSide > 0.0f) {
            body->SetMaxAngularVelocity(10.0f);
            body->AddRelativeTorque(glm::vec3(0.0f, engine::Random::Range(projRotSide, 1.5f * projRotSide), 0.0f));
            body->AddRelativeTorque(glm::vec3(engine::Random::Range(projRotUp, 1.5f * projRotUp), 0.0f, 0.0f));
        }
    }
    // Holding a grenade burns down its fuse: with a fuseTime of 4, half a charge leaves 4 x 0.5 +
    // 0.2 = 2.2 seconds and a full one 0.2.
    if (auto* grenade = launched->GetComponent<GrenadeObject>()) grenade->fuseTimeAmt = fuseTime * (1.0f - holdMult) + 0.2f;
}

engine::Vector3 WeaponBehavior::SprayDirection()
{
    float spread = 0.0f;
    const bool semiSelectable = fireModeSelectable && semiAuto;
    if (Zoomed() && !IsMeleeWeapon())
        spread = semiSelectable ? shotSpread / 5.0f : shotSpread / 3.0f;
    else
        spread = semiSelectable ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = walker_ && walker_->crouched ? spread * 0.75f : spread;
    float growth = 1.0f;
    if (useRecoilIncrease)
        growth = bulletsJustFired <= shotsBeforeRecoil
                     ? 1.2f
                     : SustainedFireGrowth(bulletsJustFired, shotsBeforeRecoil, aimDirRecoilIncrease);
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const glm::vec3 local(growth * shotSpreadAmt * (1.0f - 2.0f * r1), growth * shotSpreadAmt * (1.0f - 2.0f * r2), 1.0f);
    return transform().TransformDirection(local);
}

// Applies one hit: a push for loose bodies, damage chosen by the target's layer, and then the
// impact effects. Pellets, rays below water and melee casts all end here.
void WeaponBehavior::HitObject(const engine::RaycastHit& hit, const glm::vec3& directionArg, bool isSecondCast)
{
    isNeedBloodEffect = true;
    // At a physics step of 0.02 the divisor is 2, so a force of 10 pushes with 5. A shorter step
    // gives a larger push.
    if (engine::Rigidbody* body = hit.rigidbody; body && body->useGravity())
        body->AddForceAtPosition(directionArg * (static_cast<float>(force) / (engine::Time::fixedDeltaTime() * 100.0f)),
                                 hit.point);
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);
    engine::GameObject* target = hit.gameObject;
    FPSPlayer* player = fpsPlayer_.get();
    if (target) {
        switch (target->layer()) {
        case kEnemyLayer: {
            const float base = damageAmt;
            // The roll never turns a hit into healing, however small the base damage.
            damageAmt = std::max(engine::Random::Range(base - 5.0f, base + 5.0f), 0.0f);
            // The first component found decides, in the order HitBox, CharacterDamage,
            // LocationDamage. Only the HitBox path tests for friends: a friendly or ownerless box
            // takes no damage and shows no impact effect.
            if (auto* hitBox = target->GetComponent<HitBox>()) {
                HealthScript* health = hitBox->myScript.get();
                if (health && !health->isFriendly(0)) {
                    hitBox->Damage(damageAmt, 0, KillType::ShotGun);
                    if (player) player->UpdateHitTime();
                    ShowBloodText(damageAmt, base, hit);
                } else {
                    isNeedBloodEffect = false;
                }
            } else if (auto* zombie = target->GetComponent<CharacterDamage>()) {
                zombie->ApplyDamage(damageAmt, glm::vec3(0.0f), transform().position(), &transform(), true, false,
                                    nullptr, 0.0f);
                if (player) player->UpdateHitTime();
                ShowBloodText(damageAmt, base, hit);
            } else if (auto* limb = target->GetComponent<LocationDamage>()) {
                limb->ApplyDamage(damageAmt, glm::vec3(0.0f), transform().position(), &transform(), true, false);
                if (player) player->UpdateHitTime();
                ShowBloodText(damageAmt, base, hit);
            }
            break;
        }
        case kBreakableLayer:
            if (auto* breakable = target->GetComponent<BreakableObject>()) {
                breakable->ApplyDamage(damageAmt);
                if (player) player->UpdateHitTime();
            }
            break;
        case kDefaultLayer:
            // Props, barrels and mines; what the player sets off is the player's.
            if (ExplosionBlast::DamageProp(*target, damageAmt, 0) && player) player->UpdateHitTime();
            break;
        default:
            break;
        }
    }

    // Effects are skipped for the ray below water, since its first hit at the surface has already
    // shown them.
    if (isSecondCast || !isNeedBloodEffect || !weaponEffects_) return;
    const bool melee = IsMeleeWeapon() || meleeActive;
    // Flesh hits are counted per attack and only the first three show an effect, so a shotgun
    // blast does not spawn one per pellet. The effect is moved 0.2 units toward the camera to keep
    // it from sinking into the body.
    if (target && target->CompareTag("Flesh")) {
        ++hitCount;
        if (hitCount <= 3)
            weaponEffects_->ImpactEffects(hit.collider, hit.point - CameraTransform().forward() * 0.2f, false, melee,
                                          hit.normal);
    } else if (NeedBulletHole) {
        weaponEffects_->ImpactEffects(hit.collider, hit.point, false, melee, hit.normal);
        // Trigger colliders get the impact effect but no bullet mark.
        if (hit.collider && !hit.collider->isTrigger()) weaponEffects_->BulletMarks(hit, melee);
    }
}

// Moves rounds from reserve to magazine without changing their sum. With 12 of 30 loaded and 10 in
// reserve, all 10 go over, giving 22 and 0; with 50 in reserve, 18 go over, giving 30 and 32. It
// also ends the reload, so nothing further is needed from the caller.
void WeaponBehavior::MagazineTransfer()
{
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    SetReloading(false);
    if (ammo >= bulletsNeeded) {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
}

// Reloads a magazine in one wait, or a shell weapon one step at a time, with each step starting
// the next. The checks at the top repeat some that the callers make, because the player may have
// begun to sprint or climb by the time a later step starts.
engine::Routine WeaponBehavior::Reload()
{
    const float now = engine::Time::time();
    if (walker_) {
        const FPSRigidBodyWalker& walker = *walker_;
        const bool sprintingHard = walker.sprintActive &&
                                   (std::abs(walker.inputX) > 0.75f || std::abs(walker.inputY) > 0.75f) &&
                                   !walker.cancelSprint && !walker.sprintReload;
        if (walker.hideWeapon || sprintingHard) co_return;
    }
    if (meleeActive || engine::Time::timeSinceLevelLoad() <= kLevelSettleTime || ammo <= 0) co_return;
    // Reloading drops the player out of aiming.
    if (fpsPlayer_) fpsPlayer_->zoomed = false;

    if (!IsShellWeapon()) {
        PlayOther(reloadSnd, otherVol);
        if (engine::Animator* cameraAnim = cameraAnimator.get()) {
            cameraAnim->speed = 1.0f;
            const bool rifle = weaponNumber >= 5 && weaponNumber <= 7;
            Trigger(cameraAnim, PistolSprintAnim ? "CamReloadPistol" : (rifle ? "CamReloadAK47" : "CamReloadMP5"));
        }
        Trigger(weaponMeshAnimator.get(), "Reload");
        StartRoutine("ShowRpgBullet", ShowRpgBullet());
    }
    SetReloading(true);
    reloadStartTime = now;
    burstState = false;
    burstShotsFired = 0;

    // The first shell goes in at once, as nothing has been loaded yet; each later step waits
    // reloadTime before it loads.
    if (!IsShellWeapon() || bulletsReloaded > 0) co_await engine::Wait(reloadTime);

    // Worked out after the wait, so it reflects the magazine as it is now.
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (!IsShellWeapon()) {
        MagazineTransfer();
        co_return;
    }

    const int needed = bulletsNeeded;
    const int step = bulletsToReload;
    // The last step may need less than a full load. With 7 of 8 loaded, a step of 2 and 5 in
    // reserve, one round is taken, leaving 8 and 4. When the reserve cannot cover a step, whatever
    // is left goes in.
    if (needed < step) {
        if (ammo >= needed) {
            bulletsLeft = bulletsPerClip;
            ammo -= needed;
            bulletsReloaded += step;
        } else {
            bulletsLeft += ammo;
            ammo = 0;
        }
    } else if (ammo >= step) {
        bulletsLeft += step;
        ammo -= step;
        bulletsReloaded += step;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }

    // A magazine that was already full ends the reload here, without sound or animation.
    if (needed <= 0) {
        SetReloading(false);
        bulletsReloaded = 0;
        co_return;
    }
    // The magazine full or the reserve empty makes this shell the last: no further step is
    // started, so no empty step follows with the reload flag raised again.
    const bool more = needed > step && ammo > 0;
    Trigger(weaponMeshAnimator.get(), more ? "Reload" : "Neutral");
    StartRoutine("ShowRpgBullet", ShowRpgBullet());
    Trigger(cameraAnimator.get(), "CamReloadSingle");
    const bool crawling = walker_ && walker_->prone;
    if (more) {
        if (otherfx) otherfx->clip = reloadSnd;
        if (!crawling) Trigger(bodyAnimator.get(), "ReloadSingle");
    } else {
        if (otherfx) otherfx->clip = reloadLastSnd;
        if (!crawling) Trigger(bodyAnimator.get(), "ReloadLast");
        // Starts the closing phase that Update reports through lastReload. Clearing the reload
        // flag next also frees Fire from its shell-reload test.
        reloadLastStartTime = engine::Time::time();
        SetReloading(false);
    }
    if (otherfx && otherfx->clip) {
        otherfx->volume = otherVol;
        // Scaling the pitch by the time scale makes the sound slow down along with the game; the
        // small random range keeps repeated shells from sounding identical.
        otherfx->pitch = engine::Random::Range(0.95f * engine::Time::timeScale(), engine::Time::timeScale());
        otherfx->Play();
    }
    // Fire and UpdateReloadTriggers measure from this moment when a player tries to break into the
    // reload.
    reloadEndTime = engine::Time::time();
    if (more) StartRoutine("Reload", Reload());
}

// Jolts the camera and feeds the lasting climb of the view into SmoothMouseLook. Aiming or lying
// prone takes the authored kick as it is; from the hip it is 1.75 times as strong, and 2.75 times
// when moving in a crouch.
void WeaponBehavior::WeaponKick()
{
    const bool crawling = walker_ && walker_->prone;
    if ((Zoomed() || crawling) && !IsMeleeWeapon()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = kickRoll * 0.5f;
        const bool crouchMoving = walker_ && walker_->crouched && (walker_->inputX != 0.0f || walker_->inputY != 0.0f);
        const float scale = crouchMoving ? 2.75f : 1.75f;
        kickUpAmt = kickUp * scale;
        kickSideAmt = kickSide * scale;
    }
    const float side = engine::Random::Range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    const float up = engine::Random::Range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
    const bool dzAiming = mouseLook_ && mouseLook_->dzAiming;
    if (!dzAiming) {
        // Picks a random side but keeps the size between half and the full amount, so the roll is
        // never too small to notice. With kickRollAmt at 2, randZkick lands between 1.5 and 3 in
        // either direction.
        const float r = engine::Random::value() > 0.5f ? engine::Random::Range(0.5f * kickRollAmt, kickRollAmt)
                                                        : engine::Random::Range(-kickRollAmt, -0.5f * kickRollAmt);
        randZkick = 1.5f * r;
    }
    engine::Transform& cam = CameraTransform();
    const engine::Vector3 e = cam.localEulerAngles();
    kickRotation = engine::Quaternion::Euler(e.x - up, e.y - side, e.z);
    // Only a tenth of the way to the kicked rotation is taken, so an upward kick of 3 degrees
    // moves the camera by about 0.3.
    cam.SetLocalRotation(engine::Quaternion::Slerp(cam.localRotation(), kickRotation, 0.1f));

    if (!useViewClimb || dzAiming || !mouseLook_) return;
    SmoothMouseLook& look = *mouseLook_;
    if (useRecoilIncrease) {
        // Growth applies once the burst passes the allowance, and not while prone, where the
        // factor stays at 0.5. With up at 4, viewClimbUp at 1 and the flat 1.2, one shot adds 1.2
        // / 6 x 0.5 = 0.1 to the climb.
        const float d = bulletsJustFired > shotsBeforeRecoil && !crawling
                            ? SustainedFireGrowth(bulletsJustFired, shotsBeforeRecoil, viewKickIncrease)
                            : (crawling ? 0.5f : 1.2f);
        if (viewClimbUp > 0.0f) look.recoilY += d / 6.0f * (up * 0.125f * viewClimbUp);
        if (viewClimbSide > 0.0f || viewClimbRight > 0.0f)
            look.recoilX += d * 0.5f * (side * 0.25f * viewClimbSide + viewClimbRight);
    } else {
        if (viewClimbUp > 0.0f) look.recoilY += up * 0.125f * viewClimbUp;
        if (viewClimbSide > 0.0f || viewClimbRight > 0.0f) look.recoilX += side * 0.25f * viewClimbSide + viewClimbRight;
    }
}

// Takes a damage number from the pool and hands it both the rolled damage and the base it was
// rolled from. Without a pool the hit still counts, but no number appears.
void WeaponBehavior::ShowBloodText(float shownDamage, float oldDamage, const engine::RaycastHit& hit)
{
    PelObjectPool* pool = PelObjectPool::instance;
    if (!pool) return;
    engine::GameObject* blood = pool->SpawnPooledObj(PelObjectPool::kDamageNumberIndex, hit.point, engine::Quaternion());
    if (!blood) return;
    if (auto* number = blood->GetComponent<DamageNumber>())
        number->Show(shownDamage, oldDamage, CameraTransform().position());
}

bool WeaponBehavior::ThirdPerson() const { return view_ && view_->thirdPerson; }

// Finds where smoke, flame and tracers start. In third person the marker on the model wins. When
// aiming, the sideways and upward offsets are left out, so the effect sits on the line of sight.
glm::vec3 WeaponBehavior::MuzzlePoint(const glm::vec3& offset, float forward, bool zoomed) const
{
    if (ThirdPerson() && thirdPersonSmokePos) return thirdPersonSmokePos->position();
    const engine::Transform& cam = CameraTransform();
    if (zoomed) return cam.position() + cam.forward() * forward + weaponLookDirection * offset.z;
    return cam.position() + cam.right() * offset.x + cam.up() * offset.y + cam.forward() * forward +
           weaponLookDirection * offset.z;
}

// Moves the object and emits from all its particle systems. A negative alpha means the authored
// start colour is kept.
void WeaponBehavior::EmitSmoke(engine::GameObject& smoke, const glm::vec3& position, float alpha)
{
    smoke.transform().SetPosition(position);
    for (engine::ParticleSystem* particles : smoke.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (alpha >= 0.0f) particles->main.startColor.a = alpha;
        WeaponEffects::EmitRate(*particles);
    }
}

// Shows the flash, light, smoke and flame of one shot. In third person it first waits for
// muzzActive, or for a reload to begin. It only switches things on; UpdateFlashDecay fades them
// out again.
engine::Routine WeaponBehavior::MuzzFlash()
{
    if (!muzzleFlash) co_return;
    while (ThirdPerson() && !muzzActive && !IsReloading()) co_await engine::NextFrame();
    const bool underWater = walker_ && walker_->holdingBreath;
    // Read after the wait above, since the view may have changed in the meantime.
    const bool thirdPerson = ThirdPerson();
    // Underwater there is no light, smoke or flame. The flash itself still shows, tinted with the
    // water colour from the weapon root.
    if (!underWater) {
        if (engine::Light* light = muzzleLightComponent.get(); light && !thirdPerson) {
            light->intensity = 8.0f;
            light->SetEnabled(true);
        }
        const bool zoomed = Zoomed();
        if (useMuzzleSmoke && muzzleSmokeParticles)
            EmitSmoke(*muzzleSmokeParticles, MuzzlePoint(muzzleSmokeOffset, smokeForward, zoomed), muzzleSmokeAlpha);
        if (useFlameFire && FlameFireSystemParticles) {
            engine::GameObject& flame = *FlameFireSystemParticles;
            if (!thirdPerson && !zoomed) flame.transform().SetRotation(CameraTransform().rotation());
            EmitSmoke(flame, MuzzlePoint(FlameFireOffset, FlameFireForward, zoomed), -1.0f);
        }
        // barrelSmokeActive allows one smoke routine at a time; BarrelSmoke clears it at its end.
        if (useBarrelSmoke && barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
            barrelSmokeActive = true;
            StartRoutine("BarrelSmoke", BarrelSmoke());
        }
    }
    const engine::Color tint = underWater && playerWeapons_ ? playerWeapons_->waterMuzzleFlashColor
                                                            : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    muzzleFlashColor = engine::Color(tint.r, tint.g, tint.b, engine::Random::Range(0.4f, 0.5f));
    muzzleRendererComponent = thirdPerson && TPmuzzleRenderer ? TPmuzzleRenderer : muzzleFlash;
    engine::MeshRenderer* flash = muzzleRendererComponent.get();
    // The tint goes into the shared material, so any renderer using the same one changes colour
    // too.
    if (engine::Material* material = flash->sharedMaterial()) material->SetColor("_TintColor", muzzleFlashColor);
    // A fresh roll about the muzzle axis for every flash, so repeated flashes never look stamped.
    engine::Transform& flashTransform = flash->transform();
    const float roll = engine::Random::Range(0.0f, 360.0f);
    // The first-person flash has its roll set outright with the other two angles kept, while the
    // third-person one is turned further from wherever it stands.
    if (flash == muzzleFlash.get()) {
        const engine::Vector3 angles = flashTransform.localEulerAngles();
        flashTransform.SetLocalEulerAngles(glm::vec3(angles.x, angles.y, roll));
    } else {
        flashTransform.Rotate(glm::vec3(0.0f, 0.0f, roll));
    }
    flash->SetEnabled(true);
}

// Emits smoke frame by frame after a burst. With a start at second 10 and a duration of 2, it can
// show from 10.45 to 12.45. A blow, a sprint or an off-hand throw ends it early.
engine::Routine WeaponBehavior::BarrelSmoke()
{
    const float started = engine::Time::time();
    co_await engine::Wait(kBarrelSmokeDelay);
    // The smoke's own time runs from when it starts to show, after the delay.
    const auto going = [this, started] {
        const bool sprinting = walker_ && walker_->sprintActive;
        const bool throwing = playerWeapons_ && playerWeapons_->offhandThrowActive;
        return engine::Time::time() < started + kBarrelSmokeDelay + barrelSmokeDuration && !meleeActive && !sprinting &&
               !throwing && barrelSmokeParticles;
    };
    while (going()) {
        const bool stillFiring =
            FireHeld() && !IsReloading() && engine::Time::time() - shootStartTime <= kBarrelSmokeFireGap;
        if (!stillFiring && engine::Time::timeScale() > 0.0f) {
            const bool zoomed = Zoomed() && !(mouseLook_ && mouseLook_->dzAiming);
            EmitSmoke(*barrelSmokeParticles, MuzzlePoint(barrelSmokeOffset, smokeForward, zoomed), -1.0f);
        }
        co_await engine::NextFrame();
    }
    // Reached on every way out of the loop, so the next burst can raise smoke again.
    barrelSmokeActive = false;
}

// Third person starts the tracer at the model's marker and follows lookDirection; first person
// starts it at the muzzle point and follows the weapon's own direction.
void WeaponBehavior::EmitTracers(const glm::vec3& tracerDirection)
{
    WeaponEffects* effects = weaponEffects_.get();
    if (!effects) return;
    if (ThirdPerson()) {
        const glm::vec3 origin = thirdPersonSmokePos ? glm::vec3(thirdPersonSmokePos->position())
                                                     : glm::vec3(CameraTransform().position());
        effects->BulletTracers(lookDirection + tracerDirection, origin, tracerDistTp, 0.0f, true);
        return;
    }
    effects->BulletTracers(weaponLookDirection + tracerDirection, MuzzlePoint(tracerOffset, smokeForward, Zoomed()),
                           tracerDist, tracerSwimDist, true);
}

engine::Routine WeaponBehavior::SpawnShell()
{
    if (shellEjectDelay > 0.0f) co_await engine::Wait(shellEjectDelay);
    PelObjectPool* pool = PelObjectPool::instance;
    const bool thirdPerson = ThirdPerson();
    const bool dzAiming = mouseLook_ && mouseLook_->dzAiming;
    // Aiming has its own ejection point, but dzAiming keeps the one used from the hip.
    engine::Transform* eject = thirdPerson                                       ? shellEjectPositionTP.get()
                               : shellEjectPositionZoom && Zoomed() && !dzAiming ? shellEjectPositionZoom.get()
                                                                                 : shellEjectPosition.get();
    if (!pool || !eject) co_return;
    engine::GameObject* shell = pool->SpawnPooledObj(shellRBPoolIndex, eject->position(), eject->rotation());
    auto* life = shell ? shell->GetComponent<ShellEjection>() : nullptr;
    if (!life) co_return;
    // The shell gets its references, parent, scale and push first, because InitializeShell at the
    // end is what sets it going.
    life->dzAiming = dzAiming;
    life->PlayerRigidbodyComponent = walker_ ? walker_->body() : nullptr;
    life->RigidbodyComponent = shell->GetComponent<engine::Rigidbody>();
    life->WeaponBehaviorComponent = this;
    life->FPSPlayerComponent = fpsPlayer_;
    if (shellEjectPosition && shellEjectPosition->parent()) shell->transform().SetParent(shellEjectPosition->parent());
    life->shellPoolIndex = shellRBPoolIndex;

    glm::vec3 scale = shellScale;
    // A large shell is shrunk and a small one enlarged, to suit the more distant third-person
    // view.
    if (thirdPerson) scale *= shellScale.x > 3.0f ? 0.65f : 1.5f;
    shell->transform().SetLocalScale(scale);
    // Varies each part of the throw on its own: sideways by 0.7 to 1.1 of the authored value,
    // upward by 0.6 to 1.1 and forward by 0.4 to 0.6. In third person the result is turned by the
    // ejection point, otherwise by the weapon.
    shellEjectDirection = glm::vec3(shellSide * (0.7f + 0.4f * engine::Random::value()),
                                    shellUp * (0.6f + 0.5f * engine::Random::value()),
                                    shellForward * (0.4f + 0.2f * engine::Random::value()));
    glm::vec3 impulse = thirdPerson ? glm::vec3(eject->TransformDirection(shellEjectDirection))
                                    : glm::vec3(transform().TransformDirection(shellEjectDirection));
    if (thirdPerson && shellScale.x < 3.0f) impulse *= 1.5f;
    if (engine::Rigidbody* body = life->RigidbodyComponent.get())
        body->AddForce(impulse * shellForce, engine::ForceMode::Impulse);
    life->InitializeShell();
}

// Fades what MuzzFlash switched on. In third person it also keeps the first-person flash and the
// light off, so a change of view in mid-flash leaves neither behind.
void WeaponBehavior::UpdateFlashDecay()
{
    const float dt = engine::Time::deltaTime();
    if (engine::Time::timeScale() <= 0.0f) return;
    if (ThirdPerson() && TPmuzzleRenderer) {
        muzzleRendererComponent = TPmuzzleRenderer;
        if (engine::MeshRenderer* firstPerson = muzzleFlash.get()) firstPerson->SetEnabled(false);
    }
    if (engine::MeshRenderer* flash = muzzleRendererComponent.get(); flash && flash->enabled()) {
        muzzleFlashColor.a = std::max(muzzleFlashColor.a - muzzleFlashReduction * dt, 0.0f);
        if (engine::Material* material = flash->sharedMaterial()) material->SetColor("_TintColor", muzzleFlashColor);
        if (muzzleFlashColor.a <= 0.0f) flash->SetEnabled(false);
    }
    engine::Light* light = muzzleLightComponent.get();
    if (light && ThirdPerson()) light->SetEnabled(false);
    // The light holds its full intensity of 8 until muzzleLightDelay has passed since the shot,
    // then falls. At a reduction of 100 per second it is out 0.08 seconds later.
    if (!light || !light->enabled() || engine::Time::time() - shootStartTime <= muzzleLightDelay) return;
    light->intensity = std::max(light->intensity - muzzleLightReduction * dt, 0.0f);
    if (light->intensity <= 0.0f) light->SetEnabled(false);
}

// Brings the round's model back 0.3 seconds into the reload, after Fire has hidden it.
engine::Routine WeaponBehavior::ShowRpgBullet()
{
    co_await engine::Wait(0.3f);
    if (bulletRpg2) bulletRpg2->SetActive(true);
}

// Shows the no-bullet panel only while the archive's flag for it is unset, but the floating
// message each time. Without a LoadingOnces instance the message is in English.
void WeaponBehavior::ShowNoAmmoTips()
{
    if (SimpleHUD* hud = SimpleHUD::Instance(); hud && !ArchiveData::GetInstance().GetIsShowNoBullet())
        hud->ShowNoBulletPlane();
    const LoadingOnces* boot = LoadingOnces::Instance();
    ShowTips(NoAmmoMessage(boot ? boot->currentGameLanguage : GameLanguage::English));
}

const char* WeaponBehavior::NoAmmoMessage(GameLanguage language)
{
    switch (language) {
    case GameLanguage::ChineseSimplified: return "子弹不足";
    case GameLanguage::ChineseTraditional: return "子彈不足";
    case GameLanguage::Japanese: return "弾丸が足りない";
    default: return "NO AMMO";
    }
}

void WeaponBehavior::ShowTips(const std::string& str)
{
    if (GameUtility* utility = GameUtility::Instance()) utility->CreateDoMoveTips(str, 0.5f);
}

// Links each authored field to the name under which its value is described. State that arises in
// play, such as shootStartTime or canShoot, is left out. A renamed member should keep its string
// if existing data uses it, and a new authored field needs an entry here.
void WeaponBehavior::Describe(engine::FieldList<WeaponBehavior> fields)
{
    fields.Field("weaponNumber", &WeaponBehavior::weaponNumber)
        .Field("unarmed", &WeaponBehavior::unarmed)
        .Field("NeedAssit", &WeaponBehavior::NeedAssit)
        .Field("NeedBulletHole", &WeaponBehavior::NeedBulletHole)
        .Field("ammo", &WeaponBehavior::ammo)
        .Field("haveWeapon", &WeaponBehavior::haveWeapon)
        .Field("cycleSelect", &WeaponBehavior::cycleSelect)
        .Field("addsToTotalWeaps", &WeaponBehavior::addsToTotalWeaps)
        .Field("droppable", &WeaponBehavior::droppable)
        .Field("dropWillDupe", &WeaponBehavior::dropWillDupe)
        .Field("weaponDropObj", &WeaponBehavior::weaponDropObj)
        .Field("bulletsLeft", &WeaponBehavior::bulletsLeft)
        .Field("bulletsPerClip", &WeaponBehavior::bulletsPerClip)
        .Field("bulletsToReload", &WeaponBehavior::bulletsToReload)
        .Field("maxAmmo", &WeaponBehavior::maxAmmo)
        .Field("doReload", &WeaponBehavior::doReload)
        .Field("damage", &WeaponBehavior::damage)
        .Field("force", &WeaponBehavior::force)
        .Field("range", &WeaponBehavior::range)
        .Field("offhandMeleeRange", &WeaponBehavior::offhandMeleeRange)
        .Field("offhandMeleeDamage", &WeaponBehavior::offhandMeleeDamage)
        .Field("bulletMask", &WeaponBehavior::bulletMask)
        .Field("fireRate", &WeaponBehavior::fireRate)
        .Field("semiAuto", &WeaponBehavior::semiAuto)
        .Field("silentShots", &WeaponBehavior::silentShots)
        .Field("burstFire", &WeaponBehavior::burstFire)
        .Field("burstShots", &WeaponBehavior::burstShots)
        .Field("burstAndAuto", &WeaponBehavior::burstAndAuto)
        .Field("fireModeSelectable", &WeaponBehavior::fireModeSelectable)
        .Field("projectileCount", &WeaponBehavior::projectileCount)
        .Field("shotSpread", &WeaponBehavior::shotSpread)
        .Field("useRecoilIncrease", &WeaponBehavior::useRecoilIncrease)
        .Field("shotsBeforeRecoil", &WeaponBehavior::shotsBeforeRecoil)
        .Field("aimDirRecoilIncrease", &WeaponBehavior::aimDirRecoilIncrease)
        .Field("fireableUnderwater", &WeaponBehavior::fireableUnderwater)
        .Field("readyTime", &WeaponBehavior::readyTime)
        .Field("PistolSprintAnim", &WeaponBehavior::PistolSprintAnim)
        .Field("meleeSwingDelay", &WeaponBehavior::meleeSwingDelay)
        .Field("offhandMeleeAttack", &WeaponBehavior::offhandMeleeAttack)
        .Field("meleeAttackTime", &WeaponBehavior::meleeAttackTime)
        .Field("offhandMeleeDelay", &WeaponBehavior::offhandMeleeDelay)
        .Field("meleeIfNoAmmo", &WeaponBehavior::meleeIfNoAmmo)
        .Field("projectilePoolIndex", &WeaponBehavior::projectilePoolIndex)
        .Field("projSpawnForward", &WeaponBehavior::projSpawnForward)
        .Field("projectileForce", &WeaponBehavior::projectileForce)
        .Field("pullProjectileForce", &WeaponBehavior::pullProjectileForce)
        .Field("minimumProjForce", &WeaponBehavior::minimumProjForce)
        .Field("bulletOffset", &WeaponBehavior::bulletOffset)
        .Field("projRotUp", &WeaponBehavior::projRotUp)
        .Field("projRotSide", &WeaponBehavior::projRotSide)
        .Field("tpWeaponAnimType", &WeaponBehavior::tpWeaponAnimType)
        .Field("fuseTime", &WeaponBehavior::fuseTime)
        .Field("bulletRpg2", &WeaponBehavior::bulletRpg2)
        .Field("reloadTime", &WeaponBehavior::reloadTime)
        .Field("reloadLastTime", &WeaponBehavior::reloadLastTime)
        .Field("fireOnRelease", &WeaponBehavior::fireOnRelease)
        .Field("pullTime", &WeaponBehavior::pullTime)
        .Field("releaseTime", &WeaponBehavior::releaseTime)
        .Field("maxHoldTime", &WeaponBehavior::maxHoldTime)
        .Field("useWeaponKick", &WeaponBehavior::useWeaponKick)
        .Field("kickUp", &WeaponBehavior::kickUp)
        .Field("kickSide", &WeaponBehavior::kickSide)
        .Field("kickRoll", &WeaponBehavior::kickRoll)
        .Field("useViewClimb", &WeaponBehavior::useViewClimb)
        .Field("viewClimbUp", &WeaponBehavior::viewClimbUp)
        .Field("viewClimbSide", &WeaponBehavior::viewClimbSide)
        .Field("viewClimbRight", &WeaponBehavior::viewClimbRight)
        .Field("viewKickIncrease", &WeaponBehavior::viewKickIncrease)
        .Field("gunAnglesTarget", &WeaponBehavior::gunAnglesTarget)
        .Field("weaponMesh", &WeaponBehavior::weaponMesh)
        .Field("shadeWeapon", &WeaponBehavior::shadeWeapon)
        .Field("manualShadingMode", &WeaponBehavior::manualShadingMode)
        .Field("ignoreMeshShading", &WeaponBehavior::ignoreMeshShading)
        .Field("updateInterval", &WeaponBehavior::updateInterval)
        .Field("strafeRoll", &WeaponBehavior::strafeRoll)
        .Field("blockRoll", &WeaponBehavior::blockRoll)
        .Field("backstabRoll", &WeaponBehavior::backstabRoll)
        .Field("useLight", &WeaponBehavior::useLight)
        .Field("useZoomSwitch", &WeaponBehavior::useZoomSwitch)
        .Field("lightOn", &WeaponBehavior::lightOn)
        .Field("spot", &WeaponBehavior::spot)
        .Field("point", &WeaponBehavior::point)
        .Field("lightConeMesh", &WeaponBehavior::lightConeMesh)
        .Field("zoomFOV", &WeaponBehavior::zoomFOV)
        .Field("canZoom", &WeaponBehavior::canZoom)
        .Field("zoomIsBlock", &WeaponBehavior::zoomIsBlock)
        .Field("blockDefenseAmt", &WeaponBehavior::blockDefenseAmt)
        .Field("blockCoverage", &WeaponBehavior::blockCoverage)
        .Field("onlyBlockMelee", &WeaponBehavior::onlyBlockMelee)
        .Field("hitCancelsBlock", &WeaponBehavior::hitCancelsBlock)
        .Field("blockSound", &WeaponBehavior::blockSound)
        .Field("showZoomedCrosshair", &WeaponBehavior::showZoomedCrosshair)
        .Field("cantMoveOnZoom", &WeaponBehavior::cantMoveOnZoom)
        .Field("muzzleFlash", &WeaponBehavior::muzzleFlash)
        .Field("TPmuzzleRenderer", &WeaponBehavior::TPmuzzleRenderer)
        .Field("useMuzzleSmoke", &WeaponBehavior::useMuzzleSmoke)
        .Field("muzzleSmokeParticles", &WeaponBehavior::muzzleSmokeParticles)
        .Field("muzzleSmokeOffset", &WeaponBehavior::muzzleSmokeOffset)
        .Field("muzzleSmokeAlpha", &WeaponBehavior::muzzleSmokeAlpha)
        .Field("thirdPersonSmokePos", &WeaponBehavior::thirdPersonSmokePos)
        .Field("useBarrelSmoke", &WeaponBehavior::useBarrelSmoke)
        .Field("barrelSmokeParticles", &WeaponBehavior::barrelSmokeParticles)
        .Field("barrelSmokeShots", &WeaponBehavior::barrelSmokeShots)
        .Field("barrelSmokeOffset", &WeaponBehavior::barrelSmokeOffset)
        .Field("barrelSmokeDuration", &WeaponBehavior::barrelSmokeDuration)
        .Field("useFlameFire", &WeaponBehavior::useFlameFire)
        .Field("FlameFireSystemParticles", &WeaponBehavior::FlameFireSystemParticles)
        .Field("FlameFireOffset", &WeaponBehavior::FlameFireOffset)
        .Field("FlameFireForward", &WeaponBehavior::FlameFireForward)
        .Field("spawnShell", &WeaponBehavior::spawnShell)
        .Field("shellRBPoolIndex", &WeaponBehavior::shellRBPoolIndex)
        .Field("shellEjectPosition", &WeaponBehavior::shellEjectPosition)
        .Field("shellEjectPositionZoom", &WeaponBehavior::shellEjectPositionZoom)
        .Field("shellEjectPositionTP", &WeaponBehavior::shellEjectPositionTP)
        .Field("shellEjectDelay", &WeaponBehavior::shellEjectDelay)
        .Field("shellScale", &WeaponBehavior::shellScale)
        .Field("shellForce", &WeaponBehavior::shellForce)
        .Field("shellUp", &WeaponBehavior::shellUp)
        .Field("shellSide", &WeaponBehavior::shellSide)
        .Field("shellForward", &WeaponBehavior::shellForward)
        .Field("shellRotateUp", &WeaponBehavior::shellRotateUp)
        .Field("shellRotateSide", &WeaponBehavior::shellRotateSide)
        .Field("shellDuration", &WeaponBehavior::shellDuration)
        .Field("muzzleLightComponent", &WeaponBehavior::muzzleLightComponent)
        .Field("muzzleLightDelay", &WeaponBehavior::muzzleLightDelay)
        .Field("muzzleLightReduction", &WeaponBehavior::muzzleLightReduction)
        .Field("useTracers", &WeaponBehavior::useTracers)
        .Field("tracerDist", &WeaponBehavior::tracerDist)
        .Field("tracerSwimDist", &WeaponBehavior::tracerSwimDist)
        .Field("tracerDistTp", &WeaponBehavior::tracerDistTp)
        .Field("tracerOffset", &WeaponBehavior::tracerOffset)
        .Field("smokeForward", &WeaponBehavior::smokeForward)
        .Field("lowerGunForSwim", &WeaponBehavior::lowerGunForSwim)
        .Field("offhandThrowReadyMod", &WeaponBehavior::offhandThrowReadyMod)
        .Field("verticalWeapon", &WeaponBehavior::verticalWeapon)
        .Field("fireSnd", &WeaponBehavior::fireSnd)
        .Field("meleeSnd", &WeaponBehavior::meleeSnd)
        .Field("noammoSnd", &WeaponBehavior::noammoSnd)
        .Field("reloadSnd", &WeaponBehavior::reloadSnd)
        .Field("reloadLastSnd", &WeaponBehavior::reloadLastSnd)
        .Field("readySnd", &WeaponBehavior::readySnd)
        .Field("pullSnd", &WeaponBehavior::pullSnd)
        .Field("weaponMeshAnimator", &WeaponBehavior::weaponMeshAnimator);
}

} // namespace game
