#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace game {

class FPSPlayer;

// A trigger volume that hurts what stands in it (fire, acid): `damage` every `delay` seconds.
// One clock serves every occupant, so two in the zone share its beat.
class DamageZone : public engine::Behaviour {
public:
    float damage = 1.0f;
    float delay = 1.75f;
    float damageTime = 0.0f;
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void Describe(engine::FieldList<DamageZone> fields);
};

} // namespace game
