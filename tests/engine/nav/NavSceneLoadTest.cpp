/*
 * Writes a scene file to a scratch folder, loads it, and checks that loading alone sets up
 * navigation: the settings reach the bake, the link joins two separate floors and the agent stands
 * on the mesh. The floors come from a geometry source installed by the test, not from the scene.
 * Component types, resource root and source all have to be set before the load.
 */
#include "NavFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/OffMeshLink.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

using namespace navtest;

TEST(NavSceneLoad, ASceneFileBringsItsSettingsLinksAndAgentsAndGetsItsMeshOnLoad)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("fireline-navscene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch / "Scenes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load reads it.
    std::ofstream(scratch / "Scenes" / "Gap.json") << R"({
  "objects": [
    { "name": "Level", "components": [ { "type": "NavMeshSettings", "cellSize": 0.25, "layerMask": 3 } ] },
    { "name": "Jump",
      "components": [ { "type": "OffMeshLink", "startTransform": "Jump/From", "endTransform": "Jump/To",
                        "biDirectional": false, "costOverride": 2 } ],
      "children": [ { "name": "From", "position": [-2.5, 0, 0] }, { "name": "To", "position": [2.5, 0, 0] } ] },
    { "name": "Runner", "position": [-8, 0, 0],
      "components": [ { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1, "autoTraverseOffMeshLink": false } ] }
  ]
})";
    RegisterEngineComponents();
    Resources::SetRoot(scratch);
    int maskAsked = 0;
    // The source holds a reference to maskAsked, so it is removed below before that variable goes
    // out of scope.
    NavigationSystem::SetGeometrySource([&](Scene&, int layerMask) {
        maskAsked = layerMask;
        NavMeshBuildInput input;
        AddFloor(input, -10.0f, -1.0f, -4.0f, 4.0f);
        AddFloor(input, 1.0f, 10.0f, -4.0f, 4.0f);
        return input;
    });
    {
        // The inner scope ends the runtime while the source and the files still exist.
        Runtime runtime;
        SceneManager::LoadScene("Gap");
        EXPECT_EQ(maskAsked, 3);
        NavMeshPath path;
        // A gap of 2 m parts the floors, so only the link from the file can make this path
        // complete.
        ASSERT_TRUE(NavMesh::CalculatePath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete);

        auto* agent = GameObject::Find("Runner")->GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->isOnNavMesh());
        EXPECT_EQ(agent->speed, 5.0f);
        EXPECT_FALSE(agent->autoTraverseOffMeshLink);
        auto* link = GameObject::Find("Jump")->GetComponent<OffMeshLink>();
        // The path "Jump/To" in the file has to resolve to that very child, hence the comparison
        // of addresses.
        EXPECT_EQ(link->endTransform.get(), &GameObject::Find("Jump/To")->transform());
        EXPECT_FALSE(link->biDirectional);
        EXPECT_EQ(link->costOverride, 2.0f);
    }
    NavigationSystem::SetGeometrySource({});
    std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace engine
