/*
 * Tracks whether the local player is unhurt, hurt, dead or revived, and runs the feedback around
 * it. Damage enters through ApplyDamage, which lessens it by a block, takes it from the shields
 * before the hit points and calls OnDeath once fewer than 1 hit point is left. The answer to the
 * revival offer comes back through IsRevival, which ends in Die or in a rearmed, respawned player.
 * Update polls the use and bullet-time inputs, regenerates health and eases the time scale, while
 * physics contacts drive the taking of pickups. Fewer than 1 hit point means dead throughout:
 * healing, hunger and thirst then do nothing.
 */
#include "game/player/FPSPlayer.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/SceneManager.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/archive/ArchiveData.h"
#include "game/enemies/TargetScript.h"
#include "game/events/EventDispatcher.h"
#include "game/events/EventStringEnum.h"
#include "game/hud/SimpleHUD.h"
#include "game/match/GameConfig.h"
#include "game/match/GameController.h"
#include "game/match/GameControllerNormalMode.h"
#include "game/pickups/Pickup.h"
#include "game/pickups/WeaponPickup.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/InputControl.h"
#include "game/player/LevelLoadFade.h"
#include "game/player/PainFade.h"
#include "game/player/SmoothMouseLook.h"
#include "game/progression/EquipUIData.h"
#include "game/progression/TalentLoader.h"
#include "game/progression/equip.h"
#include "game/services/AdvertManager.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float bulletTimeCheckInterval = 0.1f;
// Time-scale change per second of real time while easing into or out of bullet time.
constexpr float timeScaleRate = 3.0f;
// Easing back to normal speed jumps to exactly 1 once it is this close.
constexpr float timeScaleSnap = 0.05f;
constexpr float painFadeLength = 0.75f;
constexpr float hitMarkerLength = 0.3f;
// A revival always brings the player back to this, however high the maximum is.
constexpr float revivalHitPoints = 100.0f;
constexpr int playerLayer = 8;
constexpr float levelFadeInLength = 1.5f;
constexpr float restartFadeLength = 1.2f;
// The talent that raises the armour.
constexpr int shieldTalent = 12;
constexpr const char* usableTag = "Usable";
// A use tap is a press and release this close together, acted on this soon after the press.
constexpr float useTapLength = 0.4f;

} // namespace

void FPSPlayer::Start()
{
    const auto sources = gameObject().GetComponents<engine::AudioSource>();
    // References that are already set are kept. With a single audio source hitmarkfx stays null,
    // which is why its users test it first.
    if (!otherfx && !sources.empty()) otherfx = sources[0];
    if (!hitmarkfx && sources.size() > 1) hitmarkfx = sources[1];
    for (auto* source : {otherfx.get(), hitmarkfx.get()})
        if (source) source->spatialBlend = 0.0f;
    if (!FPSWalkerComponent) FPSWalkerComponent = GetComponent<FPSRigidBodyWalker>();
    if (!MouseLookComponent) MouseLookComponent = GetComponentInChildren<SmoothMouseLook>();
    if (painFadeObj) {
        // The tint set on the overlay image replaces the default PainColor, and PainFeedback
        // starts from it at each hit.
        if (auto* image = painFadeObj->GetComponent<engine::Image>()) PainColor = image->color;
        painFadeObj->SetActive(true);
    }
    // A level can begin while the time scale is still slowed, so it is put back to normal along
    // with the physics step that EaseTimeScale multiplies.
    engine::Time::SetTimeScale(1.0f);
    initialFixedTime = 0.02f;
    IgnoreCollisions();
    if (levelLoadFadeRef) levelLoadFadeRef->FadeIn(engine::Color(0.0f, 0.0f, 0.0f, 1.0f), levelFadeInLength);
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
        EventStringEnum::OnVolumeChanged, this, &FPSPlayer::AudioSourcesMusicChanged);
    // OnDestroy removes the listener only if this is set, so a player destroyed before Start does
    // not unregister something it never registered.
    subscribed = true;
    // The event only reports later changes, so the current sound setting has to be applied once by
    // hand.
    AudioSourcesMusicChanged();
    activeDie = false;
    TakeArmour();
}

