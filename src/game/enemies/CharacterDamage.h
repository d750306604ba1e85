/*
 * Gathers the state and entry points of a damageable enemy: hit points, the pieces used when it
 * dies, and handles to its overhead display. Damage comes in through ApplyDamage, while Die and
 * RagDollDie are separate entries for death, the latter carrying a body and a force. Scene objects
 * are held through Ref handles, whereas the bars are a plain member that lives and ends with the
 * record.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"
#include "engine/data/Prefab.h"
#include "game/enemies/OverheadBars.h"

#include <functional>
#include "engine/core/Vector.h"
#include <memory>
#include <vector>

namespace engine {
// Names alone are enough here, since the members only wrap these types in Ref or take them by
// pointer. OverheadBars is held by value and so needs its full header.
class Animator;
class Image;
class Canvas;
class Rigidbody;
} // namespace engine

namespace game {

class AI;
class RemoveBody;

// The health record of a zombie-type enemy: hit points, hurt and death presentation (ragdoll or
// corpse), its overhead bars and the kill counters every zombie death advances.
class CharacterDamage : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    float hitPoints = 100.0f;
    float initialHitPoints = 0.0f;
    float attackForce = 2.75f;
    // Callbacks take no arguments, so each must capture what it needs, and anything captured by
    // pointer has to live as long as its entry here.
    std::vector<std::function<void()>> onDie;
    engine::Ref<engine::Animator> animatorMain;
    engine::Ref<AI> AIComponent;
    engine::Ref<RemoveBody> RemoveBodyComponent;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    engine::Prefab deadReplacement;
    engine::Ref<engine::GameObject> dead;
    Clip dieSound;
    Clip hurtSound;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    engine::Prefab gunItem;
    engine::Ref<engine::GameObject> gunObj;
    engine::Vector3 gunClonePosition{0.0f};
    engine::Ref<engine::GameObject> gunInst;
    engine::Vector3 gunItemRotation{0.0f, 180.0f, 180.0f};
    float gunStayTime = -1.0f;

    float sloMoDeathChance = 0.0f;
    float sloMoDeathTime = 0.9f;
    bool sloMoBackstab = true;
    float sloMoBackstabTime = 0.9f;

    engine::Vector3 attackerPos2{0.0f};
    engine::Vector3 attackDir2{0.0f};
    bool explosionCheck = false;
    // A bit mask and not an index: 1 << 13 is 8192, so bit 13 alone is set.
    int raymask = 1 << 13;
    engine::Ref<engine::Transform> myTransform;

    engine::Ref<engine::GameObject> teamState;
    engine::Ref<engine::GameObject> hpState;
    engine::Ref<engine::Image> sliderHp;
    engine::Ref<engine::Canvas> hpStateCanvas;
    bool isGetHurt = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void ApplyDamage(float damage, const glm::vec3& attackDir, const glm::vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion, engine::Rigidbody* hitBody,
                     float bodyForce);
    float GetNowHpPercent() const;
    void UpdateAddHP(float hp);
    void Die();
    void RagDollDie(engine::Rigidbody* hitBody, float bodyForce);

    static void Describe(engine::FieldList<CharacterDamage> fields);

private:
    OverheadBars bars_;
    void StopBrain();
    void StartBodyRemoval();
    void CopyPose(const engine::Transform& from, engine::Transform& to);
    void PushCorpse(engine::GameObject& corpse);
    void UpdateRagdoll();
    void UpdateBars();
    engine::Routine IsHurtChange();
    // The handle is taken by value because a routine can outlast its caller; a reference parameter
    // could dangle after the first wait.
    engine::Routine RagdollPush(engine::Ref<engine::Rigidbody> hitBody);
    engine::Routine ExplodeAfterDeath();
};

} // namespace game
