#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// A prop that breaks after taking enough damage (layer 1).
class BreakableObject : public engine::Behaviour {
public:
    float hitPoints = 150.0f;
    bool broken = false;

    void ApplyDamage(float damage);

    static void Describe(engine::FieldList<BreakableObject> fields);
};

} // namespace game