void FPSPlayer::OnDestroy()
{
    if (!subscribed) return;
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(
        EventStringEnum::OnVolumeChanged, this, &FPSPlayer::AudioSourcesMusicChanged);
    subscribed = false;
}

// These rules apply to whole layers, not just to this object. The first two calls set pairs
// without the player's layer; the loop then takes the player's layer out of contact with five
// others.
void FPSPlayer::IgnoreCollisions()
{
    engine::Physics::IgnoreLayerCollision(11, 12);
    engine::Physics::IgnoreLayerCollision(12, 12);
    for (const int layer : {2, 13, 12, 11, 10}) engine::Physics::IgnoreLayerCollision(playerLayer, layer);
}

// Sums the defence of each equipped piece at its level, then scales the sum by the talent: pieces
// of 20 and 30 with a factor of 1.2 give 60 shield points. The sum is added to what ShieldsPoints
// already holds, so this must run once, from zero. The result is also kept as the maximum that a
// revival restores.
void FPSPlayer::TakeArmour()
{
    const std::vector<EquipmentsDatas>& pieces = equip::Equips();
    for (std::size_t i = 0; i < pieces.size(); ++i) ShieldsPoints += EquipUIData::GetDefenceAdd(i, pieces[i].Level);
    ShieldsPoints *= TalentLoader::IncreaseFactor(shieldTalent);
    MaxshieldsPoints = ShieldsPoints;
}

void FPSPlayer::AudioSourcesMusicChanged()
{
    const float volume = ArchiveData::GetInstance().GetSoundIsOn() ? 1.0f : 0.0f;
    for (auto* source : {otherfx.get(), hitmarkfx.get(), lowHealthSound.get()})
        if (source) source->volume = volume;
}

// A positive amount raises hunger and a negative one lowers it, held between 0 and the maximum: 90
// plus 25 ends at 100. The time is stamped even when the clamp leaves the value unchanged.
void FPSPlayer::UpdateHunger(float amt)
{
    if (hitPoints < 1.0f) return;
    hungerPoints = std::clamp(hungerPoints + amt, 0.0f, maxHungerPoints);
    lastHungerTime = engine::Time::time();
}

void FPSPlayer::UpdateThirst(float amt)
{
    if (hitPoints < 1.0f) return;
    thirstPoints = std::clamp(thirstPoints + amt, 0.0f, maxThirstPoints);
    lastThirstTime = engine::Time::time();
}

void FPSPlayer::Update()
{
    if (allowBulletTime) {
        const InputControl* input = GetComponent<InputControl>();
        if (input && input->bulletTimePress) ToggleBulletTime();
    }
    // The input is read on frames but used in the physics contact callbacks, so the press and
    // release times are stored here for TouchUsable to judge.
    UpdateUseInput();
    Regenerate();
    UpdateHitmarker();
    UpdateLowHealthSound();
    EaseTimeScale();
}

// After every Update, so that the death camera has the last word over the look's own turning.
void FPSPlayer::LateUpdate() { LookAtKiller(); }

// Reacts only when the held state changes, so the two times mark the edges of a press and not its
// duration. A missing input component counts as not held.
void FPSPlayer::UpdateUseInput()
{
    const InputControl* input = GetComponent<InputControl>();
    const bool held = input && input->useHold;
    if (held == useHeld) return;
    useHeld = held;
    if (held) {
        usePressTime = engine::Time::time();
    } else {
        useReleaseTime = engine::Time::time();
        pickUpBtnState = true;
    }
}

void FPSPlayer::OnCollisionStay(const engine::Collision& collision)
{
    if (collision.collider) TouchUsable(*collision.collider);
}

void FPSPlayer::OnCollisionExit(const engine::Collision& collision)
{
    if (collision.collider) LeaveUsable(*collision.collider);
}

