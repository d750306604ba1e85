#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class AudioSource;
}

namespace game {

class CharacterDamage;
class NPCAttack;
class WaypointGroup;

// The zombie brain, as far as its health record talks to it: whom it fights, who provoked it,
// and what stops when it dies.
class AI : public engine::Behaviour {
public:
    int factionNum = 1;
    bool huntPlayer = false;
    bool ignoreFriendlyFire = false;
    bool needBlast = false;
    float eyeHeight = 0.4f;
    // The patrol route and the waypoint it starts from; the solo controller hands over the route
    // of the spawn point a zombie comes in at.
    engine::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;

    engine::Ref<engine::Transform> target;
    float targetEyeHeight = 0.0f;
    engine::Ref<AI> TargetAIComponent;
    bool playerAttacked = false;
    bool damaged = false;
    float attackedTime = 0.0f;

    engine::Ref<CharacterDamage> CharacterDamageComponent;
    engine::Ref<NPCAttack> NPCAttackComponent;
    engine::Ref<engine::AudioSource> vocalFx;
    engine::Ref<engine::GameObject> playerObj;

    void Awake() override;
    void OnEnable() override;

    static void Describe(engine::FieldList<AI> fields);
};

} // namespace game
