/*
 * Turns a scene's JSON text into a staged scene and then swaps it in, in two steps shared by
 * immediate and asynchronous loads. Stage parses the document and builds its objects into a
 * Pending record without replacing the active scene; Commit hands the staged scene to the runtime,
 * activates its objects and announces it. LoadScene runs both steps at once, or from an
 * end-of-frame callback while a frame is under way. LoadSceneAsync only queues a Pending:
 * AnimateStep schedules its steps, and the AsyncOperation given to the caller carries progress,
 * error and completion.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/LoadContext.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
std::string SceneFile(std::string_view name) { return fmt::format("Scenes/{}.json", name); }
} // namespace

SceneManager& SceneManager::Get() { return Runtime::Current().GetOrAddSubsystem<SceneManager>(); }

Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

bool SceneManager::SceneExists(std::string_view name) { return Resources::Exists(SceneFile(name)); }

void SceneManager::Stage(Pending& pending)
{
    const std::string file = SceneFile(pending.name);
    const auto text = Resources::ReadText(file);
    if (!text) throw JsonError(file, {}, fmt::format("there is no scene named '{}'", pending.name));
    const JsonValue document = JsonReader::Parse(*text, file);

    // The context is kept in the Pending because the builder is constructed with it and is used
    // again in Commit, which may run frames later.
    pending.context = std::make_unique<LoadContext>(file);
    LoadContext& context = *pending.context;
    if (!document.IsObject()) context.FailExpected(document, "an object with the scene's \"objects\"");
    for (const auto& [key, value] : document.members())
        if (key != "objects") context.Fail(value, fmt::format("unknown key '{}' (a scene has \"objects\")", key));
    const JsonValue* objects = document.Find("objects");
    if (!objects || !objects->IsArray()) context.Fail(objects ? *objects : document, "a scene needs an \"objects\" array");

    Runtime& runtime = Runtime::Current();
    pending.staged = std::make_unique<Scene>(pending.name);
    pending.builder = std::make_unique<ObjectBuilder>(context, ObjectBuilder::Paths::FromSceneRoots);
    // Set for the build alone: both ways out put it back to null, on failure before the staged
    // scene is destroyed, so the runtime is not left pointing at a scene that is gone.
    runtime.SetCreationScene(pending.staged.get());
    try {
        for (const JsonValue& object : objects->items()) pending.builder->Build(object, nullptr);
        // References wait until all the roots are built, so that an object can refer to one
        // further down the file.
        pending.builder->ResolveReferences();
    } catch (...) {
        runtime.SetCreationScene(nullptr);
        // The builder discards its work while the staged scene still exists; only then are the two
        // released.
        pending.builder->Discard();
        pending.builder.reset();
        pending.staged.reset();
        throw;
    }
    runtime.SetCreationScene(nullptr);
}

void SceneManager::Commit(Pending& pending)
{
    Runtime& runtime = Runtime::Current();
    // From here pending.staged is null and the runtime has the scene; the builder activates the
    // objects only once their scene is the active one.
    Scene& scene = runtime.ActivateScene(std::move(pending.staged));
    pending.builder->Activate();
    Log::Info("Loaded scene '{}'", scene.name());
    runtime.NotifySceneLoaded(scene);
    // The builder goes before the context it was constructed with.
    pending.builder.reset();
    pending.context.reset();
}

void SceneManager::LoadNow(std::string_view name)
{
    Pending pending;
    pending.name = std::string(name);
    Stage(pending);
    Commit(pending);
}

void SceneManager::LoadScene(std::string_view name)
{
    Runtime& runtime = Runtime::Current();
    if (!runtime.insideFrame()) {
        LoadNow(name);
        return;
    }
    // The name is copied because the caller's view may be gone by the end of the frame. By then
    // LoadScene has returned too, so a failure can only be logged.
    runtime.AtEndOfFrame([sceneName = std::string(name)] {
        try {
            LoadNow(sceneName);
        } catch (const std::exception& error) {
            Log::Error("Scene '{}' was not loaded: {}", sceneName, error.what());
        }
    });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    auto pending = std::make_shared<Pending>();
    pending->name = std::string(name);
    pending->operation = std::make_shared<AsyncOperation>();
    Get().pending_.push_back(pending);
    return pending->operation;
}

void SceneManager::AnimateStep(float, float)
{
    // Building and replacing happen at the end of the frame, where no behaviour is running.
    for (const auto& pending : pending_) {
        // At most one callback per load is queued at a time.
        if (pending->scheduled) continue;
        pending->scheduled = true;
        Runtime::Current().AtEndOfFrame([this, pending] {
            AsyncOperation& operation = *pending->operation;
            // A scene already staged is not built again while it waits. With allowSceneActivation
            // false, progress stays at 0.9 and the callback is queued anew each frame; once the
            // flag is true, the next callback commits and progress becomes 1.0.
            if (!pending->staged && operation.error_.empty()) {
                try {
                    Stage(*pending);
                    operation.progress_ = 0.9f;
                } catch (const std::exception& error) {
                    operation.error_ = error.what();
                    operation.done_ = true;
                    Log::Error("Scene '{}' was not loaded: {}", pending->name, error.what());
                    std::erase(pending_, pending);
                    return;
                }
            }
            if (operation.allowSceneActivation) {
                // The callback's own shared pointer keeps the record alive after it leaves the
                // list.
                std::erase(pending_, pending);
                Commit(*pending);
                operation.progress_ = 1.0f;
                operation.done_ = true;
            } else {
                pending->scheduled = false; // ask again next frame
            }
        });
    }
}

} // namespace engine
