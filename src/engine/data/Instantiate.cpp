/*
 * Turns a prefab's JSON tree, or an object that already exists, into new live objects. The prefab
 * path keeps a fixed order: build the hierarchy, resolve references, place the root, then
 * activate. The copy path hands the whole job to ObjectBuilder::Clone.
 */
#include "engine/data/Instantiate.h"

#include "engine/data/LoadContext.h"
#include "engine/data/ObjectBuilder.h"

namespace engine {

namespace {
GameObject* Build(const Prefab& prefab, Transform* parent, const glm::vec3* position, const glm::quat* rotation)
{
    if (!prefab) return nullptr;
    LoadContext context(prefab.asset().source);
    ObjectBuilder builder(context, ObjectBuilder::Paths::FromTemplateRoot);
    GameObject* object = nullptr;
    try {
        object = &builder.Build(prefab.asset().root, parent);
        builder.ResolveReferences();
    } catch (...) {
        // A throw while building or resolving passes through Discard first and then reaches the
        // caller unchanged.
        builder.Discard();
        throw;
    }
    // Placement comes before Activate, so whatever wakes there finds the root already in its final
    // place.
    if (position) object->transform().SetPosition(*position);
    if (rotation) object->transform().SetRotation(*rotation);
    builder.Activate();
    return object;
}
} // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Build(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation, Transform* parent)
{
    return Build(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(const GameObject& original, Transform* parent)
{
    return &ObjectBuilder::Clone(original, parent);
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent)
{
    return &ObjectBuilder::Clone(original, parent, &position, &rotation);
}

} // namespace engine
