#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeName.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldList.h"
#include "engine/data/Prefab.h"
#include "engine/data/Resources.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// How one type of field is read from content and taken over by a copy. Specialise it for a new
// field type; `Copy` defaults to plain assignment through FieldCodecBase.
template <class T>
struct FieldCodecBase {
    static void Copy(const T& from, T& to, const CloneContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static void Read(const JsonValue& value, bool& out, LoadContext& context)
    {
        if (!value.IsBool()) context.FailExpected(value, "true or false");
        out = value.AsBool();
    }
};

template <>
struct FieldCodec<int> : FieldCodecBase<int> {
    static void Read(const JsonValue& value, int& out, LoadContext& context)
    {
        if (!value.IsInteger()) context.FailExpected(value, "a whole number");
        const std::int64_t number = value.AsInt64();
        if (number < INT_MIN || number > INT_MAX) context.Fail(value, fmt::format("{} is out of range", number));
        out = static_cast<int>(number);
    }
};

template <>
struct FieldCodec<float> : FieldCodecBase<float> {
    static void Read(const JsonValue& value, float& out, LoadContext& context)
    {
        if (!value.IsNumber()) context.FailExpected(value, "a number");
        const double number = value.AsDouble();
        if (std::fabs(number) > 3.4e38) context.Fail(value, fmt::format("{} is out of range", number));
        out = static_cast<float>(number);
    }
};

template <>
struct FieldCodec<double> : FieldCodecBase<double> {
    static void Read(const JsonValue& value, double& out, LoadContext& context)
    {
        if (!value.IsNumber()) context.FailExpected(value, "a number");
        out = value.AsDouble();
    }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static void Read(const JsonValue& value, std::string& out, LoadContext& context)
    {
        if (!value.IsString()) context.FailExpected(value, "a string");
        out = value.AsString();
    }
};

template <class E>
concept Enumeration = std::is_enum_v<E>;

// The names content may write for an enumeration numbered 0, 1, 2 ... in declaration order.
// Specialise it beside a component's Describe:
//     template <> struct EnumNames<LightType> { static constexpr std::array names{"Directional", "Point", "Spot"}; };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnumeration = Enumeration<E> && requires { EnumNames<E>::names; };

// Enumerations without names are written as their numbers.
template <Enumeration E>
struct FieldCodec<E> : FieldCodecBase<E> {
    static void Read(const JsonValue& value, E& out, LoadContext& context)
    {
        int number = 0;
        FieldCodec<int>::Read(value, number, context);
        out = static_cast<E>(number);
    }
};

// Named ones by their name ("Spot") or their number, and nothing outside them.
template <NamedEnumeration E>
struct FieldCodec<E> : FieldCodecBase<E> {
    static void Read(const JsonValue& value, E& out, LoadContext& context)
    {
        const auto& names = EnumNames<E>::names;
        if (value.IsString()) {
            for (std::size_t index = 0; index < names.size(); ++index) {
                if (names[index] == value.AsString()) {
                    out = static_cast<E>(index);
                    return;
                }
            }
            context.Fail(value, fmt::format("'{}' is not one of {}", value.AsString(), fmt::join(names, ", ")));
        }
        if (value.IsInteger() && value.AsInt64() >= 0 && value.AsInt64() < static_cast<std::int64_t>(names.size())) {
            out = static_cast<E>(value.AsInt64());
            return;
        }
        context.FailExpected(value, fmt::format("one of {}", fmt::join(names, ", ")));
    }
};

namespace detail {
template <int N>
void ReadNumbers(const JsonValue& value, float* out, LoadContext& context, std::string_view expected)
{
    if (!value.IsArray() || value.size() != N) context.FailExpected(value, expected);
    for (int i = 0; i < N; ++i) FieldCodec<float>::Read(value.items()[static_cast<std::size_t>(i)], out[i], context);
}
} // namespace detail

template <>
struct FieldCodec<Vector2> : FieldCodecBase<Vector2> {
    static void Read(const JsonValue& value, Vector2& out, LoadContext& context)
    {
        detail::ReadNumbers<2>(value, &out.x, context, "an array of 2 numbers");
    }
};

template <>
struct FieldCodec<Vector3> : FieldCodecBase<Vector3> {
    static void Read(const JsonValue& value, Vector3& out, LoadContext& context)
    {
        detail::ReadNumbers<3>(value, &out.x, context, "an array of 3 numbers");
    }
};

template <>
struct FieldCodec<Vector4> : FieldCodecBase<Vector4> {
    static void Read(const JsonValue& value, Vector4& out, LoadContext& context)
    {
        detail::ReadNumbers<4>(value, &out.x, context, "an array of 4 numbers");
    }
};

// Rotations are written as Euler angles in degrees: [pitch, yaw, roll].
template <>
struct FieldCodec<Quaternion> : FieldCodecBase<Quaternion> {
    static void Read(const JsonValue& value, Quaternion& out, LoadContext& context)
    {
        Vector3 degrees;
        detail::ReadNumbers<3>(value, &degrees.x, context, "an array of 3 angles in degrees");
        out = Quaternion::Euler(degrees);
    }
};

// Colours are [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
    static void Read(const JsonValue& value, Color& out, LoadContext& context);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const JsonValue& value, std::vector<T>& out, LoadContext& context)
    {
        if (!value.IsArray()) context.FailExpected(value, "an array");
        // Sized first and moved whole: references inside the items are settled later through
        // their addresses, which a moved buffer keeps.
        std::vector<T> items(value.size());
        for (std::size_t i = 0; i < items.size(); ++i) FieldCodec<T>::Read(value.items()[i], items[i], context);
        out = std::move(items);
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneContext& clones)
    {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], clones);
    }
};

