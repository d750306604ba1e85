#include "game/enemies/Ragdoll.h"

#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
// Angular velocity lost per second, about two thirds of it: a limb still tumbles as it falls.
constexpr float kFallenLimbAngularDrag = 1.0f;
} // namespace

void LetLimbFall(engine::Rigidbody& limb)
{
    limb.SetIsKinematic(false);
    limb.SetAngularDrag(kFallenLimbAngularDrag);
}

} // namespace game
