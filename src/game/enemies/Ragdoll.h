#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Rigidbody;
}

namespace game {

// The longest a fallen body's limbs fall, tumble and settle before they are held where they lie;
// most come to rest well before.
constexpr float kLimbSettleSeconds = 4.0f;

// Lets every limb of a fighter's ragdoll fall as a dynamic body whose spin dies down soon after
// the fall, so that a limb (a round head above all) comes to rest where it fell instead of
// rolling on; then holds each one still where it came to lie as soon as it has come to rest (at
// the latest after kLimbSettleSeconds): the corpse stays to be seen and shot at, but a limb at
// rest no longer costs the physics step anything while it waits to be removed.
engine::Routine FallAndSettle(std::vector<engine::Ref<engine::Rigidbody>> limbs);

} // namespace game