// A reference to another object of the same file, written as its path ("Player/Camera/Muzzle"),
// or null. A component reference names the object that carries the component.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const JsonValue& value, Ref<T>& out, LoadContext& context)
    {
        if (value.IsNull()) {
            out = nullptr;
            return;
        }
        if (!value.IsString()) context.FailExpected(value, "a path to an object of this file, or null");
        Ref<T>* target = &out;
        context.DeferReference(value, value.AsString(), [target](GameObject& object) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Ref<T>(&object);
            } else {
                T* component = object.GetComponent<T>();
                if (!component) return fmt::format("object '{}' has no {}", object.name(), TypeName<T>());
                *target = Ref<T>(component);
            }
            return {};
        });
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneContext& clones) { to = clones.Remap(from); }
};

// A template, written as its resource path ("Templates/Props/Barrel"), or null.
template <>
struct FieldCodec<Prefab> : FieldCodecBase<Prefab> {
    static void Read(const JsonValue& value, Prefab& out, LoadContext& context)
    {
        if (value.IsNull()) {
            out = Prefab();
            return;
        }
        if (!value.IsString()) context.FailExpected(value, "a template path, or null");
        Prefab prefab = Resources::LoadPrefab(value.AsString());
        if (!prefab) context.Fail(value, fmt::format("no template at '{}'", value.AsString()));
        out = std::move(prefab);
    }
};

// A record that describes its own fields, written as an object of them.
template <Described T>
    requires(!std::is_base_of_v<Object, T>)
struct FieldCodec<T> {
    static const std::vector<FieldInfo>& Fields()
    {
        static const std::vector<FieldInfo> fields = DescribeFields<T>();
        return fields;
    }
    static void Read(const JsonValue& value, T& out, LoadContext& context)
    {
        if (!value.IsObject()) context.FailExpected(value, "an object");
        for (const auto& [key, member] : value.members()) {
            const FieldInfo* field = nullptr;
            for (const FieldInfo& candidate : Fields())
                if (candidate.name == key) field = &candidate;
            if (!field) context.Fail(member, fmt::format("unknown field '{}' of {}", key, TypeName<T>()));
            field->read(&out, member, context);
        }
    }
    static void Copy(const T& from, T& to, const CloneContext& clones)
    {
        for (const FieldInfo& field : Fields()) field.copy(&from, &to, clones);
    }
};

} // namespace engine
