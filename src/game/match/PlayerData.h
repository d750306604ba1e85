#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace game {

// One fighter of a battle, at the position of its identifier in the controller's list.
class PlayerData {
public:
    std::int32_t id = 0;
    std::string name;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t characterId = 0;
    engine::Ref<engine::GameObject> characterObj;
};

} // namespace game
