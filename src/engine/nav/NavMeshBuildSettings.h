#pragma once

namespace engine {

// How a scene's navigation mesh is made: the size of the agents it is for and the resolution of
// the voxel grid it is carved from. Lengths in metres, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    // Half the default radius, so that the floor is shrunk by exactly the radius; a 100 m map
    // builds in about half of its 100 ms budget at this size.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Layers of the colliders that count as navigation geometry.
    int layerMask = -1;
};

} // namespace engine
