#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// The soldier agent's gun; its identifier is the fighter that its bullets credit.
class GunScript : public engine::Behaviour {
public:
    int targetId = 0;
    int throwGrenadeTimes = 0;

    static void Describe(engine::FieldList<GunScript> fields);
};

} // namespace game
