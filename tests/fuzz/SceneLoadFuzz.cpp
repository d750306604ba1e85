// Feeds arbitrary text to the scene builder as a scene file: whatever it says, the builder either
// builds, wakes and runs it for a frame, or rejects it with a located error and leaves nothing behind.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/LoadContext.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "game/GameComponents.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        game::RegisterGameComponents();
        engine::Resources::SetRoot(FIRELINE_CONTENT_DIR);
        return true;
    }();
    (void)registered;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Runtime runtime;
    engine::LoadContext context("Scenes/Fuzz.json");
    engine::ObjectBuilder builder(context, engine::ObjectBuilder::Paths::FromSceneRoots);
    try {
        const engine::JsonValue document = engine::JsonReader::Parse(text, "Scenes/Fuzz.json");
        if (!document.IsObject() || !document.Find("objects") || !document.Find("objects")->IsArray()) return 0;
        for (const engine::JsonValue& object : document.Find("objects")->items()) builder.Build(object, nullptr);
        builder.ResolveReferences();
    } catch (const engine::JsonError&) {
        builder.Discard();
        if (!engine::GameObject::AllObjects(true).empty()) std::abort(); // a rejected scene leaves nothing
        return 0;
    }
    builder.Activate();
    runtime.RunFrames(2);
    return 0;
}
