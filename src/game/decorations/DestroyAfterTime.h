#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// Removes an effect object (sparks, debris, a spent shell) once it has played out.
class DestroyAfterTime : public engine::Behaviour {
public:
    float seconds = 2.0f;

    void Start() override;

    static void Describe(engine::FieldList<DestroyAfterTime> fields);
};

} // namespace game
