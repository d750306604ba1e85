#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The zombie's attack; a dead zombie's muzzle flash goes dark and it attacks no more.
class NPCAttack : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> muzzleFlash;

    static void Describe(engine::FieldList<NPCAttack> fields);
};

} // namespace game
