/*
 * Stores component descriptions under both their content name and their C++ type, so that loading
 * can start from either. Both maps share one immutable object, and entries are not removed, so
 * pointers from Find stay valid as long as the registry. An unregistered name or type yields null,
 * which callers must check.
 */
#include "engine/data/ComponentRegistry.h"

#include <stdexcept>


namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const
{
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

std::string ComponentType::FieldNames() const
{
    std::string names;
    for (const FieldInfo& field : fields) names += (names.empty() ? "" : ", ") + field.name;
    return names.empty() ? "none" : names;
}

ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentType type)
{
    if (const auto existing = byName_.find(type.name); existing != byName_.end()) {
        if (existing->second->type != type.type)
            throw std::logic_error("ComponentRegistry: two classes registered as '" + type.name + "'");
        return; // registering the same class again is harmless
    }
    auto shared = std::make_shared<const ComponentType>(std::move(type));
    // emplace keeps an existing entry: a class registered under a second name is found by both
    // names, but by type it still gives the first description.
    byType_.emplace(shared->type, shared);
    byName_.emplace(shared->name, shared);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const
{
    const auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second.get();
}

} // namespace engine
