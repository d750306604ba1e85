#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

#include <vector>

namespace game {

// One entry of the object pool: the original its copies are made from, how many copies it gets,
// and the ring of copies in creation order.
struct MultiDimensionalPool {
    // The object the copies are made from; content keeps it as an inactive child of the pool.
    engine::Ref<engine::GameObject> poolObject;
    int poolSize = 0;
    int nextActive = 0;
    bool ignorePlayerCollision = false;
    std::vector<engine::Ref<engine::GameObject>> pooledObjs;

    static void Describe(engine::FieldList<MultiDimensionalPool> fields);
};

} // namespace game
