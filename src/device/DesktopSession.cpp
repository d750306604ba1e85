/*
 * Ties a runtime to a window with its input, sound and drawing. Each Frame empties the event
 * queue, acts on the requests for the window, follows its size and then either ticks the runtime
 * or, while paused, only draws. In play Draw is reached through RenderHook, a subsystem of the
 * runtime, so Frame calls it directly only in the pause. RunUntilQuit paces and times the frames
 * by the clock, while other callers of Frame choose the step themselves.
 */
#include "device/DesktopSession.h"

#include "device/RenderHook.h"
#include "device/Screenshot.h"
#include "device/SdlAudioDevice.h"
#include "device/ViewerCamera.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Screen.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <thread>

namespace device {

namespace {

// A frame longer than this (a stall, a breakpoint) counts as this long, so the game does not leap.
constexpr float kLongestFrame = 0.25f;
constexpr float kOverlayFontScale = 0.7f;

} // namespace

void RenderHook::Render()
{
    // The hook belongs to the runtime, which may outlive the session; once detached it draws
    // nothing.
    if (session_) session_->Draw();
}

DesktopSession::DesktopSession(engine::Runtime& runtime, const Options& options)
    : runtime_(runtime), options_(options), window_(options.window)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // the overlay has nothing worth remembering between runs
    io.FontGlobalScale = kOverlayFontScale;
    // Needs the ImGui context made above and the OpenGL context of window_, which the initialiser
    // list has already built.
    ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
    fonts_ = std::make_unique<FontAtlas>(FIRELINE_UI_FONT);
    scene_ = std::make_unique<SceneRenderer>(textures_);
    interface_ = std::make_unique<InterfaceRenderer>(textures_, *fonts_);
    input_ = std::make_unique<DesktopInput>(window_, controls_);
    hook_ = &runtime_.AddSubsystem<RenderHook>(this);
    InstallSound(options.sound);
    FollowWindowSize();
    ViewerCamera::AddIfSceneHasNoCamera();
}

DesktopSession::~DesktopSession()
{
    // The runtime lives on, so its ties to the session are cut first. The renderers then go before
    // the ImGui backend, and the ImGui context goes last.
    hook_->Detach();
    input_.reset();
    // The audio system still owns the SDL device, so a silent one takes its place.
    if (soundInstalled_)
        if (auto* audio = runtime_.GetSubsystem<engine::AudioSystem>()) audio->SetDevice(std::make_unique<engine::SilentAudioDevice>());
    interface_.reset();
    scene_.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

void DesktopSession::InstallSound(bool wanted)
{
    if (!wanted) return;
    engine::AudioSystem& audio = runtime_.GetOrAddSubsystem<engine::AudioSystem>();
    std::string error;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Create(audio.mixer().sampleRate(), error);
    // A missing sound device does not stop the game: soundInstalled_ stays false, and the
    // destructor then leaves the audio system alone.
    if (!device) {
        engine::Log::Info("No sound device ({}); the audio clock follows the frames", error);
        return;
    }
    audio.SetDevice(std::move(device));
    soundInstalled_ = true;
}

void DesktopSession::FollowWindowSize()
{
    const int width = window_.drawableWidth(), height = window_.drawableHeight();
    engine::Screen::SetSize(width, height);
    controls_.Layout(static_cast<float>(width), static_cast<float>(height));
}

void DesktopSession::SetPaused(bool paused)
{
    if (paused_ == paused) return;
    paused_ = paused;
    // Nothing stays pressed in the game across the pause, and the freed mouse can reach the
    // overlay's buttons.
    input_->ReleaseEverything();
    if (auto* audio = runtime_.GetSubsystem<engine::AudioSystem>()) audio->mixer().SetPaused(paused);
}

bool DesktopSession::Frame(float frameSeconds)
{
    DesktopInput::Requests requests;
    SDL_Event event;
    while (SDL_PollEvent(&event)) input_->Handle(event, requests);
    if (requests.quit) quit_ = true;
    if (requests.toggleFullscreen) window_.ToggleFullscreen();
    if (requests.togglePause) SetPaused(!paused_);
    // Comes after a switch to or from full screen and before the drawing, so the frame is laid out
    // for the size the window has now.
    FollowWindowSize();

    if (paused_) {
        // Without a tick game time stands still, and the scene is drawn as it was under the
        // overlay.
        Draw();
    } else {
        input_->Update(frameSeconds);
        runtime_.Tick(frameSeconds);
    }
    // Pixels are read after drawing and before Present, because a buffer swap leaves the back
    // buffer undefined. If a file is wanted too, it is written before the pixels are moved away.
    if (keepFrames_ || requests.screenshot) {
        std::vector<std::uint8_t> pixels = window_.ReadPixels();
        if (requests.screenshot)
            Screenshot::WritePng(Screenshot::NextFileIn(options_.screenshotFolder), width(), height(), pixels);
        if (keepFrames_) lastFrame_ = std::move(pixels);
    }
    window_.Present();
    return !quit_;
}

int DesktopSession::RunUntilQuit()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    // The first frame has nothing to measure yet; each later one is given the measured length of
    // the frame before it.
    float frameSeconds = 1.0f / 60.0f;
    while (Frame(frameSeconds)) {
        if (engine::Application::targetFrameRate > 0) {
            const auto period = std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            // Counted from the start of the frame, so the work is part of the period: at a target
            // of 50 a frame that took 5 ms sleeps about 15 more.
            std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(period));
        }
        const Clock::time_point now = Clock::now();
        frameSeconds = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, kLongestFrame);
        last = now;
    }
    return 0;
}

