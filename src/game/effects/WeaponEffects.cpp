/*
 * Turns hits, shots and blasts into particles, sounds and surface marks. A hit picks an effect
 * object and a clip from the tag of the struck collider, moves the effect to the hit point,
 * replays its particles and plays the clip there. Marks are taken from the pool and hung on the
 * struck object with its scale cancelled, while tracers come from one of two particle systems.
 * ImpactEffects also stores the player's current weapon, and BulletTracers picks its particle
 * system only once a weapon is stored.
 */
#include "game/effects/WeaponEffects.h"

#include "engine/audio/AudioClipCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/FieldCodec.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/archive/ArchiveData.h"
#include "game/effects/FadeOutDecals.h"
#include "game/effects/PelObjectPool.h"
#include "game/enemies/PlayAudioAtPos.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

#include <array>
#include <cmath>

namespace game {

namespace {

constexpr int kNoMarkLayer = 9;
constexpr int kEnemyLayer = 13;
// A surface with one of these tags, or on one of the two layers above, gets no mark from
// BulletMarks.
constexpr std::array kNoMarkTags = {"NoHitMark", "PickUp", "Flesh", "Usable", "Water"};
constexpr float kMarkLift = 0.025f;
// Scales closer to 1 than this count as unscaled.
constexpr float kUnitScaleTolerance = 1e-10f;
constexpr float kImpactMinDistance = 3.0f;
constexpr float kImpactMaxDistance = 500.0f;

// 1 / scale, component by component; a zero component (a collapsed object) is left unscaled.
glm::vec3 Cancel(const glm::vec3& scale)
{
    // Starting from ones is what leaves a zero axis alone: (2, 0.5, 0) gives (0.5, 2, 1).
    glm::vec3 inverse(1.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (scale[axis] != 0.0f) inverse[axis] = 1.0f / scale[axis];
    return inverse;
}

bool IsUnitScale(const glm::vec3& scale)
{
    // The squared length is compared, so 1e-10 stands for a difference of about 0.00001. A scale
    // of 1.001 on one axis gives 1e-6 and counts as scaled.
    const glm::vec3 difference = scale - glm::vec3(1.0f);
    return glm::dot(difference, difference) < kUnitScaleTolerance;
}

// The list must not be empty; both callers check that first. The size is passed as the upper
// bound, so the index is valid only because the integer Range leaves that bound out.
template <class T>
const T& PickAny(const std::vector<T>& items)
{
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

} // namespace

// Only capacity is reserved and the buffer stays empty. It need not reallocate while it holds no
// more than kParticleBufferSize particles.
void WeaponEffects::Awake() { activeParticles.reserve(kParticleBufferSize); }

void WeaponEffects::Start()
{
    // References that are already set are kept. The walker is looked for on this object first and
    // in the whole scene only after that.
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = engine::GameObject::FindObjectOfType<PlayerWeapons>();
    if (!FPSWalkerComponent) FPSWalkerComponent = GetComponent<FPSRigidBodyWalker>();
    if (!FPSWalkerComponent) FPSWalkerComponent = engine::GameObject::FindObjectOfType<FPSRigidBodyWalker>();
    if (!CameraControlComponent) CameraControlComponent = engine::GameObject::FindObjectOfType<CameraControl>();
}

void WeaponEffects::EmitRate(engine::ParticleSystem& particles)
{
    // Under the default rounding mode a rate of 2.5 emits 2 and 3.5 emits 4; a rate of 0.5 or less
    // emits nothing.
    particles.Emit(static_cast<int>(std::nearbyint(particles.emission.rateOverTime)));
}

// Particles on the effect object itself or deeper than its direct children are not started here.
// The result is null when no direct child has a particle system.
engine::ParticleSystem* WeaponEffects::PlayEffectAt(engine::GameObject& effect, const glm::vec3& position)
{
    effect.SetActive(true);
    effect.transform().SetPosition(position);
    engine::ParticleSystem* last = nullptr;
    for (engine::Transform* child : effect.transform().children()) {
        if (auto* particles = child->gameObject().GetComponent<engine::ParticleSystem>()) {
            particles->Play();
            last = particles;
        }
    }
    return last;
}

void WeaponEffects::ChooseSound(const ClipList& clips)
{
    // An empty list, or one whose first entry is null, leaves hitSound as an earlier hit set it.
    if (!clips.empty() && clips.front()) hitSound = PickAny(clips);
}

engine::GameObject* WeaponEffects::FleshImpactForBloodColour() const
{
    // Must come before the range check, whose fallback reads front(). With three effects, colours
    // 0 to 2 are used as they are, while 3 or -1 is logged and gives the first effect.
    if (fleshImpact.empty()) return nullptr;
    const int colour = ArchiveData::GetInstance().GetBloodColor();
    if (colour < 0 || colour >= static_cast<int>(fleshImpact.size())) {
        engine::Log::Error("WeaponEffects: stored blood colour {} has no impact effect (0 to {}); using 0", colour,
                           fleshImpact.size() - 1);
        return fleshImpact.front().get();
    }
    return fleshImpact[static_cast<std::size_t>(colour)].get();
}

bool WeaponEffects::ImpactEffects(engine::Collider* hitcol, const glm::vec3& hitPoint, bool NpcAttack, bool meleeAttack,
                                  const glm::vec3& rayNormal)
{
    // Refreshed on each hit, because the volume below and the tracer choice in BulletTracers both
    // read the stored weapon. Without an inventory the earlier value stays.
    if (PlayerWeapons* inventory = PlayerWeaponsComponent.get())
        WeaponBehaviorComponent = inventory->CurrentWeaponBehaviorComponent;

    bool rotateParticle = false;
    impactObj = nullptr;
    if (hitcol) {
        const engine::GameObject& surface = hitcol->gameObject();
        if (surface.CompareTag("Metal")) {
            impactObj = metalImpact;
            rotateParticle = true;
            ChooseSound(meleeAttack ? metalImpactSoundsMelee : metalImpactSounds);
        } else if (surface.CompareTag("HitBox") || surface.CompareTag("Flesh")) {
            impactObj = FleshImpactForBloodColour();
            ChooseSound(meleeAttack ? fleshImpactSoundsMelee : fleshImpactSounds);
        } else {
            impactObj = metalImpact;
            ChooseSound(meleeAttack ? defaultImpactSoundsMelee : defaultImpactSounds);
        }
    }
    // LookRotation needs a direction, so a zero normal leaves the effect turned as it was.
    if (engine::GameObject* effect = impactObj.get()) {
        // Sparks off metal fly out of the surface; the other effects look the same from every side.
        if (rotateParticle && glm::length(rayNormal) > 0.0f)
            effect->transform().SetRotation(engine::Quaternion::LookRotation(rayNormal));
        // partSys changes only when something was played, so it keeps the last system that really
        // ran.
        if (engine::ParticleSystem* played = PlayEffectAt(*effect, hitPoint)) partSys = played;
    }

    // The first matching case wins. An NPC hit, a missing weapon or active melee gives full volume
    // before the weapon's firing type is looked at. A weapon with two or more projectiles gets 0.2
    // even if it is semi-automatic, as one shot can land several impacts; other automatic weapons
    // get 0.8.
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (NpcAttack || !weapon || weapon->meleeActive)
        hitVolumeAmt = 1.0f;
    else if (weapon->projectileCount >= 2)
        hitVolumeAmt = 0.2f;
    else if (weapon->semiAuto)
        hitVolumeAmt = 1.0f;
    else
        hitVolumeAmt = 0.8f;
    // The positional sound source follows the sound switch.
    if (hitSound)
        PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, hitVolumeAmt, 1.0f, 1.0f, kImpactMinDistance, kImpactMaxDistance);
    return true;
}

// The pooled object is only a holder, and its first child is the visible mark. The holder follows
// the struck object and cancels its scale, while the mark keeps its own size and turn under it.
// The steps depend on their order: detach the mark, fit the holder, then attach the mark again.
void WeaponEffects::BulletMarks(const engine::RaycastHit& hit, bool meleeAttack)
{
    const std::vector<int>& marks = meleeAttack ? metalMarksMeleeID : metalMarksID;
    PelObjectPool* pool = PelObjectPool::instance;
    if (marks.empty() || !pool || !hit.collider) return;
    engine::GameObject& surface = hit.collider->gameObject();
    if (surface.layer() == kNoMarkLayer || surface.layer() == kEnemyLayer) return;
    for (const char* tag : kNoMarkTags)
        if (surface.CompareTag(tag)) return;

    markObjID = PickAny(marks);
    // Lifted slightly along the normal so that the mark does not lie in the same plane as the
    // surface and flicker.
    engine::GameObject* holder =
        pool->SpawnPooledObj(markObjID, hit.point + hit.normal * kMarkLift, engine::Quaternion::identity);
    if (!holder || holder->transform().childCount() == 0) return;
    engine::Transform& mark = *holder->transform().GetChild(0);
    if (auto* decal = mark.gameObject().GetComponent<FadeOutDecals>()) decal->InitializeDecal();
    // Detached so that moving, turning and rescaling the holder below does not carry the mark
    // along.
    mark.SetParent(nullptr);
    mark.SetRotation(engine::Quaternion::FromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), hit.normal));
    // Read while the mark has no parent, so this is its size free of any surface scale.
    const glm::vec3 markScale = mark.localScale();

