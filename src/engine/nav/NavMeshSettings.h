#pragma once

#include "engine/core/Component.h"
#include "engine/data/FieldListFwd.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

// Put on one object of a scene, it asks for a navigation mesh for that scene, built for agents of
// this size from the colliders on the layers of `layerMask`.
class NavMeshSettings : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int layerMask = -1;

    // The values as a build takes them; values out of range are reported and clamped.
    NavMeshBuildSettings buildSettings() const;

    static void Describe(FieldList<NavMeshSettings> fields);
};

} // namespace engine