void FPSPlayer::OnTriggerStay(engine::Collider& other) { TouchUsable(other); }

void FPSPlayer::OnTriggerExit(engine::Collider& other) { LeaveUsable(other); }

// Runs for as long as the contact lasts. Without a fresh tap it only refreshes the icon; with one
// it uses the object and disarms itself until the use input is let go again.
void FPSPlayer::TouchUsable(engine::Collider& usable)
{
    if (!usable.gameObject().CompareTag(usableTag)) return;
    objToPickup = &usable;
    canPickUp = true;
    const float now = engine::Time::time();
    // Pressed at 10.0 and released at 10.1, the tap works until 10.4; released at 10.5 it is a
    // hold and takes nothing. Both times start at -8, so their difference is zero at first, and it
    // is the second test that keeps this from passing as a tap.
    const bool tapped = std::abs(useReleaseTime - usePressTime) < useTapLength && now < usePressTime + useTapLength;
    if (!pickUpBtnState || !tapped) {
        pickupTex = PickupIcon(usable);
        return;
    }
    // Every pickup on the object and above it takes the use; an object with none ignores it.
    for (engine::Transform* level = &usable.transform(); level; level = level->parent())
        for (Pickup* pickup : level->gameObject().GetComponents<Pickup>()) pickup->PickUpItem();
    // The contact goes on after the use, so the tap has to be spent here. Disarming the button and
    // moving the press time far into the past keep the next callback from using the same or a
    // neighbouring object with it.
    pickUpBtnState = false;
    if (FPSWalkerComponent) FPSWalkerComponent->cancelSprint = true;
    objToPickup = nullptr;
    usePressTime = -8.0f;
    canPickUp = false;
}

void FPSPlayer::LeaveUsable(const engine::Collider& usable)
{
    // With several usable objects in reach, leaving one that is not the current one must not clear
    // the one still being touched.
    if (objToPickup.get() != &usable) return;
    objToPickup = nullptr;
    canPickUp = false;
}

// Works from the specific to the general. An object that offers no weapon gets the plain icon. A
// weapon the player already has, or that would be a duplicate, gets the plain icon only if the
// pickup is removed on use, and the refusing one otherwise. A weapon that would take a slot in a
// full inventory gets the swap icon, if that is enabled.
engine::SpriteHandle FPSPlayer::PickupIcon(const engine::Collider& usable) const
{
    const WeaponPickup* weaponPickup = usable.GetComponentInParent<WeaponPickup>();
    const WeaponBehavior* offered =
        weaponPickup && weaponPickup->weaponObj ? weaponPickup->weaponObj->GetComponentInChildren<WeaponBehavior>(true)
                                                : nullptr;
    if (!offered) return pickupReticle;
    if (offered->haveWeapon || offered->dropWillDupe)
        return weaponPickup->removeOnUse ? pickupReticle : noPickupReticle;
    const PlayerWeapons* inventory = weaponPickup->PlayerWeaponsComponent.get();
    const bool replaces = inventory && inventory->totalWeapons == inventory->maxWeapons && offered->addsToTotalWeaps;
    return replaces && useSwapReticle ? swapReticle : pickupReticle;
}

// Starts once healthRegenDelay has passed without a hit, and each new hit restarts the wait. The
// limit is tested before healing, so the last step may pass it slightly: at 25 points per second,
// 99.9 plus a 0.02 s frame gives 100.4. A dead player also gets this far, but HealPlayer turns the
// call away.
void FPSPlayer::Regenerate()
{
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        engine::Time::time() - timeLastDamaged > healthRegenDelay)
        HealPlayer(healthRegenRate * engine::Time::deltaTime(), false);
}

// Caps at maximumHitPoints, which may be above the regeneration limit. It cannot bring back the
// dead; only IsRevival sets hit points again after a death.
void FPSPlayer::HealPlayer(float amount, bool)
{
    if (hitPoints < 1.0f) return;
    hitPoints = std::min(hitPoints + amount, maximumHitPoints);
}

