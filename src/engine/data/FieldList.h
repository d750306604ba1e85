#pragma once

#include "engine/data/CloneContext.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

template <class T>
struct FieldCodec;

// One configurable field of a component or data record: how content sets it and how a copy of
// the object takes it over. The pointers given are to the described type itself.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const JsonValue& value, LoadContext& context)> read;
    std::function<void(const void* from, void* to, const CloneContext& clones)> copy;
};

// What a class's `Describe` fills in: its configurable fields under their own names.
//
//     static void Describe(FieldList<Weapon> fields)
//     {
//         Behaviour::Describe(fields.Base<Behaviour>());   // when a described base has fields
//         fields.Field("damage", &Weapon::damage).Field("muzzle", &Weapon::muzzle);
//     }
template <class Owner>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& fields) : fields_(&fields) {}

    template <class T, class Class>
    FieldList& Field(std::string name, T Class::*member)
    {
        static_assert(std::is_base_of_v<Class, Owner>, "the member must belong to the described class");
        auto toOwner = toOwner_;
        fields_->push_back(FieldInfo{
            std::move(name),
            [toOwner, member](void* object, const JsonValue& value, LoadContext& context) {
                Owner* owner = static_cast<Owner*>(toOwner ? toOwner(object) : object);
                FieldCodec<T>::Read(value, owner->*member, context);
            },
            [toOwner, member](const void* from, void* to, const CloneContext& clones) {
                const Owner* source =
                    static_cast<const Owner*>(toOwner ? toOwner(const_cast<void*>(from)) : const_cast<void*>(from));
                Owner* target = static_cast<Owner*>(toOwner ? toOwner(to) : to);
                FieldCodec<T>::Copy(source->*member, target->*member, clones);
            }});
        return *this;
    }

    // The same list seen as the fields of a base class, so that its Describe can add them.
    template <class BaseClass>
    FieldList<BaseClass> Base() const
    {
        static_assert(std::is_base_of_v<BaseClass, Owner>);
        FieldList<BaseClass> base(*fields_);
        auto toOwner = toOwner_;
        base.toOwner_ = [toOwner](void* object) -> void* {
            Owner* owner = static_cast<Owner*>(toOwner ? toOwner(object) : object);
            return static_cast<BaseClass*>(owner);
        };
        return base;
    }

private:
    template <class>
    friend class FieldList;

    std::vector<FieldInfo>* fields_;
    std::function<void*(void*)> toOwner_;
};

// A class that lists its configurable fields.
template <class T>
concept Described = requires(std::vector<FieldInfo>& fields) { T::Describe(FieldList<T>(fields)); };

template <class T>
std::vector<FieldInfo> DescribeFields()
{
    std::vector<FieldInfo> fields;
    if constexpr (Described<T>) T::Describe(FieldList<T>(fields));
    return fields;
}

} // namespace engine
