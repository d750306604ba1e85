#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

// One entry of the object pool: a template, how many copies it gets, and the ring of copies.
struct MultiDimensionalPool {
    engine::Ref<engine::GameObject> poolObject;
    int poolSize = 0;
    int nextActive = 0;
    bool ignorePlayerCollision = false;
    std::vector<engine::Ref<engine::GameObject>> pooledObjs;
};

} // namespace game