    engine::Transform& target = surface.transform();
    engine::Transform& holderTransform = holder->transform();
    holderTransform.SetParent(&target);
    holderTransform.SetLocalScale(glm::vec3(1.0f));
    // With the holder's axes along the target's, cancelling the scale axis by axis works; a turned
    // holder would leave the mark skewed.
    holderTransform.SetRotation(target.rotation());
    const glm::vec3 targetScale = target.localScale();
    // Only one level is cancelled: the target's own scale if it is not 1, otherwise its parent's.
    // A target scaled (2, 1, 4) gives the holder (0.5, 1, 0.25), and the product is 1 on each
    // axis. Testing for a missing parent here also keeps the next branch from dereferencing null.
    if (!IsUnitScale(targetScale) || !target.parent())
        holderTransform.SetLocalScale(Cancel(targetScale));
    else if (const glm::vec3 parentScale = target.parent()->localScale(); !IsUnitScale(parentScale))
        holderTransform.SetLocalScale(Cancel(parentScale));

    mark.SetParent(&holderTransform);
    // Set again after attaching, so that the local scale is the saved one whatever the change of
    // parent did to it.
    mark.SetLocalScale(markScale);
    if (meleeAttack) {
        mark.RotateAround(hit.point, hit.normal, static_cast<float>(engine::Random::Range(-70, 70)));
    } else {
        // One random amount goes to both x and z, the axes lying in the surface. The y axis was
        // turned onto the normal, so it keeps its scale.
        const float stretch = engine::Random::Range(-0.25f, 0.25f);
        mark.SetLocalScale(glm::vec3(markScale.x + stretch, markScale.y, markScale.z + stretch));
        mark.RotateAround(hit.point, hit.normal, static_cast<float>(engine::Random::Range(-50, 50)));
    }
}

