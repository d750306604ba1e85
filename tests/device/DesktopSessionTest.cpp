#include "device/DesktopSession.h"
#include "device/MeshGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/core/Quaternion.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// The window tests draw offscreen with Mesa and no sound card, so they run on any build machine.
class DesktopSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Mesa's driver keeps a few allocations to the end of the process and is unloaded with
        // the last context, which leaves the leak checker unable to name it; kept loaded, its
        // leaks are named and tests/device/lsan.supp lets them pass.
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }

    void SetUp() override
    {
        previousStore_ = engine::KeyValueStore::InstallShared(engine::KeyValueStore::OpenInMemory());
        game::RegisterGameComponents();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
    }
    void TearDown() override { engine::KeyValueStore::InstallShared(std::move(previousStore_)); }

    std::unique_ptr<device::DesktopSession> Open(const char* scene)
    {
        engine::SceneManager::LoadScene(scene);
        return OpenOnWhatIsBuilt();
    }

    std::unique_ptr<device::DesktopSession> OpenOnWhatIsBuilt()
    {
        device::DesktopSession::Options options;
        options.window.vsync = false;
        options.sound = true;
        return std::make_unique<device::DesktopSession>(runtime_, options);
    }

    static void RunFrames(device::DesktopSession& session, int frames)
    {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(session.Frame(engine::Runtime::kHeadlessFrameTime));
    }

    static void PressKey(SDL_Scancode key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        SDL_PushEvent(&event);
    }

    static void PushMouse(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    // Distinct colours among a grid of samples: a real scene has sky, lit and shaded faces.
    static std::size_t DistinctColours(const std::vector<std::uint8_t>& pixels)
    {
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 97)
            colours.insert(static_cast<std::uint32_t>(pixels[i]) << 16 | static_cast<std::uint32_t>(pixels[i + 1]) << 8 | pixels[i + 2]);
        return colours.size();
    }

    engine::Runtime runtime_;
    std::unique_ptr<engine::KeyValueStore> previousStore_;
};

TEST_F(DesktopSessionTest, SandboxDrawsAPictureOfTheSceneThroughItsOwnViewer)
{
    auto session = Open("Sandbox");
    session->KeepFrames(true);
    RunFrames(*session, 3);
    const std::vector<std::uint8_t> frame = session->ReadLastFrame();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(session->width() * session->height() * 4));
    EXPECT_GT(DistinctColours(frame), 8u) << "a scene, not a cleared screen";
    EXPECT_GT(session->renderStats().meshInstances, 1);
}

TEST_F(DesktopSessionTest, AHeldForwardKeyMovesTheViewerThroughTheInputModel)
{
    auto session = Open("Sandbox");
    RunFrames(*session, 2);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 before = camera->transform().position();
    PressKey(SDL_SCANCODE_W, true);
    RunFrames(*session, 10);
    EXPECT_TRUE(engine::TouchInput::GetButton("Forward"));
    const glm::vec3 after = camera->transform().position();
    PressKey(SDL_SCANCODE_W, false);
    RunFrames(*session, 2);
    EXPECT_FALSE(engine::TouchInput::GetButton("Forward"));
    EXPECT_GT(glm::dot(after - before, glm::vec3(camera->transform().forward())), 0.5f);
}

