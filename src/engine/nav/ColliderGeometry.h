#pragma once

#include "engine/nav/NavMeshBuildInput.h"

namespace engine {

class Scene;

// What a scene's navigation mesh is built from unless told otherwise: its static surfaces, that
// is every active, enabled, solid (non-trigger) collider on a layer of the mask that no moving
// body carries (kinematic bodies count as static: doors and lifts placed in the scene).
class ColliderGeometry {
public:
    static NavMeshBuildInput Collect(Scene& scene, int layerMask);
};

} // namespace engine