void FPSPlayer::LookAtKiller()
{
    if (!deathLook || !deathLookObj || !MouseLookComponent) return;
    engine::Transform& look = MouseLookComponent->transform();
    look.LookAt(*deathLookObj);
    // Only the heading is kept, so the view stays level even when the killer stands higher or
    // lower.
    look.SetEulerAngles(glm::vec3(0.0f, look.eulerAngles().y, 0.0f));
}

void FPSPlayer::UpdateLowHealthSound()
{
    if (!lowHealthSound) return;
    // The warning loops strictly between 1 and 10 hit points, so both death and healing to 10 or
    // more stop it.
    const bool low = hitPoints > 1.0f && hitPoints < 10.0f;
    if (low && !lowHealthSound->isPlaying()) {
        lowHealthSound->loop = true;
        lowHealthSound->Play();
    } else if (!low && lowHealthSound->isPlaying()) {
        lowHealthSound->Stop();
    }
}

// Moves the time scale a step per frame toward bulletTimeSpeed or back to 1, and keeps the physics
// step and the pitch of the effects in line with it. At the default 0.35 the change takes about
// 0.22 s of real time each way.
void FPSPlayer::EaseTimeScale()
{
    const float scale = engine::Time::timeScale();
    // A scale of zero is left alone, since easing would start a stopped game moving again. During
    // a restart RestartMap has already set the scale.
    if (scale <= 0.0f || restarting) return;
    // The physics step shrinks with the time scale, so the number of steps per real second stays
    // the same: 0.02 at scale 1 becomes 0.007 at 0.35.
    engine::Time::SetFixedDeltaTime(initialFixedTime * scale);
    // Comparing with the state last announced plays each cue once per change, whichever method
    // switched bullet time.
    if (bullettimefxstate != bulletTimeActive) {
        bullettimefxstate = bulletTimeActive;
        const auto& cue = bulletTimeActive ? enterBulletTimeFx : exitBulletTimeFx;
        if (otherfx && cue) otherfx->PlayOneShot(cue);
    }
    for (auto* source : {otherfx.get(), hitmarkfx.get()})
        if (source) source->pitch = scale;
    // The easing runs on real time: scaled time is what it slows down.
    const float step = timeScaleRate * engine::Time::unscaledDeltaTime();
    if (bulletTimeActive) {
        // The last step lands exactly on the target. Adding or subtracting a full step there would
        // make the scale swing around it.
        engine::Time::SetTimeScale(std::abs(scale - bulletTimeSpeed) <= step
                                       ? bulletTimeSpeed
                                       : scale + (scale > bulletTimeSpeed ? -step : step));
    } else {
        if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) walker->moveSpeedMult = 1.0f;
        if (scale == 1.0f) return;
        const float eased = scale + (scale > 1.0f ? -std::min(step, scale - 1.0f) : std::min(step, 1.0f - scale));
        engine::Time::SetTimeScale(std::abs(eased - 1.0f) < timeScaleSnap ? 1.0f : eased);
    }
}

void FPSPlayer::ToggleBulletTime()
{
    bulletTimeActive = !bulletTimeActive;
    if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get())
        walker->moveSpeedMult = bulletTimeActive ? std::max(sloMoMoveSpeed, 1.0f) : 1.0f;
}

void FPSPlayer::ActivateBulletTime(float duration)
{
    if (bulletTimeActive) return;
    bulletTimeActive = true;
    // The routine is named so that Die can stop it before its time is up.
    StartRoutine("BulletTime", BulletTimeRoutine(duration));
}

engine::Routine FPSPlayer::BulletTimeRoutine(float duration)
{
    // The duration counts game time, which runs slowly here: 2 seconds at a scale of 0.35 last
    // nearly 6 real seconds. The end is only noticed at the next check, so it can come slightly
    // late.
    const float start = engine::Time::time();
    while (engine::Time::time() - start < duration) co_await engine::Wait(bulletTimeCheckInterval);
    bulletTimeActive = false;
}