void WeaponEffects::BulletTracers(const glm::vec3& direction, const glm::vec3& position, float tracerDist, float,
                                  bool isPlayer)
{
    // Until a weapon has been stored, tracerParticles stays as it is. The condition groups as (not
    // the player, or third person), so the player's own system is used only for the player's shots
    // outside third person.
    if (WeaponBehaviorComponent) {
        const bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPerson;
        tracerParticles = !isPlayer || thirdPerson ? npcTracerParticles : playerTracerParticles;
    }
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    engine::ParticleSystem* tracers = tracerParticles.get();
    if (!walker || walker->holdingBreath || !tracers) return;
    // The tracer starts tracerDist along the shot: from (0, 1, 0) in direction (0, 0, 1) with 2 it
    // starts at (0, 1, 2).
    numParticlesAlive = EmitTracer(*tracers, activeParticles, position + direction * tracerDist, direction);
}

int WeaponEffects::EmitTracer(engine::ParticleSystem& tracers, std::vector<engine::Particle>& buffer,
                              const glm::vec3& start, const glm::vec3& direction)
{
    tracers.transform().SetPosition(start);
    EmitRate(tracers);
    // The count covers every particle still alive in the system, earlier tracers included.
    const int alive = tracers.GetParticles(buffer);
    // With nothing alive the index below would be -1.
    if (alive == 0) return 0;
    // The last entry is taken as the newest particle. If the rate emits several, the others keep
    // the velocity the system gave them.
    buffer[static_cast<std::size_t>(alive - 1)].velocity = direction * tracers.main.startSpeed;
    // The buffer is a copy, so the new velocity counts only once it is written back.
    tracers.SetParticles(buffer, alive);
    return alive;
}

void WeaponEffects::ExplosionEffect(const glm::vec3& position, int type)
{
    explosionObj = type == 0 ? explosion : explosionFog;
    if (engine::GameObject* effect = explosionObj.get()) PlayEffectAt(*effect, position);
}

void WeaponEffects::ZombieExplosionEffect(const glm::vec3& position)
{
    zombieExplosionObj = zombieExplosion;
    if (engine::GameObject* effect = zombieExplosionObj.get()) PlayEffectAt(*effect, position);
}

void WeaponEffects::Describe(engine::FieldList<WeaponEffects> fields)
{
    // Binds the configured members to their names. Working state such as impactObj, hitSound and
    // tracerParticles is left out, because the methods above set it.
    fields.Field("metalImpact", &WeaponEffects::metalImpact)
        .Field("fleshImpact", &WeaponEffects::fleshImpact)
        .Field("explosion", &WeaponEffects::explosion)
        .Field("explosionFog", &WeaponEffects::explosionFog)
        .Field("zombieExplosion", &WeaponEffects::zombieExplosion)
        .Field("metalMarksID", &WeaponEffects::metalMarksID)
        .Field("metalMarksMeleeID", &WeaponEffects::metalMarksMeleeID)
        .Field("npcTracerParticles", &WeaponEffects::npcTracerParticles)
        .Field("playerTracerParticles", &WeaponEffects::playerTracerParticles)
        .Field("defaultImpactSounds", &WeaponEffects::defaultImpactSounds)
        .Field("metalImpactSounds", &WeaponEffects::metalImpactSounds)
        .Field("fleshImpactSounds", &WeaponEffects::fleshImpactSounds)
        .Field("defaultImpactSoundsMelee", &WeaponEffects::defaultImpactSoundsMelee)
        .Field("metalImpactSoundsMelee", &WeaponEffects::metalImpactSoundsMelee)
        .Field("fleshImpactSoundsMelee", &WeaponEffects::fleshImpactSoundsMelee);
}

} // namespace game
