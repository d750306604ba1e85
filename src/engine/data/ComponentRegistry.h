#pragma once

#include "engine/core/Component.h"
#include "engine/data/FieldList.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// A component class that content may name: how to make one and its configurable fields.
struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    std::string FieldNames() const; // "a, b, c" for messages
};

// Every component class that scenes and templates can name, by the class's own name. The engine
// registers its components at start-up and the game registers its own; registration is explicit
// so that no linker can drop a class that only content mentions.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name)
    {
        static_assert(std::is_base_of_v<Component, T>);
        Add(ComponentType{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); },
                          DescribeFields<T>()});
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    void Add(ComponentType type);

    // Looked up by the type names content writes, without making a string of each.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_map<std::string, std::shared_ptr<const ComponentType>, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, std::shared_ptr<const ComponentType>> byType_;
};

} // namespace engine
