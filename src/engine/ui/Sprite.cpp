/*
 * Turns a resource path into a shared, decoded sprite. Load looks in the cache first; otherwise it
 * reads and decodes the PNG, applies the optional settings file and caches the result. Failures
 * are not cached, so a later call tries the file again. The logging Load and the field reader both
 * go through the Load that returns a reason, and differ in how they report it.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonReader.h"
#include "engine/data/Resources.h"

// The one place that compiles the PNG decoder, with private linkage, so that no other copy of it
// (a font or drawing library's) can clash with ours.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <fmt/format.h>

#include <climits>
#include <unordered_map>

namespace engine {

namespace {
// Keyed by content folder and path, so that pointing the resources elsewhere loads afresh.
std::unordered_map<std::string, SpriteHandle>& Cache()
{
    // Built on the first call, so it is ready even for a load during static initialisation.
    static std::unordered_map<std::string, SpriteHandle> cache;
    return cache;
}

// Reads the optional border and scale beside a sprite; a broken file is reported and ignored.
void ReadSpriteSettings(const std::string& fileName, Sprite& sprite)
{
    const auto text = Resources::ReadText(fileName);
    if (!text) return;
    try {
        const JsonValue root = JsonReader::Parse(*text, fileName);
        LoadContext context(fileName);
        if (!root.IsObject()) context.FailExpected(root, "an object with \"border\" and \"pixelsPerUnit\"");
        for (const auto& [key, value] : root.members()) {
            auto field = context.FieldScope(key);
            if (key == "border") {
                Vector4 border;
                FieldCodec<Vector4>::Read(value, border, context);
                // Opposite edges may meet but not overlap: in a sprite 32 wide, left 20 and right
                // 12 fit, while left 20 and right 13 are refused.
                if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 ||
                    border.x + border.z > sprite.width() || border.y + border.w > sprite.height())
                    context.Fail(value, "the border does not fit the sprite");
                sprite.border = border;
            } else if (key == "pixelsPerUnit") {
                float pixelsPerUnit = 100.0f;
                FieldCodec<float>::Read(value, pixelsPerUnit, context);
                if (pixelsPerUnit <= 0.0f) context.Fail(value, "pixelsPerUnit must be positive");
                sprite.pixelsPerUnit = pixelsPerUnit;
            } else {
                context.Fail(value, "unknown key (a sprite has border, pixelsPerUnit)");
            }
        }
    } catch (const JsonError& failure) {
        Log::Error("{}; the sprite keeps no border", failure.what());
        // Drops a border that was read before the failure. A pixelsPerUnit already stored from an
        // earlier key stays.
        sprite.border = Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
}
} // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels))
{
}

SpriteHandle Sprite::Load(std::string_view path, std::string& error)
{
    const std::string fileName = std::string(path) + ".png";
    // The line break keeps folder and path apart; without it, "a" with "bc" and "ab" with "c"
    // would share a key.
    const std::string key = Resources::root().string() + '\n' + std::string(path);
    if (const auto cached = Cache().find(key); cached != Cache().end()) return cached->second;

    const auto bytes = Resources::ReadText(fileName);
    if (!bytes) {
        error = fmt::format("{}: no such sprite", fileName);
        return nullptr;
    }
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes->size() > static_cast<std::size_t>(INT_MAX)) {
        error = fmt::format("{}: the file is too large for a sprite", fileName);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the pixel data has four bytes per
    // pixel. The variable channels receives the file's own count, which is not used.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                             static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (!decoded) {
        error = fmt::format("{}: not a readable PNG ({})", fileName, stbi_failure_reason());
        return nullptr;
    }
    // Widened before multiplying, because an int product could overflow: 32768 by 32768 by 4 is
    // 2^32. The copy lets the decoder's buffer be freed right away.
    std::vector<std::uint8_t> pixels(decoded,
                                     decoded + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(decoded);

    // The name is the last part of the path: "HeadSprite/HeadSprites/HeadSprite3" gives
    // "HeadSprite3". A path without a slash is used whole.
    const auto slash = path.rfind('/');
    auto sprite = std::make_shared<Sprite>(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
                                           width, height, std::move(pixels));
    // The settings go in while the sprite is still mutable here; callers and the cache receive it
    // as const.
    ReadSpriteSettings(std::string(path) + ".sprite.json", *sprite);
    Cache().emplace(key, sprite);
    return sprite;
}

SpriteHandle Sprite::Load(std::string_view path)
{
    std::string error;
    SpriteHandle sprite = Load(path, error);
    if (!sprite) Log::Error("{}", error);
    return sprite;
}

// Sprites in use live on through their other handles. The next Load of the same path decodes a new
// object, so handles from before and after differ.
void Sprite::ClearCache() { Cache().clear(); }

void FieldCodec<SpriteHandle>::Read(const JsonValue& value, SpriteHandle& out, LoadContext& context)
{
    if (value.IsNull()) {
        out = nullptr;
        return;
    }
    if (!value.IsString()) context.FailExpected(value, "a sprite path, or null");
    std::string error;
    SpriteHandle sprite = Sprite::Load(value.AsString(), error);
    // Reported against the JSON value that named the sprite, with the reason from Load, instead of
    // through the log.
    if (!sprite) context.Fail(value, error);
    out = std::move(sprite);
}

} // namespace engine
