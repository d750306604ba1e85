#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// A prop that hangs without gravity until something hits it; then it falls, with its sound.
class AppleFall : public engine::Behaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Any amount lets it fall.
    void ApplyDamage(float damage);

    static void Describe(engine::FieldList<AppleFall> fields);

private:
    void Fall();
};

} // namespace game
