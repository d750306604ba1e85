#pragma once

#include "device/GlApi.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <unordered_map>

namespace device {

// GPU textures of the sprites the interface and the decals draw, made on first use. A texture
// goes once its sprite is no longer held by anything (checked by Collect, once a frame).
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Texture(const engine::SpriteHandle& sprite);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<const engine::Sprite> sprite;
        GLuint texture = 0;
    };
    std::unordered_map<const engine::Sprite*, Entry> textures_;
};

} // namespace device
