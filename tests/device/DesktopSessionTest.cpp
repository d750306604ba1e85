#include "device/DesktopSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"

#include <SDL.h>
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

} // namespace
