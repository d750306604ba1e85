#include "game/enemies/Ragdoll.h"

#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
// Angular velocity lost per second, about two thirds of it: a limb still tumbles as it falls.
constexpr float kFallenLimbAngularDrag = 1.0f;

void LetLimbFall(engine::Rigidbody& limb)
{
    limb.SetIsKinematic(false);
    limb.SetAngularDrag(kFallenLimbAngularDrag);
}
} // namespace

engine::Routine FallAndSettle(std::vector<engine::Ref<engine::Rigidbody>> limbs)
{
    for (const engine::Ref<engine::Rigidbody>& limb : limbs)
        if (limb) LetLimbFall(*limb);
    co_await engine::Wait(kLimbSettleSeconds);
    for (const engine::Ref<engine::Rigidbody>& limb : limbs)
        if (limb) limb->SetIsKinematic(true);
}

} // namespace game
