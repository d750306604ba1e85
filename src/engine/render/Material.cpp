/*
 * Holds a material's named properties in three separate maps for colours, floats and texture
 * paths, filled from JSON by Read or one at a time by the setters. Getters answer a missing name
 * with a neutral value instead of failing. Textures are kept as path strings; nothing here loads
 * them.
 */
#include "engine/render/Material.h"

#include "engine/data/FieldCodec.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Looks up by string_view through the transparent std::less<>, so a std::string is built only for
// a new key. Value is deduced from both map and argument, so their types must match exactly.
template <class Value>
void Put(std::map<std::string, Value, std::less<>>& map, std::string_view key, Value value)
{
    if (auto found = map.find(key); found != map.end())
        found->second = std::move(value);
    else
        map.emplace(std::string(key), std::move(value));
}

template <class Value>
void ReadProperties(const JsonValue& value, std::map<std::string, Value, std::less<>>& out, LoadContext& context)
{
    if (!value.IsObject()) context.FailExpected(value, "an object of named properties");
    for (const auto& [key, member] : value.members()) {
        // A fresh value for each member keeps one property's data from leaking into the next; a
        // name already in the map is overwritten.
        Value read{};
        FieldCodec<Value>::Read(member, read, context);
        out[key] = std::move(read);
    }
}
} // namespace

// True if any of the maps has the name, so it doesn't tell which getter will find it.
bool Material::HasProperty(std::string_view property) const
{
    return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

// A missing colour and a stored Color::clear look the same to the caller.
Color Material::GetColor(std::string_view property) const
{
    const auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::clear;
}

void Material::SetColor(std::string_view property, const Color& value) { Put(colors_, property, value); }

float Material::GetFloat(std::string_view property) const
{
    const auto found = floats_.find(property);
    return found != floats_.end() ? found->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { Put(floats_, property, value); }

std::string Material::GetTexture(std::string_view property) const
{
    const auto found = textures_.find(property);
    return found != textures_.end() ? found->second : std::string();
}

void Material::SetTexture(std::string_view property, std::string path) { Put(textures_, property, std::move(path)); }

// Keys may come in any order, and absent ones leave their map empty. Each call makes a new
// material, so two reads of the same JSON share nothing.
std::shared_ptr<Material> Material::Read(const JsonValue& value, LoadContext& context)
{
    if (!value.IsObject()) context.FailExpected(value, "a material object");
    auto material = std::make_shared<Material>();
    for (const auto& [key, member] : value.members()) {
        if (key == "name")
            FieldCodec<std::string>::Read(member, material->name, context);
        else if (key == "colors")
            ReadProperties(member, material->colors_, context);
        else if (key == "floats")
            ReadProperties(member, material->floats_, context);
        else if (key == "textures")
            ReadProperties(member, material->textures_, context);
        else
            context.Fail(member, fmt::format("unknown material key '{}' (name, colors, floats, textures)", key));
    }
    return material;
}

} // namespace engine