bool FPSPlayer::IsTeamMate(int targetId) const
{
    // The first half of the battle's fighter list is the player's own side.
    const GameController* battle = GameController::instance;
    // With 10 fighters, ids 0 to 4 are on the player's side and 5 to 9 are not. The environment's
    // -1 has to be ruled out first, as it would pass the less-than test.
    return targetId != -1 && battle && battle->IsTeamMode && targetId < GameConfig::currentPlayerCount / 2;
}

// Order matters here: the block lessens the damage before it is taken, and the pain feedback comes
// after, because it chooses its sound by the hit points that are left. A player who is already
// dead leaves early, so one death calls OnDeath once.
void FPSPlayer::ApplyDamage(float damage, int targetId, engine::Transform* attacker, bool isMeleeAttack,
                            KillType killType)
{
    if (isGodMode || IsTeamMate(targetId)) return;
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    const bool blocked = attacker && Blocks(*attacker, isMeleeAttack);
    if (blocked) {
        // A defence of 0.75 lets 10 of 40 points through. The weapon needs no null test, as Blocks
        // only returns true when there is one.
        damage *= 1.0f - WeaponBehaviorComponent->blockDefenseAmt;
        blockState = true;
    }
    // Stamped for an invulnerable player too, so such a hit still holds back regeneration.
    timeLastDamaged = engine::Time::time();
    if (!invulnerable) TakePoints(damage);
    PainFeedback(damage, blocked);
    KickCamera(damage, blocked);
    if (WeaponBehavior* weapon = WeaponBehaviorComponent.get(); weapon && weapon->zoomIsBlock) {
        if (weapon->hitCancelsBlock)
            zoomed = false;
        else
            blockState = false;
    }
    if (hitPoints < 1.0f) OnDeath(targetId, killType);
}

// Decides whether the held weapon stops the hit and, if it does, also plays the block sound and
// sparks, so it should be called once per hit.
bool FPSPlayer::Blocks(const engine::Transform& attacker, bool isMeleeAttack)
{
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (!weapon || !weapon->zoomIsBlock || weapon->blockDefenseAmt <= 0.0f || !zoomed) return false;
    if (weapon->onlyBlockMelee && !isMeleeAttack) return false;
    // A weapon that has just swung is open.
    if (engine::Time::time() - weapon->shootStartTime <= weapon->fireRate) return false;
    // The dot product is 1 for an attacker straight ahead, 0 at the side and -1 behind. A coverage
    // of 0.5 therefore blocks within 60 degrees of the forward direction.
    blockAngle = engine::Vector3::Dot(engine::Vector3::Normalize(attacker.position() - transform().position()),
                                      transform().forward());
    if (blockAngle <= weapon->blockCoverage) return false;
    if (otherfx && weapon->blockSound) otherfx->PlayOneShot(weapon->blockSound);
    ShowBlockParticles();
    return true;
}

void FPSPlayer::ShowBlockParticles()
{
    const engine::Camera* camera = engine::Camera::main();
    if (!blockParticles || !camera) return;
    const engine::Transform& view = camera->transform();
    blockParticles->transform().SetPosition(view.position() + view.forward() * blockParticlesPos);
    for (auto* sparks : blockParticles->GetComponentsInChildren<engine::ParticleSystem>())
        sparks->Emit(static_cast<int>(std::lround(sparks->emission.rateOverTime)));
}

