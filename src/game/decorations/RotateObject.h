#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// Turns its object steadily: spinning fans, radar dishes, pickups on display.
class RotateObject : public engine::Behaviour {
public:
    engine::Vector3 degreesPerSecond{0.0f, 90.0f, 0.0f};
    bool worldSpace = false;

    void Update() override;

    static void Describe(engine::FieldList<RotateObject> fields);
};

} // namespace game
