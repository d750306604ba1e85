#pragma once

namespace engine {
class Rigidbody;
}

namespace game {

// A fighter's limb lets go as part of its ragdoll: a dynamic body from now on, whose spin dies
// down soon after the fall, so that the limb (a round head above all) comes to rest where it
// fell, and sleeps, instead of rolling on for as long as the corpse stays.
void LetLimbFall(engine::Rigidbody& limb);

} // namespace game
