#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/CloneContext.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"

#include <string>
#include <vector>

namespace engine {

struct ComponentType;

// Builds live objects from the object descriptions of one scene or template file, or as copies of
// live objects. Everything is built asleep: the top objects are held inactive until Activate, so
// that every field and reference is set before the first Awake, and a failure part-way can be
// undone with Discard without any behaviour having run.
//
// An object description:
//   { "name": "Crate", "tag": "Usable", "layer": 0, "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "DestroyAfterTime", "enabled": true, "seconds": 3 } ],
//     "children": [ ... ] }
// An interface object has a "rect" in place of a position, and is built with a RectTransform, as
// is everything inside it:
//   { "name": "CloseButton", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
//     "sizeDelta": [64, 64], "anchoredPosition": [-8, -8] }, "components": [ ... ] }
// or an instance of a template, whose keys override the template's:
//   { "template": "Templates/Props/Crate", "name": "Crate 2", "position": [4, 0, 0],
//     "components": [ { "type": "DestroyAfterTime", "seconds": 5 } ] }
class ObjectBuilder {
public:
    // How reference paths name objects: from the single root of a template ("." is the root
    // itself, "Camera/Muzzle" a descendant), or from the named roots of a scene ("Player/Camera").
    enum class Paths { FromTemplateRoot, FromSceneRoots };

    ObjectBuilder(LoadContext& context, Paths paths) : context_(context), paths_(paths) {}

    // Builds one top object (and everything under it) under `parent`, or as a root.
    GameObject& Build(const JsonValue& description, Transform* parent);
    // Settles the references of everything built so far; throws JsonError for a broken one.
    void ResolveReferences();
    // Gives the top objects the active flags their descriptions asked for, waking them.
    void Activate();
    // Destroys everything built; nothing of it has woken, so no behaviour runs.
    void Discard();

    // Copies a live object and its hierarchy; references inside it point into the copy.
    // Placed at `position` / `rotation` (world) when given, before anything wakes.
    static GameObject& Clone(const GameObject& original, Transform* parent, const glm::vec3* position = nullptr,
                             const glm::quat* rotation = nullptr);

private:
    struct Top {
        Ref<GameObject> object;
        bool active;
    };

    GameObject& BuildObject(const JsonValue& description, Transform* parent, const std::string& parentPath, bool top);
    GameObject& BuildFromTemplate(const JsonValue& templatePath, Transform* parent, bool top, bool& active);
    void ApplyComponents(const JsonValue& components, GameObject& object);
    void ApplyFields(const JsonValue& description, const ComponentType& type, Component& component);
    GameObject* FindByPath(std::string_view path) const;

    static GameObject& CloneObject(const GameObject& original, Transform* parent, CloneContext& clones,
                                   std::vector<std::pair<const Component*, Component*>>& copies, bool top);

    LoadContext& context_;
    Paths paths_;
    std::vector<Top> tops_;
};

} // namespace engine
