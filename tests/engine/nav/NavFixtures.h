/*
 * Shared helpers that put together small navigation meshes by hand, without a scene or colliders.
 * Floors and boxes are added to a build input, and BuildMesh takes that input through the builder
 * to a finished mesh, or to null when the build fails.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::navtest {

// A flat floor rectangle at height y, as two triangles.
inline void AddFloor(NavMeshBuildInput& input, float minX, float maxX, float minZ, float maxZ, float y = 0.0f)
{
    // Indices start after the vertices already there, so several floors can share one input.
    const int first = static_cast<int>(input.vertices.size());
    input.vertices.insert(input.vertices.end(),
                          {{minX, y, minZ}, {maxX, y, minZ}, {maxX, y, maxZ}, {minX, y, maxZ}});
    // Both triangles are wound so that their normals point up, towards +y. Turning the order round
    // would make the floor face down.
    input.triangles.insert(input.triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
}

inline void AddBox(NavMeshBuildInput& input, glm::vec3 center, glm::vec3 halfExtents, float yawDegrees = 0.0f)
{
    // Takes half sizes: a centre at y = 1 with a half height of 1 stands on a floor at y = 0.
    input.solidBoxes.push_back(NavigationBox{center, halfExtents, Quaternion::Euler(0.0f, yawDegrees, 0.0f)});
}

inline NavMeshBuildSettings TestSettings()
{
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.5f;
    settings.cellSize = 0.2f;
    settings.cellHeight = 0.1f;
    return settings;
}

inline std::unique_ptr<NavMeshData> BuildMesh(const NavMeshBuildInput& input,
                                              const NavMeshBuildSettings& settings = TestSettings(),
                                              const std::vector<NavMeshLinkInput>& links = {})
{
    // The blob is empty when the build fails. Tests assert on the returned pointer before they use
    // the mesh.
    std::optional<NavMeshBlob> blob = NavMeshBuilder::Build(input, settings, links, "the test");
    if (!blob) return nullptr;
    return NavMeshData::Create(*blob, settings);
}

// A 20 x 20 m floor around the origin with a 1 m thick, 2 m high wall along z from -5 to 5.
inline NavMeshBuildInput FloorWithWall()
{
    NavMeshBuildInput input;
    AddFloor(input, -10.0f, 10.0f, -10.0f, 10.0f);
    AddBox(input, {0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 5.0f});
    return input;
}

} // namespace engine::navtest