// Until it takes the view, the mouse is a finger: it presses interface buttons. A click on open
// scene captures it, and from then on its left button is the fire button.
TEST_F(DesktopSessionTest, TheMouseClicksTheInterfaceThenCapturedFiresThroughTheInputModel)
{
    auto session = Open("Sandbox");
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* element = engine::GameObject::CreateWith<engine::RectTransform>("Button", &canvas->transform());
    auto& rect = static_cast<engine::RectTransform&>(element->transform());
    rect.anchorMin = rect.anchorMax = engine::Vector2(0.5f, 0.5f);
    rect.sizeDelta = engine::Vector2(200.0f, 100.0f);
    element->AddComponent<engine::Image>();
    int clicks = 0;
    element->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    RunFrames(*session, 1);

    const int middleX = session->width() / 2, middleY = session->height() / 2;
    PushMouse(SDL_MOUSEBUTTONDOWN, middleX, middleY);
    PushMouse(SDL_MOUSEBUTTONUP, middleX, middleY);
    RunFrames(*session, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(engine::TouchInput::GetButton("Fire"));

    PushMouse(SDL_MOUSEBUTTONDOWN, middleX, 40); // open sky above the button, clear of the controls
    PushMouse(SDL_MOUSEBUTTONUP, middleX, 40);
    RunFrames(*session, 1);
    PushMouse(SDL_MOUSEBUTTONDOWN, middleX, middleY);
    RunFrames(*session, 2);
    EXPECT_TRUE(engine::TouchInput::GetButton("Fire"));
    EXPECT_EQ(clicks, 1) << "a captured mouse no longer presses the interface";
    PushMouse(SDL_MOUSEBUTTONUP, middleX, middleY);
    RunFrames(*session, 2);
    EXPECT_FALSE(engine::TouchInput::GetButton("Fire"));
}

// A solo map brings the player's rig, its main camera with the weapon camera drawn over it, and the
// HUD's minimap camera in its corner.
TEST_F(DesktopSessionTest, ASoloMapIsSeenThroughThePlayersCamerasAndWalkedWithTheKeyboard)
{
    auto session = Open("Demo 4");
    RunFrames(*session, 30);
    EXPECT_EQ(session->renderStats().cameras, 3);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->gameObject().name(), "Viewer Camera") << "the scene's own camera is used";

    session->KeepFrames(true);
    RunFrames(*session, 1);
    EXPECT_GT(DistinctColours(session->ReadLastFrame()), 8u);
    session->KeepFrames(false);

    const glm::vec3 before = camera->transform().position();
    const glm::vec3 forward = camera->transform().forward();
    PressKey(SDL_SCANCODE_W, true);
    RunFrames(*session, 40);
    PressKey(SDL_SCANCODE_W, false);
    const glm::vec3 moved = glm::vec3(camera->transform().position()) - before;
    EXPECT_GT(glm::dot(glm::vec2(moved.x, moved.z), glm::normalize(glm::vec2(forward.x, forward.z))), 0.5f);
}

// A top-down map camera over a red box on black, keeping its picture for half a second: 72 pixels
// a metre on the 1280 x 720 window, the box under the middle of the view.
TEST_F(DesktopSessionTest, AKeptPictureSlidesWithItsOrthographicCameraAndIsDrawnAgainWhenDue)
{
    auto* box = engine::GameObject::Create("Box");
    box->AddComponent<engine::MeshRenderer>()->material().SetColor(engine::Color(1.0f, 0.0f, 0.0f));
    auto* eye = engine::GameObject::Create("Map Camera");
    eye->transform().SetPositionAndRotation(glm::vec3(0.0f, 20.0f, 0.0f), engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f);
    camera->redrawInterval = 0.5f;
    auto session = OpenOnWhatIsBuilt();
    session->KeepFrames(true);
    const auto redAt = [&](int x, int y) {
        const std::vector<std::uint8_t> frame = session->ReadLastFrame();
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(session->width()) + static_cast<std::size_t>(x)) * 4;
        return frame[at] > 80 && frame[at + 1] < 60 && frame[at + 2] < 60;
    };

    RunFrames(*session, 1);
    EXPECT_TRUE(redAt(640, 360));
    eye->transform().SetPosition(glm::vec3(1.0f, 20.0f, 0.0f));
    RunFrames(*session, 1);
    EXPECT_TRUE(redAt(568, 360)) << "the picture slides a metre to the left under the camera";
    EXPECT_FALSE(redAt(640, 360));

    box->transform().SetPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    RunFrames(*session, 1);
    EXPECT_TRUE(redAt(568, 360)) << "the picture is not drawn again before it is due";
    RunFrames(*session, 40);
    EXPECT_TRUE(redAt(640, 360)) << "the due picture shows the box where it went";
    EXPECT_FALSE(redAt(568, 360));
}

