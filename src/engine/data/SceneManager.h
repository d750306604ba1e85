#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/data/AsyncOperation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ObjectBuilder;
class LoadContext;

// Loads scenes by name from "Scenes/<name>.json". A new scene is built aside, completely, before
// it replaces the active one: a scene file with a mistake leaves the running scene untouched.
// Between frames a load happens at once; during a frame it happens at the end of the frame, so
// that no behaviour is torn down while it runs.
class SceneManager : public Subsystem {
public:
    // Loads now when called between frames and throws JsonError for a broken scene; during a frame
    // the load waits for the frame's end, and a broken scene is reported in the error log.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
    static bool SceneExists(std::string_view name);

    void AnimateStep(float deltaTime, float unscaledDeltaTime) override;

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> staged;
        std::unique_ptr<LoadContext> context;
        std::unique_ptr<ObjectBuilder> builder;
        bool scheduled = false; // its end-of-frame step is queued
    };

    static SceneManager& Get();
    // Builds the scene aside; throws JsonError and leaves nothing behind when it fails.
    static void Stage(Pending& pending);
    static void Commit(Pending& pending);
    static void LoadNow(std::string_view name);

    std::vector<std::shared_ptr<Pending>> pending_;
};

} // namespace engine
