#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldListFwd.h"

namespace engine {

class Transform;

// A connection the floor does not make by itself (a jump down, a gap, a ladder), from one
// transform to another. Links that are active and enabled when the scene's mesh is built are
// part of it; agents cross them in a straight line. A negative costOverride keeps the walking cost.
class OffMeshLink : public Behaviour {
public:
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    bool biDirectional = true;
    float costOverride = -1.0f;

    static void Describe(FieldList<OffMeshLink> fields);
};

} // namespace engine