void FPSPlayer::KickCamera(float damage, bool blocked)
{
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Each kick is at least 50 either way, so a hit never barely nudges the view.
    const auto kick = [] {
        const int value = engine::Random::Range(-100, 101);
        if (value > 0 && value < 50) return 50;
        if (value < 0 && value > -50) return -50;
        return value;
    };
    const float pitch = static_cast<float>(kick());
    const float yaw = static_cast<float>(kick());
    engine::Transform& view = camera->transform();
    const glm::vec3 angles = view.localEulerAngles();
    const glm::quat target = engine::Quaternion::Euler(angles.x - pitch, angles.y - yaw, angles.z);
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    // The share of the way turned toward the kicked angles grows with the damage and is cut to
    // 0.15 below, so a kick of 100 degrees in pitch alone turns the view by 15 at most. With the
    // default amount of 0.016, 1 point of damage gives 6.25 and so already reaches that limit.
    float t = damage / (painScreenKickAmt * 10.0f);
    if (zoomed && weapon && !weapon->zoomIsBlock) t /= 3.0f;
    // A blocked hit gets a small fixed share whatever its damage.
    if (blocked) t = 0.025f;
    view.SetLocalRotation(engine::Quaternion::Slerp(view.localRotation(), target, std::clamp(t, 0.0f, 0.15f)));
}

void FPSPlayer::TakePoints(float damage)
{
    // Shields take the hit first and only the excess goes on: 30 shield points against 50 damage
    // reach -20, which is added to the hit points before the shields are set back to zero.
    if (ShieldsPoints <= 0.0f) {
        hitPoints -= damage;
        return;
    }
    ShieldsPoints -= damage;
    if (ShieldsPoints < 0.0f) {
        // What the shields could not hold comes off the hit points.
        hitPoints += ShieldsPoints;
        ShieldsPoints = 0.0f;
    }
}

void FPSPlayer::PainFeedback(float damage, bool blocked)
{
    if (painFadeObj && !blocked) {
        painFadeColor = PainColor;
        // A slightly varying opacity keeps repeated hits from looking identical.
        painFadeColor.a += engine::Random::Range(0.0f, 0.1f);
        painFadeObj->SetActive(true);
        if (auto* fade = painFadeObj->GetComponent<PainFade>()) fade->FadeIn(painFadeColor, painFadeLength);
    }
    const float now = engine::Time::time();
    // Limits pain sounds to one per half to three quarters of a second, however fast the hits
    // come. The colour fade above is not held back by this.
    if (now < gotHitTimer || !otherfx) return;
    if (FPSWalkerComponent && FPSWalkerComponent->holdingBreath) {
        if (painDrown) otherfx->PlayOneShot(painDrown);
    } else if (!blocked && painBig && painLittle) {
        // The strong cry is for a hit above 30 points or for a player left with fewer than 40.
        otherfx->PlayOneShot(damage > 30.0f || hitPoints < 40.0f ? painBig : painLittle);
    }
    gotHitTimer = now + engine::Random::Range(0.5f, 0.75f);
}

// Offers a revival and freezes the player until it is answered. A battle also reports the death
// and points the death camera at the killer; its offer needs the HUD. The solo mode offers only
// when a reward advert is loaded and otherwise declines at once.
void FPSPlayer::OnDeath(int targetId, KillType killType)
{
    SimpleHUD* hud = SimpleHUD::Instance();
    if (GameController* battle = GameController::instance) {
        battle->OnEnemyDeath(0, targetId, killType);
        // An environmental death (-1) has no killer to turn to.
        const auto& fighters = battle->all_players;
        if (targetId >= 0 && targetId < static_cast<int>(fighters.size())) {
            if (engine::GameObject* killer = fighters[static_cast<std::size_t>(targetId)].characterObj.get()) {
                deathLook = true;
                deathLookObj = &killer->transform();
            }
        }
        if (hud) {
            revivalPending = true;
            // The answer may come after the player object is gone, so the callback holds a
            // reference that it tests and not a bare pointer.
            hud->ShowRevivalPlane(targetId, [self = engine::Ref<FPSPlayer>(this)](bool revive) {
                if (self) self->IsRevival(revive);
            });
        }
    } else if (GameControllerNormalMode::instance) {
        const AdvertManager* adverts = AdvertManager::Instance();
        // Set before the branch because IsRevival ignores an answer while nothing is pending, and
        // the immediate refusal below would otherwise never reach Die.
        revivalPending = true;
        if (adverts && adverts->IsRewardLoaded() && hud) {
            hud->ShowNormalRevivalPlane([self = engine::Ref<FPSPlayer>(this)](bool revive) {
                if (self) self->IsRevival(revive);
            });
        } else {
            IsRevival(false);
        }
    }
    if (auto* target = GetComponent<TargetScript>()) target->RemoveThisTargetFromPLay();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.0f));
        // Keeps the body in place while the offer is open; an accepted revival lifts the
        // constraints again.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    // After an immediate refusal Die has already played the sound, and deathSoundPlayed prevents a
    // second one.
    PlayDeathSound();
}