void DesktopSession::Draw()
{
    // The font texture is remade before the new ImGui frame starts, since that frame's text refers
    // to places in it.
    if (fonts_->RebuildIfNeeded()) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width()), static_cast<float>(height()));
    io.DeltaTime = 1.0f / 60.0f;
    // Only the pause overlay takes the mouse; the game gets it through the input model.
    int mouseX = 0, mouseY = 0;
    const Uint32 buttons = SDL_GetMouseState(&mouseX, &mouseY);
    // ImGui takes -FLT_MAX as "no mouse", so nothing is hovered during play.
    io.MousePos = paused_ ? ImVec2(static_cast<float>(mouseX) * window_.pixelScale(), static_cast<float>(mouseY) * window_.pixelScale())
                          : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = paused_ && (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    glViewport(0, 0, width(), height());
    scene_->Draw();
    // Interface, on-screen controls and the pause's dimming share this list and stack in the order
    // they are added, over the scene and under ImGui windows.
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    interface_->Draw(background);
    // Mouse-and-keyboard play needs no on-screen controls; they come back with the pointer.
    if (!input_->mouseCaptured() && !engine::TouchInput::HasSceneControls()) controls_.Draw(background, *fonts_->font());
    if (paused_) DrawPauseOverlay();
    ImGui::Render();
    glViewport(0, 0, width(), height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DesktopSession::DrawPauseOverlay()
{
    ImGui::GetBackgroundDrawList()->AddRectFilled({0.0f, 0.0f}, ImGui::GetIO().DisplaySize, IM_COL32(0, 0, 0, 120));
    ImGui::SetNextWindowPos({ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.5f}, ImGuiCond_Always,
                            {0.5f, 0.5f});
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    const PauseTexts texts = options_.pauseTexts ? options_.pauseTexts() : PauseTexts();
    // A language may need glyphs the atlas lacks; they are asked for here, and the rebuild comes
    // at the start of a later Draw.
    for (const std::string* text : {&texts.title, &texts.resume, &texts.quit}) fonts_->Require(*text);
    // The window and buttons are known to Dear ImGui by ids of their own, whatever they say.
    ImGui::Begin("###Paused", nullptr, kFlags);
    ImGui::TextUnformatted(texts.title.c_str());
    const ImVec2 buttonSize(220.0f, 0.0f);
    if (ImGui::Button((texts.resume + "###Resume").c_str(), buttonSize)) SetPaused(false);
    // Frame reads this flag as it returns, so the session ends after the current picture has been
    // presented.
    if (ImGui::Button((texts.quit + "###Quit").c_str(), buttonSize)) quit_ = true;
    ImGui::End();
}

} // namespace device
