/*
 * Checks which components the render registry lists, and the values that decals, fog and lines
 * work out for drawing. Components enter and leave the registry as they are enabled, disabled or
 * destroyed, and the tests read it back as counts or as an ordered list. Frames are run only where
 * time matters: for destruction at the end of a frame and for a decal's age.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

class RenderRegistryTest : public ::testing::Test {
protected:
    // How many of each kind the registry lists, as "cameras renderers lights particles lines decals".
    static std::string Counts()
    {
        // Asked for afresh on each call, so the text shows the registry as it is at that moment.
        const RenderRegistry& registry = RenderRegistry::Get();
        return fmt::format("{} {} {} {} {} {}", registry.cameras().size(), registry.meshRenderers().size(),
                           registry.lights().size(), registry.particleSystems().size(), registry.lineRenderers().size(),
                           registry.decals().size());
    }

    Runtime runtime;
};

TEST_F(RenderRegistryTest, MembersAreTheActiveAndEnabledComponents)
{
    GameObject* rig = GameObject::Create("Rig");
    GameObject* body = GameObject::Create("Body", &rig->transform());
    body->AddComponent<Camera>();
    auto* renderer = body->AddComponent<MeshRenderer>();
    body->AddComponent<Light>();
    body->AddComponent<ParticleSystem>();
    body->AddComponent<LineRenderer>();
    body->AddComponent<Decal>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    EXPECT_EQ(Counts(), "1 2 1 1 1 1");
    EXPECT_EQ(RenderRegistry::Get().meshRenderers(), (std::vector<MeshRenderer*>{renderer, second}));

    renderer->SetEnabled(false);
    EXPECT_EQ(Counts(), "1 1 1 1 1 1");
    // The components sit on Body, a child of Rig. Only the renderer of Second, which is outside
    // Rig, is left.
    rig->SetActive(false);
    EXPECT_EQ(Counts(), "0 1 0 0 0 0") << "deactivating a parent takes its children's components out";
    rig->SetActive(true);
    EXPECT_EQ(Counts(), "1 1 1 1 1 1") << "the disabled renderer stays out";
    renderer->SetEnabled(true);
    // Enabling again puts a component at the end and not back in its old place, so the order of
    // the list can change during play.
    EXPECT_EQ(RenderRegistry::Get().meshRenderers(), (std::vector<MeshRenderer*>{second, renderer}))
        << "in the order of enabling";

    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Light>();
    EXPECT_EQ(Counts(), "1 2 1 1 1 1") << "a component added to an inactive object waits";

    Object::Destroy(rig);
    EXPECT_EQ(Counts(), "1 2 1 1 1 1") << "destruction waits for the end of the frame";
    // Ends the frame, and with it Rig and its child go. Second remains, and the light on Hidden
    // has never been listed.
    runtime.Tick();
    EXPECT_EQ(Counts(), "0 1 0 0 0 0");
}

TEST_F(RenderRegistryTest, ADecalFadesOverTheEndOfItsLifeAndThenGoes)
{
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        GameObject* object = GameObject::Create("Bullet Hole");
        auto* decal = object->AddComponent<Decal>();
        decal->color = Color(0.2f, 0.2f, 0.2f, 0.8f);
        decal->lifespan = 2.0f;
        decal->fadeDuration = 1.0f;
        decal->destroyWhenExpired = destroy;
        // The handle turns false once the decal is destroyed. The raw pointer cannot tell, so it
        // may be used after expiry only in the disabled case.
        Ref<Decal> handle(decal);

        // Half a second. The fade fills the last second of a two-second life, so it has not begun.
        runtime.RunFrames(30);
        EXPECT_FLOAT_EQ(decal->currentColor().a, 0.8f);
        // 90 frames, 1.5 s: halfway through the fade, so alpha is 0.8 * 0.5 = 0.4. The other
        // channels do not fade.
        runtime.RunFrames(60);
        EXPECT_NEAR(decal->currentColor().a, 0.4f, 1e-3f);
        EXPECT_EQ(decal->currentColor().r, 0.2f);
        // 121 frames, one past the end of the two seconds.
        runtime.RunFrames(31);
        EXPECT_EQ(RenderRegistry::Get().decals().size(), 0u);
        ASSERT_EQ(bool(handle), !destroy);
        if (!destroy) {
            EXPECT_FALSE(decal->enabled());
            decal->SetEnabled(true);
            EXPECT_EQ(decal->age(), 0.0f) << "enabling again starts its life over";
            Object::DestroyImmediate(object);
        }
    }
}

TEST_F(RenderRegistryTest, FogHidesWithDistanceByItsMode)
{
    RenderSettings settings;
    EXPECT_EQ(settings.FogVisibility(1000.0f), 1.0f) << "no fog";
    settings.fog = true;
    const struct {
        FogMode mode;
        float distance;
        float visibility;
    } cases[] = {
        {FogMode::Linear, 5.0f, 1.0f},
        {FogMode::Linear, 15.0f, 0.5f},
        {FogMode::Linear, 30.0f, 0.0f},
        {FogMode::Exponential, 50.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 50.0f, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 100.0f, std::exp(-4.0f)},
    };
    // Linear fog at 15 leaves (20 - 15) / (20 - 10) = 0.5. With density 0.02 a distance of 50
    // gives 1, so both exponential modes agree on exp(-1); at 100 the product is 2, and its square
    // gives exp(-4).
    settings.fogStartDistance = 10.0f;
    settings.fogEndDistance = 20.0f;
    settings.fogDensity = 0.02f;
    for (const auto& c : cases) {
        settings.fogMode = c.mode;
        EXPECT_NEAR(settings.FogVisibility(c.distance), c.visibility, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST_F(RenderRegistryTest, ALineGivesItsPointsInTheWorldAndItsWidthAndColourAlongIt)
{
    GameObject* gun = GameObject::Create("Gun");
    gun->transform().SetPosition({0, 1, 0});
    gun->transform().SetEulerAngles({0, 90, 0});
    auto* tracer = gun->AddComponent<LineRenderer>();
    // Makes two points at the origin. Only the second is set below, so the first stays zero.
    tracer->SetPositionCount(2);
    tracer->SetPosition(1, {0, 0, 10});
    tracer->SetPosition(2, {5, 5, 5}); // past the end: ignored
    tracer->startWidth = 0.2f;
    tracer->endWidth = 0.0f;
    tracer->endColor = Color::clear;

    // Points count as world positions by default, so the gun's own position and turn have no
    // effect yet.
    EXPECT_EQ(tracer->WorldPositions(), (std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}}));
    tracer->useWorldSpace = false;
    // Now taken from the gun: the quarter turn carries (0, 0, 10) to (10, 0, 0), and its position
    // lifts that to (10, 1, 0).
    const std::vector<Vector3> world = tracer->WorldPositions();
    EXPECT_NEAR(world[1].x, 10.0f, 1e-4f);
    EXPECT_NEAR(world[1].y, 1.0f, 1e-4f);
    EXPECT_NEAR(world[1].z, 0.0f, 1e-4f);
    // A quarter of the way from 0.2 to 0 is 0.15.
    EXPECT_FLOAT_EQ(tracer->WidthAt(0.25f), 0.15f);
    EXPECT_FLOAT_EQ(tracer->ColorAt(0.5f).a, 0.5f);
    // Reading past the end gives zero, just as writing there is ignored.
    EXPECT_EQ(tracer->GetPosition(7), Vector3::zero);
}

} // namespace
} // namespace engine