// Cleared before anything else, pendingness lets one answer through per death. Declining leads to
// Die. Accepting undoes what the death did: the body is released, points and shields are restored,
// the death sound is armed again and the weapons are refilled before the mode respawns the player.
void FPSPlayer::IsRevival(bool revive)
{
    if (!revivalPending) return;
    revivalPending = false;
    if (!revive) {
        Die();
        return;
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetConstraints(engine::RigidbodyConstraints::None);
    hitPoints = std::min(revivalHitPoints, maximumHitPoints);
    ShieldsPoints = MaxshieldsPoints;
    deathSoundPlayed = false;
    if (MouseLookComponent) MouseLookComponent->SetEnabled(true);
    RearmAfterRevival();
    if (GameController* battle = GameController::instance) {
        // Only a battle death sets the death camera, so only this branch has to release it.
        deathLook = false;
        deathLookObj = nullptr;
        battle->RespawnPlayer();
    } else if (GameControllerNormalMode* solo = GameControllerNormalMode::instance) {
        solo->RespawnPlayer();
    }
}

void FPSPlayer::RearmAfterRevival()
{
    // Inactive children are searched too, so an inventory that is switched off is still found.
    PlayerWeapons* inventory = GetComponentInChildren<PlayerWeapons>(true);
    if (!inventory) return;
    inventory->deadDropped = false;
    const auto& order = inventory->weaponOrder;
    for (std::size_t position = 0; position < order.size(); ++position) {
        // Position 5 of the order keeps what it has, as in every revival.
        if (position == 5 || !order[position]) continue;
        if (auto* weapon = order[position]->GetComponent<WeaponBehavior>()) {
            weapon->ammo = weapon->maxAmmo;
            weapon->bulletsLeft = weapon->bulletsPerClip;
        }
    }
    inventory->StartSelectWeapon(ArchiveData::GetInstance().GetFirstWeaponIndex());
}

// Plays at most once per life, as both OnDeath and Die call it. With no source or clip nothing is
// marked as played, so a later call can still try.
void FPSPlayer::PlayDeathSound()
{
    if (deathSoundPlayed || !otherfx) return;
    const bool drowning = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    const auto& clip = drowning ? dieDrown : die;
    if (!clip) return;
    otherfx->PlayOneShot(clip);
    deathSoundPlayed = true;
}

void FPSPlayer::Die()
{
    bulletTimeActive = false;
    // Without this a routine left over from before the death could still clear the flag later.
    // With the flag off, EaseTimeScale brings the time scale back to 1.
    StopRoutine("BulletTime");
    activeDie = true;
    PlayDeathSound();
    StopWalking();
    if (levelLoadFadeRef) levelLoadFadeRef->StopAllRoutines();
}

// The time scale is reset first so that the fade does not run in slow motion, and restarting then
// keeps EaseTimeScale from changing it again.
void FPSPlayer::RestartMap()
{
    engine::Time::SetTimeScale(1.0f);
    if (levelLoadFadeRef) {
        // Ends a fade that is still running, so it cannot work against the one that loads the
        // level.
        levelLoadFadeRef->StopAllRoutines();
        levelLoadFadeRef->FadeAndLoadLevel(engine::Color(0.0f, 0.0f, 0.0f, 1.0f), restartFadeLength,
                                           engine::SceneManager::GetActiveScene().name());
    }
    restarting = true;
    StopWalking();
    if (WeaponBehaviorComponent) WeaponBehaviorComponent->shooting = false;
}

void FPSPlayer::StopWalking()
{
    if (!FPSWalkerComponent) return;
    FPSWalkerComponent->inputX = 0.0f;
    FPSWalkerComponent->inputY = 0.0f;
    FPSWalkerComponent->cancelSprint = true;
}

void FPSPlayer::UpdateHitTime()
{
    hitTime = engine::Time::time();
    // Clearing the flag makes the next UpdateHitmarker treat this as a new hit, so rapid hits each
    // sound again and restart the 0.3 s.
    hitMarkerState = false;
}

// Shows the marker on the first frame of the window and hides it on the first frame after. Melee
// hits show none. The early return while hitMarkerState is set keeps the sound from repeating each
// frame.
void FPSPlayer::UpdateHitmarker()
{
    if (engine::Time::time() - hitTime < hitMarkerLength) {
        const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
        if (hitMarkerState || (weapon && (weapon->IsMeleeWeapon() || weapon->meleeActive))) return;
        if (hitmarkerUiObj) hitmarkerUiObj->SetActive(true);
        PaintCrosshair(colorHit);
        if (hitmarkfx && hitMarker) hitmarkfx->PlayOneShot(hitMarker);
        hitMarkerState = true;
    } else if (hitMarkerState) {
        hitMarkerState = false;
        if (hitmarkerUiObj) hitmarkerUiObj->SetActive(false);
        PaintCrosshair(colorNormal);
    }
}

void FPSPlayer::PaintCrosshair(const engine::Color& color)
{
    if (!crosshairUiObj) return;
    // Hidden crosshair parts are painted too, so they have the right colour when they are switched
    // on.
    for (auto* image : crosshairUiObj->GetComponentsInChildren<engine::Image>(true)) image->color = color;
}

// Lists settings, assets and the starting hit points by name. Running state such as ShieldsPoints,
// hitTime and the use-input times is left out and starts from the defaults in the class.
void FPSPlayer::Describe(engine::FieldList<FPSPlayer> fields)
{
    fields.Field("hitPoints", &FPSPlayer::hitPoints)
        .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .Field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .Field("regenerateHealth", &FPSPlayer::regenerateHealth)
        .Field("maxRegenHealth", &FPSPlayer::maxRegenHealth)
        .Field("healthRegenDelay", &FPSPlayer::healthRegenDelay)
        .Field("healthRegenRate", &FPSPlayer::healthRegenRate)
        .Field("invulnerable", &FPSPlayer::invulnerable)
        .Field("blockParticles", &FPSPlayer::blockParticles)
        .Field("blockParticlesPos", &FPSPlayer::blockParticlesPos)
        .Field("painFadeObj", &FPSPlayer::painFadeObj)
        .Field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt)
        .Field("painLittle", &FPSPlayer::painLittle)
        .Field("painBig", &FPSPlayer::painBig)
        .Field("painDrown", &FPSPlayer::painDrown)
        .Field("die", &FPSPlayer::die)
        .Field("dieDrown", &FPSPlayer::dieDrown)
        .Field("lowHealthSound", &FPSPlayer::lowHealthSound)
        .Field("hitmarkerUiObj", &FPSPlayer::hitmarkerUiObj)
        .Field("crosshairUiObj", &FPSPlayer::crosshairUiObj)
        .Field("colorHit", &FPSPlayer::colorHit)
        .Field("colorNormal", &FPSPlayer::colorNormal)
        .Field("hitMarker", &FPSPlayer::hitMarker)
        .Field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .Field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
        .Field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed)
        .Field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx)
        .Field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx)
        .Field("levelLoadFadeRef", &FPSPlayer::levelLoadFadeRef)
        .Field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
        .Field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
        .Field("pickupReticle", &FPSPlayer::pickupReticle)
        .Field("swapReticle", &FPSPlayer::swapReticle)
        .Field("noPickupReticle", &FPSPlayer::noPickupReticle)
        .Field("useSwapReticle", &FPSPlayer::useSwapReticle);
}

} // namespace game
