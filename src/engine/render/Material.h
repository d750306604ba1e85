#pragma once

#include "engine/core/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class JsonValue;
class LoadContext;

// What a surface looks like, as named properties the drawing back end knows: colours ("_Color",
// "_TintColor", "_EmissionColor"), numbers ("_Glossiness") and texture paths ("_MainTex").
// Renderers share materials; MeshRenderer::material() gives a renderer its own copy to change.
class Material {
public:
    std::string name;

    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    // True when the material has a colour, number or texture of that name.
    bool HasProperty(std::string_view property) const;
    // An absent colour reads as transparent black and an absent number as 0.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // A texture's resource path; empty when absent.
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string path);

    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

    // Reads { "name": "Crate", "colors": { "_Color": [1, 0, 0] }, "floats": { "_Glossiness": 0.5 },
    //         "textures": { "_MainTex": "Textures/Crate" } }; throws JsonError naming the property.
    static std::shared_ptr<Material> Read(const JsonValue& value, LoadContext& context);

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
};

} // namespace engine
