/*
 * Exercises the on-disk cache of built meshes: when it is hit, when it is missed and what happens
 * to damaged files. Each test works in a temporary folder of its own, and looks up a mesh by a key
 * made from geometry, settings and links. The first tests call the cache directly, and a later one
 * goes through a runtime that loads a scene with navigation settings. The last checks how those
 * settings are clamped.
 */
#include "NavFixtures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavigationSystem.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

using namespace navtest;

class NavMeshCacheTest : public ::testing::Test {
protected:
    std::filesystem::path folder;
    NavMeshBuildInput input = FloorWithWall();
    NavMeshBuildSettings settings = TestSettings();

    void SetUp() override
    {
        // Process id and test name keep tests that run side by side out of each other's files.
        // What an earlier run may have left under the same name is removed first, since it would
        // turn an expected miss into a hit.
        folder = std::filesystem::temp_directory_path() /
                 ("fireline-navcache-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        NavMeshCache::SetFolder(folder);
    }
    void TearDown() override
    {
        // Folder and geometry source are static and outlast the test, so both are put back for
        // whatever runs next in this process.
        NavMeshCache::SetFolder({});
        NavigationSystem::SetGeometrySource({});
        std::filesystem::remove_all(folder);
    }

    std::optional<NavMeshBlob> Load(bool& fromCache)
    {
        return NavMeshCache::LoadOrBuild(input, settings, {}, "scene 'Yard'", fromCache);
    }
    // Works from the present input and settings: once a test changes either, this names a
    // different file.
    std::filesystem::path File() const { return NavMeshCache::FileFor(NavMeshCache::Key(input, settings, {})); }
};

TEST_F(NavMeshCacheTest, ASecondBuildLoadsFromDiskAndAnyChangeRebuilds)
{
    // Starts as the opposite of what is expected, so the call has to have written it.
    bool fromCache = true;
    const std::optional<NavMeshBlob> built = Load(fromCache);
    ASSERT_TRUE(built);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(std::filesystem::exists(File()));

    const std::optional<NavMeshBlob> loaded = Load(fromCache);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(loaded->detourData, built->detourData);
    EXPECT_EQ(loaded->areaCosts, built->areaCosts);
    EXPECT_TRUE(NavMeshData::Create(*loaded, settings));

    // The changes add up: the moved box is built with the new radius too. The last load repeats
    // that state and finds its file.
    settings.agentRadius = 0.4f;
    ASSERT_TRUE(Load(fromCache));
    EXPECT_FALSE(fromCache) << "a changed setting";
    input.solidBoxes[0].center.z += 0.5f;
    ASSERT_TRUE(Load(fromCache));
    EXPECT_FALSE(fromCache) << "moved geometry";
    ASSERT_TRUE(Load(fromCache));
    EXPECT_TRUE(fromCache);
}

TEST_F(NavMeshCacheTest, KeysAreStableAndSeeEveryInput)
{
    const std::uint64_t key = NavMeshCache::Key(input, settings, {});
    // Built separately from equal contents, so the key cannot depend on where the data lies in
    // memory.
    EXPECT_EQ(key, NavMeshCache::Key(FloorWithWall(), TestSettings(), {}));
    NavMeshBuildInput negativeZero = input;
    // Equal to 0.0 but different in its bits, so a key taken straight from the bytes would differ
    // for the same geometry.
    negativeZero.vertices[0].y = -0.0f;
    EXPECT_EQ(key, NavMeshCache::Key(negativeZero, settings, {}));

    NavMeshBuildSettings steeper = settings;
    steeper.agentMaxSlope += 1.0f;
    NavMeshBuildInput flipped = input;
    // Keeps the same vertices but turns the first triangle over, so the order of indices has to
    // count.
    std::swap(flipped.triangles[0], flipped.triangles[1]);
    const NavMeshLinkInput link{{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, true, -1.0f};
    EXPECT_NE(key, NavMeshCache::Key(input, steeper, {}));
    EXPECT_NE(key, NavMeshCache::Key(flipped, settings, {}));
    EXPECT_NE(key, NavMeshCache::Key(input, settings, {link}));
}

TEST_F(NavMeshCacheTest, ADamagedFileIsReportedIgnoredAndReplaced)
{
    struct Case {
        const char* name;
        void (*damage)(std::string& bytes);
        const char* reason;
    };
    // Each damage aims at a different check or at a different way to fail one. Garbage keeps its
    // length and is still refused as the wrong kind of file. The flipped byte near the end leaves
    // the header whole, so the checksum has to catch it. Byte 20 belongs to the key, and bytes 24
    // to 31 hold sizes, which must not be believed when the file is shorter.
    const Case cases[] = {
        {"truncated", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }, "header promises"},
        {"shorter than its header", [](std::string& bytes) { bytes.resize(10); }, "shorter than its header"},
        {"garbage", [](std::string& bytes) { bytes.assign(bytes.size(), 'x'); }, "not a navigation mesh file"},
        {"one byte flipped inside", [](std::string& bytes) { bytes[bytes.size() - 20] ^= 0x5a; }, "checksum"},
        {"another key's file", [](std::string& bytes) { bytes[20] ^= 0x01; }, "other geometry or settings"},
        {"huge sizes", [](std::string& bytes) { std::fill(bytes.begin() + 24, bytes.begin() + 32, '\xff'); },
         "header promises"},
    };
    bool fromCache = false;
    const std::optional<NavMeshBlob> original = Load(fromCache);
    ASSERT_TRUE(original);
    std::string good;
    {
        // The block closes the file before the loop below begins to overwrite it.
        std::ifstream file(File(), std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good bytes each time, so that damages do not pile up.
        std::string bytes = good;
        c.damage(bytes);
        // The stream is a temporary, gone at the end of the statement, so the bytes are on disk
        // before the load reads them.
        std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;

        LogCapture log;
        const std::optional<NavMeshBlob> rebuilt = Load(fromCache);
        ASSERT_TRUE(rebuilt);
        EXPECT_FALSE(fromCache);
        EXPECT_EQ(rebuilt->detourData, original->detourData);
        // One report for each damaged file, naming both the file and the reason.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_TRUE(log.Contains(File().string()));
        EXPECT_TRUE(log.Contains(c.reason)) << log.errors().front();

        ASSERT_TRUE(Load(fromCache));
        EXPECT_TRUE(fromCache) << "the file was written anew";
    }
}

TEST_F(NavMeshCacheTest, ASceneWithSettingsGetsItsMeshWhenItLoadsAndFromTheCacheTheSecondTime)
{
    int gathered = 0;
    int maskSeen = 0;
    // Stands in for gathering from colliders and counts its calls. It refers to locals of this
    // test, so TearDown has to take it out again.
    NavigationSystem::SetGeometrySource([&](Scene&, int layerMask) {
        ++gathered;
        maskSeen = layerMask;
        return FloorWithWall();
    });
    // Each round has a runtime of its own, so the folder is all that carries over from the first
    // to the second.
    for (bool expectCached : {false, true}) {
        Runtime runtime;
        NavMeshSettings* navSettings = GameObject::Create("Level")->AddComponent<NavMeshSettings>();
        navSettings->layerMask = 0b101;
        NavigationSystem& system = runtime.GetOrAddSubsystem<NavigationSystem>();
        // The settings are in the scene before this call, which is what sets off the building or
        // loading of the mesh.
        runtime.NotifySceneLoaded(runtime.activeScene());
        ASSERT_TRUE(system.navMesh());
        EXPECT_EQ(system.meshFromCache(), expectCached);
        NavMeshPath path;
        EXPECT_TRUE(system.navMesh()->CalculatePath({-4.0f, 0.0f, 1.0f}, {4.0f, 0.0f, 1.0f}, -1, path));
    }
    // Geometry is gathered in the cached round as well, because the key is worked out from it. A
    // hit saves the build, not the gathering.
    EXPECT_EQ(gathered, 2);
    EXPECT_EQ(maskSeen, 0b101);
}

TEST_F(NavMeshCacheTest, SettingsOutOfRangeAreReportedAndClamped)
{
    Runtime runtime;
    NavMeshSettings* navSettings = GameObject::Create("Level")->AddComponent<NavMeshSettings>();
    navSettings->cellSize = -1.0f;
    navSettings->agentMaxSlope = 120.0f;
    LogCapture log;
    // The check runs when the settings are asked for, so the log capture has to be open by now.
    // The returned copy holds values within range.
    const NavMeshBuildSettings clamped = navSettings->buildSettings();
    EXPECT_GT(clamped.cellSize, 0.0f);
    EXPECT_LT(clamped.agentMaxSlope, 90.0f);
    EXPECT_TRUE(log.Contains("NavMeshSettings of 'Level': cellSize -1 is out of range"));
    EXPECT_TRUE(log.Contains("agentMaxSlope 120"));
}

} // namespace
} // namespace engine
