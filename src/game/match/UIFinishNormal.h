#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// The results panel of a solo wave match, as far as the match controller talks to it: the
// controller activates the panel and hands it the outcome once. Paying the rewards and the
// panel's buttons belong to the results screen itself.
class UIFinishNormal : public engine::Behaviour {
public:
    bool gameEndValueSet = false;
    bool isSuccess = false;

    void SetGameEndValue(bool success);
};

} // namespace game
