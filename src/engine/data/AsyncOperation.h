#pragma once

#include <string>

namespace engine {

// A scene loading in the background of the frames. Progress climbs to 0.9 while the scene is
// being built and holds there until activation is allowed; it reaches 1 when the new scene has
// replaced the old one. A scene that fails to load leaves the old scene in place and says why.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& error() const { return error_; }

    // Lets the finished build replace the active scene; while false, the build waits at 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

} // namespace engine
