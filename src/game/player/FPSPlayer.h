#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "game/enemies/KillType.h"

namespace engine {
class Transform;
}

namespace game {

// The local player's vitals: hit points and shields, the one entry for all damage, the death
// decision, bullet time with the time-scale easing it drives, and the hit marker clock.
class FPSPlayer : public engine::Behaviour {
public:
    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    float ShieldsPoints = 0.0f;
    float MaxshieldsPoints = 0.0f;
    bool isGodMode = false;
    // Hits still count for the death check but remove no points.
    bool invulnerable = false;
    bool showHpUnderZero = true;
    float timeLastDamaged = 0.0f;
    bool activeDie = false;
    bool restarting = false;

    bool zoomed = false;
    bool canBackstab = false;
    // Time of the player's last damaging hit; far in the past until the first one.
    float hitTime = -10.0f;
    bool hitMarkerState = false;

    bool allowBulletTime = true;
    bool bulletTimeActive = false;
    float bulletTimeSpeed = 0.35f;
    // The physics step at time scale 1; every frame's step is this times the time scale.
    float initialFixedTime = 0.02f;

    void Start() override;
    void Update() override;

    // `targetId` is the attacker's place in the match's fighter list, -1 for the environment.
    void ApplyDamage(float damage, int targetId, engine::Transform* attacker, bool isMeleeAttack, KillType killType);
    // Keeps bullet time on for `duration` seconds of game time; nothing while it is already on.
    void ActivateBulletTime(float duration);
    void Die();
    bool ActiveDie() const { return activeDie; }

    // Records a damaging hit by the player's own weapon for the hit marker.
    void UpdateHitTime();

    static void Describe(engine::FieldList<FPSPlayer> fields);

private:
    bool IsTeamMate(int targetId) const;
    void TakePoints(float damage);
    void OnDeath(int targetId, KillType killType);
    void EaseTimeScale();
    engine::Routine BulletTimeRoutine(float duration);
};

} // namespace game
