#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The results panel of a battle, as far as the battle controller talks to it: the controller
// activates the panel and hands it the outcome once. Paying the rewards, counting the tasks and
// the stored wins, and the panel's buttons belong to the results screen itself.
class UIFinish : public engine::Behaviour {
public:
    bool gameEndValueSet = false;
    bool isSuccess = false;

    void SetGameEndValue(bool success);
};

} // namespace game
