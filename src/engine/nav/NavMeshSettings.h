#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/FieldListFwd.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

// Put on one object of a scene, it asks for a navigation mesh for that scene, built for agents of
// this size from the colliders on the layers of `layerMask`.
class NavMeshSettings : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int layerMask = -1;

    // The values as a build takes them; values out of range are reported and clamped.
    NavMeshBuildSettings buildSettings() const;

    // Brings in the navigation system, so that it is there to build when the scene has loaded.
    void Awake() override;

    static void Describe(FieldList<NavMeshSettings> fields);
};

} // namespace engine
