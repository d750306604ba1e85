#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// On the battle revival panel: the advert banner shows while the panel is open.
class RespawnPanel : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace game
