#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace game {

// One placed pickup that RanomPickUp switches on and off, with its chance in percent.
class RandomPickUpItem {
public:
    engine::Ref<engine::GameObject> item;
    int randomNum = 100;

    static void Describe(engine::FieldList<RandomPickUpItem> fields);
};

} // namespace game
