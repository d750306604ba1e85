#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ExplosiveObject;

// A thrown or launched grenade: its fuse, set by the weapon at launch, runs from each activation.
// Its blast belongs to its own explosive, which it sets off when the fuse has burnt down.
class GrenadeObject : public engine::Behaviour {
public:
    float fuseTimeAmt = 2.0f;
    float startTime = 0.0f;
    engine::Ref<ExplosiveObject> ExplosiveObjectComponent;
    engine::Ref<engine::Rigidbody> _rigidbody;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe(engine::FieldList<GrenadeObject> fields);
};

} // namespace game