// A ball near the eye is drawn finely divided; far off, where it spans a few pixels, coarsely,
// and still drawn.
TEST_F(DesktopSessionTest, ARoundShapeTakesFewerTrianglesTheSmallerItLooks)
{
    auto* ball = engine::GameObject::Create("Ball");
    ball->AddComponent<engine::MeshRenderer>()->primitive = engine::PrimitiveType::Sphere;
    auto* eye = engine::GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    auto session = OpenOnWhatIsBuilt();
    const auto trianglesAt = [&](float distance) {
        ball->transform().SetPosition(glm::vec3(0.0f, 0.0f, distance));
        RunFrames(*session, 1);
        EXPECT_EQ(session->renderStats().meshInstances, 1) << "at " << distance;
        return session->renderStats().triangles;
    };
    const int near = trianglesAt(2.0f), middle = trianglesAt(10.0f), far = trianglesAt(60.0f);
    EXPECT_EQ(near, static_cast<int>(device::MeshGeometry::Primitive(engine::PrimitiveType::Sphere).indices.size() / 3));
    EXPECT_LT(middle, near / 2);
    EXPECT_LT(far, middle);
    EXPECT_GT(far, 0);
}

// A grey wall ten metres ahead, in front of black fog: the screen's middle keeps what the fog
// lets through of the wall's unfogged colour, in every mode.
TEST_F(DesktopSessionTest, FoggedSurfacesShowWhatTheFogLetsThrough)
{
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    wall->transform().SetLocalScale(glm::vec3(6.0f, 6.0f, 0.01f));
    wall->AddComponent<engine::MeshRenderer>()->material().SetColor(engine::Color(0.6f, 0.6f, 0.6f));
    auto* eye = engine::GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::SolidColor;
    auto session = OpenOnWhatIsBuilt();
    session->KeepFrames(true);
    engine::RenderSettings& settings = engine::RenderRegistry::Get().settings();
    const auto middle = [&] {
        RunFrames(*session, 1);
        const std::vector<std::uint8_t> frame = session->ReadLastFrame();
        return static_cast<float>(frame[(360u * static_cast<std::size_t>(session->width()) + 640u) * 4u]);
    };
    const float clear = middle();
    ASSERT_GT(clear, 60.0f);

    struct Case {
        engine::FogMode mode;
        float start, end, density;
    };
    const Case cases[] = {{engine::FogMode::Linear, 5.0f, 15.0f, 0.0f},
                          {engine::FogMode::Linear, 2.0f, 40.0f, 0.0f},
                          {engine::FogMode::Linear, 12.0f, 12.0f, 0.0f},
                          {engine::FogMode::Linear, 8.0f, 8.0f, 0.0f},
                          {engine::FogMode::Exponential, 0.0f, 0.0f, 0.1f},
                          {engine::FogMode::ExponentialSquared, 0.0f, 0.0f, 0.08f}};
    settings.fog = true;
    settings.fogColor = engine::Color(0.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        settings.fogMode = c.mode;
        settings.fogStartDistance = c.start;
        settings.fogEndDistance = c.end;
        settings.fogDensity = c.density;
        EXPECT_NEAR(middle(), clear * settings.FogVisibility(10.0f), 3.0f)
            << "mode " << static_cast<int>(c.mode) << " from " << c.start << " to " << c.end << " density " << c.density;
    }
}

// An empty world seen level with the horizon: the sky darkens from the horizon (the middle row)
// up to the top of the view; in fog its horizon takes the fog's colour and it stays dark at night.
TEST_F(DesktopSessionTest, ASkyCameraShowsAGradientThatFollowsTheFog)
{
    auto* eye = engine::GameObject::Create("Camera");
    eye->AddComponent<engine::Camera>()->clearFlags = engine::CameraClearFlags::Skybox;
    auto session = OpenOnWhatIsBuilt();
    session->KeepFrames(true);
    const auto pixel = [&](int y) {
        const std::vector<std::uint8_t> frame = session->ReadLastFrame();
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(session->width()) + 640) * 4;
        return glm::ivec3(frame[at], frame[at + 1], frame[at + 2]);
    };
    RunFrames(*session, 1);
    EXPECT_GT(pixel(360).r, pixel(0).r + 20) << "the top of the sky is deeper than its horizon";

    engine::RenderSettings& settings = engine::RenderRegistry::Get().settings();
    settings.fog = true;
    settings.fogColor = engine::Color(0.1f, 0.1f, 0.2f);
    RunFrames(*session, 1);
    const glm::ivec3 horizon = pixel(360), top = pixel(0);
    EXPECT_NEAR(horizon.r, 26, 3);
    EXPECT_NEAR(horizon.b, 51, 3);
    EXPECT_LE(top.b, horizon.b) << "a night sky does not brighten upwards";
}

} // namespace
