/*
 * Passes each static mesh query on to the mesh of the current navigation system. CurrentMesh looks
 * that mesh up anew on every call, and a missing system or mesh both come out as null, which the
 * queries turn into false.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

const NavMeshData* CurrentMesh()
{
    const NavigationSystem* system = NavigationSystem::Find();
    return system ? system->navMesh() : nullptr;
}

} // namespace

bool NavMesh::SamplePosition(const glm::vec3& sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask)
{
    // Reset before the lookup, so a caller reusing its hit does not read an earlier result when
    // there is no mesh.
    hit = NavMeshHit{};
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path)
{
    path = NavMeshPath{};
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::Raycast(const glm::vec3& source, const glm::vec3& target, NavMeshHit& hit, int areaMask)
{
    hit = NavMeshHit{};
    const NavMeshData* mesh = CurrentMesh();
    return mesh && mesh->Raycast(source, target, hit, areaMask);
}

} // namespace engine
