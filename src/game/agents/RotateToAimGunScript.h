#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Turns the soldier agent's head and gun toward what it aims at; a dead agent stops aiming.
class RotateToAimGunScript : public engine::Behaviour {
};

} // namespace game
