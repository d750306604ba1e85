#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CloneContext;
class JsonValue;
class LoadContext;
template <class T>
struct FieldCodec;

// A picture for interface images: RGBA8 pixels, rows from the top, as loaded from a PNG under
// content/. Sprites are shared and never change once loaded; Load caches them by resource path.
// `border` (left, bottom, right, top, in pixels) keeps those edges unstretched when a sliced
// image scales the sprite; it comes from an optional "<path>.sprite.json" beside the PNG:
// { "border": [l, b, r, t], "pixelsPerUnit": 100 }.
class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Vector4 border{0.0f, 0.0f, 0.0f, 0.0f};
    float pixelsPerUnit = 100.0f;

    // The sprite at `path` + ".png" ("HeadSprite/HeadSprites/HeadSprite3"); nullptr, with the
    // reason in `error` (naming the file), when it is missing or not a readable PNG.
    static std::shared_ptr<const Sprite> Load(std::string_view path, std::string& error);
    // The same, with a missing or broken file reported in the log.
    static std::shared_ptr<const Sprite> Load(std::string_view path);
    static void ClearCache();

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

using SpriteHandle = std::shared_ptr<const Sprite>;

// Content names a sprite by its resource path, or null for none.
template <>
struct FieldCodec<SpriteHandle> {
    static void Read(const JsonValue& value, SpriteHandle& out, LoadContext& context);
    static void Copy(const SpriteHandle& from, SpriteHandle& to, const CloneContext&) { to = from; }
};

} // namespace engine
