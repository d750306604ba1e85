/*
 * Writes small JSON scenes into scratch content, loads them through SceneManager and checks what
 * arrives in the render components. Three outcomes are covered: correct fields reach the members
 * they name, malformed ones end the load with a JsonError that tells where the mistake is, and
 * numbers of the right kind but out of range are pulled to a limit with a logged message.
 * Component types must be registered and the files written before a scene is loaded.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/JsonError.h"
#include "engine/data/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "support/ScratchContent.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class RenderContentTest : public ::testing::Test {
protected:
    // The loader finds components by the type name in the JSON, so they have to be registered
    // before the first LoadScene. The runtime and content members already exist when this runs.
    RenderContentTest() { RegisterEngineComponents(); }

    // A scene of one object "A" with the given components.
    void WriteScene(const std::string& name, const std::string& components)
    {
        // The text is pasted between the brackets of the component array, so several components
        // are passed as JSON objects with commas between them. The MainCamera tag is there for the
        // Camera::main() check. Writing a name again replaces that scene.
        content.Write("Scenes/" + name + ".json",
                      R"({"objects": [{"name": "A", "tag": "MainCamera", "components": [)" + components + "]}]}");
    }

    Runtime runtime;
    ScratchContent content;
};

TEST_F(RenderContentTest, ASceneCarriesEveryRenderComponentsFieldsByName)
{
    // Has to exist before the load, since the renderer names this mesh. The scene refers to it as
    // Meshes/Step, without the extension.
    content.Write("Meshes/Step.json", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
    WriteScene("Range", R"(
        {"type": "Camera", "fieldOfView": 75, "orthographic": false, "rect": [0, 0, 0.5, 1], "clearFlags": "SolidColor",
         "backgroundColor": "#102030", "cullingMask": 5, "depth": 2},
        {"type": "MeshRenderer", "primitive": "Capsule", "mesh": "Meshes/Step", "shadowCastingMode": "Off",
         "receiveShadows": false, "materials": [{"name": "Skin", "colors": {"_Color": [1, 0.5, 0]},
         "floats": {"_Glossiness": 0.2}, "textures": {"_MainTex": "Textures/Skin"}}]},
        {"type": "Light", "lightType": "Spot", "spotAngle": 40, "range": 12, "intensity": 2, "shadows": "Soft", "color": [1, 1, 0]},
        {"type": "ParticleSystem", "main": {"duration": 2, "loop": false, "startSpeed": 3, "simulationSpace": "World",
         "maxParticles": 50, "playOnAwake": false}, "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": 7}]},
         "shape": {"shapeType": "Box", "scale": [1, 2, 3]}, "colorOverLifetime": {"enabled": true, "endColor": [0, 0, 0, 0]},
         "sizeOverLifetime": {"enabled": true, "endMultiplier": 2}},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 10]], "startWidth": 0.1, "endWidth": 0.02,
         "useWorldSpace": false},
        {"type": "Decal", "sprite": "Sprites/Hole", "size": [0.2, 0.2, 0.1], "lifespan": 8, "fadeDuration": 2},
        {"type": "SceneRenderSettings", "fog": true, "fogMode": "Linear", "fogEndDistance": 80, "ambientLight": [0.1, 0.1, 0.2]}
    )");
    SceneManager::LoadScene("Range");
    GameObject* object = GameObject::Find("A");
    // The checks below go through this pointer, so the test ends here if the object was not made.
    ASSERT_NE(object, nullptr);

    auto* camera = object->GetComponent<Camera>();
    EXPECT_EQ(camera->fieldOfView, 75.0f);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->rect, Vector4(0, 0, 0.5f, 1));
    EXPECT_EQ(camera->cullingMask, 5);
    // Found by way of the tag that WriteScene puts on the object.
    EXPECT_EQ(Camera::main(), camera);

    auto* renderer = object->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->primitive, PrimitiveType::Capsule);
    ASSERT_NE(renderer->mesh, nullptr);
    // Three indices, which make one triangle.
    EXPECT_EQ(renderer->mesh->triangles.size(), 3u);
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "Skin");
    // The JSON gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(renderer->sharedMaterial()->GetTexture("_MainTex"), "Textures/Skin");

    auto* light = object->GetComponent<Light>();
    // The JSON key is lightType, because type already names the component; the member is plain
    // type.
    EXPECT_EQ(light->type, LightType::Spot);
    EXPECT_EQ(light->shadows, LightShadows::Soft);
    EXPECT_EQ(light->spotAngle, 40.0f);

    auto* particles = object->GetComponent<ParticleSystem>();
    // Loading activates the object, which would start the system by default, so this shows that
    // the field was read before the system woke.
    EXPECT_FALSE(particles->isPlaying()) << "playOnAwake off";
    EXPECT_EQ(particles->main.simulationSpace, ParticleSystemSimulationSpace::World);
    ASSERT_EQ(particles->emission.bursts.size(), 1u);
    EXPECT_EQ(particles->emission.bursts[0].count, 7);
    EXPECT_EQ(particles->emission.bursts[0].cycleCount, 1) << "unset fields keep their defaults";
    EXPECT_EQ(particles->shape.scale, Vector3(1, 2, 3));
    EXPECT_EQ(particles->sizeOverLifetime.endMultiplier, 2.0f);

    auto* line = object->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(object->GetComponent<Decal>()->sprite, "Sprites/Hole");

    // The settings in force come from the scene's SceneRenderSettings component, put in place by
    // the load itself with no frame run.
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_EQ(RenderSettings::Current().fogMode, FogMode::Linear);
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, 80.0f);

    // The next scene has no settings of its own in use, and must not inherit the fog.
    WriteScene("Plain", R"({"type": "Light"}, {"type": "SceneRenderSettings", "enabled": false, "fog": true})");
    SceneManager::LoadScene("Plain");
    EXPECT_FALSE(RenderSettings::Current().fog);
    // Compared with freshly built settings, so the test does not repeat the default. The first
    // scene had set (0.1, 0.1, 0.2), which must be gone as well.
    EXPECT_EQ(RenderSettings::Current().ambientLight, RenderSettings().ambientLight);
}

TEST_F(RenderContentTest, MistakesNameTheFileObjectComponentAndField)
{
    const struct {
        const char* label;
        const char* components;
        // A part of the expected message, looked for anywhere in the text, so a row can leave out
        // the object or component and quote only what it is about. For a mistake inside a particle
        // module the field named is the module, such as main, and the inner key follows in the
        // explanation.
        const char* message;
    } cases[] = {
        {"an unknown light type", R"({"type": "Light", "lightType": "Laser"})",
         "component 'Light', field 'lightType': 'Laser' is not one of Directional, Point, Spot"},
        {"an unknown primitive", R"({"type": "MeshRenderer", "primitive": "Cone"})",
         "object 'A', component 'MeshRenderer', field 'primitive': 'Cone' is not one of None, Cube, Sphere, Capsule, "
         "Cylinder, Plane, Quad"},
        {"an enum number out of range", R"({"type": "Camera", "clearFlags": 9})",
         "field 'clearFlags': expected one of Skybox, SolidColor, Depth, Nothing, found a whole number"},
        {"a missing mesh", R"({"type": "MeshRenderer", "mesh": "Meshes/Gone"})", "field 'mesh': no mesh at 'Meshes/Gone'"},
        {"a material key", R"({"type": "MeshRenderer", "materials": [{"colours": {}}]})",
         "field 'materials': unknown material key 'colours'"},
        {"a material colour", R"({"type": "MeshRenderer", "materials": [{"colors": {"_Color": "red"}}]})",
         "field 'materials': expected [r, g, b], [r, g, b, a]"},
        {"a particle module field", R"({"type": "ParticleSystem", "main": {"startSped": 3}})",
         "field 'main': unknown field 'startSped'"},
        {"a burst of the wrong kind", R"({"type": "ParticleSystem", "emission": {"bursts": [{"count": 1.5}]}})",
         "field 'emission': expected a whole number, found a number"},
        {"a fog mode", R"({"type": "SceneRenderSettings", "fogMode": "Thick"})",
         "component 'SceneRenderSettings', field 'fogMode': 'Thick' is not one of Linear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteScene("Bad", c.components);
        // ADD_FAILURE records that nothing was thrown and lets the remaining rows run. An
        // exception of another type is not caught here and ends the test.
        try {
            SceneManager::LoadScene("Bad");
            ADD_FAILURE() << "the scene loaded";
        } catch (const JsonError& error) {
            const std::string what = error.what();
            // The file is checked apart from the rest of the message, as it is the same for each
            // row.
            EXPECT_NE(what.find("Scenes/Bad.json:"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(RenderContentTest, ImpossibleNumbersAreClampedWithAMessageNamingTheObjectAndField)
{
    WriteScene("Odd", R"(
        {"type": "Light", "intensity": -1, "spotAngle": 500},
        {"type": "ParticleSystem", "main": {"duration": 0, "maxParticles": -4},
         "emission": {"bursts": [{"count": -3}]}, "shape": {"angle": 120}},
        {"type": "Decal", "lifespan": -2})");
    // Must be in place before the load, because the messages are logged while the scene is being
    // loaded.
    LogCapture log;
    SceneManager::LoadScene("Odd");
    GameObject* object = GameObject::Find("A");
    // Each value ends at the nearest limit: -1 becomes 0, and a spot angle of 500 becomes 179. The
    // load itself succeeds, unlike with the mistakes in the test above.
    EXPECT_EQ(object->GetComponent<Light>()->intensity, 0.0f);
    EXPECT_EQ(object->GetComponent<Light>()->spotAngle, 179.0f);
    auto* particles = object->GetComponent<ParticleSystem>();
    // The lower limit is 0.05 and not 0, so a cycle always has some length.
    EXPECT_EQ(particles->main.duration, 0.05f);
    EXPECT_EQ(particles->main.maxParticles, 0);
    EXPECT_EQ(particles->emission.bursts[0].count, 0);
    EXPECT_EQ(particles->shape.angle, 89.0f);
    // The messages quote the number as written in the scene, not the limit that replaced it, and
    // reach into modules and lists with dotted names such as emission.bursts.count.
    for (const char* message :
         {"Light of 'A': intensity -1 is below 0", "Light of 'A': spotAngle 500 is outside 1-179 degrees",
          "ParticleSystem of 'A': main.duration 0 is below 0.05", "ParticleSystem of 'A': main.maxParticles -4 is below 0",
          "ParticleSystem of 'A': emission.bursts.count -3 is below 0", "ParticleSystem of 'A': shape.angle 120 is above 89",
          "Decal of 'A': lifespan -2 is below 0"})
        EXPECT_TRUE(log.Contains(message)) << message;
}

} // namespace
} // namespace engine
